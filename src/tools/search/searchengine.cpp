#include "searchengine.h"

#include <optional>

namespace {

struct Range {
    TextPos start;
    TextPos end;
    bool columnBlock = false;
    int leftColumn = 0;
    int rightColumn = 0;
};

TextPos documentEnd(const SearchDocument &doc)
{
    const int last = doc.lineCount() - 1;
    return TextPos{last, int(doc.lineText(last).size())};
}

Range searchRange(const SearchDocument &doc, const SearchOptions &options)
{
    const SearchSelection sel = doc.selection();
    Range range;
    if (options.selectedOnly && !sel.isEmpty()) {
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
    range.start = TextPos{0, 0};
    range.end = documentEnd(doc);
    if (!options.entireScope) {
        if (options.backwards)
            range.end = sel.start;
        else
            range.start = sel.end;
    }
    return range;
}

class Run
{
public:
    Run(SearchDocument &doc, const QString &s, const QString &r, const SearchOptions &o,
        const SearchMatcher &m, const ReplacePrompt &p)
        : doc(doc), search(s), replace(r), options(o), matcher(m), prompt(p), prompting(o.prompt && p)
    {
        if (options.replace && !prompting)
            openGroup();
    }

    int go()
    {
        const Range range = searchRange(doc, options);
        if (range.end < range.start)
            return finish();
        const int step = options.backwards ? -1 : 1;
        const int first = options.backwards ? range.end.line : range.start.line;
        const int last = options.backwards ? range.start.line : range.end.line;
        for (int line = first;; line += step) {
            if (!searchLine(range, line))
                return finish();
            if (line == last)
                break;
        }
        return finish();
    }

private:
    // False when the run ends on this line.
    bool searchLine(const Range &range, int line)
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

        // lo and hi, like the matches, are positions in the line as it was read;
        // comparing there is the same as moving the range's end with each
        // replacement before it.
        const qsizetype n = matches.size();
        int shift = 0; // forwards: how far replacements so far moved the rest of the line
        for (qsizetype k = 0; k < n; ++k) {
            const LineMatch &m = matches[options.backwards ? n - 1 - k : k];
            if (m.start < lo || m.end() > hi)
                continue;
            ++count;
            const int start = m.start + shift;
            const int end = m.end() + shift;
            if (!options.replace) {
                doc.showOccurrence(line, start, end, !options.backwards);
                return false;
            }
            if (prompting) {
                flushCaret();
                doc.showOccurrence(line, start, end, !options.backwards);
                const ReplaceAnswer answer = prompt(search, replace, line, start);
                if (answer == ReplaceAnswer::Cancel)
                    return false;
                if (answer == ReplaceAnswer::Skip)
                    continue;
                if (answer == ReplaceAnswer::ReplaceAll) {
                    prompting = false;
                    openGroup();
                }
            }
            const QString replacement = matcher.replacementFor(m, replace);
            if (!prompting && !options.backwards) {
                // Replacing all: the line's replacements are collected and
                // written to the editor at once.
                if (!batch.active)
                    batch = {true, m.start, shift, QString()};
                else
                    batch.text += QStringView(text).mid(batch.endOrig, m.start - batch.endOrig);
                batch.text += replacement;
                batch.endOrig = m.end();
            } else {
                if (!groupOpen)
                    doc.beginUndoAction();
                doc.replaceText(line, start, end, replacement);
                if (!groupOpen)
                    doc.endUndoAction();
            }
            if (options.backwards) {
                caret = TextPos{line, start};
            } else {
                const int diff = int(replacement.size()) - (end - start);
                shift += diff;
                caret = TextPos{line, start + int(replacement.size())};
            }
        }
        flushBatch(line);
        return true;
    }

    // Collected replacements of one line: original columns startOrig to
    // endOrig become text; shift is how far earlier replacements on the line
    // had moved them.
    struct Batch {
        bool active = false;
        int startOrig = 0;
        int shift = 0;
        QString text;
        int endOrig = 0;
    };

    void flushBatch(int line)
    {
        if (!batch.active)
            return;
        doc.replaceText(line, batch.startOrig + batch.shift, batch.endOrig + batch.shift, batch.text);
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
        flushCaret();
        if (groupOpen)
            doc.endUndoAction();
        groupOpen = false;
        return count;
    }

    Batch batch;
    SearchDocument &doc;
    const QString &search;
    const QString &replace;
    const SearchOptions &options;
    const SearchMatcher &matcher;
    const ReplacePrompt &prompt;
    bool prompting;
    bool groupOpen = false;
    int count = 0;
    std::optional<TextPos> caret; // where the last replacement left the caret
};

} // namespace

int SearchEngine::run(SearchDocument &doc, const QString &searchText, const QString &replaceText,
                      const SearchOptions &options, const SearchMatcher &matcher, const ReplacePrompt &prompt)
{
    if (searchText.isEmpty() || doc.lineCount() == 0)
        return 0;
    return Run(doc, searchText, replaceText, options, matcher, prompt).go();
}
