// Windows, focus and keys of the main window, on a real X display with a
// window manager (run by scripts/run-under-wm): tool windows stay above the
// main window and keep the keyboard through a preview refresh, a refresh never
// takes the keyboard from another program, Alt combinations never type, the
// preview window serves the main window's shortcuts, and the captions are
// exactly the windows' own.
#include "app/codeeditor.h"
#include "app/mainwindow.h"
#include "apptest.h"
#include "preview/previewhost.h"
#include "preview/previewwindow.h"
#include "todo/todowindow.h"
#include "tools/datapack/folderpanel.h"
#include "tools/imagegallery.h"
#include "tools/linkwindow.h"
#include "tools/multisellwindow.h"

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTreeView>
#include <QWindow>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <glob.h>
#endif

namespace {

constexpr int kWait = 15000; // every wait for the display or the browsers

// Runs an X utility and answers its output (empty on failure), bounded.
QString runX(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

bool underWindowManager()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           runX(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
               .contains(QLatin1String("window id"));
}

// The window ids of a root property that lists windows (bottom to top for
// _NET_CLIENT_LIST_STACKING).
QList<WId> rootWindowList(const char *property)
{
    const QString out =
        runX(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(property)});
    QList<WId> ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(out.section(QLatin1Char('#'), 1)); it.hasNext();)
        ids.append(WId(it.next().captured().toULongLong(nullptr, 16)));
    return ids;
}

qint64 windowPid(WId id)
{
    const QString out = runX(QStringLiteral("xprop"),
                             {QStringLiteral("-id"), QString::number(id), QStringLiteral("_NET_WM_PID")});
    return out.section(QLatin1Char('='), 1).trimmed().toLongLong();
}

QString windowName(WId id)
{
    const QString out = runX(QStringLiteral("xprop"),
                             {QStringLiteral("-id"), QString::number(id), QStringLiteral("_NET_WM_NAME")});
    const qsizetype at = out.indexOf(QLatin1Char('"'));
    return at < 0 ? QString() : out.mid(at + 1, out.lastIndexOf(QLatin1Char('"')) - at - 1);
}

// The first widget of a tool window that takes typing.
QWidget *typingWidget(QWidget *window)
{
    QList<QWidget *> candidates;
    for (QLineEdit *w : window->findChildren<QLineEdit *>())
        candidates.append(w);
    for (QPlainTextEdit *w : window->findChildren<QPlainTextEdit *>())
        candidates.append(w);
    for (QTextEdit *w : window->findChildren<QTextEdit *>())
        candidates.append(w);
    for (QTreeView *w : window->findChildren<QTreeView *>())
        candidates.append(w);
    for (QWidget *w : std::as_const(candidates)) {
        if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
            return w;
    }
    return nullptr;
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// The virtual display draws with Mesa's software driver, which Mesa unloads
// before the process ends: LeakSanitizer then names no library for the little
// the driver keeps, and no suppression can match it. Held loaded, the driver's
// allocations carry its name (tests/sanitizer-leaks.supp).
void holdSoftwareGlDriverLoaded()
{
    glob_t found{};
    if (glob("/usr/lib/*/dri/swrast_dri.so", 0, nullptr, &found) == 0) {
        for (size_t i = 0; i < found.gl_pathc; ++i)
            dlopen(found.gl_pathv[i], RTLD_NOW | RTLD_NODELETE);
    }
    globfree(&found);
}
#endif

class TestFocus : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> form;
    QTemporaryDir dir;

    QWidget *toolWindow(const QString &name) const
    {
        if (name == QLatin1String("insertImage"))
            return form->imageGallery();
        if (name == QLatin1String("insertLink"))
            return form->linkWindow();
        if (name == QLatin1String("multisell"))
            return form->multisellWindow();
        return form->todoWindow();
    }

    // Edits the document and runs the refresh at once, then waits until the
    // pages have loaded in the preview window's browsers (which gives the
    // keyboard back to the editor when it may).
    void editAndRefresh()
    {
        auto *chat = form->previewWindow()->findChild<PreviewHost *>(QStringLiteral("npcChatBrowser"));
        QVERIFY(chat);
        QSignalSpy loaded(chat, &PreviewHost::documentComplete);
        form->editor()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 3, "<p>");
        form->setPreviewOutdated(true);
        form->refreshPreview();
        QVERIFY(loaded.wait(kWait));
        QTest::qWait(300); // what the window manager does in answer
    }

    // Sends a key to the widget that holds the keyboard, as the display
    // would.
    static void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *target =
            QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QVERIFY(target);
        QTest::keyClick(target, key, modifiers);
    }

