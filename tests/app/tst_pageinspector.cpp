// The page checks, actions list, completion and Ctrl+click in the main window.
#include "app/actionslist.h"
#include "app/codeeditor.h"
#include "app/findingspanel.h"
#include "app/mainwindow.h"
#include "app/pageinspector.h"
#include "app/settingsstore.h"
#include "apptest.h"
#include "preview/previewoptions.h"
#include "preview/previewpanel.h"
#include "preview/webtestsupport.h"
#include "testclientfolder.h"
#include "tools/imagegallery.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

namespace {

// Creates the missing folders first, then writes the file in full, replacing what was there. The
// file is closed when f goes out of scope, so a window opened or a check run after the call finds
// it complete. A failed QVERIFY returns from this helper only: the test is marked as failed, but
// the calling function goes on.
void writePage(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

// Drives a real main window. A test builds it with open() or by hand, puts a page in the editor or
// names one as an argument, and then waits for the findings, the actions or the title, as these
// come some time after an edit. cleanup() ends the window after each test, while the pages folder
// stays for the whole run, so files one test writes are still there for the next.
class TestPageInspector : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> form;
    // Not owned: both pointers are looked up inside the window and die with it. cleanup()
    // therefore sets them to null when it resets form. The editor is the one found when the window
    // opened and doesn't change when another page gets its own tab.
    CodeEditor *editor = nullptr;
    PageInspector *inspector = nullptr;
    // One folder for the whole run, removed with the test object. Its html folder is laid out like
    // a datapack, so that links between the pages can be resolved.
    QTemporaryDir pages;
    QString npcPage, chatPage, helpPage;

    // The preview is switched off before show(), so that a test that needs it shows it itself. An
    // earlier window must be gone before this is called: the assignment would build the new window
    // while the old one still lives, which is why a test that starts twice calls cleanup() in
    // between.
    void open(const QStringList &arguments)
    {
        form = std::make_unique<MainWindow>(arguments);
        form->action("showPreviewAtStartup")->setChecked(false);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        editor = form->findChild<CodeEditor *>();
        inspector = form->findChild<PageInspector *>();
        QVERIFY(editor && inspector);
        editor->setFocus();
    }

    // Polls the title for up to 8 seconds, since the page may appear after the call that asked for
    // it. The name need only be contained in the title. On a timeout only this helper returns, and
    // the test carries on with its next line.
    void waitForTitle(const QString &fileName)
    {
        QTRY_VERIFY_WITH_TIMEOUT(form->windowTitle().contains(fileName), 8000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString html = pages.filePath("html/merchant/");
        npcPage = html + "30001-1.htm";
        chatPage = html + "30001-2.htm";
        helpPage = pages.filePath("html/default/help.htm");
        writePage(npcPage,
                  "<html><body>Hello<br>\r\n"
                  "<a action=\"bypass -h npc_%objectId%_Chat 2\">More</a><br>\r\n"
                  "<a action=\"link default/help.htm\">Help</a><br>\r\n"
                  "<button value=\"Buy\" action=\"bypass -h npc_%objectId%_Buy 1\" width=75 height=21 "
                  "back=\"L2UI_CT1.Button_DF_Down\" fore=\"L2UI_CT1.button_df\">\r\n"
                  "</body></html>\r\n");
        writePage(chatPage, "<html><body>Second page</body></html>\r\n");
        writePage(helpPage, "<html><body>Help page</body></html>\r\n");
    }

    // Qt Test runs this after every test function, failed ones too, so it must cope with a window
    // that was never opened: hence the check for null. The modified flag is cleared first because
    // form.reset() destroys the editor along with the window.
    void cleanup()
    {
        if (editor)
            editor->setModified(false);
        form.reset();
        editor = nullptr;
        inspector = nullptr;
    }

    // The places in the panel count from 1. In the second line, <font color=" takes 13 characters,
    // so the # is at 2:14; the opening and closing b tags, both unknown, follow at 33 and 37.
    void findingsFollowTheRefresh()
    {
        open({});
        editor->selectAll();
        editor->replaceSelection(
            "<html><body>\r\n<font color=\"#FF0000\">Hi</font> <b>x</b>\r\n</body></html>");
        auto *panel = inspector->findingsPanel();
        QTRY_COMPARE_WITH_TIMEOUT(panel->topLevelItemCount(), 3, 6000);
        QCOMPARE(panel->topLevelItem(0)->text(0), QStringLiteral("2:14"));
        QCOMPARE(panel->topLevelItem(0)->text(3), QStringLiteral("colour"));
        QCOMPARE(panel->topLevelItem(1)->text(0), QStringLiteral("2:33"));
        QCOMPARE(panel->topLevelItem(2)->text(0), QStringLiteral("2:37"));
        // The text put in has 12 + 2 + 40 + 2 + 14 = 70 characters with its two CR LF. The label
        // says 72, which is two more: the size of a final CR LF, which the editor's text doesn't
        // hold.
        QCOMPARE(form->findChild<QLabel *>("pageLengthLabel")->text(), QStringLiteral("72 / 8,192"));

        // Double click: the caret goes to the finding.
        QTreeWidgetItem *item = panel->topLevelItem(1);
        // The row must be scrolled into view before its rectangle is taken, as the mouse events go
        // to a point in the viewport.
        panel->scrollToItem(item);
        const QPoint row = panel->visualItemRect(item).center();
        // The single click comes first because a Qt item view reports a double click only on the
        // row that was last pressed.
        QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(panel->viewport(), Qt::LeftButton, {}, row);
        int line = -1, index = -1;
        editor->getCursorPosition(&line, &index);
        QCOMPARE(line, 1);
        QCOMPARE(index, 32);
        QVERIFY(editor->hasFocus());

        // The finding is underlined, and its message shows on hover.
        const long at = editor->positionFromLineIndex(1, 13);
        // The indicator's number is the first one plus the value of the severity, so this asks for
        // the underline of a warning and no other. Index 13 is the #, the start of the finding;
        // index 2, asked for next, lies in the tag's name, outside it.
        QVERIFY(editor->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                      PageInspector::kFirstIndicator + int(Severity::Warning), at));
        QVERIFY(!editor->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                       PageInspector::kFirstIndicator + int(Severity::Warning),
                                       editor->positionFromLineIndex(1, 2)));
        // Sends the editor's own dwell signal with the position of the finding, so the test needs
        // no resting mouse pointer. The tooltip may come later, so its text is waited for.
        Q_EMIT editor->SCN_DWELLSTART(int(at), 10, 10);
        QTRY_VERIFY(QToolTip::text().contains("write the colour without #"));

        // Fixing the page clears the panel and the underline with the next refresh.
        editor->selectAll();
        editor->replaceSelection("<html><body>fine</body></html>");
        QTRY_COMPARE_WITH_TIMEOUT(panel->topLevelItemCount(), 0, 6000);
        QVERIFY(!editor->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                       PageInspector::kFirstIndicator + int(Severity::Warning), 13L));
    }

    // The notes of a finding below it; a double click on one goes to its place.
    // A saved page's links are looked for in its datapack.
    void findingsShowTheirNotesAndBrokenLinks()
    {
        // The page lies beside 30001-2.htm from initTestCase(), so its Chat 2 link is good. No
        // 30001-9.htm is ever written, which makes Chat 9 the one broken link; its finding is at
        // 6:12, the first character of the action's value.
        const QString page = pages.filePath("html/merchant/30001.htm");
        writePage(page, "<html><body>\r\n"
                        "<table width=200>\r\n"
                        "<tr><td>x\r\n"
                        "</table>\r\n"
                        "<a action=\"bypass -h npc_%objectId%_Chat 2\">More</a>\r\n"
                        "<a action=\"bypass -h npc_%objectId%_Chat 9\">Gone</a>\r\n"
                        "</body></html>\r\n");
        open({page});
        waitForTitle("30001.htm");
        auto *panel = inspector->findingsPanel();
        QTRY_COMPARE_WITH_TIMEOUT(panel->topLevelItemCount(), 2, 6000);
        QTreeWidgetItem *misnested = panel->topLevelItem(0);
        QCOMPARE(misnested->text(3), QStringLiteral("misnested-tag"));
        // One note for each tag that is open when </table> comes: table, tr and td. The last is
        // the td on the third line.
        QCOMPARE(misnested->childCount(), 3);
        QCOMPARE(misnested->child(0)->text(0), QStringLiteral("2:1"));
        QCOMPARE(misnested->child(0)->text(2), QStringLiteral("the <table> opened here"));
        QCOMPARE(panel->topLevelItem(1)->text(3), QStringLiteral("broken-link"));
        QCOMPARE(panel->topLevelItem(1)->text(0), QStringLiteral("6:12"));

        QTreeWidgetItem *note = misnested->child(2);
        // Scrolling to a note also expands the finding it belongs to. A note under a collapsed
        // finding has no rectangle to click on.
        panel->scrollToItem(note);
        const QPoint row = panel->visualItemRect(note).center();
        QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(panel->viewport(), Qt::LeftButton, {}, row);
        int line = -1, index = -1;
        editor->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
        QCOMPARE(index, 4); // the <td> left open
    }

    // Follows one entry of each kind through the list: its columns hold the label, the action, the
    // line counted from 1 and the page it leads to. The open button works on the current entry, so
    // it must change between enabled and disabled as the selection moves.
    void actionsListGoesToLinesAndOpensPages()
    {
        open({npcPage});
        waitForTitle("30001-1.htm");
        QTreeWidget *list = inspector->actionsList()->list();
        QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 3, 6000);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("More"));
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("bypass -h npc_%objectId%_Chat 2"));
        QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("2"));
        QCOMPARE(list->topLevelItem(0)->text(3), QStringLiteral("30001-2.htm"));
        QCOMPARE(list->topLevelItem(1)->text(3), QStringLiteral("help.htm"));
        QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("[Buy]"));
        QCOMPARE(list->topLevelItem(2)->text(3), QString()); // leads to no page

        // A double click goes to the line; a button's action leads to no page.
        inspector->panel()->setCurrentWidget(inspector->actionsList());
        // The rows have a usable place only once the list's tab is in front and laid out, so the
        // click has to wait for a viewport with some height.
        QTRY_VERIFY(list->isVisible() && list->viewport()->height() > 0);
        list->scrollToItem(list->topLevelItem(2));
        const QPoint row = list->visualItemRect(list->topLevelItem(2)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
        int line = -1, index = -1;
        editor->getCursorPosition(&line, &index);
        QCOMPARE(line, 3);
        QCOMPARE(list->currentItem(), list->topLevelItem(2));
        QPushButton *openButton = inspector->actionsList()->openButton();
        QVERIFY(!openButton->isEnabled());

        list->setCurrentItem(list->topLevelItem(1));
        QVERIFY(openButton->isEnabled());
        openButton->click();
        waitForTitle("help.htm");
        // In a tab of its own, beside the page that leads to it.
        QCOMPARE(form->pageCount(), 2);
        // Asks the window for its editor, as the member still points to the one found at the
        // start, which holds the first page.
        QCOMPARE(form->editor()->documentLines(), QStringList{"<html><body>Help page</body></html>"});
    }

    // The first link of the page, Chat 2, must open 30001-2.htm.
    void ctrlClickInThePreviewOpensThePage()
    {
        open({npcPage});
        waitForTitle("30001-1.htm");
        auto *panel = form->findChild<PreviewPanel *>();
        panel->show();
        PreviewHost *browser = panel->browser();
        // Two waits, since having the text isn't enough: the browser must first hold the page, and
        // the link must then be laid out. Until its centre has a place above 0 there is nothing to
        // click on.
        QTRY_VERIFY_WITH_TIMEOUT(browser->html().contains("Chat 2"), 8000);
        QTRY_VERIFY_WITH_TIMEOUT(WebTest::centreOf(browser, "a").x() > 0, 8000);
        // Set up before the click, so that a plain action signal sent along with the Ctrl+click
        // would be counted.
        QSignalSpy plainClicks(browser, &PreviewHost::actionClicked);
        QVERIFY(WebTest::clickUntil(
            browser, QStringLiteral("a"), 0,
            [&] {
                return QTest::qWaitFor([&] { return form->windowTitle().contains("30001-2.htm"); }, 4000);
            },
            Qt::ControlModifier));
        QCOMPARE(plainClicks.count(), 0); // no "Action clicked" box on the way
    }

    // The page's own settings apply in the panel as on the command line: the
    // nearest .dravikcheck and the comments that hide the next line's findings.
    void findingsFollowThePagesSettings()
    {
        const QString page = pages.filePath("settings/sub/page.htm");
        // Placed one folder above the page, so it applies only if the search goes up. It raises
        // colour to an error and hides the texture l2iu.Nope. The comment in the page hides both i
        // tags on the line below it, which leaves the colour and the two b tags: three findings.
        writePage(pages.filePath("settings/.dravikcheck"), "error colour\nignore missing-texture\n");
        writePage(page, "<html><body>\r\n"
                        "<font color=\"#FF0000\">Hi</font> <b>x</b>\r\n"
                        "<!-- dravik-check: ignore unknown-tag -->\r\n"
                        "<i>y</i> <img src=\"l2iu.Nope\" width=1 height=1>\r\n"
                        "</body></html>\r\n");
        open({page});
        waitForTitle("page.htm");
        auto *panel = inspector->findingsPanel();
        QTRY_COMPARE_WITH_TIMEOUT(panel->topLevelItemCount(), 3, 6000);
        QCOMPARE(panel->topLevelItem(0)->text(3), QStringLiteral("colour"));
        QCOMPARE(panel->topLevelItem(0)->text(1), QStringLiteral("error"));
        QCOMPARE(panel->topLevelItem(1)->text(0), QStringLiteral("2:33"));
        QCOMPARE(panel->topLevelItem(2)->text(0), QStringLiteral("2:37"));

        // The nearer file wins once it is there.
        writePage(pages.filePath("settings/sub/.dravikcheck"), "ignore unknown-tag\n");
        // The space is only there to change the page, so that it is checked again with the new
        // file. The two settings files aren't merged: colour is a warning again, and the missing
        // texture, no longer ignored, comes back.
        editor->append(" ");
        QTRY_COMPARE_WITH_TIMEOUT(panel->topLevelItemCount(), 2, 6000);
        QCOMPARE(panel->topLevelItem(0)->text(1), QStringLiteral("warning"));
        QCOMPARE(panel->topLevelItem(1)->text(3), QStringLiteral("missing-texture"));

        // The server's own texture package is no finding.
        writePage(pages.filePath("settings/sub/.dravikcheck"), "ignore unknown-tag\npackages L2IU\n");
        // The package is declared in capitals while the page writes l2iu, so the names must match
        // whatever their case. With it declared, only the colour finding is left.
        editor->append(" ");
        QTRY_COMPARE_WITH_TIMEOUT(panel->topLevelItemCount(), 1, 6000);
        QCOMPARE(panel->topLevelItem(0)->text(3), QStringLiteral("colour"));
    }

    // The page names two textures that don't exist. The unknown package l2iu is reported from the
    // start; L2UI.Nope, in a known package, only once there is a folder to look in. It stands
    // first in the page, so its finding then moves to the top.
    void clientTexturesFolderMakesMissingTexturesWarnings()
    {
        QTemporaryDir textures;
        writePage(textures.filePath("l2ui/SquareGray.png"), "");
        open({});
        editor->selectAll();
        editor->replaceSelection("<html><body><img src=\"L2UI.Nope\" width=1 height=1>"
                                 "<img src=\"l2iu.x\" width=1 height=1></body></html>");
        auto *panel = inspector->findingsPanel();
        // Without a client or its textures, nothing is said of L2UI.Nope.
        QTRY_COMPARE_WITH_TIMEOUT(panel->topLevelItemCount(), 1, 6000);
        QVERIFY(panel->topLevelItem(0)->text(2).contains(
            u"\"l2iu\" is not a package the client is known to have"));

        // The answer must be in place before the click, because the dialog opens from within
        // click().
        AppTest::answerNext<QFileDialog>([&](QFileDialog *dialog) {
            dialog->setDirectory(textures.path());
            // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the
            // call through the base class still runs the file dialog's own version.
            static_cast<QDialog *>(dialog)->accept();
        });
        form->findChild<QToolButton *>("clientTexturesButton")->click();
        QCOMPARE(inspector->clientTexturesFolder(), textures.path());
        editor->append(" ");
        QTRY_COMPARE_WITH_TIMEOUT(panel->topLevelItemCount(), 2, 6000);
        QVERIFY(panel->topLevelItem(0)->text(2).contains(
            u"The client textures folder has no texture \"L2UI.Nope\""));

        // One folder for the checks and the preview, kept for the next start.
        QCOMPARE(PreviewOptions::clientTexturesFolder(), textures.path());
        QCOMPARE(SettingsStore::readPreviewSettings().clientTexturesFolder, textures.path());
        // The first window must be gone, so that the second shows what a new start reads. Calling
        // cleanup() by hand also clears the old pointers before open() sets them again.
        cleanup();
        open({});
        QCOMPARE(inspector->clientTexturesFolder(), textures.path());
        SettingsStore::PreviewSettings settings = SettingsStore::readPreviewSettings();
        // The stored setting and the value in PreviewOptions both outlive the window. Both are put
        // back, or the tests that follow would check their pages against this test's folder.
        settings.clientTexturesFolder.clear();
        QVERIFY(SettingsStore::writePreviewSettings(settings));
        PreviewOptions::setClientTexturesFolder(QString());
    }

    // A client named on the command line: its names are offered, a package
    // at a time, and a name it lacks is a warning.
    void clientTextures()
    {
        QTemporaryDir client;
        QVERIFY(TestClientFolder::write(
            client.path(),
            {{"L2UI_CT1", "Windows", "Windows_DF_TooltipBG", TestClientFolder::picture(8, 8, 1)},
             {"L2UI_CT1", "Button", "Button_DF_Small", TestClientFolder::picture(8, 8, 2)},
             {"Interface", "", "Panel", TestClientFolder::picture(8, 8, 3)}}));
        // Repeats the steps of open() by hand, because the client folder goes in as a second
        // argument that open() doesn't pass on.
        form = std::make_unique<MainWindow>(QStringList(), client.path());
        form->action("showPreviewAtStartup")->setChecked(false);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        editor = form->findChild<CodeEditor *>();
        inspector = form->findChild<PageInspector *>();
        editor->setFocus();
        editor->selectAll();
        editor->replaceSelection("<html><body>\r\n\r\n</body></html>");
        editor->setCursorPosition(1, 0);

        QTest::keyClicks(editor, "<img src=\"");
        QVERIFY(editor->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
        QTest::keyClicks(editor, "l2ui_ct");
        QTest::keyClick(editor, Qt::Key_Tab); // the package, and at once its textures
        // What was typed in small letters is replaced by the package's own spelling, and the dot
        // is added with it. trimmed() takes off the line end that text() returns with the line.
        QCOMPARE(editor->text(1).trimmed(), QStringLiteral("<img src=\"L2UI_CT1."));
        QTRY_VERIFY(editor->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
        QTest::keyClicks(editor, "win");
        QTest::keyClick(editor, Qt::Key_Tab);
        // The group Windows, given when the client was written, is no part of the name: a texture
        // is its package, a dot and its own name.
        QCOMPARE(editor->text(1).trimmed(), QStringLiteral("<img src=\"L2UI_CT1.Windows_DF_TooltipBG"));

        // Finishes the first image and adds a second from a package the client has, under a name
        // it lacks. The single finding expected thus also shows that the completed name is
        // accepted.
        QTest::keyClicks(editor, "\" width=8 height=8><img src=\"Interface.Nope\" width=8 height=8>");
        auto *panel = inspector->findingsPanel();
        form->refreshPreview();
        QTRY_COMPARE_WITH_TIMEOUT(panel->topLevelItemCount(), 1, 6000);
        QVERIFY(panel->topLevelItem(0)->text(2).contains(u"The client has no texture \"Interface.Nope\""));

        // The gallery, made when first asked for, shows the same client.
        const auto galleries = [] {
            // Counts over the whole application, so a gallery left behind by another window would
            // show up too. The cast gives null for other widgets, so its result serves as the
            // condition.
            return std::ranges::count_if(QApplication::topLevelWidgets(), [](const QWidget *w) {
                return qobject_cast<const ImageGallery *>(w);
            });
        };
        QCOMPARE(galleries(), 0);
        form->action("insertImage")->trigger();
        ImageGallery *gallery = form->imageGallery();
        QVERIFY(gallery->isVisible());
        auto *packages = gallery->findChild<QComboBox *>(QStringLiteral("clientLibraryList"));
        QVERIFY(packages);
        QVERIFY(packages->findText(QStringLiteral("L2UI_CT1")) >= 0);
        QCOMPARE(galleries(), 1);
        gallery->hide();
    }

    // Builds one line step by step, each part starting from what the last completion left: the
    // tag, an attribute, a texture name and a colour. The keys go to the editor one at a time, so
    // the list narrows as it would for a user.
    void completion()
    {
        open({});
        editor->selectAll();
        editor->replaceSelection("<html><body>\r\n\r\n</body></html>");
        editor->setCursorPosition(1, 0);
        QTest::keyClick(editor, '<');
        QVERIFY(editor->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
        QTest::keyClicks(editor, "tab");
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(editor->text(1).trimmed(), QStringLiteral("<table"));

        // Attributes inside a tag, asked for with Ctrl+Space.
        QTest::keyClick(editor, ' ');
        QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(editor->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
        QTest::keyClicks(editor, "backg");
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(editor->text(1).trimmed(), QStringLiteral("<table background"));

        // Texture names after ="; the shipped pictures are offered.
        QTest::keyClicks(editor, "=\"");
        QVERIFY(editor->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
        QTest::keyClicks(editor, "l2ui.squareg");
        QTest::keyClick(editor, Qt::Key_Tab);
        // The entry replaces the typed l2ui.squareg as a whole; it doesn't just add the missing
        // letters, or the small ones would remain.
        QCOMPARE(editor->text(1).trimmed(), QStringLiteral("<table background=\"L2UI.SquareGray"));

        // LEVEL in color=.
        editor->setCursorPosition(1, editor->text(1).trimmed().size());
        QTest::keyClicks(editor, "\"><tr><td><font color=");
        QVERIFY(editor->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
        // Nothing has been typed after the equals sign, so Tab takes the entry the list has
        // selected on opening.
        QTest::keyClick(editor, Qt::Key_Tab);
        QVERIFY2(editor->text(1).trimmed().endsWith("<font color=LEVEL"), qPrintable(editor->text(1)));
    }

    // The list closes once what is typed can no longer be one of its
    // entries: a tag written out in full, a value closed by its quote. Enter
    // then breaks the line instead of taking an entry.
    void completionClosesWhenNothingMatches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("tag closed") << "<br>";
        QTest::newRow("text after a tag") << "<br>Hello";
        QTest::newRow("unknown tag") << "<zz";
        QTest::newRow("value closed") << "<img src=\"L2UI.SquareGray\"";
    }

    // Each text is typed key by key, so a list may open on the way and must be closed by the last
    // key. Enter then turns three lines into four, with the typed text unchanged; an open list
    // would take the key for one of its entries.
    void completionClosesWhenNothingMatches()
    {
        QFETCH(QString, typed);
        open({});
        editor->selectAll();
        editor->replaceSelection("<html><body>\r\n\r\n</body></html>");
        editor->setCursorPosition(1, 0);
        QTest::keyClicks(editor, typed);
        QVERIFY(!editor->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(editor->documentLines(), (QStringList{"<html><body>", typed, "", "</body></html>"}));
    }

    // Enter accepts the chosen entry as Tab does, and adds no line; without
    // a list it breaks the line again.
    void enterAcceptsCompletion()
    {
        open({});
        editor->selectAll();
        editor->replaceSelection("<html><body>\r\n\r\n</body></html>");
        editor->setCursorPosition(1, 0);
        QTest::keyClick(editor, '<');
        QVERIFY(editor->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
        QTest::keyClicks(editor, "tab");
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!editor->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
        // Still three lines: the first Enter went to the list and only completed the tag. The
        // second, with the list closed, adds the fourth.
        QCOMPARE(editor->documentLines(), (QStringList{"<html><body>", "<table", "</body></html>"}));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(editor->documentLines(), (QStringList{"<html><body>", "<table", "", "</body></html>"}));
    }
};

DRAVIK_APP_TEST_MAIN(TestPageInspector)
#include "tst_pageinspector.moc"
