#include "fuzzchecks.h"

#include "text/textfile.h"
#include "tools/search/searchengine.h"
#include "tools/search/searchmatcher.h"
#include "tools/search/wordbreak.h"

#include <memory>

namespace FuzzChecks {

namespace {

// Regular expressions longer than this are not tried: the time a pattern may
// take is the regex library's business, not the editor's.
constexpr qsizetype kMaxPattern = 64;

// A document in memory that records every request outside the contract of
// SearchDocument instead of crashing on it. LF in an inserted text ends a
// line; the engine hands over no other line break.
class CheckedDocument : public SearchDocument
{
public:
    QStringList lines;
    SearchSelection sel;
    QString violation;
    int undoDepth = 0;
    int shown = 0;
    QString lastShown;

    int lineCount() const override { return int(lines.size()); }
    QString lineText(int line) const override
    {
        if (line < 0 || line >= lines.size()) {
            note(QStringLiteral("lineText(%1) outside the document").arg(line));
            return QString();
        }
        return lines.at(line);
    }
    SearchSelection selection() const override { return sel; }
    int indexForDisplayColumn(int line, int column) const override
    {
        return int(qMin<qsizetype>(column, lineText(line).size()));
    }
    void showOccurrence(int line, int start, int end, bool) override
    {
        if (!inLine(line, start, end)) {
            note(QStringLiteral("showOccurrence outside the line"));
            return;
        }
        ++shown;
        lastShown = lines.at(line).mid(start, end - start);
    }
    void replaceText(int line, int start, int end, const QString &text) override
    {
        if (!inLine(line, start, end)) {
            note(QStringLiteral("replaceText(%1, %2, %3) outside the line").arg(line).arg(start).arg(end));
            return;
        }
        if (text.contains(QLatin1Char('\r'))) {
            note(QStringLiteral("replaceText with a CR in the text"));
            return;
        }
        const QString rest = lines.at(line).mid(end);
        const QStringList pieces = (lines.at(line).left(start) + text).split(QLatin1Char('\n'));
        lines[line] = pieces.first();
        for (qsizetype i = 1; i < pieces.size(); ++i)
            lines.insert(line + i, pieces.at(i));
        lines[line + pieces.size() - 1] += rest;
    }
    void setCaret(int line, int column) override
    {
        if (!inLine(line, column, column))
            note(QStringLiteral("setCaret outside the document"));
    }
    void beginUndoAction() override { ++undoDepth; }
    void endUndoAction() override
    {
        if (--undoDepth < 0)
            note(QStringLiteral("endUndoAction without beginUndoAction"));
    }

private:
    bool inLine(int line, int start, int end) const
    {
        return line >= 0 && line < lines.size() && 0 <= start && start <= end && end <= lines.at(line).size();
    }
    void note(const QString &what) const
    {
        if (violation.isEmpty())
            const_cast<CheckedDocument *>(this)->violation = what;
    }
};

// The matcher's contract: occurrences inside the line, left to right and not
// overlapping. A literal occurrence is the search text (in any letter case
// unless matchCase), between word breaks with wholeWord; only a regular
// expression finds empty ones, and never two at one place.
QString checkMatches(const SearchMatcher &matcher, const QStringList &lines, const QString &pattern,
                     bool regex, const SearchOptions &options, qsizetype *total)
{
    *total = 0;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const QString &line : lines) {
        int previousEnd = 0;
        int previousEmpty = -1;
        const QList<LineMatch> matches = matcher.findAll(line);
        for (const LineMatch &m : matches) {
            if (m.start < previousEnd || m.length < 0 || m.end() > line.size())
                return QStringLiteral("findAll: an overlapping or out-of-line occurrence");
            if (m.length == 0 && (!regex || m.start == previousEmpty))
                return QStringLiteral("findAll: an empty literal occurrence, or two empty ones at one place");
            if (!regex) {
                const QStringView found = QStringView(line).mid(m.start, m.length);
                if (found.compare(pattern, cs) != 0)
                    return QStringLiteral("findAll: a literal occurrence that is not the search text");
                if (options.wholeWord && ((m.start > 0 && !isWordBreakChar(line.at(m.start - 1))) ||
                                          (m.end() < line.size() && !isWordBreakChar(line.at(m.end())))))
                    return QStringLiteral("findAll: a whole-word occurrence inside a word");
            }
            previousEnd = m.end();
            previousEmpty = m.length == 0 ? m.start : -1;
            // The replacement text can always be built.
            (void)matcher.replacementFor(m, QStringLiteral("[$1${2}$&\\$]"));
        }
        *total += matches.size();
    }
    return QString();
}

SearchSelection selectionFrom(const QStringList &lines, const unsigned char *b)
{
    SearchSelection sel;
    if (lines.isEmpty())
        return sel;
    sel.mode = SearchSelection::Mode(b[0] % 3);
    TextPos a{int(b[1] % lines.size()), 0};
    a.column = int(b[2] % (lines.at(a.line).size() + 1));
    TextPos c{int(b[3] % lines.size()), 0};
    c.column = int(b[4] % (lines.at(c.line).size() + 1));
    sel.start = qMin(a, c);
    sel.end = qMax(a, c);
    sel.leftColumn = qMin(b[2], b[4]);
    sel.rightColumn = qMax(b[2], b[4]);
    return sel;
}

} // namespace

