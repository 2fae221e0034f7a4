// The main window's commands: wiring of the menu table, editing commands,
// bookmarks and the snippet line breaks.
#include "codeeditor.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/editoroptionsdialog.h"
#include "dialogs/previewsettingsdialog.h"
#include "mainwindow.h"
#include "preview/previewoptions.h"
#include "preview/previewpanel.h"
#include "preview/previewwindow.h"
#include "text/codepage.h"
#include "todo/todowindow.h"
#include "tools/colourbutton.h"
#include "tools/imagegallery.h"
#include "tools/linkwindow.h"
#include "tools/multisellwindow.h"
#include "tools/search/searchcontroller.h"
#include "tools/snippettext.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>

void MainWindow::connectCommands()
{
    auto on = [this](const char *name, auto handler) {
        QAction *a = action(QString::fromLatin1(name));
        Q_ASSERT(a);
        connect(a, &QAction::triggered, this, handler);
    };
    on("newDocument", [this] { newDocument(); });
    on("newEditor", [this] { newEditor(); });
    on("open", [this] { open(); });
    on("openInNewEditor", [this] { openInNewEditor(); });
    on("save", [this] { save(); });
    on("saveAs", [this] { saveAs(); });
    on("exit", [this] { close(); });
    connectExportCommands();

    on("undo", [this] { undo(); });
    on("redo", [this] { redo(); });
    on("cut", [this] { cut(); });
    on("copy", [this] { copy(); });
    on("paste", [this] { paste(); });
    on("deleteSelection", [this] { deleteSelection(); });
    on("selectAll", [this] { selectAll(); });
    on("wordWrap", [this] { applyWordWrap(); });
    on("showPreviewInEditor", [this] { updatePreviewPanelVisibility(); });
    // Shown checked and without a command: the preview window is always on top.
    on("previewAlwaysOnTop", [this] { action(QStringLiteral("previewAlwaysOnTop"))->setChecked(true); });

    for (int n = 0; n < 10; ++n) {
        // Bookmark 0 is the tenth of the menus.
        const int number = n == 0 ? 10 : n;
        connect(action(QStringLiteral("gotoBookmark%1").arg(number)), &QAction::triggered, this,
                [this, n] { gotoBookmark(n); });
        connect(action(QStringLiteral("toggleBookmark%1").arg(number)), &QAction::triggered, this,
                [this, n] { toggleBookmark(n); });
    }
    on("toggleLowestFreeBookmark", [this] { setLowestFreeBookmark(); });
    on("enablePlugins",
       [this] { m_pluginAutoLoading = action(QStringLiteral("enablePlugins"))->isChecked(); });
    buildEncodingMenu();
    on("previewNpcChat", [this] { m_previewWindow->togglePreviewWindow(); });
    on("previewCommunityBoard", [this] { m_previewWindow->toggleCommunityPreview(); });
    on("inactiveWindowsTransparent", [this] {
        m_previewWindow->setInactiveTransparency(
            action(QStringLiteral("inactiveWindowsTransparent"))->isChecked());
    });

    on("center", [this] { m_editor->replaceSelection(centerText(m_editor->selectedTextCrLf())); });
    on("nextLineReturn", [this] { m_editor->insertLineBreak(); });
    on("nextLineBr1", [this] { m_editor->replaceSelection(nextLineBr1Text()); });
    on("nextLineBr", [this] { m_editor->replaceSelection(nextLineBrText()); });
    on("find", [this] { m_search->find(); });
    on("findNext", [this] { m_search->findNext(); });
    on("findPrevious", [this] { m_search->findPrevious(); });
    on("replace", [this] { m_search->replace(); });
    on("editorSettings", [this] { openEditorSettings(); });
    on("previewSettings", [this] { openPreviewSettings(); });
    on("about", [this] { m_aboutDialog->exec(); });
    on("insertLink", [this] { m_linkWindow->showWindow(); });
    on("insertImage", [this] { m_imageGallery->showWindow(); });
    on("multisell", [this] { m_multisellWindow->showWindow(); });
    connect(m_colourButton, &ColourButton::colourClicked, this, [this] { insertColour(); });
    // Both Enter keys, the main one (Return to Qt) and the keypad's; the menu
    // shows the first, named "Enter" as on the key.
    action(QStringLiteral("nextLineReturn"))
        ->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    action(QStringLiteral("nextLineBr1"))
        ->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_Enter), QKeySequence(Qt::SHIFT | Qt::Key_Return)});
    action(QStringLiteral("nextLineBr"))
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Enter), QKeySequence(Qt::CTRL | Qt::Key_Return)});

    // Every shortcut of the menu reaches its command before the editor.
    m_editor->setClaimedKeys([this](const QKeySequence &key) {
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
    m_editorContextMenu = new QMenu(this);
    m_editorContextMenu->setObjectName(QStringLiteral("editorContextMenu"));
    const char *popup[] = {"newDocument", "newEditor", nullptr,  "open",  "openInNewEditor",
                           nullptr,       "save",      "saveAs", nullptr, "undo",
                           nullptr,       "cut",       "copy",   "paste", "deleteSelection",
                           "selectAll"};
    for (const char *name : popup) {
        if (name)
            m_editorContextMenu->addAction(action(QString::fromLatin1(name)));
        else
            m_editorContextMenu->addSeparator();
    }
    connect(m_editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_editorContextMenu->popup(m_editor->mapToGlobal(pos)); });

    // Every change of the text, with where it happened for the line tracking.
    connect(m_editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int, int linesAdded) {
                if (m_search->document().isSingleEdit(type))
                    recordEdit(position, type, linesAdded);
            });
    // Bulk changes (a replace run, the undo or redo of one) come with their
    // per-edit notifications switched off and end in a single textChanged():
    // the change is then handled as a whole, with the full line tracking.
    connect(m_editor, &QsciScintilla::textChanged, this, [this] {
        m_unreportedChange = true;
        QTimer::singleShot(0, this, [this] {
            if (!m_unreportedChange)
                return;
            m_unreportedChange = false;
            m_pendingEdit.reset();
            handleTextChange();
        });
    });

    on("addTodoLow", [this] { m_todoWindow->addFromMainWindow(0); });
    on("addTodoNormal", [this] { m_todoWindow->addFromMainWindow(1); });
    on("addTodoHigh", [this] { m_todoWindow->addFromMainWindow(2); });
    on("todoList", [this] {
        m_todoWindow->show();
        m_todoWindow->raise();
        m_todoWindow->activateWindow();
    });
}

