// Replace-all without prompt as the editor runs it (search engine, QScintilla
// adapter, one undo action, target replacement), and the engine alone over
// lines in memory, against QString::replace of the same text. Documents of
// 5 MB with 100,000 and 200,000 occurrences, and 10 MB with 200,000.
#include "ratioreporter.h"
#include "tools/search/scintillasearchdocument.h"
#include "tools/search/searchengine.h"
#include "tools/search/searchmatcher.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>

#include <memory>

namespace {

const QString kSearch = QStringLiteral("needle");
const QString kReplace = QStringLiteral("pin");

// Lines of about 100 characters; `occurrences` spread evenly over `bytes`.
QStringList makeDocument(int occurrences, int bytes)
{
    const int lineCount = bytes / 100;
    QStringList lines;
    lines.reserve(lineCount);
    const QString filler = QStringLiteral("<td><font color=\"LEVEL\">Some text of a dialog page</font></td>");
    long long placed = 0;
    for (int i = 0; i < lineCount; ++i) {
        QString line = QStringLiteral("<tr>");
        const long long target = (long long)(i + 1) * occurrences / lineCount;
        while (placed < target) {
            line += QStringLiteral("<td>needle</td>");
            ++placed;
        }
        while (line.size() < 98)
            line += filler.left(98 - line.size());
        lines.append(line);
    }
    return lines;
}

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
        editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        ScintillaSearchDocument doc(&editor);
        state.ResumeTiming();
        const int n = SearchEngine::run(doc, kSearch, kReplace, replaceAllOptions(), matcher);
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
        copy.detach();
        state.ResumeTiming();
        copy.replace(kSearch, kReplace, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(copy.constData());
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
        benchmark::RegisterBenchmark(("BM_Editor_" + suffix).c_str(), BM_Editor, occ, bytes)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Engine_" + suffix).c_str(), BM_Engine, occ, bytes)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Baseline_" + suffix).c_str(), BM_Baseline, occ, bytes)
            ->Unit(benchmark::kMillisecond);
        pairs.emplace_back("BM_Editor_" + suffix, "BM_Baseline_" + suffix);
        pairs.emplace_back("BM_Engine_" + suffix, "BM_Baseline_" + suffix);
    }
    return runWithRatios(argc, argv, pairs);
}
