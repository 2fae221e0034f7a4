#pragma once

#include <QLatin1StringView>
#include <QString>

// How long a page may be before a server refuses or cuts it. Servers strip
// <!-- --> comments first and count the characters of what is left.
namespace Dialect {

enum class PageKind {
    NpcChat,        // the NPC chat window
    CommunityBoard, // sent in at most three parts
};

// What a server does with the number of its limit.
enum class LimitRule {
    RefusedAtLimit, // a page of that many characters or more is not sent
    CutAfterLimit,  // a page is sent up to that many characters, the rest is cut
};

struct PageLimit {
    QLatin1StringView family; // the server family this limit is theirs
    PageKind kind;
    int characters; // the limit as the server names it
    LimitRule rule;
    QLatin1StringView whatHappens;

    // The first length the server no longer sends as it is.
    constexpr int refusedFrom() const { return rule == LimitRule::RefusedAtLimit ? characters : characters + 1; }
};

// The lower and the higher limit for a kind.
const PageLimit &lowerLimit(PageKind kind);
const PageLimit &higherLimit(PageKind kind);

// Community board pages lie below a folder named CommunityBoard or bbs;
// every other page is an NPC chat page.
PageKind pageKindForPath(const QString &path);
// The kind of the pages in folder (the folder's own name counts).
PageKind pageKindForFolder(const QString &folder);

} // namespace Dialect
