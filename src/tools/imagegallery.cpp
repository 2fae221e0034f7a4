/*
 * Builds the "Insert image..." window: a tab bar that switches between three gallery pages and an
 * options page, with one row of buttons and one context menu for all of them. The Insert button, a
 * double click and the menu all end in insertFrom, which hands the page's text to the editor host.
 * The pages report changes through stateChanged, and updateCommandStates then enables the commands
 * for the page that insertionPage names. showWindow places the window clear of others that stay on
 * top.
 */
#include "imagegallery.h"
#include "clearplacement.h"

#include "common/editorhost.h"
#include "gallerypage.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QWidget *optionsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("OptionsPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *title = new QLabel(QStringLiteral("Options and settings"));
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    title->setFont(font);
    layout->addWidget(title);
    auto *text = new QLabel(QStringLiteral(
        "Additional options and functionality provided by this application, concerning images support."));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *checks = new QListWidget;
    checks->setObjectName(QStringLiteral("categoryChecks"));
    for (const QString &caption :
         {QStringLiteral("Enable button editor"), QStringLiteral("Enable predefined groups")}) {
        auto *item = new QListWidgetItem(caption, checks);
        // Leaving out the selectable flag lets an entry be ticked without the row being
        // highlighted.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    checks->setMaximumHeight(80);
    layout->addWidget(checks);
    layout->addStretch(1);
    return page;
}
} // namespace

ImageGallery::ImageGallery(EditorHost *host, QWidget *parent) : QWidget(parent, Qt::Window), m_host(host)
{
    setObjectName(QStringLiteral("ImageGallery"));
    setWindowTitle(QStringLiteral("Insert image..."));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(QStringLiteral("General Lineage II Images"));
    m_tabs->addTab(QStringLiteral("Galleries and custom"));
    m_tabs->addTab(QStringLiteral("Your client"));
    m_tabs->addTab(QStringLiteral("Options"));
    m_tabs->setDrawBase(false);

    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("pages"));
    m_libraryPage = new GalleryPage(GalleryPage::Kind::Library);
    m_customPage = new GalleryPage(GalleryPage::Kind::Custom);
    m_clientPage = new GalleryPage(GalleryPage::Kind::Client);
    // Starts the page without a client: an empty package list with the note shown, until setClient
    // supplies one.
    m_clientPage->setClient(nullptr);
    m_pages->addWidget(m_libraryPage);
    m_pages->addWidget(m_customPage);
    m_pages->addWidget(m_clientPage);
    m_pages->addWidget(optionsPage());
    // The tab's index is used directly as the page's index, so tabs and pages must be added in the
    // same order: tab 2, "Your client", shows m_clientPage.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    auto *categories = new QPushButton(QStringLiteral("Categories"));
    categories->setObjectName(QStringLiteral("CategoriesButton"));
    categories->setEnabled(false);
    m_insert = new QPushButton(QStringLiteral("Insert"));
    m_insert->setObjectName(QStringLiteral("insertButton"));
    m_insert->setToolTip(QStringLiteral("Inserts image into document."));
    m_insert->setEnabled(false);
    m_insert->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto *help = new QPushButton(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("HelpButton"));
    connect(m_insert, &QPushButton::clicked, this, &ImageGallery::simpleInsert);
    // Cancel only hides the window, so the selection, options and folder are still there the next
    // time it is shown.
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 4, 8, 8);
    bar->addWidget(categories);
    bar->addStretch(1);
    bar->addWidget(m_insert);
    bar->addWidget(cancel);
    bar->addWidget(help);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_pages, 1);
    layout->addLayout(bar);

    // Context menu of the thumbnail views.
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("contextMenu"));
    m_insertToDocument = m_menu->addAction(QStringLiteral("Insert to document..."));
    m_insertToDocument->setObjectName(QStringLiteral("insertToDocument"));
    m_simpleInsert = m_menu->addAction(QStringLiteral("Simple Insert"));
    m_simpleInsert->setObjectName(QStringLiteral("simpleInsert"));
    m_menu->setDefaultAction(m_simpleInsert);
    QMenu *category = m_menu->addMenu(QStringLiteral("Category"));
    category->menuAction()->setObjectName(QStringLiteral("categoryMenu"));
    category->addAction(QStringLiteral("Add to..."))->setEnabled(false);
    category->addAction(QStringLiteral("Edit categories..."))->setEnabled(false);
    m_menu->addSeparator();
    m_details = m_menu->addAction(QStringLiteral("Details..."));
    m_details->setObjectName(QStringLiteral("details"));
    for (QAction *action : {m_insertToDocument, m_simpleInsert, m_details})
        action->setEnabled(false);
    // The menu acts on the page it was opened over. If the actions are triggered without
    // showThumbnailMenu, m_menuPage is null and the page of the current tab is used.
    auto insertFromMenu = [this] { insertFrom(m_menuPage ? m_menuPage : insertionPage()); };
    connect(m_insertToDocument, &QAction::triggered, this, insertFromMenu);
    connect(m_simpleInsert, &QAction::triggered, this, insertFromMenu);

    for (GalleryPage *page : {m_libraryPage, m_customPage, m_clientPage}) {
        connect(page, &GalleryPage::insertRequested, this, [this, page] { insertFrom(page); });
        connect(page, &GalleryPage::contextMenuRequested, this,
                [this, page](const QPoint &pos) { showThumbnailMenu(page, pos); });
    }

    resize(860, 596);
    setMinimumSize(660, 596);

    // The commands follow the selection of the page that they act on.
    for (GalleryPage *page : {m_libraryPage, m_customPage, m_clientPage})
        connect(page, &GalleryPage::stateChanged, this, &ImageGallery::updateCommandStates);
    connect(m_pages, &QStackedWidget::currentChanged, this, &ImageGallery::updateCommandStates);
    // aboutToHide comes while the menu still counts as visible, and updateCommandStates would then
    // leave its actions alone. The queued call runs after the menu has gone.
    connect(m_menu, &QMenu::aboutToHide, this, &ImageGallery::updateCommandStates, Qt::QueuedConnection);
}

