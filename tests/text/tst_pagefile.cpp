// Reading a page: the lines and line ends a server reads, the encoding, and
// what makes a file no page text.
#include "text/codepage.h"
#include "text/pagefile.h"

#include <QtTest>

class TestPageFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesAndTheirBreaks_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<qint8>>("breaks");
        QTest::newRow("empty") << QByteArray() << QStringList() << QList<qint8>();
        QTest::newRow("a break alone") << QByteArray("\r\n") << QStringList{""} << QList<qint8>{2};
        QTest::newRow("no final break") << QByteArray("a\nb") << QStringList{"a", "b"} << QList<qint8>{1, 0};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"} << QList<qint8>{2, 2};
        QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"} << QList<qint8>{1, 1};
        QTest::newRow("empty last line") << QByteArray("a\n\n") << QStringList{"a", ""} << QList<qint8>{1, 1};
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc") << QStringList{"a", "b", "c"} << QList<qint8>{2, 1, 0};
    }
    void linesAndTheirBreaks()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        QFETCH(QList<qint8>, breaks);
        const PageText page = PageFile::decode(file).page();
        QCOMPARE(page.lines, lines);
        QCOMPARE(page.breaks, breaks);
    }

    // UTF-8 without a mark reads as the same text as the code page's bytes;
    // a U+FEFF inside the text stays one character.
    void utf8WithoutMarkIsUtf8()
    {
        const QString text = QString::fromUtf8("Caf\u00e9 \u203a \u20ac \uFEFFx");
        const PageFile::Content utf8 = PageFile::decode(text.toUtf8());
        QCOMPARE(utf8.text, text);
        QCOMPARE(utf8.format.encoding, DocumentFormat::Encoding::Utf8);
        QCOMPARE(utf8.problem, PageFile::Problem::None);
        const PageFile::Content eightBit = PageFile::decode(QByteArray("Caf\xE9 \x9B \x80 x"));
        QCOMPARE(eightBit.text, QString::fromUtf8("Caf\u00e9 \u203a \u20ac x"));
        QCOMPARE(eightBit.format.encoding, DocumentFormat::Encoding::CodePage);
        // The code page asked for, for bytes that are no UTF-8.
        QCOMPARE(PageFile::decode(QByteArray("\xCF\xF0"), QStringLiteral("windows-1251")).text,
                 QString::fromUtf8("\u041f\u0440"));
    }

    void nulCharacterIsPlaced_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("first line") << QByteArray("ab\0c", 4) << "ab" << 1 << 3;
        QTest::newRow("after a break") << QByteArray("ab\r\n\0c", 6) << "ab" << 2 << 1;
        QTest::newRow("later line") << QByteArray("a\nbc\nd\0", 7) << "a\nbc\nd" << 3 << 2;
    }
    void nulCharacterIsPlaced()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, column);
        const PageFile::Content content = PageFile::decode(file);
        QCOMPARE(content.problem, PageFile::Problem::NulCharacter);
        QCOMPARE(content.text, text);
        QCOMPARE(content.nulLine, line);
        QCOMPARE(content.nulColumn, column);
        QVERIFY(content.problemText().contains(QStringLiteral("(line %1, column %2)").arg(line).arg(column)));
    }

    void utf16WithoutMarkIsTold()
    {
        const QString text = QStringLiteral("<html><body>Hello</body></html>");
        QByteArray le, be;
        for (const QChar c : text) {
            le += char(c.unicode() & 0xFF);
            le += char(c.unicode() >> 8);
            be += char(c.unicode() >> 8);
            be += char(c.unicode() & 0xFF);
        }
        const PageFile::Content fromLe = PageFile::decode(le);
        QCOMPARE(fromLe.problem, PageFile::Problem::Utf16WithoutMark);
        QCOMPARE(fromLe.text, text);
        QCOMPARE(fromLe.format.encoding, DocumentFormat::Encoding::Utf16LE);
        const PageFile::Content fromBe = PageFile::decode(be);
        QCOMPARE(fromBe.problem, PageFile::Problem::Utf16WithoutMark);
        QCOMPARE(fromBe.text, text);
        QCOMPARE(fromBe.format.encoding, DocumentFormat::Encoding::Utf16BE);
        // With its mark it is plain UTF-16; a lone NUL in 8-bit text is a NUL.
        QCOMPARE(PageFile::decode("\xFF\xFE" + le).problem, PageFile::Problem::None);
        QCOMPARE(PageFile::decode(QByteArray("<html>\0<body>", 13)).problem, PageFile::Problem::NulCharacter);
    }
};

QTEST_GUILESS_MAIN(TestPageFile)
#include "tst_pagefile.moc"
