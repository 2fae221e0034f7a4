// What the program knows of the client: tags, colours, textures, page kinds
// and the pages that actions lead to.
#include "dialect/clientcolours.h"
#include "dialect/clienttags.h"
#include "dialect/pageactions.h"
#include "dialect/pagelimits.h"
#include "dialect/texturecatalog.h"
#include "dialect/texturefolder.h"
#include "dialect/texturelookup.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

class TestDialect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tags()
    {
        const Dialect::TagInfo *button = Dialect::findTag(u"BUTTON");
        QVERIFY(button);
        QCOMPARE(button->closing, Dialect::Closing::Never);
        QCOMPARE(Dialect::findAttribute(*button, u"Back")->kind, Dialect::ValueKind::Texture);
        QVERIFY(!Dialect::findAttribute(*button, u"href"));
        QCOMPARE(Dialect::findTag(u"td")->closing, Dialect::Closing::Required);
        QVERIFY(Dialect::findTag(u"br1"));
        QVERIFY(!Dialect::findTag(u"div"));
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
        unsigned read = 0;
        QCOMPARE(int(Dialect::readColour(value, &read)), reading);
        QCOMPARE(read, rgb);
    }

    void pageKinds()
    {
        using Dialect::PageKind;
        QCOMPARE(Dialect::pageKindForPath("/dp/html/CommunityBoard/top.html"), PageKind::CommunityBoard);
        QCOMPARE(Dialect::pageKindForPath("C:\\dp\\html\\BBS\\index.htm"), PageKind::CommunityBoard);
        QCOMPARE(Dialect::pageKindForPath("/dp/html/merchant/30001.htm"), PageKind::NpcChat);
        QCOMPARE(Dialect::pageKindForPath("/dp/html/bbs.htm"), PageKind::NpcChat);
        QCOMPARE(Dialect::lowerLimit(PageKind::NpcChat).characters, 8192);
        QCOMPARE(Dialect::lowerLimit(PageKind::NpcChat).refusedFrom, 8192);
        QCOMPARE(Dialect::higherLimit(PageKind::NpcChat).refusedFrom, 17201);
        QCOMPARE(Dialect::higherLimit(PageKind::CommunityBoard).characters, 3 * 16250);
    }

    void parseActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("command");
        using K = Dialect::ActionKind;
        QTest::newRow("bypass") << "bypass npc_1_Buy 3" << int(K::Bypass) << "npc_1_Buy 3";
        QTest::newRow("hidden") << "  bypass -h  admin_x $a " << int(K::BypassHidden) << "admin_x $a";
        QTest::newRow("capitals") << "BYPASS -H x" << int(K::BypassHidden) << "x";
        QTest::newRow("link") << "link merchant/1.htm" << int(K::Link) << "merchant/1.htm";
        QTest::newRow("bypass alone") << "bypass" << int(K::Empty) << "";
        QTest::newRow("hidden alone") << "bypass -h" << int(K::Empty) << "";
        QTest::newRow("empty") << " " << int(K::Empty) << "";
        QTest::newRow("glued") << "bypass_list" << int(K::Unknown) << "bypass_list";
        QTest::newRow("url") << "url !2267" << int(K::Unknown) << "url !2267";
        QTest::newRow("placeholder") << "%LINK_BACK%" << int(K::Placeholder) << "%LINK_BACK%";
    }
    void parseActions()
    {
        QFETCH(QString, action);
        QFETCH(int, kind);
        QFETCH(QString, command);
        const Dialect::PageAction parsed = Dialect::parseAction(action);
        QCOMPARE(int(parsed.kind), kind);
        QCOMPARE(parsed.command, command);
    }

    void actionTargets()
    {
        QTemporaryDir dir;
        const QString html = dir.filePath("html");
        touch(html + "/merchant/30001.htm");
        touch(html + "/merchant/30001-2.htm");
        touch(html + "/default/30002.html");
        touch(html + "/default/help.htm");
        const QString page = html + "/merchant/30001-1.htm";
        auto target = [&](const QString &action, const QString &from) {
            return Dialect::actionTargetPage(Dialect::parseAction(action), from);
        };
        QCOMPARE(target("bypass -h npc_%objectId%_Chat 2", page), html + "/merchant/30001-2.htm");
        QCOMPARE(target("bypass npc_%objectId%_chat 0", page), html + "/merchant/30001.htm");
        QCOMPARE(target("bypass -h npc_%objectId%_Chat 3", page), QString()); // no such page
        QCOMPARE(target("bypass -h npc_%objectId%_Chat 1", html + "/default/30002.html"), QString());
        QCOMPARE(target("bypass -h npc_%objectId%_Chat 0", html + "/default/x.html"), QString()); // no id
        QCOMPARE(target("bypass -h npc_%objectId%_Chat 0", html + "/default/30002-1.html"),
                 html + "/default/30002.html");
        QCOMPARE(target("link default/help.htm", page), html + "/default/help.htm");
        QCOMPARE(target("link 30001-2.htm", page), html + "/merchant/30001-2.htm");
        QCOMPARE(target("link ../html/default/help.htm", page), QString());
        QCOMPARE(target("link default/none.htm", page), QString());
        QCOMPARE(target("bypass -h npc_%objectId%_Buy 1", page), QString());
        QCOMPARE(target("link default/help.htm", QString()), QString()); // unsaved page
    }

    // The client's rule: the full path first, then the name in any group of
    // the package; letter case never matters.
    void textureNameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        QTest::newRow("top-level name") << "P.Tex"
                                        << "top";
        QTest::newRow("full path with a group") << "p.g.TEX"
                                                << "in g";
        QTest::newRow("name of a grouped texture") << "P.only"
                                                   << "in h";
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
        Dialect::TextureIndex<QString> index;
        index.insert(u"P", u"Tex", "top");
        index.insert(u"P", u"G.Tex", "in g");
        index.insert(u"P", u"H.Only", "in h");
        index.insert(u"P", u"A.Twice", "in a");
        index.insert(u"P", u"B.Twice", "in b");
        const QString *value = index.find(name);
        QCOMPARE(value ? *value : QString(), found);
        QCOMPARE(index.pageNames(u"p"), (QStringList{"P.Only", "P.Tex", "P.Twice"}));
    }

    // Folders of pictures laid out by package: folders and dots for groups,
    // whole names at the top, the package table's folder names.
    void textureFolder()
    {
        QTemporaryDir dir;
        touch(dir.filePath("l2ui/SquareGray.png"));
        touch(dir.filePath("L2UI_CT1/Button/button_df_small.PNG"));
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
        QCOMPARE(folder.pictureOf(u"l2ui_ct1.button_df_small"),
                 QFileInfo(dir.filePath("L2UI_CT1/Button/button_df_small.PNG")).canonicalFilePath());
        QVERIFY(!folder.contains(u"l2ui.readme"));
        QVERIFY(!folder.contains(u"l2ui_ct1.Button"));
        QVERIFY(folder.hasPackage(u"l2ui_ct1") && folder.hasPackage(u"crest") && !folder.hasPackage(u"l2iu"));
        QCOMPARE(folder.packages(), (QStringList{"br_cashtex", "Crest", "icon", "L2UI", "L2UI_CT1"}));
        QCOMPARE(folder.pageNames(u"l2ui_ct1"),
                 (QStringList{"L2UI_CT1.button_df_small", "L2UI_CT1.Windows_DF_TooltipBG"}));

        // A picture added later is found: the package is read again.
        QVERIFY(!folder.contains(u"l2ui.SquareWhite"));
        QTest::qWait(20); // a new modification time for the folder
        touch(dir.filePath("l2ui/SquareWhite.png"));
        QVERIFY(folder.contains(u"l2ui.SquareWhite"));

        // Nothing outside the folder: not through a link, nor through a
        // name that climbs out.
        QTemporaryDir outside;
        touch(outside.filePath("secret.png"));
        QVERIFY(QFile::link(outside.filePath("secret.png"), dir.filePath("l2ui/secret.png")));
        QVERIFY(QFile::link(outside.path(), dir.filePath("l2ui/linked")));
        QTest::qWait(20);
        QVERIFY(folder.contains(u"l2ui.SquareGray"));
        QVERIFY(!folder.contains(u"l2ui.secret"));
        QVERIFY(!folder.contains(u"l2ui.linked.secret"));
        QVERIFY(!folder.contains(u"l2ui../../secret"));
    }

    // The user's client and textures folder are the authority; without them
    // only the package table is.
    void textureCatalog()
    {
        struct FakeClient : TextureCatalog::ClientNames {
            bool hasTexture(const QString &name) const override
            {
                return name.compare(u"L2UI_CT1.Button_DF", Qt::CaseInsensitive) == 0;
            }
            QStringList texturePackages() const override { return {"L2UI_CT1", "Interface"}; }
            QStringList textureNames(const QString &package) const override
            {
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
        QVERIFY(catalog.hasPackage(u"icon") && !catalog.hasPackage(u"Interface"));
        QCOMPARE(catalog.completionNames(u""), QStringList{"L2UI.SquareGray"});

        catalog.setClient(std::make_shared<FakeClient>());
        catalog.setTexturesFolder(exported.path());
        QVERIFY(catalog.knowsUserTextures());
        QVERIFY(catalog.contains(u"l2ui_ct1.button_df") && catalog.contains(u"ICON.skill1"));
        QVERIFY(!catalog.contains(u"L2UI.SquareGray"));
        QVERIFY(catalog.hasPackage(u"Interface") && catalog.hasPackage(u"icon") &&
                !catalog.hasPackage(u"l2ui"));
        // Packages first, then a package's names from every source.
        QCOMPARE(catalog.completionNames(u"l"), (QStringList{"icon.", "Interface.", "L2UI.", "L2UI_CT1."}));
        QCOMPARE(catalog.completionNames(u"L2UI_CT1.B"), QStringList{"L2UI_CT1.Button_DF"});
        QCOMPARE(catalog.completionNames(u"l2ui."), QStringList{"L2UI.SquareGray"});
    }
};

QTEST_APPLESS_MAIN(TestDialect)
#include "tst_dialect.moc"
