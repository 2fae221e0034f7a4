/*
 * Holds the whole menu as one flat table and turns it into Qt menus and actions. The nesting comes
 * from each row's level and the order of the rows, so moving a row can move it into another menu.
 * build() walks the table once and returns the actions by name; the window uses those names to
 * look up commands, store check states and tell editing keys from others. The toolbar is drawn
 * from the same rows, sorted by a place number of their own, so a command is described in one
 * place only.
 */
#include "menutable.h"

#include "mainwindow.h"
#include "preview/previewwindow.h"
#include "todo/todowindow.h"
#include "tools/imagegallery.h"
#include "tools/linkwindow.h"
#include "tools/multisellwindow.h"
#include "tools/search/searchcontroller.h"
#include "tools/snippettext.h"
#include "codeeditor.h"
#include "dialogs/aboutdialog.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <vector>

// clang-format off
const std::vector<MenuTable::Entry> MenuTable::kEntries = {
    {0, "fileMenu", "&File", "", 0},
    {1, "newDocument", "&New", "", ContextMenu, [](MainWindow &w) { w.newDocument(); }, nullptr, {11, "New", "new"}},
    {1, "newEditor", "New editor", "Ctrl+N", ContextMenu, [](MainWindow &w) { w.newEditor(); }, nullptr, {10, "New editor", "neweditor"}},
    {1, "newFromTemplateMenu", "New from template", "", 0},
    {2, "noTemplate", "(none)", "", Disabled},
    {1, "-", "-", "", 0},
    {1, "open", "Open", "", ContextMenu, [](MainWindow &w) { w.open(); }},
    {1, "openInNewEditor", "Open in new editor", "Ctrl+O", ContextMenu, [](MainWindow &w) { w.openInNewEditor(); }, nullptr, {20, "Open...", "open"}},
    {1, "recentFilesMenu", "Open recent", "", Submenu},
    {1, "openFolder", "Open folder...", "Ctrl+Shift+O", 0, [](MainWindow &w) { w.askAndOpenFolder(); }},
    {1, "closePage", "Close page", "Ctrl+W", 0, [](MainWindow &w) { w.closePage(w.currentPageIndex()); }},
    {1, "nextPage", "Next page", "Ctrl+Tab", 0, [](MainWindow &w) { w.cyclePage(1); }},
    {1, "previousPage", "Previous page", "Ctrl+Shift+Tab", 0, [](MainWindow &w) { w.cyclePage(-1); }},
    {1, "-", "-", "", 0},
    {1, "save", "Save", "Ctrl+S", ContextMenu, [](MainWindow &w) { w.save(); }, nullptr, {21, "Save", "save"}},
    {1, "saveAs", "Save As...", "Ctrl+F2", ContextMenu, [](MainWindow &w) { w.saveAs(); }, nullptr, {22, "Save as", "saveas"}},
    {1, "saveAsTemplate", "Save as template...", "", Disabled},
    {1, "-", "-", "", 0},
    {1, "exportMenu", "Export", "", 0},
    {2, "exportPlainText", "Text without tags...", "", 0, [](MainWindow &w) { w.askAndExportPlainText(); }},
    {2, "exportRtf", "RTF document...", "", Disabled},
    {2, "exportHtml", "HTML document...", "", 0, [](MainWindow &w) { w.askAndExportHtml(); }},
    {2, "exportPdf", "PDF document...", "", 0, [](MainWindow &w) { w.askAndExportPdf(); }},
    {1, "-", "-", "", 0},
    {1, "printerSettings", "Printer settings...", "", 0, [](MainWindow &w) { w.openPrinterSettings(); }},
    {1, "print", "Print", "Ctrl+P", 0, [](MainWindow &w) { w.askAndPrint(); }},
    {1, "-", "-", "", 0},
    {1, "exit", "Close", "", 0, [](MainWindow &w) { w.close(); }},

    {0, "editMenu", "&Edit", "", 0},
    {1, "undo", "Undo", "Ctrl+Z", Editing | ContextMenu, [](MainWindow &w) { w.undo(); }},
    {1, "redo", "Redo", "", Editing, [](MainWindow &w) { w.redo(); }},
    {1, "-", "-", "", 0},
    {1, "cut", "Cut", "Ctrl+X", Editing | ContextMenu, [](MainWindow &w) { w.cut(); }, nullptr, {30, "Cut", "cut"}},
    {1, "copy", "Copy", "Ctrl+C", Editing | ContextMenu, [](MainWindow &w) { w.copy(); }, nullptr, {31, "Copy", "copy"}},
    {1, "paste", "Paste", "Ctrl+V", Editing | ContextMenu, [](MainWindow &w) { w.paste(); }, nullptr, {32, "Paste", "paste"}},
    {1, "pasteAsMenu", "Paste as...", "", 0},
    {2, "pastePlainText", "Text without tags", "", Disabled},
    {2, "pasteClientHtml", "Client compatible HTML", "", Disabled},
    {1, "deleteSelection", "Delete", "", Editing | ContextMenu, [](MainWindow &w) { w.deleteSelection(); }},
    {1, "selectAll", "Select All", "Ctrl+A", Editing | ContextMenu, [](MainWindow &w) { w.selectAll(); }, nullptr, {40, "All", "all"}},
    {1, "-", "-", "", 0},
    {1, "toggleBookmarkMenu", "Set/unset Bookmarks", "", 0},
    {2, "toggleLowestFreeBookmark", "Automatic (lowest free)", "Ctrl+F2", ShowOnlyKey, [](MainWindow &w) { w.setLowestFreeBookmark(); }},
    {2, "-", "-", "", 0},
    {2, "toggleBookmark1", "Set/unset Bookmark 1", "Ctrl+Shift+1", 0, [](MainWindow &w) { w.toggleBookmark(1); }},
    {2, "toggleBookmark2", "Set/unset Bookmark 2", "Ctrl+Shift+2", 0, [](MainWindow &w) { w.toggleBookmark(2); }},
    {2, "toggleBookmark3", "Set/unset Bookmark 3", "Ctrl+Shift+3", 0, [](MainWindow &w) { w.toggleBookmark(3); }},
    {2, "toggleBookmark4", "Set/unset Bookmark 4", "Ctrl+Shift+4", 0, [](MainWindow &w) { w.toggleBookmark(4); }},
    {2, "toggleBookmark5", "Set/unset Bookmark 5", "Ctrl+Shift+5", 0, [](MainWindow &w) { w.toggleBookmark(5); }},
    {2, "toggleBookmark6", "Set/unset Bookmark 6", "Ctrl+Shift+6", 0, [](MainWindow &w) { w.toggleBookmark(6); }},
    {2, "toggleBookmark7", "Set/unset Bookmark 7", "Ctrl+Shift+7", 0, [](MainWindow &w) { w.toggleBookmark(7); }},
    {2, "toggleBookmark8", "Set/unset Bookmark 8", "Ctrl+Shift+8", 0, [](MainWindow &w) { w.toggleBookmark(8); }},
    {2, "toggleBookmark9", "Set/unset Bookmark 9", "Ctrl+Shift+9", 0, [](MainWindow &w) { w.toggleBookmark(9); }},
    {2, "toggleBookmark10", "Set/unset Bookmark 10", "Ctrl+Shift+0", 0, [](MainWindow &w) { w.toggleBookmark(0); }},
    {1, "gotoBookmarkMenu", "Go to bookmark", "", 0},
    {2, "gotoBookmark1", "Bookmark 1", "Ctrl+1", 0, [](MainWindow &w) { w.gotoBookmark(1); }},
    {2, "gotoBookmark2", "Bookmark 2", "Ctrl+2", 0, [](MainWindow &w) { w.gotoBookmark(2); }},
    {2, "gotoBookmark3", "Bookmark 3", "Ctrl+3", 0, [](MainWindow &w) { w.gotoBookmark(3); }},
    {2, "gotoBookmark4", "Bookmark 4", "Ctrl+4", 0, [](MainWindow &w) { w.gotoBookmark(4); }},
    {2, "gotoBookmark5", "Bookmark 5", "Ctrl+5", 0, [](MainWindow &w) { w.gotoBookmark(5); }},
    {2, "gotoBookmark6", "Bookmark 6", "Ctrl+6", 0, [](MainWindow &w) { w.gotoBookmark(6); }},
    {2, "gotoBookmark7", "Bookmark 7", "Ctrl+7", 0, [](MainWindow &w) { w.gotoBookmark(7); }},
    {2, "gotoBookmark8", "Bookmark 8", "Ctrl+8", 0, [](MainWindow &w) { w.gotoBookmark(8); }},
    {2, "gotoBookmark9", "Bookmark 9", "Ctrl+9", 0, [](MainWindow &w) { w.gotoBookmark(9); }},
    {2, "gotoBookmark10", "Bookmark 10", "Ctrl+0", 0, [](MainWindow &w) { w.gotoBookmark(0); }},
    {1, "gotoNextBookmark", "Go to next bookmark", "F2", Disabled},
    {1, "gotoPreviousBookmark", "Go to prev. bookmark", "Shift+F2", Disabled},
    {1, "-", "-", "", 0},
    {1, "find", "Find...", "F7; Ctrl+F", 0, [](MainWindow &w) { w.m_search->find(); }, nullptr, {50, "Find", "find"}},
    {1, "findNext", "Find next", "F3", 0, [](MainWindow &w) { w.m_search->findNext(); }, nullptr, {51, "Next...", "next"}},
    {1, "findPrevious", "Find previous", "Shift+F3", 0, [](MainWindow &w) { w.m_search->findPrevious(); }, nullptr, {52, "Prev...", "prev"}},
    {1, "replace", "Replace...", "F6; Ctrl+H", 0, [](MainWindow &w) { w.m_search->replace(); }, nullptr, {60, "Replace", "replace"}},
    {1, "findInFiles", "Find in files...", "Ctrl+Shift+F", 0, [](MainWindow &w) { w.showFindInFiles(); }},
    {1, "-", "-", "", 0},
    {1, "wordWrap", "Word wrap", "", Checkable, [](MainWindow &w) { w.updateWordWrap(); }, "Wordwrap1"},

    {0, "projectMenu", "Project", "", 0},
    {1, "applicationModeMenu", "Application mode", "", 0},
    {2, "defaultMode", "Default (DRAVIKServer compatible)", "", Checkable | Checked | Radio},
    {2, "extendedMode", "Extended (Tervan extensions compatible)", "", Checkable | Radio},

    {0, "insertMenu", "&Insert/Make", "", 0},
    {1, "bypassMenu", "Bypass", "", 0},
    {2, "insertLink", "Link, bypass or action...", "Ctrl+L", 0, [](MainWindow &w) { w.m_linkWindow->showWindow(); }},
    {1, "imagesMenu", "Images", "", 0},
    {2, "insertImage", "From gallery...", "Ctrl+I", 0, [](MainWindow &w) { w.imageGallery()->showWindow(); }, nullptr, {81, "Image", "image"}},
    {1, "tablesMenu", "Tables", "", 0},
    {2, "tableGenerator", "Table generator...", "", Disabled},
    {1, "stylesMenu", "Styles", "", 0},
    {2, "paragraph", "Paragraph", "", Disabled},
    {2, "center", "Center", "", Editing, [](MainWindow &w) { w.insertSnippet(centerText(w.m_editor->selectedTextCrLf())); }},
    {2, "alignLeft", "Left", "", Disabled},
    {2, "alignRight", "Right", "", Disabled},
    {2, "alignAdjusted", "Adjusted (to element width)", "", Disabled},
    {2, "fontColour", "Font color...", "", Disabled | Hidden},
    {2, "colourPicker", "Color picker...", "", Disabled},
    {1, "-", "-", "", 0},
    {1, "nextLineReturn", "Next line (return)", "Enter", Editing, [](MainWindow &w) { w.m_editor->insertLineBreak(); }},
    {1, "nextLineBr1", "Next line <br1>", "Shift+Enter", Editing, [](MainWindow &w) { w.insertSnippet(nextLineBr1Text()); }},
    {1, "nextLineBr", "Next line <br>", "Ctrl+Enter", Editing, [](MainWindow &w) { w.insertSnippet(nextLineBrText()); }},
    {1, "-", "-", "", 0},
    {1, "addTodoMenu", "Add ToDo here", "", 0},
    {2, "addTodoLow", "Low priority", "", 0, [](MainWindow &w) { w.m_todoWindow->addFromMainWindow(0); }},
    {2, "addTodoNormal", "Normal priority", "Ctrl+T", Bold, [](MainWindow &w) { w.m_todoWindow->addFromMainWindow(1); }},
    {2, "addTodoHigh", "High priority", "", 0, [](MainWindow &w) { w.m_todoWindow->addFromMainWindow(2); }},
    {1, "-", "-", "", 0},
    {1, "multisell", "Multisell/Buy...", "", 0, [](MainWindow &w) { w.m_multisellWindow->showWindow(); }},

    {0, "viewMenu", "&View", "", 0},
    {1, "previewNpcChat", "Preview as NPC Chat", "F11", 0, [](MainWindow &w) { w.m_previewWindow->togglePreviewWindow(); }, nullptr, {70, "[Chat]", "chat"}},
    {1, "previewCommunityBoard", "Preview as Community Board", "F12", 0, [](MainWindow &w) { w.m_previewWindow->toggleCommunityPreview(); }, nullptr, {71, "[Community]", "community"}},
    {1, "previewTutorial", "Preview as Tutorial", "Ctrl+F11", Disabled},
    {1, "-", "-", "", 0},
    {1, "todoList", "Build in ToDo tool", "Alt+T", 0, [](MainWindow &w) { w.showTodoList(); }, nullptr, {80, "ToDo", "todo"}},
    {1, "-", "-", "", 0},
    {1, "showPreviewInEditor", "Show NPC Chat preview in Editor", "", Checkable, [](MainWindow &w) { w.updatePreviewPanelVisibility(); }, "ShowNPCChatpreviewinSourceEditor1"},

    {0, "settingsMenu", "Settings", "", 0},
    {1, "inactiveWindowsTransparent", "Inactive preview / gallery window transparent", "", Checkable | Checked, [](MainWindow &w) { w.followInactiveTransparency(); }, "Inactivepreviewtransparent1"},
    {1, "previewAlwaysOnTop", "Preview window always on top", "", Checkable | Checked, [](MainWindow &w) { w.action(QStringLiteral("previewAlwaysOnTop"))->setChecked(true); }},
    {1, "showPreviewAtStartup", "Show preview window at startup", "", Checkable | Checked, nullptr, "Showprewiewwindowatstartup1"},
    {1, "-", "-", "", 0},
    {1, "toolsDesktopMenu", "Show tools and other windows on", "", 0},
    {2, "toolsOnSameDesktop", "Same desktop as editor", "", Disabled | Checkable | Checked},
    {2, "toolsOnNextDesktop", "Next/prev. available prior to editor", "", Disabled},
    {2, "toolsWhereLeft", "On desktop where I left it", "", Disabled},
    {1, "mainWindowPlacementMenu", "Main window placement", "", 0},
    {2, "mainWindowMaximised", "Maximised", "", Disabled},
    {2, "mainWindowRandom", "Random", "", Disabled},
    {2, "mainWindowScreenCenter", "Screen center", "", Disabled},
    {2, "mainWindowLastPlacement", "Last placement and size", "", Disabled | Checkable | Checked},
    {1, "toolWindowPlacement", "Tool window placement", "", Checkable, nullptr, "Windowplacement1"},
    {2, "toolWindowRandom", "Random", "", Disabled},
    {2, "toolWindowScreenCenter", "Screen center", "", Disabled},
    {2, "toolWindowTopRight", "Top-right screen corner", "", Disabled},
    {2, "toolWindowBottomRight", "Bottom-right screen corner", "", Disabled | Checkable | Checked},
    {2, "toolWindowMainCenter", "Main window center", "", Disabled},
    {2, "toolWindowMainTopRight", "Main window top-right", "", Disabled},
    {2, "toolWindowMainBottomRight", "Main window bottom-right", "", Disabled},
    {2, "toolWindowAbove", "Sticked out of main window (above)", "", Disabled},
    {2, "toolWindowRight", "Sticked out of main window (right)", "", Disabled},
    {2, "toolWindowBelow", "Sticked out of main window (below)", "", Disabled},
    {2, "toolWindowLeft", "Sticked out of main window (left)", "", Disabled},
    {1, "-", "-", "", 0},
    {1, "textEncodingMenu", "Text encoding", "", Submenu},
    {1, "-", "-", "", 0},
    {1, "enablePlugins", "Enable plugins support", "", Checkable | Checked, [](MainWindow &w) { w.m_pluginAutoLoading = w.action(QStringLiteral("enablePlugins"))->isChecked(); }, "Enableplugins1"},
    {1, "editorSettings", "Editor settings...", "", 0, [](MainWindow &w) { w.openEditorSettings(); }},
    {1, "previewSettings", "Preview settings...", "", 0, [](MainWindow &w) { w.openPreviewSettings(); }},

    {0, "helpMenu", "&Help", "", 0},
    {1, "helpIndex", "Help index", "F1", Disabled},
    {1, "searchHelp", "Search help...", "Ctrl+F1", Disabled},
    {1, "-", "-", "", 0},
    {1, "about", "About...", "", 0, [](MainWindow &w) { w.m_aboutDialog->exec(); }},
};
// clang-format on

