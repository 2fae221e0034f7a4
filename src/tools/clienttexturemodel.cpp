#include "clienttexturemodel.h"

#include "client/clientfiles.h"
#include "thumbnailmodel.h"

#include <QPointer>
#include <QThreadPool>

ClientTextureModel::ClientTextureModel(QObject *parent)
    : QAbstractListModel(parent), m_workers(new QThreadPool(this))
{
    // One worker: decoding is quick, and the window stays responsive while
    // the other core serves it.
    m_workers->setMaxThreadCount(1);
}

ClientTextureModel::~ClientTextureModel()
{
    m_workers->clear();
    m_workers->waitForDone();
}

void ClientTextureModel::setClient(std::shared_ptr<const ClientFiles> client)
{
    if (client == m_client)
        return;
    m_client = std::move(client);
    setPackage(QString());
}

void ClientTextureModel::setPackage(const QString &package)
{
    beginResetModel();
    ++m_generation;
    m_workers->clear(); // thumbnails of the previous package that have not started
    m_package = package;
    m_names = m_client && !package.isEmpty() ? m_client->textureNames(package) : QStringList();
    m_pending.clear();
    m_thumbnails.clear();
    m_sizes.clear();
    endResetModel();
    Q_EMIT packageLoaded();
}

int ClientTextureModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QString ClientTextureModel::pageName(int row) const
{
    return m_names.value(row);
}

QImage ClientTextureModel::picture(int row) const
{
    if (!m_client || row < 0 || row >= m_names.size())
        return QImage();
    const ClientFiles::Texture texture = m_client->texture(m_names.at(row));
    if (texture.status != ClientFiles::Texture::Status::Found)
        return QImage();
    m_sizes.insert(row, texture.image.size());
    return texture.image;
}

QSize ClientTextureModel::pictureSize(int row) const
{
    const auto known = m_sizes.constFind(row);
    if (known != m_sizes.constEnd())
        return *known;
    return picture(row).size();
}

void ClientTextureModel::requestThumbnail(int row) const
{
    if (m_pending.contains(row) || !m_client)
        return;
    m_pending.insert(row);
    QPointer<ClientTextureModel> self(const_cast<ClientTextureModel *>(this));
    const int generation = m_generation;
    const std::shared_ptr<const ClientFiles> client = m_client;
    const QString name = m_names.at(row);
    m_workers->start([self, generation, client, name, row] {
        const ClientFiles::Texture texture = client->texture(name);
        const QImage picture =
            texture.status == ClientFiles::Texture::Status::Found ? texture.image : QImage();
        const QImage tile = ThumbnailModel::tileFor(picture);
        const QSize size = picture.size();
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, row, tile, size] {
                if (self)
                    self->thumbnailDecoded(generation, row, tile, size);
            },
            Qt::QueuedConnection);
    });
}

void ClientTextureModel::thumbnailDecoded(int generation, int row, const QImage &tile, const QSize &size)
{
    if (generation != m_generation)
        return;
    m_pending.remove(row);
    m_thumbnails.insert(row, QPixmap::fromImage(tile));
    if (size.isValid())
        m_sizes.insert(row, size);
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at, {Qt::DecorationRole});
}

QVariant ClientTextureModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DecorationRole: {
        const auto known = m_thumbnails.constFind(row);
        if (known != m_thumbnails.constEnd())
            return *known;
        requestThumbnail(row);
        // An empty tile until the texture arrives.
        static const QPixmap empty = [] {
            QPixmap tile(ThumbnailModel::kCellSize - 10, ThumbnailModel::kCellSize - 10);
            tile.fill(QColor(0x1C, 0x1B, 0x17));
            return tile;
        }();
        return empty;
    }
    case Qt::ToolTipRole:
    case Qt::DisplayRole:
    case PageNameRole:
        return m_names.at(row);
    case Qt::SizeHintRole:
        return QSize(ThumbnailModel::kCellSize, ThumbnailModel::kCellSize);
    case PictureSizeRole:
        return pictureSize(row);
    default:
        return {};
    }
}
