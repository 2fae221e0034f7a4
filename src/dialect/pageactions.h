#pragma once

#include <QString>
#include <QStringView>

class PageFiles;

// The actions of links and buttons: what the client sends to the server when
// one is clicked, and which page the server answers some of them with.
namespace Dialect {

enum class ActionKind {
    Empty,        // action="": nothing to send (label buttons, column headers)
    Bypass,       // "bypass command": the server runs the command
    BypassHidden, // "bypass -h command": the same, without showing it in chat
    Link,         // "link path.htm": the server sends the page at path
    Url,          // "url address": the client opens a web address
    BoardWrite,   // "Write command args": a community board form sends its inputs
    Placeholder,  // the server writes the whole action in (%name%, {name}, <?name?>)
    Unknown,      // none of these: the client sends nothing
};

struct PageAction {
    ActionKind kind = ActionKind::Empty;
    QString command;             // after the kind's keyword, trimmed
    bool missingCommand = false; // a keyword with nothing after it ("bypass -h")
};

// Reads an action as the client does. Community board pages also write the
// command straight after the keyword: "bypass_bbshome" sends "_bbshome",
// "Write_friendblockadd_" writes to "_friendblockadd_".
PageAction parseAction(QStringView action);

// The keyword a kind writes in front of its command ("bypass -h").
QString actionKeyword(ActionKind kind);

// The page an action leads to, and whether it is there.
struct ActionTarget {
    enum class State {
        NoPage,  // the action leads to no page of the datapack
        Found,   // path is the page
        Missing, // the page should be at the place named by wanted, and is not
        Unknown, // the datapack around the current page does not tell where
    };
    State state = State::NoPage;
    QString path;     // absolute, as the disk spells it
    QString wanted;   // the page as the action names it: "default/30001-2.htm"
    QString expected; // Missing: where the page should be, absolute
};

// The page file a server answers an action with:
// - "link path.htm", "bypass -h npc_%objectId%_Link path.htm": path below the
//   datapack's html folder, found by trying the folder of currentFile and each
//   folder above it. Without a folder above that holds the path's first folder,
//   where the page should be is unknown.
// - "bypass -h npc_%objectId%_Chat N" (also without -h): the page
//   "<npc id>-N.htm" beside currentFile, whose name begins with the NPC's id
//   ("<npc id>.htm" for N = 0), or in a folder of the datapack's html folder
//   (where servers keep the pages of each kind of NPC). Only a folder that
//   holds the NPC's own page (<npc id>.htm) tells that such a page belongs to
//   the NPC and is missing.
// Letter case is not compared (see PageFiles).
ActionTarget findActionTarget(const PageAction &action, const QString &currentFile, const PageFiles &files);

// The page, when it exists; empty otherwise. Looks at the disk afresh.
QString actionTargetPage(const PageAction &action, const QString &currentFile);

} // namespace Dialect
