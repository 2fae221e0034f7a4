/*
 * Checks parts of the application that need no window: the recent-files list and its captions, the
 * words read as booleans, and the built-in page templates. A slot whose name ends in _data fills
 * the table for the test of the same name, so its column names and types must match the QFETCH
 * lines there. The tests share no state and run without an application object, so code tested here
 * must not depend on one.
 */
#include "app/documenttemplates.h"
#include "app/recentfiles.h"
#include "app/settingsstore.h"

#include <QtTest>

class TestAppCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recentFiles()
    {
        RecentFiles recent;
        recent.add("/a/one.htm");
        recent.add("/a/two.htm");
        recent.add("/A/ONE.HTM"); // another file on Linux: letter case tells files apart
        QCOMPARE(recent.paths(), (QStringList{"/A/ONE.HTM", "/a/two.htm", "/a/one.htm"}));
        recent.add("/a/one.htm"); // the same file moves to the top
        QCOMPARE(recent.paths(), (QStringList{"/a/one.htm", "/A/ONE.HTM", "/a/two.htm"}));
        // Only the 20 newest stay: f24 down to f5. The three paths added before the loop fall off
        // as well.
        for (int i = 0; i < 25; ++i)
            recent.add(QStringLiteral("/f%1.htm").arg(i));
        QCOMPARE(recent.paths().size(), 20);
        QCOMPARE(recent.paths().first(), QStringLiteral("/f24.htm"));
        QCOMPARE(recent.paths().last(), QStringLiteral("/f5.htm"));
        // The order given is kept, and the second "/x" is dropped in favour of the first.
        recent.setPaths({"/x", "/X", "", "/y", "/x"});
        QCOMPARE(recent.paths(), (QStringList{"/x", "/X", "/y"})); // empty entries dropped
    }

    void recentCaptions_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        // Indexes 0 to 8 give the digits 1 to 9, then letters follow: 19 is ten past A, so K. The
        // & in the path is doubled because a menu takes a single one as a shortcut mark.
        QTest::newRow("first") << 0 << "&1 /p/a&&b.htm";
        QTest::newRow("ninth") << 8 << "&9 /p/a&&b.htm";
        QTest::newRow("tenth is A") << 9 << "&A /p/a&&b.htm";
        QTest::newRow("twentieth is K") << 19 << "&K /p/a&&b.htm";
    }
    void recentCaptions()
    {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QCOMPARE(RecentFiles::caption(index, "/p/a&b.htm"), caption);
    }

    void storedBooleans_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("value"); // 1 true, 0 false, -1 none
        for (const char *w : {"TRUE", "yes", "Y", "t", "TAK", "1", " true "})
            QTest::newRow(w) << w << 1;
        for (const char *w : {"FALSE", "no", "N", "NIE", "0"})
            QTest::newRow(w) << w << 0;
        // Only a whole known word counts, so one extra character is enough for no value.
        for (const char *w : {"maybe", "", "2", "tak!"})
            QTest::newRow(w) << w << -1;
    }
    void storedBooleans()
    {
        QFETCH(QString, word);
        QFETCH(int, value);
        const auto parsed = SettingsStore::parseBool(word);
        QCOMPARE(parsed.has_value() ? int(*parsed) : -1, value);
    }

    void templates()
    {
        QCOMPARE(basicTemplate(), (QStringList{"<html>", "  <title>Your dialog title...</title>", "<body>",
                                               "  <center>Your message here...</center>", "</body></html>"}));
        const QStringList chat = chatTemplate();
        // Fixed 0-based positions: a line added or removed above one of them shifts it.
        QCOMPARE(chat.size(), 52);
        QCOMPARE(chat[22], QStringLiteral("    <a action=\"bypass voice .me accprot\"><font color=\"808080\">"
                                          "Link Off 1</font></a>"));
        QCOMPARE(chat[38], QStringLiteral("     <font color=\"A6CAF0\">Element 1</font>"));
        QVERIFY(chat[47].startsWith("  <td valign=\"top\"><center><button value=\"Close\""));
        QCOMPARE(chat.last(), QStringLiteral("</body></html>"));
    }
};

QTEST_APPLESS_MAIN(TestAppCore)
#include "tst_appcore.moc"
