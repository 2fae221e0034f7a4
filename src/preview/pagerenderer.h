#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <memory>

class PreviewHost;
class QWidget;

// Renders preview pages into pictures, one at a time, as the preview shows
// them: "chat" inside the NPC chat window picture as on the preview window's
// first page, "board" on the community board page, "editor" in the panel
// beside the editor. Keeps its window and browser for the next page, so a
// series of pages loads into a browser that is already up; several renderers
// work side by side.
//
// A page counts as drawn when the browser has it with the client's look, its
// pictures and fonts have arrived, and the browser's picture has stayed the
// same for a moment (textures drawn by the look, such as button faces, arrive
// after the load).
class PageRenderer : public QObject
{
    Q_OBJECT
public:
    enum View { Chat, Board, Editor };

    // Answers false for a name other than "chat", "board" or "editor".
    static bool viewFromName(const QString &name, View *view);

    explicit PageRenderer(View view, QObject *parent = nullptr);
    ~PageRenderer() override;

    // Whether the renderer takes a page (ready() was emitted, shortly after
    // it was made, and no page is being rendered).
    bool isReady() const { return m_ready && !m_busy; }

    // Starts rendering html, the transform's output; emits rendered() or
    // failed() once.
    void render(const QString &html);

    // Pages after the first are written into the document already loaded
    // (on by default), which draws them as a load does at a fraction of the
    // cost; off, every page is loaded afresh.
    void setReusesDocument(bool on) { m_reuseDocument = on; }

    // How long a page may take to load and draw.
    static constexpr int kTimeoutMs = 30000;

Q_SIGNALS:
    void ready();
    void rendered(const QImage &image);
    void failed(const QString &reason);

private:
    enum Step { Idle, Loading, Writing, Pictures, Look, Backgrounds, Length, Drawing };
    void loadPage();
    void writePage();
    void checkLength();
    void onDocumentComplete();
    void checkPictures();
    void applyLook();
    void checkBackgrounds();
    void afterBackgrounds();
    void checkDrawn();
    void finish(const QImage &image, const QString &error);

    View m_view;
    std::unique_ptr<QWidget> m_window;
    QWidget *m_frame = nullptr; // what the picture shows
    PreviewHost *m_browser = nullptr;
    QImage m_background;         // m_frame without the browser's pixels
    QString m_backgroundCaption; // the window's caption when m_background was taken
    QImage m_lastShot;
    QImage m_lastPageShot; // the browser's picture of the previous page
    QElapsedTimer m_clock;
    QElapsedTimer m_steady;
    QTimer m_poll;
    Step m_step = Idle;
    QUrl m_urlBefore; // of the document before a load
    QString m_page;   // being rendered
    int m_pagesInDocument = 0;
    bool m_showsContent = false;      // the page has text or pictures
    bool m_hasFramedPictures = false; // the page has missing pictures, framed
    bool m_reuseDocument = true;
    bool m_ready = false;
    bool m_busy = false;
    int m_serial = 0; // of the page being rendered
};
