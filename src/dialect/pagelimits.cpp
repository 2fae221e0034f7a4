#include "pagelimits.h"

#include <QStringList>

namespace Dialect {

using namespace Qt::StringLiterals;

namespace {

// aCis replaces NPC pages of 8,192 characters or more by "Html was too long.";
// L2J-based servers cut them after 17,200 characters. Community board pages
// go out in at most three parts of 4,090 (aCis) or 16,250 (L2J) characters.
constexpr PageLimit kLimits[] = {
    {"aCis"_L1, PageKind::NpcChat, 8192, LimitRule::RefusedAtLimit,
     "replace the page by \"Html was too long.\""_L1},
    {"L2J"_L1, PageKind::NpcChat, 17200, LimitRule::CutAfterLimit, "cut the page at 17,200 characters"_L1},
    {"aCis"_L1, PageKind::CommunityBoard, 3 * 4090, LimitRule::CutAfterLimit,
     "send at most 3 x 4,090 characters"_L1},
    {"L2J"_L1, PageKind::CommunityBoard, 3 * 16250, LimitRule::CutAfterLimit,
     "send at most 3 x 16,250 characters"_L1},
};

} // namespace

const PageLimit &lowerLimit(PageKind kind)
{
    return kind == PageKind::NpcChat ? kLimits[0] : kLimits[2];
}

const PageLimit &higherLimit(PageKind kind)
{
    return kind == PageKind::NpcChat ? kLimits[1] : kLimits[3];
}

PageKind pageKindForPath(const QString &path)
{
    QString slashed = path;
    slashed.replace(u'\\', u'/');
    const QStringList parts = slashed.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i].compare("CommunityBoard"_L1, Qt::CaseInsensitive) == 0 ||
            parts[i].compare("bbs"_L1, Qt::CaseInsensitive) == 0)
            return PageKind::CommunityBoard;
    }
    return PageKind::NpcChat;
}

} // namespace Dialect
