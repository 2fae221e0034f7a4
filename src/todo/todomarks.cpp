#include "todomarks.h"

#include "todo/todostore.h"

#include <Qsci/qsciscintilla.h>

namespace {
// Bits 20 to 22, or 0x700000. Searching and comparing through this mask leaves the editor's other
// markers alone.
constexpr unsigned MarkMask =
    (1u << TodoMarks::LowMarker) | (1u << TodoMarks::NormalMarker) | (1u << TodoMarks::HighMarker);
}

TodoMarks::TodoMarks(QsciScintilla *editor) : editor_(editor)
{
    for (int priority = TodoPriority::Low; priority <= TodoPriority::High; ++priority) {
        const int marker = markerFor(priority);
        editor_->markerDefine(QsciScintilla::Background, marker);
        editor_->setMarkerBackgroundColor(editorColour(priority), marker);
    }
}

QColor TodoMarks::editorColour(int priority)
{
    switch (priority) {
    case TodoPriority::Low:
        return QColor(234, 238, 234);
    case TodoPriority::High:
        return QColor(253, 253, 219);
    default:
        return QColor(231, 235, 239);
    }
}

// Unknown priorities count as normal, matching editorColour().
int TodoMarks::markerFor(int priority)
{
    switch (priority) {
    case TodoPriority::Low:
        return LowMarker;
    case TodoPriority::High:
        return HighMarker;
    default:
        return NormalMarker;
    }
}

void TodoMarks::update(const TodoStore &store)
{
    const int lines = editor_->lines();
    QHash<int, int> wanted; // 0-based editor line -> marker
    const int count = store.count();
    for (int i = 0; i < count; ++i) {
        TodoEntry e;
        if (store.entry(i, &e) && e.line >= 1 && e.line <= lines)
            wanted.insert(e.line - 1, markerFor(e.priority)); // a later index overrides
    }

    // The search answers -1 when no marked line is left. It resumes one line further on, so
    // changes to the current line cannot make it repeat.
    for (int line = editor_->markerFindNext(0, MarkMask); line >= 0;
         line = editor_->markerFindNext(line + 1, MarkMask)) {
        const unsigned have = unsigned(editor_->markersAtLine(line)) & MarkMask;
        const auto it = wanted.constFind(line);
        const unsigned want = it == wanted.constEnd() ? 0u : 1u << it.value();
        for (const int marker : {LowMarker, NormalMarker, HighMarker}) {
            if ((have & (1u << marker)) && !(want & (1u << marker)))
                editor_->markerDelete(line, marker);
        }
        // Scintilla would stack a second copy of a marker that is already there. A line going from
        // low to high loses marker 20 above and gains 22 here.
        if (want && !(have & want))
            editor_->markerAdd(line, it.value());
        // Settled lines leave the table, so the last loop meets only lines that had none of the
        // three markers.
        if (it != wanted.constEnd())
            wanted.erase(it);
    }
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it)
        editor_->markerAdd(it.key(), it.value());
}
