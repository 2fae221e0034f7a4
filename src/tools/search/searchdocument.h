#pragma once

#include "searchtypes.h"

#include <QString>

// The text the search engine works on, and what it may do to the editor that
// shows it. Lines and columns are 0-based; columns are QString indexes.
class SearchDocument
{
public:
    virtual ~SearchDocument() = default;

    virtual int lineCount() const = 0;
    // The line without its line break.
    virtual QString lineText(int line) const = 0;
    virtual SearchSelection selection() const = 0;
    // Column-mode selections: the index in line of the character at the given
    // display column (tabs expanded); past the end gives the line's length.
    virtual int indexForDisplayColumn(int line, int column) const
    {
        Q_UNUSED(line);
        return column;
    }

    // Selects an occurrence, scrolls its line into the middle of the view when
    // it is not visible, and puts the caret at its end or its start.
    virtual void showOccurrence(int line, int start, int end, bool caretAtEnd) = 0;
    // Replaces the characters [start, end) of line by text, in which LF stands
    // for the document's line break; the caller groups undo steps.
    virtual void replaceText(int line, int start, int end, const QString &text) = 0;
    // Collapses the selection to the caret at (line, column).
    virtual void setCaret(int line, int column) = 0;

    virtual void beginUndoAction() = 0;
    virtual void endUndoAction() = 0;
};
