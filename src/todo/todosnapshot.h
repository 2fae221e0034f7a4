#pragma once

#include "todo/linesource.h"

#include <QStringList>

// One change of the document as the line tracking sees it: lines firstLine ..
// firstLine + oldCount - 1 of the previous text were replaced by newCount
// lines, which now stand at firstLine .. firstLine + newCount - 1. Lines are
// numbered from 1.
//
// With QScintilla (0-based lines) an insertion of text at line l that adds k
// line breaks is fromEdit(l + 1, k); a deletion that removes k line breaks,
// reported at line l after the deletion, is fromEdit(l + 1, -k). Typing one
// character is fromEdit(l + 1, 0). Several changes made one after the other
// combine into one with merge(), for instance while the change handling is
// switched off during a paste.
struct LineChange {
    int firstLine = 1;
    int oldCount = 0;
    int newCount = 0;

    static LineChange fromEdit(int line, int linesAdded)
    {
        return {line, 1 + qMax(0, -linesAdded), 1 + qMax(0, linesAdded)};
    }
    // The single change that takes the text before *this to the text after
    // next, where next was made on the result of *this.
    LineChange merged(const LineChange &next) const;

    friend bool operator==(const LineChange &, const LineChange &) = default;
};

// The editor snapshot: the document's lines as they were at the end of the
// last line-tracking run. The tracking compares it with the editor to find
// where each entry's line went.
//
// Refill it whole when the editor receives a whole new text (New, Open) with
// assign() or assignText(); after an edit, patch only the changed range with
// apply(), which reads the new lines from the editor. updateTodos
// (todotracking.h) does the patching itself at the end of each run.
class TodoSnapshot
{
public:
    void assign(const QStringList &lines) { setLines(lines); }
    void assign(const LineSource &editor);
    // The editor's whole text, split into lines when they are first asked
    // for: a document that is opened and not edited never pays for them.
    void assignText(const QString &text);
    void clear() { setLines({}); }

    // Replaces lines change.firstLine .. firstLine + oldCount - 1 by the
    // editor's lines firstLine .. firstLine + newCount - 1. A change that does
    // not fit the snapshot, or after which the snapshot and the editor differ
    // in length, refills the snapshot whole, so it never stays out of step.
    void apply(const LineChange &change, const LineSource &editor);
    // Whether change describes how this snapshot became a text of
    // editorLines lines.
    bool fits(const LineChange &change, int editorLines) const;
    // The same with the new lines given.
    void replaceLines(int firstLine, int oldCount, const QStringList &newLines);

    int lineCount() const { return int(lines().size()); }
    const QString &line(int n) const { return lines().at(n - 1); } // 1-based
    const QStringList &lines() const;

private:
    void setLines(const QStringList &lines);

    mutable QStringList lines_;
    mutable QString text_; // not yet split into lines_ while unsplit_
    mutable bool unsplit_ = false;
};
