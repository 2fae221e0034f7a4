// Opening and saving a 10 MB document (TextFile::read: code page decoding and
// line splitting; TextFile::write, as TODO side files and histories are
// written: encoding and an atomic replacement through a temporary file; the
// document's own save: the check for characters its code page cannot hold,
// encoding with its final break, the atomic replacement; and Save in the main
// window, which takes the text from the editor first) against reading and
// writing the same bytes with plain QFile calls (and, for the saves, with a
// QSaveFile that waits for the disk as they do); opening the same document in the main
// window until it can be edited against a bare QsciScintilla taking the same
// text; and opening and typing in a 5 MB page of one line.
#include "app/codeeditor.h"
#include "app/dialogs/editorsettings.h"
#include "app/mainwindow.h"
#include "benchenvironment.h"
#include "preview/previewhost.h"
#include "ratioreporter.h"
#include "text/documentformat.h"
#include "text/textfile.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

constexpr qsizetype kDocumentBytes = 10 * 1000 * 1000;

// Lines of a dialog page, some with characters of the code page's upper half,
// repeated up to 10 MB.
QStringList documentLines()
{
    const QStringList pattern = {
        QStringLiteral("<html><body>"),
        QStringLiteral("<table width=\"270\"><tr><td align=\"center\"><font color=\"LEVEL\">Gatekeeper</font>"
                       "</td></tr></table><br>"),
        QStringLiteral("Welcome, traveller. The caf\u00e9 by the gate is open \u2013 \u00bfwhere to?<br1>"),
        QStringLiteral("<a action=\"bypass -h npc_%objectId%_Chat 1\">\"I want to go somewhere.\"</a><br>"),
        QStringLiteral("<img src=\"L2UI.SquareGray\" width=270 height=1><br>"),
        QString(),
        QStringLiteral("</body></html>"),
    };
    QStringList lines;
    qsizetype bytes = 0;
    for (int i = 0; bytes < kDocumentBytes; ++i) {
        const QString &line = pattern.at(i % pattern.size());
        lines.append(line);
        bytes += line.size() + 2;
    }
    return lines;
}

struct Fixture {
    QTemporaryDir dir;
    QStringList lines = documentLines();
    QByteArray bytes = TextFile::encode(lines);
    QString source = dir.filePath(QStringLiteral("page.htm"));
    QString target = dir.filePath(QStringLiteral("saved.htm"));

