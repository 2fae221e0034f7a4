// Several pages in one window: each tab keeps its own text, undo, encoding
// and TODO entries; the title, the status bar, the checks and the search
// follow the current tab; closing a tab or the window asks about each page
// with unsaved changes.
#include "apptest.h"

#include "app/codeeditor.h"
#include "app/findingspanel.h"
#include "app/mainwindow.h"
#include "app/pagedocument.h"
#include "text/codepage.h"
#include "todo/todostore.h"
#include "todo/todowindow.h"
#include "preview/previewwindow.h"
#include "tools/search/searchcontroller.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTreeWidget>

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPageTabs : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> form;
    QTemporaryDir dir;
    QString first, second;

    QTabBar *tabs() const { return form->pageTabBar(); }
    QString lengthText() const { return form->findChild<QLabel *>("pageLengthLabel")->text(); }
    QStringList findingRules() const
    {
        QStringList rules;
        auto *panel = form->findChild<FindingsPanel *>();
        for (int i = 0; i < panel->topLevelItemCount(); ++i)
            rules.append(panel->topLevelItem(i)->text(panel->columnCount() - 1));
        return rules;
    }

private Q_SLOTS:
    void init()
    {
        CodePage::setCurrent("windows-1252");
        form = std::make_unique<MainWindow>();
        form->action("showPreviewAtStartup")->setChecked(false);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        first = dir.filePath("first.htm");
        second = dir.filePath("second.htm");
        writeBytes(first, "<html><body>first page</body></html>\r\n");
        // UTF-8 with a mark, LF: a form of its own.
        writeBytes(second, "\xEF\xBB\xBF<html><body>second \xC3\xA9 page<br></body></html>\n");
    }
    void cleanup()
    {
        for (int i = 0; i < form->pageCount(); ++i)
            form->editorAt(i)->setModified(false);
        form.reset();
    }

    void eachPageKeepsItsTextUndoAndForm()
    {
        // The unchanged new page gives its tab to the first page opened.
        QVERIFY(form->openPageInTab(first));
        QCOMPARE(form->pageCount(), 1);
        QVERIFY(form->openPageInTab(second));
        QCOMPARE(form->pageCount(), 2);
        QCOMPARE(tabs()->count(), 2);
        QCOMPARE(tabs()->tabText(1), QStringLiteral("second.htm"));
        QCOMPARE(form->document()->file(), second);
        QVERIFY(form->windowTitle().contains(second));
        QCOMPARE(form->document()->format().encoding, DocumentFormat::Encoding::Utf8WithMark);

        // An edit in the second page: its tab is marked, the first is not.
        form->editor()->setCursorPosition(0, 0);
        QTest::keyClicks(form->editor(), "xyz");
        QTRY_COMPARE(tabs()->tabText(1), QStringLiteral("second.htm*"));
        QCOMPARE(tabs()->tabText(0), QStringLiteral("first.htm"));

        tabs()->setCurrentIndex(0);
        QCOMPARE(form->document()->file(), first);
        QCOMPARE(form->editor()->documentLines().first(), QStringLiteral("<html><body>first page</body></html>"));
        QVERIFY(!form->editor()->isUndoAvailable());
        QVERIFY(!form->action("undo")->isEnabled() || !form->editor()->isUndoAvailable());
        QCOMPARE(form->document()->format().encoding, DocumentFormat::Encoding::CodePage);
        QVERIFY(!form->windowTitle().endsWith("*]"));

        // Back to the second: the edit and its undo are still there, and
        // the page is saved in its own form.
        tabs()->setCurrentIndex(1);
        QVERIFY(form->editor()->documentLines().first().startsWith("xyz"));
        QVERIFY(form->editor()->isUndoAvailable());
        QVERIFY(form->saveDocument());
        QCOMPARE(readBytes(second), QByteArray("\xEF\xBB\xBFxyz<html><body>second \xC3\xA9 page<br></body></html>\n"));
        QTRY_COMPARE(tabs()->tabText(1), QStringLiteral("second.htm"));

        // Opening a page that has a tab shows that tab.
        QVERIFY(form->openPageInTab(first, 1, 7));
        QCOMPARE(form->pageCount(), 2);
        QCOMPARE(tabs()->currentIndex(), 0);
        int line, column;
        form->editor()->getCursorPosition(&line, &column);
        QCOMPARE(line, 0);
        QCOMPARE(column, 6);
    }

    void checksAndLengthFollowTheCurrentTab()
    {
        const QString broken = dir.filePath("broken.htm");
        writeBytes(broken, "<html><body><table><tr><td>cell</td></tr></body></html>");
        QVERIFY(form->openPageInTab(first));
        const QString firstLength = lengthText();
        QVERIFY(!findingRules().contains("misnested-tag"));
        QVERIFY(form->openPageInTab(broken));
        // At once: no wait for the refresh delay.
        QVERIFY2(findingRules().contains("misnested-tag"), qPrintable(findingRules().join(',')));
        QVERIFY(lengthText() != firstLength);
        tabs()->setCurrentIndex(0);
        QVERIFY(!findingRules().contains("misnested-tag"));
        QCOMPARE(lengthText(), firstLength);
    }

    void pageKindComesFromTheFolderFirst()
    {
        // The board preview is open; an NPC page in its folder keeps the
        // NPC limit, a board page and a new page take the board's.
        const QString board = dir.filePath("CommunityBoard/top.htm");
        QVERIFY(QDir(dir.path()).mkpath("CommunityBoard"));
        writeBytes(board, "<html><body>board</body></html>");
        form->previewWindow()->toggleCommunityPreview();
        QTRY_VERIFY(form->previewWindow()->isVisible());
        QVERIFY(form->openPageInTab(first));
        QVERIFY2(lengthText().endsWith(" / 8,192"), qPrintable(lengthText()));
        QVERIFY(form->openPageInTab(board));
        const QString boardLimit = lengthText().section(' ', -1);
        QVERIFY2(boardLimit != "8,192", qPrintable(lengthText()));
        form->closePage(form->currentPageIndex());
        form->closePage(form->currentPageIndex());
        QVERIFY(form->document()->isUnnamed());
        form->refreshPreview();
        form->setPreviewOutdated(true);
        form->refreshPreview();
        QCOMPARE(lengthText().section(' ', -1), boardLimit);
        form->previewWindow()->close();
    }

    void searchAndTodoListFollowTheCurrentTab()
    {
        QVERIFY(form->openPageInTab(first));
        QVERIFY(form->openPageInTab(second));
        form->search()->settings().searchText = QStringLiteral("page");
        form->editor()->setCursorPosition(0, 0);
        form->search()->findNext();
        QCOMPARE(form->editor()->selectedText(), QStringLiteral("page"));
        QVERIFY(!form->editorAt(0)->hasSelectedText());

        // A TODO entry in the second page: the list shows it there only.
        QVERIFY(form->document()->todoStore()->addTodo(QStringLiteral("check the price"), 1, 1, false) >= 0);
        form->todoEntriesChanged();
        form->todoWindow()->refreshList();
        auto *list = form->todoWindow()->findChild<QTreeView *>("todoList");
        QVERIFY(list);
        QCOMPARE(list->model()->rowCount(), 1);
        tabs()->setCurrentIndex(0);
        QCOMPARE(list->model()->rowCount(), 0);
        tabs()->setCurrentIndex(1);
        QCOMPARE(list->model()->rowCount(), 1);
    }

    void closingAsksAboutUnsavedPages()
    {
        QVERIFY(form->openPageInTab(first));
        QVERIFY(form->openPageInTab(second));
        form->editorAt(0)->insertAt(QStringLiteral("a"), 0, 0);
        form->editorAt(1)->insertAt(QStringLiteral("b"), 0, 0);

        // Cancel keeps the tab, No closes it without writing.
        AppTest::clickMessageBoxButton(QMessageBox::Cancel);
        QVERIFY(!form->closePage(0));
        QCOMPARE(form->pageCount(), 2);
        QVERIFY(AppTest::lastDialogText().contains("first.htm"));
        const QByteArray before = readBytes(first);
        AppTest::clickMessageBoxButton(QMessageBox::No);
        QVERIFY(form->closePage(0));
        QCOMPARE(form->pageCount(), 1);
        QCOMPARE(readBytes(first), before);
        QCOMPARE(form->document()->file(), second);

        // The window asks about the page left; Cancel keeps it open.
        AppTest::clickMessageBoxButton(QMessageBox::Cancel);
        QVERIFY(!form->close());
        QVERIFY(form->isVisible());

        // Closing the last tab leaves a new page.
        AppTest::clickMessageBoxButton(QMessageBox::No);
        QVERIFY(form->closePage(0));
        QCOMPARE(form->pageCount(), 1);
        QVERIFY(form->document()->isUnnamed());
        QVERIFY(!form->editor()->isModified());
    }

    void windowAsksAboutEveryUnsavedPage()
    {
        QVERIFY(form->openPageInTab(first));
        QVERIFY(form->openPageInTab(second));
        form->editorAt(0)->insertAt(QStringLiteral("a"), 0, 0);
        form->editorAt(1)->insertAt(QStringLiteral("b"), 0, 0);
        QStringList asked;
        for (int i = 0; i < 2; ++i) {
            AppTest::answerNext<QMessageBox>([&asked](QMessageBox *box) {
                asked.append(box->text());
                box->button(QMessageBox::No)->click();
            });
        }
        QVERIFY(form->close());
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked[0].contains("first.htm"));
        QVERIFY(asked[1].contains("second.htm"));
    }

    void missingPageLeavesTheTabsAsTheyWere()
    {
        QVERIFY(form->openPageInTab(first));
        form->editor()->insertAt(QStringLiteral("a"), 0, 0);
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        QVERIFY(!form->openPageInTab(dir.filePath("missing.htm")));
        QCOMPARE(form->pageCount(), 1);
        QCOMPARE(form->document()->file(), first);
    }
};

DRAVIK_APP_TEST_MAIN(TestPageTabs)
#include "tst_pagetabs.moc"
