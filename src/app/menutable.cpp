#include "menutable.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <vector>

namespace MenuTable {

namespace {

using enum Flag;

// clang-format off
const std::vector<Entry> kEntries = {
    {0, "fileMenu", "&File", "", 0},
    {1, "newDocument", "&New", "", 0},
    {1, "newEditor", "New editor", "Ctrl+N", 0},
    {1, "newFromTemplateMenu", "New from template", "", 0},
    {2, "noTemplate", "(none)", "", Disabled},
    {1, "-", "-", "", 0},
    {1, "open", "Open", "", 0},
    {1, "openInNewEditor", "Open in new editor", "Ctrl+O", 0},
    {1, "recentFilesMenu", "Open recent", "", Submenu},
    {1, "-", "-", "", 0},
    {1, "save", "Save", "Ctrl+S", 0},
    {1, "saveAs", "Save As...", "Ctrl+F2", 0},
    {1, "saveAsTemplate", "Save as template...", "", Disabled},
    {1, "-", "-", "", 0},
    {1, "exportMenu", "Export", "", 0},
    {2, "exportPlainText", "Text without tags...", "", Disabled},
    {2, "exportRtf", "RTF document...", "", Disabled},
    {2, "exportHtml", "HTML document...", "", Disabled},
    {2, "exportPdf", "PDF document...", "", Disabled},
    {1, "-", "-", "", 0},
    {1, "printerSettings", "Printer settings...", "", Disabled},
    {1, "print", "Print", "Ctrl+P", Disabled},
    {1, "-", "-", "", 0},
    {1, "exit", "Close", "", 0},

    {0, "editMenu", "&Edit", "", 0},
    {1, "undo", "Undo", "Ctrl+Z", 0},
    {1, "redo", "Redo", "", 0},
    {1, "-", "-", "", 0},
    {1, "cut", "Cut", "Ctrl+X", 0},
    {1, "copy", "Copy", "Ctrl+C", 0},
    {1, "paste", "Paste", "Ctrl+V", 0},
    {1, "pasteAsMenu", "Paste as...", "", 0},
    {2, "pastePlainText", "Text without tags", "", Disabled},
    {2, "pasteClientHtml", "Client compatible HTML", "", Disabled},
    {1, "deleteSelection", "Delete", "", 0},
    {1, "selectAll", "Select All", "Ctrl+A", 0},
    {1, "-", "-", "", 0},
    {1, "toggleBookmarkMenu", "Set/unset Bookmarks", "", 0},
    {2, "toggleLowestFreeBookmark", "Automatic (lowest free)", "Ctrl+F2", ShowOnlyKey},
    {2, "-", "-", "", 0},
    {2, "toggleBookmark1", "Set/unset Bookmark 1", "Ctrl+Shift+1", 0},
    {2, "toggleBookmark2", "Set/unset Bookmark 2", "Ctrl+Shift+2", 0},
    {2, "toggleBookmark3", "Set/unset Bookmark 3", "Ctrl+Shift+3", 0},
    {2, "toggleBookmark4", "Set/unset Bookmark 4", "Ctrl+Shift+4", 0},
    {2, "toggleBookmark5", "Set/unset Bookmark 5", "Ctrl+Shift+5", 0},
    {2, "toggleBookmark6", "Set/unset Bookmark 6", "Ctrl+Shift+6", 0},
    {2, "toggleBookmark7", "Set/unset Bookmark 7", "Ctrl+Shift+7", 0},
    {2, "toggleBookmark8", "Set/unset Bookmark 8", "Ctrl+Shift+8", 0},
    {2, "toggleBookmark9", "Set/unset Bookmark 9", "Ctrl+Shift+9", 0},
    {2, "toggleBookmark10", "Set/unset Bookmark 10", "Ctrl+Shift+0", 0},
    {1, "gotoBookmarkMenu", "Go to bookmark", "", 0},
    {2, "gotoBookmark1", "Bookmark 1", "Ctrl+1", 0},
    {2, "gotoBookmark2", "Bookmark 2", "Ctrl+2", 0},
    {2, "gotoBookmark3", "Bookmark 3", "Ctrl+3", 0},
    {2, "gotoBookmark4", "Bookmark 4", "Ctrl+4", 0},
    {2, "gotoBookmark5", "Bookmark 5", "Ctrl+5", 0},
    {2, "gotoBookmark6", "Bookmark 6", "Ctrl+6", 0},
    {2, "gotoBookmark7", "Bookmark 7", "Ctrl+7", 0},
    {2, "gotoBookmark8", "Bookmark 8", "Ctrl+8", 0},
    {2, "gotoBookmark9", "Bookmark 9", "Ctrl+9", 0},
    {2, "gotoBookmark10", "Bookmark 10", "Ctrl+0", 0},
    {1, "gotoNextBookmark", "Go to next bookmark", "F2", Disabled},
    {1, "gotoPreviousBookmark", "Go to prev. bookmark", "Shift+F2", Disabled},
    {1, "-", "-", "", 0},
    {1, "find", "Find...", "F7", 0},
    {1, "findNext", "Find next", "F3", 0},
    {1, "findPrevious", "Find previous", "Shift+F3", 0},
    {1, "replace", "Replace...", "F6", 0},
    {1, "-", "-", "", 0},
    {1, "wordWrap", "Word wrap", "", Checkable},

    {0, "projectMenu", "Project", "", 0},
    {1, "applicationModeMenu", "Application mode", "", 0},
    {2, "defaultMode", "Default (DRAVIKServer compatible)", "", Checkable | Checked | Radio},
    {2, "extendedMode", "Extended (Tervan extensions compatible)", "", Checkable | Radio},

    {0, "insertMenu", "&Insert/Make", "", 0},
    {1, "bypassMenu", "Bypass", "", 0},
    {2, "insertLink", "Link, bypass or action...", "Ctrl+L", 0},
    {1, "imagesMenu", "Images", "", 0},
    {2, "insertImage", "From gallery...", "Ctrl+I", 0},
    {1, "tablesMenu", "Tables", "", 0},
    {2, "tableGenerator", "Table generator...", "", Disabled},
    {1, "stylesMenu", "Styles", "", 0},
    {2, "paragraph", "Paragraph", "", Disabled},
    {2, "center", "Center", "", 0},
    {2, "alignLeft", "Left", "", Disabled},
    {2, "alignRight", "Right", "", Disabled},
    {2, "alignAdjusted", "Adjusted (to element width)", "", Disabled},
    {2, "fontColor", "Font color...", "", Disabled | Hidden},
    {2, "colorPicker", "Color picker...", "", Disabled},
    {1, "-", "-", "", 0},
    {1, "nextLineReturn", "Next line (return)", "Enter", 0},
    {1, "nextLineBr1", "Next line <br1>", "Shift+Enter", 0},
    {1, "nextLineBr", "Next line <br>", "Ctrl+Enter", 0},
    {1, "-", "-", "", 0},
    {1, "addTodoMenu", "Add ToDo here", "", 0},
    {2, "addTodoLow", "Low priority", "", 0},
    {2, "addTodoNormal", "Normal priority", "Ctrl+T", Bold},
    {2, "addTodoHigh", "High priority", "", 0},
    {1, "-", "-", "", 0},
    {1, "multisell", "Multisell/Buy...", "", 0},

    {0, "viewMenu", "&View", "", 0},
    {1, "previewNpcChat", "Preview as NPC Chat", "F11", 0},
    {1, "previewCommunityBoard", "Preview as Community Board", "F12", 0},
    {1, "previewTutorial", "Preview as Tutorial", "Ctrl+F11", Disabled},
    {1, "-", "-", "", 0},
    {1, "todoList", "Build in ToDo tool", "Alt+T", 0},
    {1, "-", "-", "", 0},
    {1, "showPreviewInEditor", "Show NPC Chat preview in Editor", "", Checkable},

    {0, "settingsMenu", "Settings", "", 0},
    {1, "inactiveWindowsTransparent", "Inactive preview / gallery window transparent", "", Checkable | Checked},
    {1, "previewAlwaysOnTop", "Preview window always on top", "", Checkable | Checked},
    {1, "showPreviewAtStartup", "Show preview window at startup", "", Checkable | Checked},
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
    {1, "toolWindowPlacement", "Tool window placement", "", Checkable},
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
    {1, "enablePlugins", "Enable plugins support", "", Checkable | Checked},
    {1, "editorSettings", "Editor settings...", "", 0},
    {1, "previewSettings", "Preview settings...", "", 0},

    {0, "helpMenu", "&Help", "", 0},
    {1, "helpIndex", "Help index", "F1", Disabled},
    {1, "searchHelp", "Search help...", "Ctrl+F1", Disabled},
    {1, "-", "-", "", 0},
    {1, "about", "About...", "", 0},
};
// clang-format on

} // namespace

QHash<QString, QAction *> build(QMenuBar *bar, QObject *owner)
{
    QHash<QString, QAction *> actions;
    std::vector<QMenu *> menus; // the open menu of each level
    QActionGroup *radioGroup = nullptr;
    QMenu *radioMenu = nullptr;
    for (size_t i = 0; i < kEntries.size(); ++i) {
        const Entry &e = kEntries[i];
        const bool holder =
            (e.flags & Submenu) || (i + 1 < kEntries.size() && kEntries[i + 1].level > e.level);
        menus.resize(size_t(e.level));
        QMenu *parent = e.level == 0 ? nullptr : menus.back();
        if (qstrcmp(e.caption, "-") == 0) {
            parent->addSeparator();
            continue;
        }
        QAction *action;
        if (holder || e.level == 0) {
            QMenu *menu = e.level == 0 ? bar->addMenu(QString::fromUtf8(e.caption))
                                       : parent->addMenu(QString::fromUtf8(e.caption));
            menu->setObjectName(QString::fromLatin1(e.name));
            menus.push_back(menu);
            action = menu->menuAction();
        } else {
            action = new QAction(QString::fromUtf8(e.caption), owner);
            parent->addAction(action);
        }
        action->setObjectName(QString::fromLatin1(e.name));
        if (*e.keys) {
            if (e.flags & ShowOnlyKey)
                action->setText(action->text() + QLatin1Char('\t') + QString::fromLatin1(e.keys));
            else
                action->setShortcut(QKeySequence(QString::fromLatin1(e.keys)));
        }
        action->setEnabled(!(e.flags & Disabled));
        action->setVisible(!(e.flags & Hidden));
        action->setCheckable(e.flags & Checkable);
        action->setChecked(e.flags & Checked);
        if (e.flags & Bold) {
            QFont f = action->font();
            f.setBold(true);
            action->setFont(f);
        }
        if (e.flags & Radio) {
            if (!radioGroup || radioMenu != parent) {
                radioGroup = new QActionGroup(owner);
                radioMenu = parent;
            }
            radioGroup->addAction(action);
        }
        actions.insert(action->objectName(), action);
    }
    return actions;
}

} // namespace MenuTable
