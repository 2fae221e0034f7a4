#include "text/codepage.h"
#include "text/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

class TestTextFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { CodePage::setCurrent(QStringLiteral("windows-1252")); }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("cutAtNul");
        using E = TextFile::Encoding;
        QTest::newRow("empty") << QByteArray() << QStringList() << int(E::CodePage) << false;
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"} << int(E::CodePage) << false;
        QTest::newRow("lone lf and cr") << QByteArray("a\nb\rc") << QStringList{"a", "b", "c"} << int(E::CodePage) << false;
        QTest::newRow("lf cr is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"} << int(E::CodePage) << false;
        QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{""} << int(E::CodePage) << false;
        QTest::newRow("blank lines kept") << QByteArray("\n\nx\n\n") << QStringList{"", "", "x", ""} << int(E::CodePage) << false;
        QTest::newRow("nul ends text") << QByteArray("ab\ncd\0ef\ngh", 11) << QStringList{"ab", "cd"} << int(E::CodePage) << true;
        QTest::newRow("utf8 bom") << QByteArray("\xEF\xBB\xBF\xD0\x96x\r\n") << QStringList{QString::fromUtf8("\xD0\x96x")} << int(E::Utf8) << false;
        QTest::newRow("utf16le bom") << QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0", 10) << QStringList{"a", "b"} << int(E::Utf16LE) << false;
        QTest::newRow("utf16be bom") << QByteArray("\xFE\xFF\0a\0\n\0b", 8) << QStringList{"a", "b"} << int(E::Utf16BE) << false;
        QTest::newRow("utf16 nul") << QByteArray("\xFF\xFE" "a\0\0\0b\0", 8) << QStringList{"a"} << int(E::Utf16LE) << true;
        QTest::newRow("cp1252 euro") << QByteArray("\x80\x81") << QStringList{QString(QChar(0x20AC)) + QChar(0x81)} << int(E::CodePage) << false;
        QTest::newRow("utf8 without bom is cp1252") << QByteArray("\xC3\xA9") << QStringList{QString(QChar(0xC3)) + QChar(0xA9)} << int(E::CodePage) << false;
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(int, encoding);
        QFETCH(bool, cutAtNul);
        const TextFile::Content c = TextFile::decode(bytes);
        QCOMPARE(c.lines, lines);
        QCOMPARE(int(c.encoding), encoding);
        QCOMPARE(c.cutAtNul, cutAtNul);
    }

    void everyByteSurvivesRoundTrip_data()
    {
        QTest::addColumn<QString>("codePage");
        for (const CodePage::Info &info : CodePage::available())
            QTest::newRow(qPrintable(info.name)) << info.name;
    }
    void everyByteSurvivesRoundTrip()
    {
        QFETCH(QString, codePage);
        QVERIFY(CodePage::setCurrent(codePage));
        QByteArray all;
        for (int b = 1; b < 256; ++b) {
            if (b != '\r' && b != '\n')
                all.append(char(b));
        }
        const QByteArray file = all + "\r\n" + all + "\r\n";
        const TextFile::Content c = TextFile::decode(file);
        QCOMPARE(c.lines.size(), 2);
        bool lossy = true;
        QCOMPARE(TextFile::encode(c.lines, TextFile::Encoding::CodePage, &lossy), file);
        QVERIFY(!lossy);
    }

    // Upper-half bytes are decoded wherever they stand: at the start, the
    // middle or the end of an eight-byte run, and in a tail shorter than eight.
    void upperHalfDecodedAtEveryPosition()
    {
        QVERIFY(CodePage::setCurrent(QStringLiteral("windows-1251")));
        for (int length = 1; length <= 19; ++length) {
            for (int at = 0; at < length; ++at) {
                QByteArray bytes(length, 'a');
                bytes[at] = char(0xC6);
                QString expected(length, u'a');
                expected[at] = QChar(0x0416); // Cyrillic capital Zhe
                QCOMPARE(CodePage::decode(bytes), expected);
            }
        }
        QVERIFY(CodePage::setCurrent(QStringLiteral("windows-1252")));
        QCOMPARE(CodePage::decode(QByteArray("12345678\x80\x9F\xE9")),
                 QStringLiteral("12345678\u20AC\u0178\u00E9"));
    }

    void unencodableBecomesQuestionMark()
    {
        bool lossy = false;
        const QString text = QString::fromUtf8("a\xD0\x96\xF0\x9F\x98\x80z");
        QCOMPARE(TextFile::encode({text}, TextFile::Encoding::CodePage, &lossy), QByteArray("a??z\r\n"));
        QVERIFY(lossy);
        QVERIFY(!CodePage::canEncode(text));
        QVERIFY(CodePage::setCurrent(QStringLiteral("windows-1251")));
        QCOMPARE(TextFile::encode({QString::fromUtf8("\xD0\x96")}), QByteArray("\xC6\r\n"));
    }

    void writeAndReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm");
        QString error;
        QVERIFY(TextFile::write(path, {"<html>", QString::fromUtf8("caf\xC3\xA9"), ""}, &error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("<html>\r\ncaf\xE9\r\n\r\n"));
        const auto r = TextFile::read(path);
        QVERIFY(r.ok);
        QCOMPARE(r.content.lines, (QStringList{"<html>", QString::fromUtf8("caf\xC3\xA9"), ""}));
        QVERIFY(TextFile::write(path, {}, &error));
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    void utf8WithMarkOnRequest()
    {
        QCOMPARE(TextFile::encode({QString::fromUtf8("\xD0\x96")}, TextFile::Encoding::Utf8),
                 QByteArray("\xEF\xBB\xBF\xD0\x96\r\n"));
    }

    void failedWriteKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm");
        QVERIFY(TextFile::write(path, {"old"}));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        QString error;
        const bool ok = TextFile::write(path, {"new"}, &error);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (ok && ::geteuid() == 0)
            QSKIP("root ignores folder permissions");
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        QCOMPARE(TextFile::read(path).content.lines, QStringList{"old"});
    }

    void fullDiskKeepsOldFile()
    {
        // A file-size limit makes every write past it fail, as a full disk
        // does, also for root.
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm");
        QVERIFY(TextFile::write(path, {"old"}));
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        const bool ok = TextFile::write(path, {QString(100000, QLatin1Char('x'))}, &error);
        ::setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        QCOMPARE(TextFile::read(path).content.lines, QStringList{"old"});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"page.htm"});
    }

    void folderAsPathWritesNothing()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!TextFile::write(dir.path(), {"x"}, &error));
        QVERIFY(QFileInfo(dir.path()).isDir());
        const auto r = TextFile::read(dir.path());
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
    }

    void missingFileIsAnError()
    {
        const auto r = TextFile::read(QStringLiteral("/nonexistent/dir/x.htm"));
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("No such file or directory"));
    }

    // The bytes of regular files of any size; what is no regular file is
    // refused without waiting (a named pipe without a writer).
    void readBytes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("page") << "file" << QByteArray("<html>\r\n\xCF\xF0\0x") << QString();
        QTest::newRow("empty") << "file" << QByteArray() << QString();
        QTest::newRow("large") << "file" << QByteArray(3 * 1024 * 1024 + 7, 'a') << QString();
        QTest::newRow("folder") << "folder" << QByteArray() << "It is a folder, not a file.";
        QTest::newRow("named pipe") << "fifo" << QByteArray() << "It is not a regular file.";
    }
    void readBytes()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        if (kind == QLatin1String("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        QByteArray read = "left over";
        QString why;
        QCOMPARE(TextFile::readBytes(path, &read, &why), error.isEmpty());
        QCOMPARE(why, error);
        if (error.isEmpty())
            QCOMPARE(read, bytes);
    }
};

QTEST_APPLESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
