#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QPixmap>
#include <QSize>

// The pictures of one folder ("*.png" and "*.bmp", sub-folders not entered)
// in alphabetical order ignoring letter case, as 96 by 96 thumbnails. The
// pictures are read when a thumbnail is first shown, so large folders of
// extracted client textures open at once.
class ThumbnailModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { FilePathRole = Qt::UserRole + 1, FileNameRole, PictureSizeRole };
    static constexpr int kCellSize = 96;

    explicit ThumbnailModel(QObject *parent = nullptr);

    // Replaces the thumbnails by those of folder and emits loadFinished.
    void loadFolder(const QString &folder);
    void clear();
    QString folder() const { return m_folder; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The tile a picture is shown on: the picture on a dark square of
    // kCellSize - 10, scaled down to fit or small ones enlarged by a whole
    // factor; a question mark for a null picture. Safe on any thread.
    static QImage tileFor(const QImage &picture);

    QString fileName(int row) const;
    QString filePath(int row) const;
    // Width and height of the picture in pixels; invalid when it cannot be read.
    QSize pictureSize(int row) const;
    void setHint(int row, const QString &hint);

Q_SIGNALS:
    void loadFinished();

private:
    QPixmap thumbnail(int row) const;

    QString m_folder;
    QStringList m_files;
    QStringList m_hints;
    mutable QHash<int, QPixmap> m_thumbnails;
    mutable QHash<int, QSize> m_sizes;
};
