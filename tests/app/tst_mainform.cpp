// The main window: start-up state, title, change handling and the refresh
// cycle, word wrap against the window width, the menu, the line-break
// commands, bookmarks and editing commands.
#include "app/codeeditor.h"
#include "app/mainform.h"
#include "apptest.h"
#include "preview/cviewform.h"
#include "preview/previewhost.h"
#include "text/codepage.h"
#include "tools/search/searchcontroller.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>

// Drives the main window with key presses, menu actions and direct editor calls, then checks the
// title, the preview flag, the action states and the editor's text. QTest runs init and cleanup
// around each test and each data row, so every run starts from a newly built window. The slots
// ending in _data run before init, while form is still empty, and so must not touch it; their rows
// reach the slot of the same name through QFETCH. Checks written with QTRY_ keep the event loop
// running until the value arrives, while the plain ones demand it at once.
class TestMainForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<TMainForm> form;

    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(form->SynEdit1, c.toLatin1());
    }

private Q_SLOTS:
    // The startup option is unchecked between construction and show(), so the window first appears
    // with it off. Focus is set after the window is exposed, since the key tests send their events
    // to the editor.
    void init()
    {
        form = std::make_unique<TMainForm>();
        form->action("Showprewiewwindowatstartup1")->setChecked(false);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->SynEdit1->setFocus();
    }
    void cleanup()
    {
        // The document is marked as unmodified before the window goes, so that no window is
        // destroyed with changes still pending.
        form->SynEdit1->setModified(false);
        form.reset();
    }

    void startState()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Tervan Dravik Dev Tools - [unnamed.htm]"));
        QCOMPARE(form->CurrentFile, QStringLiteral("unnamed.htm"));
        QVERIFY(!form->SynEdit1->isModified());
        QCOMPARE(form->SynEdit1->documentLines().size(), 5);
        // The tab bar counts from 0, so this is the second tab; the page that belongs to it is
        // checked by object name.
        QCOMPARE(form->findChild<QTabBar *>("JvTabBar1")->currentIndex(), 1);
        QCOMPARE(form->findChild<QStackedWidget *>("JvPageList1")->currentWidget()->objectName(),
                 QStringLiteral("JvStandardPage1"));
        QVERIFY(!form->IsExtendedMode());
    }

    void firstKeystrokeMarksTitle()
    {
        QTest::keyClick(form->SynEdit1, Qt::Key_End);
        QTest::keyClick(form->SynEdit1, 'x');
        // The star stands inside the bracket, and the plain compare demands it right after the
        // key, without waiting for the refresh.
        QCOMPARE(form->windowTitle(), QStringLiteral("Tervan Dravik Dev Tools - [unnamed.htm*]"));
        QVERIFY(form->PreviewOutdated);
    }

    void refreshWaitsForPauseInTyping()
    {
        const PreviewHost *browser = form->WebBrowser1;
        // Each key must restart the delay. The pauses add up to 3.6 seconds, so a delay counted
        // from the first key alone would run out inside the loop if it were shorter than that.
        // After the last key the refresh has the 1.2 second pause and up to 4 more seconds.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(form->SynEdit1, 'a');
            QTest::qWait(1200);
            QVERIFY2(form->PreviewOutdated, "refreshed while typing with short pauses");
            QVERIFY(!browser->html().contains("aaa"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!form->PreviewOutdated, 4000);
        QVERIFY(browser->html().contains("aaa"));
    }

    void previewBrowsersReceiveThePage()
    {
        QVERIFY(form->WebBrowser1->html().contains("Your message here..."));
        QVERIFY(form->WebBrowser1->html().contains("<style type=\"text/css\">"));
        QCOMPARE(form->PrevCForm->webBrowser1()->html(), form->WebBrowser1->html());
        // The second browser gets the same page with one break tag in front, so a change to the
        // shared page shows up in both compares.
        QCOMPARE(form->PrevCForm->webBrowser2()->html(), "<br>" + form->WebBrowser1->html());
    }

    void wordWrapFollowsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<bool>("enabled");
        // 1650 is the widest window that still allows wrapping. One pixel more turns wrapping off
        // and disables the entry, but leaves its check mark alone.
        QTest::newRow("1650 checked") << 1650 << true << true << true;
        QTest::newRow("1650 clear") << 1650 << false << false << true;
        QTest::newRow("1651 checked") << 1651 << true << false << false;
    }
    void wordWrapFollowsWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, checked);
        QFETCH(bool, wraps);
        QFETCH(bool, enabled);
        QAction *wrap = form->action("Wordwrap1");
        wrap->setChecked(checked);
        // resize() takes the size without the window frame, while the limit is tested against the
        // width with it. With a frame that adds 16 pixels, the row for 1651 asks for 1635.
        form->resize(width - (form->frameGeometry().width() - form->width()), 800);
        QTRY_COMPARE(form->frameGeometry().width(), width);
        QTRY_COMPARE(form->SynEdit1->wrapMode() != QsciScintilla::WrapNone, wraps);
        QTRY_COMPARE(wrap->isEnabled(), enabled);
        // The wrap mode is compared again after the entry's state has settled, so a late change to
        // the entry cannot undo it unnoticed.
        QTRY_COMPARE(form->SynEdit1->wrapMode() != QsciScintilla::WrapNone, wraps);
        QCOMPARE(wrap->isChecked(), checked);
        // Narrowed again, word wrap follows the check mark once more.
        form->resize(1200, 800);
        QTRY_COMPARE(form->SynEdit1->wrapMode() != QsciScintilla::WrapNone, checked);
    }

    void menuEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("save as") << "Saveas1" << "Save As..." << "Ctrl+F2" << true;
        // Qt shows the text after a tab in a menu caption in the shortcut column. The action's own
        // shortcut stays empty, so Ctrl+F2 belongs to Save As alone and is not ambiguous.
        QTest::newRow("automatic shows Ctrl+F2 only") << "Automaticlowestfree1"
                                                      << "Automatic (lowest free)\tCtrl+F2" << "" << true;
        QTest::newRow("next bookmark disabled") << "Gotonextbookmark1" << "Go to next bookmark" << "F2" << false;
        QTest::newRow("bookmark 10") << "Bookmark12" << "Bookmark 10" << "Ctrl+0" << true;
        // The tenth bookmark has the digit 0 in its key and the number 0 in the editor, which the
        // bookmarks test relies on.
        QTest::newRow("set bookmark 10") << "SetBookmark0" << "Set/unset Bookmark 10" << "Ctrl+Shift+0" << true;
        QTest::newRow("tutorial") << "PreviewTutorial1" << "Preview as Tutorial" << "Ctrl+F11" << false;
        QTest::newRow("enter") << "Nextlinereturn1" << "Next line (return)" << "Return" << true;
        QTest::newRow("todo") << "oDo1" << "Build in ToDo tool" << "Alt+T" << true;
        QTest::newRow("print") << "Print1" << "Print" << "Ctrl+P" << false;
        QTest::newRow("prewiew") << "Showprewiewwindowatstartup1" << "Show prewiew window at startup" << "" << true;
    }
    void menuEntries()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, keys);
        QFETCH(bool, enabled);
        QAction *a = form->action(name);
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->shortcut().toString(), keys);
        QCOMPARE(a->isEnabled(), enabled);
    }

    void designTimeChecks()
    {
        // The action's name is passed as the message too, so a failure inside the loop tells which
        // entry was wrong.
        for (const char *on : {"Inactivepreviewtransparent1", "Enableplugins1", "DefaultMode1", "Previewalwaysontop1"})
            QVERIFY2(form->action(on)->isChecked(), on);
        for (const char *off : {"Wordwrap1", "ShowNPCChatpreviewinSourceEditor1", "ExtendedMode1"})
            QVERIFY2(!form->action(off)->isChecked(), off);
    }

    void contextMenuSharesActions()
    {
        auto *popup = form->findChild<QMenu *>("JvEditorPopup");
        QVERIFY(popup);
        QStringList names;
        for (QAction *a : popup->actions()) {
            if (!a->isSeparator())
                names << a->objectName();
        }
        // The order counts as well as the names; separators were left out above, so moving one
        // does not fail this compare.
        QCOMPARE(names, (QStringList{"New1", "Newinneweditor1", "Open1", "Openinnewwindow1", "Save1", "Saveas1",
                                     "Undo1", "Cut1", "Copy1", "Paste1", "Delete1", "Selectall1"}));
        // selectAll(false) removes the selection. The entry's state is awaited both times, because
        // it need not change within the call that changes the selection.
        form->SynEdit1->selectAll(false);
        QTRY_VERIFY(!form->action("Cut1")->isEnabled());
        form->SynEdit1->setSelection(0, 0, 0, 3);
        QTRY_VERIFY(form->action("Cut1")->isEnabled());
    }

    void enterReplacesSelectionWithoutIndent()
    {
        // Columns 0 and 1 are the blanks and the seven characters of the tag fill 2 to 8, so the
        // selection ends at 9. A single undo must bring back the tag and remove the line break.
        form->SynEdit1->setSelection(1, 2, 1, 9); // "<title>" on an indented line
        QTest::keyClick(form->SynEdit1, Qt::Key_Return);
        QCOMPARE(form->SynEdit1->documentLine(1), QStringLiteral("  "));
        QCOMPARE(form->SynEdit1->documentLine(2), QStringLiteral("Your dialog title...</title>"));
        int line, index;
        form->SynEdit1->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
        QCOMPARE(index, 0);
        QVERIFY(!form->SynEdit1->hasSelectedText());
        form->SynEdit1->undo();
        QCOMPARE(form->SynEdit1->documentLine(1), QStringLiteral("  <title>Your dialog title...</title>"));
    }

    void shiftAndCtrlEnterInsertBreakTags()
    {
        // The caret moves behind each tag: 6 for the body tag, plus 5 is 11, plus 4 is the 15
        // checked below. The undo takes back the second tag and keeps the first.
        form->SynEdit1->setCursorPosition(2, 6); // end of "<body>"
        QTest::keyClick(form->SynEdit1, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(form->SynEdit1->documentLine(2), QStringLiteral("<body><br1>"));
        QTest::keyClick(form->SynEdit1, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(form->SynEdit1->documentLine(2), QStringLiteral("<body><br1><br>"));
        int line, index;
        form->SynEdit1->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
        QCOMPARE(index, 15);
        form->SynEdit1->undo();
        QCOMPARE(form->SynEdit1->documentLine(2), QStringLiteral("<body><br1>"));
    }

    void centerWrapsSelection()
    {
        form->SynEdit1->setSelection(0, 0, 1, 4);
        form->action("Center3")->trigger();
        QCOMPARE(form->SynEdit1->documentLine(0), QStringLiteral("<center><html>"));
        QCOMPARE(form->SynEdit1->documentLine(1), QStringLiteral("  <t</center>itle>Your dialog title...</title>"));
    }

    void bookmarks()
    {
        form->SynEdit1->setCursorPosition(3, 0);
        QTest::keyClick(form->SynEdit1, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form->SynEdit1->bookmarkLine(3), 3);
        QVERIFY(form->SynEdit1->markersAtLine(3) & (1 << (CodeEditor::kBookmarkMarker + 3)));
        QTest::keyClick(form->SynEdit1, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form->SynEdit1->bookmarkLine(3), -1);

        form->SynEdit1->setCursorPosition(4, 0);
        form->action("SetBookmark0")->trigger();
        form->SynEdit1->setCursorPosition(0, 0);
        QTest::keyClick(form->SynEdit1, Qt::Key_0, Qt::ControlModifier);
        int line, index;
        form->SynEdit1->getCursorPosition(&line, &index);
        QCOMPARE(line, 4);
        form->action("Automaticlowestfree1")->trigger(); // bookmark 0 is taken: 1 is the lowest free
        QCOMPARE(form->SynEdit1->bookmarkLine(1), 4);
    }

    void editingCommandsRaiseOutdated()
    {
        // The flag is lowered by hand to tell the two commands apart: selecting leaves it down,
        // while copying raises it although the text stays the same.
        form->PreviewOutdated = false;
        form->action("Selectall1")->trigger();
        QVERIFY(!form->PreviewOutdated);
        QVERIFY(form->SynEdit1->hasSelectedText());
        QTRY_VERIFY(form->action("Copy1")->isEnabled());
        form->action("Copy1")->trigger();
        QVERIFY(form->PreviewOutdated);
        QVERIFY(QApplication::clipboard()->text().contains("<html>"));
    }

    void pasteLeavesTitleToTheRefresh()
    {
        QApplication::clipboard()->setText("PASTED");
        form->SynEdit1->setCursorPosition(0, 0);
        QTRY_VERIFY(form->action("Paste1")->isEnabled());
        form->action("Paste1")->trigger();
        QVERIFY(form->SynEdit1->documentLine(0).startsWith("PASTED"));
        // Unlike a typed key, pasting does not star the title at once; the flag is up and the
        // refresh timer is already running.
        QCOMPARE(form->windowTitle(), QStringLiteral("Tervan Dravik Dev Tools - [unnamed.htm]"));
        QVERIFY(form->PreviewOutdated);
        QVERIFY(form->PreviewRefresh->isActive());
    }

    void showPanelFromViewMenu()
    {
        auto *panel = form->findChild<QWidget *>("Panel1");
        auto *bevel = form->findChild<QWidget *>("JvBevel2");
        // The width is taken before the panel opens, so the last check can demand that hiding the
        // panel gives back exactly the space it took.
        const int editorWidth = form->SynEdit1->width();
        form->action("ShowNPCChatpreviewinSourceEditor1")->trigger();
        QVERIFY(panel->isVisible());
        QVERIFY(bevel->isVisible());
        QCOMPARE(panel->width(), 351);
        QTRY_VERIFY(form->SynEdit1->width() < editorWidth);
        form->action("ShowNPCChatpreviewinSourceEditor1")->trigger();
        QVERIFY(!panel->isVisible());
        QVERIFY(!bevel->isVisible());
        QTRY_COMPARE(form->SynEdit1->width(), editorWidth);
    }

    void findNextBeforeAnySearchSaysFinished()
    {
        // The answer is arranged before the key press, since the message box comes up while the
        // key is being handled.
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        QTest::keyClick(form->SynEdit1, Qt::Key_F3);
        QCOMPARE(AppTest::lastDialogText(), QStringLiteral("Finished searching through document."));
    }

    void replaceRunIsHandledAsAChange()
    {
        form->SynEdit1->setText("a\r\nneedle\r\nneedle");
        form->SynEdit1->setModified(false);
        form->PreviewOutdated = true;
        // Calling the refresh directly brings the title in line with the unmodified text, so the
        // star checked at the end must come from the replace run.
        form->PreviewRefreshTimer();
        QVERIFY(!form->windowTitle().endsWith("*]"));
        form->Search->settings().SearchText = "needle";
        form->Search->settings().ReplaceText = "pin";
        AppTest::answerNext<QDialog>([](QDialog *d) {
            if (auto *all = d->findChild<QAbstractButton *>(QStringLiteral("btnReplaceAll")))
                all->click();
        });
        form->Search->RunSearch(true, false);
        QCOMPARE(form->SynEdit1->documentLines(), (QStringList{"a", "pin", "pin"}));
        QVERIFY(form->SynEdit1->isModified());
        QTRY_VERIFY(form->windowTitle().endsWith("*]"));
        QVERIFY(form->PreviewOutdated);
    }

    void textEncodingMenuSetsCodePage()
    {
        auto *menu = form->findChild<QMenu *>("TextEncoding1");
        QVERIFY(menu);
        QVERIFY(menu->actions().size() >= 9);
        form->findChild<QAction *>("Encoding_windows-1251")->trigger();
        QCOMPARE(CodePage::current(), QStringLiteral("windows-1251"));
        QVERIFY(form->findChild<QAction *>("Encoding_windows-1251")->isChecked());
        // The code page is read apart from the window, so the test ends on windows-1252 instead of
        // leaving windows-1251 behind.
        form->findChild<QAction *>("Encoding_windows-1252")->trigger();
        QCOMPARE(CodePage::current(), QStringLiteral("windows-1252"));
    }

    void extendedModeNewUsesChatTemplate()
    {
        form->action("ExtendedMode1")->trigger();
        QVERIFY(form->IsExtendedMode());
        form->action("New1")->trigger();
        // The chat template has 52 lines against the 5 of the normal starting page, so the count
        // tells which one was loaded.
        QCOMPARE(form->SynEdit1->documentLines().size(), 52);
        QVERIFY(!form->SynEdit1->isModified());
    }
};

// The class is declared in a .cpp file, so the moc output must be included below it; otherwise the
// code that Q_OBJECT declares would be undefined.
DRAVIK_APP_TEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
