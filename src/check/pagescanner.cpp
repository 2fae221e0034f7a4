#include "pagescanner.h"

const ScannedAttribute *ScannedTag::attribute(QLatin1StringView attributeName) const
{
    for (const ScannedAttribute &a : attributes) {
        if (a.name.compare(attributeName, Qt::CaseInsensitive) == 0)
            return &a;
    }
    return nullptr;
}

namespace {

inline bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\f';
}

inline bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

inline bool isTagNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return isAsciiLetter(c) || (u >= '0' && u <= '9') || u == '_' || u == '-' || u == ':';
}

// Whether the '<' at s[i] begins a tag or comment: inside another tag, that
// tag's '>' is missing.
inline bool beginsTag(const QChar *s, qsizetype n, qsizetype i)
{
    if (s[i] != u'<' || i + 1 >= n)
        return false;
    const QChar next = s[i + 1];
    if (isAsciiLetter(next) || next == u'!')
        return true;
    return next == u'/' && i + 2 < n && isAsciiLetter(s[i + 2]);
}

inline bool endsName(QChar c)
{
    return isSpace(c) || c == u'=' || c == u'>' || c == u'/' || c == u'<';
}

class Scanner
{
public:
    Scanner(const QStringList &lines, PageScanHandler &handler, QList<qsizetype> marks,
            const QList<qint8> &breaks)
        : m_lines(lines), m_breaks(breaks), m_handler(handler), m_marks(std::move(marks))
    {
        m_result.marks.resize(m_marks.size());
    }

    ScanResult run()
    {
        for (qsizetype l = 0; l < m_lines.size(); ++l)
            scanLine(int(l + 1), m_lines.at(l));
        if (m_state == State::Comment)
            m_handler.pageEndedInside("comment", m_markLine, m_markColumn);
        else if (m_state != State::Text && m_state != State::Markup)
            m_handler.pageEndedInside("tag", m_tag.line, m_tag.column);
        return m_result;
    }

private:
    enum class State { Text, Comment, Markup, InTag, AfterName, BeforeValue, Quoted, Unquoted };

    void count(int line, qsizetype from, qsizetype to)
    {
        const qsizetype before = m_result.countedLength;
        m_result.countedLength += to - from;
        while (m_nextMark < m_marks.size() && m_result.countedLength >= m_marks[m_nextMark]) {
            const qsizetype mark = m_marks[m_nextMark];
            m_result.marks[m_nextMark] = {line, int(from + (mark - before))};
            ++m_nextMark;
        }
    }

    void text(int line, qsizetype from, qsizetype to)
    {
        if (to > from)
            m_handler.textFound(line, int(from + 1), m_view.sliced(from, to - from));
    }

    void beginTag(int line, qsizetype lt, bool closing, qsizetype nameFrom, qsizetype nameTo)
    {
        m_tag.attributes.clear();
        m_store.clear();
        m_tag.name = m_view.sliced(nameFrom, nameTo - nameFrom);
        m_tag.closing = closing;
        m_tag.selfClosed = false;
        m_tag.unended = false;
        m_tag.line = line;
        m_tag.column = int(lt + 1);
    }

    void endTag(int line, qsizetype gt)
    {
        m_tag.endLine = line;
        m_tag.endColumn = int(gt + 1);
        m_handler.tagFound(m_tag);
    }

    // A tag begins at lt inside the current one: that one ends where its '>'
    // is missing, after the last thing it holds.
    void endUnendedTag()
    {
        m_tag.unended = true;
        m_tag.endLine = m_lastLine;
        m_tag.endColumn = m_lastColumn;
        m_handler.tagFound(m_tag);
    }

    // The rest of line, from where a quoted value goes on, and its end.
    void spill(int line, QStringView rest)
    {
        if (!m_spilled) {
            m_store.append(QString());
            m_spilled = true;
        }
        m_store.back() += rest;
        m_store.back() += u'\n';
        m_spilledLine = line;
    }

    // The tag's text so far ends at line, index (exclusive).
    void markTagText(int line, qsizetype end)
    {
        m_lastLine = line;
        m_lastColumn = int(end + 1);
    }

