// The link index of a datapack folder and the graph printed from it.
#include "datapack/linkgraphformat.h"
#include "datapack/linkindex.h"
#include "datapackfolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using DatapackFolder::write;

namespace {

// One line of a link: "FROM:LINE -> TARGET STATE [to PAGE]".
QString describe(const LinkIndex &index, const LinkIndex::Link &link)
{
    // Indexed by the numeric value of link.state, so the order here must follow that enum.
    static const char *states[] = {"found", "missing", "not-found"};
    return QStringLiteral("%1:%2 -> %3 %4%5")
        .arg(index.pages()[link.from])
        .arg(link.line)
        .arg(link.target, QLatin1String(states[int(link.state)]),
             link.to >= 0 ? QStringLiteral(" to ") + index.pages()[link.to] : QString());
}

// For linksTo() and linksFrom(), which give pointers to links; the overload below takes the whole
// index.
QStringList describeAll(const LinkIndex &index, const std::vector<const LinkIndex::Link *> &links)
{
    QStringList lines;
    for (const LinkIndex::Link *link : links)
        lines.append(describe(index, *link));
    return lines;
}

// Keeps the order of index.links(): page by page, and by line within a page.
QStringList describeAll(const LinkIndex &index)
{
    QStringList lines;
    for (const LinkIndex::Link &link : index.links())
        lines.append(describe(index, link));
    return lines;
}

} // namespace

// Each test builds an index over the tree that init() writes and checks what it holds. Links are
// compared as the text that describe() makes, so a failure shows page, line, target and state at
// once. The later tests change files behind the index, stop the building early, or turn the index
// into text, JSON and DOT.
class TestLinkIndex : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_root; // the datapack: html/ below it

    // Gives an absolute path. The index names its pages relative to the folder it was built from,
    // as the expected texts show.
    QString page(const QString &relative) const { return m_root + QStringLiteral("/") + relative; }