private Q_SLOTS:
    void initTestCase()
    {
#if defined(__SANITIZE_ADDRESS__)
        holdSoftwareGlDriverLoaded();
#endif
        if (!underWindowManager())
            QSKIP("needs an X display with a window manager (scripts/run-under-wm)");
    }

    void init()
    {
        form = std::make_unique<MainWindow>();
        form->action(QStringLiteral("showPreviewAtStartup"))->setChecked(false);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), form.get(), kWait);
        form->editor()->setFocus();
    }

    void cleanup()
    {
        form->editor()->setModified(false);
        form.reset();
    }

    void toolWindowKeepsKeyboardAndStaysAbove_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("gallery") << "insertImage";
        QTest::newRow("link") << "insertLink";
        QTest::newRow("multisell") << "multisell";
        QTest::newRow("todo list") << "todoList";
    }
    void toolWindowKeepsKeyboardAndStaysAbove()
    {
        QFETCH(QString, command);
        QWidget *tool = toolWindow(command);
        form->action(command)->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(tool));
        tool->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), tool, kWait);
        QWidget *input = typingWidget(tool);
        QVERIFY(input);
        input->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget(), kWait);
        QWidget *focused = QApplication::focusWidget(); // a combo box takes its line's focus
        QCOMPARE(focused->window(), tool);

        // It belongs to the main window.
        QVERIFY(tool->windowHandle()->transientParent() == form->windowHandle());

        const QString before = form->editor()->text();
        editAndRefresh();
        QCOMPARE(QApplication::activeWindow(), tool);
        QCOMPARE(QApplication::focusWidget(), focused);
        const QString edited = form->editor()->text();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("byp"));
        QCOMPARE(form->editor()->text(), edited);
        QVERIFY(edited != before);

        // Raising the main window leaves the tool window above it.
        form->raise();
        form->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), form.get(), kWait);
        QTest::qWait(200);
        const QList<WId> stacking = rootWindowList("_NET_CLIENT_LIST_STACKING");
        QVERIFY(stacking.contains(form->winId()));
        QVERIFY(stacking.contains(tool->winId()));
        QVERIFY2(stacking.indexOf(tool->winId()) > stacking.indexOf(form->winId()),
                 "the tool window fell behind the main window");
        tool->hide();
    }

    void dialogsBelongToMainWindow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("search") << "find";
        QTest::newRow("replace") << "replace";
        QTest::newRow("editor options") << "editorSettings";
    }
    void dialogsBelongToMainWindow()
    {
        QFETCH(QString, command);
        bool owned = false;
        bool seen = false;
        AppTest::answerNextModal(
            [&](QWidget *dialog) {
                seen = true;
                owned = dialog->windowHandle() &&
                        dialog->windowHandle()->transientParent() == form->windowHandle();
                if (auto *d = qobject_cast<QDialog *>(dialog))
                    d->reject();
                else
                    dialog->close();
            },
            kWait);
        form->action(command)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(seen, kWait);
        QVERIFY(owned);
    }

    void previewShowsWithoutTakingTheKeyboard()
    {
        form->editor()->setText(QString());
        for (const Qt::Key key : {Qt::Key_F11, Qt::Key_F12}) {
            pressKey(key);
            QVERIFY(QTest::qWaitForWindowExposed(form->previewWindow()));
            // Time for a window manager to move the keyboard, if it would.
            QTest::qWait(300);
            // Keys typed after reach the editor.
            pressKey(Qt::Key_A);
            QTRY_COMPARE_WITH_TIMEOUT(form->editor()->text().size(), key == Qt::Key_F11 ? 1 : 2, kWait);
            QCOMPARE(QApplication::activeWindow(), form.get());
            QCOMPARE(QApplication::focusWidget(), form->editor());
        }
        form->previewWindow()->close();
        form->editor()->setModified(false);
    }

    void refreshGivesKeyboardBackFromPreviewWindow()
    {
        pressKey(Qt::Key_F11);
        QVERIFY(QTest::qWaitForWindowExposed(form->previewWindow()));
        // The user clicks into the preview.
        form->previewWindow()->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), form->previewWindow(), kWait);
        editAndRefresh();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), form.get(), kWait);
        QCOMPARE(QApplication::focusWidget(), form->editor());
    }

    void loadsLeaveTheKeyboardInOtherControls()
    {
        QFile page(dir.filePath(QStringLiteral("30001.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>Hello</body></html>");
        page.close();
        QVERIFY(form->openFolder(dir.path()));
        pressKey(Qt::Key_F11);
        QVERIFY(QTest::qWaitForWindowExposed(form->previewWindow()));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), form.get(), kWait);
        // The user typed into the page, then went on to the filter box before
        // the preview caught up.
        QLineEdit *filter = form->folderPanel()->filterEdit();
        filter->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), filter);
        const QString text = form->editor()->text() + QStringLiteral("<p>");
        editAndRefresh();
        QCOMPARE(QApplication::focusWidget(), filter);
        pressKey(Qt::Key_3);
        QCOMPARE(filter->text(), QStringLiteral("3"));
        QCOMPARE(form->editor()->text(), text);
    }

    void refreshLeavesOtherProgramsAlone()
    {
        // Another program takes the keyboard (Copy, then on to paste there).
        form->action(QStringLiteral("copy"))->trigger();
        QProcess other;
        other.start(QStringLiteral("xmessage"), {QStringLiteral("-name"), QStringLiteral("otherProgram"),
                                                 QStringLiteral("another program")});
        QVERIFY(other.waitForStarted(kWait));
        // The window manager hands the keyboard to a new window on its own
        // time; without that there is nothing to steal, and nothing to test.
        (void)QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, kWait);
        const QList<WId> active = rootWindowList("_NET_ACTIVE_WINDOW");
        if (QApplication::activeWindow() != nullptr || active.isEmpty()) {
            other.kill();
            other.waitForFinished(5000);
            QSKIP("the other program did not get the keyboard");
        }

        editAndRefresh();
        QTest::qWait(500);
        QVERIFY(QApplication::activeWindow() == nullptr);
        QCOMPARE(rootWindowList("_NET_ACTIVE_WINDOW"), active);
        other.kill();
        other.waitForFinished(5000);
    }

    void altCombinationsNeverType_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Alt+Q") << int(Qt::Key_Q) << "q" << int(Qt::AltModifier);
        QTest::newRow("Alt+K") << int(Qt::Key_K) << "k" << int(Qt::AltModifier);
        QTest::newRow("Alt+Shift+X") << int(Qt::Key_X) << "X" << int(Qt::AltModifier | Qt::ShiftModifier);
        QTest::newRow("Alt+digit") << int(Qt::Key_5) << "5" << int(Qt::AltModifier);
    }
    void altCombinationsNeverType()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        const QString before = form->editor()->text();
        // The key event carries the letter as its text, as synthetic events
        // of some tools do.
        QTest::sendKeyEvent(QTest::Press, form->editor(), Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
        QTest::sendKeyEvent(QTest::Release, form->editor(), Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form->editor()->text(), before);
        // Plain typing still types.
        QTest::keyClick(form->editor(), 'q');
        QVERIFY(form->editor()->text() != before);
    }

    void altTOpensTodoListAfterDescriptionBox()
    {
        const QString before = form->editor()->text();
        for (int round = 0; round < 2; ++round) {
            // The description box of "Add ToDo here" opens and is confirmed;
            // the keyboard returns to the editor.
            AppTest::answerNext<QInputDialog>(
                [](QInputDialog *box) {
                    box->setTextValue(QStringLiteral("check the bypass"));
                    box->accept();
                },
                kWait);
            pressKey(Qt::Key_T, Qt::ControlModifier);
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), form.get(), kWait);
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), form->editor(), kWait);

            QVERIFY(!form->todoWindow()->isVisible());
            pressKey(Qt::Key_T, Qt::AltModifier);
            QTRY_VERIFY_WITH_TIMEOUT(form->todoWindow()->isVisible(), kWait);
            QCOMPARE(form->editor()->text(), before);
            form->todoWindow()->close();
            form->activateWindow();
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), form.get(), kWait);
            form->editor()->setFocus();
        }
    }

    void previewWindowServesMainShortcuts()
    {
        PreviewWindow *preview = form->previewWindow();
        pressKey(Qt::Key_F11);
        QTRY_VERIFY_WITH_TIMEOUT(preview->isVisible(), kWait);
        QCOMPARE(preview->activePage(), PreviewWindow::NpcChatPage);
        preview->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), preview, kWait);

        pressKey(Qt::Key_F12);
        QTRY_COMPARE_WITH_TIMEOUT(preview->activePage(), PreviewWindow::CommunityPage, kWait);
        QVERIFY(preview->isVisible());
        preview->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), preview, kWait);
        pressKey(Qt::Key_F11);
        QTRY_COMPARE_WITH_TIMEOUT(preview->activePage(), PreviewWindow::NpcChatPage, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), preview, kWait);
        // F11 twice: shown, then hidden again.
        pressKey(Qt::Key_F11);
        QTRY_VERIFY_WITH_TIMEOUT(!preview->isVisible(), kWait);
        // The keyboard is back in the main window.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), form.get(), kWait);

        // Ctrl+S and Alt+T from the preview window.
        pressKey(Qt::Key_F11);
        QTRY_VERIFY_WITH_TIMEOUT(preview->isVisible(), kWait);
        preview->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), preview, kWait);
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        form->document()->setFile(path);
        form->editor()->setModified(true);
        pressKey(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), kWait);

        preview->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), preview, kWait);
        pressKey(Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(form->todoWindow()->isVisible(), kWait);
        form->todoWindow()->close();

        // The editing keys stay the browser's: Enter does not reach the page.
        const QString text = form->editor()->text();
        preview->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), preview, kWait);
        pressKey(Qt::Key_Return);
        QCOMPARE(form->editor()->text(), text);
    }

    void captionsAreTheWindowsOwn()
    {
        // The real program, as started by the user, with the preview window
        // shown at start-up.
        QTemporaryDir config;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(DRAVIK_EXE), {});
        QVERIFY(program.waitForStarted(kWait));
        QStringList names;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            names.clear();
            for (WId id : rootWindowList("_NET_CLIENT_LIST")) {
                if (windowPid(id) == program.processId())
                    names.append(windowName(id));
            }
            if (names.contains(QStringLiteral("Tervan Dravik Dev Tools - [unnamed.htm]")) &&
                names.contains(QStringLiteral("Document preview")))
                break;
            QTest::qWait(200);
        }
        program.kill();
        program.waitForFinished(5000);
        QVERIFY2(names.contains(QStringLiteral("Tervan Dravik Dev Tools - [unnamed.htm]")),
                 qPrintable(names.join(QLatin1String(" | "))));
        QVERIFY2(names.contains(QStringLiteral("Document preview")),
                 qPrintable(names.join(QLatin1String(" | "))));
        for (const QString &name : std::as_const(names))
            QVERIFY2(!name.contains(QStringLiteral(" \u2014 ")), qPrintable(name));
    }
};

DRAVIK_APP_TEST_MAIN(TestFocus)
#include "tst_focus.moc"