    // Where the value quoted at line, index closes (the quote's place), or
    // -1, -1 when no quote follows on the page.
    std::pair<int, qsizetype> closingQuote(int line, qsizetype from) const
    {
        for (qsizetype l = line - 1; l < m_lines.size(); ++l) {
            const qsizetype at = QStringView(m_lines.at(l)).indexOf(m_quote, l == line - 1 ? from : 0);
            if (at >= 0)
                return {int(l + 1), at};
        }
        return {-1, -1};
    }

    // A quote opened at line, index (after it) that does not close on its
    // line: whether it should have. It should when the line holds a '>' after
    // it (the tag's end), when no quote follows, or when the next quote is
    // followed by more of a tag rather than by a blank or the tag's end
    // ("...\naction=\"bypass x\">": that quote opens a value).
    bool quoteLeftOpen(int line, qsizetype from, qsizetype *gt, std::pair<int, qsizetype> *next) const
    {
        *gt = m_view.indexOf(u'>', from);
        *next = closingQuote(line, from);
        if (*gt >= 0 || next->first < 0)
            return true;
        const QString &closingLine = m_lines.at(next->first - 1);
        const qsizetype after = next->second + 1;
        if (after >= closingLine.size())
            return false;
        const QChar c = closingLine[after];
        return !(isSpace(c) || c == u'>' || c == u'/');
    }

