// The open datapack folder through its widgets: the folder panel fed by the
// index that follows the folder on disk, and the neighbourhood map.
#include "datapack/datapackfolder.h"
#include "tools/datapack/datapackindex.h"
#include "tools/datapack/folderpanel.h"
#include "tools/datapack/foldertreemodel.h"
#include "tools/datapack/neighbourhoodmap.h"

#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using DatapackFolder::write;

namespace {

// QSignalSpy::wait() and the QTRY macros return as soon as their condition holds, so this long
// limit costs time only in a test that fails.
constexpr int kDiskTimeout = 10000; // ms: the file system tells, then the index settles

// The pages the tree shows (relative paths), folders opened or not.
QStringList shownPages(const QAbstractItemModel *model, const QModelIndex &parent = {})
{
    // Goes depth first in row order, so the list has the pages in the order the tree shows them. A
    // folder adds only what is below it, and an empty one adds nothing. Only the abstract model
    // and two roles are used, so this serves the view's own model as well as pageModel().
    QStringList pages;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data(FolderTreeModel::IsFolderRole).toBool())
            pages += shownPages(model, index);
        else
            pages.append(index.data(FolderTreeModel::RelativePathRole).toString());
    }
    return pages;
}

// One level only, folders and pages alike, by display text. Unlike shownPages() it keeps the
// folder rows, so a test can check their order or that an emptied folder is gone.
QStringList rowNames(const QAbstractItemModel *model, const QModelIndex &parent = {})
{
    QStringList names;
    for (int row = 0; row < model->rowCount(parent); ++row)
        names.append(model->index(row, 0, parent).data().toString());
    return names;
}

// The map's page boxes as "STEP PATH", with " missing" for a page the folder lacks.
QStringList mapBoxes(const NeighbourhoodMap &map, const QString &root)
{
    QStringList boxes;
    // The scene holds other items too, such as the "+ 1 more" text; only items that carry PathData
    // count as boxes.
    for (const QGraphicsItem *item : map.scene()->items()) {
        if (!item->data(NeighbourhoodMap::PathData).isValid())
            continue;
        QString path = item->data(NeighbourhoodMap::PathData).toString();
        // The extra 1 takes the slash after the root: "ROOT/html/broken.htm" becomes
        // "html/broken.htm".
        path.remove(0, root.size() + 1);
        boxes.append(QStringLiteral("%1 %2%3")
                         .arg(item->data(NeighbourhoodMap::StepData).toInt())
                         .arg(path, item->data(NeighbourhoodMap::MissingData).toBool() ? " missing" : ""));
    }
    // Items come in stacking order, which says nothing about steps, so the texts are sorted to
    // compare with a fixed list. This is text order: "-1" comes before "-2", then "0", "1" and
    // "2".
    boxes.sort();
    return boxes;
}

// Takes the absolute path, unlike the relative ones mapBoxes() returns. A page that both leads to
// the centre and is led to from it has two boxes; this returns whichever the scene lists first, so
// ask for pages with a single box. Null when no box has the path.
QGraphicsItem *mapBox(const NeighbourhoodMap &map, const QString &path)
{
    for (QGraphicsItem *item : map.scene()->items()) {
        if (item->data(NeighbourhoodMap::PathData).toString() == path)
            return item;
    }
    return nullptr;
}

// The point is in viewport coordinates, which is why the clicks go to map.viewport() and not to
// the map itself. The item must not be null.
QPoint centreOf(const NeighbourhoodMap &map, const QGraphicsItem *item)
{
    return map.mapFromScene(item->sceneBoundingRect().center());
}

} // namespace

