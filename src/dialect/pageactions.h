#pragma once

#include <QString>
#include <QStringView>

// The actions of links and buttons: what the client sends to the server when
// one is clicked, and which page the server answers some of them with.
namespace Dialect {

enum class ActionKind {
    Empty,        // nothing to send
    Bypass,       // "bypass command": the server runs the command
    BypassHidden, // "bypass -h command": the same, without showing it in chat
    Link,         // "link path.htm": the server sends the page at path
    Placeholder,  // the server writes the whole action in (%name%, <?name?>)
    Unknown,      // none of these: the client sends nothing
};

struct PageAction {
    ActionKind kind = ActionKind::Empty;
    QString command; // after the kind's keyword, trimmed
};

PageAction parseAction(QStringView action);

// The keyword a kind writes in front of its command ("bypass -h").
QString actionKeyword(ActionKind kind);

// The page file a server answers an action with, when the action leads to a
// page of the datapack:
// - "link path.htm": path below the datapack's html folder, found by trying
//   the folder of currentFile and each folder above it;
// - "bypass -h npc_%objectId%_Chat N" (also without -h): the page
//   "<npc id>-N.htm" beside currentFile, whose name begins with the NPC's id
//   ("<npc id>.htm" for N = 0).
// Empty when the action leads to no page or the page does not exist.
QString actionTargetPage(const PageAction &action, const QString &currentFile);

} // namespace Dialect