    Fixture()
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_Open_TextFile(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const TextFile::ReadResult r = TextFile::read(f.source);
        if (!r.ok || r.content.lines.size() != f.lines.size())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r.content.lines.constData());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void BM_Open_QFile(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QFile file(f.source);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("open failed");
        const QByteArray bytes = file.readAll();
        if (bytes.size() != f.bytes.size())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void BM_Save_TextFile(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QString error;
        if (!TextFile::write(f.target, f.lines, &error))
            state.SkipWithError(qPrintable(error));
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void BM_Save_Document(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString text = f.lines.join(QStringLiteral("\r\n"));
    const DocumentFormat format; // the code page, CR LF, a final break
    for (auto _ : state) {
        QString error;
        if (!DocumentCodec::firstUnencodable(text, format).isEmpty())
            state.SkipWithError("the code page should hold the text");
        if (!TextFile::writeBytes(f.target, DocumentCodec::encode(text, format), &error))
            state.SkipWithError(qPrintable(error));
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

MainWindow *g_main = nullptr;

// File > Save of the document open in the main window, written over its file.
void BM_Save_MainWindow(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!g_main->openFile(f.target) && !g_main->openFile(f.source))
        state.SkipWithError("open failed");
    for (auto _ : state) {
        if (!g_main->saveDocument())
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void BM_Save_QFile(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QFile file(f.target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(f.bytes) != f.bytes.size())
            state.SkipWithError("write failed");
        file.close();
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

// The same bytes replaced atomically as the saves do it, waiting for the
// disk: what a save costs at the least, encoding aside.
void BM_Save_QSaveFile(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QSaveFile file(f.target);
        if (!file.open(QIODevice::WriteOnly) || file.write(f.bytes) != f.bytes.size() || !file.commit())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

// Done once the widget has painted the text it shows.
void paintNow(QWidget *editor)
{
    QCoreApplication::processEvents();
    static_cast<QsciScintilla *>(editor)->viewport()->repaint();
}

void BM_Open_MainWindow(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!g_main->openFile(f.source))
            state.SkipWithError("open failed");
        paintNow(g_main->editor());
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}

void BM_Open_BareEditor(benchmark::State &state)
{
    Fixture &f = fixture();
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.resize(g_main->editor()->size());
    editor.show();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QFile file(f.source);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("open failed");
        editor.setText(QString::fromLatin1(file.readAll()));
        // An opened document starts without undo history, in both editors
        // (the text of the previous round would pile up in it otherwise).
        editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        paintNow(&editor);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}

// A 5 MB page of one line: opened in the main window until painted, then a
// key typed into it until painted again, in one text font (family and size, as
// Editor Options sets them; empty for the editor's own). The slowest of each
// is reported.
void BM_LongLine_OpenThenKeystroke(benchmark::State &state, const QString &family, int size)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("oneline.htm"));
    QByteArray line;
    while (line.size() < 5 * 1000 * 1000)
        line += "<td><a action=\"bypass -h npc_%objectId%_Chat 1\">Talk</a></td>";
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(line) != line.size())
        std::abort();
    out.close();
    const QString shortPage = dir.filePath(QStringLiteral("short.htm"));
    QFile small(shortPage);
    if (!small.open(QIODevice::WriteOnly) || small.write("<html><body>Hello</body></html>\r\n") <= 0)
        std::abort();
    small.close();
    // The font is chosen on an ordinary page, whose colouring the long line
    // takes its font from.
    if (!g_main->openFile(shortPage))
        state.SkipWithError("open failed");
    const EditorSettings before = g_main->editorSettings();
    if (!family.isEmpty()) {
        EditorSettings options = before;
        options.fontFamily = family;
        options.fontSize = size;
        g_main->setEditorSettings(options);
    }
    double slowestOpen = 0, slowestKey = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!g_main->openFile(path))
            state.SkipWithError("open failed");
        paintNow(g_main->editor());
        const double open = clock.nsecsElapsed() / 1e9;
        g_main->editor()->setFocus();
        g_main->editor()->setCursorPosition(0, 2500000);
        paintNow(g_main->editor());
        clock.restart();
        QTest::keyClick(g_main->editor(), Qt::Key_X);
        paintNow(g_main->editor());
        const double key = clock.nsecsElapsed() / 1e9;
        slowestOpen = std::max(slowestOpen, open);
        slowestKey = std::max(slowestKey, key);
        g_main->editor()->setModified(false);
        state.SetIterationTime(open + key);
    }
    state.counters["open_s"] = slowestOpen;
    state.counters["keystroke_s"] = slowestKey;
    if (!g_main->openFile(shortPage))
        state.SkipWithError("open failed");
    g_main->setEditorSettings(before);
}

} // namespace

BENCHMARK(BM_Open_TextFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_QFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_TextFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_Document)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_MainWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_QFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_QSaveFile)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    BenchEnvironment::prepareDisplay();
    const auto settings = BenchEnvironment::privateSettings();
    PreviewHost::registerSchemes();
    QApplication app(argc, argv);
    BenchEnvironment::nameProgram();
    MainWindow main;
    main.action(QStringLiteral("showPreviewAtStartup"))->setChecked(false);
    main.show();
    g_main = &main;

    // Medians of five runs: the first open of the run pays for fresh memory
    // (about ten times the others), and it would fall to whichever side runs
    // first.
    benchmark::RegisterBenchmark("BM_Open_MainWindow", BM_Open_MainWindow)
        ->UseManualTime()
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Open_BareEditor", BM_Open_BareEditor)
        ->UseManualTime()
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
    // The editor's own font, then the fixed-pitch families of common desktops
    // and a proportional one, at the default size and two larger ones (the
    // families this machine lacks are left out).
    benchmark::RegisterBenchmark("BM_LongLine_OpenThenKeystroke", BM_LongLine_OpenThenKeystroke, QString(), 0)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    for (const char *family : {"DejaVu Sans Mono", "Liberation Mono", "Noto Mono", "Noto Sans Mono",
                               "Nimbus Mono PS", "DejaVu Sans"}) {
        if (!QFontDatabase::hasFamily(QLatin1StringView(family)))
            continue;
        for (int size : {9, 12, 16})
            benchmark::RegisterBenchmark(QStringLiteral("BM_LongLine_OpenThenKeystroke/%1/%2pt")
                                             .arg(QLatin1StringView(family))
                                             .arg(size)
                                             .toStdString()
                                             .c_str(),
                                         BM_LongLine_OpenThenKeystroke, QString::fromLatin1(family), size)
                ->UseManualTime()
                ->Iterations(2)
                ->Unit(benchmark::kMillisecond);
    }
    const int code = runWithRatios(
        argc, argv,
        {{"BM_Open_TextFile", "BM_Open_QFile"},
         {"BM_Save_TextFile", "BM_Save_QFile"},
         {"BM_Save_Document", "BM_Save_QFile"},
         {"BM_Save_MainWindow", "BM_Save_QFile"},
         {"BM_Save_QSaveFile", "BM_Save_QFile"},
         {"BM_Save_Document", "BM_Save_QSaveFile"},
         {"BM_Save_MainWindow", "BM_Save_QSaveFile"},
         {"BM_Open_MainWindow/repeats:5/manual_time", "BM_Open_BareEditor/repeats:5/manual_time"}});
    g_main = nullptr;
    return code;
}
