// Typing as the user feels it: a key press delivered to the real main window
// (the client-HTML lexer, the bookmark and TODO marks, 200 TODO entries, the
// change handling with its line tracking, the title) until the editor has
// painted, on a 2,000-line and on a 20,000-line document; against a bare
// QsciScintilla with the same lexer taking the same keys. The cost must not
// grow with the document.
#include "app/clienthtmllexer.h"
#include "app/codeeditor.h"
#include "app/mainwindow.h"
#include "preview/previewhost.h"
#include "ratioreporter.h"
#include "todo/todostore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>

#include <unistd.h>

namespace {

constexpr int kTodoEntries = 200;

QTemporaryDir *g_dir = nullptr;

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

// A character typed into the middle of the visible body line, then taken
// back with Backspace: two key presses, each timed to its painted state.
void typeAndTime(benchmark::State &state, QsciScintilla *editor)
{
    const int line = int(state.range(0)) / 2;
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

void BM_Typing_MainWindow(benchmark::State &state)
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
        main.m_todoStore->addTodo(QStringLiteral("entry %1").arg(i), 1 + i * step, i % 3, false);
    main.todoEntriesChanged();
    for (int n = 0; n < 10; ++n) {
        main.m_editor->setCursorPosition(n * step, 0);
        main.m_editor->toggleBookmark(n);
    }
    main.m_editor->setFocus();
    typeAndTime(state, main.m_editor);
    main.m_editor->setModified(false);
    main.close();
}

void BM_Typing_BareScintilla(benchmark::State &state)
{
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setLexer(new ClientHtmlLexer(&editor));
    editor.resize(800, 600);
    editor.setText(documentText(int(state.range(0))));
    editor.show();
    editor.setFocus();
    typeAndTime(state, &editor);
}

BENCHMARK(BM_Typing_MainWindow)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Typing_BareScintilla)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QTemporaryDir documents;
    g_dir = &documents;

    PreviewHost::registerSchemes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DRAVIK Dev Tools"));
    QApplication::setOrganizationName(QStringLiteral("Quenfield"));
    return runWithRatios(
        argc, argv,
        {{"BM_Typing_MainWindow/20000/manual_time", "BM_Typing_MainWindow/2000/manual_time"},
         {"BM_Typing_MainWindow/20000/manual_time", "BM_Typing_BareScintilla/20000/manual_time"},
         {"BM_Typing_BareScintilla/20000/manual_time", "BM_Typing_BareScintilla/2000/manual_time"}});
}