// Each test builds its own index, attaches a panel or a map with setDatapack(), opens the folder
// and then compares what the widgets show with what was written to disk. Attaching first checks
// that the widget follows the index's signals; panelJoinsAnOpenFolder() does it the other way
// round. The index is mostly declared before the widget, so the widget is destroyed first.
class TestDatapackPanel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // A subfolder of the temporary folder, so that init() can delete it whole while m_dir stays
    // valid, and so that a path can lie beside the datapack, as mapOfAPageOutsideTheFolder()
    // needs.
    QString m_root;

    // Gives the absolute path, the form used by PathRole, findingsCount(), setCurrentPage() and
    // the pageActivated signals. The link index works with the relative path instead.
    QString page(const QString &relative) const { return m_root + u'/' + relative; }

    // An index of the fixture with its pages listed and links read.
    void open(DatapackIndex &index)
    {
        // wait() counts only signals that arrive while it runs, so this relies on indexReady
        // coming from the event loop and not from within openFolder(). A QVERIFY that fails here
        // leaves only this helper; the test is marked failed but runs on.
        QSignalSpy ready(&index, &DatapackIndex::indexReady);
        index.openFolder(m_root);
        QVERIFY(ready.wait(kDiskTimeout));
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so tests may change or delete
    // pages freely. The fixture has ten pages, the number many tests count from.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.path() + QStringLiteral("/dp");
        // Pages added by the test before, such as the 3000 of stopsWhileWorking(), would otherwise
        // still be counted.
        QDir(m_root).removeRecursively();
        // 30080 leads to 30080-1, to 30001 (and on to 30002) and to a page
        // that is missing; 30080-1 and 40001 lead to it, 40002 to 40001.
        QVERIFY(write(page("html/default/30080.htm"),
                      "<html><body>\r\n"
                      "<a action=\"bypass -h npc_%objectId%_Chat 1\">Talk</a><br>\r\n"
                      "<a action=\"link merchant/30001.htm\">Shop</a><br>\r\n"
                      "<a action=\"link merchant/nope.htm\">Gone</a>\r\n"
                      "</body></html>\r\n"));
        QVERIFY(
            write(page("html/default/30080-1.htm"),
                  "<html><body><a action=\"bypass -h npc_%objectId%_Chat 0\">Back</a></body></html>\r\n"));
        QVERIFY(write(page("html/merchant/30001.htm"),
                      "<html><body><a action=\"link merchant/30002.htm\">More</a></body></html>\r\n"));
        QVERIFY(write(page("html/merchant/30002.htm"), "<html><body>Wares</body></html>\r\n"));
        QVERIFY(write(page("html/teleporter/40001.htm"),
                      "<html><body><a action=\"link default/30080.htm\">Go</a></body></html>\r\n"));
        QVERIFY(write(page("html/teleporter/40002.html"),
                      "<html><body><a action=\"link teleporter/40001.htm\">Go</a></body></html>\r\n"));
        // Two tags the client does not know.
        QVERIFY(write(page("html/broken.htm"), "<html><body><b>x</b></body></html>\r\n"));
        // The same fault, hidden by the folder's check settings.
        QVERIFY(write(page("html/quiet/.dravikcheck"), "ignore unknown-tag\n"));
        QVERIFY(write(page("html/quiet/hidden.htm"), "<html><body><b>x</b></body></html>\r\n"));
        QVERIFY(write(page("html/CommunityBoard/top.htm"), "<html><body>Board</body></html>\r\n"));
        // One folder deeper than the other pages, so that nested folders are listed and the board
        // mark is seen to reach below bbs itself.
        QVERIFY(write(page("html/bbs/clan/list.html"), "<html><body>Clans</body></html>\r\n"));
        // No pages: other files, hidden folders.
        QVERIFY(write(page("html/default/notes.txt"), "x"));
        QVERIFY(write(page("html/.git/30080.htm"), "x"));
    }

    void treeListsPagesByFolder()
    {
        DatapackIndex index;
        FolderPanel panel;
        panel.setDatapack(&index);
        open(index);
        const QAbstractItemModel *tree = panel.treeView()->model();
        QCOMPARE(rowNames(tree), (QStringList{"html"}));
        const QModelIndex html = tree->index(0, 0);
        // Folders come before pages, and case does not count in the order: bbs, CommunityBoard,
        // default. The .git folder has no row.
        QCOMPARE(rowNames(tree, html), (QStringList{"bbs", "CommunityBoard", "default", "merchant", "quiet",
                                                    "teleporter", "broken.htm"}));
        // Row 2 of html is "default" in the list above. Its notes.txt is not a page and so is
        // missing here.
        QCOMPARE(rowNames(tree, tree->index(2, 0, html)), (QStringList{"30080-1.htm", "30080.htm"}));
        // The tree and the link index must agree on what a page is, so both are held to the same
        // ten.
        QCOMPARE(shownPages(tree).size(), 10);
        QCOMPARE(index.links()->pages().size(), 10);
        QCOMPARE(
            panel.pageModel()->indexOfPage(page("html/default/30080.htm")).data(FolderTreeModel::PathRole),
            QVariant(page("html/default/30080.htm")));
    }

    void filterAsYouType_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("name") << "4000"
                              << QStringList{"html/teleporter/40001.htm", "html/teleporter/40002.html"};
        QTest::newRow("folder in the path, other case")
            << "MERCHANT/" << QStringList{"html/merchant/30001.htm", "html/merchant/30002.htm"};
        QTest::newRow("extension") << ".html"
                                   << QStringList{"html/bbs/clan/list.html", "html/teleporter/40002.html"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }

    void filterAsYouType()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, pages);
        DatapackIndex index;
        FolderPanel panel;
        panel.setDatapack(&index);
        panel.show();
        open(index);
        // Typed key by key, since the filter has to follow the text as it changes; the folder is
        // already read by then.
        QTest::keyClicks(panel.filterEdit(), typed);
        QTreeView *tree = panel.treeView();
        // The filter need not take effect with the last key, so the result is polled. For "zzz" an
        // empty list is expected, and the loop below then has nothing to check.
        QTRY_COMPARE(shownPages(tree->model()), pages);
        // The folders of the pages found are open.
        for (const QString &found : pages) {
            const QModelIndex index = tree->model()->index(0, 0); // html
            QVERIFY(tree->isExpanded(index));
            QModelIndex leaf;
            for (int row = 0; row < tree->model()->rowCount(index); ++row) {
                const QModelIndex folder = tree->model()->index(row, 0, index);
                // Only folders directly under html are looked at: for html/bbs/clan/list.html that
                // is bbs. The closing slash keeps a folder from matching another whose name merely
                // starts the same.
                if (found.startsWith("html/" + folder.data().toString() + "/"))
                    QVERIFY2(tree->isExpanded(folder), qPrintable(found));
            }
        }
        // An empty filter must bring back all ten pages, not just keep those last found.
        panel.filterEdit()->clear();
        QTRY_COMPARE(shownPages(tree->model()).size(), 10);
    }

    void enterInTheFilterOpensTheFirstPageFound()
    {
        DatapackIndex index;
        FolderPanel panel;
        panel.setDatapack(&index);
        panel.show();
        open(index);
        QSignalSpy activated(&panel, &FolderPanel::pageActivated);
        QTest::keyClicks(panel.filterEdit(), "3000");
        // Return comes straight after the typing, with no wait, so it has to act on the text as
        // typed even if the tree has not been filtered yet. "3000" fits 30001 and 30002 but not
        // 30080, and the first of them opens.
        QTest::keyClick(panel.filterEdit(), Qt::Key_Return);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated[0][0].toString(), page("html/merchant/30001.htm"));
    }

    void findingsCounts()
    {
        DatapackIndex index;
        FolderPanel panel;
        panel.setDatapack(&index);
        // Made before open(), but wait() below needs a signal that comes after it is called, so
        // counting has to end later than indexReady.
        QSignalSpy finished(&index, &DatapackIndex::countingFinished);
        open(index);
        QVERIFY(finished.wait(kDiskTimeout));
        const FolderTreeModel *model = panel.pageModel();
        const auto shown = [&](const QString &relative) {
            return model->indexOfPage(page(relative), FolderTreeModel::FindingsColumn).data().toString();
        };
        // The opening and the closing b tag count one each, which makes 2. A page with no findings
        // shows "0" and not an empty cell.
        QCOMPARE(shown("html/broken.htm"), QStringLiteral("2"));
        QCOMPARE(index.findingsCount(page("html/broken.htm")), 2);
        QCOMPARE(shown("html/merchant/30002.htm"), QStringLiteral("0"));
        QCOMPARE(shown("html/quiet/hidden.htm"), QStringLiteral("0"));
        // The link to the missing page is a finding of its own.
        QVERIFY(index.findingsCount(page("html/default/30080.htm")) >= 1);
        QCOMPARE(model->pagesWithFindings(), 2); // broken.htm, and 30080.htm with its missing page
        // Every page is counted.
        for (const QString &relative : index.links()->pages())
            QVERIFY2(index.findingsCount(page(relative)) >= 0, qPrintable(relative));
    }

    // A panel made once the folder is read shows it as it is.
    void panelJoinsAnOpenFolder()
    {
        DatapackIndex index;
        QSignalSpy finished(&index, &DatapackIndex::countingFinished);
        open(index);
        // Reading and counting are both over before the panel exists, so no later signal can fill
        // it: setDatapack() has to fetch the pages and the counts that are already there.
        QVERIFY(finished.wait(kDiskTimeout));
        FolderPanel panel;
        panel.setDatapack(&index);
        QCOMPARE(panel.pageModel()->pageCount(), 10);
        QCOMPARE(
            panel.pageModel()->indexOfPage(page("html/broken.htm"), FolderTreeModel::FindingsColumn).data(),
            QVariant(QStringLiteral("2")));

        // Given another index, the panel no longer follows the first.
        DatapackIndex other;
        // The new index has no folder open, so the panel must drop the ten pages at once. As the
        // later local, it is also destroyed before the panel, which must bear losing its index.
        panel.setDatapack(&other);
        QCOMPARE(panel.pageModel()->pageCount(), 0);
        QVERIFY(write(page("html/new.htm"), "<html><body>x</body></html>"));
        // Waits until the first index has the new page; only then does a panel still at 0 prove
        // that it no longer listens. A page number of 0 or more means the page is known, -1 that
        // it is not.
        QTRY_VERIFY_WITH_TIMEOUT(index.links()->pageNumber("html/new.htm") >= 0, kDiskTimeout);
        QCOMPARE(panel.pageModel()->pageCount(), 0);
    }

    void boardPagesAreMarkedByFolder()
    {
        DatapackIndex index;
        FolderPanel panel;
        panel.setDatapack(&index);
        open(index);
        const FolderTreeModel *model = panel.pageModel();
        const auto isBoard = [&](const QString &relative) {
            return model->indexOfPage(page(relative)).data(FolderTreeModel::IsBoardPageRole).toBool();
        };
        QVERIFY(isBoard("html/CommunityBoard/top.htm"));
        QVERIFY(isBoard("html/bbs/clan/list.html"));
        QVERIFY(!isBoard("html/default/30080.htm"));
        QVERIFY(model->indexOfPage(page("html/bbs/clan/list.html"))
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains("Community board page"));
    }

    void followsChangesOnDisk()
    {
        DatapackIndex index;
        FolderPanel panel;
        panel.setDatapack(&index);
        open(index);
        const FolderTreeModel *model = panel.pageModel();
        // The QTRY macros call this again on every poll, so it asks for links() and the page
        // number each time and never holds on to a link index from before an update.
        const auto linksFrom = [&](const QString &relative) {
            QStringList targets;
            const LinkIndex &links = *index.links();
            for (const LinkIndex::Link *link : links.linksFrom(links.pageNumber(relative)))
                targets.append(link->target);
            return targets;
        };

        // A new page in a new folder.
        QVERIFY(write(page("html/guard/50001.htm"),
                      "<html><body><a action=\"link merchant/30002.htm\">x</a></body></html>\r\n"));
        // The tree, the links and the findings are each waited for on their own, because a page in
        // the tree need not have been read or counted yet.
        QTRY_VERIFY_WITH_TIMEOUT(model->indexOfPage(page("html/guard/50001.htm")).isValid(), kDiskTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(linksFrom("html/guard/50001.htm"), QStringList{"html/merchant/30002.htm"},
                                  kDiskTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(index.findingsCount(page("html/guard/50001.htm")), 0, kDiskTimeout);

        // A page written in place: its links and findings follow.
        QVERIFY(
            write(page("html/merchant/30002.htm"),
                  "<html><body><b>Wares</b> <a action=\"link default/30080.htm\">x</a></body></html>\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(linksFrom("html/merchant/30002.htm"), QStringList{"html/default/30080.htm"},
                                  kDiskTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(
            model->indexOfPage(page("html/merchant/30002.htm"), FolderTreeModel::FindingsColumn)
                .data()
                .toString(),
            QStringLiteral("2"), kDiskTimeout);

        // A missing page that comes: the page that links to it loses its finding.
        const int before = index.findingsCount(page("html/default/30080.htm"));
        QVERIFY(write(page("html/merchant/nope.htm"), "<html><body>Here</body></html>\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(index.findingsCount(page("html/default/30080.htm")), before - 1,
                                  kDiskTimeout);

        // Pages that go, and the folder left empty with them.
        QVERIFY(QFile::remove(page("html/guard/50001.htm")));
        QVERIFY(QFile::remove(page("html/teleporter/40002.html")));
        QTRY_VERIFY_WITH_TIMEOUT(!model->indexOfPage(page("html/guard/50001.htm")).isValid(), kDiskTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(index.links()->pageNumber("html/teleporter/40002.html"), -1, kDiskTimeout);
        QVERIFY(!rowNames(model, model->index(0, 0)).contains("guard"));
        // Ten again: 50001.htm came and went, nope.htm was added and 40002.html removed.
        QCOMPARE(shownPages(model).size(), 10);
        QCOMPARE(index.links()->pages().size(), 10);
    }

    // More pages than are updated one by one (a checkout): the index is
    // built anew and the tree takes them all.
    void manyChangesAtOnce()
    {
        DatapackIndex index;
        FolderPanel panel;
        panel.setDatapack(&index);
        open(index);
        // Tied to the limit itself, so the test stays above it whatever its value.
        const int count = DatapackIndex::kMaxUpdatedPages + 8;
        for (int i = 0; i < count; ++i)
            QVERIFY(write(page(QStringLiteral("html/event/%1.htm").arg(i)),
                          "<html><body><a action=\"link default/30080.htm\">x</a></body></html>\r\n"));
        QVERIFY(QFile::remove(page("html/broken.htm")));
        // The ten of the fixture, plus the new ones, less broken.htm.
        QTRY_COMPARE_WITH_TIMEOUT(panel.pageModel()->pageCount(), 10 + count - 1, kDiskTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(index.links()->pages().size(), 10 + count - 1, kDiskTimeout);
        // Taken only after the wait above, so that it refers to the index with all the new pages.
        const LinkIndex &links = *index.links();
        // The 2 are 30080-1.htm and 40001.htm from the fixture; each new page adds one link.
        QCOMPARE(int(links.linksTo(links.pageNumber("html/default/30080.htm")).size()), 2 + count);
        QCOMPARE(links.pageNumber("html/broken.htm"), -1);
        QTRY_COMPARE_WITH_TIMEOUT(
            index.findingsCount(page(QStringLiteral("html/event/%1.htm").arg(count - 1))), 0, kDiskTimeout);
    }

    // The editor's own save is read again even when the file's size and
    // time tell nothing.
    void savedPageIsReadAgain()
    {
        DatapackIndex index;
        QSignalSpy finished(&index, &DatapackIndex::countingFinished);
        open(index);
        QVERIFY(finished.wait(kDiskTimeout));
        const QString path = page("html/broken.htm");
        const QDateTime written = QFileInfo(path).lastModified();
        // "<b>x</b>" and "<br>xyzw" are both 8 characters, so the file size stays the same while
        // the findings go from 2 to 0.
        QVERIFY(write(path, "<html><body><br>xyzw</body></html>\r\n")); // as long, and clean
        QFile file(path);
        // setFileTime() needs an open file, and ReadWrite opens it without emptying it. The old
        // time is put back after the write, since writing sets a new one.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        file.close();
        // Size and time now match what the index saw before, so this call is what tells it to read
        // the page again.
        index.pageSaved(path);
        QTRY_COMPARE_WITH_TIMEOUT(index.findingsCount(path), 0, kDiskTimeout);
    }

    void doubleClickAndEnterOpenAPage()
    {
        DatapackIndex index;
        FolderPanel panel;
        panel.setDatapack(&index);
        panel.resize(400, 600);
        panel.show();
        // The clicks below need a laid-out tree, as visualRect() gives the place of the row on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        open(index);
        QSignalSpy activated(&panel, &FolderPanel::pageActivated);
        const QString target = page("html/merchant/30001.htm");
        panel.setCurrentPage(target);
        QTreeView *tree = panel.treeView();
        const QModelIndex index30001 = tree->currentIndex();
        QVERIFY(index30001.isValid());
        QCOMPARE(index30001.data(FolderTreeModel::PathRole).toString(), target);
        QVERIFY(index30001.data(Qt::FontRole).value<QFont>().bold()); // the open page
        QVERIFY(!index30001.siblingAtRow(index30001.row() + 1).data(Qt::FontRole).value<QFont>().bold());
        const QPoint centre = tree->visualRect(index30001).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centre);
        // One signal after a click and a double click: the single click only selects.
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated[0][0].toString(), target);

        tree->setFocus();
        // Moves from 30001.htm to 30002.htm, the next row in merchant. Moving alone opens nothing;
        // Return adds the second signal.
        QTest::keyClick(tree, Qt::Key_Down); // the next page
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(activated.size(), 2);
        QCOMPARE(activated[1][0].toString(), page("html/merchant/30002.htm"));

        // A folder opens no page.
        const QModelIndex folder = index30001.parent();
        tree->setCurrentIndex(folder);
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(activated.size(), 2);
    }

    void mapShowsTwoStepsEachWay()
    {
        DatapackIndex index;
        NeighbourhoodMap map;
        map.setDatapack(&index);
        map.resize(1200, 600);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        open(index);
        map.setCurrentPage(page("html/default/30080.htm"));
        // 30080-1.htm has two boxes, as it leads to the centre and is led to from it. The centre
        // is not repeated at step 2, although 30080-1.htm links back to it.
        QCOMPARE(mapBoxes(map, m_root), (QStringList{
                                            "-1 html/default/30080-1.htm",
                                            "-1 html/teleporter/40001.htm",
                                            "-2 html/teleporter/40002.html",
                                            "0 html/default/30080.htm",
                                            "1 html/default/30080-1.htm",
                                            "1 html/merchant/30001.htm",
                                            "1 html/merchant/nope.htm missing",
                                            "2 html/merchant/30002.htm",
                                        }));
        QGraphicsItem *missing = mapBox(map, page("html/merchant/nope.htm"));
        QCOMPARE(static_cast<QGraphicsRectItem *>(missing)->pen().style(), Qt::DashLine);

        QSignalSpy activated(&map, &NeighbourhoodMap::pageActivated);
        QTest::mouseClick(map.viewport(), Qt::LeftButton, {}, centreOf(map, missing));
        // The missing page has a box but nothing to open, so a click on it sends no signal.
        QCOMPARE(activated.size(), 0);
        const QString farIn = page("html/teleporter/40002.html");
        QTest::mouseClick(map.viewport(), Qt::LeftButton, {}, centreOf(map, mapBox(map, farIn)));
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated[0][0].toString(), farIn);

        // Re-centred on the page clicked.
        map.setCurrentPage(farIn);
        // Nothing leads to 40002.html, so there are no negative steps, and the pages 30080.htm
        // links to would be step 3 and are left out.
        QCOMPARE(mapBoxes(map, m_root),
                 (QStringList{"0 html/teleporter/40002.html", "1 html/teleporter/40001.htm",
                              "2 html/default/30080.htm"}));
    }

    void mapLimitsAWideFanOut()
    {
        DatapackIndex index;
        NeighbourhoodMap map;
        map.setDatapack(&index);
        open(index);
        // Set before the page, so the map is laid out with the limit. 30080.htm leads to three
        // pages: two get boxes and the third becomes "+ 1 more".
        map.setMaxPagesPerStep(2);
        map.setCurrentPage(page("html/default/30080.htm"));
        const QStringList boxes = mapBoxes(map, m_root);
        // The anchor matters: without it "1 " would also match the "-1 " boxes.
        QCOMPARE(boxes.filter(QRegularExpression("^1 ")).size(), 2);
        QStringList texts;
        for (const QGraphicsItem *item : map.scene()->items()) {
            if (const auto *text = dynamic_cast<const QGraphicsSimpleTextItem *>(item))
                texts.append(text->text());
        }
        QVERIFY2(texts.contains("+ 1 more"), qPrintable(texts.join(", ")));
    }

    void mapOfAPageOutsideTheFolder()
    {
        DatapackIndex index;
        NeighbourhoodMap map;
        map.setDatapack(&index);
        open(index);
        map.setCurrentPage(m_dir.path() + "/elsewhere.htm");
        // Not even a centre box is drawn for a page the folder does not hold.
        QVERIFY(mapBoxes(map, m_root).isEmpty());
    }

    // Closing the window while a large folder is read, or opening another:
    // the work stops, nothing of the old folder arrives.
    void stopsWhileWorking()
    {
        // 3000 pages in 30 folders of 100, enough to keep the index busy when it is interrupted.
        // Each has two unknown tags to count and links to the page written for i = 0.
        for (int i = 0; i < 3000; ++i)
            QVERIFY(
                write(page(QStringLiteral("html/many/%1/%2.htm").arg(i % 30).arg(i)),
                      QByteArray("<html><body><a action=\"link many/0/0.htm\">x</a><b>y</b></body></html>")));
        {
            auto *index = new DatapackIndex;
            index->openFolder(m_root);
            // Runs the event loop briefly so the work can start; the delete then has to end it
            // without a crash or a hang.
            QTest::qWait(20);
            delete index;
        }
        {
            DatapackIndex index;
            FolderPanel panel;
            panel.setDatapack(&index);
            QSignalSpy ready(&index, &DatapackIndex::indexReady);
            QSignalSpy counted(&index, &DatapackIndex::findingsCounted);
            index.openFolder(m_root);
            QVERIFY(ready.wait(kDiskTimeout));
            QVERIFY(counted.wait(kDiskTimeout)); // counting is under way
            // Made only now, so that it counts just what finishes from here on.
            QSignalSpy finished(&index, &DatapackIndex::countingFinished);
            index.openFolder(page("html/merchant"));
            // No event loop runs between openFolder() and this line, so results of the old folder
            // still in the queue are not cleared: they would arrive later and fail the path check
            // below.
            counted.clear();
            QTRY_COMPARE_WITH_TIMEOUT(panel.pageModel()->pageCount(), 2, kDiskTimeout);
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kDiskTimeout);
            // Time for late results of the old folder to turn up before the list is checked.
            QTest::qWait(100);
            QVERIFY(!counted.isEmpty());
            for (const QList<QVariant> &signal : std::as_const(counted)) {
                for (const QString &counted : signal[0].toStringList())
                    QVERIFY2(counted.startsWith(page("html/merchant/")), qPrintable(counted));
            }
        }
    }
};

QTEST_MAIN(TestDatapackPanel)
#include "tst_datapackpanel.moc"
