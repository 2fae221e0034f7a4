#include "mainform.h"

#include "codeeditor.h"
#include "common/programfolder.h"
#include "mainpages.h"
#include "menutable.h"
#include "preview/cviewform.h"
#include "preview/previewfiles.h"
#include "preview/previewhost.h"
#include "preview/previewpanel.h"
#include "preview/previewtransform.h"
#include "dialogs/aboutform.h"
#include "todo/qiratodo.h"
#include "tools/search/searchcontroller.h"
#include "tools/colourbutton.h"
#include "tools/imgform.h"
#include "tools/linkform.h"
#include "tools/multisellform.h"
#include "todo/todoform.h"
#include "todo/todomarks.h"
#include "toolbaricons.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

const QString TMainForm::kUnnamed = QStringLiteral("unnamed.htm");
const QString TMainForm::kAppTitle = QStringLiteral("Tervan Dravik Dev Tools");

namespace {

// The page shown in place of a document too large to preview: the game client
// shows nothing near that size, and three browsers loading it would hold up
// the editor.
QString tooLargeToPreview(qint64 bytes)
{
    return BuildPreviewHtml({QStringLiteral("<html><body><br><center><font color=\"LEVEL\">The page is too large "
                                            "to preview.</font></center><br>"),
                             QStringLiteral("<center>%1 MB; the game client shows pages of a few kilobytes."
                                            "</center></body></html>")
                                 .arg(double(bytes) / (1024 * 1024), 0, 'f', 1)},
                            ProgramFolder::path());
}

} // namespace

TMainForm::TMainForm(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent)
    , m_arguments(arguments)
{
    setObjectName(QStringLiteral("MainForm"));
    // The separate preview window comes first, hidden and without an owner.
    PrevCForm = new TPrevCForm(this);
    setWindowTitle(kAppTitle);
    m_startProcess = [](const QString &program, const QStringList &args) {
        return QProcess::startDetached(program, args);
    };

    PreviewRefresh = new QTimer(this);
    PreviewRefresh->setObjectName(QStringLiteral("PreviewRefresh"));
    PreviewRefresh->setInterval(3000);
    connect(PreviewRefresh, &QTimer::timeout, this, &TMainForm::PreviewRefreshTimer);
    MenuTimer = new QTimer(this);
    MenuTimer->setObjectName(QStringLiteral("MenuTimer"));
    MenuTimer->setInterval(200);
    connect(MenuTimer, &QTimer::timeout, this, &TMainForm::MenuTimerTimer);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    ParamTimer = new QTimer(this);
    ParamTimer->setObjectName(QStringLiteral("ParamTimer"));
    ParamTimer->setInterval(50);
    connect(ParamTimer, &QTimer::timeout, this, &TMainForm::ParamTimerTimer);

    buildUi();
    Search = new SearchController(SynEdit1, this, this);
    connectCommands();

    PreviewRefresh->start();
    MenuTimer->start();
    Timer1->start();

    // Creation: a blank page in the preview, an empty snapshot, a new
    // document, and the first preview before the window is shown.
    OrgSource.clear();
    EditorOpt = ::EditorOpt::fromEditor(SynEdit1);
    ToDo = new TQIRAToDo();
    m_todoMarks = std::make_unique<TodoMarks>(SynEdit1);
    // The tool windows, created hidden: multisell, link, gallery, TODO list.
    MultisellForm = new TMultisellForm();
    LinkForm = new TLinkForm();
    ImgForm = new TImgForm(this);
    AboutForm = new TAboutForm(this);
    TodoForm = new TTodoForm(ToDo, this);
    reloadRecentFiles();
    New1Click();
    PreviewOutdated = true;
    PreviewRefreshTimer();
}

TMainForm::~TMainForm()
{
    delete PrevCForm;
    delete TodoForm;
    delete ImgForm;
    delete LinkForm;
    delete MultisellForm;
    delete ToDo;
}

void TMainForm::buildUi()
{
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    resize(1021, 708 + 60);
    setMinimumSize(933, 686);

    m_actions = MenuTable::build(menuBar(), this);
    menuBar()->setObjectName(QStringLiteral("JvMainMenu1"));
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
    JvTabBar1 = new QTabBar(work);
    JvTabBar1->setObjectName(QStringLiteral("JvTabBar1"));
    JvTabBar1->addTab(QStringLiteral("Welcome Page"));
    JvTabBar1->addTab(QStringLiteral("Source Editor"));
    JvTabBar1->setDrawBase(true);
    JvTabBar1->setExpanding(false);
    JvPageList1 = new QStackedWidget(work);
    JvPageList1->setObjectName(QStringLiteral("JvPageList1"));
    JvPageList1->addWidget(createWelcomePage(JvPageList1));
    JvPageList1->addWidget(buildEditorPage());
    connect(JvTabBar1, &QTabBar::currentChanged, JvPageList1, &QStackedWidget::setCurrentIndex);
    workLayout->addWidget(JvTabBar1);
    workLayout->addWidget(JvPageList1, 1);
    outer->addWidget(work, 1);
    setCentralWidget(central);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(status);
}

