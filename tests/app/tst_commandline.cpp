// The program's commands for scripts, run as a separate process.
#include "preview/previewtransform.h"
#include "text/codepage.h"
#include "text/textfile.h"

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The two streams are kept apart so that a test can demand a message in one and nothing in the
// other.
struct Result {
    int code;
    QByteArray out, err;
};

// Runs the program to its end with input as its whole standard input, blocking for up to 60
// seconds.
Result run(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(DRAVIK_EXE), args);
    p.write(input);
    // Marks the end of the input. Without it, a command that reads standard input to the end would
    // keep waiting.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// Writes the bytes unchanged, without text mode, so line endings, byte order marks and NULs reach
// the program as the test spells them. The file is closed on return, before the program opens it,
// and lives as long as dir.
QString writeFile(QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The editor refuses a client folder that holds no client before it
    // opens a window.
    void editorWithoutAClient()
    {
        // The folder exists but is empty, so it is the missing client that is refused, not a
        // missing path.
        QTemporaryDir dir;
        Result r = run({"--client", dir.path()});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("is no game client folder"), r.err.constData());
        // Here the option comes last and has no value after it.
        r = run({"page.htm", "--client"});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("--client needs a folder"), r.err.constData());
    }

    // --help and --version answer without a display, whatever else is asked.
    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("help") << QStringList{"--help"}
                              << QByteArray("Usage: dravik-devtools [--client DIR] [--place-after X,Y] [FILE|FOLDER]\n");
        // The option counts after a file name too, and the page need not exist.
        QTest::newRow("-h with a file")
            << QStringList{"page.htm", "-h"} << QByteArray("Usage: dravik-devtools [--client DIR] [--place-after X,Y] [FILE|FOLDER]\n");
        QTest::newRow("help of a command") << QStringList{"--check", "--help"}
                                           << QByteArray("Usage: dravik-devtools [--client DIR] [--place-after X,Y] [FILE|FOLDER]\n");
        QTest::newRow("version") << QStringList{"--version"}
                                 << QByteArray("dravik-devtools " DRAVIK_VERSION "\n");
    }
    void helpAndVersion()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, expected);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too, since a test run may set it to offscreen, which would hide a
        // program that starts its graphics before it looks at these options.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(DRAVIK_EXE), args);
        QVERIFY(p.waitForFinished(30000));
        // Comes before the exit code, which means nothing after a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QByteArray out = p.readAllStandardOutput();
        QVERIFY2(out.startsWith(expected), out.constData());
        // The row for --version is done at this point; the rest concerns the help text.
        if (expected.startsWith("Usage")) {
            // Every way to start the program, and every option of the check.
            for (const char *mode : {"--preview-html FILE",
                                     "--render FILE -o OUT.png",
                                     "--render DIR -o OUTDIR",
                                     "--multisell [FILE|-]",
                                     "--check [OPTIONS] [--] PATH...",
                                     "--links DIR [--format text|json|dot]",
                                     "--quit-after-first-preview",
                                     "--version",
                                     "--textures DIR",
                                     "--format text|json|sarif",
                                     "--select RULE",
                                     "--ignore RULE",
                                     "--min-severity",
                                     "--max-warnings N",
                                     "--max-per-file N",
                                     "--color auto|always|never",
                                     ".dravikcheck",
                                     "dravik-check: ignore",
                                     "self-closed-link",
                                     "--client DIR",
                                     "-o OUT.png [--view chat|board|editor] [--client DIR]\n                 "
                                     "      [--textures DIR]"})
                QVERIFY2(out.contains(mode), mode);
        }
    }

    void previewHtml_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("expected");
        // Taken from the program's own function, so the expected page follows a change to the
        // style block.
        const QByteArray style = previewStyleBlock().toLatin1();
        QTest::newRow("crlf") << QByteArray("<html><br>\r\n<br1>\r\n")
                              << QByteArray("<html>" + style +
                                            "<p>\r\n<br><!-- img src=\"C:/Editor/img/icon/"
                                            "Weapon_Bow02.png\" width=1 height=3><br -->\r\n");
        // A lone LF or CR ends a line as CRLF does. All three lines come out with CRLF, including
        // the last, which had no ending.
        QTest::newRow("lone lf and cr") << QByteArray("a\nb\rc") << QByteArray("a\r\nb\r\nc\r\n");
        // The mark is dropped and the two bytes C3 A9 become the single byte E9, as the output is
        // in a one-byte code page.
        QTest::newRow("utf8 mark") << QByteArray("\xEF\xBB\xBFx\xC3\xA9") << QByteArray("x\xE9\r\n");
        // The length is given because the text holds NULs, where a plain literal would be cut
        // short.
        QTest::newRow("utf16 mark") << QByteArray("\xFF\xFEx\0y\0", 6) << QByteArray("xy\r\n");
        // The text stops at the NUL: c is lost, and b still gets its line ending.
        QTest::newRow("nul ends") << QByteArray("a\r\nb\0c", 6) << QByteArray("a\r\nb\r\n");
        // An empty file gives no output at all, not even a line ending.
        QTest::newRow("empty") << QByteArray() << QByteArray();
        // Decoding and encoding must bring back each byte from 1 to 255. NUL is left out because
        // it ends the text, CR and LF because they would split the line.
        QByteArray all;
        for (int b = 1; b < 256; ++b) {
            if (b != '\r' && b != '\n')
                all.append(char(b));
        }
        QTest::newRow("every byte") << all << QByteArray(all + "\r\n");
    }
    void previewHtml()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = writeFile(dir, "page.htm", file);
        // Naming the folder keeps the image paths independent of where the program is installed.
        const Result r = run({"--preview-html", path, "--folder", "C:\\Editor\\"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, expected);
    }

    void previewHtmlErrors()
    {
        // A missing file, a folder in place of a file and a missing argument all end with 1, while
        // the editor's refusals above end with 2.
        Result r = run({"--preview-html", "/nonexistent/page.htm"});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains("/nonexistent/page.htm"));
        QVERIFY(r.out.isEmpty());
        QTemporaryDir dir;
        r = run({"--preview-html", dir.path()});
        QCOMPARE(r.code, 1);
        QVERIFY(!r.err.isEmpty());
        r = run({"--preview-html"});
        QCOMPARE(r.code, 1);
    }

    void previewHtmlMatchesTransformOnCorpus()
    {
        // The pages are found through an environment variable; without it the test is skipped, not
        // failed.
        const QString corpus = qEnvironmentVariable("DRAVIK_CORPUS");
        if (corpus.isEmpty() || !QFileInfo(corpus).isDir())
            QSKIP("corpus not present");
        // Every hundredth page through the program, compared byte for byte.
        QDirIterator it(corpus, {"*.htm", "*.html"}, QDir::Files, QDirIterator::Subdirectories);
        int n = 0, checked = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            // Takes the 1st, 101st, 201st page and so on, as each one costs a process start.
            if (n++ % 100)
                continue;
            const Result r = run({"--preview-html", path, "--folder", "/opt/x/"});
            QCOMPARE(r.code, 0);
            // Built in this process from the same transform and folder, so a difference comes from
            // how the command reads, encodes or writes.
            const QByteArray expected =
                CodePage::encode(buildPreviewHtml(TextFile::read(path).content.lines, "/opt/x/"));
            if (r.out != expected)
                QFAIL(qPrintable("differs on " + path));
            ++checked;
        }
        // Guards against passing on a nearly empty folder: 151 compared pages need at least 15001
        // found.
        QVERIFY(checked > 150);
    }

    void renderThroughTheProgram()
    {
        QTemporaryDir dir;
        const QString page = writeFile(dir, "page.htm",
                                       "<html><body><center>Hello<br>"
                                       "<button value=\"Close\" width=75 height=26></center></body></html>");
        const QString out = dir.filePath("out.png");
        const Result r = run({"--render", page, "-o", out, "--view", "chat"});
        QCOMPARE(r.code, 0);
        // Qt's start-up reports (graphics, sandbox, offscreen platform) are
        // not the command's output.
        for (const char *qtReport : {"GL Type", "WebEngineContext", "This plugin does not support"})
            QVERIFY2(!r.err.contains(qtReport), r.err.constData());
        QImage image(out);
        QVERIFY(!image.isNull());
        // The image has the size of the chat view, not of the page's short content.
        QCOMPARE(image.size(), QSize(362, 478));
        QCOMPARE(run({"--render", "/nonexistent.htm", "-o", out}).code, 1);
    }

    void multisell()
    {
        // The "-" stands for standard input.
        const Result r = run({"--multisell", "-"}, "57\n58\n");
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith("<?xml version='1.0' encoding='utf-8'?>\r\n"));
        // Items are numbered from 1 in input order, so 58 on the second line becomes item 2. Lines
        // end in CRLF although the input has LF.
        QVERIFY(r.out.contains("  <item id=\"2\">\r\n    <production id=\"58\" count=\"1\"/>\r\n"));
        QVERIFY(r.out.endsWith("</list>\r\n"));
        QCOMPARE(run({"--multisell", "/nonexistent"}).code, 1);
    }
};

// No application object is needed here: the processes are driven by blocking waits, not by an
// event loop.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
