// The text of a page as the client shows it ("Text without tags").
#include "preview/pagetext.h"

#include <QtTest>

// Checks pageText() against a table of pages, each given as its source lines next to the exact
// text expected back. Qt Test runs text() once for each row that text_data() adds, so a new case
// needs no more than a new row. The comparison is exact: text that is not empty ends in one
// newline, and a page without text gives an empty string.
class TestPageText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void text_data();
    void text();
};

void TestPageText::text_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");

    QTest::newRow("client breaks")
        << QStringList{"<html><body>one<br>two<br1>three<br2>four<BR1>five</body></html>"}
        << "one\ntwo\nthree\nfour\nfive\n";
    // The first break ends the line of "a" and the second ends an empty one, so two newlines stand
    // between the letters.
    QTest::newRow("double break keeps a blank line") << QStringList{"a<br><br>b"} << "a\n\nb\n";
    QTest::newRow("source lines flow together")
        << QStringList{"<body>Hello", "   traveller,   welcome", "\tto town.</body>"}
        << "Hello traveller, welcome to town.\n";
    QTest::newRow("spaces around breaks go")
        << QStringList{"<body>  first line  <br>  second  </body>"} << "first line\nsecond\n";
    QTest::newRow("breaks at the start and end go") << QStringList{"<br><br>text<br><br>"} << "text\n";
    QTest::newRow("title, comments, head scripts left out")
        << QStringList{"<html><head><title>Caption</title><style>b{}</style></head>",
                       "<body><!-- note <br> -->Shown<script>x<1</script></body></html>"}
        << "Shown\n";
    // With no end tag to skip to, the title's tag goes alone and its text stays; nothing separates
    // "Caption" from "Text".
    QTest::newRow("unclosed title keeps the page")
        << QStringList{"<html><title>Caption<body>Text</body></html>"} << "CaptionText\n";
    QTest::newRow("links and fonts lose their tags")
        << QStringList{"<a action=\"bypass -h npc_%objectId%_Chat 1\">Talk</a> to <font "
                       "color=\"LEVEL\">him</font>"}
        << "Talk to him\n";
    // The tag ends at the '>' after the closing quote. Ending it inside "x>y" would leave y"> in
    // front of "Go".
    QTest::newRow("'>' inside a quoted attribute")
        << QStringList{"<a action=\"bypass x>y\">Go</a>"} << "Go\n";
    QTest::newRow("images leave nothing, buttons their caption")
        << QStringList{"A<img src=\"l2ui.SquareGray\" width=32 height=32>B",
                       "<button value=\"Ok\" action=\"bypass a\" width=75 height=21>"}
        << "AB Ok\n";
    QTest::newRow("button captions in a table")
        << QStringList{"<table><tr><td><button action=\"bypass -h buy\" value = \"Buy\" width=75></td>",
                       "<td><button value='Sell &amp; go' action=\"bypass -h sell\"></td></tr>",
                       "<tr><td><button value=Back action=\"bypass -h back\"></td></tr></table>"}
        << "Buy Sell & go\nBack\n";
    // A caption gets a blank on either side, but none before the full stop, since that button has
    // no value.
    QTest::newRow("caption next to text")
        << QStringList{"Choose:<button value=\"Yes\" action=\"bypass y\"><button value=\"No\" "
                       "action=\"bypass n\">then<button action=\"bypass z\">."}
        << "Choose: Yes No then.\n";
    // The no-break space survives next to an ordinary blank; names not known, code 0 and a lone
    // '&' stay as written.
    QTest::newRow("entities decoded")
        << QStringList{"Tom &amp; Jerry &lt;3 &quot;x&quot; &#65;&#x42;&#X43; &nbsp;end &euro; &#0; &"}
        << QString::fromUtf8("Tom & Jerry <3 \"x\" ABC \u00A0end &euro; &#0; &\n");
    // 0x1F600 is above 0xFFFF and takes two QChars.
    QTest::newRow("entity above the basic plane")
        << QStringList{"&#x1F600;"} << QString::fromUtf8("\U0001F600\n");
    QTest::newRow("decoded '<' is text, not a tag") << QStringList{"&lt;br&gt;x"} << "<br>x\n";
    QTest::newRow("plain '<' is text") << QStringList{"1 < 2 <= 3"} << "1 < 2 <= 3\n";
    QTest::newRow("table rows on lines of their own")
        << QStringList{"<table><tr><td>Name</td><td>Value</td></tr>",
                       "<tr><td>HP</td><td>100</td></tr></table>", "After"}
        << "Name Value\nHP 100\nAfter\n";
    // The end of one paragraph and the start of the next make one newline together, not two.
    QTest::newRow("paragraphs") << QStringList{"<p>one</p><p>two</p>three"} << "one\ntwo\nthree\n";
    QTest::newRow("text beyond Latin-1")
        << QStringList{"Привет<br>κόσμε"} << QString::fromUtf8("Привет\nκόσμε\n");
    QTest::newRow("empty page") << QStringList{"<html><body></body></html>"} << "";
    QTest::newRow("no lines") << QStringList{} << "";
    QTest::newRow("unclosed tag at the end") << QStringList{"text<a href=\"x"} << "text\n";
}

void TestPageText::text()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QCOMPARE(pageText(lines), text);
}

QTEST_GUILESS_MAIN(TestPageText)
#include "tst_pagetext.moc"
