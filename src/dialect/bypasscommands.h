#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <span>

// The commands servers answer a bypass with. A bypass command is either a
// command word with its arguments ("Quest Q00255_Tutorial 30009-03.htm",
// "player_help a.htm"), or one addressed to the NPC the page came from:
// "npc_%objectId%_" and a command word ("npc_%objectId%_Chat 1"). Servers
// look command words up without regard to letter case, and answer words they
// do not know with nothing.
namespace Dialect {

// The command words of the servers' bypass handlers and NPCs, as the
// datapacks of public servers use them.
std::span<const QLatin1StringView> bypassCommandWords();

// What is wrong with a bypass command, when something is.
struct BypassCommandProblem {
    enum class Kind {
        None,
        Misspelt,     // word looks like meant, misspelt
        KeywordTwice, // "bypass -h" written again inside the command
        NpcPrefix,    // "npc_%objectId%" not followed by "_" and a word
    };
    Kind kind = Kind::None;
    qsizetype at = 0; // in the command: where the problem begins
    QString written;  // the word as written
    QLatin1StringView meant;
};

// Looks at the command of a bypass (after "bypass" or "bypass -h").
// Commands of the servers' own families (admin_, _bbs, menu_select?...) and
// words near no known one are taken as they are: servers add their own.
BypassCommandProblem checkBypassCommand(QStringView command);

} // namespace Dialect
