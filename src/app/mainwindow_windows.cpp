// The main window's tool windows and the keyboard: which windows belong to
// the main window, when a preview refresh may give the keyboard back to the
// editor, and which of the main window's shortcuts the preview window serves.
#include "mainwindow.h"
#include "menutable.h"

#include "preview/previewwindow.h"
#include "todo/todowindow.h"
#include "tools/findinfiles/findinfileswindow.h"
#include "tools/imagegallery.h"
#include "tools/linkwindow.h"
#include "tools/multisellwindow.h"
#include "toolwindowowner.h"

#include <QAction>
#include <QApplication>

namespace {

// Commands that act on the editor's text or selection: in the preview window
// their keys belong to the browser.
bool isEditingCommand(const QString &name)
{
    const MenuTable::Entry *entry = MenuTable::find(name);
    return entry && (entry->flags & MenuTable::Editing);
}

} // namespace

void MainWindow::attachToolWindows()
{
    ToolWindowOwner::attach(m_multisellWindow, this);
    ToolWindowOwner::attach(m_linkWindow, this);
    ToolWindowOwner::attach(m_imageGallery, this);
    ToolWindowOwner::attach(m_todoWindow, this);
    ToolWindowOwner::attach(m_findInFiles, this);
}

void MainWindow::shareShortcutsWithPreview()
{
    // The preview window takes the keyboard when it is shown or clicked; the
    // main window's commands (F11 and F12 above all, which hide it again)
    // must work there too.
    QList<QAction *> shared;
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (!it.value()->shortcuts().isEmpty() && !isEditingCommand(it.key()))
            shared.append(it.value());
    }
    m_previewWindow->addActions(shared);
}

void MainWindow::keepEditingKeysInEditors()
{
    // Enter in the folder panel's filter box opens a page, Ctrl+A there
    // selects its text: the editing commands' keys reach them only in an
    // editor (the menu still shows the keys).
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (!isEditingCommand(it.key()) || it.value()->shortcuts().isEmpty())
            continue;
        it.value()->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_editorStack->addAction(it.value());
    }
}

bool MainWindow::keyboardIsWithEditorWindows() const
{
    const QWidget *active = QApplication::activeWindow();
    return active && (active == this || active == m_previewWindow);
}
