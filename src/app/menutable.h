#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

class MainWindow;
class QAction;
class QMenuBar;

// The main menu as one table: every command once, with its object name,
// caption, shortcut and state, what it does, the name under which a check
// item's state is stored, whether it acts on the text and its toolbar button.
// Menus, the toolbar and the editor's context menu share the QAction objects
// it creates.
class MenuTable
{
public:
    enum Flag : unsigned {
        Disabled = 1,
        Checkable = 2,
        Checked = 4,
        Radio = 8,
        Hidden = 16,
        Bold = 32,        // the default item of its submenu
        ShowOnlyKey = 64, // the shortcut is shown but belongs to another entry
        Submenu = 128,    // a submenu filled at run time
        // Acts on the editor's text or selection: its keys work while the
        // keyboard is in an editor; elsewhere (the folder panel's filter box,
        // the preview window's browser) the same keys belong to that widget.
        Editing = 256,
        ContextMenu = 512, // also in the editor's context menu
    };

    using Command = void (*)(MainWindow &window);

    // A button of the toolbar for the entry: its place (the tens group
    // buttons between separators), caption and icon name.
    struct ToolButton {
        int place = 0; // 0: no button
        const char *caption = nullptr;
        const char *icon = nullptr;
    };

    struct Entry {
        int level;           // 0: a menu of the bar; 1, 2, 3: nested entries
        const char *name;    // object name
        const char *caption; // "-" for a separator
        const char *keys;    // QKeySequence text, may be empty; "F7; Ctrl+F": the menu shows the first
        unsigned flags;
        Command command = nullptr;        // what a click does; none for menus and idle entries
        const char *storedName = nullptr; // a check item whose state is stored: its name ("Wordwrap1")
        ToolButton toolButton = {};
    };

    static const std::vector<Entry> &entries();
    static const Entry *find(QStringView name);
    // The entries with a toolbar button, in the toolbar's order.
    static std::vector<const Entry *> toolbarEntries();

    // Builds the menu bar and runs each entry's command on window when it
    // is triggered; answers the actions by object name (submenu holders
    // included, under the submenu's name).
    static QHash<QString, QAction *> build(QMenuBar *bar, MainWindow *window);

private:
    static const std::vector<Entry> kEntries;
};
