// Find and replace in the files of a folder, and undoing a replacement.
#include "datapack/filereplace.h"
#include "datapack/filesearch.h"
#include "datapackfolder.h"

#include <QTemporaryDir>
#include <QtTest>

using DatapackFolder::read;
using DatapackFolder::write;

namespace {

const PageEncoding kCyrillic{QStringLiteral("windows-1251"), QStringLiteral("windows-1251")};

// The mark FF FE comes first, then each UTF-16 unit with its low byte first: U+041F becomes 1F 04.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Every occurrence as "FILE:LINE:START+LENGTH".
QStringList places(const FileSearchResult &result)
{
    // Lines count from 1 and starts from 0. Starts and lengths are in characters, not bytes: the
    // Cyrillic word in sub/c.HTM is 6 long, though it takes 12 bytes there.
    QStringList found;
    for (const FileOccurrences &file : result.files) {
        for (const LineOccurrences &line : file.lines) {
            for (const auto &[start, length] : line.matches)
                found.append(QStringLiteral("%1:%2:%3+%4").arg(file.relativePath).arg(line.line).arg(start).arg(length));
        }
    }
    return found;
}

// The flags are letters in any order: r for a regular expression, c for matching case, w for whole
// words. Without flags the search is plain text in any letter case.
FileSearchQuery query(const QString &text, const QString &flags = {}, const QString &filter = QStringLiteral("*.htm;*.html"))
{
    FileSearchQuery q;
    q.text = text;
    q.regularExpression = flags.contains(u'r');
    q.matchCase = flags.contains(u'c');
    q.wholeWord = flags.contains(u'w');
    q.fileNameFilter = filter;
    return q;
}

} // namespace

// Lets a query travel in a QVariant, which the data columns and QFETCH need.
Q_DECLARE_METATYPE(FileSearchQuery)

