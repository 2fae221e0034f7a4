// What the program knows of the client: tags, colours, textures, page kinds
// and the pages that actions lead to.
#include "dialect/bypasscommands.h"
#include "dialect/clientcolours.h"
#include "dialect/clienttags.h"
#include "dialect/pageactions.h"
#include "dialect/pagefiles.h"
#include "dialect/pagelimits.h"
#include "dialect/serverplaceholders.h"
#include "dialect/spelling.h"
#include "dialect/texturecatalog.h"
#include "dialect/texturefolder.h"
#include "dialect/texturelookup.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates an empty file and the folders above it. As the files have no content, the tests that use
// them rest on names and places alone. QVERIFY returns from this helper only, so the calling test
// runs on after a failure here; it also needs the helper to return void.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

// The class has no fields: each test builds the folders, indexes and catalogs it needs, so the
// tests can run alone or in any order.
class TestDialect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tags()
    {
        const Dialect::TagInfo *button = Dialect::findTag(u"BUTTON");
        // The lookup answers with a pointer that is null for an unknown tag, so this has to pass
        // before button is dereferenced below.
        QVERIFY(button);
        QCOMPARE(button->closing, Dialect::Closing::Never);
        // Tag and attribute names are both found whatever their letter case: BUTTON above, Back
        // here.
        QCOMPARE(Dialect::findAttribute(*button, u"Back")->kind, Dialect::ValueKind::Texture);
        QVERIFY(!Dialect::findAttribute(*button, u"href"));
        QCOMPARE(Dialect::findTag(u"td")->closing, Dialect::Closing::Required);
        QVERIFY(Dialect::findTag(u"br1"));
        QVERIFY(!Dialect::findTag(u"div"));
        // A name has to match as a whole. "b" begins both button and br1, which are known, and is
        // still not found.
        QVERIFY(!Dialect::findTag(u"b"));
    }

    void colours_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("reading");
        QTest::addColumn<uint>("rgb");
        QTest::newRow("hex") << "00ffCC" << int(Dialect::ColourReading::Valid) << 0x00ffccu;
        QTest::newRow("level") << "LEVEL" << int(Dialect::ColourReading::Valid) << 0xffff00u;
        QTest::newRow("level lower") << "level" << int(Dialect::ColourReading::Valid) << 0xffff00u;
        // A leading number sign gets a reading of its own, apart from Malformed, although six good
        // hex digits follow it.
        QTest::newRow("number sign") << "#FF0000" << int(Dialect::ColourReading::NumberSign) << 0u;
        QTest::newRow("name") << "white" << int(Dialect::ColourReading::UnknownName) << 0u;
        QTest::newRow("five digits") << "0e0e0" << int(Dialect::ColourReading::Malformed) << 0u;
        QTest::newRow("not hex") << "12345G" << int(Dialect::ColourReading::Malformed) << 0u;
        QTest::newRow("empty") << "" << int(Dialect::ColourReading::Malformed) << 0u;
    }
    void colours()
    {
        QFETCH(QString, value);
        QFETCH(int, reading);
        QFETCH(uint, rgb);
        // Starts at 0, and the rows that are refused expect 0 as well, so a value such as 12345G
        // must not leave a half-read colour behind.
        unsigned read = 0;
        QCOMPARE(int(Dialect::readColour(value, &read)), reading);
        QCOMPARE(read, rgb);
    }

    void pageKinds()
    {
        using Dialect::PageKind;
        QCOMPARE(Dialect::pageKindForPath("/dp/html/CommunityBoard/top.html"), PageKind::CommunityBoard);
        // Windows separators count as well as slashes, and a folder named BBS means the same as
        // CommunityBoard, in either letter case.
        QCOMPARE(Dialect::pageKindForPath("C:\\dp\\html\\BBS\\index.htm"), PageKind::CommunityBoard);
        QCOMPARE(Dialect::pageKindForPath("/dp/html/merchant/30001.htm"), PageKind::NpcChat);
        // Only folders decide the kind. Here bbs is the name of the file, so the page is an NPC
        // chat, which is also the answer for a bare file name with no folder, as in the next line.
        QCOMPARE(Dialect::pageKindForPath("/dp/html/bbs.htm"), PageKind::NpcChat);
        QCOMPARE(Dialect::pageKindForPath("top.htm"), PageKind::NpcChat);
        QCOMPARE(Dialect::pageKindForFolder("/dp/html/communityboard"), PageKind::CommunityBoard);
        QCOMPARE(Dialect::pageKindForFolder("/dp/html/bbs/clan"), PageKind::CommunityBoard);
        // Folder names are compared whole: bbsarchive merely begins with bbs. In the line above, a
        // folder below bbs still belongs to the board.
        QCOMPARE(Dialect::pageKindForFolder("/dp/html/bbsarchive"), PageKind::NpcChat);
        QCOMPARE(Dialect::lowerLimit(PageKind::NpcChat).characters, 8192);
        // The lower limit is itself refused: 8191 characters pass and 8192 do not. The higher
        // limit is first refused at 17201, so 17200 still passes. Code that compares lengths
        // should use refusedFrom() and not characters.
        QCOMPARE(Dialect::lowerLimit(PageKind::NpcChat).refusedFrom(), 8192);
        QCOMPARE(Dialect::higherLimit(PageKind::NpcChat).refusedFrom(), 17201);
        QCOMPARE(Dialect::higherLimit(PageKind::CommunityBoard).characters, 3 * 16250);
    }

    void parseActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("missingCommand");
        using K = Dialect::ActionKind;
        QTest::newRow("bypass") << "bypass npc_1_Buy 3" << int(K::Bypass) << "npc_1_Buy 3" << false;
        // Blanks at both ends and after -h are dropped, while the inside of the command, with its
        // $a, is kept as written.
        QTest::newRow("hidden") << "  bypass -h  admin_x $a " << int(K::BypassHidden) << "admin_x $a"
                                << false;
        QTest::newRow("capitals") << "BYPASS -H x" << int(K::BypassHidden) << "x" << false;
        QTest::newRow("link") << "link merchant/1.htm" << int(K::Link) << "merchant/1.htm" << false;
        // A keyword with nothing after it keeps its kind and sets missingCommand. The blank action
        // further down is Empty instead, and does not set it.
        QTest::newRow("bypass alone") << "bypass" << int(K::Bypass) << "" << true;
        QTest::newRow("hidden alone") << "bypass -h " << int(K::BypassHidden) << "" << true;
        QTest::newRow("link alone") << "link" << int(K::Link) << "" << true;
        QTest::newRow("empty") << " " << int(K::Empty) << "" << false;
        // An underscore right after the keyword ends it and stays in the command, so this gives
        // "_friendlist". Any other letter there makes a different word: bypassx and linkx below
        // are Unknown, and their whole text is handed back as the command.
        QTest::newRow("board bypass") << "bypass_friendlist" << int(K::Bypass) << "_friendlist" << false;
        QTest::newRow("board write") << "Write_friendblockadd_" << int(K::BoardWrite) << "_friendblockadd_"
                                     << false;
        QTest::newRow("board write, words")
            << "Write Notice Set _ Content Content Content" << int(K::BoardWrite)
            << "Notice Set _ Content Content Content" << false;
        QTest::newRow("url") << "url !2267" << int(K::Url) << "!2267" << false;
        QTest::newRow("word that begins like one") << "bypassx 1" << int(K::Unknown) << "bypassx 1" << false;
        QTest::newRow("linked") << "linkx" << int(K::Unknown) << "linkx" << false;
        // An action that is nothing but a placeholder cannot be sorted until the server fills it
        // in, so it gets a kind of its own and is not reported as Unknown.
        QTest::newRow("placeholder") << "%LINK_BACK%" << int(K::Placeholder) << "%LINK_BACK%" << false;
        QTest::newRow("template placeholder") << "{back}" << int(K::Placeholder) << "{back}" << false;
    }
    void parseActions()
    {
        QFETCH(QString, action);
        QFETCH(int, kind);
        QFETCH(QString, command);
        QFETCH(bool, missingCommand);
        const Dialect::PageAction parsed = Dialect::parseAction(action);
        QCOMPARE(int(parsed.kind), kind);
        QCOMPARE(parsed.command, command);
        QCOMPARE(parsed.missingCommand, missingCommand);
    }

    void actionTargets()
    {
        QTemporaryDir dir;
        const QString html = dir.filePath("html");
        touch(html + "/merchant/30001.htm");
        touch(html + "/merchant/30001-2.htm");
        touch(html + "/default/30002.html");
        touch(html + "/default/help.htm");
        // This page is never created. Only its path is used, to give the folder and the id 30001,
        // so the page that holds an action need not be on disk.
        const QString page = html + "/merchant/30001-1.htm";
        // Runs both steps, parsing and then the search on disk. An empty string means that no page
        // was found, whatever the reason; the state checks at the end of this test tell the
        // reasons apart.
        auto target = [&](const QString &action, const QString &from) {
            return Dialect::actionTargetPage(Dialect::parseAction(action), from);
        };
        QCOMPARE(target("bypass -h npc_%objectId%_Chat 2", page), html + "/merchant/30001-2.htm");
        // Chat 0 is the page with no number after the id: 30001.htm and not 30001-0.htm. The word
        // is accepted in lower case too.
        QCOMPARE(target("bypass npc_%objectId%_chat 0", page), html + "/merchant/30001.htm");
        QCOMPARE(target("bypass -h npc_%objectId%_Chat 3", page), QString()); // no such page
        QCOMPARE(target("bypass -h npc_%objectId%_Chat 1", html + "/default/30002.html"), QString());
        QCOMPARE(target("bypass -h npc_%objectId%_Chat 0", html + "/default/x.html"), QString()); // no id
        // The -1 is taken off to get the id 30002, and the page found ends in .html, so both
        // endings have to be tried.
        QCOMPARE(target("bypass -h npc_%objectId%_Chat 0", html + "/default/30002-1.html"),
                 html + "/default/30002.html");
        // The page lies in merchant, so default/help.htm is found from the html folder above it.
        // The next line has a bare name, which is found in the page's own folder.
        QCOMPARE(target("link default/help.htm", page), html + "/default/help.htm");
        QCOMPARE(target("link 30001-2.htm", page), html + "/merchant/30001-2.htm");
        // Counted from html, this path would reach help.htm, which does exist. It is the step up
        // with .. that is refused, so a link cannot leave the folder it is looked up in.
        QCOMPARE(target("link ../html/default/help.htm", page), QString());
        QCOMPARE(target("link default/none.htm", page), QString());
        // Only some npc words lead to a page: Buy has a number as Chat does, but opens none.
        QCOMPARE(target("bypass -h npc_%objectId%_Buy 1", page), QString());
        QCOMPARE(target("link default/help.htm", QString()), QString()); // unsaved page
        // Letter case is not compared; the disk's spelling is answered.
        QCOMPARE(target("link Default/HELP.htm", page), html + "/default/help.htm");
        QCOMPARE(target("bypass -h npc_%objectId%_Link default/help.htm", page), html + "/default/help.htm");

        // Whether a page that is not there is missing, or its place unknown.
        using State = Dialect::ActionTarget::State;
        // One PageFiles serves all the state lookups below. The pages were all created before it,
        // so its answers do not depend on files that appear later.
        const PageFiles files;
        auto state = [&](const QString &action, const QString &from) {
            return Dialect::findActionTarget(Dialect::parseAction(action), from, files).state;
        };
        QCOMPARE(state("link default/none.htm", page), State::Missing);           // default/ is there
        QCOMPARE(state("link nowhere/none.htm", page), State::Unknown);           // no nowhere/ above
        QCOMPARE(state("link none.htm", page), State::Unknown);                   // no folder to tell
        QCOMPARE(state("link TE001", page), State::NoPage);                       // a tutorial's link
        QCOMPARE(state("bypass -h npc_%objectId%_Chat 3", page), State::Missing); // 30001.htm is here
        // Unlike the line above, there is no 30001.htm beside this page, nor even a quests folder,
        // so nothing shows that the chat pages belong here. The answer is Unknown, which keeps a
        // page from being called missing on a guess.
        QCOMPARE(state("bypass -h npc_%objectId%_Chat 3", html + "/quests/30001-01.htm"), State::Unknown);
        QCOMPARE(state("bypass -h npc_%objectId%_Chat 2", page), State::Found);
    }

    // A slip of the pen, told from the names of a family.
    void spelling_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("known");
        QTest::addColumn<bool>("misspelt");
        // One table row. The names and words are string literals, so the pointers stay valid while
        // the rows are built.
        struct Case {
            const char *name, *written, *known;
            bool misspelt;
        };
        // One slip is accepted: two neighbours swapped, or one letter left out or added. Two added
        // letters are too many (multisselll has 11 letters against 9), and a changed letter is
        // taken for another word. Differences in letter case, a digit, an underscore or a final s
        // are refused too, as they may well be names in their own right.
        const Case cases[] = {
            {"neighbours swapped", "Chta", "Chat", true},
            {"letter left out", "objetId", "objectId", true},
            {"another letter left out", "SkilList", "SkillList", true},
            {"one letter added", "multiseell", "multisell", true},
            {"letters added", "multisselll", "multisell", false},
            {"letter changed", "soitime", "sodtime", false},
            {"letter case", "chat", "Chat", false},
            {"same", "Quest", "Quest", false},
            {"digit", "clan6", "clan5", false},
            {"digit added", "Chat2", "Chat", false},
            {"underscore", "clanname", "clan_name", false},
            {"plural", "skills", "skill", false},
            {"plural left out", "castle", "castles", false},
            {"first letter", "MPCost", "HPCost", false},
            {"short", "Buy", "Bay", false},
            {"far", "goto", "Quest", false},
        };
        for (const Case &c : cases)
            QTest::newRow(c.name) << QString(c.written) << QString(c.known) << c.misspelt;
    }
    void spelling()
    {
        QFETCH(QString, written);
        QFETCH(QString, known);
        QFETCH(bool, misspelt);
        // The view points into the temporary made by toLatin1(), which lives until the end of this
        // statement. Stored in a variable first, the view would dangle.
        QCOMPARE(Dialect::looksMisspeltFor(written, QLatin1StringView(known.toLatin1())), misspelt);
    }

    void bypassCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("meant");
        using K = Dialect::BypassCommandProblem::Kind;
        QTest::newRow("npc word") << "npc_%objectId%_Chat 1" << int(K::None) << "";
        QTest::newRow("npc word misspelt") << "npc_%objectId%_Chta 1" << int(K::Misspelt) << "Chat";
        // A word unlike every known one is no problem, since servers add their own. Only a near
        // miss such as Chta is reported, with the word it was probably meant to be.
        QTest::newRow("npc word of a server's own") << "npc_%objectId%_myshop 1" << int(K::None) << "";
        QTest::newRow("command misspelt") << "Qeust Q00001_Letters 1.htm" << int(K::Misspelt) << "Quest";
        // The name ends at the question mark, so menu_select is checked without its arguments. The
        // next row shows that a slip before the mark is still found.
        QTest::newRow("menu arguments") << "menu_select?ask=1&reply=2" << int(K::None) << "";
        QTest::newRow("menu misspelt") << "menu_selcet?ask=1&reply=2" << int(K::Misspelt) << "menu_select";
        // After admin_ and _bbs the rest of the name is left open, so even something that looks
        // like a slip is accepted.
        QTest::newRow("admin family") << "admin_admn" << int(K::None) << "";
        QTest::newRow("board family") << "_bbshom" << int(K::None) << "";
        // The command given here is what follows the first keyword, as parseAction returns it.
        // Another bypass at its start therefore means that the action had the word twice.
        QTest::newRow("keyword twice") << "bypass -h Quest Q1 x" << int(K::KeywordTwice) << "";
        // The id has to be followed by an underscore and then a word. This row lacks the
        // underscore and the next one the word; both are NpcPrefix, with nothing suggested.
        QTest::newRow("npc without _") << "npc_%objectId%Chat 1" << int(K::NpcPrefix) << "";
        QTest::newRow("npc with nothing") << "npc_%objectId%_" << int(K::NpcPrefix) << "";
    }
    void bypassCommands()
    {
        QFETCH(QString, command);
        QFETCH(int, kind);
        QFETCH(QString, meant);
        const Dialect::BypassCommandProblem problem = Dialect::checkBypassCommand(command);
        QCOMPARE(int(problem.kind), kind);
        QCOMPARE(QString(problem.meant), meant);
    }

    void placeholders()
    {
        QVERIFY(Dialect::isKnownPlaceholder(u"objectId"));
        // Placeholder names are compared with their letter case, unlike tags and attributes.
        QVERIFY(!Dialect::isKnownPlaceholder(u"objectid"));
        QCOMPARE(QString(Dialect::placeholderMeant(u"objetId")), QStringLiteral("objectId"));
        QCOMPARE(QString(Dialect::placeholderMeant(u"objectid")), QString()); // letter case: some servers
        QCOMPARE(QString(Dialect::placeholderMeant(u"my_own_name")), QString());
        // The percent sign at index 2 opens nothing, since a blank follows it. The first
        // placeholder is therefore at 8, where %npcname% begins.
        const QString text = QStringLiteral("50% off %npcname%, {who} %x% 100%");
        Dialect::PlaceholderAt at = Dialect::nextPlaceholder(text);
        QCOMPARE(at.at, 8);
        QCOMPARE(at.name, u"npcname");
        // Adding 2 steps over both delimiters: 8 + 7 + 2 = 17, the comma after %npcname%. Without
        // it the closing percent sign could be read as an opening one. The same sum works for
        // braces, as they are one character each.
        at = Dialect::nextPlaceholder(text, at.at + at.name.size() + 2);
        QCOMPARE(at.name, u"who");
        QVERIFY(at.braces);
        at = Dialect::nextPlaceholder(text, at.at + at.name.size() + 2);
        QCOMPARE(at.name, u"x");
        // The search goes on at 25 + 3 = 28, where only " 100%" is left. A single percent sign is
        // no placeholder, so the position is -1.
        QCOMPARE(Dialect::nextPlaceholder(text, at.at + 3).at, -1);
        QVERIFY(Dialect::hasServerPlaceholder(u"icon.{icon}"));
        // Both braces are there but in the wrong order, so looking for the two characters alone
        // would not do.
        QVERIFY(!Dialect::hasServerPlaceholder(u"a}b{"));
    }

    // The client's rule: the full path first, then the name in any group of
    // the package; letter case never matters.
    void textureNameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        // Both Tex and G.Tex are in the index. The full path is tried first, so the entry with no
        // group wins.
        QTest::newRow("top-level name") << "P.Tex"
                                        << "top";
        QTest::newRow("full path with a group") << "p.g.TEX"
                                                << "in g";
        QTest::newRow("name of a grouped texture") << "P.only"
                                                   << "in h";
        // There is no group x, so the full path fails and the last part, Only, is looked up across
        // the package, which finds H.Only.
        QTest::newRow("wrong group, known name") << "P.x.Only"
                                                 << "in h";
        QTest::newRow("first group added wins") << "P.twice"
                                                << "in a";
        QTest::newRow("full path beats the first group") << "P.b.twice"
                                                         << "in b";
        QTest::newRow("unknown name") << "P.none"
                                      << "";
        QTest::newRow("unknown package") << "Q.Tex"
                                         << "";
        QTest::newRow("no package") << "Tex"
                                    << "";
        QTest::newRow("no name") << "P."
                                 << "";
    }
    void textureNameRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        // The values are labels that say which entry was found, so a row can tell two textures of
        // the same name apart.
        Dialect::TextureIndex<QString> index;
        index.insert(u"P", u"Tex", "top");
        index.insert(u"P", u"G.Tex", "in g");
        index.insert(u"P", u"H.Only", "in h");
        // A.Twice has to go in before B.Twice: the row "first group added wins" rests on this
        // order.
        index.insert(u"P", u"A.Twice", "in a");
        index.insert(u"P", u"B.Twice", "in b");
        const QString *value = index.find(name);
        QCOMPARE(value ? *value : QString(), found);
        // Page names leave the group out and list each name once, so five entries give three
        // names: Tex and G.Tex share P.Tex, and the two Twice share P.Twice. They come sorted, in
        // the spelling they were inserted with, even though the package is asked for as p.
        QCOMPARE(index.pageNames(u"p"), (QStringList{"P.Only", "P.Tex", "P.Twice"}));
    }

    // Folders of pictures laid out by package: folders and dots for groups,
    // whole names at the top, the package table's folder names.
    void textureFolder()
    {
        QTemporaryDir dir;
        touch(dir.filePath("l2ui/SquareGray.png"));
        touch(dir.filePath("L2UI_CT1/Button/button_df_small.PNG"));
        // Here the group is part of the file name, before the dot, while the picture above has it
        // as a folder. Both have to give the same kind of texture name.
        touch(dir.filePath("l2ui_ct1/Windows.Windows_DF_TooltipBG.png"));
        touch(dir.filePath("crests/crest_1_1.png"));
        touch(dir.filePath("br_cashtex.item_gift.png"));
        touch(dir.filePath("l2ui/readme.txt"));
        touch(dir.filePath("Icon/skill1.tga"));
        const TextureFolder folder(dir.path());
        for (const char *name :
             {"L2UI.squaregray", "l2ui_ct1.button.button_df_small", "l2ui_ct1.button_df_small",
              "L2UI_CT1.Windows_DF_TooltipBG", "l2ui_ct1.windows.windows_df_tooltipbg", "Crest.crest_1_1",
              "br_cashtex.item_gift", "icon.skill1"})
            QVERIFY2(folder.contains(QString::fromLatin1(name)), name);
        // Found by its short name, without the Button group. The expected path is made canonical
        // because a temporary folder may itself be reached through a link.
        QCOMPARE(folder.pictureOf(u"l2ui_ct1.button_df_small"),
                 QFileInfo(dir.filePath("L2UI_CT1/Button/button_df_small.PNG")).canonicalFilePath());
        QVERIFY(!folder.contains(u"l2ui.readme"));
        // Button is a group, not a picture, so it is no texture although the folder exists.
        QVERIFY(!folder.contains(u"l2ui_ct1.Button"));
        QVERIFY(folder.hasPackage(u"l2ui_ct1") && folder.hasPackage(u"crest") && !folder.hasPackage(u"l2iu"));
        // Known packages are answered in the table's spelling and not the disk's: crests becomes
        // Crest and Icon becomes icon. The order ignores letter case.
        QCOMPARE(folder.packages(), (QStringList{"br_cashtex", "Crest", "icon", "L2UI", "L2UI_CT1"}));
        QCOMPARE(folder.pageNames(u"l2ui_ct1"),
                 (QStringList{"L2UI_CT1.button_df_small", "L2UI_CT1.Windows_DF_TooltipBG"}));

        // A picture added later is found: the package is read again.
        QVERIFY(!folder.contains(u"l2ui.SquareWhite"));
        QTest::qWait(20); // a new modification time for the folder
        touch(dir.filePath("l2ui/SquareWhite.png"));
        // The same object has just answered no for this name, so this passes only if the changed
        // folder is noticed and read again.
        QVERIFY(folder.contains(u"l2ui.SquareWhite"));

        // Nothing outside the folder: not through a link, nor through a
        // name that climbs out.
        QTemporaryDir outside;
        touch(outside.filePath("secret.png"));
        QVERIFY(QFile::link(outside.filePath("secret.png"), dir.filePath("l2ui/secret.png")));
        QVERIFY(QFile::link(outside.path(), dir.filePath("l2ui/linked")));
        QTest::qWait(20);
        // An ordinary picture is still found after the links were added, so a refused link does
        // not spoil the rest of its package.
        QVERIFY(folder.contains(u"l2ui.SquareGray"));
        QVERIFY(!folder.contains(u"l2ui.secret"));
        QVERIFY(!folder.contains(u"l2ui.linked.secret"));
        QVERIFY(!folder.contains(u"l2ui../../secret"));
    }

    // The user's client and textures folder are the authority; without them
    // only the package table is.
    void textureCatalog()
    {
        // Stands in for an installed client with one texture. Its package Interface has none,
        // which shows that hasPackage goes by the list of packages and not by the textures in
        // them.
        struct FakeClient : TextureCatalog::ClientNames {
            bool hasTexture(const QString &name) const override
            {
                return name.compare(u"L2UI_CT1.Button_DF", Qt::CaseInsensitive) == 0;
            }
            QStringList texturePackages() const override { return {"L2UI_CT1", "Interface"}; }
            QStringList textureNames(const QString &package) const override
            {
                // The package is compared exactly here, unlike in hasTexture, so names come back
                // only when the catalog asks with the client's own spelling.
                return package == u"L2UI_CT1" ? QStringList{"L2UI_CT1.Button_DF"} : QStringList();
            }
        };
        QTemporaryDir shipped, exported;
        touch(shipped.filePath("l2ui/SquareGray.png"));
        touch(exported.filePath("Icon/skill1.png"));

        TextureCatalog catalog;
        catalog.setShippedFolder(shipped.path());
        QVERIFY(!catalog.knowsUserTextures());
        QVERIFY(!catalog.contains(u"L2UI.SquareGray")); // the program's pictures decide nothing
        // With no user source set, packages are judged by the built-in table, which has icon but
        // not Interface.
        QVERIFY(catalog.hasPackage(u"icon") && !catalog.hasPackage(u"Interface"));
        QCOMPARE(catalog.completionNames(u""), QStringList{"L2UI.SquareGray"});

        catalog.setClient(std::make_shared<FakeClient>());
        catalog.setTexturesFolder(exported.path());
        QVERIFY(catalog.knowsUserTextures());
        // The two sources add up: the first name comes from the client and the second from the
        // exported folder, and neither hides the other.
        QVERIFY(catalog.contains(u"l2ui_ct1.button_df") && catalog.contains(u"ICON.skill1"));
        QVERIFY(!catalog.contains(u"L2UI.SquareGray"));
        // Now the user's sources decide alone. Interface comes from the client and icon from the
        // exported folder, while l2ui is only among the shipped pictures and so does not count.
        QVERIFY(catalog.hasPackage(u"Interface") && catalog.hasPackage(u"icon") &&
                !catalog.hasPackage(u"l2ui"));
        // Packages first, then a package's names from every source.
        QCOMPARE(catalog.completionNames(u"l"), (QStringList{"icon.", "Interface.", "L2UI.", "L2UI_CT1."}));
        QCOMPARE(catalog.completionNames(u"L2UI_CT1.B"), QStringList{"L2UI_CT1.Button_DF"});
        // Completion is wider than contains(): this shipped name is offered although the catalog
        // has just denied knowing it. An offered name is thus no proof that the user has the
        // texture.
        QCOMPARE(catalog.completionNames(u"l2ui."), QStringList{"L2UI.SquareGray"});
    }
};

// No application object is created, so the code tested here has to work without one.
QTEST_APPLESS_MAIN(TestDialect)
#include "tst_dialect.moc"