QWidget *TMainForm::buildEditorPage()
{
    auto *page = new QWidget(JvPageList1);
    page->setObjectName(QStringLiteral("JvStandardPage1"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createTemplatePanel(page));

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    SynEdit1 = new CodeEditor(page);
    row->addWidget(SynEdit1, 1);
    JvBevel2 = new QFrame(page);
    JvBevel2->setObjectName(QStringLiteral("JvBevel2"));
    JvBevel2->setFrameShape(QFrame::VLine);
    JvBevel2->setFrameShadow(QFrame::Sunken);
    JvBevel2->setFixedWidth(2);
    row->addWidget(JvBevel2);
    Panel1 = new PreviewPanel(page);
    WebBrowser1 = Panel1->browser();
    row->addWidget(Panel1);
    JvBevel2->hide();
    Panel1->hide();
    layout->addLayout(row, 1);
    return page;
}

void TMainForm::buildToolbar()
{
    JvToolBar1 = addToolBar(QStringLiteral("Toolbar"));
    JvToolBar1->setObjectName(QStringLiteral("JvToolBar1"));
    JvToolBar1->setMovable(false);
    JvToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    JvToolBar1->setIconSize(QSize(24, 24));
    // Caption, icon, the menu entry whose handler the button runs.
    const struct {
        const char *caption, *icon, *twin;
    } buttons[] = {
        {"New editor", "neweditor", "Newinneweditor1"}, {"New", "new", "New1"}, {nullptr, nullptr, nullptr},
        {"Open...", "open", "Openinnewwindow1"},         {"Save", "save", "Save1"},
        {"Save as", "saveas", "Saveas1"},               {nullptr, nullptr, nullptr},
        {"Cut", "cut", "Cut1"},                         {"Copy", "copy", "Copy1"},
        {"Paste", "paste", "Paste1"},                   {nullptr, nullptr, nullptr},
        {"All", "all", "Selectall1"},                   {nullptr, nullptr, nullptr},
        {"Find", "find", "actSearch"},                  {"Next...", "next", "actSearchNext"},
        {"Prev...", "prev", "actSearchPrev"},           {nullptr, nullptr, nullptr},
        {"Replace", "replace", "actSearchReplace"},     {nullptr, nullptr, nullptr},
        {"[Chat]", "chat", "Documentpreview1"},         {"[Community]", "community", "PreviewCommunity1"},
        {nullptr, nullptr, nullptr},
        {"ToDo", "todo", "oDo1"},                       {"Image", "image", "Insertimage1"},
        {nullptr, nullptr, nullptr},
    };
    for (const auto &b : buttons) {
        if (!b.caption) {
            JvToolBar1->addSeparator();
            continue;
        }
        // Toolbar buttons are never disabled, so they have actions of their
        // own that trigger their menu twin's handler.
        auto *a = new QAction(toolbarIcon(QString::fromLatin1(b.icon)), QString::fromLatin1(b.caption), this);
        a->setObjectName(QStringLiteral("tb") + QString::fromLatin1(b.twin));
        a->setIconText(QString::fromLatin1(b.caption)); // keeps the "..." of "Open..."
        const QString twin = QString::fromLatin1(b.twin);
        connect(a, &QAction::triggered, this, [this, twin] {
            if (QAction *menu = m_actions.value(twin))
                Q_EMIT menu->triggered(menu->isChecked());
        });
        JvToolBar1->addAction(a);
        if (auto *button = qobject_cast<QToolButton *>(JvToolBar1->widgetForAction(a))) {
            button->setMinimumHeight(36);
            button->setObjectName(QStringLiteral("ToolButton_") + twin);
        }
    }
    JvOfficeColorButton1 = new ColourButton(JvToolBar1);
    JvToolBar1->addWidget(JvOfficeColorButton1);
}

QString TMainForm::windowTitleByRule() const
{
    return kAppTitle + QStringLiteral(" - [") + CurrentFile +
           (SynEdit1->isModified() ? QStringLiteral("*]") : QStringLiteral("]"));
}

void TMainForm::updateTitle()
{
    setWindowTitle(windowTitleByRule());
}

bool TMainForm::IsExtendedMode() const
{
    return action(QStringLiteral("ExtendedMode1"))->isChecked();
}

void TMainForm::showSourceEditorPage()
{
    JvPageList1->setCurrentIndex(1);
    JvTabBar1->setCurrentIndex(1);
}

void TMainForm::SynEdit1Change()
{
    if (!PreviewRefresh->isActive())
        return;
    PreviewOutdated = false;
    PreviewRefresh->stop();
    updateTitle();
    UpdateTodos();
    PreviewRefresh->start();
    PreviewOutdated = true;
}

void TMainForm::PreviewRefreshTimer()
{
    if (!PreviewRefresh->isActive() || !PreviewOutdated)
        return;
    if (focusWidget() == SynEdit1)
        RefocusEditor = true;
    PreviewOutdated = false;
    updateTitle();
    const QString html = SynEdit1->length() > kMaxPreviewBytes
                             ? tooLargeToPreview(SynEdit1->length())
                             : BuildPreviewHtml(SynEdit1->documentLines(), ProgramFolder::path());
    SetHtml(WebBrowser1, html);
    if (PrevCForm)
        PrevCForm->SetHtml(html);
    if (RefocusEditor && isVisible())
        focusEditor();
}

void TMainForm::SetHtml(PreviewHost *wb, const QString &Html)
{
    wb->SetHtml(Html);
}

void TMainForm::MenuTimerTimer()
{
    action(QStringLiteral("Undo1"))->setEnabled(SynEdit1->isUndoAvailable());
    const bool selected = SynEdit1->hasSelectedText();
    action(QStringLiteral("Cut1"))->setEnabled(selected);
    action(QStringLiteral("Copy1"))->setEnabled(selected);
    action(QStringLiteral("Delete1"))->setEnabled(selected);
    action(QStringLiteral("Paste1"))->setEnabled(SynEdit1->canPaste());
    action(QStringLiteral("Redo1"))->setEnabled(SynEdit1->isRedoAvailable());
}

void TMainForm::Timer1Timer()
{
    QAction *wrap = action(QStringLiteral("Wordwrap1"));
    if (frameGeometry().width() > 1650) {
        SynEdit1->setWrapMode(QsciScintilla::WrapNone);
        wrap->setEnabled(false);
    } else {
        wrap->setEnabled(true);
        const auto mode = wrap->isChecked() ? QsciScintilla::WrapWord : QsciScintilla::WrapNone;
        if (SynEdit1->wrapMode() != mode)
            SynEdit1->setWrapMode(mode);
    }
}

void TMainForm::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        restoreSettings();
        FormShow();
    }
}