private Q_SLOTS:
    // Runs before each test, since some tests rewrite, remove or add pages.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.path() + QStringLiteral("/dp");
        QDir(m_root).removeRecursively();
        // An NPC's page with a found and a missing chat page, a link across
        // folders, a link to a page that the folder lacks, and actions that
        // lead to no page.
        QVERIFY(write(page("html/default/30080.htm"),
                      "<html><body>\r\n"
                      "<a action=\"bypass -h npc_%objectId%_Chat 1\">Talk</a><br>\r\n"
                      "<a action=\"bypass -h npc_%objectId%_Chat 2\">More</a><br>\r\n"
                      "<button value=\"Shop\" action=\"link merchant/30001.htm\" width=75 height=21>\r\n"
                      "<a action=\"link merchant/nope.htm\">Gone</a>\r\n"
                      "<a action=\"bypass -h npc_%objectId%_Quest\">Quest</a> <a action=\"link nowhere.htm\">?</a>\r\n"
                      "</body></html>\r\n"));
        // Chat 0 leads to the page without a number, 30080.htm, as Chat 1 leads to 30080-1.htm.
        QVERIFY(write(page("html/default/30080-1.htm"),
                      "<html><body>\n<a action=\"bypass -h npc_%objectId%_Chat 0\">Back</a>\n</body></html>"));
        // UTF-8 with a mark, Cyrillic text, the link in other letter case.
        QVERIFY(write(page("html/merchant/30001.htm"),
                      "\xEF\xBB\xBF<html><body>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n"
                      "<a action=\"link DEFAULT/30080.HTM\">Back</a></body></html>\n"));
        // Hidden folders and other files are no pages.
        QVERIFY(write(page("html/.git/default/30080.htm"), "<a action=\"link default/30080.htm\">x</a>"));
        // If this file were read as a page, the index would have a fourth page and an eighth link.
        QVERIFY(write(page("html/default/notes.txt"), "<a action=\"link default/30080.htm\">x</a>"));
    }

    void linksOfAFolder()
    {
        const LinkIndex index = LinkIndex::build(m_root);
        QVERIFY(!index.cancelled());
        QVERIFY(index.problems().empty());
        // Sorted by character code: "-" comes before ".", so 30080-1.htm stands before 30080.htm.
        QCOMPARE(index.pages(), (QStringList{"html/default/30080-1.htm", "html/default/30080.htm",
                                             "html/merchant/30001.htm"}));
        // Seven links: the Quest action makes none. The link written as DEFAULT/30080.HTM is found
        // all the same, and its target has the spelling of the real file. A missing page still
        // gets its full target, while the one that is not found keeps the name from the action.
        QCOMPARE(describeAll(index),
                 (QStringList{
                     "html/default/30080-1.htm:2 -> html/default/30080.htm found to html/default/30080.htm",
                     "html/default/30080.htm:2 -> html/default/30080-1.htm found to html/default/30080-1.htm",
                     "html/default/30080.htm:3 -> html/default/30080-2.htm missing",
                     "html/default/30080.htm:4 -> html/merchant/30001.htm found to html/merchant/30001.htm",
                     "html/default/30080.htm:5 -> html/merchant/nope.htm missing",
                     "html/default/30080.htm:6 -> nowhere.htm not-found",
                     "html/merchant/30001.htm:2 -> html/default/30080.htm found to html/default/30080.htm",
                 }));
        const LinkIndex::Link &button = index.links()[3];
        QCOMPARE(button.action, QStringLiteral("link merchant/30001.htm"));
        QCOMPARE(button.column, 1);
    }

    // A folder inside the datapack: links lead out of it.
    void linksLeavingTheFolder()
    {
        const LinkIndex index = LinkIndex::build(page("html/merchant"));
        QCOMPARE(index.pages(), QStringList{"30001.htm"});
        // The target exists, so the link is found, but it lies outside the indexed folder and has
        // no page number. describe() therefore adds no "to", and the target starts with "../".
        QCOMPARE(describeAll(index), QStringList{"30001.htm:2 -> ../default/30080.htm found"});
    }

    void pagesThatLeadHere()
    {
        const LinkIndex index = LinkIndex::build(m_root);
        // pageNumber() is given an absolute path here and relative ones below; it takes both.
        QCOMPARE(describeAll(index, index.linksTo(index.pageNumber(page("html/default/30080.htm")))),
                 (QStringList{
                     "html/default/30080-1.htm:2 -> html/default/30080.htm found to html/default/30080.htm",
                     "html/merchant/30001.htm:2 -> html/default/30080.htm found to html/default/30080.htm"}));
        QCOMPARE(index.linksTo(index.pageNumber(QStringLiteral("html/merchant/30001.htm"))).size(), size_t(1));
        // Five of the six actions on that page; the Quest action is not a link.
        QCOMPARE(index.linksFrom(index.pageNumber(QStringLiteral("html/default/30080.htm"))).size(), size_t(5));
        QCOMPARE(index.pageNumber(QStringLiteral("html/default/none.htm")), -1);
        // An unknown page has the number -1, and linksTo() answers that with an empty list, so a
        // caller need not check first.
        QVERIFY(index.linksTo(-1).empty());
    }

    // Pages written, added and removed after the index was built.
    void updatedPages()
    {
        LinkIndex index = LinkIndex::build(m_root);

        // A new page: the link that lacked it finds it, and it is indexed.
        QVERIFY(write(page("html/default/30080-2.htm"), "<a action=\"link merchant/30001.htm\">Shop</a>"));
        // updatePage() goes by what is on disk now: it adds a new page, reads a changed one again
        // and drops a removed one.
        index.updatePage(page("html/default/30080-2.htm"));
        QCOMPARE(index.pages().size(), 4);
        // Ask for page numbers again after an update. The pages stay sorted, so 30080-2.htm goes
        // in before 30080.htm and moves that page from 1 to 2.
        const int added = index.pageNumber(QStringLiteral("html/default/30080-2.htm"));
        QCOMPARE(describeAll(index, index.linksTo(added)),
                 QStringList{"html/default/30080.htm:3 -> html/default/30080-2.htm found to "
                             "html/default/30080-2.htm"});
        QCOMPARE(index.linksTo(index.pageNumber(QStringLiteral("html/merchant/30001.htm"))).size(), size_t(2));

        // A page saved without its link.
        QVERIFY(write(page("html/default/30080-1.htm"), "<html><body>no way back</body></html>"));
        index.updatePage(page("html/default/30080-1.htm"));
        // Only the link from the merchant page remains; the old link of 30080-1.htm went when the
        // page was read again.
        QCOMPARE(describeAll(index, index.linksTo(index.pageNumber(QStringLiteral("html/default/30080.htm")))),
                 QStringList{"html/merchant/30001.htm:2 -> html/default/30080.htm found to "
                             "html/default/30080.htm"});

        // A page removed: the links to it are missing now.
        QVERIFY(QFile::remove(page("html/merchant/30001.htm")));
        index.updatePage(page("html/merchant/30001.htm"));
        QCOMPARE(index.pages(), (QStringList{"html/default/30080-1.htm", "html/default/30080-2.htm",
                                             "html/default/30080.htm"}));
        // The removed page has no number any more, so linksTo() cannot be asked. The links are
        // picked out by their action instead.
        QStringList toShop;
        for (const LinkIndex::Link &link : index.links()) {
            if (link.action == QLatin1String("link merchant/30001.htm"))
                toShop.append(describe(index, link));
        }
        // The target keeps its path after the page has gone; only the state changes, from found to
        // missing.
        QCOMPARE(toShop, (QStringList{"html/default/30080-2.htm:1 -> html/merchant/30001.htm missing",
                                      "html/default/30080.htm:4 -> html/merchant/30001.htm missing"}));
        // Every link still names its own page.
        for (const LinkIndex::Link &link : index.links())
            QVERIFY(link.from >= 0 && link.from < index.pages().size());
    }

    void stoppedByProgress()
    {
        for (int i = 0; i < 40; ++i)
            QVERIFY(write(page(QStringLiteral("html/many/%1.htm").arg(i)), "<a action=\"link many/0.htm\">x</a>"));
        int calls = 0, lastTotal = 0;
        // Refuses on the third call. calls staying at 3 shows that building ends there and does
        // not ask again.
        const LinkIndex index = LinkIndex::build(m_root, PageEncoding::current(), [&](int, int total) {
            lastTotal = total;
            return ++calls < 3;
        });
        QVERIFY(index.cancelled());
        QCOMPARE(calls, 3);
        // 40 pages from the loop and 3 from init(): the total covers the pages to read, not those
        // already read.
        QCOMPARE(lastTotal, 43);
        // A full index would have 47 links, 40 from the loop and 7 from init().
        QVERIFY(index.links().size() < 43);
    }

    void graphFormats()
    {
        const LinkIndex index = LinkIndex::build(m_root);
        const QByteArray text = linkGraphText(index);
        // One line for each link, in the order of the index. A found link has no remark; the
        // others end in "(missing)" or "(not found)".
        QCOMPARE(text, QByteArray("html/default/30080-1.htm:2: html/default/30080.htm\n"
                                  "html/default/30080.htm:2: html/default/30080-1.htm\n"
                                  "html/default/30080.htm:3: html/default/30080-2.htm (missing)\n"
                                  "html/default/30080.htm:4: html/merchant/30001.htm\n"
                                  "html/default/30080.htm:5: html/merchant/nope.htm (missing)\n"
                                  "html/default/30080.htm:6: nowhere.htm (not found)\n"
                                  "html/merchant/30001.htm:2: html/default/30080.htm\n"));

        const QJsonObject json = QJsonDocument::fromJson(linkGraphJson(index)).object();
        // "pages" holds a count here, not a list of names.
        QCOMPARE(json.value("pages").toInt(), 3);
        const QJsonArray links = json.value("links").toArray();
        QCOMPARE(links.size(), 7);
        // The links keep the order of the text above, so number 2 is the third line, the missing
        // 30080-2.htm.
        const QJsonObject missing = links[2].toObject();
        QCOMPARE(missing.value("from").toString(), QStringLiteral("html/default/30080.htm"));
        QCOMPARE(missing.value("line").toInt(), 3);
        // The action is given as it stands in the page, with its placeholder.
        QCOMPARE(missing.value("action").toString(), QStringLiteral("bypass -h npc_%objectId%_Chat 2"));
        QCOMPARE(missing.value("to").toString(), QStringLiteral("html/default/30080-2.htm"));
        QCOMPARE(missing.value("state").toString(), QStringLiteral("missing"));

        const QByteArray dot = linkGraphDot(index);
        QVERIFY(dot.startsWith("digraph links {\n"));
        QVERIFY(dot.contains("  \"html/default/30080.htm\" -> \"html/merchant/30001.htm\";\n"));
        QVERIFY(dot.contains("  \"html/default/30080.htm\" -> \"html/merchant/nope.htm\" [style=dashed, color=red];\n"));
        // A missing target gets a node line of its own besides the dashed edge. The bracket is
        // left open in the comparison, so further attributes may follow the colour.
        QVERIFY(dot.contains("  \"html/merchant/nope.htm\" [style=dashed, color=red"));
        // A page that exists must not be drawn like a missing one, even though other links on it
        // lead nowhere.
        QVERIFY(!dot.contains("  \"html/default/30080.htm\" [style=dashed"));
        // Graphviz reads it, where it is installed.
        const QString graphviz = QStandardPaths::findExecutable(QStringLiteral("dot"));
        if (!graphviz.isEmpty()) {
            QProcess process;
            process.start(graphviz, {QStringLiteral("-Tsvg")});
            process.write(dot);
            // dot reads its input to the end. Without closing the channel it would go on waiting,
            // and the wait below would run out after 30 seconds.
            process.closeWriteChannel();
            QVERIFY(process.waitForFinished(30000));
            QCOMPARE(process.exitCode(), 0);
            QVERIFY(process.readAllStandardOutput().contains("<svg"));
        }
    }

    // Names a graph must quote: quotes and backslashes in a page's action.
    void dotQuotesNames()
    {
        // Single quotes around the action let the file name contain a double quote.
        QVERIFY(write(page("html/q/1.htm"), "<a action='link q/a\"b.htm'>x</a>"));
        const LinkIndex index = LinkIndex::build(page("html/q"));
        // Taken out of C++ quoting, the name must read "a\"b.htm" in the graph. An unescaped quote
        // would end the name after the a. It has no "q/" because the index starts at that folder.
        QVERIFY(linkGraphDot(index).contains("\"a\\\"b.htm\""));
    }
};

QTEST_GUILESS_MAIN(TestLinkIndex)
#include "tst_linkindex.moc"