    void scanLine(int line, const QString &lineText)
    {
        m_view = QStringView(lineText);
        const qsizetype n = m_view.size();
        const QChar *s = m_view.data();
        qsizetype i = 0;
        qsizetype counted = 0;  // start of the part of this line not yet counted
        qsizetype textFrom = 0; // start of the text piece in State::Text
        while (i < n) {
            switch (m_state) {
            case State::Text: {
                const qsizetype lt = m_view.indexOf(u'<', i);
                if (lt < 0) {
                    i = n;
                    break;
                }
                const QChar next = lt + 1 < n ? s[lt + 1] : QChar();
                if (next == u'!') {
                    text(line, textFrom, lt);
                    if (m_view.sliced(lt).startsWith(u"<!--")) {
                        count(line, counted, lt);
                        m_markLine = line;
                        m_markColumn = int(lt + 1);
                        m_state = State::Comment;
                        i = lt + 4;
                    } else {
                        m_state = State::Markup;
                        i = lt + 2;
                    }
                    break;
                }
                if (next == u'?') {
                    text(line, textFrom, lt);
                    m_state = State::Markup;
                    i = lt + 2;
                    break;
                }
                const bool closing = next == u'/';
                const qsizetype nameFrom = lt + 1 + (closing ? 1 : 0);
                if (nameFrom < n && isAsciiLetter(s[nameFrom])) {
                    text(line, textFrom, lt);
                    qsizetype nameTo = nameFrom + 1;
                    while (nameTo < n && isTagNameChar(s[nameTo]))
                        ++nameTo;
                    beginTag(line, lt, closing, nameFrom, nameTo);
                    markTagText(line, nameTo);
                    m_state = State::InTag;
                    i = nameTo;
                } else {
                    i = lt + 1; // a '<' that opens no tag is text
                }
                break;
            }
            case State::Comment: {
                const qsizetype end = m_view.indexOf(u"-->", i);
                if (end < 0) {
                    i = n;
                    break;
                }
                i = end + 3;
                counted = i;
                textFrom = i;
                m_state = State::Text;
                break;
            }
            case State::Markup: {
                const qsizetype gt = m_view.indexOf(u'>', i);
                if (gt < 0) {
                    i = n;
                    break;
                }
                i = gt + 1;
                textFrom = i;
                m_state = State::Text;
                break;
            }
            case State::InTag: {
                while (i < n && isSpace(s[i]))
                    ++i;
                if (i >= n)
                    break;
                const QChar c = s[i];
                if (c == u'>') {
                    endTag(line, i);
                    ++i;
                    textFrom = i;
                    m_state = State::Text;
                } else if (beginsTag(s, n, i)) {
                    endUnendedTag();
                    textFrom = i;
                    m_state = State::Text;
                } else if (c == u'/') {
                    if (i + 1 < n && s[i + 1] == u'>')
                        m_tag.selfClosed = true;
                    ++i;
                    markTagText(line, i);
                } else {
                    qsizetype end = i + 1;
                    while (end < n && !endsName(s[end]))
                        ++end;
                    ScannedAttribute attribute;
                    attribute.name = m_view.sliced(i, end - i);
                    attribute.line = line;
                    attribute.column = int(i + 1);
                    m_tag.attributes.append(attribute);
                    i = end;
                    markTagText(line, i);
                    m_state = State::AfterName;
                }
                break;
            }
            case State::AfterName:
                while (i < n && isSpace(s[i]))
                    ++i;
                if (i >= n)
                    break;
                if (s[i] == u'=') {
                    ++i;
                    markTagText(line, i);
                    m_state = State::BeforeValue;
                } else {
                    m_state = State::InTag;
                }
                break;
            case State::BeforeValue: {
                while (i < n && isSpace(s[i]))
                    ++i;
                if (i >= n)
                    break;
                ScannedAttribute &attribute = m_tag.attributes.back();
                attribute.hasValue = true;
                attribute.valueLine = line;
                const QChar c = s[i];
                if (c == u'"' || c == u'\'') {
                    m_quote = c;
                    attribute.valueColumn = int(i + 2);
                    m_spilled = false;
                    ++i;
                    m_state = State::Quoted;
                    qsizetype gt = -1;
                    std::pair<int, qsizetype> next;
                    if (m_view.indexOf(m_quote, i) < 0 && quoteLeftOpen(line, i, &gt, &next)) {
                        // Read as meant: the value ends at the tag's '>' or with its line.
                        const qsizetype end = gt >= 0 ? gt : n;
                        attribute.value = m_view.sliced(i, end - i);
                        i = end;
                        markTagText(line, i);
                        if (next.first < 0)
                            m_handler.quoteNotClosed(m_tag, 0, 0);
                        else
                            m_handler.quoteNotClosed(m_tag, next.first, int(next.second + 1));
                        m_state = State::InTag;
                    }
                } else if (c == u'>' || beginsTag(s, n, i)) {
                    attribute.valueColumn = int(i + 1);
                    m_state = State::InTag;
                } else {
                    attribute.valueColumn = int(i + 1);
                    qsizetype end = i + 1;
                    while (end < n && !isSpace(s[end]) && s[end] != u'>' && !beginsTag(s, n, end))
                        ++end;
                    attribute.value = m_view.sliced(i, end - i);
                    i = end;
                    markTagText(line, i);
                    m_state = State::InTag;
                }
                break;
            }
            case State::Quoted: {
                const qsizetype end = m_view.indexOf(m_quote, i);
                ScannedAttribute &attribute = m_tag.attributes.back();
                if (end < 0) {
                    spill(line, m_view.sliced(i));
                    i = n;
                    break;
                }
                if (m_spilled) {
                    m_store.back() += m_view.sliced(i, end - i);
                    attribute.value = m_store.back();
                } else {
                    attribute.value = m_view.sliced(i, end - i);
                }
                i = end + 1;
                markTagText(line, i);
                m_state = State::InTag;
                break;
            }
            case State::Unquoted:
                m_state = State::InTag;
                break;
            }
        }
        // A value that goes on past a line that the loop never entered for
        // it (an empty line, a quote at the end of its line) holds that line's
        // end too.
        if (m_state == State::Quoted && m_spilledLine != line)
            spill(line, {});
        if (m_state == State::Text)
            text(line, textFrom, n);
        if (m_state != State::Comment) {
            count(line, counted, n);
            // The line end, as the file has it.
            const qsizetype index = line - 1;
            count(line, n, n + (index < m_breaks.size() ? m_breaks.at(index) : 2));
        }
    }

    const QStringList &m_lines;
    const QList<qint8> &m_breaks;
    PageScanHandler &m_handler;
    QList<qsizetype> m_marks;
    qsizetype m_nextMark = 0;
    ScanResult m_result;
    State m_state = State::Text;
    QStringView m_view;
    ScannedTag m_tag;
    QList<QString> m_store; // values that span lines
    bool m_spilled = false;
    QChar m_quote;
    int m_markLine = 0, m_markColumn = 0;
    int m_lastLine = 0, m_lastColumn = 0; // just after the current tag's text so far
    int m_spilledLine = 0;                // the last line a quoted value went on past
};

} // namespace

ScanResult scanPage(const QStringList &lines, PageScanHandler &handler, QList<qsizetype> marks,
                    const QList<qint8> &breaks)
{
    return Scanner(lines, handler, std::move(marks), breaks).run();
}
