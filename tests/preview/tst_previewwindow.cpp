// The preview window: F11/F12 toggling, size and place, tabs, translucency,
// the focus step after a load, and the embedded panel's layout.
#include "common/editorhost.h"
#include "common/programfolder.h"
#include "preview/previewpanel.h"
#include "preview/previewwindow.h"
#include "webtestsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>

namespace {

// The main window as far as the preview window sees it.
class FakeHost : public EditorHost
{
public:
    // Left hidden until a test calls show(), which is what mainWindowVisible() reports. It is
    // declared before editor, whose initialiser takes its address.
    QWidget window;
    // Owned by window as its child, so it needs no delete of its own.
    QLineEdit *editor = new QLineEdit(&window);
    bool transparent = true;
    int focusCalls = 0;

    void replaceSelection(const QString &) override {}
    int lineCount() const override { return 0; }
    QString lineText(int) const override { return QString(); }
    int caretLine() const override { return 1; }
    void setCaret(int, int) override {}
    // Counts the call and really moves the focus, since focusStepAfterLoad() also looks at
    // QApplication::focusWidget(). The window is activated first because focusWidget() names a
    // widget in the active window.
    void focusEditor() override
    {
        ++focusCalls;
        window.activateWindow();
        editor->setFocus();
    }
    bool mainWindowVisible() const override { return window.isVisible(); }
    QWidget *mainWindow() override { return &window; }
    QString currentFile() const override { return QStringLiteral("unnamed.htm"); }
    bool inactiveWindowsTransparent() const override { return transparent; }
    void todoEntriesChanged() override {}
};

// Where a window of w by h belongs: in the lower right corner, 64 pixels from both edges. On the
// 1600x1000 screen 362x509 goes to (1174, 427) and 832x673 to (704, 263). The screen's own origin
// is left out, so it has to be (0, 0).
QRect expectedGeometry(int w, int h)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return QRect(screen.width() - w - 64, screen.height() - h - 64, w, h);
}

} // namespace

// The tests share only the program folder set in initTestCase(). Those that need the preview
// window build a FakeHost and then a PreviewWindow on the stack, host first, so that the window is
// destroyed while the host it was given still exists.
class TestPreviewWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void layout();
    void toggleSequences_data();
    void toggleSequences();
    void movedByHandUntilRefresh();
    void tabClickResizes();
    void translucency();
    void focusStepAfterLoad();
    void setHtmlFeedsBothPages();
    void panelLayout();
};

void TestPreviewWindow::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1600, 1000));
    // Comes before any window is built: layout() expects the frames' pictures to be found below
    // this folder.
    ProgramFolder::setPath(QStringLiteral(DRAVIK_ASSETS_DIR));
}

