#include "toolwindowowner.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

ToolWindowOwner::ToolWindowOwner(QWidget *toolWindow, QWidget *owner)
    : QObject(toolWindow), m_toolWindow(toolWindow), m_owner(owner)
{
    toolWindow->installEventFilter(this);
}

void ToolWindowOwner::attach(QWidget *toolWindow, QWidget *owner)
{
    if (!toolWindow || !owner)
        return;
    // X11 window managers keep only dialogs and utility windows above their
    // owner: a plain window becomes a dialog, with its buttons as they were.
    if (toolWindow->windowType() == Qt::Window) {
        const bool visible = toolWindow->isVisible();
        toolWindow->setWindowFlags((toolWindow->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        toolWindow->setVisible(visible);
    }
    auto *keeper = new ToolWindowOwner(toolWindow, owner);
    if (toolWindow->windowHandle())
        keeper->apply();
}

void ToolWindowOwner::apply()
{
    if (!m_toolWindow || !m_owner)
        return;
    QWindow *tool = m_toolWindow->windowHandle();
    if (!tool)
        return;
    // The owner's native window exists by the time a tool window is shown
    // (tool windows are opened from it); create it otherwise.
    if (!m_owner->windowHandle())
        m_owner->winId();
    QWindow *owner = m_owner->windowHandle();
    if (owner && tool->transientParent() != owner)
        tool->setTransientParent(owner);
}

bool ToolWindowOwner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_toolWindow)
        return QObject::eventFilter(watched, event);
    // The show event comes after the native window was created and before it
    // is mapped, so the window manager sees the owner from the start.
    if (event->type() == QEvent::Show)
        apply();
    // Escape closes the window, as it closes a dialog: only when no control
    // inside took the key first (an open cell editor, a list that pops up).
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            m_toolWindow->close();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
