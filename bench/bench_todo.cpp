// The editor's change handling for one keystroke with 1,000 TODO entries: the
// line tracking over a QsciScintilla, the snapshot patch and, when needed,
// the editor marks. Typed on a line without an entry, on a 2,000-line and on
// a 20,000-line document: the cost must not grow with the document.
#include "ratioreporter.h"
#include "todo/scintillalines.h"
#include "todo/todomarks.h"
#include "todo/todosnapshot.h"
#include "todo/todostore.h"
#include "todo/todotracking.h"

#include <QApplication>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>
#include <chrono>

namespace {

constexpr int Entries = 1000;

void BM_Keystroke(benchmark::State &state)
{
    const int lineCount = int(state.range(0));
    QStringList lines;
    lines.reserve(lineCount);
    for (int i = 1; i <= lineCount; ++i)
        lines.append(
            QStringLiteral("<tr><td>row %1</td><td><a action=\"bypass -h npc_%1\">x</a></td></tr>").arg(i));
    QsciScintilla editor;
    editor.setText(lines.join(u'\n'));

    QTemporaryDir dir;
    TodoStore store;
    const int step = lineCount / Entries;
    for (int i = 0; i < Entries; ++i)
        store.addTodo(QStringLiteral("entry %1").arg(i), 1 + i * step, i % 3, false);
    store.saveTodo(dir.filePath("page.htm.todo")); // bound, as for a saved document
    TodoMarks marks(&editor);
    marks.update(store);
    ScintillaLines source(&editor);
    TodoSnapshot snapshot;
    snapshot.assign(source);

    const int typedLine = lineCount / 2 + step / 2; // 0-based; carries no entry
    const int column = 10;
    auto handleChange = [&] {
        const LineChange change = LineChange::fromEdit(typedLine + 1, 0);
        if (updateTodos(store, source, snapshot, change) || change.oldCount != change.newCount)
            marks.update(store);
    };
    // Only the change handling is timed: the editor's own insertion grows with
    // the document inside QScintilla and is not part of the handler.
    using Clock = std::chrono::steady_clock;
    const int position = editor.positionFromLineIndex(typedLine, column);
    for (auto _ : state) {
        editor.insertAt(QStringLiteral("x"), typedLine, column); // type a character
        const auto t0 = Clock::now();
        handleChange();
        const auto t1 = Clock::now();
        editor.SendScintilla(QsciScintilla::SCI_DELETERANGE, position, 1L); // and take it back
        const auto t2 = Clock::now();
        handleChange();
        const auto t3 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count() / 2);
    }
    if (snapshot.lines().size() != lineCount)
        state.SkipWithError("snapshot out of step");
}

// A fixed number of keys: the handler takes microseconds, and a minimum time
// of it would need so many keys that the untimed insertions take many minutes.
BENCHMARK(BM_Keystroke)
    ->Arg(2000)
    ->Arg(20000)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runWithRatios(argc, argv,
                         {{"BM_Keystroke/20000/iterations:2000/manual_time",
                           "BM_Keystroke/2000/iterations:2000/manual_time"}});
}
