#include "mainwindow.h"

#include "codeeditor.h"
#include "common/programfolder.h"
#include "dialogs/aboutdialog.h"
#include "mainpages.h"
#include "menutable.h"
#include "pageinspector.h"
#include "preview/previewfiles.h"
#include "preview/previewhost.h"
#include "preview/previewpanel.h"
#include "preview/previewtransform.h"
#include "preview/previewwindow.h"
#include "todo/todomarks.h"
#include "todo/todostore.h"
#include "todo/todowindow.h"
#include "toolbaricons.h"
#include "tools/colourtoolbutton.h"
#include "tools/findinfiles/findinfileswindow.h"
#include "tools/imagegallery.h"
#include "tools/linkwindow.h"
#include "tools/multisellwindow.h"
#include "tools/search/searchcontroller.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QStackedWidget>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

const QString MainWindow::kAppTitle = QStringLiteral("Tervan Dravik Dev Tools");

namespace {

// The page shown in place of a document too large to preview: the game client
// shows nothing near that size, and three browsers loading it would hold up
// the editor.
QString tooLargeToPreview(qint64 bytes)
{
    // The notice goes through the same builder as a document, so both reach the browsers in the
    // same form. The size is given to one decimal: 6291456 bytes read as 6.0 MB.
    return buildPreviewHtml(
        {QStringLiteral("<html><body><br><center><font color=\"LEVEL\">The page is too large "
                        "to preview.</font></center><br>"),
         QStringLiteral("<center>%1 MB; the game client shows pages of a few kilobytes."
                        "</center></body></html>")
             .arg(double(bytes) / (1024 * 1024), 0, 'f', 1)},
        ProgramFolder::path());
}

} // namespace

MainWindow::MainWindow(const QStringList &arguments, QWidget *parent)
    : MainWindow(arguments, QString(), parent)
{
}

MainWindow::MainWindow(const QStringList &arguments, const QString &clientFolder, QWidget *parent)
    : QMainWindow(parent), m_arguments(arguments), m_clientFolderOverride(clientFolder)
{
    setObjectName(QStringLiteral("MainWindow"));
    m_editorSettings = CodeEditor::designSettings();
    // The separate preview window comes first, hidden and without an owner.
    m_previewWindow = new PreviewWindow(this);
    setWindowTitle(kAppTitle);
    // A detached process lives on when this window closes.
    m_startProcess = [](const QString &program, const QStringList &args) {
        return QProcess::startDetached(program, args);
    };

    m_previewRefreshTimer = new QTimer(this);
    m_previewRefreshTimer->setObjectName(QStringLiteral("previewRefreshTimer"));
    m_previewRefreshTimer->setInterval(3000);
    connect(m_previewRefreshTimer, &QTimer::timeout, this, &MainWindow::refreshPreview);
    m_commandLineTimer = new QTimer(this);
    m_commandLineTimer->setObjectName(QStringLiteral("commandLineTimer"));
    // Used as a single delayed shot: onFirstShow() starts it and openCommandLineFile() stops it at
    // the first tick.
    m_commandLineTimer->setInterval(50);
    connect(m_commandLineTimer, &QTimer::timeout, this, &MainWindow::openCommandLineFile);

    buildUi();
    m_search = new SearchController(m_editor, this, this);
    connectCommands();
    // The editing commands follow the editor's undo history, its selection
    // and the clipboard; the wrap follows its command and the window's width.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &MainWindow::scheduleEditActionsUpdate);
    // toggled() and not triggered(), so a check set from code changes the wrap as well.
    connect(action(QStringLiteral("wordWrap")), &QAction::toggled, this, &MainWindow::updateWordWrap);
    // Pages that actions lead to open from the actions list and with Ctrl+click in a preview.
    connect(m_pageInspector, &PageInspector::openPageRequested, this,
            [this](const QString &path) { openPageInTab(path); });
    connect(m_pageInspector, &PageInspector::openLocationRequested, this,
            [this](const QString &path, int line, int column) { openPageInTab(path, line, column); });
    for (PreviewHost *host : previewHosts())
        connect(host, &PreviewHost::actionOpenRequested, m_pageInspector, &PageInspector::openActionTarget);
    connect(m_pageInspector, &PageInspector::clientTexturesFolderChosen, this, [this](const QString &folder) {
        // The stored settings are read afresh and just the folder is replaced, so the other
        // preview settings keep their stored values.
        SettingsStore::PreviewSettings settings = SettingsStore::readPreviewSettings();
        settings.clientTexturesFolder = folder;
        changePreviewSettings(settings);
    });

    applyPreviewSettings(SettingsStore::readPreviewSettings(), false);
    // Must run before the first preview below: refreshPreview() and handleTextChange() do nothing
    // while this timer is stopped.
    m_previewRefreshTimer->start();

    // Creation: a blank page in the preview, an empty snapshot, a new
    // document, and the first preview before the window is shown.
    m_document = addPage(m_editor).document;
    // Tabs can be dragged, so a tab's position need not be its page's index. The way goes from the
    // tab to its editor and from there to the page.
    connect(m_documentTabs, &QTabBar::currentChanged, this,
            [this](int tab) { setCurrentPage(pageIndexOf(editorOfTab(tab))); });
    connect(m_documentTabs, &QTabBar::tabCloseRequested, this,
            [this](int tab) { closePage(pageIndexOf(editorOfTab(tab))); });
    // The tool windows, created hidden: multisell, link, TODO list. The
    // gallery, the costliest to build, is made when first asked for.
    m_multisellWindow = new MultisellWindow();
    m_linkWindow = new LinkWindow(this);
    m_aboutDialog = new AboutDialog(this);
    m_findInFiles = new FindInFilesWindow(this);
    m_findInFiles->setUnsavedChangesCheck([this](const QString &path) {
        // A negative index means that the file is not open here, so it has no unsaved changes to
        // protect.
        const int page = pageIndexOf(path);
        return page >= 0 && documentAt(page)->isModified();
    });
    connect(m_findInFiles, &FindInFilesWindow::openRequested, this,
            [this](const QString &path, int line, int column) { openPageInTab(path, line, column); });
    connect(m_findInFiles, &FindInFilesWindow::filesChanged, this, &MainWindow::reloadChangedFiles);
    buildFolderPanel();
    m_todoWindow = new TodoWindow(m_document->todoStore(), this);
    attachToolWindows();
    shareShortcutsWithPreview();
    keepEditingKeysInEditors();
    reloadRecentFiles();
    newDocument();
    // Set explicitly so that the call below builds the first preview at once and doesn't wait for
    // a tick.
    m_previewOutdated = true;
    refreshPreview();
}

