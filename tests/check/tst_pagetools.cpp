// The actions list and the completion of the editor, without the editor.
#include "check/pagecompletion.h"
#include "check/pagelinks.h"
#include "dialect/texturecatalog.h"

#include <QtTest>

class TestPageTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void links()
    {
        const QList<PageLink> links = pageLinks(
            {"<html><body><a action=\"bypass -h npc_%objectId%_Chat 1\">Tell me <font "
             "color=LEVEL>more</font></a>",
             "<button value=\"Close\" action=\"bypass -h close\" width=75 height=21 back=x fore=y>", "<a",
             " action=\"link default/1.htm\">Across", "lines</a><a action=\"bypass x\"/>after",
             "<!-- <a action=\"bypass hidden\">no</a> --><a href=x>no action</a></body></html>"});
        QCOMPARE(links.size(), 4);
        QCOMPARE(links[0].text, QStringLiteral("Tell me more"));
        QCOMPARE(links[0].action, QStringLiteral("bypass -h npc_%objectId%_Chat 1"));
        QCOMPARE(links[0].line, 1);
        QCOMPARE(links[0].column, 13);
        QVERIFY(!links[0].isButton);
        QCOMPARE(links[1].text, QStringLiteral("Close"));
        QVERIFY(links[1].isButton);
        QCOMPARE(links[1].line, 2);
        QCOMPARE(links[2].text, QStringLiteral("Across lines"));
        QCOMPARE(links[2].line, 3);
        QCOMPARE(links[2].action, QStringLiteral("link default/1.htm"));
        QCOMPARE(links[3].action, QStringLiteral("bypass x"));
        QCOMPARE(links[3].text, QString());
        QCOMPARE(links[3].line, 5);
    }

    void completion_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("anywhere");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("typed");
        QTest::addColumn<QString>("mustOffer");
        using K = Completion::Kind;
        QTest::newRow("after <") << "text <" << false << int(K::Tag) << 0 << "br1";
        QTest::newRow("tag begun") << "<tab" << false << int(K::Tag) << 3 << "table";
        QTest::newRow("closing tag") << "x</fo" << false << int(K::Tag) << 2 << "font";
        QTest::newRow("attributes") << "<button " << false << int(K::Attribute) << 0 << "fore";
        QTest::newRow("attribute begun") << "<img width=32 sr" << false << int(K::Attribute) << 2 << "src";
        QTest::newRow("after a value") << "<img src=\"a.b\" " << false << int(K::Attribute) << 0 << "height";
        QTest::newRow("texture quoted")
            << "<img src=\"l2ui.Sq" << false << int(K::Texture) << 7 << "L2UI.SquareGray";
        QTest::newRow("texture unquoted")
            << "<button back=" << false << int(K::Texture) << 0 << "L2UI_CT1.button_df";
        QTest::newRow("texture of a tag across lines")
            << "<button value=Ok\n fore='" << false << int(K::Texture) << 0 << "L2UI.SquareGray";
        QTest::newRow("colour") << "<font color=\"le" << false << int(K::Colour) << 2 << "LEVEL";
        QTest::newRow("table colour") << "<table bgcolor=" << false << int(K::Colour) << 0 << "LEVEL";
        QTest::newRow("other value") << "<img width=\"3" << false << int(K::None) << 0 << "";
        QTest::newRow("unknown tag") << "<div " << false << int(K::None) << 0 << "";
        QTest::newRow("text") << "<br>Hello" << false << int(K::None) << 0 << "";
        QTest::newRow("text, asked") << "<br>Hello " << true << int(K::Tag) << 0 << "<br1";
    }
    void completion()
    {
        QFETCH(QString, before);
        QFETCH(bool, anywhere);
        QFETCH(int, kind);
        QFETCH(int, typed);
        QFETCH(QString, mustOffer);
        TextureCatalog textures;
        textures.addName("L2UI.SquareGray");
        textures.addName("L2UI_CT1.button_df");
        const Completion c = completionAt(before, &textures, anywhere);
        QCOMPARE(int(c.kind), kind);
        QCOMPARE(c.typed, qsizetype(typed));
        if (!mustOffer.isEmpty())
            QVERIFY2(c.choices.contains(mustOffer), qPrintable(c.choices.join(' ')));
        else
            QVERIFY(c.choices.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestPageTools)
#include "tst_pagetools.moc"
