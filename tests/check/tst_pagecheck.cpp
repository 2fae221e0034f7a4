// The page checks: a small page per case, every finding's place asserted.
#include "check/checkrules.h"
#include "check/pagecheck.h"
#include "dialect/texturecatalog.h"
#include "text/pagefile.h"
#include "text/textfile.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Splitting keeps empty pieces, so a page that ends in a line break gets an empty last line, and
// the lines and columns the cases expect count from 1.
QStringList lines(const QString &page)
{
    return page.split(u'\n');
}

// "line:column severity rule", one a finding, in the order found.
QStringList describe(const QList<Finding> &findings)
{
    // Messages and notes are left out, so they have cases of their own further down. The order
    // counts, because the lists are compared as a whole.
    QStringList list;
    for (const Finding &f : findings)
        list.append(
            QStringLiteral("%1:%2 %3 %4").arg(f.line).arg(f.column).arg(severityName(f.severity), f.rule));
    return list;
}

// A catalog without a client, with one name in each of two packages. Its answer to a name it lacks
// depends on the package: L2UI.Nope passes in the rules cases, L2IU.SquareGray does not.
TextureCatalog shippedTextures()
{
    TextureCatalog catalog;
    catalog.addName(QStringLiteral("L2UI.SquareGray"));
    catalog.addName(QStringLiteral("L2UI_CT1.button_df"));
    return catalog;
}

// A client with two textures in two packages.
struct FakeClient : TextureCatalog::ClientNames {
    // Letter case is ignored, so that l2ui_ct1.BUTTON_DF of the client cases is found.
    bool hasTexture(const QString &name) const override
    {
        return name.compare(u"L2UI.SquareGray", Qt::CaseInsensitive) == 0 ||
               name.compare(u"L2UI_CT1.button_df", Qt::CaseInsensitive) == 0;
    }
    // The package list tells two failures apart: L2UI.Nope lacks only the texture, icon.skill1
    // lacks the whole package, and the messages differ.
    QStringList texturePackages() const override { return {"L2UI", "L2UI_CT1"}; }
    // Empty even for the packages named above; the outcomes the client cases expect follow from
    // hasTexture() and texturePackages().
    QStringList textureNames(const QString &) const override { return {}; }
};

// The file is read without text mode, so its line ends stay as they are. A file that can't be
// opened gives an empty string, which injectedFaults() notices because the text to replace is then
// found 0 times.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Replaces the whole file, and QFile closes it on return, so that a checkFile() right after reads
// the new text. The folder must exist already. A failing QVERIFY marks the test as failed but
// leaves only this function; the caller goes on.
void writeText(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// The small datapack of tests/check/datapack, copied below folder; answers the copy's root.
QString copyDatapack(const QString &folder)
{
    // The macro comes from the build and must expand to a string literal.
    const QString source = QStringLiteral(DRAVIK_TEST_DATAPACK);
    const QString root = folder + QStringLiteral("/datapack");
    // Only files are listed, so a folder reaches the copy through the files in it.
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString copy = root + path.mid(source.size());
        // QFile::copy() makes no folders, so the target folder has to be there first.
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QFile::copy(path, copy);
    }
    return root;
}

// A page's findings as the command finds them.
QList<Finding> checkFile(const QString &path)
{
    // The file's path is what lets links be followed to their pages; the cases that call
    // checkPage() without it get no broken-link finding. No texture catalog is set, so textures go
    // unchecked here.
    CheckOptions options;
    options.pageKind = Dialect::pageKindForPath(path);
    options.file = path;
    // The page comes as lines without their breaks, and the breaks are handed over apart, so that
    // the length counted is that of the file and not one with CR LF after each line.
    const PageText page = PageFile::read(path).content.page();
    options.lineBreaks = page.breaks;
    return checkPage(page.lines, options).findings;
}

} // namespace