// After an accepted close these pointers are already null and deleting them does nothing. A window
// destroyed without closing still gives up its tool windows here, before Qt deletes the remaining
// children.
MainWindow::~MainWindow()
{
    delete m_previewWindow;
    delete m_todoWindow;
    delete m_imageGallery;
    delete m_linkWindow;
    delete m_multisellWindow;
    delete m_findInFiles;
}

void MainWindow::buildUi()
{
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    resize(1021, 708 + 60);
    setMinimumSize(933, 686);

    // The toolbar takes its menu actions from m_actions, so the menu is built first.
    m_actions = MenuTable::build(menuBar(), this);
    menuBar()->setObjectName(QStringLiteral("mainMenu"));
    buildToolbar();

    auto *central = new QWidget(this);
    auto *outer = new QHBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(createSideBar(central));

    auto *work = new QWidget(central);
    auto *workLayout = new QVBoxLayout(work);
    workLayout->setContentsMargins(2, 2, 2, 0);
    workLayout->setSpacing(0);
    m_pageTabs = new QTabBar(work);
    m_pageTabs->setObjectName(QStringLiteral("tabs"));
    m_pageTabs->addTab(QStringLiteral("Welcome Page"));
    m_pageTabs->addTab(QStringLiteral("Source Editor"));
    m_pageTabs->setDrawBase(true);
    m_pageTabs->setExpanding(false);
    m_pages = new QStackedWidget(work);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->addWidget(createWelcomePage(m_pages));
    m_pages->addWidget(buildEditorPage());
    // The tab's index is used directly as the page's index, so tabs and pages must be added in the
    // same order: welcome page 0, source editor 1.
    connect(m_pageTabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    workLayout->addWidget(m_pageTabs);
    workLayout->addWidget(m_pages, 1);
    outer->addWidget(work, 1);
    setCentralWidget(central);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("statusBar"));
    // The inspector is created in buildEditorPage(), so the status bar can only follow after it.
    status->addPermanentWidget(m_pageInspector->lengthLabel());
    setStatusBar(status);
    buildDocumentStatus();
}

