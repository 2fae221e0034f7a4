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
#include <QKeyEvent>
#include <QStackedWidget>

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
    ToolWindowOwner::attach(m_todoWindow, this);
    ToolWindowOwner::attach(m_findInFiles, this);
}

ImageGallery *MainWindow::imageGallery()
{
    if (!m_imageGallery) {
        m_imageGallery = new ImageGallery(this);
        m_imageGallery->setClient(m_client);
        ToolWindowOwner::attach(m_imageGallery, this);
    }
    return m_imageGallery;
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
    qApp->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the folder panel's filter box opens a page, Enter in a list
    // opens its entry: the editing commands' keys belong to the widget that
    // has the keyboard, and are commands only in an editor. (The menu's
    // actions are window-wide, whatever their shortcut context.)
    // Decided where the key arrives, the widget with the keyboard, not again
    // as the event goes up to the widgets around it.
    if (event->type() == QEvent::ShortcutOverride && m_editorStack && watched == QApplication::focusWidget()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->window() == this && !m_editorStack->isAncestorOf(widget) &&
            isEditingKey(QKeySequence(static_cast<QKeyEvent *>(event)->keyCombination()))) {
            event->accept();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::isEditingKey(const QKeySequence &key) const
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (!isEditingCommand(it.key()))
            continue;
        for (const QKeySequence &shortcut : it.value()->shortcuts()) {
            if (shortcut.matches(key) == QKeySequence::ExactMatch)
                return true;
        }
    }
    return false;
}

bool MainWindow::keyboardIsWithEditorWindows() const
{
    const QWidget *active = QApplication::activeWindow();
    return active && (active == this || active == m_previewWindow);
}
