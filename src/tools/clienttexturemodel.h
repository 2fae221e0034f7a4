#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QStringList>

#include <memory>

class ClientFiles;
class QThreadPool;

// The textures of one package of the user's client, as thumbnails like those
// of ThumbnailModel. A package holds thousands: a thumbnail is decoded only
// when the view first shows it, on a worker thread, and stands as an empty
// tile until it arrives.
class ClientTextureModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { PageNameRole = Qt::UserRole + 1, PictureSizeRole };

    explicit ClientTextureModel(QObject *parent = nullptr);
    ~ClientTextureModel() override;

    void setClient(std::shared_ptr<const ClientFiles> client);
    std::shared_ptr<const ClientFiles> client() const { return m_client; }
    // Shows the textures of package ("L2UI_CT1", any letter case); an empty
    // or unknown package shows none.
    void setPackage(const QString &package);
    QString package() const { return m_package; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The name as pages write it ("L2UI_CT1.Button_DF").
    QString pageName(int row) const;
    // The texture itself, decoded now (and kept by the client); null when
    // it cannot be decoded.
    QImage picture(int row) const;
    QSize pictureSize(int row) const;

    // Thumbnails waiting for their worker.
    int pendingThumbnails() const { return int(m_pending.size()); }

Q_SIGNALS:
    void packageLoaded();

private:
    void requestThumbnail(int row) const;
    void thumbnailDecoded(int generation, int row, const QImage &tile, const QSize &size);

    std::shared_ptr<const ClientFiles> m_client;
    QString m_package;
    QStringList m_names;
    int m_generation = 0; // of the package shown: late results of another are dropped
    QThreadPool *m_workers;
    mutable QSet<int> m_pending;
    mutable QHash<int, QPixmap> m_thumbnails;
    mutable QHash<int, QSize> m_sizes;
};
