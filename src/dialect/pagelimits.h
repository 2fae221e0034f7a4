#pragma once

#include <QLatin1StringView>
#include <QString>
#include <span>

// How long a page may be before a server refuses or cuts it. Servers strip
// <!-- --> comments first and count the characters of what is left.
namespace Dialect {

enum class PageKind {
    NpcChat,        // the NPC chat window
    CommunityBoard, // sent in at most three parts
};

struct PageLimit {
    QLatin1StringView family; // the server family this limit is theirs
    PageKind kind;
    int characters;  // the limit as the server names it
    int refusedFrom; // the first length the server no longer sends as it is
    QLatin1StringView whatHappens;
};

// The limits, lower one first for each kind.
std::span<const PageLimit> pageLimits();
// The lower and the higher limit for a kind.
const PageLimit &lowerLimit(PageKind kind);
const PageLimit &higherLimit(PageKind kind);

// Community board pages lie below a folder named CommunityBoard or bbs;
// every other page is an NPC chat page.
PageKind pageKindForPath(const QString &path);

} // namespace Dialect