QWidget *MainWindow::buildEditorPage()
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("editorPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createTemplatePanel(page));

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    // The open pages: a tab each above the editors, one editor shown.
    auto *editors = new QWidget(page);
    auto *editorsLayout = new QVBoxLayout(editors);
    editorsLayout->setContentsMargins(0, 0, 0, 0);
    editorsLayout->setSpacing(0);
    m_documentTabs = new QTabBar(editors);
    m_documentTabs->setObjectName(QStringLiteral("documentTabs"));
    m_documentTabs->setDocumentMode(true);
    m_documentTabs->setTabsClosable(true);
    m_documentTabs->setMovable(true);
    m_documentTabs->setExpanding(false);
    m_documentTabs->setElideMode(Qt::ElideMiddle);
    m_documentTabs->setUsesScrollButtons(true);
    // A click on a tab doesn't take the keyboard focus.
    m_documentTabs->setFocusPolicy(Qt::NoFocus);
    m_editorStack = new QStackedWidget(editors);
    m_editorStack->setObjectName(QStringLiteral("editorStack"));
    editorsLayout->addWidget(m_documentTabs);
    editorsLayout->addWidget(m_editorStack, 1);
    m_editor = createEditor();
    row->addWidget(editors, 1);
    m_previewDivider = new QFrame(page);
    m_previewDivider->setObjectName(QStringLiteral("previewDivider"));
    m_previewDivider->setFrameShape(QFrame::VLine);
    m_previewDivider->setFrameShadow(QFrame::Sunken);
    m_previewDivider->setFixedWidth(2);
    row->addWidget(m_previewDivider);
    m_previewPanel = new PreviewPanel(page);
    // The browser belongs to the panel; this is just a shortcut to it.
    m_preview = m_previewPanel->browser();
    row->addWidget(m_previewPanel);
    // Hidden explicitly, so the divider and the panel stay away when the window is shown, until
    // something shows them.
    m_previewDivider->hide();
    m_previewPanel->hide();
    auto *editorRow = new QWidget(page);
    editorRow->setLayout(row);
    auto *split = new QSplitter(Qt::Vertical, page);
    split->setObjectName(QStringLiteral("editorSplitter"));
    split->addWidget(editorRow);
    m_pageInspector = new PageInspector(m_editor, page);
    split->addWidget(m_pageInspector->panel());
    // Added height goes to the editor row, while the inspector below keeps its own.
    split->setStretchFactor(0, 1);
    split->setSizes({560, 130});
    layout->addWidget(split, 1);
    return page;
}

void MainWindow::buildToolbar()
{
    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    int group = -1;
    for (const MenuTable::Entry *entry : MenuTable::toolbarEntries()) {
        const MenuTable::ToolButton &b = entry->toolButton;
        // The tens of a button's place form its group: places 1, 2 and 11 give groups 0, 0 and 1,
        // with a separator before the third. The start value of -1 prevents one before the first
        // button.
        if (group >= 0 && b.place / 10 != group)
            m_toolBar->addSeparator();
        group = b.place / 10;
        // Toolbar buttons are never disabled, so they have actions of their
        // own that trigger their menu entry's.
        const QString name = QString::fromLatin1(entry->name);
        auto *a = new QAction(toolbarIcon(QString::fromLatin1(b.icon)), QString::fromLatin1(b.caption), this);
        a->setObjectName(name + QStringLiteral("ToolAction"));
        a->setIconText(QString::fromLatin1(b.caption)); // keeps the "..." of "Open..."
        QAction *menuAction = m_actions.value(name);
        // Emitting the signal directly runs the command even while the menu entry is disabled,
        // which trigger() would not do. It also leaves the check state of a checkable entry as it
        // is.
        connect(a, &QAction::triggered, menuAction,
                [menuAction] { Q_EMIT menuAction->triggered(menuAction->isChecked()); });
        m_toolBar->addAction(a);
        // The button exists only once the action has been added to the bar.
        if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(a))) {
            button->setMinimumHeight(36);
            button->setObjectName(name + QStringLiteral("ToolButton"));
        }
    }
    m_toolBar->addSeparator();
    m_colourButton = new ColourToolButton(m_toolBar);
    m_toolBar->addWidget(m_colourButton);
}

// A modified page.htm is titled "Tervan Dravik Dev Tools - [page.htm*]"; unmodified, it loses the
// asterisk.
QString MainWindow::windowTitleByRule() const
{
    return kAppTitle + QStringLiteral(" - [") + m_document->file() +
           (m_editor->isModified() ? QStringLiteral("*]") : QStringLiteral("]"));
}

void MainWindow::updateTitle()
{
    setWindowTitle(windowTitleByRule());
}

bool MainWindow::isExtendedMode() const
{
    return action(QStringLiteral("extendedMode"))->isChecked();
}

