// The main window's commands: wiring of the menu table, editing commands,
// bookmarks and the snippet line breaks.
#include "codeeditor.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/editorsettingsdialog.h"
#include "dialogs/previewsettingsdialog.h"
#include "mainwindow.h"
#include "tools/findinfiles/findinfileswindow.h"
#include "menutable.h"
#include "preview/previewoptions.h"
#include "preview/previewpanel.h"
#include "preview/previewwindow.h"
#include "text/codepage.h"
#include "todo/todowindow.h"
#include "tools/colourtoolbutton.h"
#include "tools/imagegallery.h"
#include "tools/linkwindow.h"
#include "tools/multisellwindow.h"
#include "tools/search/searchcontroller.h"
#include "tools/snippettext.h"

#include <QAction>
#include <QFileInfo>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>

void MainWindow::connectCommands()
{
    // The menu table runs the commands of its entries; what is wired here
    // are the parts that are not entries of their own.
    buildEncodingMenu();
    connect(m_colourButton, &ColourToolButton::colourClicked, this, [this] { insertColour(); });
    // Both Enter keys, the main one (Return to Qt) and the keypad's; the menu
    // shows the first, named "Enter" as on the key.
    action(QStringLiteral("nextLineReturn"))
        ->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    action(QStringLiteral("nextLineBr1"))
        ->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_Enter), QKeySequence(Qt::SHIFT | Qt::Key_Return)});
    action(QStringLiteral("nextLineBr"))
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Enter), QKeySequence(Qt::CTRL | Qt::Key_Return)});

    // The editor's context menu reuses the menu's actions, so each entry is
    // enabled exactly when its twin is: the table's entries in its order,
    // apart where the menu has a separator or another menu between them.
    m_editorContextMenu = new QMenu(this);
    m_editorContextMenu->setObjectName(QStringLiteral("editorContextMenu"));
    bool apart = false;
    for (const MenuTable::Entry &entry : MenuTable::entries()) {
        if (entry.level == 0 || qstrcmp(entry.caption, "-") == 0) {
            apart = true;
            continue;
        }
        if (!(entry.flags & MenuTable::ContextMenu))
            continue;
        if (apart && !m_editorContextMenu->isEmpty())
            m_editorContextMenu->addSeparator();
        apart = false;
        m_editorContextMenu->addAction(action(QString::fromLatin1(entry.name)));
    }
}

void MainWindow::showFindInFiles()
{
    // The open folder, else the current page's.
    QString folder = m_openFolder;
    if (folder.isEmpty() && !m_document->isUnnamed())
        folder = QFileInfo(m_document->file()).absolutePath();
    if (!folder.isEmpty())
        m_findInFiles->setFolder(folder);
    // A selection on one line is what to look for.
    const QString selected = m_editor->selectedText();
    m_findInFiles->prepareSearch(selected.contains(u'\n') || selected.contains(u'\r') ? QString() : selected);
    m_findInFiles->show();
    m_findInFiles->raise();
    m_findInFiles->activateWindow();
}

void MainWindow::showTodoList()
{
    m_todoWindow->show();
    m_todoWindow->raise();
    m_todoWindow->activateWindow();
}

void MainWindow::followInactiveTransparency()
{
    m_previewWindow->setInactiveTransparency(
        action(QStringLiteral("inactiveWindowsTransparent"))->isChecked());
    m_todoWindow->followTransparency();
}

void MainWindow::insertSnippet(const QString &text)
{
    m_editor->replaceSelection(text);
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
    // The window's value of the settings is what the dialog edits and what
    // the editor gets; the editor is not asked back.
    EditorSettings chosen = m_editorSettings;
    if (!EditorSettingsDialog::execute(chosen, this))
        return;
    setEditorSettings(chosen);
    saveSettings();
}

void MainWindow::setEditorSettings(const EditorSettings &settings)
{
    m_editorSettings = settings;
    for (const auto &page : m_openPages)
        m_editorSettings.applyTo(page->editor);
}
