#include "fuzzchecks.h"

#include "check/checkrules.h"
#include "check/pagecheck.h"
#include "check/pagelinks.h"
#include "check/pagescanner.h"
#include "check/textformat.h"
#include "dialect/pagefiles.h"
#include "text/textfile.h"

namespace FuzzChecks {

namespace {

// Whether line:column lies on the page: a character, or just after a line's
// end (the CR LF that servers count, where a '>' is missing).
bool onPage(const QStringList &lines, int line, int column)
{
    return line >= 1 && line <= lines.size() && column >= 1 && column <= lines[line - 1].size() + 3;
}

// What the scanner hands on must point into the page as it says.
class ScanWatcher : public PageScanHandler
{
public:
    explicit ScanWatcher(const QStringList &lines) : m_lines(lines) {}

    // The character at line:column, or QChar() off the page.
    QChar at(int line, int column) const
    {
        if (line < 1 || line > m_lines.size() || column < 1 || column > m_lines[line - 1].size())
            return {};
        return m_lines[line - 1][column - 1];
    }

    void tagFound(const ScannedTag &tag) override
    {
        if (!m_error.isEmpty())
            return;
        if (at(tag.line, tag.column) != u'<')
            m_error =
                QStringLiteral("a tag at %1:%2 that does not begin with <").arg(tag.line).arg(tag.column);
        else if (tag.name.isEmpty())
            m_error = QStringLiteral("a tag without a name at %1:%2").arg(tag.line).arg(tag.column);
        else if (!onPage(m_lines, tag.endLine, tag.endColumn) ||
                 std::pair(tag.endLine, tag.endColumn) < std::pair(tag.line, tag.column))
            m_error = QStringLiteral("the tag at %1:%2 ends at %3:%4")
                          .arg(tag.line)
                          .arg(tag.column)
                          .arg(tag.endLine)
                          .arg(tag.endColumn);
        else if (!tag.unended && at(tag.endLine, tag.endColumn) != u'>')
            m_error = QStringLiteral("the tag at %1:%2 ends without >").arg(tag.line).arg(tag.column);
        for (const ScannedAttribute &a : tag.attributes) {
            if (a.name.isEmpty() || !onPage(m_lines, a.line, a.column))
                m_error = QStringLiteral("an attribute of the tag at %1:%2 is empty or off the page")
                              .arg(tag.line)
                              .arg(tag.column);
            else if (m_lines[a.line - 1].mid(a.column - 1, a.name.size()) != a.name)
                m_error = QStringLiteral("the attribute %1 is not where it is said to be").arg(a.name);
        }
    }

    void quoteNotClosed(const ScannedTag &tag, int nextLine, int nextColumn) override
    {
        if (tag.attributes.isEmpty() || (nextLine != 0 && !onPage(m_lines, nextLine, nextColumn)))
            m_error = QStringLiteral("an unclosed quote without its attribute or next quote");
    }

    QString m_error;

private:
    const QStringList &m_lines;
};

QString checkFindings(const QStringList &lines, const QList<Finding> &findings)
{
    for (qsizetype i = 0; i < findings.size(); ++i) {
        const Finding &f = findings[i];
        if (!onPage(lines, f.line, f.column))
            return QStringLiteral("a finding off the page at %1:%2 [%3]")
                .arg(f.line)
                .arg(f.column)
                .arg(f.rule);
        if (CheckRule::indexOf(f.rule) < 0 || f.message.isEmpty())
            return QStringLiteral("a finding of no rule or without a message");
        if (i > 0 && std::pair(findings[i - 1].line, findings[i - 1].column) > std::pair(f.line, f.column))
            return QStringLiteral("findings out of line order");
        for (const FindingNote &note : f.notes) {
            if (!onPage(lines, note.line, note.column) || note.message.isEmpty())
                return QStringLiteral("a note off the page at %1:%2").arg(note.line).arg(note.column);
        }
        if (f.message.contains(QChar(0xFEFF)) || f.message.contains(u'\n') || f.message.contains(u'\r'))
            return QStringLiteral("a message shows an invisible character or breaks its line");
    }
    return {};
}

} // namespace

QString page(QByteArrayView input)
{
    const QStringList lines = TextFile::decode(input.toByteArray()).lines;

    ScanWatcher watcher(lines);
    const ScanResult scan = scanPage(lines, watcher);
    if (!watcher.m_error.isEmpty())
        return watcher.m_error;
    qsizetype characters = 0;
    for (const QString &line : lines)
        characters += line.size() + 2;
    if (scan.countedLength < 0 || scan.countedLength > characters)
        return QStringLiteral("%1 characters counted of %2").arg(scan.countedLength).arg(characters);

    // A page of an NPC's folder, with its links looked for around it: the
    // folder does not exist, so nothing is found and nothing breaks.
    static const PageFiles files;
    CheckOptions options;
    options.pageKind = input.size() % 2 ? Dialect::PageKind::CommunityBoard : Dialect::PageKind::NpcChat;
    options.file = QStringLiteral("/nonexistent/dravik/html/default/30001.htm");
    options.files = &files;
    const PageCheckResult result = checkPage(lines, options);
    if (result.countedLength != scan.countedLength)
        return QStringLiteral("the check and the scan count differently");
    if (const QString error = checkFindings(lines, result.findings); !error.isEmpty())
        return error;
    if (checkPage(lines, options).findings != result.findings)
        return QStringLiteral("the same page checked twice gives other findings");
    if (textFindings({QStringLiteral("p.htm"), result.findings, 0}, false).count('\n') <
        result.findings.size())
        return QStringLiteral("the text format leaves out findings");

    for (const PageLink &link : pageLinks(lines)) {
        if (!onPage(lines, link.line, link.column))
            return QStringLiteral("a link off the page at %1:%2").arg(link.line).arg(link.column);
    }
    return {};
}

} // namespace FuzzChecks