// Qt Test calls each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot of the same name then runs once for each row, with init state of its own in local
// variables.
class TestPageCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row is a page and the complete list of its findings, so a rule that fires once too
    // often fails the row just as a silent one does. The column names must match those fetched in
    // rules().
    void rules_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("expected");

        // Things that come close to a fault yet must pass: a bare word as attribute, a "<"
        // followed by a space, a placeholder within a command, and a link whose page can't be
        // looked up because no file is given.
        QTest::newRow("clean page")
            << QStringLiteral("<html noscrollbar><body><center>Hi <font color=\"LEVEL\">you</font><br1>\n"
                              "<table width=200><tr><td fixwidth=20><img src=\"L2UI.SquareGray\" width=1 "
                              "height=1></td></tr></table>\n"
                              "<a action=\"bypass -h npc_%objectId%_Chat 1\">Talk</a>\n"
                              "<button value=\"Ok\" action=\"link default/1.htm\" width=75 height=21 "
                              "back=\"L2UI_CT1.button_df\" "
                              "fore=\"L2UI_CT1.button_df\">\n"
                              "a < b</center></body></html>")
            << QStringList();

        // Tags and attributes
        QTest::newRow("unknown tag, open and close")
            << QStringLiteral("<html><body>\n  <b>bold</B>\n</body></html>")
            << QStringList{"2:3 warning unknown-tag", "2:10 warning unknown-tag"};
        // A bare word in brackets that nothing closes is text the server
        // puts in; web HTML, a closed one or one with attributes is a fault.
        QTest::newRow("unknown tag the server replaces")
            << QStringLiteral("<html><body>Marsha:<br><msg><br></body></html>")
            << QStringList{"1:24 note unknown-tag"};
        // The same <msg> that is a note when bare and unclosed is a warning here, at 16 and again
        // at 22, because </msg> closes it. <note a=1> has an attribute, and <tabel> is close to a
        // known tag.
        QTest::newRow("unknown tags that are faults")
            << QStringLiteral("<i>x</i><tbody><msg>y</msg><note a=1><tabel>")
            << QStringList{"1:1 warning unknown-tag", "1:5 warning unknown-tag", "1:9 warning unknown-tag",
                           "1:16 warning unknown-tag", "1:22 warning unknown-tag",
                           "1:28 warning unknown-tag", "1:38 warning unknown-tag"};
        // The list is ordered by place: the <td> at 2:1 is known to be unclosed only at the end of
        // the page, yet stands before its own attribute at 2:6. A colour without "#" passes.
        QTest::newRow("unknown attribute")
            << QStringLiteral("<font size=3 color=FF0000>x</font>\n<td  href=\"x\">")
            << QStringList{"1:7 warning unknown-attribute", "2:1 error unclosed-tag",
                           "2:6 warning unknown-attribute"};
        // Without the "=", the quoted words are read as an attribute of their own, at column 15.
        // The first button also lacks an action, which is found at its tag, 1:1; the second has
        // one and so gives a single finding.
        QTest::newRow("value without \"=\"")
            << QStringLiteral(
                   "<button value \"Delete All\" width=70>\n<button value 'Ok' action=\"bypass x\">")
            << QStringList{"1:1 warning missing-attribute", "1:15 warning unknown-attribute",
                           "2:15 warning unknown-attribute"};
        // Tag and attribute names are compared without regard to case, and an opening and a
        // closing tag in capitals match like any others.
        QTest::newRow("tag names in capitals")
            << QStringLiteral("<HTML><BODY><FONT COLOR=LEVEL>x</FONT></BODY></HTML>") << QStringList();
        // </br> is stray even where a <br> might be meant, since <br> opens nothing that could be
        // closed.
        QTest::newRow("stray closing tags")
            << QStringLiteral("<html>x</br>\n</font></html>")
            << QStringList{"1:8 warning stray-closing-tag", "2:1 warning stray-closing-tag"};
        // The severity depends on the tag: html and body left open are notes, a table is an error,
        // a font a warning. The closed row and cell inside the table give nothing.
        QTest::newRow("left open") << QStringLiteral(
                                          "<html><body>\n<table><tr><td>x</td></tr>\n<font color=LEVEL>y")
                                   << QStringList{"1:1 note unclosed-tag", "1:7 note unclosed-tag",
                                                  "2:1 error unclosed-tag", "3:1 warning unclosed-tag"};
        QTest::newRow("closed out of order")
            << QStringLiteral("<table><tr><td><font color=LEVEL>x</td></tr></table>\n"
                              "<center><font>y</center></font></font>")
            << QStringList{"1:35 warning misnested-tag", "2:16 warning misnested-tag",
                           "2:32 warning stray-closing-tag"};
        // A row left open makes the misnesting an error, unlike the fonts above. The finding
        // stands at the closing tag, where the fault shows, not at the <tr>.
        QTest::newRow("row not closed before the table ends")
            << QStringLiteral("<table><tr><td>x</td>\n</table>") << QStringList{"2:1 error misnested-tag"};
        // With or without a space before the slash, the link is one error at its tag, and no
        // unclosed-tag finding is added for it.
        QTest::newRow("self-closed link")
            << QStringLiteral("<a action=\"bypass -h x\"/>Go<br>\n<a action=\"bypass y\" />")
            << QStringList{"1:1 error self-closed-link", "2:1 error self-closed-link"};
        // Closed or not, these tags pass: <p> with its closing tag, <br1> without one.
        QTest::newRow("optional closings")
            << QStringLiteral("<head><title>T</title></head><p>a</p><br1><fstring>1</fstring>")
            << QStringList();
        // Tags within a comment are neither looked up nor opened, over line ends too; otherwise
        // <b> would be unknown and <table> unclosed.
        QTest::newRow("comments hide tags")
            << QStringLiteral("<!-- <b> <font> -->x<!--\n<table>\n--><br>") << QStringList();
        // What starts with "<!" or "<?" is skipped without a look at its name, so neither counts
        // as an unknown tag.
        QTest::newRow("doctype and processing instructions")
            << QStringLiteral("<!DOCTYPE html><?xml x?><html></html>") << QStringList();
        // The finding points at the start of the comment, behind two spaces, and the comment
        // swallows the rest: <b> gives nothing.
        QTest::newRow("comment never closed")
            << QStringLiteral("<html></html>\n  <!-- <b>\n") << QStringList{"2:3 warning unterminated"};
        // Column 13 is the quote itself, not the tag: <font takes 5 columns, the space is 6,
        // color= ends at 12. The tag swallowed by the value is not reported as unclosed as well.
        QTest::newRow("quote never closed") << QStringLiteral("<html></html>\n<font color=\"LEVEL>x</font>\n")
                                            << QStringList{"2:13 error unterminated"};
        // Here no quote is open, so the finding falls back to the "<" of the tag.
        QTest::newRow("tag never ended")
            << QStringLiteral("<html></html>\n<font color=LEVEL\n") << QStringList{"2:1 error unterminated"};
        // Places are those of the page, not offsets in the tag: the name stands at 2:4, the value
        // at 3:11, one past its quote at column 10. Spaces around "=" are allowed.
        QTest::newRow("tag across lines")
            << QStringLiteral("<font\n   colour=LEVEL\n color = \"#FF0000\"\n>x</font>")
            << QStringList{"2:4 warning unknown-attribute", "3:11 warning colour"};

        // Colours
        QTest::newRow("colours")
            << QStringLiteral(
                   "<font color=\"#00FF00\">a</font><font color=white>b</font>\n"
                   "<font color=\"0e0e0\">c</font><font color=level>d</font><font color=\"%c%\">e</font>\n"
                   "<font color=\"<?FontColor1?>\"><?Cell1?></font><font color=\"FontColor2\">Cell2</font>\n"
                   "<table bgcolor=\"Black\"></table><td bgcolor=123abc></td>")
            << QStringList{"1:14 warning colour", "1:43 warning colour", "2:14 warning colour",
                           "4:17 warning colour"};

        // Textures, with no client named: only what is no texture name, or
        // not a package the client is known to have.
        QTest::newRow("textures")
            << QStringLiteral(
                   "<img src=\"l2ui.squaregray\" width=1 height=1><img src=\"L2UI.Nope\">\n"
                   "<img src=\"l2iu.SquareGray\"><img src=nodot>\n"
                   "<button back=\"L2UI_CT1.Button_DF\" fore=\"L2UI_CT1.button_df_down\" "
                   "action=\"bypass x\"><img src=\"Crest.crest_%id%\"><table background=\"L2UI.x\"></table>")
            << QStringList{"2:11 warning missing-texture", "2:37 warning missing-texture"};

        // Form variables
        QTest::newRow("variables") << QStringLiteral(
                                          "<edit var=\"name\" width=100>\n<combobox var=\"Name\" list=a;b>\n"
                                          "<multiedit var=\"text\" width=100 height=50>\n"
                                          "<button action=\"bypass -h say $name $text $other\">\n"
                                          "<a action=\"bypass -h x $NAME\n$missing\">go</a>")
                                   << QStringList{"2:16 warning duplicate-variable",
                                                  "4:43 warning undefined-variable",
                                                  "6:1 warning undefined-variable"};

        // Actions
        QTest::newRow("actions")
            << QStringLiteral(
                   "<a action=\"\">a</a><a action=\" bypass \">b</a><a action=\"bypass -h\">c</a>\n"
                   "<a action=\"uri x\">d</a><button action=\"Link \"><a action=\"%LINK%\">e</a>\n"
                   "<a action=\"link x.htm\">f</a><a action=\"BYPASS -H x\">g</a><a action=bypass_list>h</a>")
            << QStringList{"1:12 note empty-action", "1:30 warning empty-action", "1:56 warning empty-action",
                           "2:12 warning unknown-action", "2:40 warning empty-action"};

        // What board pages and server templates send: no finding.
        QTest::newRow("board and template actions")
            << QStringLiteral(
                   "<a action=\"bypass_friendlist\">a</a><a action=\"bypass _bbsloc;%region_id%\">b</a>\n"
                   "<button value=\"Block\" action=\"Write_friendblockadd_\">"
                   "<button value=\"Save\" action=\"Write Notice Set _ Content Content Content\">\n"
                   "<button value=\"&$2258;\" action=\"url !2265\"><a action=\"{link}\">c</a>"
                   "<a action=\"bypass -h {command} {id}\">d</a><font color=\"{colour}\">e</font>")
            << QStringList();

        // Bypass commands: a word near one servers know, the keyword twice,
        // npc_%objectId% without its "_"; the servers' own words pass.
        QTest::newRow("bypass commands")
            << QStringLiteral(
                   "<a action=\"bypass -h npc_%objectId%_Chta 1\">a</a>"
                   "<a action=\"bypass -h Qeust Q00255_Tutorial 1.htm\">b</a>\n"
                   "<a action=\"bypass -h bypass -h Quest Q1 x\">c</a>"
                   "<a action=\"bypass npc_%objectId%Chat 1\">d</a>\n"
                   "<a action=\"bypass -h npc_%objectId%_chat 1\">e</a><a action=\"bypass admin_admn\">f</a>"
                   "<a action=\"bypass -h npc_%objectId%_Chat2\">g</a><a action=\"bypass myshop 5\">h</a>")
            << QStringList{"1:37 warning unknown-bypass", "1:71 warning unknown-bypass",
                           "2:22 warning unknown-bypass", "2:81 warning unknown-bypass"};

        // Placeholders: known ones, case and family variants pass; a slip does not.
        QTest::newRow("placeholders")
            << QStringLiteral("<a action=\"bypass -h npc_%objetId%_Chat 1\">%playername%</a>\n"
                              "Hello %plaeyrname%, %clanName% %clan_name% %rank11% {objetId}\n"
                              "<font color=\"%colour%\">100% and 50%</font>")
            << QStringList{"1:26 warning unknown-placeholder", "2:7 warning unknown-placeholder"};

        // A placeholder in the text may be an input the server writes in.
        QTest::newRow("values across empty lines")
            << QStringLiteral(
                   "<a action=\"bypass -h x\n\n$missing\">go</a><a action=\"\nbypass -h x $gone\">go</a>")
            << QStringList{"3:1 warning undefined-variable", "4:13 warning undefined-variable"};
        // The counterpart to the case above it: $name has no input on the page, but %inputs%
        // stands in the text, so the variable is not called undefined.
        QTest::newRow("inputs the server writes in")
            << QStringLiteral("%inputs%<br>\n<button value=Go action=\"bypass -h x $name\">")
            << QStringList();

        // One finding for a closing tag, however many it leaves open.
        QTest::newRow("misnested once") << QStringLiteral("<table><tr><td><font color=LEVEL>x</table>")
                                        << QStringList{"1:35 error misnested-tag"};

        // Rows and cells out of place.
        QTest::newRow("table parts") << QStringLiteral(
                                            "<html><tr><td>a</td></tr>\n<table><td>b</td></table>\n"
                                            "<table><tr><td>c<td>d</td></td></tr></table>")
                                     << QStringList{"1:1 note unclosed-tag", "1:7 warning misplaced-tag",
                                                    "2:8 warning misplaced-tag",
                                                    "3:17 warning misplaced-tag"};
        QTest::newRow("rows outside a table, once up to the next table")
            << QStringLiteral(
                   "<body><tr><td>a</td></tr>\n"
                   "<tr><td>b</td></tr><table><tr><td>c</td></tr></table><tr><td>d</td></tr></body>")
            << QStringList{"1:7 warning misplaced-tag", "2:54 warning misplaced-tag"};
        // The second <tr> stands inside the first, which was never closed; the third does too but
        // is not told again. The first row is still open at </table>, hence the error at 3:20.
        QTest::newRow("rows in a row left open, once")
            << QStringLiteral(
                   "<body><table><tr><td>a</td>\n<tr><td>b</td></tr>\n<tr><td>c</td></tr></table></body>")
            << QStringList{"2:1 warning misplaced-tag", "3:20 error misnested-tag"};
        // The bare second border, at 19, is not called a duplicate; only color is reported, as an
        // attribute that <table> does not have, and its value is not judged as a colour.
        QTest::newRow("bordercolor written apart")
            << QStringLiteral("<table border=\"1\" border color=\"white\" width=100></table>")
            << QStringList{"1:26 warning unknown-attribute"};
        // Without <html>, <body> or a table around them, rows are taken for a fragment that is put
        // into a table elsewhere, so they are not misplaced. The same row inside <body> is.
        QTest::newRow("rows of a piece of a page")
            << QStringLiteral("<tr><td>%name%</td><td><edit var=v width=40></td></tr>") << QStringList();

        // WIDTH repeats width in other letters, and the finding goes to the second, at 36. An
        // absent attribute is found at the tag, while "src=" without a value is found where the
        // value should start, at 2:44.
        QTest::newRow("duplicate and missing attributes")
            << QStringLiteral("<img src=\"L2UI.SquareGray\" width=1 WIDTH=2 height=1><img width=1>\n"
                              "<a>x</a><button value=Ok width=10><img src=>")
            << QStringList{"1:36 warning duplicate-attribute", "1:53 warning missing-attribute",
                           "2:1 warning missing-attribute", "2:9 warning missing-attribute",
                           "2:44 warning missing-attribute"};
        // An empty back is no missing texture, and an empty action is only a note; a bypass that
        // lacks its command is a warning in the actions case.
        QTest::newRow("a picture button: empty back and action")
            << QStringLiteral(
                   "<button value=\"\" action=\"\" width=32 height=32 back=\"\" fore=\"L2UI.SquareGray\">")
            << QStringList{"1:26 note empty-action"};
        // The second <a> ends the first link instead of opening another, so there is no
        // unclosed-tag finding, only the action it lacks.
        QTest::newRow("empty a closes the open one")
            << QStringLiteral("<a action=\"bypass -h x\">Thanks<a><br>")
            << QStringList{"1:31 warning missing-attribute"};

        // Font names are compared without regard to case: HS12 passes, hs99 does not. For sizes a
        // negative number, a percentage and a placeholder pass, and only abc is no number.
        QTest::newRow("fonts and numbers")
            << QStringLiteral(
                   "<font name=\"hs99\">a</font><font name=HS12>b</font><font name=\"%font%\">c</font>\n"
                   "<table width=abc height=\"10\" cellspacing=-1 border=%b%><tr><td "
                   "width=100%>x</td></tr></table>")
            << QStringList{"1:13 warning unknown-font", "2:14 warning number"};

        // Syntax: where the quote, the '>' or the '=' is missing.
        QTest::newRow("missing quote, > and =")
            << QStringLiteral("<a action=\"bypass -h npc_%objectId%_Chat 1>Talk</a><br>\n"
                              "<table><tr><td width=10<font color=LEVEL>x</font></td></tr></table>\n"
                              "<button value=\"Ok\n"
                              "action=\"bypass x\" width 90>\n"
                              "<img src= width=32 height=32>")
            << QStringList{"1:11 error unterminated", "2:24 error unterminated", "3:15 error unterminated",
                           "4:25 warning unknown-attribute", "5:11 warning missing-attribute"};
    }
    // File and page kind stay at their defaults, so links aren't followed; the catalog is set
    // because some rows are about textures.
    void rules()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, expected);
        const TextureCatalog textures = shippedTextures();
        CheckOptions options;
        // The options hold only a pointer, so the catalog must live until checkPage() has
        // returned.
        options.textures = &textures;
        // As one text each, so that a difference shows both in full.
        QCOMPARE(describe(checkPage(lines(page), options).findings).join(u'\n'), expected.join(u'\n'));
    }

    // The finding names the attribute left without its value and the words
    // that were meant as the value, as written.
    void valueWithoutEqualsSaysWhatIsMissing()
    {
        // The button has an action, so the missing "=" is its only fault and the first finding is
        // the one meant.
        const QList<Finding> findings =
            checkPage({"<button value \"Delete All\" width=70 action=\"bypass -h x\">"}).findings;
        // The size is compared first: a failing QCOMPARE leaves the test, so findings[0] is not
        // reached on an empty list.
        QCOMPARE(findings.size(), 1);
        QVERIFY2(findings[0].message.contains(u"between value and \"Delete All\""),
                 qPrintable(findings[0].message));
    }

    // Each message names the cause, where the page shows only its effects.
    void messagesNameTheCause_data()
    {
        // The message column holds the beginning of the message, not necessarily all of it, and
        // the rule column says which finding has to carry it.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("message");
        // The value runs past the line end to the quote that opens the next link's action, and the
        // message gives both places. "<a action=" takes 10 columns, so each quote stands at 11.
        QTest::newRow("quote")
            << QStringLiteral("<html><body>\n<a action=\"bypass -h npc_%objectId%_Chat 1>Talk</a><br>\n"
                              "<a action=\"bypass -h npc_%objectId%_Chat 2\">More</a></body></html>")
            << "unterminated"
            << "The quote opened at 2:11 is not closed: the client reads the value of action on to the next "
               "quote, at 3:11";
        // With no further quote on the page, the message names the end of the page instead of a
        // second place.
        QTest::newRow("quote to the end")
            << QStringLiteral("<font color=\"LEVEL>x</font>") << "unterminated"
            << "The quote opened at 1:13 is not closed: the client reads the value of color on to the end "
               "of the page";
        // The missing ">" has the same rule as the missing quote, so the message has to tell them
        // apart. It names the tag that was cut short, <td>, not the <font> that follows.
        QTest::newRow(">") << QStringLiteral("<table><tr><td width=10<font>x</font></td></tr></table>")
                           << "unterminated"
                           << "A > is missing here, at the end of <td ...>";
        // 90 is read as an attribute name, so the rule is unknown-attribute, while the message
        // tells what caused it.
        QTest::newRow("=") << QStringLiteral("<table width 90></table>") << "unknown-attribute"
                           << "A \"=\" is missing between width and 90";
        // The space after "=" does not end the attribute: the next word, width=32, becomes the
        // value of src, and the picture loses its width.
        QTest::newRow("src= without value")
            << QStringLiteral("<img src= width=32 height=32>") << "missing-attribute"
            << "src= has no value: the client reads width=32 as its value, and no width";
        // Here ">" follows the "=" at once, so no other attribute is swallowed, and the message is
        // the plain one.
        QTest::newRow("src=>") << QStringLiteral("<img src=>") << "missing-attribute"
                               << "src of <img> has no value";
        // The tags still open are listed from the outermost inwards, each with the line it was
        // opened on.
        QTest::newRow("misnested") << QStringLiteral("<table><tr><td>\nx</table>") << "misnested-tag"
                                   << "</table> closes the <table> of line 1 while <tr> of line 1, <td> of "
                                      "line 1 inside it are still "
                                      "open";
        // Only the command word is named, without the npc_%objectId%_ before it, and the
        // suggestion keeps the known spelling.
        QTest::newRow("bypass") << QStringLiteral("<a action=\"bypass -h npc_%objectId%_Chta 1\">x</a>")
                                << "unknown-bypass"
                                << "Servers know no command \"Chta\": \"Chat\" is meant?";
        // The suggestion is made for the whole placeholder, percent signs included.
        QTest::newRow("placeholder") << QStringLiteral("<a action=\"bypass -h npc_%objetId%_Chat 1\">x</a>")
                                     << "unknown-placeholder"
                                     << "No server fills in %objetId%: %objectId% is meant?";
        // A near miss of a known tag gets a suggestion; compare <msg> in the next row, which is
        // near none.
        QTest::newRow("tag") << QStringLiteral("<fnot color=LEVEL>x</font>") << "unknown-tag"
                             << "The client does not know the tag <fnot>; <font> is meant?";
        // Bare and unclosed, <msg> may be the server's placeholder, so the message asks rather
        // than suggesting a tag.
        QTest::newRow("placeholder tag")
            << QStringLiteral("<html><body><msg></body></html>") << "unknown-tag"
            << "The client does not know the tag <msg>, and nothing closes it: a placeholder the server "
               "replaces before it sends the page?";
        // The character has no visible shape, so the message spells it out as U+FEFF; printed as
        // it is, the name would look like a correct src.
        QTest::newRow("BOM in a name")
            << QStringLiteral("<img \uFEFFsrc=\"L2UI.SquareGray\" width=1 height=1>") << "unknown-attribute"
            << "The client does not know the attribute U+FEFFsrc of <img>";
        // Visible letters of another script are shown as written and not turned into code numbers,
        // unlike the character in the row above.
        QTest::newRow("letters of other scripts")
            << QStringLiteral("<font color=\"жёлтый\">x</font>") << "colour"
            << "The client knows no colour named \"жёлтый\"";
    }
    // Passes at the first finding with the wanted rule and beginning. Other findings don't matter,
    // since several of these pages have more than one.
    void messagesNameTheCause()
    {
        QFETCH(QString, page);
        QFETCH(QString, rule);
        QFETCH(QString, message);
        // Collects what did not match, so that a failure shows what the check said instead.
        QStringList seen;
        for (const Finding &f : checkPage(lines(page)).findings) {
            if (f.rule == rule && f.message.startsWith(message))
                return;
            seen.append(QStringLiteral("[%1] %2").arg(f.rule, f.message));
        }
        // Reached only when no finding matched; an empty text means there were none at all.
        QFAIL(qPrintable(seen.join(u'\n')));
    }

    // As compilers do: a note at the opening tag that a closing tag matches,
    // and at each one it leaves open.
    void notesPointAtTheOpeningTags()
    {
        // </table> comes while a row and a cell are open, the case in which one finding has to
        // point at several places.
        const QList<Finding> findings =
            checkPage(lines("<html><body>\n<table width=200>\n<tr><td>x\n</table></body></html>")).findings;
        // The row and the cell give no findings of their own; they appear only as notes of the one
        // at </table>.
        QCOMPARE(describe(findings), QStringList{"4:1 error misnested-tag"});
        // The matching opening tag comes first, then those left open, from the outside in. The
        // <td> stands at column 5, behind the four characters of <tr>.
        const QList<FindingNote> expected = {{2, 1, "the <table> opened here"},
                                             {3, 1, "the <tr> left open here"},
                                             {3, 5, "the <td> left open here"}};
        QCOMPARE(findings[0].notes, expected);

        // A cell directly in a table lacks its row, and the note leads to the table it stands in,
        // at column 7 behind <body>.
        const QList<Finding> misplaced =
            checkPage(lines("<body><table>\n<td>x</td></table></body>")).findings;
        QCOMPARE(misplaced.size(), 1);
        QCOMPARE(misplaced[0].notes, (QList<FindingNote>{{1, 7, "the <table> opened here"}}));
    }

    // Faults injected into small pages of a datapack, each caught by its rule
    // at its line; the pages themselves are clean.
    void injectedFaults_data()
    {
        // "from" must occur exactly once in the file, and "to" takes its place. The line is that
        // of the expected finding in the changed page, counted from 1.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("line");
        // Paths below the root of the copy. They lie in different folders on purpose for the
        // check: the page kind is taken from the path, and so is the place where a link's page is
        // looked for.
        const QString npc = "html/default/30080.htm", form = "html/default/30080-1.htm",
                      notice = "html/default/30080-2.htm", board = "html/CommunityBoard/friends.html",
                      quest = "scripts/quests/Q00999_LostLetter/30080-01.htm";
        // Dropping </td> makes </tr> close the row over an open cell.
        QTest::newRow("cell left open") << npc << "7,200 Adena</td></tr>"
                                        << "7,200 Adena</tr>"
                                        << "misnested-tag" << 4;
        // The first </font> closes the tag, so the second has nothing to match.
        QTest::newRow("closing tag twice") << npc << "Noblesse</font>"
                                           << "Noblesse</font></font>"
                                           << "stray-closing-tag" << 7;
        // </a> goes as well, so that the self-closed link is the fault and not a stray closing
        // tag.
        QTest::newRow("self-closed link") << npc << "_Quest\">Quest</a>"
                                          << "_Quest\"/>Quest"
                                          << "self-closed-link" << 10;
        // The finding is expected on the line where the quote opens, however far the value then
        // runs.
        QTest::newRow("closing quote missing") << npc << "_Chat 1\">Ask"
                                               << "_Chat 1>Ask"
                                               << "unterminated" << 8;
        // The tag ends at the next "<" instead of at its own ">", and the line is that of the
        // unfinished <td>.
        QTest::newRow("> missing") << npc << "<td width=140><a action=\"bypass -h npc_%objectId%_goto 1201\">"
                                   << "<td width=140<a action=\"bypass -h npc_%objectId%_goto 1201\">"
                                   << "unterminated" << 4;
        // 150 turns into an attribute of its own, which the tag does not know.
        QTest::newRow("= missing") << form << "width=150"
                                   << "width 150"
                                   << "unknown-attribute" << 3;
        // A colour needs its digits without "#"; compare FF0000 in the rules cases.
        QTest::newRow("colour with #") << npc << "color=\"LEVEL\""
                                       << "color=\"#FFFF00\""
                                       << "colour" << 7;
        // $twon matches no input of the form, and the form has no placeholder in its text that
        // would excuse it.
        QTest::newRow("variable misspelt") << form << "$town"
                                           << "$twon"
                                           << "undefined-variable" << 5;
        // Two inputs now share a name, and the finding goes to the later one.
        QTest::newRow("variable twice") << form << "var=\"kind\""
                                        << "var=\"town\""
                                        << "duplicate-variable" << 4;
        // A link without any action is a missing attribute; an empty action would be another rule,
        // empty-action.
        QTest::newRow("link without action") << notice << "<a action=\"bypass -h npc_%objectId%_Chat 0\">Back"
                                             << "<a>Back"
                                             << "missing-attribute" << 3;
        // The space behind the attribute goes with it, so the rest of the button stays as it was.
        // The page is a board page, where the rule holds too.
        QTest::newRow("button without action") << board << "action=\"Write_friendblockadd_\" "
                                               << ""
                                               << "missing-attribute" << 9;
        // 30080-2.htm is in the datapack, 30080-3.htm is not, so only the changed link leads
        // nowhere.
        QTest::newRow("link to no page") << npc << "default/30080-2.htm"
                                         << "default/30080-3.htm"
                                         << "broken-link" << 9;
        // The number picks the page of the same NPC: Chat 1 on 30080.htm leads to 30080-1.htm, and
        // for Chat 4 there is no 30080-4.htm.
        QTest::newRow("chat page missing") << npc << "_Chat 1\""
                                           << "_Chat 4\""
                                           << "broken-link" << 8;
        // The same text is replaced as in the row above, but here the command word is wrong, not
        // the page number.
        QTest::newRow("bypass misspelt") << npc << "_Chat 1\""
                                         << "_Chta 1\""
                                         << "unknown-bypass" << 8;
        // Taken from a quest's page under scripts, so the rule is seen to work outside the html
        // folder as well.
        QTest::newRow("placeholder misspelt") << quest << "npc_%objectId%_Quest"
                                              << "npc_%objetId%_Quest"
                                              << "unknown-placeholder" << 4;
        QTest::newRow("cell outside a row") << npc << "</tr>\n<tr><td width=140>"
                                            << "</tr>\n<td width=140>"
                                            << "misplaced-tag" << 5;
        // The repeated width has another value, 32 after 270; it is the name that counts.
        QTest::newRow("attribute twice") << form << "width=270 height=1"
                                         << "width=270 height=1 width=32"
                                         << "duplicate-attribute" << 6;
        // The tag itself stays, with its sizes, so only the src is missing.
        QTest::newRow("picture without src") << form << "<img src=\"L2UI.SquareGray\" "
                                             << "<img "
                                             << "missing-attribute" << 6;
        // hs12 is a known font and hs99 is not, so the name alone makes the difference.
        QTest::newRow("font unknown") << form << "name=\"hs12\""
                                      << "name=\"hs99\""
                                      << "unknown-font" << 7;
        // The value is a word, neither a number nor a percentage nor a placeholder.
        QTest::newRow("size not a number") << npc << "<table width=270"
                                           << "<table width=abc"
                                           << "number" << 3;
    }
    // Each row works on a copy of its own in a temporary folder, which is removed at the end, so
    // the datapack itself is not changed and rows can't affect each other.
    void injectedFaults()
    {
        QFETCH(QString, file);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, rule);
        QFETCH(int, line);
        QTemporaryDir dir;
        const QString path = copyDatapack(dir.path()) + u'/' + file;
        QString text = readText(path);
        // 0 means the page has changed or could not be read, and the row would test nothing; 2
        // would plant the fault twice and leave its line unclear.
        QCOMPARE(text.count(from), 1);
        text.replace(from, to);
        writeText(path, text);
        QStringList found;
        // One fault may set off further findings, so it is enough that the expected rule speaks up
        // at the expected line.
        for (const Finding &f : checkFile(path)) {
            if (f.rule == rule && f.line == line)
                return;
            found.append(QStringLiteral("%1:%2 [%3] %4").arg(f.line).arg(f.column).arg(f.rule, f.message));
        }
        // Lists what was found instead, which shows whether the rule kept silent or the line was
        // off.
        QFAIL(qPrintable(u"not caught; found:\n"_s + found.join(u'\n')));
    }

    // The other half of injectedFaults(): a finding there proves something only if the untouched
    // pages have none.
    void datapackIsClean()
    {
        QTemporaryDir dir;
        const QString root = copyDatapack(dir.path());
        int pages = 0;
        // Both endings are needed, because the board page is an .html file and the others are .htm
        // files.
        QDirIterator it(root, {"*.htm", "*.html"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QStringList shown;
            for (const Finding &f : checkFile(path)) {
                // Notes are allowed, since they point at things that need not be faults.
                if (f.severity != Severity::Note)
                    shown.append(
                        QStringLiteral("%1:%2 [%3] %4").arg(f.line).arg(f.column).arg(f.rule, f.message));
            }
            QVERIFY2(shown.isEmpty(), qPrintable(path + u'\n' + shown.join(u'\n')));
            ++pages;
        }
        // Guards against a pass over an empty folder, for instance when the copy failed. A page
        // added to or taken from the datapack needs a new number here.
        QCOMPARE(pages, 5);
    }

    // Letter case of links is not compared; where the html folder lies
    // unknown, a link is not called broken.
    void linksAroundThePage()
    {
        QTemporaryDir dir;
        const QString root = copyDatapack(dir.path());
        const QString page = root + "/html/default/30080-2.htm";
        // DEFAULT/30080.HTM reaches default/30080.htm in spite of its capitals. A folder without
        // pages, a link without a folder and a target that is no page name pass as well. Only
        // default/none.htm, in a folder that is known, is broken.
        writeText(
            page,
            "<a action=\"link DEFAULT/30080.HTM\">a</a><a action=\"link nowhere/x.htm\">b</a>\n"
            "<a action=\"link x.htm\">c</a><a action=\"bypass -h npc_%objectId%_Link default/none.htm\">d"
            "</a><a action=\"link TE001\">e</a>\n");
        QCOMPARE(describe(checkFile(page)), QStringList{"2:40 warning broken-link"});
        // A quest's page named after an NPC: its folder holds no page of that NPC.
        const QString questPage = root + "/scripts/quests/Q00999_LostLetter/30080-01.htm";
        // The quest's page has a number like an NPC's page, but Chat 7 must not be looked for
        // beside it.
        writeText(questPage, "<a action=\"bypass -h npc_%objectId%_Chat 7\">x</a>");
        QCOMPARE(describe(checkFile(questPage)), QStringList());
        // The NPC's script page: its Chat pages lie where servers keep the
        // pages of its kind, in a folder of the html folder.
        const QString scriptPage = root + "/scripts/ai/Clarissa/30080.htm";
        // writeText() makes no folders, so this one has to be made first.
        QDir().mkpath(QFileInfo(scriptPage).absolutePath());
        writeText(scriptPage, "<a action=\"bypass -h npc_%objectId%_Chat 1\">x</a>\n"
                              "<a action=\"bypass -h npc_%objectId%_Chat 6\">y</a>\n");
        QCOMPARE(describe(checkFile(scriptPage)), QStringList{"2:12 warning broken-link"});
    }


    // A value for src and the beginning of the message it should bring. The client is FakeClient,
    // with two packages.
    void texturesOnceTheClientIsKnown_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message"); // empty: no finding
        // Found in spite of the letter case, so there is no message.
        QTest::newRow("the client has it") << "l2ui_ct1.BUTTON_DF"
                                           << "";
        // The package is there and only the texture is missing. Without a client the same name
        // passes, because nobody can say.
        QTest::newRow("the client lacks it") << "L2UI.Nope"
                                             << "The client has no texture \"L2UI.Nope\"";
        // The message names the package alone, as no texture of it could be there.
        QTest::newRow("the client lacks the package") << "icon.skill1"
                                                      << "The client has no texture package \"icon\"";
        // Without a dot there is no package to look up, so the client is not asked for one.
        QTest::newRow("no texture name") << "nodot"
                                         << "\"nodot\" is no texture name";
        // Crest is not among the client's packages, yet the name passes: the server completes it
        // later.
        QTest::newRow("placeholder") << "Crest.crest_%id%"
                                     << "";
    }
    void texturesOnceTheClientIsKnown()
    {
        QFETCH(QString, value);
        QFETCH(QString, message);
        // Not const, unlike in rules(), because the client is set on it.
        TextureCatalog textures = shippedTextures();
        textures.setClient(std::make_shared<FakeClient>());
        CheckOptions options;
        options.textures = &textures;
        const QList<Finding> findings = checkPage({"<img src=\"" + value + "\">"}, options).findings;
        // No message stands for no finding, and the return keeps findings[0] below from being read
        // on an empty list.
        if (message.isEmpty()) {
            QCOMPARE(describe(findings), QStringList());
            return;
        }
        // One finding in each of these cases, at the value: <img src=" takes 10 columns.
        QCOMPARE(describe(findings), QStringList{"1:11 warning missing-texture"});
        QVERIFY2(findings[0].message.startsWith(message), qPrintable(findings[0].message));
    }

    // Between the two extremes: a catalog, but no client to ask.
    void texturesWithoutAClient()
    {
        // A package the client is not known to have is all there is to say.
        TextureCatalog textures = shippedTextures();
        CheckOptions options;
        options.textures = &textures;
        const QList<Finding> findings =
            checkPage({"<img src=\"Interface.x\"><img src=\"icon.none\">"}, options).findings;
        // icon.none passes although the catalog was given no such name, since icon counts as a
        // package the client has; only Interface is reported.
        QCOMPARE(describe(findings), QStringList{"1:11 warning missing-texture"});
        QCOMPARE(findings[0].message,
                 QStringLiteral("\"Interface\" is not a package the client is known to have"));
        // Without a catalog textures go unchecked.
        QVERIFY(checkPage({"<img src=\"Interface.x\">"}).findings.isEmpty());
    }

    // Rows of whole lines, with no line breaks given, so each line counts CR LF behind it, the
    // last one too.
    void length_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("page");
        QTest::addColumn<qsizetype>("counted");
        QTest::addColumn<QStringList>("expected");
        // The kind travels through the table as a plain int, and length() casts it back.
        const auto npc = int(Dialect::PageKind::NpcChat), board = int(Dialect::PageKind::CommunityBoard);
        const QString hundred(98, u'x'); // a line of 98 and CR LF: 100 characters
        QStringList page81 = QStringList(81, hundred);
        // 81 lines make 8,100, the last 88 and its CR LF 90 more: 8,190, two under the limit.
        QTest::newRow("npc just under")
            << npc << (page81 << QString(88, u'y')) << qsizetype(8190) << QStringList();
        QStringList page82(82, hundred);
        QTest::newRow("npc at the aCis limit")
            << npc << page82 << qsizetype(8200) << QStringList{"82:92 warning page-length"};
        // The comment takes its inner line break with it. What remains of the two added lines is
        // the x and its CR LF, so 8,100 + 1 + 2.
        QStringList commented(81, hundred);
        commented << QStringLiteral("<!-- a comment the server strips") << QStringLiteral("-->x");
        QTest::newRow("comments do not count")
            << npc << commented << qsizetype(8100 + 1 + 2) << QStringList();
        QStringList page173(173, hundred);
        QTest::newRow("npc past the L2J cut")
            << npc << page173 << qsizetype(17300) << QStringList{"173:1 error page-length"};
        QTest::newRow("board under aCis")
            << board << page173 << qsizetype(17300) << QStringList{"123:71 warning page-length"};
        QStringList page500(500, hundred);
        QTest::newRow("board past L2J")
            << board << page500 << qsizetype(50000) << QStringList{"488:51 error page-length"};
    }
    // Checks the count and the place together, since either could be right while the other is
    // wrong. No line breaks are set, which is what makes CR LF the assumption.
    void length()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, page);
        QFETCH(qsizetype, counted);
        QFETCH(QStringList, expected);
        CheckOptions options;
        options.pageKind = Dialect::PageKind(kind);
        const PageCheckResult result = checkPage(page, options);
        QCOMPARE(result.countedLength, counted);
        QCOMPARE(describe(result.findings), expected);
    }

    // The length a server counts is that of the file: its own line ends, no
    // break after a last line without one, and no comments. At and around
    // each limit of each kind.
    void lengthAsTheFileHoldsIt_data()
    {
        // The page is given as the bytes of a file, so that decoding its line ends is part of the
        // test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qsizetype>("counted");
        QTest::addColumn<QStringList>("expected");
        const auto npc = int(Dialect::PageKind::NpcChat), board = int(Dialect::PageKind::CommunityBoard);
        const auto x = [](int n) { return QByteArray(n, 'x'); };
        const QStringList none;
        // The place is where the limit is passed, and the rest of the finding is the same in each
        // row that uses this.
        const auto warning = [](const char *at) { return QStringList{QString::fromLatin1(at) + " warning page-length"}; };
        // aCis: 8,192 characters or more are refused.
        QTest::newRow("one line without break, 8191") << npc << x(8191) << qsizetype(8191) << none;
        QTest::newRow("one line without break, 8192") << npc << x(8192) << qsizetype(8192) << warning("1:8192");
        // One character more does not move the finding: it marks the limit, not the end of the
        // page.
        QTest::newRow("one line without break, 8193") << npc << x(8193) << qsizetype(8193) << warning("1:8192");
        QTest::newRow("LF at the end, 8191") << npc << x(8190) + "\n" << qsizetype(8191) << none;
        // The character that is too much is the line break itself, at the column behind the last
        // x.
        QTest::newRow("LF at the end, 8192") << npc << x(8191) + "\n" << qsizetype(8192) << warning("1:8192");
        QTest::newRow("CR LF at the end, 8191") << npc << x(8189) + "\r\n" << qsizetype(8191) << none;
        // CR LF counts as two: 8,190 + 2. The LF is character 8,192, so the column lies two past
        // the last x.
        QTest::newRow("CR LF at the end, 8192") << npc << x(8190) + "\r\n" << qsizetype(8192) << warning("1:8192");
        // A lone CR ends a line too and counts as one.
        QTest::newRow("CR at the end, 8192") << npc << x(8191) + "\r" << qsizetype(8192) << warning("1:8192");
        QTest::newRow("two LF lines, 8191")
            << npc << x(4095) + "\n" + x(4095) << qsizetype(8191) << none;
        QTest::newRow("two LF lines, 8192")
            << npc << x(4095) + "\n" + x(4095) + "\n" << qsizetype(8192) << warning("2:4096");
        // One more for the CR than in the LF rows: the first line takes 4,097, and the limit falls
        // on the last x, column 4,095.
        QTest::newRow("two CR LF lines, 8192")
            << npc << x(4095) + "\r\n" + x(4095) << qsizetype(8192) << warning("2:4095");
        QTest::newRow("two CR LF lines, 8191")
            << npc << x(4094) + "\r\n" + x(4095) << qsizetype(8191) << none;
        QTest::newRow("mixed line ends")
            << npc << x(4094) + "\r\n" + x(4094) + "\n" + "x" << qsizetype(8192) << warning("3:1");
        // One more character would pass the limit, so a comment counted even in part would show.
        QTest::newRow("comment on its line")
            << npc << x(8191) + "<!-- a note the server strips -->" << qsizetype(8191) << none;
        // The breaks inside the comment don't count: 8,190, then x is 8,191 and the last break
        // 8,192. The column still counts what the line shows, three for the end of the comment, x
        // at 4, the break at 5.
        QTest::newRow("comment over lines, LF")
            << npc << x(8190) + "<!--\nnote\n-->x\n" << qsizetype(8192) << warning("3:5");
        // As above with CR LF in the comment, which would add 4 if counted; without a last break
        // the page stays at 8,191.
        QTest::newRow("comment over lines, CR LF")
            << npc << x(8190) + "<!--\r\nnote\r\n-->x" << qsizetype(8191) << none;
        // L2J: what passes 17,200 characters is cut.
        QTest::newRow("17200 without break") << npc << x(17200) << qsizetype(17200) << warning("1:8192");
        // 17,200 is still the warning at the lower limit; one character more turns it into the
        // error, with its place at the higher one.
        QTest::newRow("17201 without break")
            << npc << x(17201) << qsizetype(17201) << QStringList{"1:17201 error page-length"};
        QTest::newRow("17201 with CR LF")
            << npc << x(17199) + "\r\n" << qsizetype(17201) << QStringList{"1:17201 error page-length"};
        // Community board: 3 x 4,090 and 3 x 16,250 characters.
        QTest::newRow("board 12270") << board << x(12268) + "\r\n" << qsizetype(12270) << none;
        // For the board 12,270 is the last length that passes, while for an NPC page 8,192 is
        // already the first refused. Here 12,269 + 2 goes one over.
        QTest::newRow("board 12271") << board << x(12269) + "\r\n" << qsizetype(12271) << warning("1:12271");
        // Exactly 3 x 16,250, so still the warning at the lower limit.
        QTest::newRow("board 48750") << board << x(48750) << qsizetype(48750) << warning("1:12271");
        // The line break alone makes the difference between warning and error.
        QTest::newRow("board 48751")
            << board << x(48750) + "\n" << qsizetype(48751) << QStringList{"1:48751 error page-length"};
    }
    void lengthAsTheFileHoldsIt()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, file);
        QFETCH(qsizetype, counted);
        QFETCH(QStringList, expected);
        const PageText page = PageFile::decode(file).page();
        CheckOptions options;
        options.pageKind = Dialect::PageKind(kind);
        // Without the breaks each line would count CR LF, and the rows with LF, CR or no break at
        // the end would come out too long.
        options.lineBreaks = page.breaks;
        const PageCheckResult result = checkPage(page.lines, options);
        QCOMPARE(result.countedLength, counted);
        // Only the length is in question, so findings of other rules on these odd pages are passed
        // over.
        QStringList lengthFindings;
        for (const QString &finding : describe(result.findings)) {
            // The space belongs to the test: it makes sure the rule's whole name matches and not
            // just its end.
            if (finding.endsWith(u" page-length"))
                lengthFindings.append(finding);
        }
        QCOMPARE(lengthFindings, expected);
    }

    void lengthStatus()
    {
        // The limit shown is the next one still ahead: 6,912 is below 8,192, while 9,000 has
        // passed it and is set against 17,200. The board has its own limits, so even 20 is set
        // against 12,270.
        QCOMPARE(pageLengthStatus(6912, Dialect::PageKind::NpcChat), QStringLiteral("6,912 / 8,192"));
        QCOMPARE(pageLengthStatus(9000, Dialect::PageKind::NpcChat), QStringLiteral("9,000 / 17,200"));
        QCOMPARE(pageLengthStatus(20, Dialect::PageKind::CommunityBoard), QStringLiteral("20 / 12,270"));
        QCOMPARE(groupedNumber(1234567), QStringLiteral("1,234,567"));
        QCOMPARE(groupedNumber(999), QStringLiteral("999"));
    }

    // Real pages must not drown in findings: no rule may fire on most of them.
    void corpusIsNotNoise()
    {
        // The pages are not part of the tests; the variable names their folder, and without it the
        // test is skipped, not failed.
        const QString dir = qEnvironmentVariable("DRAVIK_CORPUS");
        if (dir.isEmpty() || !QFileInfo(dir).isDir())
            QSKIP("the corpus of real pages is absent");
        TextureCatalog textures;
        textures.setShippedFolder(QStringLiteral(DRAVIK_ASSETS_DIR) + QStringLiteral("/img"));
        // Counts pages, not findings, so one page with a hundred faults of a kind weighs no more
        // than one with a single fault.
        std::map<QString, int> pagesPerRule;
        int pages = 0;
        QDirIterator it(dir, {"*.htm", "*.html"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            CheckOptions options;
            options.pageKind = Dialect::pageKindForPath(path);
            options.textures = &textures;
            const PageText page = PageFile::read(path).content.page();
            options.lineBreaks = page.breaks;
            // A set, so that a rule counts once a page. It holds views and outlives the list of
            // findings, so the rule names they point to must live longer than that list; the map
            // gets strings of its own.
            QSet<QLatin1StringView> rules;
            for (const Finding &f : checkPage(page.lines, options).findings)
                rules.insert(f.rule);
            for (QLatin1StringView rule : rules)
                ++pagesPerRule[QString(rule)];
            ++pages;
        }
        // With few pages a share says little, and an empty folder would pass the loop below
        // without a single comparison.
        QVERIFY(pages > 1000);
        // A rule must fire on fewer than a tenth of the pages: of 2,000 pages, 199 pass and 200
        // fail. Multiplying instead of dividing avoids rounding.
        for (const auto &[rule, count] : pagesPerRule)
            QVERIFY2(
                count * 10 < pages,
                qPrintable(QStringLiteral("%1 fires on %2 of %3 pages").arg(rule).arg(count).arg(pages)));
    }
};

// Runs the tests without an application object, so the code under test must not need one. The moc
// file is included below the class because Q_OBJECT is used in a source file, not in a header.
QTEST_APPLESS_MAIN(TestPageCheck)
#include "tst_pagecheck.moc"
