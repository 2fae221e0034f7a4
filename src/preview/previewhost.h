#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QStringList>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <optional>

class PreviewHost;

// The page of a preview host: lets the host see every navigation first.
class PreviewPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit PreviewPage(PreviewHost *host);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    // A link opened aside (Ctrl+click, middle click): the host hears of it,
    // no window opens.
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    PreviewHost *m_host;
};

// A browser that shows a preview page: opens about:blank when created (or
// waits for its first page, on the client's background), loads pages from
// memory (any size), gives every loaded page the client's look, shows the
// action of a clicked action link or button instead of following it, keeps
// the scroll position from one page to the next (pages after the first
// replace the document in place), and never shows a context menu. The owner
// sets the objectName.
class PreviewHost : public QWebEngineView
{
    Q_OBJECT
public:
    // What a new host shows before its first page. The empty page with the
    // client's look, loaded at once, also starts the engine's page process:
    // the host a window shows first opens it, so that the process starts
    // while the window is still being built. Hosts that may never be seen
    // start with nothing, and cost the page process no work.
    enum class FirstPage { Blank, None };

    explicit PreviewHost(QWidget *parent = nullptr, FirstPage first = FirstPage::Blank);
    ~PreviewHost() override;

    // Registers the preview URL scheme; main() calls it before it creates the
    // QApplication.
    static void registerSchemes();

    // Where a page that replaces the document in place is scrolled to: where
    // the page before it was (a refresh of the page being edited), or the top
    // (another page).
    enum class Scroll { Kept, Top };

    // Replaces the page by html (the transform's output), from memory: the
    // first page and a page after a navigation elsewhere are loaded, later
    // ones replace the document in place.
    void showHtml(const QString &html, Scroll scroll = Scroll::Kept);

    // Loads html as a new document, even where it could replace the loaded
    // one in place.
    void loadHtml(const QString &html);

    // The page last given to showHtml (or loadHtml), loaded or waiting to be.
    QString html() const { return m_html; }

    // A host that waits while hidden takes no pages while it cannot be seen:
    // it loads the newest one as it is shown. Off by default (a headless
    // render loads hidden).
    void setWaitsWhileHidden(bool on) { m_waitsWhileHidden = on; }
    // Whether a page given while hidden waits to be loaded.
    bool hasWaitingPage() const { return m_waitingScroll.has_value(); }

    // The text of the loaded page's <title> ("" without one), known once
    // documentComplete was emitted for it.
    QString pageTitle() const { return m_pageTitle; }

    // Whether a click on a marked link shows the "Action clicked" box (on by
    // default; actionClicked is emitted either way).
    void setShowsActionMessages(bool on) { m_showMessages = on; }

Q_SIGNALS:
    // The page finished loading and has the client's look.
    void documentComplete(PreviewHost *host);
    // A marked link was clicked; message is the text of the box.
    void actionClicked(const QString &message);
    // A marked link was Ctrl+clicked: the user wants the page it leads to.
    void actionOpenRequested(const QString &action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class PreviewPage;
    friend class AsideLinkPage;
    bool navigationRequested(const QUrl &url);
    // Reports a clicked link whose navigation was stopped (actionClicked and
    // the message box).
    void reportLink(const QString &target);
    QString markedTarget(const QUrl &url) const;
    void linkOpenedAside(const QUrl &url);
    void onLoadFinished(bool ok);
    bool canRewrite() const;
    void rewritePage(const QString &taggedHtml, Scroll scroll);
    // Makes html the host's page and answers it with its links marked.
    QString tagPage(const QString &html);
    void loadTaggedPage(const QString &taggedHtml);
    void finishRewrite(int generation, const QString &readyState);
    void watchChild(QObject *child);

    // The host as later answers see it: null once the host has begun to go.
    // The page, a child, gives the answers it still owes as it is deleted,
    // after this class's part of the host is gone.
    class Ref
    {
    public:
        Ref(PreviewHost *host, std::shared_ptr<const bool> open) : m_host(host), m_open(std::move(open)) {}
        operator PreviewHost *() const { return *m_open ? m_host : nullptr; }
        PreviewHost *operator->() const { return *this; }

    private:
        PreviewHost *m_host;
        std::shared_ptr<const bool> m_open;
    };
    Ref ref() { return Ref(this, m_open); }
    std::shared_ptr<bool> m_open = std::make_shared<bool>(true);

    QString m_html;
    QString m_pageTitle;
    QStringList m_targets; // marked hrefs of the page, by token number
    QString m_pageKey;
    int m_generation = 0;
    int m_serial = 0;
    bool m_showMessages = true;
    bool m_waitsWhileHidden = false;
    bool m_backgroundPending = false;      // started with nothing: the background comes with the first page
    std::optional<Scroll> m_waitingScroll; // m_html was given while hidden, not yet loaded
    bool m_loading = false; // a navigation is under way
    QPoint m_rewriteScroll; // where a page replaced in place was scrolled to
    QElapsedTimer m_rewriteClock;
};
