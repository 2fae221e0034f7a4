#include "pagetext.h"

#include <QHash>

namespace {

// Where the parser stands in the source.
struct Cursor {
    const QString &text;
    qsizetype at = 0;

    bool startsWith(QLatin1StringView s) const
    {
        return QStringView(text).mid(at).startsWith(s, Qt::CaseInsensitive);
    }
};

// The output: words separated by single spaces, lines by '\n'.
class TextOut
{
public:
    void text(QChar c)
    {
        if (c.isSpace() && c != QChar::Nbsp) {
            m_pendingSpace = true;
            return;
        }
        if (m_pendingSpace && !m_line.isEmpty())
            m_line += QLatin1Char(' ');
        m_pendingSpace = false;
        m_line += c;
    }
    void space() { m_pendingSpace = true; }
    // A hard break: always a new line (two in a row leave a blank line).
    void lineBreak()
    {
        m_lines.append(trimmedEnd(m_line));
        m_line.clear();
        m_pendingSpace = false;
    }
    // A soft break: a new line unless the line is empty.
    void softBreak()
    {
        if (!trimmedEnd(m_line).isEmpty())
            lineBreak();
    }
    QString result()
    {
        lineBreak();
        while (!m_lines.isEmpty() && m_lines.first().isEmpty())
            m_lines.removeFirst();
        while (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();
        return m_lines.isEmpty() ? QString() : m_lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

private:
    static QString trimmedEnd(const QString &s)
    {
        qsizetype end = s.size();
        while (end > 0 && s.at(end - 1).isSpace())
            --end;
        return s.left(end);
    }
    QStringList m_lines;
    QString m_line;
    bool m_pendingSpace = false;
};

// The tag's name in lower case, and whether it is an end tag; moves the
// cursor past the tag's closing '>' (quotes respected).
QString readTag(Cursor &c, bool *end)
{
    ++c.at; // '<'
    *end = c.at < c.text.size() && c.text.at(c.at) == QLatin1Char('/');
    if (*end)
        ++c.at;
    QString name;
    while (c.at < c.text.size() &&
           (c.text.at(c.at).isLetterOrNumber() || c.text.at(c.at) == QLatin1Char('_')))
        name += c.text.at(c.at++).toLower();
    QChar quote;
    while (c.at < c.text.size()) {
        const QChar ch = c.text.at(c.at++);
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            quote = ch;
        } else if (ch == QLatin1Char('>')) {
            break;
        }
    }
    return name;
}

// Skips everything up to and including the end tag </name>; without one,
// only the start tag is skipped.
void skipPast(Cursor &c, const QString &endTag)
{
    const qsizetype found = c.text.indexOf(endTag, c.at, Qt::CaseInsensitive);
    if (found < 0)
        return;
    const qsizetype close = c.text.indexOf(QLatin1Char('>'), found);
    c.at = close < 0 ? c.text.size() : close + 1;
}

// Decodes the character reference at the cursor ('&'); answers false, and
// leaves the cursor, when it is none.
bool readReference(Cursor &c, QString *out)
{
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},       {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},      {QStringLiteral("nbsp"), QString(QChar::Nbsp)},
        {QStringLiteral("copy"), QStringLiteral("\u00A9")}, {QStringLiteral("reg"), QStringLiteral("\u00AE")},
    };
    const qsizetype semicolon = c.text.indexOf(QLatin1Char(';'), c.at + 1);
    if (semicolon < 0 || semicolon - c.at > 12)
        return false;
    const QString body = c.text.mid(c.at + 1, semicolon - c.at - 1);
    if (body.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const bool hex =
            body.size() > 1 && (body.at(1) == QLatin1Char('x') || body.at(1) == QLatin1Char('X'));
        const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        const char32_t ch = code;
        *out = QString::fromUcs4(&ch, 1);
    } else {
        const auto it = named.constFind(body.toLower());
        if (it == named.constEnd())
            return false;
        *out = *it;
    }
    c.at = semicolon + 1;
    return true;
}

