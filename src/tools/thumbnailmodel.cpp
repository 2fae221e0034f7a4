#include "thumbnailmodel.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

ThumbnailModel::ThumbnailModel(QObject *parent) : QAbstractListModel(parent) {}

void ThumbnailModel::loadFolder(const QString &folder)
{
    beginResetModel();
    m_folder = folder;
    QDir dir(folder);
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setNameFilters({QStringLiteral("*.png"), QStringLiteral("*.bmp")}); // matched ignoring case
    dir.setSorting(QDir::NoSort);
    m_files = dir.entryList();
    std::sort(m_files.begin(), m_files.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    m_hints = QStringList(m_files.size(), QString());
    m_thumbnails.clear();
    m_sizes.clear();
    endResetModel();
    Q_EMIT loadFinished();
}

void ThumbnailModel::clear()
{
    beginResetModel();
    m_folder.clear();
    m_files.clear();
    m_hints.clear();
    m_thumbnails.clear();
    m_sizes.clear();
    endResetModel();
}

int ThumbnailModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_files.size());
}

QString ThumbnailModel::fileName(int row) const
{
    return row >= 0 && row < m_files.size() ? m_files.at(row) : QString();
}

QString ThumbnailModel::filePath(int row) const
{
    return row >= 0 && row < m_files.size() ? QDir(m_folder).filePath(m_files.at(row)) : QString();
}

QSize ThumbnailModel::pictureSize(int row) const
{
    if (row < 0 || row >= m_files.size())
        return {};
    auto it = m_sizes.constFind(row);
    if (it != m_sizes.constEnd())
        return *it;
    QImageReader reader(filePath(row));
    QSize size = reader.size();
    if (!size.isValid()) {
        const QImage image = reader.read();
        size = image.isNull() ? QSize() : image.size();
    }
    m_sizes.insert(row, size);
    return size;
}

void ThumbnailModel::setHint(int row, const QString &hint)
{
    if (row < 0 || row >= m_hints.size())
        return;
    m_hints[row] = hint;
    const QModelIndex i = index(row);
    Q_EMIT dataChanged(i, i, {Qt::ToolTipRole});
}

QImage ThumbnailModel::tileFor(const QImage &picture)
{
    const int cell = kCellSize - 10;
    QImage tile(cell, cell, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    // A dark tile like the client's windows, so that light and dark textures both show.
    painter.setPen(QColor(0x4A, 0x45, 0x3A));
    painter.setBrush(QColor(0x1C, 0x1B, 0x17));
    painter.drawRect(0, 0, cell - 1, cell - 1);
    if (!picture.isNull()) {
        QImage image = picture;
        const int room = cell - 8;
        QSize shown = image.size();
        if (shown.width() > room || shown.height() > room) {
            shown.scale(room, room, Qt::KeepAspectRatio);
            shown = shown.expandedTo(QSize(1, 1));
            image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } else {
            // Small icons are enlarged by a whole factor so that their pixels stay crisp.
            const int factor = std::clamp(std::min(room / shown.width(), room / shown.height()), 1, 3);
            shown *= factor;
            image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        }
        painter.drawImage(QPoint((cell - shown.width()) / 2, (cell - shown.height()) / 2), image);
    } else {
        painter.setPen(QColor(0xB0, 0x40, 0x30));
        painter.drawText(QRect(0, 0, cell, cell), Qt::AlignCenter, QStringLiteral("?"));
    }
    painter.end();
    return tile;
}

QPixmap ThumbnailModel::thumbnail(int row) const
{
    auto it = m_thumbnails.constFind(row);
    if (it != m_thumbnails.constEnd())
        return *it;
    QImageReader reader(filePath(row));
    const QImage image = reader.read();
    if (!image.isNull())
        m_sizes.insert(row, image.size());
    const QPixmap tile = QPixmap::fromImage(tileFor(image));
    m_thumbnails.insert(row, tile);
    return tile;
}

QVariant ThumbnailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_files.size())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DecorationRole:
        return thumbnail(row);
    case Qt::ToolTipRole:
        return m_hints.at(row);
    case Qt::SizeHintRole:
        return QSize(kCellSize, kCellSize);
    case FilePathRole:
        return filePath(row);
    case FileNameRole:
        return m_files.at(row);
    case PictureSizeRole:
        return pictureSize(row);
    default:
        return {};
    }
}
