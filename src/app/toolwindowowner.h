#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Makes a top-level tool window transient for its owner window without
// making it a child of it: the window manager then keeps the tool window
// above the owner, also when the owner is raised. The tool window keeps its
// own life time and object tree. A plain window is made a dialog (keeping
// its title bar buttons), the kind of window that can have an owner; and
// like a dialog, it closes with Escape.
class ToolWindowOwner : public QObject
{
    Q_OBJECT

public:
    static void attach(QWidget *toolWindow, QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ToolWindowOwner(QWidget *toolWindow, QWidget *owner);
    void apply();

    QPointer<QWidget> m_toolWindow;
    QPointer<QWidget> m_owner;
};
