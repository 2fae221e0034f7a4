// What the program knows of the client: tags, colours, textures, page kinds
// and the pages that actions lead to.
#include "dialect/clientcolours.h"
#include "dialect/clienttags.h"
#include "dialect/pageactions.h"
#include "dialect/pagelimits.h"
#include "dialect/texturecatalog.h"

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

    void textureCatalog()
    {
        QTemporaryDir dir;
        touch(dir.filePath("l2ui/SquareGray.png"));
        touch(dir.filePath("L2UI_CT1/Button/button_df_small.PNG"));
        touch(dir.filePath("crests/crest_1_1.png"));
        touch(dir.filePath("br_cashtex.item_gift.png"));
        touch(dir.filePath("l2ui/readme.txt"));
        TextureCatalog catalog;
        catalog.addFolder(dir.path());
        catalog.addFolder(dir.filePath("absent"));
        QVERIFY(catalog.contains(u"L2UI.squaregray"));
        QVERIFY(catalog.contains(u"l2ui_ct1.button.button_df_small"));
        QVERIFY(catalog.contains(u"Crest.crest_1_1"));
        QVERIFY(catalog.contains(u"br_cashtex.item_gift"));
        QVERIFY(!catalog.contains(u"l2ui.readme"));
        QVERIFY(catalog.hasPackage(u"L2UI_CT1"));
        QVERIFY(catalog.hasPackage(u"icon")); // a client package without pictures here
        QVERIFY(!catalog.hasPackage(u"l2iu"));
        QVERIFY(!catalog.isComplete());
        QCOMPARE(catalog.names(), (QStringList{"br_cashtex.item_gift", "Crest.crest_1_1", "L2UI.SquareGray",
                                               "L2UI_CT1.Button.button_df_small"}));
    }
};

QTEST_APPLESS_MAIN(TestDialect)
#include "tst_dialect.moc"
