#pragma once

#include <QHash>
#include <QString>

class QAction;
class QMenuBar;
class QObject;

// The main menu as one table: every entry once, with its object name, caption,
// shortcut and state. Menus, the toolbar and the editor's context menu share
// the QAction objects it creates.
namespace MenuTable {

enum Flag : unsigned {
    Disabled = 1,
    Checkable = 2,
    Checked = 4,
    Radio = 8,
    Hidden = 16,
    Bold = 32,       // the default item of its submenu
    ShowOnlyKey = 64, // the shortcut is shown but belongs to another entry
    Submenu = 128     // a submenu filled at run time
};

struct Entry {
    int level;           // 0: a menu of the bar; 1, 2, 3: nested entries
    const char *name;    // object name; the handlers find the action by it
    const char *caption; // "-" for a separator
    const char *keys;    // QKeySequence text, may be empty
    unsigned flags;
};

// Builds the menu bar; answers the actions by object name (submenu holders
// included, under the submenu's name).
QHash<QString, QAction *> build(QMenuBar *bar, QObject *owner);

} // namespace MenuTable