class TestFileSearch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_root;

    QString file(const QString &relative) const { return m_root + u'/' + relative; }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so a test may change
    // the files freely.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.path() + QStringLiteral("/dp");
        // Pages left by an earlier test would change the counts and places that the next one
        // expects.
        QDir(m_root).removeRecursively();
        // Windows-1251, CR LF: "<a action=\"bypass -h Chat 1\">Привет</a>"
        QVERIFY(write(file("a.htm"), "<html>\r\n<a action=\"bypass -h Chat 1\">\xCF\xF0\xE8\xE2\xE5\xF2</a>\r\n"
                                     "Bypass_x bypass\r\n"));
        QVERIFY(write(file("b.html"), utf16le(QStringLiteral("first\r\nПривет, bypass\r\n"))));
        // The extension in capitals shows that the filter *.htm ignores letter case.
        QVERIFY(write(file("sub/c.HTM"), "UTF-8 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\nbypass\n"));
        QVERIFY(write(file("notes.txt"), "bypass in a text file\n"));
        // Contains the word and fits the filter, but no expected list names it: the search passes
        // over this folder.
        QVERIFY(write(file(".git/d.htm"), "bypass in git's own files\n"));
    }

    void occurrences_data()
    {
        QTest::addColumn<FileSearchQuery>("q");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain, any case") << query("bypass")
                                         << QStringList{"a.htm:2:11+6", "a.htm:3:0+6", "a.htm:3:9+6",
                                                        "b.html:2:8+6", "sub/c.HTM:2:0+6"};
        QTest::newRow("match case") << query("Bypass", "c") << QStringList{"a.htm:3:0+6"};
        // The underscore counts as part of a word, so "Bypass_x" at 3:0 drops out.
        QTest::newRow("whole word") << query("bypass", "w")
                                    << QStringList{"a.htm:2:11+6", "a.htm:3:9+6", "b.html:2:8+6",
                                                   "sub/c.HTM:2:0+6"};
        QTest::newRow("regular expression") << query("^by\\w+$", "r") << QStringList{"sub/c.HTM:2:0+6"};
        // Here "Bypass_x" counts: the expression takes in "_x", so the match of 8 characters ends
        // where the word ends.
        QTest::newRow("regex, whole word") << query("bypass\\S*", "rw")
                                           << QStringList{"a.htm:2:11+6", "a.htm:3:0+8", "a.htm:3:9+6",
                                                          "b.html:2:8+6", "sub/c.HTM:2:0+6"};
        // The query is in small letters and the pages have a capital, so ignoring case must work
        // beyond ASCII too.
        QTest::newRow("Cyrillic in three encodings")
            << query("привет") << QStringList{"a.htm:2:29+6", "b.html:2:0+6", "sub/c.HTM:1:6+6"};
        QTest::newRow("file-name filter") << query("bypass", "", "*.txt") << QStringList{"notes.txt:1:0+6"};
        // A comma with a space separates patterns just as the semicolon in query()'s default
        // filter does.
        QTest::newRow("two patterns") << query("bypass", "", "*.txt, *.html")
                                      << QStringList{"b.html:2:8+6", "notes.txt:1:0+6"};
        QTest::newRow("nothing") << query("nowhere") << QStringList{};
    }
    void occurrences()
    {
        QFETCH(FileSearchQuery, q);
        QFETCH(QStringList, expected);
        const FileSearchResult result = FileSearch::search(m_root, q, kCyrillic);
        QVERIFY(result.error.isEmpty());
        QVERIFY(result.problems.empty());
        QCOMPARE(places(result), expected);
        // count() is the number of occurrences, not of files: 5 in three files for the first row.
        QCOMPARE(result.count(), expected.size());
    }

    void linesAreShown()
    {
        const FileSearchResult result = FileSearch::search(m_root, query("привет"), kCyrillic);
        QCOMPARE(result.files.size(), size_t(3));
        QCOMPARE(result.files[0].path, file("a.htm"));
        // The line is shown without its line break, and the Cyrillic bytes are already decoded.
        QCOMPARE(result.files[0].lines[0].text, QStringLiteral("<a action=\"bypass -h Chat 1\">Привет</a>"));
        QCOMPARE(result.files[1].lines[0].text, QStringLiteral("Привет, bypass"));
        // notes.txt fails the filter and .git is passed over, which leaves 3 of the 5 files.
        QCOMPARE(result.filesSearched, 3);
    }

    // The quick look at a whole file never loses an occurrence that the
    // line-by-line search finds: compared with that search over every line.
    void quickLookLosesNothing_data()
    {
        QTest::addColumn<FileSearchQuery>("q");
        // Within its line the x of "a x" comes last, but in the whole text a CR follows it.
        QTest::newRow("line end, CR LF") << query("x$", "r");
        QTest::newRow("line start after CR") << query("^y", "r");
        // Line by line nothing follows the x. In the whole text the CR does, and it is white
        // space, so the look-ahead would refuse it.
        QTest::newRow("look-ahead at the line's end") << query("x(?!\\s)", "r");
        QTest::newRow("look-behind at the line's start") << query("(?<!\\s)y", "r");
        QTest::newRow("text start") << query("\\Ay", "r");
        // Switches multi-line matching off inside the expression. In a whole text ^ would then
        // match only at the very start.
        QTest::newRow("inline option") << query("(?-m)^y", "r");
        // Without regard to case, k also matches U+212A, the first character of kelvin.htm and the
        // only match in the three files.
        QTest::newRow("Kelvin sign") << query("k");
        // The same for U+017F, which matches S; no file here has a plain s.
        QTest::newRow("long s") << query("S");
        QTest::newRow("whole word") << query("x", "w");
    }
    void quickLookLosesNothing()
    {
        QFETCH(FileSearchQuery, q);
        QVERIFY(write(file("edge/crlf.htm"), "a x\r\ny\r\n  x\r\n"));
        QVERIFY(write(file("edge/cr.htm"), "x\ry b\r"));
        QVERIFY(write(file("edge/kelvin.htm"), "\xE2\x84\xAA and \xC5\xBF\n"));
        const FileSearchResult result = FileSearch::search(file("edge"), q, kCyrillic);
        QVERIFY(result.error.isEmpty());
        // The reference: every line of every file, no quick look.
        QStringList expected;
        // The same matcher and match function, applied to one line at a time, give the list that
        // the search must equal.
        const auto matcher = FileSearch::matcherFor(q);
        // The names stand in the order in which the search returns the files, because the lists
        // are compared in order.
        for (const QString name : {"cr.htm", "crlf.htm", "kelvin.htm"}) {
            const PageRead page = readPage(file("edge/" + name), kCyrillic);
            const QStringList lines = page.page.text.split(QRegularExpression("\r\n|\r|\n"));
            for (int i = 0; i < lines.size(); ++i) {
                for (const LineMatch &m : FileSearch::lineMatches(*matcher, q, lines[i]))
                    expected.append(QStringLiteral("%1:%2:%3+%4").arg(name).arg(i + 1).arg(m.start).arg(m.length));
            }
        }
        // Two empty lists would compare equal and the row would prove nothing.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(places(result), expected);
    }

    void invalidExpression()
    {
        const FileSearchResult result = FileSearch::search(m_root, query("(unclosed", "r"), kCyrillic);
        // Only the start of the message is compared; the rest, which gives the reason, is left
        // open.
        QVERIFY(result.error.startsWith(QStringLiteral("The regular expression \"(unclosed\" is not valid")));
        QVERIFY(result.files.empty());
    }

    void stopped()
    {
        for (int i = 0; i < 30; ++i)
            QVERIFY(write(file(QStringLiteral("many/%1.htm").arg(i)), "bypass\n"));
        int calls = 0;
        // The callback agrees on its first call and refuses on its second. That calls ends at 2
        // shows that it is not asked again after refusing.
        const FileSearchResult result =
            FileSearch::search(m_root, query("bypass"), kCyrillic, [&](int, int) { return ++calls < 2; });
        QVERIFY(result.cancelled);
        QCOMPARE(calls, 2);
        // 30 pages from the loop and 3 from init() would be a full result.
        QVERIFY(result.files.size() < 33);
    }

    // Each file keeps its encoding, mark, line breaks and final break.
    void replaceKeepsEachFilesForm()
    {
        QVERIFY(write(file("r/utf8mark.htm"), "\xEF\xBB\xBFone \xE2\x82\xAC\r\ntwo one"));
        QVERIFY(write(file("r/cp.htm"), "one \xCF\xF0\xE8\n\none\n"));
        // The length is given because the text contains zero bytes: 2 for the mark and 2 for each
        // of "one", CR and x make 12.
        QVERIFY(write(file("r/utf16be.htm"), QByteArray("\xFE\xFF\0o\0n\0e\0\r\0x", 12)));
        QVERIFY(write(file("r/none.htm"), "nothing here\r\n"));
        const QStringList files = {file("r/cp.htm"), file("r/none.htm"), file("r/utf16be.htm"),
                                   file("r/utf8mark.htm")};
        // The LF in the new text is written as each file's own line break: CR LF, LF or CR. The
        // five places are two in utf8mark.htm, two in cp.htm and one in utf16be.htm.
        FileReplaceResult result = FileReplace::replace(files, query("ONE"), QStringLiteral("1\n2"), kCyrillic);
        QVERIFY(result.problems.empty());
        QCOMPARE(result.count(), 5);
        QCOMPARE(result.changed.size(), size_t(3));
        // The literal is split after \xBF because a hexadecimal escape would swallow the digit 1
        // that follows.
        QCOMPARE(read(file("r/utf8mark.htm")), QByteArray("\xEF\xBB\xBF" "1\r\n2 \xE2\x82\xAC\r\ntwo 1\r\n2"));
        QCOMPARE(read(file("r/cp.htm")), QByteArray("1\n2 \xCF\xF0\xE8\n\n1\n2\n"));
        // Split for a like reason: \0 followed by 1 or 2 would be read as one octal escape.
        QCOMPARE(read(file("r/utf16be.htm")), QByteArray("\xFE\xFF\0" "1\0\r\0" "2\0\r\0x", 12));
        QCOMPARE(read(file("r/none.htm")), QByteArray("nothing here\r\n"));
        // none.htm had no match, so it is neither rewritten nor kept for undoing, and it is no
        // problem either.
        QCOMPARE(result.undo.files(), (QStringList{file("r/cp.htm"), file("r/utf16be.htm"), file("r/utf8mark.htm")}));
    }

    void replaceWithGroups()
    {
        QVERIFY(write(file("g/a.htm"), "<a action=\"link a/1.htm\">x</a>\n<a action=\"link b/22.htm\">y</a>\n"));
        // $1 and $2 stand for the groups of each match: "link b/22" becomes "link 22/b". ".htm"
        // lies outside the match and stays.
        FileReplaceResult result = FileReplace::replace({file("g/a.htm")}, query("link (\\w)/(\\d+)", "r"),
                                                        QStringLiteral("link $2/$1"), kCyrillic);
        QCOMPARE(result.count(), 2);
        QCOMPARE(read(file("g/a.htm")),
                 QByteArray("<a action=\"link 1/a.htm\">x</a>\n<a action=\"link 22/b.htm\">y</a>\n"));
    }

    // Files that cannot take the replacement stay as they were.
    void filesLeftUnchanged()
    {
        // Built with its length, 19, because a QByteArray made from the bare literal would end at
        // the zero byte.
        const QByteArray nul("bypass\nbypass\0tail\n", 19);
        QVERIFY(write(file("u/nul.htm"), nul));
        QVERIFY(write(file("u/western.htm"), "bypass \xE9\n"));
        const QStringList files = {file("u/nul.htm"), file("u/western.htm"), file("u/gone.htm")};
        // This code page has é, byte E9, but no Cyrillic letters, so the page can be read and the
        // new text cannot be written.
        const PageEncoding western{QStringLiteral("windows-1252"), QStringLiteral("windows-1252")};
        FileReplaceResult result = FileReplace::replace(files, query("bypass"), QStringLiteral("обход"), western);
        QVERIFY(result.changed.empty());
        QVERIFY(result.undo.isEmpty());
        // One problem for each file, in the order of the list; the last file was never created. A
        // failing file does not stop those after it.
        QCOMPARE(result.problems.size(), size_t(3));
        QCOMPARE(result.problems[0].path, file("u/nul.htm"));
        QVERIFY(result.problems[0].error.contains(QStringLiteral("NUL")));
        QCOMPARE(result.problems[1].error, QStringLiteral("Its code page Windows-1252 cannot hold the new text."));
        QCOMPARE(result.problems[2].path, file("u/gone.htm"));
        QCOMPARE(read(file("u/nul.htm")), nul);
        QCOMPARE(read(file("u/western.htm")), QByteArray("bypass \xE9\n"));
    }

    void undoRestoresUnlessChangedSince()
    {
        const QByteArray a = "bypass a\r\n", b = "bypass b\n", c = "\xEF\xBB\xBF" "bypass c";
        QVERIFY(write(file("undo/a.htm"), a));
        QVERIFY(write(file("undo/b.htm"), b));
        QVERIFY(write(file("undo/c.htm"), c));
        const QStringList files = {file("undo/a.htm"), file("undo/b.htm"), file("undo/c.htm")};
        FileReplaceResult result = FileReplace::replace(files, query("bypass"), QStringLiteral("link"), kCyrillic);
        QCOMPARE(result.changed.size(), size_t(3));
        QCOMPARE(read(file("undo/a.htm")), QByteArray("link a\r\n"));

        // b is edited after the replacement, c is removed.
        QVERIFY(write(file("undo/b.htm"), "link b, edited\n"));
        QVERIFY(QFile::remove(file("undo/c.htm")));
        // Undoing restores a file only if it is still as the replacement left it. The edited b and
        // the removed c are both reported as changed since, not as failed.
        const ReplaceUndo::Outcome outcome = result.undo.undo();
        QCOMPARE(outcome.restored, QStringList{file("undo/a.htm")});
        QCOMPARE(outcome.changedSince, (QStringList{file("undo/b.htm"), file("undo/c.htm")}));
        QVERIFY(outcome.failed.empty());
        QCOMPARE(read(file("undo/a.htm")), a);
        QCOMPARE(read(file("undo/b.htm")), QByteArray("link b, edited\n"));
        // A file that the user removed is not brought back.
        QVERIFY(!QFile::exists(file("undo/c.htm")));
        // Nothing is left to undo, although two of the three files were not restored: a second
        // attempt is not offered.
        QVERIFY(result.undo.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFileSearch)
#include "tst_filesearch.moc"
