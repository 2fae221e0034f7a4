// Typing as the user feels it: a key press delivered to the real main window
// (the client-HTML lexer, the bookmark and TODO marks, 200 TODO entries, the
// change handling with its line tracking, the title) until the editor has
// painted, on a 2,000-line and on a 20,000-line document; against a bare
// QsciScintilla with the same lexer and the same look (size, margins, caret
// line, edge) taking the same keys. The cost must not grow with the document.
//
// The keys are typed twice: in the middle of the document and near its top.
// A cost that follows the caret's offset (as QScintilla's own accessibility
// reports did, counting every character before the caret while nobody
// listened: third_party/qscintilla/patches) shows in the first pair of ratios.
#include "app/clienthtmllexer.h"
#include "app/codeeditor.h"
#include "app/mainwindow.h"
#include "benchenvironment.h"
#include "preview/previewhost.h"
#include "ratioreporter.h"
#include "todo/todostore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>

namespace {

constexpr int kTodoEntries = 200;
constexpr int kTopLine = 20; // the line typed on near the top (0-based)

QTemporaryDir *g_dir = nullptr;
// The size and wrapping of the main window's editor, given to the bare one.
QSize g_editorSize(800, 600);
QsciScintilla::WrapMode g_editorWrap = QsciScintilla::WrapNone;

enum class Where { Middle, Top };

QString documentText(int lineCount)
{
    QStringList lines;
    lines.reserve(lineCount);
    for (int i = 1; i <= lineCount; ++i)
        lines.append(
            QStringLiteral("<tr><td>row %1</td><td><a action=\"bypass -h npc_%1\">x</a><br1></td></tr>")
                .arg(i));
    return lines.join(QLatin1String("\r\n"));
}

// One key as the display delivers it: the shortcut check first, then the
// press and the release; then the events it left behind (the change
// handling's own, the repaint) until the editor has painted.
void pressKey(QWidget *editor, int key, const QString &text)
{
    QKeyEvent override(QEvent::ShortcutOverride, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &override);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &release);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    static_cast<QsciScintilla *>(editor)->viewport()->repaint();
}

// A character typed into a visible body line (the middle one of the document
// or one near its top), then taken back with Backspace: two key presses, each
// timed to its painted state.
void typeAndTime(benchmark::State &state, QsciScintilla *editor, Where where)
{
    const int line = where == Where::Middle ? int(state.range(0)) / 2 : kTopLine;
    editor->setCursorPosition(line, 12);
    editor->ensureLineVisible(line);
    QCoreApplication::processEvents();
    const QString before = editor->text(line);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        pressKey(editor, Qt::Key_X, QStringLiteral("x"));
        pressKey(editor, Qt::Key_Backspace, QStringLiteral("\b"));
        state.SetIterationTime(clock.nsecsElapsed() / 2e9);
    }
    if (editor->text(line) != before)
        state.SkipWithError("the typed key did not come out as typed");
}

void typeInMainWindow(benchmark::State &state, Where where)
{
    const int lineCount = int(state.range(0));
    const QString path = g_dir->filePath(QStringLiteral("page%1.htm").arg(lineCount));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the document");
            return;
        }
        file.write(documentText(lineCount).toLatin1());
    }
    MainWindow main;
    main.action(QStringLiteral("showPreviewAtStartup"))->setChecked(false);
    main.resize(1021, 768);
    main.show();
    if (!main.openFile(path)) {
        state.SkipWithError("cannot open the document");
        return;
    }
    // TODO entries spread over the document, marked in the editor.
    const int step = lineCount / kTodoEntries;
    for (int i = 0; i < kTodoEntries; ++i)
        main.document()->todoStore()->addTodo(QStringLiteral("entry %1").arg(i), 1 + i * step, i % 3, false);
    main.todoEntriesChanged();
    for (int n = 0; n < 10; ++n) {
        main.editor()->setCursorPosition(n * step, 0);
        main.editor()->toggleBookmark(n);
    }
    main.editor()->setFocus();
    g_editorSize = main.editor()->size();
    g_editorWrap = main.editor()->wrapMode();
    typeAndTime(state, main.editor(), where);
    main.editor()->setModified(false);
    main.close();
}

