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
class TPrevCForm : public QWidget
{
    Q_OBJECT
public:
    enum Page { NpcChatPage = 0, CommunityPage = 1 };

    static constexpr int kScreenMargin = 64;
    static constexpr double kInactiveOpacity = 220.0 / 255.0;

    explicit TPrevCForm(EditorHost *host, QWidget *parent = nullptr);

    // Sizes the window for its active page (362x509 or 832x673, frame
    // included), moves it 64 pixels from the right and bottom edges of the
    // primary screen and selects the matching tab.
    void RefreshView();

    // Show or hide the NPC chat page (F11, "[Chat]") and the community board
    // page (F12, "[Community]"): hides the window when it shows that page,
    // switches to the page and shows the window otherwise.
    void Button2Click();
    void PreviewCommunity1Click();

    // "Inactive preview / gallery window transparent" was clicked: translucent
    // at once when checked, opaque at once when not.
    void Inactivepreviewtransparent1Click(bool checked);

    // WebBrowser1 gets html, WebBrowser2 "<br>" followed by html.
    void SetHtml(const QString &html);

    Page activePage() const;
    PreviewHost *webBrowser1() const { return m_browser1; }
    PreviewHost *webBrowser2() const { return m_browser2; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void togglePage(Page page);
    void setActivePage(Page page);
    void JvTabBar1TabSelected(int index);
    void WebBrowser1DocumentComplete(PreviewHost *browser);
    void FormActivate();
    void FormDeactivate();

    EditorHost *m_host;
    QTabBar *m_tabBar;
    QStackedWidget *m_pages;
    QLabel *m_image1;
    QLabel *m_image2;
    PreviewHost *m_browser1;
    PreviewHost *m_browser2;
    QSize m_frameExtra{0, 0}; // outer size minus inner size, once the frame is known
};
