#pragma once

#include "texturename.h"

#include <QWidget>

#include <memory>

class ClientFiles;
class ClientTextureModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QSortFilterProxyModel;
class QSpinBox;
class ThumbnailModel;

// One page of the image gallery: thumbnails of a folder, the find list, the
// library list, the preview over the client's NPC chat window and the
// insertion options. The first page browses the libraries of the program's
// img folder; the custom page browses any folder the user picks (textures
// extracted from the game client, for example) and uses its library text only
// as the texture package. The client page browses the user's game client: a
// package at a time, chosen from its packages (those that pages use listed
// first), thumbnails decoded as they come into view, and the find field
// filters them by name; it inserts names as pages write them.
class GalleryPage : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Library, Custom, Client };

    explicit GalleryPage(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString libraryText() const;
    void setLibraryText(const QString &text);
    // The folder whose thumbnails are shown, with a trailing '/'.
    QString shownFolder() const;
    // Custom page only: shows the pictures of folder.
    void setCustomFolder(const QString &folder);
    // Client page only: the client whose packages are shown (null: none).
    void setClient(std::shared_ptr<const ClientFiles> client);

    int selectedIndex() const;
    void setSelectedIndex(int row);
    // Selects the thumbnail whose base name is name (ignoring case; failing
    // that, the first one that contains it). False when none matches.
    bool selectByBaseName(const QString &name);

    // The full path of the picture last loaded into the preview.
    QString lastImage() const { return m_lastImage; }

    // Enables the options and shows the selected picture; the page calls it
    // whenever they change.
    void updateState();
    // The text an insertion puts into the document; empty when no thumbnail
    // is selected.
    QString insertionText() const;

    QListView *view() const { return m_view; }
    ThumbnailModel *model() const { return m_model; }
    ClientTextureModel *clientModel() const { return m_clientModel; }

Q_SIGNALS:
    void insertRequested();
    void contextMenuRequested(const QPoint &globalPos);
    // The selection or the options changed.
    void stateChanged();

private:
    void libraryChanged(const QString &text);
    void loadEnd();
    void chooseFolder();
    void findChosen(const QString &text);
    // Shows only the thumbnails whose base name holds text (all for none).
    void filterThumbnails(const QString &text);
    QString pictureFolder() const;
    void showPreview(int row);
    // The client page's row of its texture model for a row of the view.
    int clientRow(int viewRow) const;
    void showClientPreview(int row);

    Kind m_kind;
    QString m_lastImage;
    QString m_customFolder;

    ThumbnailModel *m_model = nullptr;
    ClientTextureModel *m_clientModel = nullptr;
    QSortFilterProxyModel *m_clientFilter = nullptr;
    QLabel *m_clientNote = nullptr;
    QListView *m_view = nullptr;
    QComboBox *m_library = nullptr;
    QComboBox *m_find = nullptr;
    QLineEdit *m_folderEdit = nullptr;
    QLabel *m_chatWindow = nullptr;
    QLabel *m_preview = nullptr;
    QCheckBox *m_customSize = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    QCheckBox *m_center = nullptr;
    QCheckBox *m_appendEnd = nullptr;
    QComboBox *m_endText = nullptr;
    QCheckBox *m_nextLine = nullptr;
};
