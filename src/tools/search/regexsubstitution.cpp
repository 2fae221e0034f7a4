/*
 * Expands the group references of a replacement text in one pass from left to right. Captured text
 * goes straight to the output and is not scanned again, so a "$1" inside it stays as it is.
 */
#include "regexsubstitution.h"

namespace {

constexpr int kMaxGroup = 14;

// Takes ASCII digits only, unlike QChar::isDigit(), which accepts those of other scripts too.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString expandReplacement(const QRegularExpressionMatch &match, QStringView r)
{
    QString out;
    out.reserve(r.size());
    const qsizetype n = r.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = r[i];
        if (c == QLatin1Char('\\')) {
            if (i + 1 < n)
                ++i;
            out += r[i];
            continue;
        }
        if (c != QLatin1Char('$') || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar next = r[i + 1];
        int group = -1;
        qsizetype used = 0; // characters after the '$' that form the reference
        if (next == QLatin1Char('&')) {
            group = 0;
            used = 1;
        } else if (isDigit(next)) {
            group = next.digitValue();
            used = 1;
            if (i + 2 < n && isDigit(r[i + 2])) {
                const int two = group * 10 + r[i + 2].digitValue();
                // "$12" is group 12, but "$05" is group 0 followed by a "5", since a leading zero
                // takes no second digit.
                if (two <= kMaxGroup && group != 0) {
                    group = two;
                    used = 2;
                }
            }
        } else if (next == QLatin1Char('{')) {
            qsizetype j = i + 2;
            int value = 0;
            // Stopping once value passes kMaxGroup keeps a long run of digits from overflowing the
            // int.
            while (j < n && isDigit(r[j]) && value <= kMaxGroup) {
                value = value * 10 + r[j].digitValue();
                ++j;
            }
            if (j > i + 2 && j < n && r[j] == QLatin1Char('}') && value <= kMaxGroup) {
                group = value;
                // For "${12}" j is i + 4, so used is 4: both braces and two digits.
                used = j - i;
            }
        }
        if (group < 0) {
            out += c; // not a group reference: the '$' is ordinary text
            continue;
        }
        out += match.captured(group); // empty for a group that did not match
        i += used;
    }
    return out;
}
