#include "todotracking.h"

namespace {

int findEqualLine(const LineSource &editor, int from, const QString &text)
{
    const int count = editor.lineCount();
    for (int n = from; n <= count; ++n) {
        if (editor.lineText(n) == text)
            return n;
    }
    for (int n = qMin(from, count); n >= 1; --n) {
        if (editor.lineText(n) == text)
            return n;
    }
    return 0;
}

bool trackEntries(TodoStore &store, const LineSource &editor, const TodoSnapshot &snapshot)
{
    bool moved = false;
    const int editorLines = editor.lineCount();
    const int count = store.count();
    for (int i = 0; i < count; ++i) {
        int l = 0;
        if (!store.entryLine(i, &l))
            continue;
        if (l < 1 || l > snapshot.lineCount())
            continue;
        // An entry past the editor's end (lines were removed below it) is
        // looked for above.
        const QString &old = snapshot.line(l);
        if (l <= editorLines && editor.lineText(l) == old)
            continue;
        const int found = findEqualLine(editor, l, old);
        TodoEntry e;
        if (found > 0 && found != l && store.entry(i, &e)) {
            store.setTodo(i, e.desc, found, e.priority, e.done);
            moved = true;
        }
    }
    return moved;
}

// The line an entry on line l of the old text has after change, when l lies
// in the changed range: the nearest new line of the range that still holds
// its old text, else the same line when the range still reaches it, else the
// range's last line (its own line was deleted). An entry that then lies past
// the end of the document keeps its number.
int lineInChangedRange(const LineSource &editor, const LineChange &change, int l, const QString &old)
{
    const int first = change.firstLine;
    const int last = first + change.newCount - 1;
    int best = 0;
    for (int n = first; n <= last; ++n) {
        if (editor.lineText(n) == old && (best == 0 || qAbs(n - l) < qAbs(best - l)))
            best = n;
    }
    if (best > 0)
        return best;
    if (l <= last || l > editor.lineCount())
        return l;
    return qMax(1, last);
}

// The tracking of a change whose range is known: entries before the range
// stay, entries behind it move by the number of lines added or removed, and
// entries inside it are placed by lineInChangedRange(). Only the lines of the
// range are read from the editor.
bool trackChange(TodoStore &store, const LineSource &editor, const TodoSnapshot &snapshot,
                 const LineChange &change)
{
    bool moved = false;
    const int oldEnd = change.firstLine + change.oldCount; // first old line behind the range
    const int shift = change.newCount - change.oldCount;
    const int snapshotLines = snapshot.lineCount();
    const int count = store.count();
    for (int i = 0; i < count; ++i) {
        int l = 0;
        if (!store.entryLine(i, &l) || l < change.firstLine || l > snapshotLines)
            continue;
        const int to = l >= oldEnd ? l + shift : lineInChangedRange(editor, change, l, snapshot.line(l));
        TodoEntry e;
        if (to != l && store.entry(i, &e)) {
            store.setTodo(i, e.desc, to, e.priority, e.done);
            moved = true;
        }
    }
    return moved;
}

template <typename Track, typename Refresh> bool run(TodoStore &store, Track track, Refresh refreshSnapshot)
{
    bool moved = false;
    store.deferSaves();
    try {
        moved = track();
    } catch (...) {
        refreshSnapshot();
        store.commitSaves();
        throw;
    }
    refreshSnapshot();
    store.commitSaves();
    return moved;
}

} // namespace

bool updateTodos(TodoStore &store, const LineSource &editor, TodoSnapshot &snapshot, const LineChange &change)
{
    if (!snapshot.fits(change, editor.lineCount()))
        return updateTodos(store, editor, snapshot);
    // An edit inside one line that adds and removes no line break (typing)
    // moves no entry: the entries on it keep their line, all others are
    // outside the range and not shifted. Only that line of the snapshot is
    // read again; the entries are not looked at.
    if (change.oldCount == 1 && change.newCount == 1) {
        snapshot.apply(change, editor);
        return false;
    }
    return run(
        store, [&] { return trackChange(store, editor, snapshot, change); },
        [&] { snapshot.apply(change, editor); });
}

bool updateTodos(TodoStore &store, const LineSource &editor, TodoSnapshot &snapshot)
{
    return run(
        store, [&] { return trackEntries(store, editor, snapshot); }, [&] { snapshot.assign(editor); });
}

bool restoreSavedLines(TodoStore &store, const TodoSnapshot &snapshot, const SavedLineMap &map)
{
    bool moved = false;
    store.deferSaves();
    if (map.isExact()) {
        const int count = store.count();
        for (int i = 0; i < count; ++i) {
            int l = 0;
            TodoEntry e;
            if (!store.entryLine(i, &l) || l < 1 || l > snapshot.lineCount())
                continue;
            const int to = map.savedLine(l);
            if (to != l && store.entry(i, &e)) {
                store.setTodo(i, e.desc, to, e.priority, e.done);
                moved = true;
            }
        }
    } else {
        // The changes are not known one by one: the lines that the two texts
        // share at their start and at their end stay matched, and the part
        // between them is one changed range.
        const QStringList &now = snapshot.lines();
        const QStringList &saved = map.savedLines();
        const qsizetype shorter = qMin(now.size(), saved.size());
        qsizetype head = 0;
        while (head < shorter && now[head] == saved[head])
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && now[now.size() - 1 - tail] == saved[saved.size() - 1 - tail])
            ++tail;
        const LineChange change{int(head) + 1, int(now.size() - head - tail),
                                int(saved.size() - head - tail)};
        moved = trackChange(store, StringListLines(saved), snapshot, change);
    }
    store.commitSaves();
    return moved;
}
