// A datapack folder in the window: the folder panel, pages opened in tabs
// from it, from find in files, from "Pages that lead here", from the map and
// with Ctrl+click in the source; files changed by replace in files read again.
#include "apptest.h"

#include "app/codeeditor.h"
#include "app/incominglinkslist.h"
#include "app/mainwindow.h"
#include "app/pagedocument.h"
#include "text/codepage.h"
#include "tools/datapack/datapackindex.h"
#include "tools/datapack/folderpanel.h"
#include "tools/datapack/neighbourhoodmap.h"
#include "tools/findinfiles/findinfileswindow.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QGraphicsItem>
#include <QTabBar>
#include <QTreeView>
#include <QTreeWidget>

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Where the editor draws the character at (line, column), both 0-based.
QPoint pointOf(CodeEditor *editor, int line, int column)
{
    const long pos = editor->positionFromLineIndex(line, column);
    return {int(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)) + 2,
            int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 4};
}

} // namespace

class TestDatapackWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> form;
    QTemporaryDir dir;
    QString merchant, help, board;

    void waitForIndex()
    {
        QTRY_VERIFY_WITH_TIMEOUT(form->datapack()->links() != nullptr, 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        merchant = dir.filePath("html/merchant/30001.htm");
        help = dir.filePath("html/merchant/30001-help.htm");
        board = dir.filePath("CommunityBoard/top.htm");
        writeBytes(merchant, "<html><body>Trader:<br>\r\n"
                             "<a action=\"bypass -h npc_%objectId%_Link merchant/30001-help.htm\">Help</a>\r\n"
                             "</body></html>\r\n");
        writeBytes(help, "<html><body>How to trade.</body></html>\r\n");
        writeBytes(board, "<html><body>Board</body></html>\r\n");
    }

    void init()
    {
        CodePage::setCurrent("windows-1252");
        form = std::make_unique<MainWindow>();
        form->action("showPreviewAtStartup")->setChecked(false);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup()
    {
        for (int i = 0; i < form->pageCount(); ++i)
            form->editorAt(i)->setModified(false);
        form.reset();
    }

    void folderPanelOpensPagesInTabs()
    {
        QVERIFY(form->openFolder(dir.path()));
        QVERIFY(form->findChild<QDockWidget *>("folderDock")->isVisible());
        waitForIndex();
        // A double click on a page in the tree opens it.
        QTreeView *tree = form->folderPanel()->treeView();
        form->folderPanel()->filterEdit()->setText("help");
        QModelIndex found;
        QTRY_VERIFY(([&] {
            QModelIndexList stack{QModelIndex()};
            while (!stack.isEmpty()) {
                const QModelIndex parent = stack.takeLast();
                for (int r = 0; r < tree->model()->rowCount(parent); ++r) {
                    const QModelIndex child = tree->model()->index(r, 0, parent);
                    if (child.data().toString().startsWith("30001-help"))
                        found = child;
                    stack.append(child);
                }
            }
            return found.isValid();
        }()));
        tree->scrollTo(found);
        const QPoint at = tree->visualRect(found).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(form->document()->file(), help);
        // The panel and the map follow the current tab.
        QVERIFY(form->openPageInTab(merchant));
        QCOMPARE(form->pageCount(), 2);
        QCOMPARE(form->folderPanel()->currentPage(), merchant);
        QCOMPARE(form->neighbourhoodMap()->currentPage(), merchant);
    }

    // The editing commands' keys stay with the editors: Enter in the filter
    // box opens the first page found and types nothing into the page.
    void enterInTheFilterBoxOpensAPage()
    {
        QVERIFY(form->openFolder(dir.path()));
        waitForIndex();
        form->editor()->insertAt(QStringLiteral("x"), 0, 0);
        QLineEdit *filter = form->folderPanel()->filterEdit();
        // The keyboard in the filter box, as a click there puts it.
        QApplication::setActiveWindow(form.get());
        filter->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), filter);
        // Enter right after typing: the filter runs at once.
        QTest::keyClicks(filter, "help");
        QTest::keyClick(filter, Qt::Key_Return);
        QTRY_COMPARE(form->document()->file(), help);
        // In a tab of its own: the page with changes is left as it was.
        QCOMPARE(form->pageCount(), 2);
        QVERIFY(!form->editor()->isModified());
        QVERIFY(form->editorAt(0)->text().startsWith("x<html>"));
    }

    void pagesThatLeadHereAndTheMapOpenTheirPages()
    {
        QVERIFY(form->openFolder(dir.path()));
        waitForIndex();
        QVERIFY(form->openPageInTab(help));
        auto *incoming = form->findChild<IncomingLinksList *>();
        QTRY_COMPARE(incoming->list()->topLevelItemCount(), 1);
        QTreeWidgetItem *item = incoming->list()->topLevelItem(0);
        QVERIFY(item->text(0).endsWith("30001.htm"));
        QCOMPARE(item->text(1), QStringLiteral("2"));
        Q_EMIT incoming->list()->itemActivated(item, 0);
        QCOMPARE(form->document()->file(), merchant);
        int line, column;
        form->editor()->getCursorPosition(&line, &column);
        QCOMPARE(line, 1);

        // The map of the merchant page has a box for the help page; a click
        // on it shows that page's tab.
        NeighbourhoodMap *map = form->neighbourhoodMap();
        QTRY_VERIFY(([&] {
            for (QGraphicsItem *box : map->scene()->items()) {
                if (box->data(NeighbourhoodMap::PathData).toString() == help)
                    return true;
            }
            return false;
        }()));
        Q_EMIT map->pageActivated(help);
        QCOMPARE(form->document()->file(), help);
        QCOMPARE(form->pageCount(), 2);
    }

    void ctrlClickInTheSourceOpensTheLinkedPage()
    {
        QVERIFY(form->openFolder(dir.path()));
        QVERIFY(form->openPageInTab(merchant));
        CodeEditor *editor = form->editor();
        const QPoint onAction = pointOf(editor, 1, 20);
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, onAction);
        QTRY_COMPARE(form->document()->file(), help);
        QCOMPARE(form->pageCount(), 2);
        // The page it came from is unchanged, and a plain click opens nothing.
        QVERIFY(!form->editorAt(0)->isModified());
        form->setCurrentPage(0);
        QTest::mouseClick(form->editor()->viewport(), Qt::LeftButton, {}, onAction);
        QCOMPARE(form->document()->file(), merchant);
    }

    void findInFilesOpensAtTheMatchAndReplacementsAreReadAgain()
    {
        QVERIFY(form->openFolder(dir.path()));
        QVERIFY(form->openPageInTab(help));
        form->editor()->setSelection(0, 12, 0, 18); // "How to"
        form->action("findInFiles")->trigger();
        FindInFilesWindow *find = form->findInFilesWindow();
        QTRY_VERIFY(find->isVisible());
        // Ready to type: the search field has the keyboard and the selection.
        auto *text = find->findChild<QLineEdit *>("findInFilesText");
        QCOMPARE(text->text(), QStringLiteral("How to"));
        QCOMPARE(find->focusWidget(), text);
        QCOMPARE(find->query().text, QStringLiteral("How to"));
        Q_EMIT find->openRequested(merchant, 2, 4);
        QCOMPARE(form->document()->file(), merchant);
        int line, column;
        form->editor()->getCursorPosition(&line, &column);
        QCOMPARE(line, 1);
        QCOMPARE(column, 3);

        // Another part of the program rewrote the open page: its tab shows
        // the new text; a page with changes of its own is left as it is.
        QVERIFY(form->openPageInTab(help));
        form->editor()->insertAt(QStringLiteral("mine "), 0, 0);
        writeBytes(merchant, "<html><body>Replaced</body></html>\r\n");
        writeBytes(help, "<html><body>Replaced too</body></html>\r\n");
        // The page with changes of its own asks; "No" keeps them.
        AppTest::clickMessageBoxButton(QMessageBox::No);
        Q_EMIT find->filesChanged({merchant, help});
        QVERIFY(AppTest::lastDialogText().contains("30001-help.htm"));
        QCOMPARE(form->document()->file(), help);
        QVERIFY(form->editor()->text().startsWith("mine "));
        int merchantPage = 0;
        while (form->documentAt(merchantPage)->file() != merchant)
            ++merchantPage;
        QCOMPARE(form->editorAt(merchantPage)->documentLines().first(),
                 QStringLiteral("<html><body>Replaced</body></html>"));
        find->close();
        initTestCase(); // the pages as the other tests expect them
    }

    void folderFromTheCommandLine()
    {
        form->editor()->setModified(false);
        form = std::make_unique<MainWindow>(QStringList{dir.path()});
        form->action("showPreviewAtStartup")->setChecked(false);
        form->show();
        QTRY_COMPARE(form->openFolderPath(), QFileInfo(dir.path()).absoluteFilePath());
        QVERIFY(form->isVisible());
        QVERIFY(form->document()->isUnnamed());
        QTRY_VERIFY(form->findChild<QDockWidget *>("folderDock")->isVisible());
    }
};

DRAVIK_APP_TEST_MAIN(TestDatapackWindow)
#include "tst_datapackwindow.moc"
