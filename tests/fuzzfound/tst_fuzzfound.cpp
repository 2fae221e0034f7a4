// Every input that fuzzing found a fault with, kept in inputs/<target>/, runs
// through the fuzz target's checks again: the fault must stay fixed.
#include "fuzzchecks.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <functional>

class TestFuzzFound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replay_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("path");
        QDirIterator it(QStringLiteral(FUZZFOUND_INPUTS), QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (it.hasNext())
            paths << it.next();
        paths.sort();
        for (const QString &path : paths) {
            const QFileInfo info(path);
            const QString target = info.dir().dirName();
            QTest::newRow(qPrintable(target + QLatin1Char('/') + info.fileName())) << target << path;
        }
    }

    void replay()
    {
        QFETCH(QString, target);
        QFETCH(QString, path);
        const QHash<QString, std::function<QString(QByteArrayView)>> checks = {
            {QStringLiteral("transform"), FuzzChecks::transform},
            {QStringLiteral("textfile"), FuzzChecks::textFile},
            {QStringLiteral("todo"), FuzzChecks::todoFile},
            {QStringLiteral("search"), FuzzChecks::search},
        };
        QVERIFY2(checks.contains(target), qPrintable(QStringLiteral("no fuzz target named ") + target));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString error = checks.value(target)(file.readAll());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestFuzzFound)
#include "tst_fuzzfound.moc"
