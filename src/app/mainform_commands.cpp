// The main window's commands: wiring of the menu table, editing commands,
// bookmarks and the snippet line breaks.
#include "codeeditor.h"
#include "mainform.h"
#include "preview/cviewform.h"
#include "preview/previewpanel.h"
#include "todo/todoform.h"
#include "tools/colourbutton.h"
#include "tools/imgform.h"
#include "tools/linkform.h"
#include "tools/multisellform.h"
#include "tools/snippettext.h"
#include "dialogs/aboutform.h"
#include "dialogs/editoroptionsdialog.h"
#include "tools/search/searchcontroller.h"
#include "text/codepage.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>

void TMainForm::connectCommands()
{
    auto on = [this](const char *name, auto handler) {
        // action() returns null for a name that isn't in the table. The assertion stops a debug
        // build at the misspelt entry, before connect() gets a null sender.
        QAction *a = action(QString::fromLatin1(name));
        Q_ASSERT(a);
        connect(a, &QAction::triggered, this, handler);
    };
    on("New1", [this] { New1Click(); });
    on("Newinneweditor1", [this] { Newinneweditor1Click(); });
    on("Open1", [this] { Open1Click(); });
    on("Openinnewwindow1", [this] { Openinnewwindow1Click(); });
    on("Save1", [this] { Save1Click(); });
    on("Saveas1", [this] { Saveas1Click(); });
    on("Exit1", [this] { close(); });

    on("Undo1", [this] { Undo1Click(); });
    on("Redo1", [this] { Redo1Click(); });
    on("Cut1", [this] { Cut1Click(); });
    on("Copy1", [this] { Copy1Click(); });
    on("Paste1", [this] { Paste1Click(); });
    on("Delete1", [this] { Delete1Click(); });
    on("Selectall1", [this] { Selectall1Click(); });
    on("Wordwrap1", [this] { Wordwrap1Click(); });
    on("ShowNPCChatpreviewinSourceEditor1", [this] { ShowNPCChatpreviewinSourceEditor1Click(); });
    // Shown checked and without a command: the preview window is always on top.
    on("Previewalwaysontop1", [this] { action(QStringLiteral("Previewalwaysontop1"))->setChecked(true); });

    for (int n = 0; n < 10; ++n) {
        // The jump entries are named "Bookmark", the digit, then "1": n = 1 gives Bookmark11 and n
        // = 9 gives Bookmark91. Zero breaks the pattern and uses Bookmark12. The setting entries
        // run plainly from SetBookmark0 to SetBookmark9.
        const QString go = n == 0 ? QStringLiteral("Bookmark12")
                                  : QStringLiteral("Bookmark") + QString::number(n) + QStringLiteral("1");
        connect(action(go), &QAction::triggered, this, [this, n] { gotoBookmark(n); });
        connect(action(QStringLiteral("SetBookmark%1").arg(n)), &QAction::triggered, this,
                [this, n] { toggleBookmark(n); });
    }
    on("Automaticlowestfree1", [this] { setLowestFreeBookmark(); });
    // Qt has already switched a checkable entry when triggered() arrives, so isChecked() is the
    // new state. The flag is kept beside the check item because saveSettings() stores the two
    // separately.
    on("Enableplugins1", [this] { m_pluginAutoLoading = action(QStringLiteral("Enableplugins1"))->isChecked(); });
    buildEncodingMenu();
    on("Documentpreview1", [this] { PrevCForm->Button2Click(); });
    on("PreviewCommunity1", [this] { PrevCForm->PreviewCommunity1Click(); });
    on("Inactivepreviewtransparent1", [this] {
        PrevCForm->Inactivepreviewtransparent1Click(action(QStringLiteral("Inactivepreviewtransparent1"))->isChecked());
    });

    // The selection is read, wrapped and only then replaced, since the argument is evaluated
    // before the call.
    on("Center3", [this] { SynEdit1->replaceSelection(centerText(SynEdit1->selectedTextCrLf())); });
    on("Nextlinereturn1", [this] { SynEdit1->replaceSelection(nextLineReturnText()); });
    on("Nextlinebr11", [this] { SynEdit1->replaceSelection(nextLineBr1Text()); });
    on("Nextlinebr1", [this] { SynEdit1->replaceSelection(nextLineBrText()); });
    on("actSearch", [this] { Search->actSearchExecute(); });
    on("actSearchNext", [this] { Search->actSearchNextExecute(); });
    on("actSearchPrev", [this] { Search->actSearchPrevExecute(); });
    on("actSearchReplace", [this] { Search->actSearchReplaceExecute(); });
    on("Openpreferences1", [this] { Openpreferences1Click(); });
    on("About1", [this] { AboutForm->exec(); });
    on("Insertlink1", [this] { LinkForm->showForm(); });
    on("Insertimage1", [this] { ImgForm->showForm(); });
    on("MultisellBuy1", [this] { MultisellForm->showForm(); });
    // The colour button is a widget and not a menu action, so it is wired through its own signal
    // instead of on().
    connect(JvOfficeColorButton1, &ColourButton::colourClicked, this, [this] { JvOfficeColorButton1Click(); });
    // The keypad's Enter works like Return.
    action(QStringLiteral("Nextlinereturn1"))
        ->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    action(QStringLiteral("Nextlinebr11"))
        ->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)});
    action(QStringLiteral("Nextlinebr1"))
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});

    // Every shortcut of the menu reaches its command before the editor.
    SynEdit1->setClaimedKeys([this](const QKeySequence &key) {
        // The shortcuts are read afresh for each key, so one assigned later is claimed without
        // further wiring. Whether the action is enabled is not asked, so the key of a disabled
        // command is claimed as well. as_const keeps the loop from detaching the shared hash.
        for (QAction *a : std::as_const(m_actions)) {
            for (const QKeySequence &s : a->shortcuts()) {
                if (s.matches(key) == QKeySequence::ExactMatch)
                    return true;
            }
        }
        return false;
    });

    // The editor's context menu reuses the menu's actions, so each entry is
    // enabled exactly when its twin is.
    JvEditorPopup = new QMenu(this);
    JvEditorPopup->setObjectName(QStringLiteral("JvEditorPopup"));
    // A null entry stands for a separator.
    const char *popup[] = {"New1",  "Newinneweditor1", nullptr, "Open1", "Openinnewwindow1", nullptr,
                           "Save1", "Saveas1",         nullptr, "Undo1", nullptr,            "Cut1",
                           "Copy1", "Paste1",          "Delete1", "Selectall1"};
    for (const char *name : popup) {
        if (name)
            JvEditorPopup->addAction(action(QString::fromLatin1(name)));
        else
            JvEditorPopup->addSeparator();
    }
    // The signal gives the position in the editor's coordinates, while popup() expects screen
    // coordinates.
    connect(SynEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { JvEditorPopup->popup(SynEdit1->mapToGlobal(pos)); });

    // Every change of the text, with where it happened for the line tracking.
    connect(SynEdit1, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int, int linesAdded) {
                // The position is a byte offset into the document and linesAdded is negative when
                // lines were removed; recordEdit() turns both into a line change.
                recordEdit(position, type, linesAdded);
            });
    // Bulk changes (a replace run) come with their per-edit notifications
    // switched off and end in a single textChanged(): the change is then
    // handled as a whole, with the full line tracking.
    connect(SynEdit1, &QsciScintilla::textChanged, this, [this] {
        // The decision is put off to the next turn of the event loop. An edit whose notification
        // reaches recordEdit() has its flag cleared by then, and the timer finds nothing to do. If
        // the flag is still set, the change came without details.
        m_unreportedChange = true;
        QTimer::singleShot(0, this, [this] {
            // Several changes in one turn queue several timers; the first one handles them
            // together and the rest stop here.
            if (!m_unreportedChange)
                return;
            m_unreportedChange = false;
            // A pending edit would describe just a part of what changed. Without it, UpdateTodos()
            // compares the whole text with the snapshot.
            m_pendingEdit.reset();
            SynEdit1Change();
        });
    });

    on("Lowpriority1", [this] { TodoForm->addFromMainWindow(0); });
    on("Normalpriority1", [this] { TodoForm->addFromMainWindow(1); });
    on("Highpriority1", [this] { TodoForm->addFromMainWindow(2); });
    on("oDo1", [this] {
        TodoForm->show();
        TodoForm->raise();
        TodoForm->activateWindow();
    });
}

