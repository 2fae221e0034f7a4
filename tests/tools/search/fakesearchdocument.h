#pragma once

#include "tools/search/searchdocument.h"

#include <QList>
#include <QStringList>

// A document over a list of lines that records what the engine does to it:
// the selection, the caret and the undo steps (each outermost undo action
// with a change in it, and each change made outside an undo action, is one).
class FakeSearchDocument : public SearchDocument
{
public:
    explicit FakeSearchDocument(QStringList l) : lines(std::move(l)) {}

    int lineCount() const override { return int(lines.size()); }
    QString lineText(int line) const override { return lines.at(line); }
    SearchSelection selection() const override
    {
        SearchSelection s;
        s.mode = mode;
        s.start = qMin(anchor, caret);
        s.end = qMax(anchor, caret);
        s.leftColumn = qMin(anchor.column, caret.column);
        s.rightColumn = qMax(anchor.column, caret.column);
        return s;
    }
    void showOccurrence(int line, int start, int end, bool caretAtEnd) override
    {
        anchor = TextPos{line, caretAtEnd ? start : end};
        caret = TextPos{line, caretAtEnd ? end : start};
    }
    // LF in text ends a line.
    void replaceText(int line, int start, int end, const QString &text) override
    {
        const QString rest = lines[line].mid(end);
        const QStringList pieces = (lines[line].left(start) + text).split(QLatin1Char('\n'));
        lines[line] = pieces.first();
        for (qsizetype i = 1; i < pieces.size(); ++i)
            lines.insert(line + i, pieces[i]);
        const int last = line + int(pieces.size()) - 1;
        anchor = caret = TextPos{last, int(lines[last].size())};
        lines[last] += rest;
        if (depth == 0)
            ++undoSteps;
        else
            changedInGroup = true;
    }
    void setCaret(int line, int column) override { anchor = caret = TextPos{line, column}; }
    void beginUndoAction() override
    {
        if (depth++ == 0)
            changedInGroup = false;
    }
    void endUndoAction() override
    {
        if (--depth == 0 && changedInGroup)
            ++undoSteps;
    }

    void select(TextPos a, TextPos c) { anchor = a, caret = c; }
    bool hasSelection() const { return anchor != caret; }

    QStringList lines;
    SearchSelection::Mode mode = SearchSelection::Mode::Stream;
    TextPos anchor;
    TextPos caret;
    int depth = 0;
    bool changedInGroup = false;
    int undoSteps = 0;
};
