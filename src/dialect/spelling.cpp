#include "spelling.h"

namespace Dialect {

namespace {

inline char16_t folded(QChar c)
{
    return c.toCaseFolded().unicode();
}

// Characters that tell names of one family apart rather than slip in.
inline bool isFamilyMark(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'_';
}

} // namespace

bool looksMisspeltFor(QStringView written, QLatin1StringView known)
{
    const qsizetype w = written.size(), k = known.size();
    if (w < 4 || k < 4 || w - k > 1 || k - w > 1)
        return false;
    qsizetype first = 0;
    const qsizetype common = std::min(w, k);
    while (first < common && folded(written[first]) == folded(known[first]))
        ++first;
    const auto sameFrom = [&](qsizetype wFrom, qsizetype kFrom) {
        if (w - wFrom != k - kFrom)
            return false;
        for (qsizetype i = 0; wFrom + i < w; ++i) {
            if (folded(written[wFrom + i]) != folded(known[kFrom + i]))
                return false;
        }
        return true;
    };
    if (w == k) {
        if (first == w)
            return false; // the same name
        const char16_t wc = folded(written[first]), kc = folded(known[first]);
        if (isFamilyMark(wc) || isFamilyMark(kc))
            return false;
        // Two neighbours swapped. (One letter changed is how names of a family
        // differ: %sodtime% and %soitime%, DepositP and DepositC.)
        return first + 1 < w && wc == folded(known[first + 1]) && folded(written[first + 1]) == kc &&
               sameFrom(first + 2, first + 2);
    }
    if (k < 5 || first == 0)
        return false;
    if (w > k) {
        // One letter added.
        return first < k && !isFamilyMark(folded(written[first])) && sameFrom(first + 1, first);
    }
    // One letter left out.
    const char16_t left = folded(known[first]);
    return !isFamilyMark(left) && !(first == k - 1 && left == u's') && sameFrom(first, first + 1);
}

QLatin1StringView likelyMeant(QStringView written, std::span<const QLatin1StringView> known)
{
    QLatin1StringView meant;
    for (const QLatin1StringView name : known) {
        // Names of other lengths are neither the same nor one slip away.
        const qsizetype difference = name.size() - written.size();
        if (difference > 1 || difference < -1)
            continue;
        if (difference == 0 && name.compare(written, Qt::CaseInsensitive) == 0)
            return {};
        if (meant.isEmpty() && looksMisspeltFor(written, name))
            meant = name;
    }
    return meant;
}

} // namespace Dialect
