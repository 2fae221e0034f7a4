// Replace-all without prompt as the editor runs it (search engine, QScintilla
// adapter, one undo action, target replacement), and the engine alone over
// lines in memory, against QString::replace of the same text. Documents of
// 5 MB with 100,000 and 200,000 occurrences, and 10 MB with 200,000.
//
// In the main window: the undo and the redo of a replace-all against the
// replace-all itself, each with the change handling that follows (title,
// TODO line tracking), in documents of 200 KB, 1 MB and 5 MB.
#include "app/codeeditor.h"
#include "app/mainwindow.h"
#include "benchenvironment.h"
#include "preview/previewhost.h"
#include "ratioreporter.h"
#include "tools/search/scintillasearchdocument.h"
#include "tools/search/searchcontroller.h"
#include "tools/search/searchengine.h"
#include "tools/search/searchmatcher.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString kSearch = QStringLiteral("needle");
const QString kReplace = QStringLiteral("pin");

// Lines of about 100 characters; `occurrences` spread evenly over `bytes`.
QStringList makeDocument(int occurrences, int bytes)
{
    // A line is 98 characters plus CR LF, so 100 bytes each: 5,000,000 bytes give 50,000 lines.
    const int lineCount = bytes / 100;
    QStringList lines;
    lines.reserve(lineCount);
    const QString filler = QStringLiteral("<td><font color=\"LEVEL\">Some text of a dialog page</font></td>");
    long long placed = 0;
    for (int i = 0; i < lineCount; ++i) {
        QString line = QStringLiteral("<tr>");
        // The running total due by the end of line i, so the last line reaches exactly
        // `occurrences`, whatever the rounding. With 200,000 in 50,000 lines it rises by 4 a line.
        // The product reaches 10,000,000,000 there, too much for an int, hence the cast before
        // multiplying.
        const long long target = (long long)(i + 1) * occurrences / lineCount;
        while (placed < target) {
            line += QStringLiteral("<td>needle</td>");
            ++placed;
        }
        // The filler has 62 characters and left() cuts the last copy to fit: after two occurrences
        // the line has 34, so it takes one whole filler and 2 characters more. The filler must not
        // contain the search word, or the counts checked below would be wrong.
        while (line.size() < 98)
            line += filler.left(98 - line.size());
        lines.append(line);
    }
    return lines;
}

// Keeps the lines in a plain list and leaves selection, caret, display and undo empty, so that
// BM_Engine times the engine without an editor's work.
class MemoryDocument : public SearchDocument
{
public:
    explicit MemoryDocument(QStringList l) : lines(std::move(l)) {}
    int lineCount() const override { return int(lines.size()); }
    QString lineText(int line) const override { return lines.at(line); }
    SearchSelection selection() const override { return {}; }
    void showOccurrence(int, int, int, bool) override {}
    void replaceText(int line, int start, int end, const QString &text) override
    {
        // `end` is exclusive, while QString::replace takes a length.
        lines[line].replace(start, end - start, text);
    }
    void setCaret(int, int) override {}
    void beginUndoAction() override {}
    void endUndoAction() override {}
    QStringList lines;
};

SearchOptions replaceAllOptions()
{
    SearchOptions o;
    o.entireScope = o.replace = o.replaceAll = true;
    return o;
}

void BM_Editor(benchmark::State &state, int occurrences, int bytes)
{
    const QString text = makeDocument(occurrences, bytes).join(QStringLiteral("\r\n"));
    QsciScintilla editor;
    editor.setUtf8(true);
    const PlainMatcher matcher(kSearch, false, false);
    for (auto _ : state) {
        state.PauseTiming();
        editor.setText(text);
        // Drops the undo history of the load and of the previous round, so that it does not pile
        // up over the iterations.
        editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        ScintillaSearchDocument doc(&editor);
        state.ResumeTiming();
        const int n = SearchEngine::run(doc, kSearch, kReplace, replaceAllOptions(), matcher);
        // A run that missed occurrences would look fast, so a wrong count makes the result an
        // error.
        if (n != occurrences)
            state.SkipWithError("wrong count");
    }
}

void BM_Engine(benchmark::State &state, int occurrences, int bytes)
{
    const QStringList lines = makeDocument(occurrences, bytes);
    const PlainMatcher matcher(kSearch, false, false);
    for (auto _ : state) {
        state.PauseTiming();
        MemoryDocument doc(lines);
        // The copy above still shares its list with `lines`. Detaching here keeps copying the list
        // out of the measured time; the strings themselves stay shared until the first replacement
        // in each.
        doc.lines.detach();
        state.ResumeTiming();
        const int n = SearchEngine::run(doc, kSearch, kReplace, replaceAllOptions(), matcher);
        if (n != occurrences)
            state.SkipWithError("wrong count");
    }
}