void ImageGallery::showWindow()
{
    // Centred on the screen the first time it is shown; where the user puts
    // it afterwards, it stays.
    const bool first = !m_shownBefore;
    m_shownBefore = true;
    if (first)
        centreOnScreen();
    show();
    if (first)
        centreOnScreen(); // again, now that the window's frame is known
    // A minimized window remains so after show(), and has to be restored before its position is
    // worked out.
    if (isMinimized())
        showNormal();
    moveClearOfWindowsAbove();
    raise();
    activateWindow();
}

void ImageGallery::moveClearOfWindowsAbove()
{
    // Windows kept above all others (the preview) would cover the gallery's
    // buttons, which no raising brings to the front.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QList<QRect> covering;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        // Only windows that can really hide the gallery count: visible, not minimized and kept on
        // top. The gallery itself is left out.
        if (window != this && window->isVisible() && !window->isMinimized() &&
            (window->windowFlags() & Qt::WindowStaysOnTopHint))
            covering.append(window->frameGeometry());
    }
    const QRect frame = frameGeometry();
    const QPoint clear = clearPlacement(frame, screen->geometry(), covering);
    // Moves by the difference between the two corners: from a frame at (100, 100) to a clear place
    // at (400, 100), the window shifts by (300, 0). An unchanged corner means that no move is
    // needed.
    if (clear != frame.topLeft())
        move(pos() + (clear - frame.topLeft()));
}

void ImageGallery::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    // On a 1920 by 1080 screen at the origin, a frame of 860 by 596 gets its top left corner at
    // (530, 242).
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
}

QString ImageGallery::lastImage() const
{
    // Reports the library page's picture whichever tab is open.
    return m_libraryPage->lastImage();
}

void ImageGallery::setClient(std::shared_ptr<const ClientFiles> client)
{
    m_clientPage->setClient(std::move(client));
}

GalleryPage *ImageGallery::insertionPage() const
{
    // The comparison with the two members proves the type, so the cast needs no check. On the
    // Options tab the library page is returned, so Insert then acts on the selection made there;
    // the result is never null.
    if (m_pages->currentWidget() == m_customPage || m_pages->currentWidget() == m_clientPage)
        return static_cast<GalleryPage *>(m_pages->currentWidget());
    return m_libraryPage;
}

void ImageGallery::updateCommandStates()
{
    const bool selected = insertionPage()->selectedIndex() >= 0;
    m_insert->setEnabled(selected);
    // While the menu is open its actions belong to the page it was opened on, so only the Insert
    // button is updated.
    if (!m_menu->isVisible()) {
        for (QAction *action : {m_insertToDocument, m_simpleInsert, m_details})
            action->setEnabled(selected);
    }
}

void ImageGallery::simpleInsert()
{
    insertFrom(insertionPage());
}

void ImageGallery::insertFrom(GalleryPage *page)
{
    const QString text = page->insertionText();
    // The text is empty when the page has no selection; then the document's selection must not be
    // replaced, as that would delete it.
    if (text.isEmpty() || !m_host)
        return;
    m_host->replaceSelection(text);
    // The gallery stays open after an insertion. Focus goes to the editor only if the main window
    // is there to receive it.
    if (m_host->mainWindowVisible())
        m_host->focusEditor();
}

void ImageGallery::showThumbnailMenu(GalleryPage *page, const QPoint &globalPos)
{
    // The thumbnail view has already selected the picture under the mouse, so this reads the new
    // selection.
    const bool selected = page->selectedIndex() >= 0;
    for (QAction *action : {m_insertToDocument, m_simpleInsert, m_details})
        action->setEnabled(selected);
    // exec returns only after the menu has closed, so m_menuPage is set while an action is
    // triggered and cleared afterwards.
    m_menuPage = page;
    m_menu->exec(globalPos);
    m_menuPage = nullptr;
}

void ImageGallery::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        // An active window is made opaque whatever the setting says, which also undoes earlier
        // transparency. An inactive one gets an opacity of 220/255, about 0.86, if the host asks
        // for it.
        if (isActiveWindow())
            setWindowOpacity(1.0);
        else if (m_host && m_host->inactiveWindowsTransparent())
            setWindowOpacity(220.0 / 255.0);
    }
    QWidget::changeEvent(event);
}
