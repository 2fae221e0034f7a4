// The .editorconfig settings for a file.
#include "datapack/editorconfigreader.h"
#include "datapackfolder.h"

#include <QTemporaryDir>
#include <QtTest>

using DatapackFolder::write;
using LineEnd = DocumentFormat::LineEnd;

// Checks how .editorconfig files in nested folders combine into the settings for one file, and how
// those settings fill a DocumentFormat. initTestCase() writes the tree once below m_dir, and
// settings() and newFileForm() only read it, so they do not depend on their order.
// unreadableFile() and the case without settings use temporary folders of their own. settings()
// turns a result into one line of text with "-" for a setting that has no value, so a single
// comparison covers seven settings.
class TestEditorConfig : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Lies one level below m_dir, so that m_dir itself can hold a file that "root = true" must
    // shut out.
    QString m_root;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Above the root: never read.
        QVERIFY(write(m_dir.filePath(".editorconfig"), "[*]\nindent_style = tab\ntrim_trailing_whitespace = false\n"));
        m_root = m_dir.filePath("datapack");
        QVERIFY(write(m_root + "/.editorconfig",
                      "root = true\n"
                      "[*]\n"
                      "end_of_line = crlf\n"
                      "charset = utf-8\n"
                      "[*.htm]\n"
                      "indent_style = tab\n"
                      "tab_width = 4\n"
                      "insert_final_newline = true\n"
                      "trim_trailing_whitespace = true\n"
                      "[*.{xml,html}]\n"
                      "indent_style = space\n"
                      "indent_size = 2\n"
                      "end_of_line = LF\n"));
        // A nearer file wins; "unset" takes a setting back.
        QVERIFY(write(m_root + "/html/.editorconfig",
                      "[*.htm]\n"
                      "charset = latin1\n"
                      "indent_style = space\n"
                      "indent_size = 3\n"
                      "insert_final_newline = unset\n"
                      "[odd.htm]\n"
                      "indent_size = tab\n"
                      "indent_style = tab\n"
                      "charset = koi8-r\n"
                      "end_of_line = nel\n"));
    }

    void settings_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        // Only tab_width is given, and the indent size follows it: 4/4.
        QTest::newRow("page") << "a.htm" << "tabs 4/4 CRLF utf-8 final:yes trim:yes";
        // The upper-case LF of the later section replaces crlf from [*], and tab_width follows
        // indent_size: 2/2. The pattern *.htm does not match .html, so the final and trim settings
        // have no value.
        QTest::newRow("other pattern") << "b.html" << "spaces 2/2 LF utf-8 final:- trim:-";
        // Indent size 3 comes from the nearer file while tab width 4 is still the outer one.
        // latin1 is reported as windows-1252, and "unset" turns the outer "yes" into "-".
        QTest::newRow("nearer file") << "html/c.htm" << "spaces 3/4 CRLF windows-1252 final:- trim:yes";
        // "indent_size = tab" takes the tab width, 4. koi8-r and nel leave their settings without
        // a value; the inherited latin1 and crlf do not come back.
        QTest::newRow("values it cannot use") << "html/odd.htm" << "tabs 4/4 - - final:- trim:yes";
        // If the file above the root were read, this row would show tabs and trim:no.
        QTest::newRow("only [*]") << "notes.txt" << "- -/- CRLF utf-8 final:- trim:-";
        // Neither the folder nor the file exists: the path alone decides.
        QTest::newRow("a new file in a new folder") << "new/x.htm" << "tabs 4/4 CRLF utf-8 final:yes trim:yes";
    }
    void settings()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        QString error;
        const EditorConfigSettings s = EditorConfigReader::settingsFor(m_root + u'/' + file, &error);
        QCOMPARE(error, QString());
        const auto number = [](std::optional<int> n) { return n ? QString::number(*n) : QStringLiteral("-"); };
        // Three results, so that a setting switched off is not mistaken for one that is not given.
        const auto yesNo = [](std::optional<bool> b) {
            return b ? (*b ? QStringLiteral("yes") : QStringLiteral("no")) : QStringLiteral("-");
        };
        const QString style = !s.indentStyle ? QStringLiteral("-")
                              : *s.indentStyle == IndentStyle::Tabs ? QStringLiteral("tabs")
                                                                     : QStringLiteral("spaces");
        const QString described = QStringLiteral("%1 %2/%3 %4 %5 final:%6 trim:%7")
                                      .arg(style, number(s.indentSize), number(s.tabWidth),
                                           s.endOfLine ? DocumentFormat::lineEndLabel(*s.endOfLine).remove(u' ')
                                                       : QStringLiteral("-"),
                                           s.charset.value_or(QStringLiteral("-")), yesNo(s.insertFinalNewline),
                                           yesNo(s.trimTrailingWhitespace));
        QCOMPARE(described, expected);
    }

    void newFileForm()
    {
        DocumentFormat page;
        // Starts as false, so that true below can only come from insert_final_newline.
        page.finalBreak = false;
        EditorConfigReader::settingsFor(m_root + "/a.htm").applyToNewFile(&page);
        QCOMPARE(page.encoding, DocumentFormat::Encoding::Utf8);
        QCOMPARE(page.lineEnd, LineEnd::CrLf);
        QVERIFY(page.finalBreak);

        DocumentFormat latin;
        // Starts as LF, so that CR LF below proves that the outer file's end_of_line reaches a
        // page in html/.
        latin.lineEnd = LineEnd::Lf;
        EditorConfigReader::settingsFor(m_root + "/html/c.htm").applyToNewFile(&latin);
        QCOMPARE(latin.encoding, DocumentFormat::Encoding::CodePage);
        QCOMPARE(latin.codePage, QStringLiteral("windows-1252"));
        QCOMPARE(latin.lineEnd, LineEnd::CrLf);

        // Nothing said: nothing changed.
        QTemporaryDir bare;
        DocumentFormat untouched;
        untouched.lineEnd = LineEnd::Cr;
        const EditorConfigSettings none = EditorConfigReader::settingsFor(bare.filePath("x.htm"));
        QVERIFY(none.isEmpty() || !none.endOfLine); // a .editorconfig above the temporary folder may exist
        none.applyToNewFile(&untouched);
        QCOMPARE(untouched.lineEnd, none.endOfLine.value_or(LineEnd::Cr));
    }

    void unreadableFile()
    {
        QTemporaryDir dir;
        // The section header lacks its closing bracket. The whole file then gives no settings, not
        // even those after the bad line, and the error names the file.
        QVERIFY(write(dir.filePath(".editorconfig"), "root = true\n[*.htm\nindent_style = tab\n"));
        QString error;
        const EditorConfigSettings s = EditorConfigReader::settingsFor(dir.filePath("a.htm"), &error);
        QVERIFY(s.isEmpty());
        QVERIFY2(error.contains(dir.filePath(".editorconfig")), qPrintable(error));
    }
};

// Runs under a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestEditorConfig)
#include "tst_editorconfig.moc"