void BM_Baseline(benchmark::State &state, int occurrences, int bytes)
{
    const QString text = makeDocument(occurrences, bytes).join(QStringLiteral("\r\n"));
    for (auto _ : state) {
        state.PauseTiming();
        QString copy = text;
        // Forces the real copy of the text while the timer is paused; otherwise replace() would
        // make it inside the measured time.
        copy.detach();
        state.ResumeTiming();
        copy.replace(kSearch, kReplace, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(copy.constData());
    }
}

// Not owned: main() points it at its window before the benchmarks run and clears it afterwards.
MainWindow *g_main = nullptr;

// Runs what the editor's changes left for the event loop: the change
// handling after a bulk change.
void settle()
{
    // Handling one event may post further ones, which the later rounds pick up.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A fresh document without undo history, its change handling done.
void loadIntoMainWindow(const QString &text)
{
    g_main->editor()->setText(text);
    // With the load gone from the history, the next undo takes back the replace-all and not the
    // loading of the text.
    g_main->editor()->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    settle();
}

bool replaceAllInMainWindow(int occurrences)
{
    const PlainMatcher matcher(kSearch, false, false);
    const int n =
        SearchEngine::run(g_main->search()->document(), kSearch, kReplace, replaceAllOptions(), matcher);
    // Part of the result on purpose: callers that time this function also time the change handling
    // that follows the replacement.
    settle();
    return n == occurrences;
}

void BM_MainWindow_ReplaceAll(benchmark::State &state, int occurrences, int bytes)
{
    const QString text = makeDocument(occurrences, bytes).join(QStringLiteral("\r\n"));
    for (auto _ : state) {
        state.PauseTiming();
        loadIntoMainWindow(text);
        state.ResumeTiming();
        if (!replaceAllInMainWindow(occurrences)) {
            state.SkipWithError("wrong count");
            // SkipWithError does not leave the loop by itself.
            break;
        }
    }
}

// The Undo (or Redo) command as the menu runs it; the menu timer would have
// enabled it by the time the user gets there.
void runCommand(const char *name)
{
    QAction *command = g_main->action(QString::fromLatin1(name));
    // trigger() does nothing on a disabled action, and the benchmark would then time an empty
    // command.
    command->setEnabled(true);
    command->trigger();
    settle();
}

// steps: 1 undoes the replace-all; 2 undoes and redoes it, and only the redo
// is measured.
void BM_MainWindow_UndoRedo(benchmark::State &state, int occurrences, int bytes, int steps)
{
    const QString text = makeDocument(occurrences, bytes).join(QStringLiteral("\r\n"));
    for (auto _ : state) {
        state.PauseTiming();
        loadIntoMainWindow(text);
        // Untimed here, as it only prepares the state that the undo or redo starts from.
        if (!replaceAllInMainWindow(occurrences)) {
            state.SkipWithError("wrong count");
            break;
        }
        // A redo needs something undone first; this undo stays outside the measured time.
        if (steps == 2)
            runCommand("undo");
        state.ResumeTiming();
        runCommand(steps == 2 ? "redo" : "undo");
        state.PauseTiming();
        // The search word is back after an undo and gone after a redo. Fetching and scanning the
        // whole text is kept out of the measurement.
        const bool undone = g_main->editor()->text().contains(kSearch);
        // The timer has to run again before the body ends, since the next round begins by pausing
        // it.
        state.ResumeTiming();
        // With steps 1 the word must be found, with steps 2 it must not.
        if (undone != (steps == 1)) {
            state.SkipWithError("the text is not as it should be");
            break;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads these environment variables when the application is created, so they are set before
    // it.
    BenchEnvironment::prepareDisplay();
    // Must stay in a variable: the folder is deleted with this object. Declared before the window,
    // it is destroyed after it.
    const auto settings = BenchEnvironment::privateSettings();
    PreviewHost::registerSchemes();
    QApplication app(argc, argv);
    BenchEnvironment::nameProgram();
    MainWindow main;
    g_main = &main;
    main.show();
    std::vector<std::pair<std::string, std::string>> pairs;
    const struct {
        const char *name;
        int occurrences;
        int bytes;
    } sizes[] = {
        {"100k_5MB", 100000, 5000000}, {"200k_5MB", 200000, 5000000}, {"200k_10MB", 200000, 10000000}};
    for (const auto &s : sizes) {
        const std::string suffix = s.name;
        const int occ = s.occurrences, bytes = s.bytes;
        // The names built here must equal those in `pairs` letter for letter, as the ratios are
        // looked up by name; one that matches no run is printed as not measured.
        benchmark::RegisterBenchmark(("BM_Editor_" + suffix).c_str(), BM_Editor, occ, bytes)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Engine_" + suffix).c_str(), BM_Engine, occ, bytes)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Baseline_" + suffix).c_str(), BM_Baseline, occ, bytes)
            ->Unit(benchmark::kMillisecond);
        pairs.emplace_back("BM_Editor_" + suffix, "BM_Baseline_" + suffix);
        pairs.emplace_back("BM_Engine_" + suffix, "BM_Baseline_" + suffix);
    }
    // The two smaller documents hold 5 occurrences a line (10,000 in 2,000 lines), the largest 2.
    const struct {
        const char *name;
        int occurrences;
        int bytes;
    } undoSizes[] = {
        {"10k_200KB", 10000, 200000}, {"50k_1MB", 50000, 1000000}, {"100k_5MB", 100000, 5000000}};
    for (const auto &s : undoSizes) {
        const std::string suffix = s.name;
        const int occ = s.occurrences, bytes = s.bytes;
        const std::string replace = "BM_MainWindow_ReplaceAll_" + suffix;
        benchmark::RegisterBenchmark(replace.c_str(), BM_MainWindow_ReplaceAll, occ, bytes)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_MainWindow_Undo_" + suffix).c_str(), BM_MainWindow_UndoRedo, occ,
                                     bytes, 1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_MainWindow_Redo_" + suffix).c_str(), BM_MainWindow_UndoRedo, occ,
                                     bytes, 2)
            ->Unit(benchmark::kMillisecond);
        // Undo and redo share one baseline, the replace-all of the same size: a ratio above 1
        // means slower than the replacement itself.
        pairs.emplace_back("BM_MainWindow_Undo_" + suffix, replace);
        pairs.emplace_back("BM_MainWindow_Redo_" + suffix, replace);
    }
    // Runs everything registered above, so the window and g_main must be valid until it returns.
    const int code = runWithRatios(argc, argv, pairs);
    g_main = nullptr;
    return code;
}