// A plain QsciScintilla shown as the main window's editor is: the same lexer
// with the same underlined styles, UTF-8 and CR LF, the line numbers and the
// mark margin at the same widths, the caret line, the edge line, the wrapping,
// the same scroll width tracking and the same size.
void typeInBareScintilla(benchmark::State &state, Where where)
{
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setEolMode(QsciScintilla::EolWindows);
    editor.setLexer(new ClientHtmlLexer(&editor));
    for (int style = 0; style < 128; ++style) {
        if (ClientHtmlLexer::isUnderlined(style))
            editor.SendScintilla(QsciScintillaBase::SCI_STYLESETUNDERLINE, style, true);
    }
    editor.setCaretLineVisible(true);
    editor.setCaretWidth(2);
    editor.setMarginType(0, QsciScintilla::NumberMargin);
    editor.setMarginLineNumbers(0, true);
    editor.setMarginType(1, QsciScintilla::SymbolMargin);
    editor.setMarginWidth(1, 16);
    editor.setEdgeMode(QsciScintilla::EdgeLine);
    editor.setEdgeColumn(80);
    editor.setWrapMode(g_editorWrap);
    editor.SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 2048);
    editor.SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, true);
    editor.resize(g_editorSize);
    const int lineCount = int(state.range(0));
    editor.setText(documentText(lineCount));
    QFont gutterFont(QStringLiteral("Tahoma"));
    gutterFont.setPointSize(7);
    editor.setMarginsFont(gutterFont);
    editor.setMarginWidth(0, QStringLiteral("0%1").arg(lineCount) + QStringLiteral("00"));
    editor.show();
    editor.setFocus();
    typeAndTime(state, &editor, where);
}

void BM_Typing_MainWindow(benchmark::State &state)
{
    typeInMainWindow(state, Where::Middle);
}
void BM_Typing_BareScintilla(benchmark::State &state)
{
    typeInBareScintilla(state, Where::Middle);
}
void BM_TypingNearTop_MainWindow(benchmark::State &state)
{
    typeInMainWindow(state, Where::Top);
}
void BM_TypingNearTop_BareScintilla(benchmark::State &state)
{
    typeInBareScintilla(state, Where::Top);
}

// Both lengths; each case five times, taken at its median.
void typingCases(benchmark::internal::Benchmark *b)
{
    b->Arg(2000)->Arg(20000)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true)->Unit(
        benchmark::kMicrosecond);
}

BENCHMARK(BM_Typing_MainWindow)->Apply(typingCases);
BENCHMARK(BM_Typing_BareScintilla)->Apply(typingCases);
BENCHMARK(BM_TypingNearTop_MainWindow)->Apply(typingCases);
BENCHMARK(BM_TypingNearTop_BareScintilla)->Apply(typingCases);

} // namespace

int main(int argc, char **argv)
{
    BenchEnvironment::prepareDisplay();
    const auto settings = BenchEnvironment::privateSettings();
    QTemporaryDir documents;
    g_dir = &documents;

    PreviewHost::registerSchemes();
    QApplication app(argc, argv);
    BenchEnvironment::nameProgram();
    // The names the repeated cases are reported under.
    const auto at = [](const char *name, int lines) {
        return std::string(name) + "/" + std::to_string(lines) + "/repeats:5/manual_time";
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char *where : {"BM_Typing", "BM_TypingNearTop"}) {
        const std::string main = std::string(where) + "_MainWindow",
                          bare = std::string(where) + "_BareScintilla";
        pairs.push_back({at(main.c_str(), 20000), at(main.c_str(), 2000)});
        pairs.push_back({at(main.c_str(), 20000), at(bare.c_str(), 20000)});
        pairs.push_back({at(bare.c_str(), 20000), at(bare.c_str(), 2000)});
    }
    return runWithRatios(argc, argv, pairs);
}