void TestPreviewWindow::layout()
{
    FakeHost host;
    PreviewWindow form(&host);
    QCOMPARE(form.objectName(), QStringLiteral("PreviewWindow"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Document preview"));
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!form.isVisible());
    auto *tabs = form.findChild<QTabBar *>(QStringLiteral("tabs"));
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("NPC Chat (F11)"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Community Board (F12)"));
    // The page area lies below the bar: 31 + 478 gives the chat window's height of 509, and 31 +
    // 642 the board's 673.
    QCOMPARE(tabs->height(), 31);
    // Positions are relative to the page a child sits on. A frame may reach past its page and is
    // cut there: the board's begins at -29 and ends at -29 + 890 = 861, beyond the window's width
    // of 832.
    struct Child {
        const char *name;
        QRect geometry;
    } children[] = {{"npcChatFrame", QRect(-1, 5, 358, 451)},
                    {"npcChatBrowser", QRect(29, 62, 298, 362)},
                    {"boardFrame", QRect(-29, -24, 890, 670)},
                    {"boardBrowser", QRect(24, 77, 775, 516)}};
    for (const Child &c : children) {
        auto *w = form.findChild<QWidget *>(QLatin1StringView(c.name));
        QVERIFY2(w, c.name);
        QCOMPARE(w->geometry(), c.geometry);
    }
    // Each browser has to be a child of its own page, so that it is hidden and shown together with
    // that page.
    QCOMPARE(form.findChild<QWidget *>(QStringLiteral("npcChatBrowser"))->parentWidget()->objectName(),
             QStringLiteral("npcChatPage"));
    QCOMPARE(form.findChild<QWidget *>(QStringLiteral("boardBrowser"))->parentWidget()->objectName(),
             QStringLiteral("boardPage"));
    QCOMPARE(form.activePage(), PreviewWindow::NpcChatPage);
    QCOMPARE(form.geometry(), expectedGeometry(362, 509)); // placed while still hidden

    // The frames' pictures are read as their pages are first shown.
    auto *chatFrame = form.findChild<QLabel *>(QStringLiteral("npcChatFrame"));
    auto *boardFrame = form.findChild<QLabel *>(QStringLiteral("boardFrame"));
    QVERIFY(chatFrame->pixmap().isNull());
    form.show();
    QVERIFY(!chatFrame->pixmap().isNull());
    QVERIFY(boardFrame->pixmap().isNull());
    form.toggleCommunityPreview();
    QVERIFY(!boardFrame->pixmap().isNull());
}

// Keys: 1 = F11 (togglePreviewWindow), 2 = F12 (toggleCommunityPreview), x = close box.
void TestPreviewWindow::toggleSequences_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("page");

    QTest::newRow("F11 shows chat") << "1" << true << 0;
    QTest::newRow("F11 F11 hides") << "11" << false << 0;
    QTest::newRow("F12 shows board") << "2" << true << 1;
    QTest::newRow("F12 F12 hides") << "22" << false << 1;
    // A key for the page that is not in front switches to it; only the key of the page shown hides
    // the window.
    QTest::newRow("F12 then F11 switches") << "21" << true << 0;
    QTest::newRow("F11 then F12 switches") << "12" << true << 1;
    // The first key shows the chat, the second switches to the board, and the third finds the
    // board in front and hides the window. The page stays the board.
    QTest::newRow("F11 F12 F12 hides") << "122" << false << 1;
    QTest::newRow("hidden shows again") << "111" << true << 0;
    // Closing keeps the board as the page, yet F11 must open on the chat instead of bringing the
    // board back.
    QTest::newRow("closed on board, F11 chat") << "2x1" << true << 0;
    QTest::newRow("closed on chat, F12 board") << "1x2" << true << 1;
}

void TestPreviewWindow::toggleSequences()
{
    QFETCH(QString, keys);
    QFETCH(bool, visible);
    QFETCH(int, page);
    FakeHost host;
    PreviewWindow form(&host);
    for (const QChar key : keys) {
        if (key == QLatin1Char('1'))
            form.togglePreviewWindow();
        else if (key == QLatin1Char('2'))
            form.toggleCommunityPreview();
        else
            form.close();
        // Lets pending show, hide and move events arrive before the next key, as they would
        // between two real key presses.
        QCoreApplication::processEvents();
    }
    QCOMPARE(form.isVisible(), visible);
    QCOMPARE(int(form.activePage()), page);
    QCOMPARE(form.findChild<QTabBar *>(QStringLiteral("tabs"))->currentIndex(), page);
    QCOMPARE(form.findChild<QStackedWidget *>(QStringLiteral("pages"))->currentIndex(), page);
    if (visible)
        QCOMPARE(form.frameGeometry(), page == 0 ? expectedGeometry(362, 509) : expectedGeometry(832, 673));
}

void TestPreviewWindow::movedByHandUntilRefresh()
{
    FakeHost host;
    PreviewWindow form(&host);
    form.togglePreviewWindow();
    form.move(10, 20);
    QCoreApplication::processEvents();
    QCOMPARE(form.frameGeometry().topLeft(), QPoint(10, 20));
    form.toggleCommunityPreview(); // a command puts it back into the corner
    QCOMPARE(form.frameGeometry(), expectedGeometry(832, 673));
}

void TestPreviewWindow::tabClickResizes()
{
    FakeHost host;
    PreviewWindow form(&host);
    form.togglePreviewWindow();
    auto *tabs = form.findChild<QTabBar *>(QStringLiteral("tabs"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(form.activePage(), PreviewWindow::CommunityPage);
    QCOMPARE(form.frameGeometry(), expectedGeometry(832, 673));
    // Back on the smaller page the left edge has to move from 704 to 1174, so that the 64 pixels
    // at the right stay.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(form.activePage(), PreviewWindow::NpcChatPage);
    QCOMPARE(form.frameGeometry(), expectedGeometry(362, 509));
}

void TestPreviewWindow::translucency()
{
    FakeHost host;
    host.window.show();
    PreviewWindow form(&host);
    form.togglePreviewWindow();
    QApplication::setActiveWindow(&form);
    QCOMPARE(form.windowOpacity(), 1.0);
    QApplication::setActiveWindow(&host.window); // the user clicks back into the main window
    QCOMPARE(form.windowOpacity(), 220.0 / 255.0);
    QApplication::setActiveWindow(&form);
    QCOMPARE(form.windowOpacity(), 1.0);

    // The setting was on when the form was built, so this shows that the host is asked anew as the
    // window loses the activation.
    host.transparent = false;
    QApplication::setActiveWindow(&host.window);
    QCOMPARE(form.windowOpacity(), 1.0);

    // the settings item applies at once, active or not
    host.transparent = true;
    // The main window is the active one here and stays so; with no activation change to help, the
    // call itself has to set the opacity.
    form.setInactiveTransparency(true);
    QCOMPARE(form.windowOpacity(), 220.0 / 255.0);
    host.transparent = false;
    form.setInactiveTransparency(false);
    QCOMPARE(form.windowOpacity(), 1.0);
}

void TestPreviewWindow::focusStepAfterLoad()
{
    FakeHost host;
    PreviewWindow form(&host);
    // The spies can be attached after the window is built because the first load ends later, in
    // the event loop that the QTRY macros run.
    QSignalSpy loads1(form.chatBrowser(), &PreviewHost::documentComplete);
    QSignalSpy loads2(form.boardBrowser(), &PreviewHost::documentComplete);
    QTRY_VERIFY_WITH_TIMEOUT(loads1.count() > 0, 20000); // about:blank
    QCOMPARE(host.focusCalls, 0);                        // main window hidden: nothing

    host.window.show();
    form.togglePreviewWindow();
    // The preview window takes the activation first, so that the step after the load has to bring
    // the focus back to the editor.
    QApplication::setActiveWindow(&form);
    form.showHtml(QStringLiteral("<html><body>x</body></html>"));
    QTRY_VERIFY_WITH_TIMEOUT(loads1.count() > 1, 20000);
    QCOMPARE(host.focusCalls, 1); // after the load of the page shown (the board, behind it, waits)
    QCOMPARE(QApplication::focusWidget(), host.editor);

    // the main window's own window holds the focus: left alone
    host.window.setFocusPolicy(Qt::StrongFocus);
    // The focus now lies on the main window widget itself, not on its editor. The third load then
    // has to leave focusCalls at 1, which shows that the step was skipped and not just late.
    host.window.setFocus();
    QCOMPARE(QApplication::focusWidget(), &host.window);
    form.showHtml(QStringLiteral("<html><body>y</body></html>"));
    QTRY_VERIFY_WITH_TIMEOUT(loads1.count() > 2, 20000);
    QCOMPARE(host.focusCalls, 1);
    QCOMPARE(loads2.count(), 0); // the board, never shown, loaded nothing
}

void TestPreviewWindow::setHtmlFeedsBothPages()
{
    FakeHost host;
    PreviewWindow form(&host);
    PreviewHost *chat = form.chatBrowser();
    PreviewHost *board = form.boardBrowser();
    // Hidden, the window loads nothing: each page takes the newest page given
    // as it is shown.
    form.showHtml(QStringLiteral("<html><body>w</body></html>"));
    // Replaces the page still waiting: html() below gives x, with no trace of w.
    form.showHtml(QStringLiteral("<html><body>x</body></html>"));
    QVERIFY(chat->hasWaitingPage());
    QVERIFY(board->hasWaitingPage());
    QCOMPARE(chat->html(), QStringLiteral("<html><body>x</body></html>"));
    QCOMPARE(board->html(), QStringLiteral("<br><html><body>x</body></html>"));
    QSignalSpy chatLoads(chat, &PreviewHost::documentComplete);
    form.togglePreviewWindow();
    QVERIFY(!chat->hasWaitingPage());
    QVERIFY(board->hasWaitingPage()); // behind the chat page
    // A finished load alone could be the one of about:blank; the scheme tells the load of the
    // given page from it.
    QTRY_VERIFY_WITH_TIMEOUT(chatLoads.count() > 0 && chat->url().scheme() == QLatin1StringView("dravik"),
                             20000);
    QCOMPARE(WebTest::eval(chat, QStringLiteral("document.body.textContent")).toString(),
             QStringLiteral("x"));
    form.toggleCommunityPreview();
    QVERIFY(!board->hasWaitingPage());
    form.showHtml(QString());
    // The board puts its break in front of an empty page as well. Being in front, it loads at
    // once, while the chat behind it has to wait.
    QCOMPARE(board->html(), QStringLiteral("<br>"));
    QVERIFY(!board->hasWaitingPage());
    QVERIFY(chat->hasWaitingPage());
    // Hidden again: the pages wait until the window comes back.
    form.toggleCommunityPreview();
    QVERIFY(!form.isVisible());
    form.showHtml(QStringLiteral("<html><body>y</body></html>"));
    QVERIFY(board->hasWaitingPage());
    // The chat still had the empty page waiting from before; y, given while the window was hidden,
    // has taken its place.
    form.togglePreviewWindow();
    QVERIFY(!chat->hasWaitingPage());
    QCOMPARE(chat->html(), QStringLiteral("<html><body>y</body></html>"));
}

void TestPreviewWindow::panelLayout()
{
    PreviewPanel panel;
    QCOMPARE(panel.objectName(), QStringLiteral("previewPanel"));
    QCOMPARE(panel.width(), 351);
    QVERIFY(panel.isHidden());
    QCOMPARE(panel.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(panel.findChild<QWidget *>(QStringLiteral("npcChatFrame"))->geometry(), QRect(-3, -4, 358, 451));
    QCOMPARE(panel.findChild<QWidget *>(QStringLiteral("npcChatBrowser"))->geometry(),
             QRect(28, 50, 298, 362));
    QCOMPARE(panel.browser()->objectName(), QStringLiteral("npcChatBrowser"));
    // Hidden (the settings' default), it loads no pages until it is shown.
    panel.showHtml(QStringLiteral("<html><body>x</body></html>"));
    QVERIFY(panel.browser()->hasWaitingPage());
    auto *frame = panel.findChild<QLabel *>(QStringLiteral("npcChatFrame"));
    QVERIFY(frame->pixmap().isNull()); // nor reads its frame
    // Showing the panel is the only step between the two groups of checks, so it is what starts
    // the load and reads the frame.
    panel.show();
    QVERIFY(!panel.browser()->hasWaitingPage());
    QCOMPARE(panel.browser()->html(), QStringLiteral("<html><body>x</body></html>"));
    QVERIFY(!frame->pixmap().isNull());
}

DRAVIK_WEB_TEST_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
