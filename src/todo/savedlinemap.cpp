/*
 * Maps a line back to the saved text by undoing the recorded changes, newest first.
 */
#include "savedlinemap.h"

void SavedLineMap::reset(const TodoSnapshot &saved)
{
    m_saved = saved;
    m_changes.clear();
    m_exact = true;
}

void SavedLineMap::reset(const QStringList &savedLines)
{
    TodoSnapshot saved;
    saved.assign(savedLines);
    reset(saved);
}

void SavedLineMap::record(const LineChange &change)
{
    // A change that keeps the number of lines keeps every line where it is.
    if (change.oldCount != change.newCount)
        m_changes.append(change);
}

int SavedLineMap::savedLine(int line) const
{
    // Each change counts lines as they stood when it was made, so later ones must be undone before
    // it.
    for (auto it = m_changes.crbegin(); it != m_changes.crend(); ++it) {
        const LineChange &c = *it;
        if (line < c.firstLine)
            continue;
        if (line >= c.firstLine + c.newCount)
            line += c.oldCount - c.newCount;
        else if (c.oldCount > 0)
            line = c.firstLine + qMin(line - c.firstLine, c.oldCount - 1);
        else
            line = c.firstLine;
    }
    return line;
}
