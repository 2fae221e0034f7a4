/*
 * Finds literal or regular-expression occurrences in one line and builds their replacement texts.
 * findAll comes first, and each LineMatch it returns goes back to replacementFor, which hands out
 * the text unchanged for a literal and expands it from the stored match for an expression. Neither
 * matcher changes while searching, so one can serve line after line.
 */
#include "searchmatcher.h"

#include "regexsubstitution.h"
#include "wordbreak.h"

PlainMatcher::PlainMatcher(const QString &text, bool matchCase, bool wholeWord)
    : m_text(text), m_cs(matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive), m_wholeWord(wholeWord)
{
}

QList<LineMatch> PlainMatcher::findAll(QStringView line) const
{
    // A plain occurrence has no regular-expression match; one shared empty
    // match stands in for it (a new one costs two allocations).
    static const QRegularExpressionMatch noMatch;
    QList<LineMatch> result;
    const qsizetype len = m_text.size();
    // An empty text would be found at from again and again without moving on, and the loop would
    // not end.
    if (len == 0)
        return result;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = line.indexOf(m_text, from, m_cs);
        if (at < 0)
            break;
        const qsizetype after = at + len;
        if (m_wholeWord && ((at > 0 && !isWordBreakChar(line[at - 1])) ||
                            (after < line.size() && !isWordBreakChar(line[after])))) {
            // Moves on by one character only, because a valid occurrence may overlap the rejected
            // one: searching "xa a a" for "a a" fails at 1 but can succeed at 3.
            from = at + 1;
            continue;
        }
        result.append(LineMatch{int(at), int(len), noMatch});
        from = after;
    }
    return result;
}

QString PlainMatcher::replacementFor(const LineMatch &, const QString &replaceText) const
{
    return replaceText;
}

RegexMatcher::RegexMatcher(const QString &pattern, bool matchCase)
    : m_re(pattern, matchCase ? QRegularExpression::UseUnicodePropertiesOption
                              : QRegularExpression::UseUnicodePropertiesOption |
                                    QRegularExpression::CaseInsensitiveOption)
{
}

QList<LineMatch> RegexMatcher::findAll(QStringView line) const
{
    QList<LineMatch> result;
    if (!m_re.isValid())
        return result;
    QRegularExpressionMatchIterator it = m_re.globalMatch(line);
    while (it.hasNext()) {
        QRegularExpressionMatch m = it.next();
        // Keeping m lets replacementFor read the captured groups without matching again.
        result.append(LineMatch{int(m.capturedStart()), int(m.capturedLength()), m});
    }
    return result;
}

QString RegexMatcher::replacementFor(const LineMatch &match, const QString &replaceText) const
{
    return expandReplacement(match.regexMatch, replaceText);
}
