#pragma once

#include "todo/todosnapshot.h"

#include <QList>
#include <QStringList>

// Where the lines of the tracked text stand in the document as it was last
// read from or written to disk. The line tracking's changes are recorded as
// they are followed; when the user then discards the document's changes, the
// TODO entries go back to the lines they have on disk (restoreSavedLines in
// todotracking.h), so that the side file matches the document again.
//
// Changes followed by their range map back exactly. Once a change was
// followed without a range, the map falls back on comparing the texts.
class SavedLineMap
{
public:
    // The document on disk is now the given text, the tracked text (a copy
    // of the snapshot costs nothing, nor splits its text into lines).
    void reset(const TodoSnapshot &saved);
    void reset(const QStringList &savedLines);
    // A change the tracking followed by its range.
    void record(const LineChange &change);
    // A change the tracking followed without knowing its range.
    void recordUnknown() { m_exact = false; }

    bool isExact() const { return m_exact; }
    // The line on disk of line of the tracked text; exact maps only. A line
    // inside a changed range goes to the same line of the old range, or to
    // its last line; a line that was inserted goes to the line it was
    // inserted before.
    int savedLine(int line) const;
    const QStringList &savedLines() const { return m_saved.lines(); }

private:
    TodoSnapshot m_saved;
    QList<LineChange> m_changes; // only those that changed the number of lines
    bool m_exact = true;
};