// Both are set, because a tab bar already at 1 emits no signal and would not move the page stack.
void MainWindow::showSourceEditorPage()
{
    m_pages->setCurrentIndex(1);
    m_pageTabs->setCurrentIndex(1);
}

// Each change starts the interval anew, so the preview waits for a pause in typing: with 3000 ms,
// changes at 0 and 2 seconds lead to a refresh at 5.
void MainWindow::handleTextChange()
{
    if (!m_previewRefreshTimer->isActive())
        return;
    m_previewOutdated = false;
    m_previewRefreshTimer->stop();
    updateTitle();
    updateTodos();
    m_previewRefreshTimer->start();
    m_previewOutdated = true;
}

// Called at each tick, but works only when something has changed since the last refresh.
void MainWindow::refreshPreview()
{
    if (!m_previewRefreshTimer->isActive() || !m_previewOutdated)
        return;
    // The keyboard comes back to the editor after it went to a preview; not
    // when the user took it elsewhere in the window (the folder panel's
    // filter box, the findings).
    const QWidget *focus = focusWidget();
    // Focus in the editor is remembered, focus in another control clears the memory. With the
    // focus in the preview panel or nowhere, the flag keeps its value, which is how the way back
    // is still known after the browser has taken the keyboard.
    if (focus == m_editor && keyboardIsWithEditorWindows())
        m_refocusEditor = true;
    else if (focus && focus != m_previewPanel && !m_previewPanel->isAncestorOf(focus))
        m_refocusEditor = false;
    // Cleared before the page is built, so a change that comes in during the work marks the
    // preview outdated again.
    m_previewOutdated = false;
    updateTitle();
    // The page as its file will hold it: the checks count its line ends.
    const PageText page = m_document->pageText();
    // A document of exactly the limit is still previewed. Above it, the notice replaces the
    // document in both previews, while the inspector below still gets the page itself.
    const QString html = m_editor->length() > kMaxPreviewBytes
                             ? tooLargeToPreview(m_editor->length())
                             : buildPreviewHtml(page.lines, ProgramFolder::path());
    showHtml(m_preview, html);
    // Null once releaseToolWindows() has run, and a tick may still follow that.
    if (m_previewWindow)
        m_previewWindow->showHtml(html);
    m_pageInspector->refresh(page, m_document->file(),
                             m_previewWindow && m_previewWindow->isVisible() &&
                                 m_previewWindow->activePage() == PreviewWindow::CommunityPage);
    // The keyboard goes back to the editor only from this program's own
    // editor windows: never from a tool window, never from another program.
    if (m_refocusEditor && isVisible() && keyboardIsWithEditorWindows())
        focusEditor();
}

void MainWindow::showHtml(PreviewHost *browser, const QString &html)
{
    browser->showHtml(html);
}

void MainWindow::updateEditActions()
{
    action(QStringLiteral("undo"))->setEnabled(m_editor->isUndoAvailable());
    const bool selected = m_editor->hasSelectedText();
    action(QStringLiteral("cut"))->setEnabled(selected);
    action(QStringLiteral("copy"))->setEnabled(selected);
    action(QStringLiteral("deleteSelection"))->setEnabled(selected);
    // Depends on the clipboard as well as on the editor, hence the clipboard connection in the
    // constructor.
    action(QStringLiteral("paste"))->setEnabled(m_editor->canPaste());
    action(QStringLiteral("redo"))->setEnabled(m_editor->isRedoAvailable());
}

void MainWindow::scheduleEditActionsUpdate()
{
    // Once for a run of changes, when the editor has settled.
    if (m_editActionsUpdatePending)
        return;
    m_editActionsUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update, so a change caused by it can schedule another one.
        m_editActionsUpdatePending = false;
        updateEditActions();
    });
}

void MainWindow::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    if (m_editor) // the window is sized before its editor is made
        updateWordWrap();
}

// Above a frame width of 1650 lines are not wrapped and the command is disabled; at 1650 it still
// works. Its check is left alone, so the user's choice returns when the window gets narrower.
void MainWindow::updateWordWrap()
{
    QAction *wrap = action(QStringLiteral("wordWrap"));
    const bool wide = frameGeometry().width() > 1650;
    wrap->setEnabled(!wide);
    const auto mode = !wide && wrap->isChecked() ? QsciScintilla::WrapWord : QsciScintilla::WrapNone;
    for (const auto &page : m_openPages) {
        // Resizing calls this continually; an editor already in the right mode is left alone and
        // needn't lay out its text again.
        if (page->editor->wrapMode() != mode)
            page->editor->setWrapMode(mode);
    }
}

