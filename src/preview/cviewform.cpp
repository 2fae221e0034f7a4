#include "cviewform.h"

#include "common/editorhost.h"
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

namespace {

QWidget *makePage(const QString &name, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(name);
    return page;
}

} // namespace

TPrevCForm::TPrevCForm(EditorHost *host, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_host(host)
{
    setObjectName(QStringLiteral("PrevCForm"));
    setWindowTitle(QStringLiteral("Document preview"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_tabBar = new QTabBar(this);
    m_tabBar->setObjectName(QStringLiteral("JvTabBar1"));
    m_tabBar->setFixedHeight(31);
    m_tabBar->setTabsClosable(false);
    m_tabBar->setExpanding(false);
    m_tabBar->setDrawBase(true);
    m_tabBar->addTab(QStringLiteral("NPC Chat (F11)"));
    m_tabBar->addTab(QStringLiteral("Community Board (F12)"));
    layout->addWidget(m_tabBar);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("JvPageList1"));
    layout->addWidget(m_pages, 1);

    QWidget *chat = makePage(QStringLiteral("JvStandardPage1"), m_pages);
    m_image1 = new QLabel(chat);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(-1, 5, 358, 451);
    m_image1->setPixmap(PreviewFrames::npcChat());
    m_browser1 = new PreviewHost(chat);
    m_browser1->setObjectName(QStringLiteral("WebBrowser1"));
    m_browser1->setGeometry(29, 62, 298, 362);
    m_pages->addWidget(chat);

    QWidget *board = makePage(QStringLiteral("JvStandardPage2"), m_pages);
    m_image2 = new QLabel(board);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setGeometry(-29, -24, 890, 670);
    m_image2->setPixmap(PreviewFrames::board());
    m_browser2 = new PreviewHost(board);
    m_browser2->setObjectName(QStringLiteral("WebBrowser2"));
    m_browser2->setGeometry(24, 77, 775, 516);
    m_pages->addWidget(board);

    connect(m_tabBar, &QTabBar::currentChanged, this, &TPrevCForm::JvTabBar1TabSelected);
    connect(m_browser1, &PreviewHost::documentComplete, this, &TPrevCForm::WebBrowser1DocumentComplete);
    connect(m_browser2, &PreviewHost::documentComplete, this, &TPrevCForm::WebBrowser1DocumentComplete);

    setActivePage(NpcChatPage);
    RefreshView();
}

TPrevCForm::Page TPrevCForm::activePage() const
{
    return m_pages->currentIndex() == 0 ? NpcChatPage : CommunityPage;
}

void TPrevCForm::setActivePage(Page page)
{
    m_pages->setCurrentIndex(page);
}

void TPrevCForm::RefreshView()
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

void TPrevCForm::Button2Click()
{
    togglePage(NpcChatPage);
}

void TPrevCForm::PreviewCommunity1Click()
{
    togglePage(CommunityPage);
}

void TPrevCForm::togglePage(Page page)
{
    if (isVisible() && activePage() == page) {
        close();
        return;
    }
    setActivePage(page);
    if (isVisible())
        RefreshView();
    show(); // a hidden window runs RefreshView when it is shown
    raise();
    activateWindow();
}

void TPrevCForm::JvTabBar1TabSelected(int index)
{
    setActivePage(index == 0 ? NpcChatPage : CommunityPage);
    RefreshView();
}

void TPrevCForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    RefreshView();
    // A window manager adds its frame only after the window is mapped: place
    // the window again once the frame is known, so that the outer size holds.
    QTimer::singleShot(150, this, [this] {
        if (isVisible() && frameGeometry().size() - geometry().size() != m_frameExtra)
            RefreshView();
    });
}

void TPrevCForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            FormActivate();
        else
            FormDeactivate();
    }
    QWidget::changeEvent(event);
}

void TPrevCForm::FormActivate()
{
    setWindowOpacity(1.0);
}

void TPrevCForm::FormDeactivate()
{
    if (m_host && m_host->inactiveWindowsTransparent())
        setWindowOpacity(kInactiveOpacity);
}

void TPrevCForm::Inactivepreviewtransparent1Click(bool checked)
{
    setWindowOpacity(checked ? kInactiveOpacity : 1.0);
}

void TPrevCForm::SetHtml(const QString &html)
{
    m_browser1->SetHtml(html);
    m_browser2->SetHtml(QStringLiteral("<br>") + html);
}

void TPrevCForm::WebBrowser1DocumentComplete(PreviewHost *browser)
{
    Q_UNUSED(browser);
    if (!m_host || !m_host->mainWindowVisible())
        return;
    QWidget *main = m_host->mainWindow();
    if (main && QApplication::focusWidget() == main)
        return;
    m_host->focusEditor();
}