const std::vector<MenuTable::Entry> &MenuTable::entries()
{
    // Gives out the table itself, not a copy. It is constant and never resized, so pointers to its
    // rows, such as those from find() and toolbarEntries(), stay good while the program runs.
    return kEntries;
}

// Looks a row up by its exact name, case included, and returns null if there is none, which
// callers must test. The separators all share the name "-", so that name finds just the first of
// them.
const MenuTable::Entry *MenuTable::find(QStringView name)
{
    for (const Entry &entry : kEntries) {
        if (name == QLatin1StringView(entry.name))
            return &entry;
    }
    return nullptr;
}

// Picks the rows that have a tool button and orders them by place, not by menu position:
// "newDocument" comes before "newEditor" in the table, but their places 11 and 10 put "New editor"
// first on the toolbar.
std::vector<const MenuTable::Entry *> MenuTable::toolbarEntries()
{
    std::vector<const Entry *> entries;
    for (const Entry &entry : kEntries) {
        // A place of 0 or less means the row has no tool button.
        if (entry.toolButton.place > 0)
            entries.push_back(&entry);
    }
    // Stable, so rows given the same place would keep their table order instead of an arbitrary
    // one.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry *a, const Entry *b) {
        return a->toolButton.place < b->toolButton.place;
    });
    return entries;
}

