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
    {0, "File1", "&File", "", 0},
    {1, "New1", "&New", "", 0},
    {1, "Newinneweditor1", "New editor", "Ctrl+N", 0},
    {1, "Newfromtemplate1", "New from template", "", 0},
    {2, "none1", "(none)", "", Disabled},
    {1, "-", "-", "", 0},
    {1, "Open1", "Open", "", 0},
    {1, "Openinnewwindow1", "Open in new editor", "Ctrl+O", 0},
    {1, "Openrecent1", "Open recent", "", Submenu},
    {1, "-", "-", "", 0},
    {1, "Save1", "Save", "Ctrl+S", 0},
    {1, "Saveas1", "Save As...", "Ctrl+F2", 0},
    {1, "Saveastemplate1", "Save as template...", "", Disabled},
    {1, "-", "-", "", 0},
    {1, "Export1", "Export", "", 0},
    {2, "Textwithouttags1", "Text without tags...", "", Disabled},
    {2, "RTFdocument1", "RTF document...", "", Disabled},
    {2, "HTMLdocument1", "HTML document...", "", Disabled},
    {2, "PDFdocument1", "PDF document...", "", Disabled},
    {1, "-", "-", "", 0},
    {1, "Printersettings1", "Printer settings...", "", Disabled},
    {1, "Print1", "Print", "Ctrl+P", Disabled},
    {1, "-", "-", "", 0},
    {1, "Exit1", "Close", "", 0},

    {0, "Edit1", "&Edit", "", 0},
    {1, "Undo1", "Undo", "Ctrl+Z", 0},
    {1, "Redo1", "Redo", "", 0},
    {1, "-", "-", "", 0},
    {1, "Cut1", "Cut", "Ctrl+X", 0},
    {1, "Copy1", "Copy", "Ctrl+C", 0},
    {1, "Paste1", "Paste", "Ctrl+V", 0},
    {1, "Pasteas1", "Paste as...", "", 0},
    {2, "Textwithouttags2", "Text without tags", "", Disabled},
    {2, "Clientcompatiblehtml1", "Client compatible HTML", "", Disabled},
    {1, "Delete1", "Delete", "", 0},
    {1, "Selectall1", "Select All", "Ctrl+A", 0},
    {1, "-", "-", "", 0},
    {1, "SetunsetBookmarks1", "Set/unset Bookmarks", "", 0},
    {2, "Automaticlowestfree1", "Automatic (lowest free)", "Ctrl+F2", ShowOnlyKey},
    {2, "-", "-", "", 0},
    {2, "SetBookmark1", "Set/unset Bookmark 1", "Ctrl+Shift+1", 0},
    {2, "SetBookmark2", "Set/unset Bookmark 2", "Ctrl+Shift+2", 0},
    {2, "SetBookmark3", "Set/unset Bookmark 3", "Ctrl+Shift+3", 0},
    {2, "SetBookmark4", "Set/unset Bookmark 4", "Ctrl+Shift+4", 0},
    {2, "SetBookmark5", "Set/unset Bookmark 5", "Ctrl+Shift+5", 0},
    {2, "SetBookmark6", "Set/unset Bookmark 6", "Ctrl+Shift+6", 0},
    {2, "SetBookmark7", "Set/unset Bookmark 7", "Ctrl+Shift+7", 0},
    {2, "SetBookmark8", "Set/unset Bookmark 8", "Ctrl+Shift+8", 0},
    {2, "SetBookmark9", "Set/unset Bookmark 9", "Ctrl+Shift+9", 0},
    {2, "SetBookmark0", "Set/unset Bookmark 10", "Ctrl+Shift+0", 0},
    {1, "Gotobookmark1", "Go to bookmark", "", 0},
    {2, "Bookmark11", "Bookmark 1", "Ctrl+1", 0},
    {2, "Bookmark21", "Bookmark 2", "Ctrl+2", 0},
    {2, "Bookmark31", "Bookmark 3", "Ctrl+3", 0},
    {2, "Bookmark41", "Bookmark 4", "Ctrl+4", 0},
    {2, "Bookmark51", "Bookmark 5", "Ctrl+5", 0},
    {2, "Bookmark61", "Bookmark 6", "Ctrl+6", 0},
    {2, "Bookmark71", "Bookmark 7", "Ctrl+7", 0},
    {2, "Bookmark81", "Bookmark 8", "Ctrl+8", 0},
    {2, "Bookmark91", "Bookmark 9", "Ctrl+9", 0},
    {2, "Bookmark12", "Bookmark 10", "Ctrl+0", 0},
    {1, "Gotonextbookmark1", "Go to next bookmark", "F2", Disabled},
    {1, "Gotoprevbookmark1", "Go to prev. bookmark", "Shift+F2", Disabled},
    {1, "-", "-", "", 0},
    {1, "actSearch", "Find...", "F7", 0},
    {1, "actSearchNext", "Find next", "F3", 0},
    {1, "actSearchPrev", "Find previous", "Shift+F3", 0},
    {1, "actSearchReplace", "Replace...", "F6", 0},
    {1, "-", "-", "", 0},
    {1, "Wordwrap1", "Word wrap", "", Checkable},

    {0, "Project1", "Project", "", 0},
    {1, "Applicationmode1", "Application mode", "", 0},
    {2, "DefaultMode1", "Default (DRAVIKServer compatible)", "", Checkable | Checked | Radio},
    {2, "ExtendedMode1", "Extended (Tervan extensions compatible)", "", Checkable | Radio},

    {0, "InsertMake1", "&Insert/Make", "", 0},
    {1, "Bypass1", "Bypass", "", 0},
    {2, "Insertlink1", "Link, bypass or action...", "Ctrl+L", 0},
    {1, "Images1", "Images", "", 0},
    {2, "Insertimage1", "From gallery...", "Ctrl+I", 0},
    {1, "Tables1", "Tables", "", 0},
    {2, "Tablegenerator1", "Table generator...", "", Disabled},
    {1, "Styles1", "Styles", "", 0},
    {2, "Paragraph1", "Paragraph", "", Disabled},
    {2, "Center3", "Center", "", 0},
    {2, "Left1", "Left", "", Disabled},
    {2, "Right1", "Right", "", Disabled},
    {2, "Adjusted1", "Adjusted (to element width)", "", Disabled},
    {2, "Fontcolor1", "Font color...", "", Disabled | Hidden},
    {2, "Colorpicker1", "Color picker...", "", Disabled},
    {1, "-", "-", "", 0},
    {1, "Nextlinereturn1", "Next line (return)", "Return", 0},
    {1, "Nextlinebr11", "Next line <br1>", "Shift+Return", 0},
    {1, "Nextlinebr1", "Next line <br>", "Ctrl+Return", 0},
    {1, "-", "-", "", 0},
    {1, "AddToDoentryinline1", "Add ToDo here", "", 0},
    {2, "Lowpriority1", "Low priority", "", 0},
    {2, "Normalpriority1", "Normal priority", "Ctrl+T", Bold},
    {2, "Highpriority1", "High priority", "", 0},
    {1, "-", "-", "", 0},
    {1, "MultisellBuy1", "Multisell/Buy...", "", 0},

    {0, "View1", "&View", "", 0},
    {1, "Documentpreview1", "Preview as NPC Chat", "F11", 0},
    {1, "PreviewCommunity1", "Preview as Community Board", "F12", 0},
    {1, "PreviewTutorial1", "Preview as Tutorial", "Ctrl+F11", Disabled},
    {1, "-", "-", "", 0},
    {1, "oDo1", "Build in ToDo tool", "Alt+T", 0},
    {1, "-", "-", "", 0},
    {1, "ShowNPCChatpreviewinSourceEditor1", "Show NPC Chat preview in Editor", "", Checkable},

    {0, "Settings1", "Settings", "", 0},
    {1, "Inactivepreviewtransparent1", "Inactive preview / gallery window transparent", "", Checkable | Checked},
    {1, "Previewalwaysontop1", "Preview window always on top", "", Checkable | Checked},
    {1, "Showprewiewwindowatstartup1", "Show prewiew window at startup", "", Checkable | Checked},
    {1, "-", "-", "", 0},
    {1, "Showtoolson1", "Show tools and other windows on", "", 0},
    {2, "Samedesktop1", "Same desktop as editor", "", Disabled | Checkable | Checked},
    {2, "Nextprevdesktop1", "Next/prev. available prior to editor", "", Disabled},
    {2, "Wherelleftit1", "On desktop where I left it", "", Disabled},
    {1, "Mainwindowplacement1", "Main window placement", "", 0},
    {2, "Maximised1", "Maximised", "", Disabled},
    {2, "Random1", "Random", "", Disabled},
    {2, "Screencenter1", "Screen center", "", Disabled},
    {2, "Lastplacement1", "Last placement and size", "", Disabled | Checkable | Checked},
    {1, "Windowplacement1", "Tool window placement", "", Checkable},
    {2, "Random2", "Random", "", Disabled},
    {2, "Screencenter2", "Screen center", "", Disabled},
    {2, "Topright1", "Top-right screen corner", "", Disabled},
    {2, "Bottomright1", "Bottom-right screen corner", "", Disabled | Checkable | Checked},
    {2, "Mainwindowcenter1", "Main window center", "", Disabled},
    {2, "Mainwindowtopright1", "Main window top-right", "", Disabled},
    {2, "Mainwindowbottomright1", "Main window bottom-right", "", Disabled},
    {2, "Stickedabove1", "Sticked out of main window (above)", "", Disabled},
    {2, "Stickedright1", "Sticked out of main window (right)", "", Disabled},
    {2, "Stickedbelow1", "Sticked out of main window (below)", "", Disabled},
    {2, "Stickedleft1", "Sticked out of main window (left)", "", Disabled},
    {1, "-", "-", "", 0},
    {1, "TextEncoding1", "Text encoding", "", Submenu},
    {1, "-", "-", "", 0},
    {1, "Enableplugins1", "Enable plugins support", "", Checkable | Checked},
    {1, "Openpreferences1", "Editor settings...", "", 0},

    {0, "Help1", "&Help", "", 0},
    {1, "Helpindex1", "Help index", "F1", Disabled},
    {1, "Searchhelp1", "Search help...", "Ctrl+F1", Disabled},
    {1, "-", "-", "", 0},
    {1, "About1", "About...", "", 0},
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
