#include "previewwindow.h"

#include "common/editorhost.h"
#include "dialect/clientcolours.h"
#include "dialect/clientfonts.h"
#include "previewframes.h"
#include "previewhost.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

QWidget *makePage(const QString &name, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(name);
    return page;
}

} // namespace

PreviewWindow::PreviewWindow(EditorHost *host, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_host(host)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Document preview"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_tabBar = new QTabBar(this);
    m_tabBar->setObjectName(QStringLiteral("tabs"));
    m_tabBar->setFixedHeight(31);
    m_tabBar->setTabsClosable(false);
    m_tabBar->setExpanding(false);
    m_tabBar->setDrawBase(true);
    m_tabBar->addTab(QStringLiteral("NPC Chat (F11)"));
    m_tabBar->addTab(QStringLiteral("Community Board (F12)"));
    layout->addWidget(m_tabBar);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    layout->addWidget(m_pages, 1);

    QWidget *chat = makePage(QStringLiteral("npcChatPage"), m_pages);
    m_chatFrame = new FramePicture(PreviewFrames::npcChat, chat);
    m_chatFrame->setObjectName(QStringLiteral("npcChatFrame"));
    m_chatFrame->setGeometry(-1, 5, 358, 451);
    m_chatCaption = new QLabel(chat);
    m_chatCaption->setObjectName(QStringLiteral("npcChatCaption"));
    m_chatCaption->setGeometry(kChatCaptionRect);
    m_chatCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont captionFont(QStringLiteral("Tahoma"));
    captionFont.setPixelSize(Dialect::kWindowTitlePixelSize);
    captionFont.setBold(true);
    m_chatCaption->setFont(captionFont);
    QPalette captionColours = m_chatCaption->palette();
    captionColours.setColor(QPalette::WindowText, QColor::fromRgb(Dialect::kWindowTitleRgb));
    m_chatCaption->setPalette(captionColours);
    // The page the default settings show first: its empty page starts the
    // engine's page process while the main window is being built.
    m_chatBrowser = new PreviewHost(chat);
    m_chatBrowser->setWaitsWhileHidden(true);
    m_chatBrowser->setObjectName(QStringLiteral("npcChatBrowser"));
    m_chatBrowser->setGeometry(29, 62, 298, 362);
    m_pages->addWidget(chat);

    QWidget *board = makePage(QStringLiteral("boardPage"), m_pages);
    m_boardFrame = new FramePicture(PreviewFrames::board, board);
    m_boardFrame->setObjectName(QStringLiteral("boardFrame"));
    m_boardFrame->setGeometry(-29, -24, 890, 670);
    m_boardBrowser = new PreviewHost(board, PreviewHost::FirstPage::None);
    m_boardBrowser->setWaitsWhileHidden(true);
    m_boardBrowser->setObjectName(QStringLiteral("boardBrowser"));
    m_boardBrowser->setGeometry(24, 77, 775, 516);
    m_pages->addWidget(board);

    connect(m_tabBar, &QTabBar::currentChanged, this, &PreviewWindow::onTabSelected);
    connect(m_chatBrowser, &PreviewHost::documentComplete, this, &PreviewWindow::onDocumentComplete);
    connect(m_boardBrowser, &PreviewHost::documentComplete, this, &PreviewWindow::onDocumentComplete);

    setActivePage(NpcChatPage);
    updatePlacement();
}

PreviewWindow::Page PreviewWindow::activePage() const
{
    return m_pages->currentIndex() == 0 ? NpcChatPage : CommunityPage;
}

void PreviewWindow::setActivePage(Page page)
{
    m_pages->setCurrentIndex(page);
}

void PreviewWindow::updatePlacement()
{
    const bool chat = activePage() == NpcChatPage;
    const QSize outer = chat ? QSize(362, 509) : QSize(832, 673);
    const int tab = chat ? 0 : 1;

    if (isVisible()) {
        const QSize extra = frameGeometry().size() - geometry().size();
        if (extra.width() > 0 || extra.height() > 0)
            m_frameExtra = extra;
    }
    setFixedSize(outer - m_frameExtra);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.x() + screen.width() - outer.width() - kScreenMargin,
         screen.y() + screen.height() - outer.height() - kScreenMargin);

    const QSignalBlocker blocker(m_tabBar);
    m_tabBar->setCurrentIndex(tab);
}

void PreviewWindow::togglePreviewWindow()
{
    togglePage(NpcChatPage);
}

void PreviewWindow::toggleCommunityPreview()
{
    togglePage(CommunityPage);
}

void PreviewWindow::togglePage(Page page)
{
    if (isVisible() && activePage() == page) {
        close();
        return;
    }
    setActivePage(page);
    if (isVisible())
        updatePlacement();
    // The keyboard stays where it was: keys typed right after F11 or F12
    // still reach the editor. A click gives the window the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    show(); // a hidden window runs updatePlacement when it is shown
    raise();
}

void PreviewWindow::onTabSelected(int index)
{
    setActivePage(index == 0 ? NpcChatPage : CommunityPage);
    updatePlacement();
}

void PreviewWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updatePlacement();
    // A window manager adds its frame only after the window is mapped: place
    // the window again once the frame is known, so that the outer size holds.
    QTimer::singleShot(150, this, [this] {
        if (isVisible() && frameGeometry().size() - geometry().size() != m_frameExtra)
            updatePlacement();
    });
}

void PreviewWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            onActivated();
        else
            onDeactivated();
    }
    QWidget::changeEvent(event);
}

void PreviewWindow::onActivated()
{
    setWindowOpacity(1.0);
}

void PreviewWindow::onDeactivated()
{
    if (m_host && m_host->inactiveWindowsTransparent())
        setWindowOpacity(kInactiveOpacity);
}

void PreviewWindow::setInactiveTransparency(bool checked)
{
    setWindowOpacity(checked ? kInactiveOpacity : 1.0);
}

void PreviewWindow::showHtml(const QString &html)
{
    m_chatBrowser->showHtml(html);
    m_boardBrowser->showHtml(boardHtml(html));
}

// The client's chat window shows the page's <title> in its title strip; a
// page without one leaves the strip as the window picture draws it.
void PreviewWindow::showChatCaption(const QString &title)
{
    m_chatCaption->setText(
        m_chatCaption->fontMetrics().elidedText(title, Qt::ElideRight, m_chatCaption->width()));
}

void PreviewWindow::onDocumentComplete(PreviewHost *browser)
{
    if (browser == m_chatBrowser)
        showChatCaption(browser->pageTitle());
    if (!m_host || !m_host->mainWindowVisible())
        return;
    QWidget *main = m_host->mainWindow();
    if (main && QApplication::focusWidget() == main)
        return;
    // Only from this program's editor windows: a tool window keeps the
    // keyboard, and so does another program.
    const QWidget *active = QApplication::activeWindow();
    if (!active || (active != main && active != this))
        return;
    // Keys typed into the folder panel's filter box, say, must not end up in
    // the page.
    if (active == main && m_host->keyboardInOtherControl())
        return;
    m_host->focusEditor();
}

QString PreviewWindow::chatCaption() const
{
    return m_chatCaption->text();
}