// Builds the menus under the bar and returns each action under its row's name, menus included and
// separators left out. Every row passes through the same steps: find its parent menu, make a menu
// or a plain action, apply keys and flags, connect the command. The window must outlive nothing
// here by itself: it owns the plain actions and is the context of their connections, so both end
// with it.
QHash<QString, QAction *> MenuTable::build(QMenuBar *bar, MainWindow *window)
{
    QObject *owner = window;
    QHash<QString, QAction *> actions;
    std::vector<QMenu *> menus; // the open menu of each level
    // The group that radio rows are joining at the moment, and the menu it was started for.
    QActionGroup *radioGroup = nullptr;
    QMenu *radioMenu = nullptr;
    for (size_t i = 0; i < kEntries.size(); ++i) {
        const Entry &e = kEntries[i];
        // A row is a menu if the next row lies deeper: "exportMenu" at level 1 is followed by
        // "exportPlainText" at level 2. The Submenu flag is for menus with no rows of their own
        // here, such as "recentFilesMenu", which would otherwise become plain commands. The size
        // test keeps the last row from looking past the end.
        const bool holder =
            (e.flags & Submenu) || (i + 1 < kEntries.size() && kEntries[i + 1].level > e.level);
        // Closes the menus that are deeper than this row. After the rows of "exportMenu" the list
        // holds File and Export; "printerSettings" at level 1 cuts it to File, which becomes its
        // parent. Levels may go down by any number but up only by one at a time: a jump from 0 to
        // 2 would pad the list with a null menu, and the row would have no parent to go into.
        menus.resize(size_t(e.level));
        QMenu *parent = e.level == 0 ? nullptr : menus.back();
        // Handled before anything is named or stored, because separators share one name and would
        // overwrite each other in the result. A separator needs level 1 or deeper, as a level 0
        // row has no parent menu.
        if (qstrcmp(e.caption, "-") == 0) {
            parent->addSeparator();
            continue;
        }
        QAction *action;
        // A level 0 row is always a menu, even with no rows below it, since it stands in the menu
        // bar.
        if (holder || e.level == 0) {
            QMenu *menu = e.level == 0 ? bar->addMenu(QString::fromUtf8(e.caption))
                                       : parent->addMenu(QString::fromUtf8(e.caption));
            menu->setObjectName(QString::fromLatin1(e.name));
            menus.push_back(menu);
            // The menu's own action takes the place of a plain one, so the flags below work on
            // menus as well: "toolWindowPlacement" has rows under it and is still checkable, with
            // a stored state.
            action = menu->menuAction();
        } else {
            // Adding an action to a menu does not hand over ownership; the window as parent is
            // what deletes it.
            action = new QAction(QString::fromUtf8(e.caption), owner);
            parent->addAction(action);
        }
        action->setObjectName(QString::fromLatin1(e.name));
        if (*e.keys) {
            // The tab character puts the key in the shortcut column as text without binding it.
            // "toggleLowestFreeBookmark" shows Ctrl+F2, which "saveAs" already has; bound twice,
            // the key would be ambiguous to Qt and trigger neither. Having no real shortcut, the
            // row is also ignored wherever the window goes through shortcuts().
            if (e.flags & ShowOnlyKey)
                action->setText(action->text() + QLatin1Char('\t') + QString::fromLatin1(e.keys));
            else
                action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(e.keys)));
        }
        // A disabled row keeps its shortcuts: F2 of "gotoNextBookmark" is still listed by
        // shortcuts(), so an editor that asks about claimed keys is told it is taken.
        action->setEnabled(!(e.flags & Disabled));
        action->setVisible(!(e.flags & Hidden));
        action->setCheckable(e.flags & Checkable);
        // Only the starting state. restoreSettings() may change it later for rows that have a
        // stored name.
        action->setChecked(e.flags & Checked);
        if (e.flags & Bold) {
            QFont f = action->font();
            f.setBold(true);
            action->setFont(f);
        }
        if (e.flags & Radio) {
            // Radio rows in one menu form one exclusive group, and the first radio row of another
            // menu starts a new one. A separator between them does not split the group, so a menu
            // cannot hold two independent choices.
            if (!radioGroup || radioMenu != parent) {
                radioGroup = new QActionGroup(owner);
                radioMenu = parent;
            }
            radioGroup->addAction(action);
        }
        // Rows without a command are left unconnected: menus, disabled rows, and check items such
        // as "showPreviewAtStartup" whose state alone matters.
        if (e.command) {
            const Command command = e.command;
            // triggered comes from the user's choice or a shortcut, not from setChecked(). So
            // restoring a stored check state runs no command, which is why restoreSettings()
            // updates the preview panel itself, and "previewAlwaysOnTop" can check itself again
            // without calling itself. Qt flips a checkable action before it emits, so
            // "enablePlugins" reads the new state.
            QObject::connect(action, &QAction::triggered, window, [window, command] { command(*window); });
        }
        // Names must be unique: a second row with the same name would replace the first here,
        // while find() would go on returning the first.
        actions.insert(action->objectName(), action);
    }
    return actions;
}
