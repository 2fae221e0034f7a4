#pragma once

#include <QWidget>

#include <memory>

class ClientFiles;
class EditorHost;
class GalleryPage;
class QAction;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTimer;

// The image gallery "Insert image...": browses the texture pictures of the
// img folder, a folder of the user's own, or the user's game client, and
// inserts image tags with the texture name and size into the document. Not
// modal; stays open after an insertion.
class ImageGallery : public QWidget
{
    Q_OBJECT
public:
    explicit ImageGallery(EditorHost *host, QWidget *parent = nullptr);

    // Shows the window, or brings it to the front when it is shown already;
    // out from under windows kept above all others (the preview).
    void showWindow();

    GalleryPage *libraryPage() const { return m_libraryPage; }
    GalleryPage *customPage() const { return m_customPage; }
    GalleryPage *clientPage() const { return m_clientPage; }
    // The user's game client, shown on the page "Your client".
    void setClient(std::shared_ptr<const ClientFiles> client);
    // The full path of the picture last loaded into the first page's preview.
    QString lastImage() const;

public Q_SLOTS:
    void updateCommandStates();
    void simpleInsert();

protected:
    void changeEvent(QEvent *event) override;

private:
    // The page that "Insert" acts on: the custom or client page when it is
    // shown, otherwise the first page.
    GalleryPage *insertionPage() const;
    void insertFrom(GalleryPage *page);
    void centreOnScreen();
    // Moves the window where windows kept above it do not cover it.
    void moveClearOfWindowsAbove();
    void showThumbnailMenu(GalleryPage *page, const QPoint &globalPos);

    EditorHost *m_host;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    GalleryPage *m_libraryPage = nullptr;
    GalleryPage *m_customPage = nullptr;
    GalleryPage *m_clientPage = nullptr;
    GalleryPage *m_menuPage = nullptr;
    QPushButton *m_insert = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_insertToDocument = nullptr;
    QAction *m_simpleInsert = nullptr;
    QAction *m_details = nullptr;
    bool m_shownBefore = false;
};
