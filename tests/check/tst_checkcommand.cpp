// dravik-devtools --check, run as a separate process.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Result {
    int code;
    QByteArray out, err;
};

Result run(const QStringList &args, const QString &workingDir = {})
{
    QProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral(DRAVIK_EXE), QStringList{"--check"} + args);
    p.waitForFinished(120000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestCheckCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findingsInFileAndLineOrder()
    {
        QTemporaryDir dir;
        write(dir.filePath("dp/b.htm"), "<html><body>\r\n<font color=#FF0000>x</font>\r\n</body></html>\r\n");
        write(dir.filePath("dp/a/z.html"), "<html><body><b>x</b>\n</body></html>");
        write(dir.filePath("dp/a/ok.htm"),
              "<html><body><img src=\"L2UI.SquareGray\" width=1 height=1></body></html>");
        write(dir.filePath("dp/a/notes.txt"), "<b>not a page</b>");
        write(dir.filePath("dp/c.HTM"), "<html><body><a action=\"bypass x\"/>go</body></html>");
        const Result r = run({"dp"}, dir.path());
        QCOMPARE(r.code, 1); // c.HTM has an error
        QCOMPARE(r.out,
                 QByteArray("dp/a/z.html:1:13: warning: The client does not know the tag <b> [unknown-tag]\n"
                            "dp/a/z.html:1:17: warning: The client does not know the tag </b> [unknown-tag]\n"
                            "dp/b.htm:2:13: warning: The client does not read \"#FF0000\": write the colour "
                            "without # (\"FF0000\") [colour]\n"
                            "dp/c.HTM:1:13: error: <a ... /> does not end the link: everything after it "
                            "becomes part of the link; close it with </a> [self-closed-link]\n"));
        QVERIFY(r.err.contains("4 pages checked: 1 errors, 3 warnings, 0 notes"));
    }

    void exitCodes()
    {
        QTemporaryDir dir;
        write(dir.filePath("clean.htm"), "<html><body>Hello</body></html>");
        write(dir.filePath("warn.htm"), "<html><body><img src=\"L2UI.Nope\"></body></html>");
        write(dir.filePath("long.htm"), "<html><body>" + QByteArray(17300, 'x') + "</body></html>");

        Result r = run({dir.filePath("clean.htm")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.isEmpty());

        r = run({dir.filePath("warn.htm")});
        QCOMPARE(r.code, 0); // a note only: the shipped pictures do not have it
        QVERIFY(
            r.out.endsWith("note: No picture of \"L2UI.Nope\" here; name the client textures folder to check "
                           "it [missing-texture]\n"));

        // Named client textures make it a warning, still no error.
        write(dir.filePath("textures/l2ui/SquareGray.png"), "");
        r = run({"--textures", dir.filePath("textures"), dir.filePath("warn.htm")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(": warning: The client textures folder has no texture \"L2UI.Nope\""));

        r = run({dir.filePath("long.htm"), dir.filePath("clean.htm")});
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.startsWith(QDir::toNativeSeparators(dir.filePath("long.htm")).toLocal8Bit() +
                                 ":1:17201: error: "));
        QVERIFY(r.out.contains("[page-length]"));
    }

    void cannotRun_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("no path") << QStringList() << QByteArray("Usage: dravik-devtools --check");
        QTest::newRow("unknown option") << QStringList{"--fast", "."} << QByteArray("unknown option --fast");
        QTest::newRow("missing path")
            << QStringList{".", "/nonexistent/page.htm"} << QByteArray("cannot read /nonexistent/page.htm");
        QTest::newRow("textures without folder")
            << QStringList{"--textures"} << QByteArray("--textures needs");
        QTest::newRow("textures folder missing") << QStringList{"--textures", "/nonexistent", "."}
                                                 << QByteArray("cannot read the textures folder");
    }
    void cannotRun()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const Result r = run(args, dir.path());
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), r.err.constData());
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_checkcommand.moc"