void MainWindow::undo()
{
    m_editor->undo();
    m_previewOutdated = true;
}

void MainWindow::redo()
{
    m_editor->redo();
    m_previewOutdated = true;
}

void MainWindow::cut()
{
    m_editor->cut();
    m_previewOutdated = true;
}

void MainWindow::copy()
{
    m_editor->copy();
    m_previewOutdated = true;
}

void MainWindow::paste()
{
    const bool wasEnabled = m_previewRefreshTimer->isActive();
    m_previewRefreshTimer->stop();
    m_editor->paste();
    m_previewOutdated = true;
    if (wasEnabled)
        m_previewRefreshTimer->start();
}

void MainWindow::deleteSelection()
{
    if (m_editor->hasSelectedText())
        m_editor->removeSelectedText();
    m_previewOutdated = true;
}

void MainWindow::selectAll()
{
    m_editor->selectAll(true);
}

void MainWindow::applyWordWrap()
{
    m_editor->setWrapMode(action(QStringLiteral("wordWrap"))->isChecked() ? QsciScintilla::WrapWord
                                                                          : QsciScintilla::WrapNone);
}

void MainWindow::gotoBookmark(int n)
{
    m_editor->gotoBookmark(n);
}

void MainWindow::toggleBookmark(int n)
{
    m_editor->toggleBookmark(n);
}

void MainWindow::setLowestFreeBookmark()
{
    for (int n = 0; n < 10; ++n) {
        if (m_editor->bookmarkLine(n) < 0) {
            m_editor->toggleBookmark(n);
            return;
        }
    }
}

void MainWindow::updatePreviewPanelVisibility()
{
    const bool show = action(QStringLiteral("showPreviewInEditor"))->isChecked();
    m_previewPanel->setVisible(show);
    m_previewDivider->setVisible(show);
}

void MainWindow::insertColour()
{
    const QString selected = m_editor->selectedTextCrLf();
    m_editor->replaceSelection(
        colourCommandText(selected, selectionLengthOf(selected), m_colourButton->colourValue()));
    m_previewOutdated = true;
}

void MainWindow::openPreviewSettings()
{
    const SettingsStore::PreviewSettings current = SettingsStore::readPreviewSettings();
    // The client in use: the one named on the command line, if any.
    PreviewSettingsDialog dialog(m_clientFolder, current.clientTexturesFolder, current.systemStringTable,
                                 m_previewRefreshTimer->interval(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SettingsStore::PreviewSettings chosen;
    chosen.clientFolder = dialog.clientFolder();
    chosen.clientTexturesFolder = dialog.texturesFolder();
    chosen.systemStringTable = dialog.systemStringTable();
    chosen.refreshDelayMs = dialog.delayMs();
    // What the dialog showed is now the user's choice.
    m_clientFolderOverride.clear();
    changePreviewSettings(chosen);
}

void MainWindow::changePreviewSettings(const SettingsStore::PreviewSettings &settings)
{
    applyPreviewSettings(settings, true);
    QString error;
    if (!SettingsStore::writePreviewSettings(settings, &error))
        reportSettingsError(error);
    // The preview and the checks see the page with the new textures and strings.
    m_previewOutdated = true;
}

void MainWindow::openEditorSettings()
{
    m_editorOptions = EditorOpt::fromEditor(m_editor);
    if (!EditorOptionsDialog::execute(m_editorOptions, this))
        return;
    saveSettings();
    m_editorOptions.applyTo(m_editor);
}