QString search(QByteArrayView input)
{
    constexpr qsizetype kHeader = 7;
    if (input.size() < kHeader)
        return QString();
    const auto *head = reinterpret_cast<const unsigned char *>(input.data());
    SearchOptions options;
    options.matchCase = head[0] & 1;
    options.wholeWord = head[0] & 2;
    options.backwards = head[0] & 4;
    options.entireScope = head[0] & 8;
    options.selectedOnly = head[0] & 16;
    const bool regex = head[0] & 32;
    options.prompt = head[0] & 64;
    options.replace = options.replaceAll = head[0] & 128;
    const unsigned answers = head[1];

    // pattern NUL replacement NUL text
    const QByteArrayView rest = input.sliced(kHeader);
    const qsizetype nul1 = rest.indexOf('\0');
    const qsizetype nul2 = nul1 < 0 ? -1 : rest.sliced(nul1 + 1).indexOf('\0');
    const QString pattern = QString::fromUtf8(nul1 < 0 ? rest : rest.first(nul1));
    const QString replacement =
        nul1 < 0 ? QString()
                 : QString::fromUtf8(nul2 < 0 ? rest.sliced(nul1 + 1) : rest.sliced(nul1 + 1, nul2));
    const QByteArray text = nul2 < 0 ? QByteArray() : rest.sliced(nul1 + 1 + nul2 + 1).toByteArray();
    if (regex && pattern.size() > kMaxPattern)
        return QString();

    CheckedDocument doc;
    doc.lines = TextFile::decode(text).lines;
    doc.sel = selectionFrom(doc.lines, head + 2);
    const QStringList original = doc.lines;

    std::unique_ptr<SearchMatcher> matcher;
    if (regex) {
        auto re = std::make_unique<RegexMatcher>(pattern, options.matchCase);
        if (!re->isValid())
            return QString(); // the dialog reports the error; nothing is searched
        matcher = std::move(re);
    } else {
        matcher = std::make_unique<PlainMatcher>(pattern, options.matchCase, options.wholeWord);
    }
    qsizetype total = 0;
    const QString matchError = checkMatches(*matcher, original, pattern, regex, options, &total);
    if (!matchError.isEmpty())
        return matchError;

    int asked = 0;
    const ReplacePrompt prompt = [&](const QString &, const QString &, int, int) {
        const int k = asked++;
        return k >= 4 ? ReplaceAnswer::ReplaceAll : ReplaceAnswer((answers >> (2 * k)) & 3);
    };
    const int count = SearchEngine::run(doc, pattern, replacement, options, *matcher, prompt);
    if (!doc.violation.isEmpty())
        return doc.violation;
    if (doc.undoDepth != 0)
        return QStringLiteral("undo actions left open");
    if (count < 0 || count > total)
        return QStringLiteral("%1 occurrences counted, %2 in the text").arg(count).arg(total);
    // An empty search text finds nothing, not the empty occurrences between
    // the characters.
    if (pattern.isEmpty()) {
        return count != 0 || doc.shown != 0 || doc.lines != original
                   ? QStringLiteral("an empty search text found something")
                   : QString();
    }

    if (!options.replace) {
        // A search stops at the first occurrence and shows it.
        if (count > 1 || doc.shown != count || doc.lines != original)
            return QStringLiteral("a search without replace changed the text or went on");
        if (count == 1 && !regex && options.matchCase && doc.lastShown != pattern)
            return QStringLiteral("the occurrence shown is not the search text");
        return QString();
    }
    const bool whole = options.entireScope && !options.selectedOnly && !options.prompt;
    if (whole && count != total)
        return QStringLiteral("replace-all over the whole text: %1 of %2 occurrences").arg(count).arg(total);
    // Literal, case-sensitive replace-all forwards: the same as replacing in
    // each line with QString::replace, the replacement's line breaks (CR LF,
    // CR or LF) becoming the document's.
    if (whole && !regex && options.matchCase && !options.wholeWord && !options.backwards) {
        QString inserted = replacement;
        inserted.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QStringList expected;
        for (const QString &line : original)
            expected += QString(line).replace(pattern, inserted, Qt::CaseSensitive).split(QLatin1Char('\n'));
        if (expected != doc.lines)
            return QStringLiteral("replace-all differs from QString::replace");
    }
    return QString();
}

} // namespace FuzzChecks
