/*
 * Checks the parts of the search that need no window: matching within a line, expanding
 * replacements, walking and changing a document, placing dialogs and keeping the history. Most
 * tests are tables, where a _data slot fills rows and the slot of the same name runs once per row.
 * In the engine tests a row's flag letters become options and a matcher, SearchEngine::run() works
 * on a FakeSearchDocument, and the lines, selection and undo steps it leaves are compared. Prompts
 * are answered from a script of letters. The code page is shared state, set again before each
 * test.
 */
#include "fakesearchdocument.h"

#include "text/codepage.h"
#include "tools/search/dialogplacement.h"
#include "tools/search/regexsubstitution.h"
#include "tools/search/searchengine.h"
#include "tools/search/searchhistory.h"
#include "tools/search/searchmatcher.h"
#include "tools/search/wordbreak.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Sel = QList<int>; // anchor line, anchor column, caret line, caret column

namespace {

// Flags: c match case, w whole word, b backwards, e entire scope, s selected
// only, x regular expression.
SearchOptions optionsFrom(const QString &flags)
{
    // "x" is not read here: a regular expression is a matter of which matcher is used, and
    // matcherFor() makes that choice from the same letters.
    SearchOptions o;
    o.matchCase = flags.contains(u'c');
    o.wholeWord = flags.contains(u'w');
    o.backwards = flags.contains(u'b');
    o.entireScope = flags.contains(u'e');
    o.selectedOnly = flags.contains(u's');
    return o;
}

std::unique_ptr<SearchMatcher> matcherFor(const QString &text, const QString &flags)
{
    // The "w" flag is dropped for a regular expression, which has no whole-word setting; the
    // "whole word has no effect" row relies on it.
    if (flags.contains(u'x'))
        return std::make_unique<RegexMatcher>(text, flags.contains(u'c'));
    return std::make_unique<PlainMatcher>(text, flags.contains(u'c'), flags.contains(u'w'));
}

Sel selectionOf(const FakeSearchDocument &doc)
{
    // Anchor first, so that the direction shows: a forward find of "two" gives 0,4,0,7 and a
    // backward one gives the larger column first, as in 2,9,2,6.
    return Sel{doc.anchor.line, doc.anchor.column, doc.caret.line, doc.caret.column};
}

void selectIn(FakeSearchDocument &doc, const Sel &s)
{
    // Needs four numbers. Rows that do not care about the start pass an empty Sel, which the
    // callers test for before coming here.
    doc.select(TextPos{s[0], s[1]}, TextPos{s[2], s[3]});
}

QList<ReplaceAnswer> answersFrom(const QString &script)
{
    QList<ReplaceAnswer> list;
    for (QChar c : script) {
        switch (c.unicode()) {
        case 'y':
            list.append(ReplaceAnswer::Replace);
            break;
        case 'n':
            list.append(ReplaceAnswer::Skip);
            break;
        case 'a':
            list.append(ReplaceAnswer::ReplaceAll);
            break;
        // "c" has no case of its own: any letter other than y, n and a cancels, so a typing slip
        // in a table ends the run early.
        default:
            list.append(ReplaceAnswer::Cancel);
            break;
        }
    }
    return list;
}

} // namespace

