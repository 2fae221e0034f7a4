// The page checks: a small page per case, every finding's place asserted.
#include "check/checkrules.h"
#include "check/pagecheck.h"
#include "dialect/texturecatalog.h"
#include "text/textfile.h"

#include <QDirIterator>
#include <QtTest>

#include <map>
#include <memory>

namespace {

QStringList lines(const QString &page)
{
    return page.split(u'\n');
}

// "line:column severity rule", one a finding, in the order found.
QStringList describe(const QList<Finding> &findings)
{
    QStringList list;
    for (const Finding &f : findings)
        list.append(
            QStringLiteral("%1:%2 %3 %4").arg(f.line).arg(f.column).arg(severityName(f.severity), f.rule));
    return list;
}

TextureCatalog shippedTextures()
{
    TextureCatalog catalog;
    catalog.addName(QStringLiteral("L2UI.SquareGray"));
    catalog.addName(QStringLiteral("L2UI_CT1.button_df"));
    return catalog;
}

// A client with two textures in two packages.
struct FakeClient : TextureCatalog::ClientNames {
    bool hasTexture(const QString &name) const override
    {
        return name.compare(u"L2UI.SquareGray", Qt::CaseInsensitive) == 0 ||
               name.compare(u"L2UI_CT1.button_df", Qt::CaseInsensitive) == 0;
    }
    QStringList texturePackages() const override { return {"L2UI", "L2UI_CT1"}; }
    QStringList textureNames(const QString &) const override { return {}; }
};

} // namespace

class TestPageCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rules_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("expected");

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
        QTest::newRow("unknown attribute")
            << QStringLiteral("<font size=3 color=FF0000>x</font>\n<td  href=\"x\">")
            << QStringList{"1:7 warning unknown-attribute", "2:1 error unclosed-tag",
                           "2:6 warning unknown-attribute"};
        QTest::newRow("value without \"=\"")
            << QStringLiteral(
                   "<button value \"Delete All\" width=70>\n<button value 'Ok' action=\"bypass x\">")
            << QStringList{"1:15 warning unknown-attribute", "2:15 warning unknown-attribute"};
        QTest::newRow("tag names in capitals")
            << QStringLiteral("<HTML><BODY><FONT COLOR=LEVEL>x</FONT></BODY></HTML>") << QStringList();
        QTest::newRow("stray closing tags")
            << QStringLiteral("<html>x</br>\n</font></html>")
            << QStringList{"1:8 warning stray-closing-tag", "2:1 warning stray-closing-tag"};
        QTest::newRow("left open") << QStringLiteral(
                                          "<html><body>\n<table><tr><td>x</td></tr>\n<font color=LEVEL>y")
                                   << QStringList{"1:1 note unclosed-tag", "1:7 note unclosed-tag",
                                                  "2:1 error unclosed-tag", "3:1 warning unclosed-tag"};
        QTest::newRow("closed out of order")
            << QStringLiteral("<table><tr><td><font color=LEVEL>x</td></tr></table>\n"
                              "<center><font>y</center></font></font>")
            << QStringList{"1:35 warning misnested-tag", "2:16 warning misnested-tag",
                           "2:32 warning stray-closing-tag"};
        QTest::newRow("row not closed before the table ends")
            << QStringLiteral("<table><tr><td>x</td>\n</table>") << QStringList{"2:1 error misnested-tag"};
        QTest::newRow("self-closed link")
            << QStringLiteral("<a action=\"bypass -h x\"/>Go<br>\n<a action=\"bypass y\" />")
            << QStringList{"1:1 error self-closed-link", "2:1 error self-closed-link"};
        QTest::newRow("optional closings")
            << QStringLiteral("<head><title>T</title></head><p>a</p><br1><fstring>1</fstring>")
            << QStringList();
        QTest::newRow("comments hide tags")
            << QStringLiteral("<!-- <b> <font> -->x<!--\n<table>\n--><br>") << QStringList();
        QTest::newRow("doctype and processing instructions")
            << QStringLiteral("<!DOCTYPE html><?xml x?><html></html>") << QStringList();
        QTest::newRow("comment never closed")
            << QStringLiteral("<html></html>\n  <!-- <b>\n") << QStringList{"2:3 warning unterminated"};
        QTest::newRow("tag never ended") << QStringLiteral("<html></html>\n<font color=\"LEVEL>x</font>\n")
                                         << QStringList{"2:1 error unterminated"};
        QTest::newRow("tag across lines")
            << QStringLiteral("<font\n   colour=LEVEL\n color = \"#FF0000\"\n>x</font>")
            << QStringList{"2:4 warning unknown-attribute", "3:11 warning colour"};

        // Colours
        QTest::newRow("colours")
            << QStringLiteral(
                   "<font color=\"#00FF00\">a</font><font color=white>b</font>\n"
                   "<font color=\"0e0e0\">c</font><font color=level>d</font><font color=\"%c%\">e</font>\n"
                   "<font color=\"<?FontColor1?>\"><?Cell1?></font>\n"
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
                   "<a action=\"url x\">d</a><button action=\"Link\"><a action=\"%LINK%\">e</a>\n"
                   "<a action=\"link x.htm\">f</a><a action=\"BYPASS -H x\">g</a><a action=bypass_list>h</a>")
            << QStringList{"1:12 warning empty-action", "1:30 warning empty-action",
                           "1:56 warning empty-action", "2:12 warning unknown-action",
                           "2:40 warning empty-action", "3:68 warning unknown-action"};
    }
    void rules()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, expected);
        const TextureCatalog textures = shippedTextures();
        CheckOptions options;
        options.textures = &textures;
        QCOMPARE(describe(checkPage(lines(page), options).findings), expected);
    }

    // The finding names the attribute left without its value and the words
    // that were meant as the value, as written.
    void valueWithoutEqualsSaysWhatIsMissing()
    {
        const QList<Finding> findings = checkPage({"<button value \"Delete All\" width=70>"}).findings;
        QCOMPARE(findings.size(), 1);
        QVERIFY2(findings[0].message.contains(u"between value and \"Delete All\""),
                 qPrintable(findings[0].message));
    }

    void texturesOnceTheClientIsKnown_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message"); // empty: no finding
        QTest::newRow("the client has it") << "l2ui_ct1.BUTTON_DF"
                                           << "";
        QTest::newRow("the client lacks it") << "L2UI.Nope"
                                             << "The client has no texture \"L2UI.Nope\"";
        QTest::newRow("the client lacks the package") << "icon.skill1"
                                                      << "The client has no texture package \"icon\"";
        QTest::newRow("no texture name") << "nodot"
                                         << "\"nodot\" is no texture name";
        QTest::newRow("placeholder") << "Crest.crest_%id%"
                                     << "";
    }
    void texturesOnceTheClientIsKnown()
    {
        QFETCH(QString, value);
        QFETCH(QString, message);
        TextureCatalog textures = shippedTextures();
        textures.setClient(std::make_shared<FakeClient>());
        CheckOptions options;
        options.textures = &textures;
        const QList<Finding> findings = checkPage({"<img src=\"" + value + "\">"}, options).findings;
        if (message.isEmpty()) {
            QCOMPARE(describe(findings), QStringList());
            return;
        }
        QCOMPARE(describe(findings), QStringList{"1:11 warning missing-texture"});
        QVERIFY2(findings[0].message.startsWith(message), qPrintable(findings[0].message));
    }

    void texturesWithoutAClient()
    {
        // A package the client is not known to have is all there is to say.
        TextureCatalog textures = shippedTextures();
        CheckOptions options;
        options.textures = &textures;
        const QList<Finding> findings =
            checkPage({"<img src=\"Interface.x\"><img src=\"icon.none\">"}, options).findings;
        QCOMPARE(describe(findings), QStringList{"1:11 warning missing-texture"});
        QCOMPARE(findings[0].message,
                 QStringLiteral("\"Interface\" is not a package the client is known to have"));
        // Without a catalog textures go unchecked.
        QVERIFY(checkPage({"<img src=\"Interface.x\">"}).findings.isEmpty());
    }

    void length_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("page");
        QTest::addColumn<qsizetype>("counted");
        QTest::addColumn<QStringList>("expected");
        const auto npc = int(Dialect::PageKind::NpcChat), board = int(Dialect::PageKind::CommunityBoard);
        const QString hundred(98, u'x'); // a line of 98 and CR LF: 100 characters
        QStringList page81 = QStringList(81, hundred);
        QTest::newRow("npc just under")
            << npc << (page81 << QString(88, u'y')) << qsizetype(8190) << QStringList();
        QStringList page82(82, hundred);
        QTest::newRow("npc at the aCis limit")
            << npc << page82 << qsizetype(8200) << QStringList{"82:92 warning page-length"};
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

    void lengthStatus()
    {
        QCOMPARE(pageLengthStatus(6912, Dialect::PageKind::NpcChat), QStringLiteral("6,912 / 8,192"));
        QCOMPARE(pageLengthStatus(9000, Dialect::PageKind::NpcChat), QStringLiteral("9,000 / 17,200"));
        QCOMPARE(pageLengthStatus(20, Dialect::PageKind::CommunityBoard), QStringLiteral("20 / 12,270"));
        QCOMPARE(groupedNumber(1234567), QStringLiteral("1,234,567"));
        QCOMPARE(groupedNumber(999), QStringLiteral("999"));
    }

    // Real pages must not drown in findings: no rule may fire on most of them.
    void corpusIsNotNoise()
    {
        const QString dir = qEnvironmentVariable("DRAVIK_CORPUS");
        if (dir.isEmpty() || !QFileInfo(dir).isDir())
            QSKIP("the corpus of real pages is absent");
        TextureCatalog textures;
        textures.setShippedFolder(QStringLiteral(DRAVIK_ASSETS_DIR) + QStringLiteral("/img"));
        std::map<QString, int> pagesPerRule;
        int pages = 0;
        QDirIterator it(dir, {"*.htm", "*.html"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            CheckOptions options;
            options.pageKind = Dialect::pageKindForPath(path);
            options.textures = &textures;
            QSet<QLatin1StringView> rules;
            for (const Finding &f : checkPage(TextFile::read(path).content.lines, options).findings)
                rules.insert(f.rule);
            for (QLatin1StringView rule : rules)
                ++pagesPerRule[QString(rule)];
            ++pages;
        }
        QVERIFY(pages > 1000);
        for (const auto &[rule, count] : pagesPerRule)
            QVERIFY2(
                count * 10 < pages,
                qPrintable(QStringLiteral("%1 fires on %2 of %3 pages").arg(rule).arg(count).arg(pages)));
    }
};

QTEST_APPLESS_MAIN(TestPageCheck)
#include "tst_pagecheck.moc"
