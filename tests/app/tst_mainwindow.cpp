// The main window: start-up state, title, change handling and the refresh
// cycle, word wrap against the window width, the menu, the line-break
// commands, bookmarks and editing commands.
#include "app/codeeditor.h"
#include "app/dialogs/editorsettings.h"
#include "app/idlecaret.h"
#include "app/mainwindow.h"
#include "apptest.h"
#include "editorreadback.h"
#include "preview/previewhost.h"
#include "preview/previewwindow.h"
#include "text/codepage.h"
#include "todo/todostore.h"
#include "tools/search/searchcontroller.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>

class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> form;

    // Each character goes out as a separate key click, so the editor handles it as typing.
    // toLatin1() gives 0 for a character outside Latin-1, so the text must stay within that range.
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(form->editor(), c.toLatin1());
    }

private Q_SLOTS:
    // The startup option is cleared while the window is still hidden, and the focus is set once it
    // is exposed. If the exposure check fails, QTest skips the test itself.
    void init()
    {
        form = std::make_unique<MainWindow>();
        form->action("showPreviewAtStartup")->setChecked(false);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->editor()->setFocus();
    }
    void cleanup()
    {
        // Resetting the modified flag first means the window is destroyed with no unsaved change,
        // whatever the test typed.
        form->editor()->setModified(false);
        form.reset();
    }

    // The toolbar: its buttons in groups, each running its menu entry.
    void toolbarButtonsRunTheirMenuEntries()
    {
        auto *bar = form->findChild<QToolBar *>("toolBar");
        QVERIFY(bar);
        QStringList captions;
        for (QAction *a : bar->actions())
            captions.append(a->isSeparator() ? QStringLiteral("|") : a->iconText());
        // Only the button itself is dropped. The separator in front of it stays in the list, which
        // is why the expected text ends with a bar.
        captions.removeLast(); // the colour button
        QCOMPARE(captions.join(u' '),
                 QStringLiteral("New editor New | Open... Save Save as | Cut Copy Paste | All | Find Next... "
                                "Prev... | Replace | [Chat] [Community] | ToDo Image |"));

        form->editor()->setText(QStringLiteral("<html>text</html>"));
        auto *all = bar->findChild<QToolButton *>("selectAllToolButton");
        QVERIFY(all);
        // The click goes to the button rather than to its action, so the link between the two is
        // tested as well.
        all->click();
        QCOMPARE(form->editor()->selectedText(), QStringLiteral("<html>text</html>"));
        auto *copy = bar->findChild<QToolButton *>("copyToolButton");
        QVERIFY(copy);
        // The clipboard is emptied first, so text left there by an earlier test cannot make the
        // copy check pass.
        QApplication::clipboard()->clear();
        copy->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("<html>text</html>"));
    }

    // The settings are one value: a new editor shows the design, the
    // window's value reaches every open page and every page opened later,
    // and the widgets show exactly that value.
    void editorSettingsAreOneValue()
    {
        CodeEditor fresh;
        // The widget reports the standard keystrokes, so they are filled in before the compare.
        // The window's own value is compared below with designSettings() as it comes, without that
        // step.
        EditorSettings design = CodeEditor::designSettings();
        design.keystrokes = EditorSettings::standardKeystrokes();
        QVERIFY(!design.keystrokes.isEmpty());
        QVERIFY(readEditorSettings(&fresh) == design);
        QVERIFY(form->editorSettings() == CodeEditor::designSettings());

        QTemporaryDir dir;
        const QString first = dir.filePath("first.htm"), second = dir.filePath("second.htm");
        // Each file object ends with its turn of the loop, which closes the file and writes it out
        // before the window opens it.
        for (const QString &path : {first, second}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<html><body>page</body></html>\r\n");
        }
        QVERIFY(form->openPageInTab(first));
        // The new value differs from the design in a number, a flag, a colour and a key, so a
        // setting of one kind that is not passed on shows up. Element 0 may be changed because the
        // list was checked above not to be empty.
        EditorSettings chosen = form->editorSettings();
        chosen.tabWidth = 7;
        chosen.caretLineVisible = false;
        chosen.gutterColour = QColor(0x12, 0x34, 0x56);
        chosen.keystrokes = EditorSettings::standardKeystrokes();
        chosen.keystrokes[0].alternateKey = QKeyCombination(Qt::CTRL | Qt::Key_J).toCombined();
        // The first page is already open here and the second is opened afterwards, so the two
        // compares cover both ways in which an editor gets the value.
        form->setEditorSettings(chosen);
        QVERIFY(readEditorSettings(form->editor()) == chosen);
        QVERIFY(form->openPageInTab(second));
        QVERIFY(form->editor() != &fresh);
        QVERIFY(readEditorSettings(form->editor()) == chosen);
        // Going back to the design must undo the choices: the tab width returns from 7 to 2, and
        // the changed key gives way to the standard list.
        form->setEditorSettings(CodeEditor::designSettings());
        QCOMPARE(readEditorSettings(form->editor()).tabWidth, 2);
        QCOMPARE(readEditorSettings(form->editor()).keystrokes, EditorSettings::standardKeystrokes());
    }

    // An idle editor draws nothing: the caret stops blinking, and the next
    // key brings the blinking back at the period the editor settings chose.
    void idleCaretStopsBlinking()
    {
        CodeEditor *editor = form->editor();
        auto *idle = editor->findChild<IdleCaret *>();
        QVERIFY(idle);
        // Scintilla gives the period in milliseconds, and 0 means a caret that does not blink. The
        // value must be above 0 here, or resting could not be told from blinking.
        const long period = editor->SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD);
        QVERIFY(period > 0);
        // The short idle time keeps the waits below brief.
        idle->setIdleTime(50);
        QTRY_VERIFY(idle->isResting());
        QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD), 0L);
        type("a");
        // The period must be back as soon as the key has been handled, so this compare does not
        // wait.
        QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD), period);
        QTRY_VERIFY(idle->isResting());

        // A period chosen in the settings while resting is the one that comes back.
        EditorSettings settings = form->editorSettings();
        // The line above waited for the caret to rest, so the new period arrives while the one in
        // the editor is 0. The editor must not take that 0, nor the earlier period, as the one to
        // restore.
        settings.caretBlinkPeriod = 700;
        form->setEditorSettings(settings);
        QTRY_VERIFY(idle->isResting());
        // A mouse click must wake the caret just as a key does.
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD), 700L);
    }

    // The document's lines, read in one piece, split where the editor
    // splits them: every line-end style, mixed, and characters of any width.
    void documentLinesSplitAsTheEditorDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("one line") << QStringLiteral("<html>");
        QTest::newRow("crlf, final break") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("lf, no final break") << QStringLiteral("a\n\nb");
        QTest::newRow("lone cr") << QStringLiteral("a\rb\r");
        // A carriage return directly before a line feed counts as one break, and either of them
        // alone as a break of its own. This text therefore gives seven lines: a, empty, b, empty,
        // c, empty, and an empty one after the last break.
        QTest::newRow("mixed") << QStringLiteral("a\r\n\rb\n\r\nc\n\r");
        // The accented and Cyrillic letters take two bytes each in UTF-8; the last character takes
        // four, and two units in a QString. Splitting that mixed up bytes and characters would cut
        // in the wrong place.
        QTest::newRow("wide characters") << QStringLiteral("\u00E9t\u00E9\r\n\u043F\u0440\u0438\n\U0001F600");
    }
    void documentLinesSplitAsTheEditorDoes()
    {
        QFETCH(QString, text);
        form->editor()->setText(text);
        // Reading line by line gives the reference, against which the list read in one piece is
        // compared.
        QStringList oneByOne;
        for (int i = 0; i < form->editor()->documentLineCount(); ++i)
            oneByOne << form->editor()->documentLine(i);
        QCOMPARE(form->editor()->documentLines(), oneByOne);
        // Empty text is the exception: the list has no element, although lines() counts one line
        // even in an empty document.
        QCOMPARE(form->editor()->documentLines().size(), text.isEmpty() ? 0 : form->editor()->lines());
    }

    void startState()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Tervan Dravik Dev Tools - [unnamed.htm]"));
        QCOMPARE(form->document()->file(), QStringLiteral("unnamed.htm"));
        QVERIFY(!form->editor()->isModified());
        QCOMPARE(form->editor()->documentLines().size(), 5);
        // The index counts from 0, so the second tab is current, and the page shown must be the
        // editor's.
        QCOMPARE(form->findChild<QTabBar *>("tabs")->currentIndex(), 1);
        QCOMPARE(form->findChild<QStackedWidget *>("pages")->currentWidget()->objectName(),
                 QStringLiteral("editorPage"));
        QVERIFY(!form->isExtendedMode());
    }

    void firstKeystrokeMarksTitle()
    {
        QTest::keyClick(form->editor(), Qt::Key_End);
        QTest::keyClick(form->editor(), 'x');
        // No wait is allowed here: one typed character must star the title and raise the flag
        // before keyClick returns.
        QCOMPARE(form->windowTitle(), QStringLiteral("Tervan Dravik Dev Tools - [unnamed.htm*]"));
        QVERIFY(form->isPreviewOutdated());
    }

    void refreshWaitsForPauseInTyping()
    {
        const PreviewHost *browser = form->previewHost();
        // The caret starts at the top and nothing moves it, so the three letters stand side by
        // side and can be searched for as one word. The flag must survive each pause of 1.2
        // seconds, which shows that a new key postpones the refresh.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(form->editor(), 'a');
            QTest::qWait(1200);
            QVERIFY2(form->isPreviewOutdated(), "refreshed while typing with short pauses");
            QVERIFY(!browser->html().contains("aaa"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!form->isPreviewOutdated(), 4000);
        QVERIFY(browser->html().contains("aaa"));
    }

    void previewBrowsersReceiveThePage()
    {
        QVERIFY(form->previewHost()->html().contains("Your message here..."));
        QVERIFY(form->previewHost()->html().contains("<style type=\"text/css\">"));
        // The separate window takes the page as it is shown.
        PreviewWindow *window = form->previewWindow();
        const bool wasVisible = window->isVisible();
        // The call is a toggle, so it is made only when the window is hidden; on a visible window
        // it would hide it. The same condition below puts the window back as it was found.
        if (!wasVisible)
            window->togglePreviewWindow();
        QCOMPARE(window->chatBrowser()->html(), form->previewHost()->html());
        QCOMPARE(window->boardBrowser()->html(), "<br>" + form->previewHost()->html());
        if (!wasVisible)
            window->togglePreviewWindow();
    }

    void wordWrapFollowsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<bool>("enabled");
        // The rows sit on both sides of the limit: at 1650 the check mark decides, at 1651
        // wrapping is off and the entry disabled even though it is checked.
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
        QAction *wrap = form->action("wordWrap");
        wrap->setChecked(checked);
        // The limit applies to the outer width, and resize() sets the inner one, so the frame's
        // share is subtracted first.
        form->resize(width - (form->frameGeometry().width() - form->width()), 800);
        QTRY_COMPARE(form->frameGeometry().width(), width);
        QTRY_COMPARE(form->editor()->wrapMode() != QsciScintilla::WrapNone, wraps);
        QTRY_COMPARE(wrap->isEnabled(), enabled);
        QTRY_COMPARE(form->editor()->wrapMode() != QsciScintilla::WrapNone, wraps);
        // Losing the wrap to a wide window must not clear the check mark, since the narrowing
        // below relies on it to bring wrapping back.
        QCOMPARE(wrap->isChecked(), checked);
        // Narrowed again, word wrap follows the check mark once more.
        form->resize(1200, 800);
        QTRY_COMPARE(form->editor()->wrapMode() != QsciScintilla::WrapNone, checked);
    }

    void menuEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("save as") << "saveAs"
                                 << "Save As..."
                                 << "Ctrl+F2" << true;
        // The key after the tab is only shown as part of the caption. Giving the action a real
        // Ctrl+F2 would clash with Save As, and Qt runs neither of two ambiguous shortcuts.
        QTest::newRow("automatic shows Ctrl+F2 only") << "toggleLowestFreeBookmark"
                                                      << "Automatic (lowest free)\tCtrl+F2"
                                                      << "" << true;
        QTest::newRow("next bookmark disabled") << "gotoNextBookmark"
                                                << "Go to next bookmark"
                                                << "F2" << false;
        QTest::newRow("bookmark 10") << "gotoBookmark10"
                                     << "Bookmark 10"
                                     << "Ctrl+0" << true;
        QTest::newRow("set bookmark 10") << "toggleBookmark10"
                                         << "Set/unset Bookmark 10"
                                         << "Ctrl+Shift+0" << true;
        QTest::newRow("tutorial") << "previewTutorial"
                                  << "Preview as Tutorial"
                                  << "Ctrl+F11" << false;
        // Qt writes Key_Enter as "Enter" and Key_Return as "Return", two different keys. These
        // rows expect the first in the menu, while the tests that press the key send Key_Return to
        // the editor.
        QTest::newRow("enter") << "nextLineReturn"
                               << "Next line (return)"
                               << "Enter" << true;
        QTest::newRow("br1") << "nextLineBr1"
                             << "Next line <br1>"
                             << "Shift+Enter" << true;
        QTest::newRow("br") << "nextLineBr"
                            << "Next line <br>"
                            << "Ctrl+Enter" << true;
        QTest::newRow("todo") << "todoList"
                              << "Build in ToDo tool"
                              << "Alt+T" << true;
        QTest::newRow("print") << "print"
                               << "Print"
                               << "Ctrl+P" << true;
        QTest::newRow("rtf export disabled") << "exportRtf"
                                             << "RTF document..."
                                             << "" << false;
        QTest::newRow("preview at startup") << "showPreviewAtStartup"
                                            << "Show preview window at startup"
                                            << "" << true;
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
        // toString() uses Qt's portable form by default, so the expected keys do not depend on the
        // system's language.
        QCOMPARE(a->shortcut().toString(), keys);
        QCOMPARE(a->isEnabled(), enabled);
    }

    // Find and Replace answer their own keys and the ones every editor has.
    void findAndReplaceKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("F7") << "F7" << "TextSearchDialog";
        QTest::newRow("Ctrl+F") << "Ctrl+F" << "TextSearchDialog";
        QTest::newRow("F6") << "F6" << "TextReplaceDialog";
        QTest::newRow("Ctrl+H") << "Ctrl+H" << "TextReplaceDialog";
    }
    void findAndReplaceKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, dialog);
        // Qt matches shortcuts against the active window, so the window is activated before the
        // keys are sent.
        form->activateWindow();
        form->editor()->setFocus();
        QString opened;
        QTimer closer;
        // The dialog is modal and may hold up the key call until it closes, so the timer has to
        // run before the keys are sent. On each tick it looks for a modal window, notes its class
        // name and closes it.
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        closer.start(20);
        QTest::keySequence(form->editor(), QKeySequence(keys));
        QTRY_COMPARE(opened, dialog);
    }

    void designTimeChecks()
    {
        // The loops pass the action's name as the failure text, so the entry at fault can be told
        // from the output.
        for (const char *on :
             {"inactiveWindowsTransparent", "enablePlugins", "defaultMode", "previewAlwaysOnTop"})
            QVERIFY2(form->action(on)->isChecked(), on);
        for (const char *off : {"wordWrap", "showPreviewInEditor", "extendedMode"})
            QVERIFY2(!form->action(off)->isChecked(), off);
    }

    void contextMenuSharesActions()
    {
        auto *popup = form->findChild<QMenu *>("editorContextMenu");
        QVERIFY(popup);
        QStringList names;
        for (QAction *a : popup->actions()) {
            if (!a->isSeparator())
                names << a->objectName();
        }
        // The names must come in menu order; separators were skipped and are not checked here.
        QCOMPARE(names, (QStringList{"newDocument", "newEditor", "open", "openInNewEditor", "save", "saveAs",
                                     "undo", "cut", "copy", "paste", "deleteSelection", "selectAll"}));
        // This call clears the selection, which must disable Cut; selecting three characters must
        // enable it again. The states are awaited, as they may follow a little later.
        form->editor()->selectAll(false);
        QTRY_VERIFY(!form->action("cut")->isEnabled());
        form->editor()->setSelection(0, 0, 0, 3);
        QTRY_VERIFY(form->action("cut")->isEnabled());
    }

    // Enter replaces the selection by a line break; with auto indent on, the
    // new line starts with the blanks that start the line (up to the caret).
    void enterIndentsTheNewLine_data()
    {
        QTest::addColumn<bool>("autoIndent");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("selection on an indented line")
            << true << "  <title>x</title>" << 2 << 9 << QStringList{"  ", "  x</title>"};
        QTest::newRow("tabs") << true << "\t\t<td>" << 6 << 6 << QStringList{"\t\t<td>", "\t\t"};
        // The two blanks in front of the caret stay on the first line and are copied to the
        // second, where the two behind the caret follow them. The second line therefore has four
        // blanks again.
        QTest::newRow("caret inside the indentation") << true << "    <td>" << 2 << 2 << QStringList{"  ", "    <td>"};
        QTest::newRow("auto indent off") << false << "  <title>x</title>" << 2 << 9 << QStringList{"  ", "x</title>"};
    }
    void enterIndentsTheNewLine()
    {
        QFETCH(bool, autoIndent);
        QFETCH(QString, line);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, expected);
        CodeEditor *editor = form->editor();
        editor->setAutoIndent(autoIndent);
        editor->loadText(line, DocumentFormat::LineEnd::CrLf);
        editor->setSelection(0, from, 0, to);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(editor->documentLines(), expected);
        int caretLine, index;
        editor->getCursorPosition(&caretLine, &index);
        QCOMPARE(caretLine, 1);
        // The caret must stand right behind the copied blanks. In the first row 18 - 9 = 9
        // characters follow the selection and the new line has 11, so the column is 2; with auto
        // indent off the new line has 9 and the column is 0.
        QCOMPARE(index, int(expected[1].size() - (line.size() - to)));
        QVERIFY(!editor->hasSelectedText());
        editor->undo(); // one step
        QCOMPARE(editor->documentLines(), QStringList{line});
    }

    // A page keeps its own indentation: Tab indents a tab-indented page with
    // a tab and a space-indented one with spaces, whatever "Turn tabs into
    // spaces" says; a page without indentation follows that choice.
    void pagesKeepTheirIndentation_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("tabsToSpaces");
        QTest::addColumn<bool>("tabs");
        // In the first two rows the page and the choice disagree, and the page must win. The last
        // two have no indented line, so the result follows the choice.
        QTest::newRow("tabs, choice spaces") << QByteArray("<html>\r\n\t<body>\r\n\t\t<br>\r\n") << true << true;
        QTest::newRow("spaces, choice tabs") << QByteArray("<html>\n  <body>\n    <br>\n") << false << false;
        QTest::newRow("no indentation, spaces") << QByteArray("<html>\n<body>\n") << true << false;
        QTest::newRow("no indentation, tabs") << QByteArray("<html>\n<body>\n") << false << true;
    }
    void pagesKeepTheirIndentation()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, tabsToSpaces);
        QFETCH(bool, tabs);
        EditorSettings options = form->editorSettings();
        options.tabsToSpaces = tabsToSpaces;
        // The choice is set before the page is opened, so the page's own style has to prevail over
        // a choice already in force.
        form->setEditorSettings(options);
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(page);
        file.close();
        QVERIFY(form->openFile(path));
        // At column 0 the inserted character becomes the first of the line. The check below
        // therefore sees what Tab put in, even though the line may have been indented already.
        form->editor()->setCursorPosition(1, 0);
        QTest::keyClick(form->editor(), Qt::Key_Tab);
        QCOMPARE(form->editor()->documentLine(1).startsWith(u'\t'), tabs);
        // The choice stays the user's: the page's style is not taken for it.
        QCOMPARE(readEditorSettings(form->editor()).tabsToSpaces, tabsToSpaces);
        form->editor()->setModified(false);
    }

    // A page opened after the view was scrolled sideways shows from its
    // first column.
    void openedPageShowsItsFirstColumn()
    {
        QTemporaryDir dir;
        const QString longPage = dir.filePath("long.htm"), shortPage = dir.filePath("short.htm");
        // The first page is one line of 4000 characters, long enough to scroll far to the right;
        // the second is a few characters wide.
        for (const auto &[path, text] : {std::pair{longPage, QByteArray(4000, 'x')}, std::pair{shortPage, QByteArray("<br>")}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        CodeEditor *editor = form->editor();
        QVERIFY(form->openFile(longPage));
        editor->setCursorPosition(0, 4000);
        editor->ensureCursorVisible();
        // The offset is in pixels and is awaited, because the view may scroll later. Without this
        // step the zero checked below would prove nothing.
        QTRY_VERIFY(editor->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET) > 1000);
        QVERIFY(editor->horizontalScrollBar()->value() > 1000);
        QVERIFY(form->openFile(shortPage));
        QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), 0L);
        QCOMPARE(editor->horizontalScrollBar()->value(), 0);
        // The scroll range has to shrink as well, or the short page could still be scrolled out to
        // the width of the long one.
        QVERIFY(editor->horizontalScrollBar()->maximum() < 4000);
    }

    void shiftAndCtrlEnterInsertBreakTags()
    {
        form->editor()->setCursorPosition(2, 6); // end of "<body>"
        QTest::keyClick(form->editor(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(form->editor()->documentLine(2), QStringLiteral("<body><br1>"));
        QTest::keyClick(form->editor(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(form->editor()->documentLine(2), QStringLiteral("<body><br1><br>"));
        int line, index;
        form->editor()->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
        QCOMPARE(index, 15);
        form->editor()->undo();
        QCOMPARE(form->editor()->documentLine(2), QStringLiteral("<body><br1>"));
    }

    void centerWrapsSelection()
    {
        form->editor()->setSelection(0, 0, 1, 4);
        form->action("center")->trigger();
        QCOMPARE(form->editor()->documentLine(0), QStringLiteral("<center><html>"));
        QCOMPARE(form->editor()->documentLine(1),
                 QStringLiteral("  <t</center>itle>Your dialog title...</title>"));
    }

    void bookmarks()
    {
        form->editor()->setCursorPosition(3, 0);
        QTest::keyClick(form->editor(), Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form->editor()->bookmarkLine(3), 3);
        // Bookmark n uses marker kBookmarkMarker + n, so the margin's sign is checked along with
        // the stored line.
        QVERIFY(form->editor()->markersAtLine(3) & (1 << (CodeEditor::kBookmarkMarker + 3)));
        QTest::keyClick(form->editor(), Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(form->editor()->bookmarkLine(3), -1);

        form->editor()->setCursorPosition(4, 0);
        // The entry numbered 10 works on bookmark 0, which Ctrl+0 then finds from the top of the
        // document.
        form->action("toggleBookmark10")->trigger();
        form->editor()->setCursorPosition(0, 0);
        QTest::keyClick(form->editor(), Qt::Key_0, Qt::ControlModifier);
        int line, index;
        form->editor()->getCursorPosition(&line, &index);
        QCOMPARE(line, 4);
        form->action("toggleLowestFreeBookmark")->trigger(); // bookmark 0 is taken: 1 is the lowest free
        QCOMPARE(form->editor()->bookmarkLine(1), 4);
    }

    // Another document starts without bookmarks, whichever were set.
    void openingClearsBookmarks()
    {
        for (const int n : {0, 5, 9}) {
            form->editor()->setCursorPosition(n % 4, 0);
            form->action(QStringLiteral("toggleBookmark%1").arg(n == 0 ? 10 : n))->trigger();
            QVERIFY(form->editor()->bookmarkLine(n) >= 0);
        }
        QTemporaryDir dir;
        QFile page(dir.filePath(QStringLiteral("page.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html>\r\n<body>\r\nline\r\nline\r\n</body>\r\n</html>\r\n");
        // Closing writes the text to disk; without it the window could read an empty page.
        page.close();
        QVERIFY(form->openFile(page.fileName()));
        for (int n = 0; n < 10; ++n)
            QCOMPARE(form->editor()->bookmarkLine(n), -1);
    }

    void bookmarkKeepsItsColumn()
    {
        // Set at line 2, column 6; lines are added above it, then the caret
        // goes elsewhere: going to the bookmark returns to line and column.
        form->editor()->setCursorPosition(1, 6);
        form->action("toggleBookmark2")->trigger();
        form->editor()->setCursorPosition(0, 0);
        // insert() works at the caret, which was just moved to the top. Counted from 0, the
        // bookmark's line goes from 1 to 2, while its column stays 6.
        form->editor()->insert(QStringLiteral("<br>\r\n"));
        form->editor()->setCursorPosition(4, 1);
        QTest::keyClick(form->editor(), Qt::Key_2, Qt::ControlModifier);
        int line, index;
        form->editor()->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
        QCOMPARE(index, 6);

        // A line that has become shorter puts the caret at its end.
        form->editor()->setSelection(2, 2, 2, form->editor()->documentLine(2).size());
        // Two characters remain on the line, so the stored column 6 no longer exists and the caret
        // must stop at 2.
        form->editor()->removeSelectedText();
        form->editor()->setCursorPosition(0, 0);
        QTest::keyClick(form->editor(), Qt::Key_2, Qt::ControlModifier);
        form->editor()->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
        QCOMPARE(index, 2);
    }

    void editingCommandsRaiseOutdated()
    {
        // With the flag down, selecting must leave it down and copying must raise it, although
        // neither changes the text.
        form->setPreviewOutdated(false);
        form->action("selectAll")->trigger();
        QVERIFY(!form->isPreviewOutdated());
        QVERIFY(form->editor()->hasSelectedText());
        QTRY_VERIFY(form->action("copy")->isEnabled());
        form->action("copy")->trigger();
        QVERIFY(form->isPreviewOutdated());
        QVERIFY(QApplication::clipboard()->text().contains("<html>"));
    }

    void pasteLeavesTitleToTheRefresh()
    {
        QApplication::clipboard()->setText("PASTED");
        form->editor()->setCursorPosition(0, 0);
        // Paste is awaited because its state may follow the clipboard with a delay; triggering a
        // disabled action does nothing.
        QTRY_VERIFY(form->action("paste")->isEnabled());
        form->action("paste")->trigger();
        QVERIFY(form->editor()->documentLine(0).startsWith("PASTED"));
        // The star is absent at first, since a paste is left to the refresh, which the two lines
        // below show to be due.
        QCOMPARE(form->windowTitle(), QStringLiteral("Tervan Dravik Dev Tools - [unnamed.htm]"));
        QVERIFY(form->isPreviewOutdated());
        QVERIFY(form->isPreviewRefreshActive());
    }

    void showPanelFromViewMenu()
    {
        auto *panel = form->findChild<QWidget *>("previewPanel");
        auto *bevel = form->findChild<QWidget *>("previewDivider");
        const int editorWidth = form->editor()->width();
        // Hidden, the panel waits with the newest page; shown, it loads it.
        form->editor()->insertAt(QStringLiteral("Panel "), 3, 10);
        form->setPreviewOutdated(true);
        // The refresh is called directly instead of waiting for its delay. With the panel hidden,
        // the page is kept back rather than loaded.
        form->refreshPreview();
        QVERIFY(form->previewHost()->hasWaitingPage());
        form->action("showPreviewInEditor")->trigger();
        QVERIFY(panel->isVisible());
        QVERIFY(bevel->isVisible());
        // Loading happens within the menu command: nothing may be waiting any more, and the
        // browser must already hold the inserted word.
        QVERIFY(!form->previewHost()->hasWaitingPage());
        QVERIFY(form->previewHost()->html().contains("Panel "));
        QCOMPARE(panel->width(), 351);
        QTRY_VERIFY(form->editor()->width() < editorWidth);
        form->action("showPreviewInEditor")->trigger();
        QVERIFY(!panel->isVisible());
        QVERIFY(!bevel->isVisible());
        QTRY_COMPARE(form->editor()->width(), editorWidth);
        form->editor()->setModified(false);
    }

    void findNextBeforeAnySearchSaysFinished()
    {
        // The click is prepared in advance because the message box opens during the key press
        // below.
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        QTest::keyClick(form->editor(), Qt::Key_F3);
        QCOMPARE(AppTest::lastDialogText(), QStringLiteral("Finished searching through document."));
    }

    void replaceRunIsHandledAsAChange()
    {
        form->editor()->setText("a\r\nneedle\r\nneedle");
        form->editor()->setModified(false);
        form->setPreviewOutdated(true);
        // This refresh gives the title its unstarred form, so that the star awaited at the end can
        // be put down to the replace run.
        form->refreshPreview();
        QVERIFY(!form->windowTitle().endsWith("*]"));
        form->search()->settings().searchText = "needle";
        form->search()->settings().replaceText = "pin";
        // The handler is installed before runSearch(), which brings up the dialog it answers by
        // clicking the button.
        AppTest::answerNext<QDialog>([](QDialog *d) {
            if (auto *all = d->findChild<QAbstractButton *>(QStringLiteral("replaceAllButton")))
                all->click();
        });
        form->search()->runSearch(true, false);
        QCOMPARE(form->editor()->documentLines(), (QStringList{"a", "pin", "pin"}));
        QVERIFY(form->editor()->isModified());
        QTRY_VERIFY(form->windowTitle().endsWith("*]"));
        QVERIFY(form->isPreviewOutdated());
    }

    // The undo and the redo of a replace-all reach the main window as one
    // change, handled once at the end with the full line tracking: the TODO
    // entry below the replaced lines follows them down and back up.
    void undoOfReplaceAllIsOneChange()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm");
        QByteArray text;
        for (int i = 0; i < 300; ++i)
            text += "<td>needle</td> needle\r\n";
        text += "end\r\n";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QVERIFY(form->openFile(path));
        // The entry sits on the "end" line, the 301st when counted from 1, below the 300 table
        // lines.
        form->document()->todoStore()->addTodo("at the end", 301, 1, false);
        // Reads the line of entry 0 anew on each call, which lets QTRY_COMPARE poll it; the other
        // values are fetched only because getTodo() hands them out together.
        auto todoLine = [this] {
            QString desc;
            int line = 0, priority = 0;
            bool done = false;
            form->document()->todoStore()->getTodo(0, desc, line, priority, done);
            return line;
        };

        auto &settings = form->search()->settings();
        settings.searchText = "needle";
        settings.replaceText = "pin\r\npin";
        AppTest::answerNext<QDialog>([](QDialog *d) {
            if (auto *all = d->findChild<QAbstractButton *>(QStringLiteral("replaceAllButton")))
                all->click();
        });
        form->search()->runSearch(true, false);
        // Each of the 600 matches adds one line, so 300 lines become 900 and "end" is the 901st.
        // The counts include no empty line after the final break.
        QCOMPARE(form->editor()->documentLines().size(), 901);
        QTRY_COMPARE(todoLine(), 901);

        QTRY_VERIFY(form->action("undo")->isEnabled());
        // The spies are attached after the replace run and so count the undo alone. Undone match
        // by match, 600 replacements would go far beyond the small limits below.
        QSignalSpy edits(form->editor(), &QsciScintillaBase::SCN_MODIFIED);
        QSignalSpy changes(form->editor(), &QsciScintilla::textChanged);
        form->action("undo")->trigger();
        QCOMPARE(form->editor()->documentLines().size(), 301);
        QVERIFY2(edits.count() <= 4, qPrintable(QString::number(edits.count())));
        QVERIFY2(changes.count() <= 2, qPrintable(QString::number(changes.count())));
        // The entry's line is awaited, as the tracking may catch up after the undo has returned.
        QTRY_COMPARE(todoLine(), 301);

        // Both counts start again from 0, so that the redo is measured by itself.
        edits.clear();
        changes.clear();
        QTest::keyClick(form->editor(), Qt::Key_Y, Qt::ControlModifier); // the editor's own redo key
        QCOMPARE(form->editor()->documentLines().size(), 901);
        QVERIFY2(edits.count() <= 4, qPrintable(QString::number(edits.count())));
        QTRY_COMPARE(todoLine(), 901);
        // a plain edit afterwards is tracked edit by edit again
        form->editor()->setCursorPosition(0, 0);
        QTest::keyClick(form->editor(), Qt::Key_Return);
        // The new line goes in above the entry and must move it by exactly one, from 901 to 902.
        QTRY_COMPARE(todoLine(), 902);
    }

    void textEncodingMenuSetsCodePage()
    {
        auto *menu = form->findChild<QMenu *>("textEncodingMenu");
        QVERIFY(menu);
        QVERIFY(menu->actions().size() >= 9);
        // The entries are found by "Encoding_" followed by the code page's name, the same name
        // CodePage::current() returns.
        form->findChild<QAction *>("Encoding_windows-1251")->trigger();
        QCOMPARE(CodePage::current(), QStringLiteral("windows-1251"));
        QVERIFY(form->findChild<QAction *>("Encoding_windows-1251")->isChecked());
        // The code page outlasts this window, so the test finishes on windows-1252 for the tests
        // that follow.
        form->findChild<QAction *>("Encoding_windows-1252")->trigger();
        QCOMPARE(CodePage::current(), QStringLiteral("windows-1252"));
    }

    void extendedModeNewUsesChatTemplate()
    {
        form->action("extendedMode")->trigger();
        QVERIFY(form->isExtendedMode());
        // What New loads depends on the mode switched on above: 52 lines here, against the 5 the
        // window starts with. The fresh text must not count as a change.
        form->action("newDocument")->trigger();
        QCOMPARE(form->editor()->documentLines().size(), 52);
        QVERIFY(!form->editor()->isModified());
    }
};

// The moc output is included after the class because Q_OBJECT is used in a .cpp file; the private
// slots are found as tests through it.
DRAVIK_APP_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
