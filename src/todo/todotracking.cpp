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

template <typename Refresh>
bool run(TodoStore &store, const LineSource &editor, TodoSnapshot &snapshot, Refresh refreshSnapshot)
{
    bool moved = false;
    store.deferSaves();
    try {
        moved = trackEntries(store, editor, snapshot);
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
    return run(store, editor, snapshot, [&] { snapshot.apply(change, editor); });
}

bool updateTodos(TodoStore &store, const LineSource &editor, TodoSnapshot &snapshot)
{
    return run(store, editor, snapshot, [&] { snapshot.assign(editor); });
}