void TMainForm::FormShow()
{
    if (!m_startupDone)
        showSourceEditorPage();
    if (action(QStringLiteral("Showprewiewwindowatstartup1"))->isChecked() && !m_startupDone)
        PrevCForm->Button2Click();
    if (!m_arguments.isEmpty() && !m_startupDone) {
        m_startupDone = true;
        ParamTimer->start();
    }
}

void TMainForm::ParamTimerTimer()
{
    m_startupDone = true;
    ParamTimer->stop();
    if (m_arguments.isEmpty())
        return;
    if (_ProcOpenFile(m_arguments.first()))
        showSourceEditorPage();
    else
        close();
}

void TMainForm::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TMainForm::FormActivate()
{
    reloadRecentFiles();
}

void TMainForm::closeEvent(QCloseEvent *e)
{
    if (!CheckIfFileModified()) {
        e->ignore();
        return;
    }
    saveSettings();
    FormDestroy();
    e->accept();
}

void TMainForm::FormDestroy()
{
    deletePreviewFiles();
    saveTodosAtShutdown();
    delete PrevCForm;
    PrevCForm = nullptr;
    delete TodoForm;
    TodoForm = nullptr;
    delete ImgForm;
    ImgForm = nullptr;
    delete LinkForm;
    LinkForm = nullptr;
    delete MultisellForm;
    MultisellForm = nullptr;
}

// EditorHost

void TMainForm::replaceSelection(const QString &text)
{
    SynEdit1->replaceSelection(text);
}

int TMainForm::lineCount() const
{
    return SynEdit1->documentLineCount();
}

QString TMainForm::lineText(int line) const
{
    return SynEdit1->documentLine(line - 1);
}

int TMainForm::caretLine() const
{
    int line, index;
    SynEdit1->getCursorPosition(&line, &index);
    return line + 1;
}

void TMainForm::setCaret(int line, int column)
{
    const int last = qMax(0, SynEdit1->lines() - 1);
    const int l = qBound(0, line - 1, last);
    const int c = qBound(0, column - 1, int(SynEdit1->documentLine(l).size()));
    SynEdit1->setCursorPosition(l, c);
    SynEdit1->ensureLineVisible(l);
}

void TMainForm::focusEditor()
{
    if (!isVisible() || isMinimized())
        return;
    raise();
    activateWindow();
    SynEdit1->setFocus();
}

bool TMainForm::mainWindowVisible() const
{
    return isVisible() && !isMinimized();
}

bool TMainForm::inactiveWindowsTransparent() const
{
    return action(QStringLiteral("Inactivepreviewtransparent1"))->isChecked();
}
