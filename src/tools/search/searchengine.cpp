#include "searchengine.h"

#include <optional>

namespace {

struct Range {
    TextPos start;
    TextPos end;
    bool columnBlock = false;
    int leftColumn = 0;
    int rightColumn = 0;
    // Where the search starts when it starts at the caret: an empty
    // occurrence there is the one found last, not a next one.
    std::optional<TextPos> caret;
};

TextPos documentEnd(const SearchDocument &doc)
{
    const int last = doc.lineCount() - 1;
    return TextPos{last, int(doc.lineText(last).size())};
}

Range selectionRange(const SearchDocument &doc, const SearchSelection &sel)
{
    Range range;
    switch (sel.mode) {
    case SearchSelection::Mode::Stream:
        range.start = sel.start;
        range.end = sel.end;
        break;
    case SearchSelection::Mode::Lines:
        range.start = TextPos{sel.start.line, 0};
        range.end = TextPos{sel.end.line, int(doc.lineText(sel.end.line).size())};
        break;
    case SearchSelection::Mode::Column:
        range.start = TextPos{sel.start.line, 0};
        range.end = TextPos{sel.end.line, int(doc.lineText(sel.end.line).size())};
        if (sel.rightColumn - sel.leftColumn >= 1) {
            range.columnBlock = true;
            range.leftColumn = sel.leftColumn;
            range.rightColumn = sel.rightColumn;
        }
        break;
    }
    return range;
}

Range searchRange(const SearchDocument &doc, const SearchOptions &options)
{
    const SearchSelection sel = doc.selection();
    if (options.selectedOnly && options.keepScope) {
        // Inside the earlier selection, from the caret on.
        Range range = selectionRange(doc, options.scope);
        if (options.backwards) {
            range.end = qMin(range.end, sel.start);
            range.caret = sel.start;
        } else {
            range.start = qMax(range.start, sel.end);
            range.caret = sel.end;
        }
        return range;
    }
    if (options.selectedOnly && !sel.isEmpty())
        return selectionRange(doc, sel);
    Range range;
    range.start = TextPos{0, 0};
    range.end = documentEnd(doc);
    if (!options.entireScope) {
        if (options.backwards) {
            range.end = sel.start;
            range.caret = sel.start;
        } else {
            range.start = sel.end;
            range.caret = sel.end;
        }
    }
    return range;
}

// Line breaks of a replacement as the engine hands them to the document.
QString withPlainBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

class Run
{
public:
    Run(SearchDocument &doc, const QString &s, const QString &r, const SearchOptions &o,
        const SearchMatcher &m, const ReplacePrompt &p, const SearchProgress &progress)
        : doc(doc), search(s), replace(r), options(o), matcher(m), prompt(p), progress(progress),
          prompting(o.prompt && p)
    {
        if (options.replace && !prompting)
            openGroup();
    }

    int go()
    {
        range = searchRange(doc, options);
        if (range.end < range.start)
            return finish();
        const int step = options.backwards ? -1 : 1;
        int line = options.backwards ? range.end.line : range.start.line;
        for (int done = 0;; ++done) {
            if (progress && !progress(done)) {
                stopped = true;
                return finish();
            }
            int added = 0;
            if (!searchLine(line, added))
                return finish();
            if (options.backwards) {
                if (line == range.start.line)
                    break;
            } else {
                // Lines that replacements inserted are not searched again;
                // the lines after them, and the range's end, moved down.
                line += added;
                range.end.line += added;
                if (line == range.end.line)
                    break;
            }
            line += step;
        }
        return finish();
    }

