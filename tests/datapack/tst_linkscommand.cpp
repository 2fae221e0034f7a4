// dravik-devtools --links, run as a separate process.
#include "datapackfolder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Result {
    // The exit code, or -1 when the process did not finish. The tests expect 0 or 1, so -1 can
    // match neither.
    int code;
    QByteArray out, err;
};

Result run(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name); // no display needed
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(DRAVIK_EXE), QStringList{"--links"} + args);
    // This is false after two minutes and also when the program could not be started. In both
    // cases the caller gets -1 and no output, so its comparisons fail instead of hanging.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, "did not finish"};
    }
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace

// The pages written in initTestCase are shared by the tests and only read afterwards, so the
// counts and lines expected below all rest on them.
class TestLinksCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Chat 1 leads to 30080-1.htm, written next, and Chat 2 to 30080-2.htm, which is never
        // written. With the link back from 30080-1.htm that makes 2 pages, 3 links and 1 missing
        // target.
        QVERIFY(DatapackFolder::write(m_dir.filePath("html/default/30080.htm"),
                                      "<a action=\"bypass -h npc_%objectId%_Chat 1\">Talk</a>\n"
                                      "<a action=\"bypass -h npc_%objectId%_Chat 2\">More</a>\n"));
        QVERIFY(DatapackFolder::write(m_dir.filePath("html/default/30080-1.htm"),
                                      "<a action=\"link default/30080.htm\">Back</a>\n"));
    }

    void formats_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("text") << QStringList{} << QByteArray("html/default/30080-1.htm:1: html/default/30080.htm\n");
        QTest::newRow("dot") << QStringList{"--format", "dot"} << QByteArray("digraph links {\n");
        QTest::newRow("json") << QStringList{"--format=json"} << QByteArray("{");
    }
    void formats()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, start);
        const Result r = run(QStringList{m_dir.path()} + args);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith(start), r.out.constData());
        // The summary goes to stderr in each format, so stdout can be parsed on its own. A missing
        // page is counted here, yet the exit code stays 0.
        QCOMPARE(r.err, QByteArray("2 pages, 3 links, 1 to pages that do not exist\n"));
        if (start == "{")
            QCOMPARE(QJsonDocument::fromJson(r.out).object().value("pages").toInt(), 2);
    }

    void text()
    {
        const Result r = run({m_dir.path()});
        // Lines come in path order, and "-" sorts before ".", so 30080-1.htm is ahead of
        // 30080.htm. Within a page the links follow their line numbers.
        QCOMPARE(r.out, QByteArray("html/default/30080-1.htm:1: html/default/30080.htm\n"
                                   "html/default/30080.htm:1: html/default/30080-1.htm\n"
                                   "html/default/30080.htm:2: html/default/30080-2.htm (missing)\n"));
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("no folder") << QStringList{} << QByteArray("--links needs a folder");
        QTest::newRow("unknown format") << QStringList{"DIR", "--format", "svg"} << QByteArray("unknown format svg");
        QTest::newRow("no such folder") << QStringList{"/nonexistent/datapack"}
                                        << QByteArray("cannot read the folder /nonexistent/datapack");
        QTest::newRow("two folders") << QStringList{"DIR", "DIR"} << QByteArray("--links takes one folder");
    }
    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        // DIR in a row stands for the real temporary folder, so those rows fail for the reason
        // they name and not because the folder cannot be read.
        args.replaceInStrings(QStringLiteral("DIR"), m_dir.path());
        const Result r = run(args);
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), r.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestLinksCommand)
#include "tst_linkscommand.moc"