void MainWindow::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        // The stored settings come before the placement beside another window, so that the latter
        // has the last word on the position. The wrap then sees the final width, and onFirstShow()
        // the restored checks.
        restoreSettings();
        if (m_placeAfter)
            moveAfterOtherWindow();
        updateWordWrap();
        onFirstShow();
    }
}

// Steps meant for startup are skipped once m_startupDone is set. The preview window is toggled
// from its hidden state, which shows it.
void MainWindow::onFirstShow()
{
    if (!m_startupDone)
        showSourceEditorPage();
    if (action(QStringLiteral("showPreviewAtStartup"))->isChecked() && !m_startupDone)
        m_previewWindow->togglePreviewWindow();
    if (!m_arguments.isEmpty() && !m_startupDone) {
        // The file is opened from the timer and not here, so the show event can finish first.
        m_startupDone = true;
        m_commandLineTimer->start();
    }
}

void MainWindow::openCommandLineFile()
{
    // Only the first argument is opened. If that fails the window closes again, by the normal way
    // through closeEvent().
    m_startupDone = true;
    m_commandLineTimer->stop();
    if (m_arguments.isEmpty())
        return;
    // A folder opens in the folder panel, beside a new page.
    if (QFileInfo(m_arguments.first()).isDir()) {
        if (!openFolder(m_arguments.first()))
            close();
        return;
    }
    if (openFile(m_arguments.first()))
        showSourceEditorPage();
    else
        close();
}

void MainWindow::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    // The event comes on losing activation too; only gaining it counts.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        onActivated();
}

void MainWindow::onActivated()
{
    reloadRecentFiles();
    checkDiskChange();
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    // The question comes before anything is saved or deleted, so a refused close leaves the window
    // fully usable.
    if (!maybeSaveAllPages()) {
        e->ignore();
        return;
    }
    saveSettings();
    releaseToolWindows();
    e->accept();
}

void MainWindow::releaseToolWindows()
{
    deletePreviewFiles();
    for (const auto &page : m_openPages)
        page->document->saveTodosAtShutdown();
    delete m_previewWindow;
    m_previewWindow = nullptr;
    delete m_todoWindow;
    m_todoWindow = nullptr;
    delete m_imageGallery;
    m_imageGallery = nullptr;
    delete m_linkWindow;
    m_linkWindow = nullptr;
    delete m_multisellWindow;
    m_multisellWindow = nullptr;
    delete m_findInFiles;
    m_findInFiles = nullptr;
}

// EditorHost

void MainWindow::replaceSelection(const QString &text)
{
    m_editor->replaceSelection(text);
}

int MainWindow::lineCount() const
{
    return m_editor->documentLineCount();
}

QString MainWindow::lineText(int line) const
{
    return m_editor->documentLine(line - 1);
}

int MainWindow::caretLine() const
{
    int line, index;
    m_editor->getCursorPosition(&line, &index);
    return line + 1;
}

void MainWindow::setCaret(int line, int column)
{
    const int last = qMax(0, m_editor->lines() - 1);
    const int l = qBound(0, line - 1, last);
    const int c = qBound(0, column - 1, int(m_editor->documentLine(l).size()));
    m_editor->setCursorPosition(l, c);
    m_editor->ensureLineVisible(l);
}

// A hidden or minimized window is left as it is: this never brings it up by itself.
void MainWindow::focusEditor()
{
    if (!isVisible() || isMinimized())
        return;
    raise();
    activateWindow();
    m_editor->setFocus();
}

bool MainWindow::mainWindowVisible() const
{
    return isVisible() && !isMinimized();
}

// Needs both the docked panel and the preview window, so it can be used from buildUi() until the
// tool windows are released.
QList<PreviewHost *> MainWindow::previewHosts() const
{
    return {m_preview, m_previewWindow->chatBrowser(), m_previewWindow->boardBrowser()};
}

// True only for a focused control of this window other than the editor and the preview panel.
// Without focus, or with it in another window, the answer is false, since isAncestorOf() doesn't
// reach across windows.
bool MainWindow::keyboardInOtherControl() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && isAncestorOf(focus) && focus != m_editor && focus != m_previewPanel &&
           !m_previewPanel->isAncestorOf(focus);
}

QString MainWindow::currentFile() const
{
    return m_document->file();
}

bool MainWindow::isPreviewRefreshActive() const
{
    return m_previewRefreshTimer->isActive();
}

bool MainWindow::inactiveWindowsTransparent() const
{
    return action(QStringLiteral("inactiveWindowsTransparent"))->isChecked();
}