// A test that changes text builds its own document, so rows do not depend on each other or on
// their order.
class TestSearchCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each table row. The history file tests
    // depend on it: they expect a certain byte for "é".
    void init() { CodePage::setCurrent(QStringLiteral("windows-1252")); }

    void wordBreaks()
    {
        // Goes through 12288 characters one by one. What must not break a word includes the digits
        // (48 to 57), the letters, the underscore (95) and, above 126, anything but 167, 176 and
        // 180.
        for (int u = 0; u < 0x3000; ++u) {
            const bool expected = u <= 47 || (u >= 58 && u <= 64) || (u >= 91 && u <= 94) || u == 96 ||
                                  (u >= 123 && u <= 126) || u == 167 || u == 176 || u == 180;
            // The message is the character's number, without which a failure inside the loop would
            // not tell where it happened.
            QVERIFY2(isWordBreakChar(QChar(u)) == expected, qPrintable(QString::number(u)));
        }
    }

    void plainMatcher_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flags");
        // Only starts are listed: a plain match is as long as the text searched for, which
        // plainMatcher() checks for each one.
        QTest::addColumn<QList<int>>("starts");
        QTest::newRow("ignores case") << "Br bR br"
                                      << "br"
                                      << "" << QList<int>{0, 3, 6};
        QTest::newRow("match case") << "Br bR br"
                                    << "br"
                                    << "c" << QList<int>{6};
        // The search goes on behind a match, so the "aa" at 1, which overlaps the first, is not
        // reported.
        QTest::newRow("no overlap") << "aaaa"
                                    << "aa"
                                    << "" << QList<int>{0, 2};
        QTest::newRow("whole word in <br>") << "<br>"
                                            << "br"
                                            << "w" << QList<int>{1};
        // A digit belongs to a word, so "br" followed by "1" is only part of one.
        QTest::newRow("whole word not in <br1>") << "<br1>"
                                                 << "br"
                                                 << "w" << QList<int>{};
        // At 1 an underscore stands before "br" and at 4 one follows it. Only the "br" at 8 has a
        // break or a line end on both sides.
        QTest::newRow("underscore is a word char") << "_br br_ br"
                                                   << "br"
                                                   << "w" << QList<int>{8};
        QTest::newRow("non-ascii letter is a word char") << QString::fromUtf8("ébr br") << "br"
                                                         << "w" << QList<int>{4};
        QTest::newRow("section sign breaks") << QString::fromUtf8("§br°") << "br"
                                             << "w" << QList<int>{1};
        // The candidate at 0 is followed by "b" and the one at 2 follows "r". A refused candidate
        // must not end the search, or the one at 5 would be missed.
        QTest::newRow("whole word retries inside") << "brbr br"
                                                   << "br"
                                                   << "w" << QList<int>{5};
        QTest::newRow("line ends count") << "br"
                                         << "br"
                                         << "w" << QList<int>{0};
    }
    void plainMatcher()
    {
        QFETCH(QString, line);
        QFETCH(QString, text);
        QFETCH(QString, flags);
        QFETCH(QList<int>, starts);
        QList<int> found;
        for (const LineMatch &m : matcherFor(text, flags)->findAll(line)) {
            QCOMPARE(m.length, text.size());
            found.append(m.start);
        }
        QCOMPARE(found, starts);
    }

    void regexMatcher_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("flags");
        // Pairs in one flat list: 0, 2, 3, 2 means a match at 0 of length 2 and another at 3 of
        // length 2.
        QTest::addColumn<QList<int>>("startsAndLengths");
        QTest::newRow("case-insensitive") << "Ab ab"
                                          << "a(b)"
                                          << "x" << QList<int>{0, 2, 3, 2};
        QTest::newRow("match case") << "Ab ab"
                                    << "a(b)"
                                    << "xc" << QList<int>{3, 2};
        QTest::newRow("whole word has no effect") << "<br1>"
                                                  << "br"
                                                  << "xw" << QList<int>{1, 2};
        QTest::newRow("anchors are the line's ends") << "ab ab"
                                                     << "ab$"
                                                     << "x" << QList<int>{3, 2};
        // "x*" matches nothing at 0, at 1 and at the line's end. The matcher has to step on by
        // itself after an empty match, or it would stay at 0 for good.
        QTest::newRow("empty matches are occurrences") << "ab"
                                                       << "x*"
                                                       << "x" << QList<int>{0, 0, 1, 0, 2, 0};
        QTest::newRow("line start") << "ab"
                                    << "^"
                                    << "x" << QList<int>{0, 0};
        QTest::newRow("line end") << "ab"
                                  << "$"
                                  << "x" << QList<int>{2, 0};
        QTest::newRow("\\w takes Cyrillic letters") << QString::fromUtf8("да нет") << "\\w+"
                                                    << "x" << QList<int>{0, 2, 3, 3};
        // The second "нет" is followed by more letters, so there is a word boundary after it only
        // if Cyrillic letters are not counted as word characters.
        QTest::newRow("\\b between Cyrillic words") << QString::fromUtf8("нет, нетто") << "\\bнет\\b"
                                                    << "x" << QList<int>{0, 3};
        QTest::newRow("case-insensitive Cyrillic") << QString::fromUtf8("Привет привет") << "ПРИВЕТ"
                                                   << "x" << QList<int>{0, 6, 7, 6};
    }
    void regexMatcher()
    {
        QFETCH(QString, line);
        QFETCH(QString, pattern);
        QFETCH(QString, flags);
        QFETCH(QList<int>, startsAndLengths);
        QList<int> found;
        for (const LineMatch &m : matcherFor(pattern, flags)->findAll(line))
            found << m.start << m.length;
        QCOMPARE(found, startsAndLengths);
    }

    void substitution_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("groups") << "(\\w+)=(\\w+)"
                                << "key=value"
                                << "$2=$1"
                                << "value=key";
        QTest::newRow("whole match $&") << "b+"
                                        << "bbb"
                                        << "[$&]"
                                        << "[bbb]";
        QTest::newRow("$0") << "b+"
                            << "bb"
                            << "<$0>"
                            << "<bb>";
        // Twelve groups holding a to l, so that a number of two digits can be told from one digit
        // followed by text.
        const QString twelve = "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)";
        QTest::newRow("${12}") << twelve << "abcdefghijkl"
                               << "${12}${1}"
                               << "la";
        QTest::newRow("$12 is group 12") << twelve << "abcdefghijkl"
                                         << "$12"
                                         << "l";
        // Two digits are taken together only if the pattern has that group. There is no group 15,
        // so this is group 1, "a", followed by a plain "5".
        QTest::newRow("$15 is group 1 and 5") << twelve << "abcdefghijkl"
                                              << "$15"
                                              << "a5";
        // The braces leave no room for reading it as group 1 and a "5", so with no group 15 the
        // whole reference is copied.
        QTest::newRow("${15} is literal") << twelve << "abcdefghijkl"
                                          << "${15}"
                                          << "${15}";
        // As typed by a user the replacement is \$1: the backslash takes the meaning from the "$",
        // and "1" is then ordinary text.
        QTest::newRow("escaped $") << "(x)"
                                   << "x"
                                   << "\\$1"
                                   << "$1";
        // As typed: \\$1. The first backslash escapes the second, so the "$" is free again and
        // gives group 1, "x".
        QTest::newRow("escaped backslash") << "(x)"
                                           << "x"
                                           << "\\\\$1"
                                           << "\\x";
        // \n and \t are no control characters here: the backslash goes and the letter stays. A
        // line break has to be in the replacement as such.
        QTest::newRow("backslash makes any char literal") << "(x)"
                                                          << "x"
                                                          << "\\n\\t"
                                                          << "nt";
        QTest::newRow("trailing backslash kept") << "(x)"
                                                 << "x"
                                                 << "a\\"
                                                 << "a\\";
        QTest::newRow("group that did not match is empty") << "(a)|(b)"
                                                           << "b"
                                                           << "[$1][$2]"
                                                           << "[][b]";
        // Differs from the "${15}" row: a missing group named by one bare digit gives nothing,
        // while one in braces is copied as it stands.
        QTest::newRow("group the pattern lacks is empty") << "(a)"
                                                          << "a"
                                                          << "[$3]"
                                                          << "[]";
        QTest::newRow("lone $ copied") << "a"
                                       << "a"
                                       << "5$ $x $"
                                       << "5$ $x $";
        QTest::newRow("unclosed brace copied") << "(a)"
                                               << "a"
                                               << "${1"
                                               << "${1";
    }
    void substitution()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, subject);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        const QRegularExpressionMatch m = QRegularExpression(pattern).match(subject);
        // Checked first, since a row whose pattern misses its subject would otherwise test the
        // expansion of an empty match.
        QVERIFY(m.hasMatch());
        QCOMPARE(expandReplacement(m, replacement), expected);
    }

    void find_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Sel>("before");
        // The selection mode travels through the table as a plain int and is cast back in find().
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("count");
        QTest::addColumn<Sel>("after");
        const int stream = int(SearchSelection::Mode::Stream);
        const int lines = int(SearchSelection::Mode::Lines);
        const int column = int(SearchSelection::Mode::Column);
        // "two" stands at 0:4, at 1:0 and 1:8, and at 2:6. The expected selections below follow
        // from these places.
        const QStringList doc{"one two", "two one two", "three two"};

        QTest::newRow("entire scope ignores the caret") << doc << Sel{2, 5, 2, 5} << stream << "two"
                                                        << "e" << 1 << Sel{0, 4, 0, 7};
        // A backward find leaves the caret at the occurrence's start, hence 9 before 6, so that
        // the next step back goes on from there.
        QTest::newRow("entire scope backwards starts at the end") << doc << Sel{0, 0, 0, 0} << stream << "two"
                                                                  << "eb" << 1 << Sel{2, 9, 2, 6};
        // The "two" at 1:0 begins before the caret at column 1 and is passed over, although part
        // of it lies after the caret.
        QTest::newRow("from caret forwards") << doc << Sel{1, 1, 1, 1} << stream << "two"
                                             << "" << 1 << Sel{1, 8, 1, 11};
        QTest::newRow("from caret backwards") << doc << Sel{1, 5, 1, 5} << stream << "two"
                                              << "b" << 1 << Sel{1, 3, 1, 0};
        QTest::newRow("next after a found one") << doc << Sel{1, 0, 1, 3} << stream << "two"
                                                << "" << 1 << Sel{1, 8, 1, 11};
        // The caret is at 11, the end of the occurrence just found. Going back from there would
        // find the same one again, so the search starts at the selection's start, 8.
        QTest::newRow("previous ends at the found one's start") << doc << Sel{1, 8, 1, 11} << stream << "two"
                                                                << "b" << 1 << Sel{1, 3, 1, 0};
        QTest::newRow("previous after a forward find")
            << QStringList{"ab ab"} << Sel{0, 3, 0, 5} << stream << "ab"
            << "b" << 1 << Sel{0, 2, 0, 0};
        // A search that finds nothing returns 0 and leaves the caret alone. Nor does it go on from
        // the top, where there are more matches.
        QTest::newRow("no wrap around") << doc << Sel{2, 9, 2, 9} << stream << "two"
                                        << "" << 0 << Sel{2, 9, 2, 9};
        QTest::newRow("occurrence must start after caret")
            << QStringList{"abab"} << Sel{0, 1, 0, 1} << stream << "ab"
            << "" << 1 << Sel{0, 2, 0, 4};
        QTest::newRow("never across a line break") << QStringList{"a", "b"} << Sel{} << stream << "ab"
                                                   << "e" << 0 << Sel{0, 0, 0, 0};
        // An empty text counts as not found, although it could be said to match anywhere.
        QTest::newRow("empty search text") << doc << Sel{} << stream << ""
                                           << "e" << 0 << Sel{0, 0, 0, 0};
        // Without a selection the option has no effect: the search runs from the caret, as in the
        // "from caret forwards" row.
        QTest::newRow("selected only without selection") << doc << Sel{1, 1, 1, 1} << stream << "two"
                                                         << "s" << 1 << Sel{1, 8, 1, 11};
        // The "two" at 0 starts before the selection. The one from 8 to 11 ends exactly at its end
        // and still counts, and "e" does not widen the range.
        QTest::newRow("selected only, stream") << doc << Sel{1, 2, 1, 11} << stream << "two"
                                               << "se" << 1 << Sel{1, 8, 1, 11};
        // The selection stops at column 10, one short of the end of the last "two", so going
        // backwards finds the one at 0.
        QTest::newRow("selected only, stream, end cuts") << doc << Sel{1, 0, 1, 10} << stream << "two"
                                                         << "sb" << 1 << Sel{1, 3, 1, 0};
        QTest::newRow("selected only, nothing inside") << doc << Sel{1, 4, 1, 9} << stream << "two"
                                                       << "s" << 0 << Sel{1, 4, 1, 9};
        // Only column 5 is selected, but in this mode the touched line counts as a whole, so the
        // match at 0 is inside.
        QTest::newRow("selected only, lines mode") << doc << Sel{1, 5, 1, 6} << lines << "two"
                                                   << "s" << 1 << Sel{1, 0, 1, 3};
        QTest::newRow("selected only, lines mode backwards") << doc << Sel{0, 2, 1, 2} << lines << "two"
                                                             << "sb" << 1 << Sel{1, 11, 1, 8};
        const QStringList block{"xx ab xx ab", "ab xx ab xx", "x ab"};
        // The block covers columns 2 to 9 of three lines. The "ab" at 9 in the first line begins
        // where the block ends, so the one at 3 is the match.
        QTest::newRow("column block") << block << Sel{0, 2, 2, 9} << column << "ab"
                                      << "s" << 1 << Sel{0, 3, 0, 5};
        // The last line is only four characters long, shorter than the block's right edge at 9; it
        // is searched as far as it goes.
        QTest::newRow("column block backwards") << block << Sel{0, 2, 2, 9} << column << "ab"
                                                << "sb" << 1 << Sel{2, 4, 2, 2};
        QTest::newRow("column block cuts at its right")
            << QStringList{"xxab"} << Sel{0, 0, 0, 3} << column << "ab"
            << "s" << 0 << Sel{0, 0, 0, 3};
        // Both corners are at column 4, which leaves no width to search in. The lines are taken
        // whole instead, so "ab" at 1:0 is found, left of the block.
        QTest::newRow("column block less than a column wide") << block << Sel{1, 4, 2, 4} << column << "ab"
                                                              << "s" << 1 << Sel{1, 0, 1, 2};
        const QStringList ab{"a", "b"};
        QTest::newRow("empty occurrence, entire scope") << ab << Sel{1, 0, 1, 0} << stream << "^"
                                                        << "ex" << 1 << Sel{0, 0, 0, 0};
        // The line start at the caret matches as well, with no length. Without passing it, each
        // find next would stay at 0:0.
        QTest::newRow("find next passes the empty occurrence at the caret")
            << ab << Sel{0, 0, 0, 0} << stream << "^"
            << "x" << 1 << Sel{1, 0, 1, 0};
        QTest::newRow("find previous passes it too") << ab << Sel{1, 1, 1, 1} << stream << "$"
                                                     << "xb" << 1 << Sel{0, 1, 0, 1};
    }

    // Find next with "Selected text only" goes on inside the selection the
    // search started in, from the occurrence found last.
    void findNextKeepsTheScope()
    {
        // The occurrences are at 0, 3, 6 and 9. The selection from 1 to 9 holds just the two in
        // the middle.
        FakeSearchDocument doc({"ab ab ab ab"});
        PlainMatcher m("ab", false, false);
        SearchOptions o;
        o.selectedOnly = true;
        selectIn(doc, Sel{0, 1, 0, 9});
        // Kept before the first run, because finding an occurrence replaces the selection with
        // that occurrence.
        const SearchSelection scope = doc.selection();
        QCOMPARE(SearchEngine::run(doc, "ab", {}, o, m), 1);
        QCOMPARE(selectionOf(doc), (Sel{0, 3, 0, 5}));
        // From here on the range comes from o.scope, while the document's selection only tells
        // where to go on.
        o.keepScope = true;
        o.scope = scope;
        QCOMPARE(SearchEngine::run(doc, "ab", {}, o, m), 1);
        QCOMPARE(selectionOf(doc), (Sel{0, 6, 0, 8}));
        QCOMPARE(SearchEngine::run(doc, "ab", {}, o, m), 0); // the last one lies outside
        // Nothing was found before this, so the selection is still 6 to 8, and the search goes
        // back from 6 to the "ab" at 3.
        o.backwards = true;
        QCOMPARE(SearchEngine::run(doc, "ab", {}, o, m), 1);
        QCOMPARE(selectionOf(doc), (Sel{0, 5, 0, 3}));
    }

    // A run can be stopped between lines; what it replaced so far stays, as
    // one undo step.
    void stoppedRun()
    {
        FakeSearchDocument doc({"a", "a", "a", "a"});
        PlainMatcher m("a", false, false);
        SearchOptions o;
        o.entireScope = o.replace = o.replaceAll = true;
        QList<int> asked;
        bool stopped = false;
        // The empty braces stand for the prompt, which is not used here. The next function is
        // given the number of replacements so far and returns false to stop.
        const int n = SearchEngine::run(
            doc, "a", "b", o, m, {},
            [&](int done) {
                asked << done;
                return done < 2;
            },
            &stopped);
        QCOMPARE(n, 2);
        QVERIFY(stopped);
        // Asked before each line: after two replacements the answer is false, so the third line is
        // never touched.
        QCOMPARE(asked, (QList<int>{0, 1, 2}));
        QCOMPARE(doc.lines, (QStringList{"b", "b", "a", "a"}));
        QCOMPARE(doc.undoSteps, 1);
        // The undo action is closed although the run was cut short; left open, it would swallow
        // the user's next edits.
        QCOMPARE(doc.depth, 0);
    }
    void find()
    {
        QFETCH(QStringList, lines);
        QFETCH(Sel, before);
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QString, flags);
        QFETCH(int, count);
        QFETCH(Sel, after);
        FakeSearchDocument doc(lines);
        // With an empty Sel the document keeps its initial caret and anchor, which is why such
        // rows expect 0,0,0,0 when nothing is found.
        if (!before.isEmpty())
            selectIn(doc, before);
        doc.mode = SearchSelection::Mode(mode);
        QCOMPARE(SearchEngine::run(doc, text, QString(), optionsFrom(flags), *matcherFor(text, flags)),
                 count);
        QCOMPARE(selectionOf(doc), after);
        // A run without the replace option must not alter the text.
        QCOMPARE(doc.lines, lines);
    }

    // "Find next" three times on a line with two occurrences.
    void findNextWalksALine()
    {
        FakeSearchDocument doc({"a br and br here"});
        PlainMatcher m("br", false, false);
        SearchOptions o;
        o.entireScope = true;
        QCOMPARE(SearchEngine::run(doc, "br", {}, o, m), 1);
        QCOMPARE(selectionOf(doc), (Sel{0, 2, 0, 4}));
        // With the entire scope each run would start at the top and find the first "br" again, so
        // it is switched off after the first find.
        o.entireScope = false;
        QCOMPARE(SearchEngine::run(doc, "br", {}, o, m), 1);
        QCOMPARE(selectionOf(doc), (Sel{0, 9, 0, 11}));
        QCOMPARE(SearchEngine::run(doc, "br", {}, o, m), 0);
        QCOMPARE(selectionOf(doc), (Sel{0, 9, 0, 11})); // the caller collapses it
    }

    void replace_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Sel>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("answers"); // y yes, n no, a yes to all, c cancel
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("asked"); // line, column of each prompt
        QTest::addColumn<int>("undoSteps");
        QTest::addColumn<Sel>("after");
        // "a" stands at 0:0, 0:4 and 1:2, which gives the list 0, 0, 0, 4, 1, 2 when each one is
        // asked about.
        const QStringList doc{"a b a", "b a"};

        // The count is of occurrences dealt with, not of replacements: three times no still gives
        // 3, with no undo step.
        QTest::newRow("no to every occurrence")
            << doc << Sel{} << "a"
            << "X"
            << "e"
            << "nnn" << doc << 3 << QList<int>{0, 0, 0, 4, 1, 2} << 0 << Sel{1, 2, 1, 3};
        // The occurrence at which the user cancels is counted, and it stays selected.
        QTest::newRow("cancel at the first") << doc << Sel{} << "a"
                                             << "X"
                                             << "e"
                                             << "c" << doc << 1 << QList<int>{0, 0} << 0 << Sel{0, 0, 0, 1};
        QTest::newRow("one undo step per yes") << doc << Sel{} << "a"
                                               << "X"
                                               << "e"
                                               << "yyy" << QStringList{"X b X", "b X"} << 3
                                               << QList<int>{0, 0, 0, 4, 1, 2} << 3 << Sel{1, 3, 1, 3};
        // Two steps: the first yes is one, and what "yes to all" does from the second prompt on,
        // across three lines, is the other.
        QTest::newRow("yes to all is one step")
            << QStringList{"a a", "a", "a"} << Sel{} << "a"
            << "X"
            << "e"
            << "ya" << QStringList{"X X", "X", "X"} << 4 << QList<int>{0, 0, 0, 2} << 2 << Sel{2, 1, 2, 1};
        QTest::newRow("yes to all at once")
            << doc << Sel{} << "a"
            << "X"
            << "e"
            << "a" << QStringList{"X b X", "b X"} << 3 << QList<int>{0, 0} << 1 << Sel{1, 3, 1, 3};
        // After the first replacement the line is "long a a", so the others are asked about at 5
        // and 7, not at 2 and 4. The caret ends behind the last one, 7 + 4 = 11.
        QTest::newRow("later occurrences shift forwards")
            << QStringList{"a a a"} << Sel{} << "a"
            << "long"
            << "e"
            << "yny" << QStringList{"long a long"} << 3 << QList<int>{0, 0, 0, 5, 0, 7} << 2
            << Sel{0, 11, 0, 11};
        QTest::newRow("shrinking shifts too")
            << QStringList{"abc abc abc"} << Sel{} << "abc"
            << ""
            << "e"
            << "yyy" << QStringList{"  "} << 3 << QList<int>{0, 0, 0, 1, 0, 2} << 3 << Sel{0, 2, 0, 2};
        // Going from right to left, a replacement moves only text that was already passed, so the
        // places 4, 2 and 0 are those of the old line.
        QTest::newRow("backwards from right to left") << QStringList{"a a a"} << Sel{} << "a"
                                                      << "long"
                                                      << "eb"
                                                      << "yny" << QStringList{"long a long"} << 3
                                                      << QList<int>{0, 4, 0, 2, 0, 0} << 2 << Sel{0, 0, 0, 0};
        // The selection ends at 5 and each "long" adds three columns: 8, 11, 14. Were the end to
        // stay at 5, the second "a", now at 5 itself, would fall outside.
        QTest::newRow("range end moves with the line")
            << QStringList{"a a a x"} << Sel{0, 0, 0, 5} << "a"
            << "long"
            << "s"
            << "yyy" << QStringList{"long long long x"} << 3 << QList<int>{0, 0, 0, 5, 0, 10} << 3
            << Sel{0, 14, 0, 14};
        // The end moves back with the text: 8, 6, 4, 2. The fourth "aa" then stands at 3 and would
        // be taken too if the end had stayed at 8. One prompt is made, so only the first letter of
        // the script is used.
        QTest::newRow("range end moves when shrinking")
            << QStringList{"aa aa aa aa"} << Sel{0, 0, 0, 8} << "aa"
            << ""
            << "s"
            << "aaa" << QStringList{"   aa"} << 3 << QList<int>{0, 0} << 1 << Sel{0, 2, 0, 2};
        QTest::newRow("from the caret")
            << doc << Sel{0, 2, 0, 2} << "a"
            << "X"
            << ""
            << "yy" << QStringList{"a b X", "b X"} << 2 << QList<int>{0, 4, 1, 2} << 2 << Sel{1, 3, 1, 3};
        // Each occurrence is expanded from its own groups: "x=1" gives "1:x" and "y=22" gives
        // "22:y".
        QTest::newRow("regex groups")
            << QStringList{"x=1 y=22"} << Sel{} << "(\\w)=(\\d+)"
            << "$2:$1"
            << "ex"
            << "a" << QStringList{"1:x 22:y"} << 2 << QList<int>{0, 0} << 1 << Sel{0, 8, 0, 8};
        // The replacement contains the text searched for. The run must go on behind what it
        // inserted, or it would replace its own output without end.
        const QStringList xs{"x", "x", "x", "x"};
        const QStringList xxs{"x", "x", "x", "x", "x", "x", "x", "x"};
        QTest::newRow("line break in the replacement, all at once")
            << xs << Sel{} << "x"
            << "x\nx"
            << "e"
            << "a" << xxs << 4 << QList<int>{0, 0} << 1 << Sel{7, 1, 7, 1};
        // CRLF counts as one line break. The first yes leaves "1", "2 a", "a", so the second "a"
        // is now asked about at 1:2. The next yes pushes the third one down to 3:0.
        QTest::newRow("line break, asked each time") << QStringList{"a a", "a"} << Sel{} << "a"
                                                     << "1\r\n2"
                                                     << "e"
                                                     << "yyy" << QStringList{"1", "2 1", "2", "1", "2"} << 3
                                                     << QList<int>{0, 0, 1, 2, 3, 0} << 3 << Sel{4, 1, 4, 1};
        // A lone CR breaks the line as well. The "yes to all" starts in the middle of a line that
        // the first yes has already moved down by one.
        QTest::newRow("line break, yes to all within a line")
            << QStringList{"a a a", "a"} << Sel{} << "a"
            << "1\r2"
            << "e"
            << "ya" << QStringList{"1", "2 1", "2 1", "2", "1", "2"} << 4 << QList<int>{0, 0, 1, 2} << 2
            << Sel{5, 1, 5, 1};
        // The lower line goes first, so the lines it adds do not move the ones still to be
        // searched.
        QTest::newRow("line break, backwards")
            << QStringList{"a a", "a"} << Sel{} << "a"
            << "1\n2"
            << "eb"
            << "a" << QStringList{"1", "2 1", "2", "1", "2"} << 3 << QList<int>{1, 0} << 1 << Sel{0, 0, 0, 0};
        QTest::newRow("line break, the selection's end moves down")
            << QStringList{"a", "a", "a"} << Sel{0, 0, 1, 1} << "a"
            << "b\nb"
            << "s"
            << "a" << QStringList{"b", "b", "b", "b", "a"} << 2 << QList<int>{0, 0} << 1 << Sel{3, 1, 3, 1};
        // The empty line gets its prefix too. Each line start is replaced once, although "^" would
        // match again in front of the new text.
        QTest::newRow("regex ^ prefixes every line")
            << QStringList{"a", "", "b"} << Sel{} << "^"
            << "// "
            << "ex"
            << "a" << QStringList{"// a", "// ", "// b"} << 3 << QList<int>{0, 0} << 1 << Sel{2, 3, 2, 3};
        QTest::newRow("regex $ suffixes every line")
            << QStringList{"a", "bc"} << Sel{} << "$"
            << ";"
            << "ex"
            << "a" << QStringList{"a;", "bc;"} << 2 << QList<int>{0, 1} << 1 << Sel{1, 3, 1, 3};
        // The "x" in front is looked at but not replaced. Matching the found "a" again on its own
        // would fail, so the expansion has to use the match made in the whole line.
        QTest::newRow("regex look-behind keeps context")
            << QStringList{"xa ya"} << Sel{} << "(?<=x)a"
            << "[$&]"
            << "ex"
            << "a" << QStringList{"x[a] ya"} << 1 << QList<int>{0, 1} << 1 << Sel{0, 4, 0, 4};
    }
    void replace()
    {
        QFETCH(QStringList, lines);
        QFETCH(Sel, before);
        QFETCH(QString, text);
        QFETCH(QString, replacement);
        QFETCH(QString, flags);
        QFETCH(QString, answers);
        QFETCH(QStringList, result);
        QFETCH(int, count);
        QFETCH(QList<int>, asked);
        QFETCH(int, undoSteps);
        QFETCH(Sel, after);
        FakeSearchDocument doc(lines);
        if (!before.isEmpty())
            selectIn(doc, before);
        SearchOptions o = optionsFrom(flags);
        // With the prompt on, replaceAll makes the run go on to the next occurrence after each
        // answer instead of ending at the first.
        o.replace = o.replaceAll = o.prompt = true;
        QList<ReplaceAnswer> script = answersFrom(answers);
        QList<int> prompts;
        const auto matcher = matcherFor(text, flags);
        const int n =
            SearchEngine::run(doc, text, replacement, o, *matcher,
                              [&](const QString &s, const QString &r, int line, int column) {
                                  // On failure QCOMPARE and QVERIFY leave the function with a
                                  // plain return, which this callback cannot do, since it has to
                                  // give back an answer. They are put in an inner function that
                                  // returns nothing.
                                  [&] {
                                      QCOMPARE(s, text);
                                      // The prompt shows the replacement as the user typed it, so
                                      // a "$2:$1" is not expanded here.
                                      QCOMPARE(r, replacement);
                                      // The occurrence is selected when it is asked about
                                      // (an empty one: the caret stands at it).
                                      QVERIFY(doc.hasSelection() || flags.contains(u'x'));
                                      // The smaller of the two ends is taken because a backward
                                      // search has its caret in front of the anchor.
                                      QVERIFY(qMin(doc.anchor, doc.caret) == (TextPos{line, column}));
                                      QCOMPARE(doc.lines[line].mid(column, text.size()).size(),
                                               qMin(text.size(), doc.lines[line].size() - column));
                                  }();
                                  prompts << line << column;
                                  // When the script has run out the answer is Cancel, which ends
                                  // the run; the surplus prompt then shows up in the comparison
                                  // with asked.
                                  return script.isEmpty() ? ReplaceAnswer::Cancel : script.takeFirst();
                              });
        QCOMPARE(doc.lines, result);
        QCOMPARE(n, count);
        QCOMPARE(prompts, asked);
        QCOMPARE(doc.undoSteps, undoSteps);
        // Each undo action begun was also ended, whichever answer finished the run.
        QCOMPARE(doc.depth, 0);
        QCOMPARE(selectionOf(doc), after);
    }

    void replaceWithoutPromptIsOneStep()
    {
        // The empty line in the middle checks that a line without a match is passed over and does
        // not end the run.
        FakeSearchDocument doc({"ab ab", "", "ab"});
        PlainMatcher m("ab", true, false);
        SearchOptions o;
        o.entireScope = o.replace = o.replaceAll = true;
        QCOMPARE(SearchEngine::run(doc, "ab", "c", o, m), 3);
        QCOMPARE(doc.lines, (QStringList{"c c", "", "c"}));
        QCOMPARE(doc.undoSteps, 1);
        QCOMPARE(selectionOf(doc), (Sel{2, 1, 2, 1}));
    }

    void searchDialogPlacement()
    {
        // The dialog goes into the lower right corner, 32 from the right edge and 48 from the
        // bottom: x = 728, y = 502.
        QCOMPARE(::searchDialogPosition(QRect(100, 50, 1000, 700), QSize(340, 200)),
                 QPoint(100 + 1000 - 340 - 32, 50 + 700 - 200 - 48));
    }

    void confirmPosition_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("x");
        // y1 and y2 are the top and bottom of the text line that must stay visible. The dialog
        // goes 4 below y2 or, with its height of 120, 4 above y1.
        QTest::addColumn<int>("y1");
        QTest::addColumn<int>("y2");
        QTest::addColumn<QPoint>("pos");
        const QRect area(100, 100, 900, 600); // lower third starts below y = 500
        const QSize dlg(330, 120);
        Q_UNUSED(dlg);
        QTest::newRow("below, at x") << area << 200 << 300 << 316 << QPoint(200, 320);
        // 500 is exactly two thirds down (100 + 400) and still counts as the upper part; one pixel
        // more, in the next row, puts the dialog above the line.
        QTest::newRow("line bottom at two thirds is below") << area << 200 << 484 << 500 << QPoint(200, 504);
        QTest::newRow("line bottom past two thirds is above")
            << area << 200 << 485 << 501 << QPoint(200, 485 - 120 - 4);
        // 800 + 330 would end at 1130, past the right edge at 1000, so x moves back to 670. In the
        // next row it fits exactly and x stays.
        QTest::newRow("kept inside the right edge") << area << 800 << 300 << 316 << QPoint(1000 - 330, 320);
        QTest::newRow("touching the right edge") << area << 670 << 300 << 316 << QPoint(670, 320);
        // The area is 29 narrower than the dialog, so x is ignored and half the difference hangs
        // out on each side; 14.5 is cut to 14.
        QTest::newRow("narrow area centres")
            << QRect(100, 100, 301, 600) << 150 << 300 << 316 << QPoint(100 - 14, 320);
        QTest::newRow("equal width centres")
            << QRect(100, 100, 330, 600) << 150 << 300 << 316 << QPoint(100, 320);
        // Two thirds of 100 is 66.67 and is rounded to 67, so a line bottom at 67 is still in the
        // upper part while 68, in the next row, is not.
        QTest::newRow("two thirds rounded") << QRect(0, 0, 900, 100) << 0 << 50 << 67 << QPoint(0, 71);
        QTest::newRow("two thirds rounded up")
            << QRect(0, 0, 900, 100) << 0 << 52 << 68 << QPoint(0, 52 - 124);
    }
    void confirmPosition()
    {
        QFETCH(QRect, area);
        QFETCH(int, x);
        QFETCH(int, y1);
        QFETCH(int, y2);
        QFETCH(QPoint, pos);
        QCOMPARE(confirmDialogPosition(area, x, y1, y2, QSize(330, 120)), pos);
    }

    void historyRules_data()
    {
        // The lists are joined by combine() and the confirmed text is put in by add(); an empty
        // confirmed text adds nothing.
        QTest::addColumn<QStringList>("memory");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QString>("confirmed");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("first run: file only")
            << QStringList{} << QStringList{"b", "a"} << "" << QStringList{"b", "a"};
        // "a" is in both lists and keeps its place from the memory; the file adds only what is not
        // there yet, in its own order.
        QTest::newRow("memory first, file after")
            << QStringList{"c", "a"} << QStringList{"b", "a", "d"} << "" << QStringList{"c", "a", "b", "d"};
        // Of entries that differ only in case the first one stays, so the memory's spelling wins
        // over the file's.
        QTest::newRow("duplicates by case dropped")
            << QStringList{"Abc"} << QStringList{"abc", "x", "X"} << "" << QStringList{"Abc", "x"};
        QTest::newRow("empty entries dropped")
            << QStringList{""} << QStringList{"", "a"} << "" << QStringList{"a"};
        QTest::newRow("confirmed goes first")
            << QStringList{} << QStringList{"a", "b"} << "b" << QStringList{"b", "a"};
        // The text just used replaces the old entry and brings its own spelling, so "<BR>" is gone
        // and not kept beside "<br>".
        QTest::newRow("differs only in case")
            << QStringList{} << QStringList{"a", "<BR>", "c"} << "<br>" << QStringList{"<br>", "a", "c"};
        QTest::newRow("new text") << QStringList{} << QStringList{"a"} << "z" << QStringList{"z", "a"};
        // A line break separates entries both in the memory text and in the file, so such a text
        // would come back as two. It is dropped from whichever source it comes.
        QTest::newRow("a text with a line break is not remembered")
            << QStringList{"x\r\ny"} << QStringList{"a", "b\nc"} << "x\ny" << QStringList{"a"};
        QStringList sixty, fifty;
        for (int i = 0; i < 60; ++i)
            sixty << QString::number(i);
        // The new text takes one of the 50 places, leaving 49 for the old ones: 0 to 48 stay.
        fifty = QStringList{"new"} + sixty.mid(0, 49);
        QTest::newRow("at most 50 entries") << QStringList{} << sixty << "new" << fifty;
    }

    // Entries outside the code page are written in UTF-8 with a byte-order
    // mark, so they read back as they were; the others stay in the code page.
    void historyFileReadsBackExactly_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QByteArray>("start");
        // "é" is the single byte E9 and there is no byte-order mark, as both entries fit the code
        // page set in init().
        QTest::newRow("code page") << QStringList{"caf\u00e9", "b"} << QByteArray("caf\xe9\r\nb\r\n");
        // The literal is split because a hex escape takes in all hex digits that follow, and the
        // "a" would be read as part of it.
        QTest::newRow("Cyrillic") << QStringList{"a", QString::fromUtf8("привет")}
                                  << QByteArray("\xef\xbb\xbf"
                                                "a\r\n");
    }
    void historyFileReadsBackExactly()
    {
        QFETCH(QStringList, entries);
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        const QString data = dir.path() + "/data/";
        QVERIFY(SearchHistory::save(data, "search.history", entries, nullptr));
        QFile f(data + "search.history");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Only the beginning is compared, which is enough to tell the two encodings apart; the
        // remaining bytes are checked by loading the file again.
        QVERIFY(f.readAll().startsWith(start));
        QCOMPARE(SearchHistory::load(data, "search.history"), entries);
    }
    void historyRules()
    {
        QFETCH(QStringList, memory);
        QFETCH(QStringList, file);
        QFETCH(QString, confirmed);
        QFETCH(QStringList, list);
        QCOMPARE(SearchHistory::add(SearchHistory::combine(memory, file), confirmed), list);
    }

    void memoryHistoryKeepsTen()
    {
        QStringList twelve;
        for (int i = 0; i < 12; ++i)
            twelve << QString::number(i);
        // Holds fewer entries than the file may: the first ten, which are the newest, as add()
        // puts a new text in front.
        const QString mem = SearchHistory::toMemory(twelve);
        QCOMPARE(mem, twelve.mid(0, 10).join("\r\n"));
        QCOMPARE(SearchHistory::fromMemory(mem), twelve.mid(0, 10));
        QCOMPARE(SearchHistory::toMemory({}), QString());
        // An empty memory must give an empty list, not a list with one empty entry, as a plain
        // split would.
        QCOMPARE(SearchHistory::fromMemory({}), QStringList());
    }

    // Texts survive from run to run: a run's confirmed texts come first, the
    // file's older ones stay after them.
    void historyAcrossRuns()
    {
        QTemporaryDir dir;
        const QString data = dir.path() + "/data/";
        // A missing file, here even a missing folder, is no error but simply an empty history, as
        // on the very first start.
        QVERIFY(SearchHistory::load(data, SearchHistory::fileSearch()).isEmpty());
        // run 1: two searches
        QStringList list = SearchHistory::combine({}, SearchHistory::load(data, "search.history"));
        list = SearchHistory::add(list, "one");
        QVERIFY(SearchHistory::save(data, "search.history", list, nullptr)); // creates data/
        QString memory = SearchHistory::toMemory(list);
        // "one" is now in the memory and in the file; joining them must not give it twice.
        list = SearchHistory::combine(SearchHistory::fromMemory(memory),
                                      SearchHistory::load(data, "search.history"));
        list = SearchHistory::add(list, "two");
        QVERIFY(SearchHistory::save(data, "search.history", list, nullptr));
        // run 2 starts with an empty memory
        list = SearchHistory::combine({}, SearchHistory::load(data, "search.history"));
        QCOMPARE(list, (QStringList{"two", "one"}));
        QFile f(data + "search.history");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The newest entry comes first, and each one, the last included, ends with CRLF.
        QCOMPARE(f.readAll(), QByteArray("two\r\none\r\n"));
    }

    void historySaveFailure()
    {
        QTemporaryDir dir;
        // With a plain file of that name in the way the folder cannot be made, so saving fails
        // without any need to change access rights.
        QFile blocker(dir.path() + "/data"); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString error;
        QVERIFY(!SearchHistory::save(dir.path() + "/data/", "search.history", {"a"}, &error));
        // The caller needs a reason to show, so a failed save has to fill in the text as well as
        // return false.
        QVERIFY(!error.isEmpty());
    }
};

// Creates no GUI application, so nothing tested here may need a widget; the dialog positions are
// plain arithmetic on rectangles.
QTEST_GUILESS_MAIN(TestSearchCore)
#include "tst_searchcore.moc"
