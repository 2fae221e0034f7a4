// Where the program reads its pictures and writes its data: beside the
// executable in a build or portable copy, the installed data folder and the
// user's data folder in an installed program.
#include "common/programfolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout_data();
    void layout();
    void overrideHoldsBoth();
};

void TestProgramFolder::layout_data()
{
    QTest::addColumn<QStringList>("folders"); // made below the temporary root
    QTest::addColumn<QString>("exeDir");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("resources"); // "@user" for the user's data folder
    QTest::addColumn<QString>("data");

    QTest::newRow("build folder") << QStringList{"build/bin/img"} << "build/bin/" << true << "build/bin/"
                                  << "build/bin/";
    QTest::newRow("portable copy on a read-only medium") << QStringList{"cd/img"} << "cd/" << false << "cd/"
                                                         << "@user";
    QTest::newRow("installed") << QStringList{"usr/bin", "usr/share/dravik-devtools/img"} << "usr/bin/"
                               << false << "usr/share/dravik-devtools/"
                               << "@user";
    // Root may write /usr/bin; the installed program still writes its data
    // in the user's folder.
    QTest::newRow("installed, run as root") << QStringList{"usr/bin", "usr/share/dravik-devtools/img"}
                                            << "usr/bin/" << true << "usr/share/dravik-devtools/"
                                            << "@user";
    QTest::newRow("installed elsewhere") << QStringList{"opt/x/bin", "opt/x/share/dravik-devtools/img"}
                                         << "opt/x/bin/" << false << "opt/x/share/dravik-devtools/"
                                         << "@user";
    // Textures beside the executable win over an installed copy.
    QTest::newRow("build inside a prefix")
        << QStringList{"usr/bin/img", "usr/share/dravik-devtools/img"} << "usr/bin/" << true << "usr/bin/"
        << "usr/bin/";
    QTest::newRow("no textures anywhere") << QStringList{"lone"} << "lone/" << true << "lone/"
                                          << "lone/";
    QTest::newRow("no textures, read-only") << QStringList{"lone"} << "lone/" << false << "lone/"
                                            << "@user";
}

void TestProgramFolder::layout()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, exeDir);
    QFETCH(bool, writable);
    QFETCH(QString, resources);
    QFETCH(QString, data);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const QString &folder : folders)
        QVERIFY(QDir(root.path()).mkpath(folder));
    const QString base = root.path() + QLatin1Char('/');
    const QString user = base + QStringLiteral("home/.local/share/dravik-devtools/");
    auto expected = [&](const QString &f) { return f == QLatin1StringView("@user") ? user : base + f; };

    const ProgramFolder::Layout layout =
        ProgramFolder::layoutFor(base + exeDir, QStringLiteral("../share/dravik-devtools"), writable, user);
    QCOMPARE(layout.resources, expected(resources));
    QCOMPARE(layout.writable, expected(data));
}

void TestProgramFolder::overrideHoldsBoth()
{
    ProgramFolder::setPath(QStringLiteral("/tmp/somewhere"));
    QCOMPARE(ProgramFolder::path(), QStringLiteral("/tmp/somewhere/"));
    QCOMPARE(ProgramFolder::imgFolder(), QStringLiteral("/tmp/somewhere/img/"));
    QCOMPARE(ProgramFolder::dataFolder(), QStringLiteral("/tmp/somewhere/data/"));
    ProgramFolder::setPath(QString());
    // The test executable lies in the build folder, which the test may
    // write: both beside it.
    const QString exeDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    QCOMPARE(ProgramFolder::path(), exeDir);
    QCOMPARE(ProgramFolder::dataFolder(), exeDir + QStringLiteral("data/"));
}

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
