#include "fileprefilter.h"

#include "filesearch.h"

namespace {

inline unsigned char folded(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

bool isAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Whether a regular expression that matches a line also matches somewhere in
// the text that holds the line, when ^ and $ match at every line break (CR,
// LF and CR LF, as the lines are cut). Anchors at the text's ends, look-around
// (which sees across a line's end in the whole text), inline options (which
// may switch the line mode off) and verbs are left to the line search.
bool holdsOverWholeText(const QString &pattern)
{
    for (const char *form : {"\\A", "\\z", "\\Z", "\\G", "(?", "(*"}) {
        if (pattern.contains(QLatin1StringView(form)))
            return false;
    }
    return true;
}

} // namespace

FilePrefilter::FilePrefilter(const FileSearchQuery &query) : m_matchCase(query.matchCase)
{
    if (query.text.isEmpty())
        return;
    if (query.regularExpression) {
        if (!holdsOverWholeText(query.text))
            return;
        QRegularExpression::PatternOptions options =
            QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption;
        if (!query.matchCase)
            options |= QRegularExpression::CaseInsensitiveOption;
        QRegularExpression regex(QStringLiteral("(*ANYCRLF)") + query.text, options);
        if (regex.isValid()) {
            regex.optimize();
            m_regex = std::move(regex);
        }
        return;
    }
    m_text = query.text;
    if (!isAscii(query.text))
        return;
    m_inBytes = true;
    m_needle = query.text.toLatin1();
    if (!m_matchCase) {
        for (char &c : m_needle)
            c = char(folded(uchar(c)));
    }
    const int m = int(m_needle.size());
    m_skip.fill(m);
    for (int k = 0; k < m - 1; ++k)
        m_skip[uchar(m_needle[k])] = m - 1 - k;
}

bool FilePrefilter::bytesMayMatch(QByteArrayView bytes) const
{
    if (!m_inBytes)
        return true;
    if (bytes.size() >= 2 && ((uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE) ||
                              (uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF)))
        return true; // UTF-16
    if (m_matchCase)
        return bytes.indexOf(m_needle) >= 0;
    // Kelvin sign (E2 84 AA) and long s (C5 BF) in UTF-8.
    if (bytes.indexOf(QByteArrayView("\xE2\x84\xAA")) >= 0 || bytes.indexOf(QByteArrayView("\xC5\xBF")) >= 0)
        return true;
    // Horspool over the folded bytes.
    const qsizetype m = m_needle.size(), n = bytes.size();
    const auto *hay = reinterpret_cast<const uchar *>(bytes.data());
    const auto *needle = reinterpret_cast<const uchar *>(m_needle.constData());
    for (qsizetype i = 0; i + m <= n;) {
        const uchar last = folded(hay[i + m - 1]);
        if (last == needle[m - 1]) {
            qsizetype j = m - 2;
            while (j >= 0 && folded(hay[i + j]) == needle[j])
                --j;
            if (j < 0)
                return true;
        }
        i += m_skip[last];
    }
    return false;
}

bool FilePrefilter::textMayMatch(QStringView text) const
{
    if (m_regex)
        return m_regex->match(text).hasMatch();
    if (!m_text.isEmpty())
        return text.contains(m_text, m_matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return true;
}