    bool wasStopped() const { return stopped; }

private:
    // False when the run ends on this line. added: the line breaks that
    // replacements inserted into it.
    bool searchLine(int line, int &added)
    {
        const QString text = doc.lineText(line); // the matches refer to it
        QList<LineMatch> matches = matcher.findAll(text);
        if (matches.isEmpty())
            return true;
        int lo = 0;
        int hi = int(text.size());
        if (range.columnBlock) {
            lo = doc.indexForDisplayColumn(line, range.leftColumn);
            hi = doc.indexForDisplayColumn(line, range.rightColumn);
        }
        if (line == range.start.line)
            lo = qMax(lo, range.start.column);
        if (line == range.end.line)
            hi = qMin(hi, range.end.column);
        const std::optional<int> caretColumn =
            range.caret && range.caret->line == line ? std::optional<int>(range.caret->column) : std::nullopt;

        // lo and hi, like the matches, are positions in the line as it was
        // read. Forwards, the rest of the line after the last replacement
        // stands on line + added, column c of the line as read at c + shift.
        const qsizetype n = matches.size();
        int shift = 0;
        for (qsizetype k = 0; k < n; ++k) {
            const LineMatch &m = matches[options.backwards ? n - 1 - k : k];
            if (m.start < lo || m.end() > hi)
                continue;
            // Find next does not stay on the empty occurrence it found last.
            if (!options.replace && m.length == 0 && caretColumn == m.start)
                continue;
            ++count;
            const int at = line + added;
            const int start = m.start + shift;
            const int end = m.end() + shift;
            if (!options.replace) {
                doc.showOccurrence(at, start, end, !options.backwards);
                return false;
            }
            if (prompting) {
                flushCaret();
                doc.showOccurrence(at, start, end, !options.backwards);
                const ReplaceAnswer answer = prompt(search, replace, at, start);
                if (answer == ReplaceAnswer::Cancel)
                    return false;
                if (answer == ReplaceAnswer::Skip)
                    continue;
                if (answer == ReplaceAnswer::ReplaceAll) {
                    prompting = false;
                    openGroup();
                }
            }
            const QString replacement = withPlainBreaks(matcher.replacementFor(m, replace));
            if (!prompting && !options.backwards) {
                // Replacing all: the line's replacements are collected and
                // written to the editor at once.
                if (!batch.active)
                    batch = {true, at, m.start, shift, QString()};
                else
                    batch.text += QStringView(text).mid(batch.endOrig, m.start - batch.endOrig);
                batch.text += replacement;
                batch.endOrig = m.end();
            } else {
                if (!groupOpen)
                    doc.beginUndoAction();
                doc.replaceText(at, start, end, replacement);
                if (!groupOpen)
                    doc.endUndoAction();
            }
            if (options.backwards) {
                caret = TextPos{line, start};
            } else {
                const qsizetype breaks = replacement.count(QLatin1Char('\n'));
                if (breaks == 0) {
                    shift += int(replacement.size()) - (end - start);
                } else {
                    added += int(breaks);
                    shift =
                        int(replacement.size() - replacement.lastIndexOf(QLatin1Char('\n')) - 1) - m.end();
                }
                caret = TextPos{line + added, m.end() + shift};
            }
        }
        flushBatch();
        return true;
    }

    // Collected replacements of one line: the columns startOrig to endOrig of
    // the line as read become text; they stand on line at, moved by shift.
    struct Batch {
        bool active = false;
        int line = 0;
        int startOrig = 0;
        int shift = 0;
        QString text;
        int endOrig = 0;
    };

    void flushBatch()
    {
        if (!batch.active)
            return;
        doc.replaceText(batch.line, batch.startOrig + batch.shift, batch.endOrig + batch.shift, batch.text);
        batch = Batch();
    }

    void openGroup()
    {
        doc.beginUndoAction();
        groupOpen = true;
    }

    void flushCaret()
    {
        if (caret) {
            doc.setCaret(caret->line, caret->column);
            caret.reset();
        }
    }

    int finish()
    {
        flushBatch();
        flushCaret();
        if (groupOpen)
            doc.endUndoAction();
        groupOpen = false;
        return count;
    }

    Batch batch;
    Range range;
    SearchDocument &doc;
    const QString &search;
    const QString &replace;
    const SearchOptions &options;
    const SearchMatcher &matcher;
    const ReplacePrompt &prompt;
    const SearchProgress &progress;
    bool prompting;
    bool groupOpen = false;
    bool stopped = false;
    int count = 0;
    std::optional<TextPos> caret; // where the last replacement left the caret
};

} // namespace

int SearchEngine::run(SearchDocument &doc, const QString &searchText, const QString &replaceText,
                      const SearchOptions &options, const SearchMatcher &matcher, const ReplacePrompt &prompt,
                      const SearchProgress &progress, bool *stopped)
{
    if (stopped)
        *stopped = false;
    if (searchText.isEmpty() || doc.lineCount() == 0)
        return 0;
    Run run(doc, searchText, replaceText, options, matcher, prompt, progress);
    const int count = run.go();
    if (stopped)
        *stopped = run.wasStopped();
    return count;
}
