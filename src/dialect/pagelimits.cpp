#include "pagelimits.h"

#include <QStringList>
#include <algorithm>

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

PageKind pageKindForFolder(const QString &folder)
{
    QString slashed = folder;
    slashed.replace(u'\\', u'/');
    for (const QStringView part : QStringView(slashed).split(u'/', Qt::SkipEmptyParts)) {
        if (part.compare("CommunityBoard"_L1, Qt::CaseInsensitive) == 0 ||
            part.compare("bbs"_L1, Qt::CaseInsensitive) == 0)
            return PageKind::CommunityBoard;
    }
    return PageKind::NpcChat;
}

PageKind pageKindForPath(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return slash < 0 ? PageKind::NpcChat : pageKindForFolder(path.left(slash));
}

} // namespace Dialect
