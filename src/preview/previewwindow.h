#pragma once

#include <QWidget>

class EditorHost;
class PreviewHost;
class QLabel;
class QStackedWidget;
class QTabBar;

// The separate preview window "Document preview": the page framed as the
// client's NPC chat window or community board, always on top, in the
// bottom-right corner of the primary screen, translucent while inactive when
// the settings ask for it. Closing it only hides it.
class PreviewWindow : public QWidget
{
    Q_OBJECT
public:
    enum Page { NpcChatPage = 0, CommunityPage = 1 };

    static constexpr int kScreenMargin = 64;
    static constexpr double kInactiveOpacity = 220.0 / 255.0;
    // Where the page's title is written on the NPC chat page: the title strip
    // of the window picture, right of its corner and left of its close box.
    static constexpr QRect kChatCaptionRect{31, 13, 294, 20};

    explicit PreviewWindow(EditorHost *host, QWidget *parent = nullptr);

    // Sizes the window for its active page (362x509 or 832x673, frame
    // included), moves it 64 pixels from the right and bottom edges of the
    // primary screen and selects the matching tab.
    void updatePlacement();

    // Show or hide the NPC chat page (F11, "[Chat]") and the community board
    // page (F12, "[Community]"): hides the window when it shows that page,
    // switches to the page and shows the window otherwise.
    void togglePreviewWindow();
    void toggleCommunityPreview();

    // "Inactive preview / gallery window transparent" was clicked: translucent
    // at once when checked, opaque at once when not.
    void setInactiveTransparency(bool checked);

    // The NPC chat browser gets html, the board browser boardHtml(html).
    // A browser that cannot be seen (the window hidden, or the other page
    // shown) keeps the last page it loaded and gets the newest one as it is
    // shown: only what the user sees costs a page load on each refresh.
    void showHtml(const QString &html);
    // The page as the board shows it: "<br>" followed by html.
    static QString boardHtml(const QString &html) { return QStringLiteral("<br>") + html; }

    Page activePage() const;
    PreviewHost *chatBrowser() const { return m_chatBrowser; }
    PreviewHost *boardBrowser() const { return m_boardBrowser; }
    // The caption shown in the NPC chat window's title strip.
    QString chatCaption() const;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void togglePage(Page page);
    void setActivePage(Page page);
    void onTabSelected(int index);
    void onDocumentComplete(PreviewHost *browser);
    void showChatCaption(const QString &title);
    void onActivated();
    void onDeactivated();

    EditorHost *m_host;
    QTabBar *m_tabBar;
    QStackedWidget *m_pages;
    QLabel *m_chatFrame;
    QLabel *m_chatCaption;
    QLabel *m_boardFrame;
    PreviewHost *m_chatBrowser;
    PreviewHost *m_boardBrowser;
    QSize m_frameExtra{0, 0}; // outer size minus inner size, once the frame is known
};