// The value of an attribute of a tag's source ("<button value=Close ...>"),
// quoted or not; null when the tag has none.
QString attributeValue(QStringView tag, QLatin1StringView name)
{
    qsizetype at = 0;
    while (at < tag.size()) {
        const QChar ch = tag[at];
        if (ch == u'"' || ch == u'\'') { // a quoted value of another attribute
            const qsizetype close = tag.indexOf(ch, at + 1);
            at = close < 0 ? tag.size() : close + 1;
            continue;
        }
        const bool startsName = at > 0 && tag[at - 1].isSpace();
        if (!startsName || !tag.mid(at).startsWith(name, Qt::CaseInsensitive)) {
            ++at;
            continue;
        }
        qsizetype i = at + name.size();
        while (i < tag.size() && tag[i].isSpace())
            ++i;
        if (i >= tag.size() || tag[i] != u'=') {
            ++at;
            continue;
        }
        ++i;
        while (i < tag.size() && tag[i].isSpace())
            ++i;
        if (i < tag.size() && (tag[i] == u'"' || tag[i] == u'\'')) {
            const qsizetype close = tag.indexOf(tag[i], i + 1);
            return tag.mid(i + 1, (close < 0 ? tag.size() : close) - i - 1).toString();
        }
        qsizetype end = i;
        while (end < tag.size() && !tag[end].isSpace() && tag[end] != u'>')
            ++end;
        return tag.mid(i, end - i).toString();
    }
    return QString();
}

// Text with its character references decoded.
void addText(TextOut &out, const QString &text)
{
    Cursor c{text};
    while (c.at < text.size()) {
        QString decoded;
        if (text.at(c.at) == u'&' && readReference(c, &decoded)) {
            for (const QChar d : decoded)
                out.text(d);
            continue;
        }
        out.text(text.at(c.at++));
    }
}

} // namespace

QString pageText(const QStringList &lines)
{
    const QString source = lines.join(QLatin1Char('\n'));
    Cursor c{source};
    TextOut out;
    while (c.at < source.size()) {
        const QChar ch = source.at(c.at);
        if (ch == QLatin1Char('<')) {
            if (c.startsWith(QLatin1StringView("<!--"))) {
                const qsizetype end = source.indexOf(QLatin1StringView("-->"), c.at + 4);
                c.at = end < 0 ? source.size() : end + 3;
                continue;
            }
            const QChar next = c.at + 1 < source.size() ? source.at(c.at + 1) : QChar();
            if (!next.isLetter() && next != QLatin1Char('/') && next != QLatin1Char('!')) {
                out.text(ch); // a plain '<' in the text
                ++c.at;
                continue;
            }
            bool end = false;
            const qsizetype tagStart = c.at;
            const QString name = readTag(c, &end);
            if (!end && (name == QLatin1StringView("title") || name == QLatin1StringView("script") ||
                         name == QLatin1StringView("style"))) {
                skipPast(c, QStringLiteral("</") + name);
                continue;
            }
            if (name == QLatin1StringView("br") || name == QLatin1StringView("br1") ||
                name == QLatin1StringView("br2"))
                out.lineBreak();
            else if (name == QLatin1StringView("p") || name == QLatin1StringView("tr") ||
                     name == QLatin1StringView("table"))
                out.softBreak();
            else if (name == QLatin1StringView("td"))
                out.space();
            else if (name == QLatin1StringView("button") && !end) {
                // A button shows its caption among the text.
                const QString caption = attributeValue(QStringView(source).mid(tagStart, c.at - tagStart),
                                                       QLatin1StringView("value"));
                if (!caption.trimmed().isEmpty()) {
                    out.space();
                    addText(out, caption);
                    out.space();
                }
            }
            continue;
        }
        if (ch == QLatin1Char('&')) {
            QString decoded;
            if (readReference(c, &decoded)) {
                for (const QChar d : decoded)
                    out.text(d);
                continue;
            }
        }
        out.text(ch);
        ++c.at;
    }
    return out.result();
}