// The undo's own notifications run while undo() is working. The flag is set once more afterwards,
// also when the history was empty and the text stayed as it was.
void TMainForm::Undo1Click()
{
    SynEdit1->undo();
    PreviewOutdated = true;
}

void TMainForm::Redo1Click()
{
    SynEdit1->redo();
    PreviewOutdated = true;
}

void TMainForm::Cut1Click()
{
    SynEdit1->cut();
    PreviewOutdated = true;
}

void TMainForm::Copy1Click()
{
    SynEdit1->copy();
    PreviewOutdated = true;
}

// The refresh timer rests while the text goes in and starts again with a full interval, but only
// if it was running before, so a paste never switches on a stopped refresh cycle. The flag is set
// before the restart, so the next tick already finds it.
void TMainForm::Paste1Click()
{
    const bool wasEnabled = PreviewRefresh->isActive();
    PreviewRefresh->stop();
    SynEdit1->paste();
    PreviewOutdated = true;
    if (wasEnabled)
        PreviewRefresh->start();
}

void TMainForm::Delete1Click()
{
    if (SynEdit1->hasSelectedText())
        SynEdit1->removeSelectedText();
    PreviewOutdated = true;
}

void TMainForm::Selectall1Click()
{
    SynEdit1->selectAll(true);
}

