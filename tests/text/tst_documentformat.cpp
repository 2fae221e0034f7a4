// Reading and writing documents: which encoding bytes are read in, the line
// ends and final break they keep, and byte-for-byte round trips (the real
// pages of the corpus included).
#include "text/codepage.h"
#include "text/documentformat.h"

#include <QDirIterator>
#include <QFile>
#include <QtTest>

using Encoding = DocumentFormat::Encoding;
using LineEnd = DocumentFormat::LineEnd;

Q_DECLARE_METATYPE(Encoding)
Q_DECLARE_METATYPE(LineEnd)

class TestDocumentFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { CodePage::setCurrent("windows-1252"); }

    void readsAsBytesTell_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QString>("text");
        const QString cp = "windows-1252";
        QTest::newRow("ascii") << QByteArray("<br>") << cp << Encoding::CodePage << "<br>";
        QTest::newRow("utf-8 without mark") << QByteArray("\xC2\xAB\xD0\xBF\xC3\xA9") << cp << Encoding::Utf8
                                            << QString::fromUtf8("\xC2\xAB\xD0\xBF\xC3\xA9");
        QTest::newRow("four-byte utf-8") << QByteArray("a\xF0\x9F\x98\x80") << cp << Encoding::Utf8
                                         << QString::fromUtf8("a\xF0\x9F\x98\x80");
        QTest::newRow("code page bytes")
            << QByteArray("caf\xE9") << cp << Encoding::CodePage << QString::fromUtf8("caf\xC3\xA9");
        QTest::newRow("cut utf-8 sequence") << QByteArray("\xC3\xA9\xC3") << cp << Encoding::CodePage
                                            << QString::fromUtf8("\xC3\x83\xC2\xA9\xC3\x83");
        QTest::newRow("overlong utf-8")
            << QByteArray("\xC0\xAF") << cp << Encoding::CodePage << QString::fromUtf8("\xC3\x80\xC2\xAF");
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << cp << Encoding::CodePage
                                           << QString::fromUtf8("\xC3\xAD\xC2\xA0\xE2\x82\xAC");
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBFx") << cp << Encoding::Utf8WithMark << "x";
        QTest::newRow("utf-16le mark") << QByteArray("\xFF\xFEx\0", 4) << cp << Encoding::Utf16LE << "x";
        QTest::newRow("utf-16be mark") << QByteArray("\xFE\xFF\0x", 4) << cp << Encoding::Utf16BE << "x";
        QTest::newRow("ascii, utf-8 preferred") << QByteArray("<br>") << "utf-8" << Encoding::Utf8 << "<br>";
        QTest::newRow("code page bytes, utf-8 preferred")
            << QByteArray("caf\xE9") << "utf-8" << Encoding::CodePage << QString::fromUtf8("caf\xC3\xA9");
        QTest::newRow("windows-1251 preferred")
            << QByteArray("\xCF") << "windows-1251" << Encoding::CodePage << QString::fromUtf8("\xD0\x9F");
    }
    void readsAsBytesTell()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, preferred);
        QFETCH(Encoding, encoding);
        QFETCH(QString, text);
        const DocumentCodec::Decoded d = DocumentCodec::decode(bytes, preferred, "windows-1252");
        QCOMPARE(d.format.encoding, encoding);
        QCOMPARE(d.text, text);
        QCOMPARE(DocumentCodec::encode(d.text, d.format), bytes);
    }

    void lineEndsAndFinalBreakSurvive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<LineEnd>("lineEnd");
        QTest::addColumn<bool>("finalBreak");
        QTest::addColumn<QString>("text");
        QTest::newRow("lf, no final break") << QByteArray("a\nb") << LineEnd::Lf << false << "a\nb";
        QTest::newRow("lf, final break") << QByteArray("a\nb\n") << LineEnd::Lf << true << "a\nb";
        QTest::newRow("cr lf") << QByteArray("a\r\nb\r\n") << LineEnd::CrLf << true << "a\r\nb";
        QTest::newRow("cr") << QByteArray("a\rb") << LineEnd::Cr << false << "a\rb";
        QTest::newRow("mixed keeps each")
            << QByteArray("a\r\nb\nc\rd\r\n") << LineEnd::CrLf << true << "a\r\nb\nc\rd";
        QTest::newRow("empty file") << QByteArray() << LineEnd::CrLf << false << "";
        QTest::newRow("one empty line") << QByteArray("\r\n") << LineEnd::CrLf << true << "";
        QTest::newRow("trailing empty line") << QByteArray("a\n\n") << LineEnd::Lf << true << "a\n";
    }
    void lineEndsAndFinalBreakSurvive()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(LineEnd, lineEnd);
        QFETCH(bool, finalBreak);
        QFETCH(QString, text);
        const DocumentCodec::Decoded d = DocumentCodec::decode(bytes, "windows-1252", "windows-1252");
        QCOMPARE(d.format.lineEnd, lineEnd);
        QCOMPARE(d.format.finalBreak, finalBreak);
        QCOMPARE(d.text, text);
        QCOMPARE(DocumentCodec::encode(d.text, d.format), bytes);
    }

    void newDocumentOfOneEmptyLineIsOneBreak()
    {
        const DocumentFormat fresh; // CR LF with a final break
        QCOMPARE(DocumentCodec::encode(QString(), fresh), QByteArray("\r\n"));
    }

    void encodingsHoldWhatTheyCan()
    {
        DocumentFormat format;
        format.codePage = "windows-1252";
        const QString cyrillic = QString::fromUtf8("ab\xD0\x96\xD0\xB8");
        QCOMPARE(DocumentCodec::firstUnencodable(cyrillic, format), QString::fromUtf8("\xD0\x96"));
        format.codePage = "windows-1251";
        QCOMPARE(DocumentCodec::firstUnencodable(cyrillic, format), QString());
        for (const char *name : {"utf-8", "utf-8-bom", "utf-16le", "utf-16be"}) {
            QVERIFY(format.setEncodingName(name));
            QCOMPARE(DocumentCodec::firstUnencodable(cyrillic, format), QString());
            const DocumentCodec::Decoded back = DocumentCodec::decode(DocumentCodec::encode(cyrillic, format),
                                                                      "windows-1252", "windows-1252");
            QCOMPARE(back.text, cyrillic);
            QCOMPARE(back.format.encodingName(), QString::fromLatin1(name));
        }
        QVERIFY(!format.setEncodingName("no-such-encoding"));
    }

    // Every page of the corpus, read and written unchanged, gives its bytes.
    void corpusRoundTrips()
    {
        const QString corpus = qEnvironmentVariable("DRAVIK_CORPUS");
        if (corpus.isEmpty() || !QFileInfo(corpus).isDir())
            QSKIP("corpus not present");
        int files = 0, utf8 = 0, lf = 0, noFinalBreak = 0;
        QDirIterator it(corpus, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            const DocumentCodec::Decoded d = DocumentCodec::decode(bytes, "windows-1252", "windows-1252");
            if (d.cutAtNul)
                continue;
            QVERIFY2(DocumentCodec::encode(d.text, d.format) == bytes, qPrintable(file.fileName()));
            ++files;
            utf8 += d.format.encoding == Encoding::Utf8;
            lf += d.format.lineEnd == LineEnd::Lf;
            noFinalBreak += !d.format.finalBreak;
        }
        QVERIFY(files > 1000);
        QVERIFY(utf8 > 0 && lf > 0 && noFinalBreak > 0);
    }
};

QTEST_APPLESS_MAIN(TestDocumentFormat)
#include "tst_documentformat.moc"