// Follows the check state, which Qt has already switched when the command runs.
void TMainForm::Wordwrap1Click()
{
    SynEdit1->setWrapMode(action(QStringLiteral("Wordwrap1"))->isChecked() ? QsciScintilla::WrapWord
                                                                            : QsciScintilla::WrapNone);
}

void TMainForm::gotoBookmark(int n)
{
    SynEdit1->gotoBookmark(n);
}

void TMainForm::toggleBookmark(int n)
{
    SynEdit1->toggleBookmark(n);
}

// A negative bookmarkLine() marks a free number. With 0 and 1 in use and 2 free, 2 is taken; with
// all ten in use nothing happens, so no bookmark is moved.
void TMainForm::setLowestFreeBookmark()
{
    for (int n = 0; n < 10; ++n) {
        if (SynEdit1->bookmarkLine(n) < 0) {
            SynEdit1->toggleBookmark(n);
            return;
        }
    }
}

// restoreSettings() calls this directly, because setChecked() doesn't emit triggered() and the
// panel would otherwise not follow the restored check.
void TMainForm::ShowNPCChatpreviewinSourceEditor1Click()
{
    const bool show = action(QStringLiteral("ShowNPCChatpreviewinSourceEditor1"))->isChecked();
    Panel1->setVisible(show);
    JvBevel2->setVisible(show);
}

// Fills the submenu named TextEncoding1, which must already exist. These actions are not entered
// in m_actions; setCodePage() finds them by their object name, "Encoding_" plus the code page's
// name, so the two spellings must stay the same.
void TMainForm::buildEncodingMenu()
{
    auto *menu = findChild<QMenu *>(QStringLiteral("TextEncoding1"));
    // An action group is exclusive by default, so checking one code page unchecks the one before.
    auto *group = new QActionGroup(this);
    for (const CodePage::Info &info : CodePage::available()) {
        QAction *a = menu->addAction(info.label);
        a->setObjectName(QStringLiteral("Encoding_") + info.name);
        a->setCheckable(true);
        a->setChecked(info.name == CodePage::current());
        a->setData(info.name);
        group->addAction(a);
        // The name is copied into the handler, because info is gone when the loop ends.
        connect(a, &QAction::triggered, this, [this, name = info.name] { setCodePage(name); });
    }
}

// Serves both the menu and restoreSettings(). A name that CodePage refuses changes nothing here.
void TMainForm::setCodePage(const QString &name)
{
    if (!CodePage::setCurrent(name))
        return;
    // The mark is taken from the code page now in force and not from the argument. setChecked()
    // emits no triggered(), so this doesn't call itself again.
    if (QAction *a = findChild<QAction *>(QStringLiteral("Encoding_") + CodePage::current()))
        a->setChecked(true);
}

// The selected text is fetched once and used for both the command and its length, so the two
// agree.
void TMainForm::JvOfficeColorButton1Click()
{
    const QString selected = SynEdit1->selectedTextCrLf();
    SynEdit1->replaceSelection(
        colourCommandText(selected, selectionLengthOf(selected), JvOfficeColorButton1->colourValue()));
    PreviewOutdated = true;
}

// The dialog works on EditorOpt, a copy of the editor's settings, so cancelling leaves the editor
// untouched. After a confirmation the result of saveSettings() is not needed: it reports a failed
// write itself, and the new settings still apply to this run.
void TMainForm::Openpreferences1Click()
{
    EditorOpt = ::EditorOpt::fromEditor(SynEdit1);
    if (!TEditorOptionsDialog::execute(EditorOpt, this))
        return;
    saveSettings();
    EditorOpt.applyTo(SynEdit1);
}
