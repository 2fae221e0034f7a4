// The preview host in a real browser: clicks on marked links, the page look,
// safety (no page script, no network), pictures, size and context menus.
#include "common/programfolder.h"
#include "dialect/clientcolours.h"
#include "preview/previewoptions.h"
#include "preview/previewprofile.h"
#include "preview/previewtransform.h"
#include "text/textfile.h"
#include "webtestsupport.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QTcpServer>
#include <QTimer>

// Drives a PreviewHost with real clicks and scrolling, and reads the outcome from its signals,
// from scripts run in its page and from the pixels of a grab. Most tests share one host and one
// temporary program folder, both set up in initTestCase(): a test sends its lines through
// transform(), loads the result with WebTest::setHtmlAndWait() and looks at what the host made of
// it. Tests about how a host begins or ends make their own. The shared host carries its page,
// scroll position and settings from test to test, so a test that changes a setting puts it back
// when it is done.
class TestPreviewHost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void opensBlankPageWithLook();
    void startsWithNothingUntilItsFirstPage();
    void hostGoneWhileThePageAnswers();
    void templateLinkShowsActionBox();
    void clickedActionsShowAsWritten_data();
    void clickedActionsShowAsWritten();
    void ordinaryLinkIsFollowed();
    void linkOutOfThePreviewIsStopped_data();
    void linkOutOfThePreviewIsStopped();
    void pageScriptDoesNothing();
    void nothingIsFetchedFromTheNetwork();
    void pageLookIsApplied();
    void scrollbarsHaveClientColours();
    void picturesIgnoreLetterCase();
    void clientControlsHaveTheirLook();
    void clientLookDetails_data();
    void clientLookDetails();
    void buttonClickShowsItsAction();
    void systemStringsFromTheTable();
    void clientTexturesComeFirst();
    void scrollPositionIsKept();
    void largePageLoads();
    void rightClickShowsNoMenu();
    void widgetsKeepTheirFont();

private:
    // Reads the program folder at the moment of the call, so initTestCase() must have set it, and
    // preview options must be set before a test calls this.
    QString transform(const QStringList &lines) const
    {
        return buildPreviewHtml(lines, ProgramFolder::path());
    }
    void showHost();
    // Serves as the program folder for the whole run and is removed from disk with the test
    // object, after cleanupTestCase() has taken the path back.
    QTemporaryDir m_folder;
    // Has no parent, so cleanupTestCase() deletes it; it is null until initTestCase() gets that
    // far.
    PreviewHost *m_host = nullptr;
    QString m_widgetTahoma; // the family that widgets asking for Tahoma got before any preview existed
    // Whether the font list named Tahoma before the first host was made; widgetsKeepTheirFont()
    // expects the same answer afterwards.
    bool m_tahomaListed = false;
};

namespace {

// The folder must exist already, because QImage::save() does not create one. A failed QVERIFY here
// marks the test as failed but returns from this helper alone, so the caller runs on.
void writePng(const QString &path, int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

// Clicks the n-th link of the host's page and answers the text the click
// reported; empty when nothing was reported.
QString clickLink(PreviewHost *host, int n)
{
    // The spy is made before the click, so a report that comes quickly is not missed.
    QSignalSpy spy(host, &PreviewHost::actionClicked);
    if (!WebTest::clickUntil(host, QStringLiteral("a"), n, [&] { return spy.wait(5000); }))
        return QString();
    return spy.first().first().toString();
}

// A page of n lines of text, long enough to scroll.
QStringList linesPage(int n)
{
    QStringList lines{QStringLiteral("<html><body>")};
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("line %1<br>").arg(i);
    lines << QStringLiteral("</body></html>");
    return lines;
}

// The start of every text that the tests expect for a click; they add the action in quotes and a
// closing bracket. For the action "bypass x" the rest is "bypass x" in its quotes, then a blank
// and ]. The line ends are compared as well, so their unusual order matters.
const QString kS = QStringLiteral("Selected link data:\n\r\n\r[ Action=");

} // namespace

void TestPreviewHost::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // Has to come before imgFolder() is asked for and before the host is made. The names below are
    // appended to that folder without a separator, so it must end in a slash.
    ProgramFolder::setPath(m_folder.path());
    const QString img = ProgramFolder::imgFolder();
    QVERIFY(QDir().mkpath(img + QStringLiteral("icon")));
    QVERIFY(QDir().mkpath(img + QStringLiteral("l2ui_ct1")));
    writePng(img + QStringLiteral("icon/skill4300.png"), 32, 32, Qt::red);
    // Plain blue, so that clientControlsHaveTheirLook() can recognise this texture by a single
    // pixel of the button.
    writePng(img + QStringLiteral("l2ui_ct1/button_df.png"), 10, 10, QColor(0, 0, 255));
    QVERIFY(QDir().mkpath(img + QStringLiteral("sek")));
    writePng(img + QStringLiteral("sek/cbui355.png"), 16, 16, Qt::gray);
    // A real picture, but lying beside the texture folders. picturesIgnoreLetterCase() expects its
    // page to get a placeholder instead of these 20 pixels.
    writePng(m_folder.path() + QStringLiteral("/outside.png"), 20, 20, Qt::green);
    // Both font facts are taken before any PreviewHost exists; taken later, they could already
    // include what a host does to the fonts, and the comparison at the end would prove nothing.
    m_widgetTahoma = QFontInfo(QFont(QStringLiteral("Tahoma"), 11)).family();
    m_tahomaListed = QFontDatabase::families().contains(QStringLiteral("Tahoma"));
    m_host = new PreviewHost;
    m_host->setObjectName(QStringLiteral("npcChatBrowser"));
    // A modal box would wait for an answer that most tests do not give.
    m_host->setShowsActionMessages(false);
}

void TestPreviewHost::init()
{
    // a test that failed half-way must not leave message boxes to the next
    m_host->setShowsActionMessages(false);
}

void TestPreviewHost::cleanupTestCase()
{
    // The browser view has to go while the application object still lives, so it is not left to
    // the end of the program. If initTestCase() stopped early the pointer is null and this does
    // nothing.
    delete m_host;
    ProgramFolder::setPath(QString());
}

void TestPreviewHost::showHost()
{
    // Clicks and grabs need a window that is really on screen. The fixed size matters too: the
    // pixel checks count their positions from the edges of this window, and the scrolling tests
    // need it to be shorter than 200 lines of text.
    m_host->resize(298, 362);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
}

namespace {
// Global because a Qt message handler is a plain function and cannot carry a reference to the
// test.
QStringList g_browserMessages;
void keepBrowserMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_browserMessages << message;
}
} // namespace

void TestPreviewHost::opensBlankPageWithLook()
{
    g_browserMessages.clear();
    // Installed before the host is made, so messages from its very first load are caught. Until
    // the former handler is back the results are merely stored: a QVERIFY that fails returns at
    // once and would leave this handler in place for all later tests.
    const QtMessageHandler before = qInstallMessageHandler(keepBrowserMessage);
    PreviewHost host;
    QSignalSpy spy(&host, &PreviewHost::documentComplete);
    const bool completed = spy.wait(20000);
    const QString bgColor = WebTest::eval(&host, QStringLiteral("document.bgColor")).toString().toUpper();
    // Messages can trail behind the end of the load, so the handler stays a little longer.
    QTest::qWait(200);
    qInstallMessageHandler(before);
    QVERIFY(completed);
    QCOMPARE(host.url(), QUrl(QStringLiteral("about:blank")));
    QCOMPARE(bgColor, QStringLiteral("#1C1B17"));
    // The empty page asks for nothing it may not load (the preview's fonts).
    for (const QString &message : std::as_const(g_browserMessages))
        QVERIFY2(!message.contains(QLatin1StringView("Not allowed to load")), qPrintable(message));
}

// A host that may never be seen loads nothing, not even the empty page, and
// comes up on the client's background when it gets its first page.
void TestPreviewHost::startsWithNothingUntilItsFirstPage()
{
    PreviewHost host(nullptr, PreviewHost::FirstPage::None);
    QSignalSpy spy(&host, &PreviewHost::documentComplete);
    // Asked before control returns to the event loop, so this shows the state the constructor
    // leaves; the count at the end shows that no blank page completed later either.
    QVERIFY(host.url().isEmpty());
    QCOMPARE(spy.count(), 0);
    host.showHtml(QStringLiteral("<html><body>x</body></html>"));
    QVERIFY(spy.wait(20000));
    QCOMPARE(host.url().scheme(), QStringLiteral("dravik"));
    QCOMPARE(host.page()->backgroundColor(), QColor::fromRgb(Dialect::kPageBackgroundRgb));
    // One completion for one page: a blank page loaded first would have made it two.
    QCOMPARE(spy.count(), 1);
}

// A host deleted while its page still owes it answers (a page replaced in
// place, and the look script of a finished load) goes without acting on them
// (a sanitizer build reports a host used as it goes).
void TestPreviewHost::hostGoneWhileThePageAnswers()
{
    // On the heap, so that it can be deleted in the middle of its work.
    auto *host = new PreviewHost;
    int completions = 0;
    connect(host, &PreviewHost::documentComplete, this, [&] { ++completions; });
    QTRY_COMPARE_WITH_TIMEOUT(completions, 1, 20000); // the blank page
    host->showHtml(QStringLiteral("<html><body>first</body></html>"));
    QTRY_COMPARE_WITH_TIMEOUT(completions, 2, 20000);
    // The host already holds a page, so this one is written into it. The delete follows without a
    // return to the event loop, which leaves the answers to this step outstanding.
    host->showHtml(QStringLiteral("<html><body>second</body></html>"));
    delete host;
    // Runs the event loop so that late answers can arrive. The count was 1 after the blank page
    // and 2 after the first page; a third would mean that a deleted host had acted on an answer.
    QTest::qWait(100);
    QCOMPARE(completions, 2);
}

void TestPreviewHost::templateLinkShowsActionBox()
{
    showHost();
    const TextFile::ReadResult file =
        TextFile::read(QStringLiteral(DRAVIK_PREVIEW_TEST_DATA "/chattemplate.htm"));
    QVERIFY(file.ok);
    QVERIFY(WebTest::setHtmlAndWait(m_host, transform(file.content.lines)));
    const QUrl page = m_host->url();

    m_host->setShowsActionMessages(true);
    for (int round = 0; round < 2; ++round) { // a second click shows it again
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // A modal box can hold up the code that opened it until it is answered, so the answer
        // comes from a timer, which goes on firing in the box's own event loop. Being declared
        // after the strings it fills, the timer is also destroyed before them.
        QTimer answer;
        answer.setInterval(50);
        connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Everything is copied before Ok is pressed, since the box may be gone once the click
            // returns.
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->button(QMessageBox::Ok)->click();
            answer.stop();
        });
        answer.start();
        QVERIFY(WebTest::clickUntil(m_host, QStringLiteral("a"), 0, [&] {
            return QTest::qWaitFor([&] { return !text.isEmpty(); }, 5000);
        }));
        QCOMPARE(title, QStringLiteral("Action clicked"));
        QCOMPARE(icon, QMessageBox::Information);
        QCOMPARE(text, kS + QStringLiteral("\"bypass voice .me accprot\" ]"));
        // Gives a navigation started by the click time to show before the address is compared.
        QTest::qWait(300);
        QCOMPARE(m_host->url(), page); // the page stays
    }
    m_host->setShowsActionMessages(false);
}

// The first column goes unchanged between the double quotes of an action attribute; the second is
// what the report must show after kS, quotes included.
void TestPreviewHost::clickedActionsShowAsWritten_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("shown");
    QTest::newRow("blanks") << "bypass -h npc_1_Chat 2"
                            << "\"bypass -h npc_1_Chat 2\"";
    QTest::newRow("empty") << ""
                           << "\"\"";
    QTest::newRow("percent signs") << "bypass -h x 100% %objectId%"
                                   << "\"bypass -h x 100% %objectId%\"";
    // Catches any round of address decoding on the way: one would turn %20 into a blank and %2520
    // into %20.
    QTest::newRow("%20 written literally") << "bypass a%20b%2520c"
                                           << "\"bypass a%20b%2520c\"";
    // To an HTML parser the attribute would end at the second double quote, right after "say ", so
    // the whole action must be kept in some other form before the browser parses the page.
    QTest::newRow("quotes") << "bypass -h say \"hi\" 'there'"
                            << "\"bypass -h say \"hi\" 'there'\"";
    QTest::newRow("]%% inside") << "bypass x]%%y"
                                << "\"bypass x]%%y\"";
    QTest::newRow("cyrillic") << QString::fromUtf8("bypass -h Привет мир")
                              << QString::fromUtf8("\"bypass -h Привет мир\"");
    // A browser decodes entities in attribute values; the report still has to show &amp; as the
    // page's author wrote it.
    QTest::newRow("angle and ampersand") << "bypass a&amp;b <c>"
                                         << "\"bypass a&amp;b <c>\"";
}

void TestPreviewHost::clickedActionsShowAsWritten()
{
    QFETCH(QString, action);
    QFETCH(QString, shown);
    showHost();
    QVERIFY(WebTest::setHtmlAndWait(m_host,
                                    transform({QStringLiteral("<html><body>"),
                                               QStringLiteral("<a action=\"%1\">the link</a>").arg(action),
                                               QStringLiteral("</body></html>")})));
    // clickLink() answers an empty string when no report came, so a dead link fails here as well.
    QCOMPARE(clickLink(m_host, 0), kS + shown + QStringLiteral(" ]"));
}

void TestPreviewHost::ordinaryLinkIsFollowed()
{
    showHost();
    // Puts a page into the preview's own store, which makes its address one that the preview can
    // serve and a click may follow.
    const QUrl other =
        PreviewProfile::putPage(QStringLiteral("test/other.htm"), "<html><body>other</body></html>");
    QVERIFY(WebTest::setHtmlAndWait(
        m_host,
        transform(
            {QStringLiteral("<html><body><a href=\"%1\">away</a></body></html>").arg(other.toString())})));
    // Made after the first page has completed, so the load it sees is the one the click starts.
    QSignalSpy loaded(m_host, &PreviewHost::documentComplete);
    QVERIFY(WebTest::clickUntil(m_host, QStringLiteral("a"), 0, [&] { return loaded.wait(10000); }));
    QCOMPARE(m_host->url(), other);
    // the page it led to has the look as well
    QCOMPARE(WebTest::eval(m_host, QStringLiteral("document.bgColor")).toString().toUpper(),
             QStringLiteral("#1C1B17"));
}

void TestPreviewHost::linkOutOfThePreviewIsStopped_data()
{
    QTest::addColumn<QString>("href");
    // (not "other.htm": the page of the test before, which the preview holds
    // and a click may follow)
    QTest::newRow("relative file") << QStringLiteral("elsewhere.htm");
    // The .invalid ending is reserved and never resolves, so this row does not depend on a
    // network.
    QTest::newRow("web") << QStringLiteral("http://example.invalid/page.htm");
    QTest::newRow("local file") << QStringLiteral("file:///tmp/page.htm");
}

void TestPreviewHost::linkOutOfThePreviewIsStopped()
{
    // Such pages would show the browser's white error page instead of the
    // client's look: the click is stopped and reported like an action link.
    QFETCH(QString, href);
    showHost();
    QVERIFY(WebTest::setHtmlAndWait(
        m_host, transform({QStringLiteral("<html><body><a href=\"%1\">away</a></body></html>").arg(href)})));
    const QUrl before = m_host->url();
    const QString reported = clickLink(m_host, 0);
    QVERIFY2(reported.startsWith(kS), qPrintable(reported));
    QVERIFY2(reported.contains(href.section(QLatin1Char('/'), -1)), qPrintable(reported));
    QTest::qWait(300);
    QCOMPARE(m_host->url(), before);
    QCOMPARE(WebTest::eval(m_host, QStringLiteral("document.bgColor")).toString().toUpper(),
             QStringLiteral("#1C1B17"));
}

void TestPreviewHost::pageScriptDoesNothing()
{
    // Tries two ways for a page to run code: a script element that changes both title and text,
    // and an error handler on a picture that cannot load.
    QVERIFY(WebTest::setHtmlAndWait(
        m_host,
        transform({QStringLiteral("<html><head><title>kept</title></head><body><p id=p>text</p>"),
                   QStringLiteral("<script>document.title = 'changed'; "
                                  "document.getElementById('p').textContent = 'script ran';</script>"),
                   QStringLiteral("<img src=x onerror=\"document.title='onerror'\"></body></html>")})));
    // The picture fails some time after the page is parsed, so its handler gets a moment to run
    // before the title is checked.
    QTest::qWait(200);
    QCOMPARE(m_host->title(), QStringLiteral("kept"));
    QCOMPARE(WebTest::eval(m_host, QStringLiteral("document.getElementById('p').textContent")).toString(),
             QStringLiteral("text"));
}

void TestPreviewHost::nothingIsFetchedFromTheNetwork()
{
    QTcpServer server;
    // No port is named, so the system picks a free one and parallel test runs do not collide.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    connect(&server, &QTcpServer::newConnection, [&] {
        // One signal can stand for several waiting connections, so the queue is emptied. The mere
        // connection counts, whatever would have been asked for.
        while (QTcpSocket *s = server.nextPendingConnection()) {
            ++connections;
            s->close();
        }
    });
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    // Five different ways to make a browser fetch something: a style sheet, a picture, a frame, a
    // table background and a redirect with no delay.
    QVERIFY(WebTest::setHtmlAndWait(
        m_host,
        transform(
            {QStringLiteral("<html><head><link rel=stylesheet href=\"%1/s.css\"></head><body>").arg(base),
             QStringLiteral("<img src=\"%1/x.png\" width=10 height=10>").arg(base),
             QStringLiteral("<iframe src=\"%1/frame.htm\"></iframe>").arg(base),
             QStringLiteral("<table background=\"%1/bg.png\"><tr><td>t</td></tr></table>").arg(base),
             QStringLiteral("<meta http-equiv=refresh content=\"0; url=%1/away.htm\">").arg(base),
             QStringLiteral("</body></html>")})));
    // Requests and the redirect may start after the page has completed, so a count taken at once
    // could be 0 for the wrong reason.
    QTest::qWait(1500);
    QCOMPARE(connections, 0);
    QCOMPARE(m_host->url().scheme(), QLatin1StringView(PreviewProfile::kScheme)); // no redirect away
}

void TestPreviewHost::pageLookIsApplied()
{
    // Read back from the loaded document through the host's isolated script
    // world (the page's own scripts are off).
    QVERIFY(WebTest::setHtmlAndWait(m_host, transform({QStringLiteral("<html><body>look</body></html>")})));
    const QVariantList values =
        WebTest::eval(m_host, QStringLiteral("[document.bgColor, document.body.style.overflowX, "
                                             "document.body.style.borderStyle, document.body.style.zoom, "
                                             "getComputedStyle(document.body).overflowX]"))
            .toList();
    QCOMPARE(values.size(), 5);
    QCOMPARE(values[0].toString().toUpper(), QStringLiteral("#1C1B17"));
    QCOMPARE(values[1].toString(), QStringLiteral("hidden"));
    QCOMPARE(values[2].toString(), QStringLiteral("none"));
    QCOMPARE(values[3].toString(), QStringLiteral("1"));
    QCOMPARE(values[4].toString(), QStringLiteral("hidden"));
}

void TestPreviewHost::scrollbarsHaveClientColours()
{
    // Checked on the pixels: the page colour at the track, the face colour on
    // the thumb.
    showHost();
    // Far more lines than the window can show, which makes the thumb short. It then covers the
    // point 30 pixels from the top and leaves the one 30 pixels from the bottom to the track,
    // provided the page is not scrolled.
    QVERIFY(WebTest::setHtmlAndWait(m_host, transform(linesPage(200))));
    const QImage shot = WebTest::stableGrab(m_host);
    // Eight pixels in from the right edge lies on the scroll bar; another 20 to the left lies on
    // the page.
    const int x = shot.width() - 8;
    QCOMPARE(QColor(shot.pixel(x, 30)).name(), QStringLiteral("#303030")); // thumb near the top
    QCOMPARE(QColor(shot.pixel(x, shot.height() - 30)).name(), QStringLiteral("#1c1b17"));      // track
    QCOMPARE(QColor(shot.pixel(x - 20, shot.height() - 30)).name(), QStringLiteral("#1c1b17")); // page
}

void TestPreviewHost::picturesIgnoreLetterCase()
{
    const QString outside = m_folder.path() + QStringLiteral("/outside.png");
    QVERIFY(WebTest::setHtmlAndWait(
        m_host, transform({QStringLiteral("<html><body>"),
                           QStringLiteral("<img id=a src=\"ICON.Skill4300\" width=32 height=32>"),
                           QStringLiteral("<img id=b src=\"icon.SKILL4300\" height=32>"),
                           QStringLiteral("<img id=c src=\"%1\" width=20>").arg(outside),
                           QStringLiteral("<img id=d src=\"icon.none\" width=20>"),
                           QStringLiteral("</body></html>")})));
    QVERIFY(WebTest::waitForPictures(m_host));
    const QVariantList widths =
        WebTest::eval(m_host, QStringLiteral("['a','b','c','d'].map(function (id) { return "
                                             "document.getElementById(id).naturalWidth; })"))
            .toList();
    // naturalWidth is the width of the picture itself, not of the attribute. The first two get the
    // 32 pixel file in spite of their letter case; the others get a placeholder one pixel wide,
    // although both ask for 20 and one of them names an existing file.
    QCOMPARE(widths, (QVariantList{32, 32, 1, 1}));
    // the two that were not found are quiet placeholders named by their texture
    const QVariantList missing =
        WebTest::eval(m_host, QStringLiteral("['a','c','d'].map(function (id) { var i = "
                                             "document.getElementById(id); return "
                                             "i.classList.contains('dravik-missing') "
                                             "+ ':' + i.title; })"))
            .toList();
    QCOMPARE(missing, (QVariantList{QStringLiteral("false:"), QStringLiteral("true:outside.png"),
                                    QStringLiteral("true:icon.none")}));
}

void TestPreviewHost::clientControlsHaveTheirLook()
{
    QVERIFY(WebTest::setHtmlAndWait(
        m_host,
        transform({QStringLiteral("<html><body>"),
                   QStringLiteral("<button value=\"Close\" action=\"bypass x\" width=75 height=26 "
                                  "back=\"L2UI_ct1.Button_DF_Down\" fore=\"L2UI_ct1.button_df\"> after"),
                   QStringLiteral("<edit var=\"name\" width=120 height=15> <combobox width=90 height=17 "
                                  "list=\"a;b\"> <multiedit var=\"m\" width=200 height=50>"),
                   QStringLiteral("</body></html>")})));
    QVERIFY(WebTest::waitForPictures(m_host));
    const QVariantList b =
        WebTest::eval(m_host, QStringLiteral("(function () { var b = document.querySelector("
                                             "'.dravik-button'); return [b.offsetWidth, b.offsetHeight, "
                                             "b.textContent, getComputedStyle(b).backgroundImage, "
                                             "document.body.textContent.indexOf('after') >= 0]; })()"))
            .toList();
    QCOMPARE(b.size(), 5);
    QCOMPARE(b[0].toInt(), 75);
    QCOMPARE(b[1].toInt(), 26);
    QCOMPARE(b[2].toString(), QStringLiteral("Close"));
    // The name is cut short, so button_df and button_df_down both match here; which texture is
    // really drawn is settled by the pixel check below.
    QVERIFY2(b[3].toString().contains(QLatin1StringView("/img/l2ui_ct1/button_df")),
             qPrintable(b[3].toString()));
    QVERIFY(b[4].toBool());
    const QVariantList sizes =
        WebTest::eval(m_host,
                      QStringLiteral("['edit','combobox','multiedit'].map(function (t) { var e = "
                                     "document.querySelector(t); return [e.offsetWidth, e.offsetHeight, "
                                     "getComputedStyle(e).backgroundColor]; })"))
            .toList();
    QCOMPARE(sizes.size(), 3);
    // offsetWidth and offsetHeight include border and padding, so any frame the look adds has to
    // fit inside the size that the page gave.
    QCOMPARE(sizes[0].toList(), (QVariantList{120, 15, QStringLiteral("rgb(10, 10, 8)")}));
    QCOMPARE(sizes[1].toList(), (QVariantList{90, 17, QStringLiteral("rgb(10, 10, 8)")}));
    QCOMPARE(sizes[2].toList(), (QVariantList{200, 50, QStringLiteral("rgb(10, 10, 8)")}));

    // the fore texture is drawn on the button
    showHost();
    const QImage shot = WebTest::stableGrab(m_host);
    const QPoint at = WebTest::centreOf(m_host, QStringLiteral(".dravik-button"));
    // The button is 75 wide and reaches 37 pixels to either side of its middle, so 30 to the left
    // is still on it, but away from the middle, where the point could hit a letter of the caption.
    QCOMPARE(QColor(shot.pixel(at.x() - 30, at.y())).name(), QStringLiteral("#0000ff"));

    // The ".png" that the transform puts behind a caption followed by
    // " width=" is not part of the caption the client shows.
    QVERIFY(WebTest::setHtmlAndWait(
        m_host, transform({QStringLiteral("<html><body><button value=\"Town Areas\" width=128 "
                                          "height=21 action=\"bypass t\" back=\"L2UI_CT1.Button_DF_Down\">"
                                          "</body></html>")})));
    // Makes sure that the ending is really in the loaded HTML; without it the caption check that
    // follows would pass without testing anything.
    QVERIFY(m_host->html().contains(QLatin1StringView("value=\"Town Areas.png\"")));
    QCOMPARE(WebTest::eval(m_host, QStringLiteral("document.querySelector('.dravik-button').textContent"))
                 .toString(),
             QStringLiteral("Town Areas"));
}

// Each body is placed in a page of its own, then the expression is run in that page and its result
// is compared as text.
void TestPreviewHost::clientLookDetails_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");

    QTest::newRow("hs12 is large and bold") << "<font name=\"hs12\">Title</font>"
                                            << "(function (s) { return s.fontSize + ' ' + s.fontWeight; "
                                               "})(getComputedStyle(document.querySelector('font')))"
                                            << "16px 700";
    QTest::newRow("font names ignore case") << "<font name=\"ScreenMessageLarge\">Title</font>"
                                            << "getComputedStyle(document.querySelector('font')).fontSize"
                                            << "24px";
    // An HTML parser does not know this element and would make everything after it its child.
    // "Next" must come out as a sibling, and the list is cut at its first semicolon, leaving
    // "Human".
    QTest::newRow("combobox shows its first entry")
        << "<combobox var=\"c\" width=90 height=17 list=\"Human;Elf;Dark Elf\">Next"
        << "(function (c) { return c.textContent + '|' + c.nextSibling.textContent.trim(); })"
           "(document.querySelector('combobox'))"
        << "Human|Next";
    QTest::newRow("multiedit swallows nothing")
        << "<multiedit var=\"m\" width=200 height=50><font color=\"FF0000\">Red</font>"
        << "document.querySelector('multiedit').childNodes.length + ' ' + "
           "(document.querySelector('font').parentNode === document.body)"
        << "0 true";
    // No table of system strings is set here, so the chip falls back to the number;
    // systemStringsFromTheTable() covers the other case.
    QTest::newRow("system string chip") << "Go to &$1234; now"
                                        << "(function (c) { return c.textContent + ' ' + c.title; "
                                           "})(document.querySelector('.dravik-sysstring'))"
                                        << "$1234 System string 1234";
    // The 16 is the width of the file made in initTestCase(), not the attribute; a placeholder
    // would give 1.
    QTest::newRow("sek texture is served") << "<img src=\"sek.cbui355\" width=16 height=16>"
                                           << "String(document.images[0].naturalWidth)"
                                           << "16";
    // In pages without a doctype browsers cut a table off from the text colour of the elements
    // around it, so the cell would not turn red by itself.
    QTest::newRow("font colour reaches cells")
        << "<font color=\"FF0000\"><table><tr><td>cell</td></tr></table></font>"
        << "getComputedStyle(document.querySelector('td')).color"
        << "rgb(255, 0, 0)";
    QTest::newRow("link colour") << "<a action=\"bypass x\">go</a>"
                                 << "getComputedStyle(document.querySelector('a')).color"
                                 << "rgb(142, 193, 245)";
}

void TestPreviewHost::clientLookDetails()
{
    QFETCH(QString, body);
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QVERIFY(WebTest::setHtmlAndWait(
        m_host, transform({QStringLiteral("<html><body>"), body, QStringLiteral("</body></html>")})));
    // Pictures may arrive after the page has completed, and naturalWidth is 0 until they do.
    QVERIFY(WebTest::waitForPictures(m_host));
    QCOMPARE(WebTest::eval(m_host, expression).toString(), expected);
}

void TestPreviewHost::buttonClickShowsItsAction()
{
    showHost();
    QVERIFY(WebTest::setHtmlAndWait(
        m_host, transform({QStringLiteral("<html><body><a action=\"bypass -h link\">link</a><br>"),
                           QStringLiteral("<button value=\"Go\" action=\"bypass -h npc_%objectId%_Go 1\" "
                                          "width=75 height=21 back=\"L2UI_CT1.Button_DF_Down\" "
                                          "fore=\"L2UI_CT1.Button_DF\">"),
                           QStringLiteral("<button value=\"Mute\" width=75 height=21></body></html>")})));
    QSignalSpy spy(m_host, &PreviewHost::actionClicked);
    QVERIFY(WebTest::clickUntil(m_host, QStringLiteral(".dravik-button"), 0, [&] { return spy.wait(5000); }));
    QCOMPARE(spy.first().first().toString(), kS + QStringLiteral("\"bypass -h npc_%objectId%_Go 1\" ]"));
    // a button without an action does nothing, and the page stays
    const QUrl page = m_host->url();
    // Index 1 is the "Mute" button. A single plain click is used because clickUntil() works
    // towards a result, and here none may come.
    QTest::mouseClick(WebTest::inputWidget(m_host), Qt::LeftButton, {},
                      WebTest::centreOf(m_host, QStringLiteral(".dravik-button"), 1));
    // wait() looks for a further signal and does not count the report already recorded from the
    // first button.
    QVERIFY(!spy.wait(1000));
    QCOMPARE(m_host->url(), page);
}

void TestPreviewHost::systemStringsFromTheTable()
{
    QTemporaryDir dir;
    QFile table(dir.filePath(QStringLiteral("sysstring.txt")));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write("1234\tGiran Castle\r\n");
    // Closed before the preview reads it, so that the written line has really reached the disk.
    table.close();
    QVERIFY(PreviewOptions::setSystemStringTable(table.fileName()));
    // The table must be set by now, because transform() runs as part of this call. Number 1234 has
    // an entry and 99 has none, so the second one shows as $99.
    QVERIFY(WebTest::setHtmlAndWait(
        m_host, transform({QStringLiteral("<html><body>At &$1234;, &$99;.</body></html>")})));
    // Taken back before the comparison, which returns from the test when it fails and would leave
    // the table to the tests after it.
    QVERIFY(PreviewOptions::setSystemStringTable(QString()));
    QCOMPARE(WebTest::eval(m_host, QStringLiteral("document.body.textContent.trim()")).toString(),
             QStringLiteral("At Giran Castle, $99."));
}

void TestPreviewHost::clientTexturesComeFirst()
{
    QTemporaryDir client;
    QVERIFY(QDir().mkpath(client.filePath(QStringLiteral("Icon"))));
    // The two pictures show two layouts of a client folder: here a subfolder holds the texture,
    // below the group and texture names are joined by a dot in one file name. Neither is written
    // in the letter case the page uses.
    writePng(client.filePath(QStringLiteral("Icon/Skill4300.png")), 12, 12, Qt::yellow);
    writePng(client.filePath(QStringLiteral("L2UI_CH3.Tab_Selected.png")), 40, 20, Qt::yellow);
    PreviewOptions::setClientTexturesFolder(client.path());
    QVERIFY(WebTest::setHtmlAndWait(
        m_host,
        transform({QStringLiteral("<html><body><img src=\"icon.skill4300\" width=32 height=32>"),
                   QStringLiteral("<img src=\"l2ui_ch3.tab_selected\" width=40 height=20></body></html>")})));
    QVERIFY(WebTest::waitForPictures(m_host));
    // Reset after the pictures have arrived and not before, since the browser asks for them while
    // the page is being shown.
    PreviewOptions::setClientTexturesFolder(QString());
    // The program folder has a skill4300 too, 32 pixels wide. The answer 12 therefore shows that
    // the client's picture won.
    QCOMPARE(WebTest::eval(m_host, QStringLiteral("document.images[0].naturalWidth + ' ' + "
                                                  "document.images[1].naturalWidth"))
                 .toString(),
             QStringLiteral("12 40"));
}

void TestPreviewHost::scrollPositionIsKept()
{
    showHost();
    QStringList lines = linesPage(200);
    QVERIFY(WebTest::setHtmlAndWait(m_host, transform(lines)));
    WebTest::eval(m_host, QStringLiteral("window.scrollTo(0, 600)"));
    // The view learns of a scroll made by script a little later than the page does, so this waits
    // until both agree.
    QTRY_VERIFY_WITH_TIMEOUT(m_host->page()->scrollPosition().y() >= 590, 5000);
    const int before = WebTest::eval(m_host, QStringLiteral("window.scrollY")).toInt();
    const QUrl address = m_host->url();
    lines[5] = QStringLiteral("line changed<br>");
    QVERIFY(WebTest::setHtmlAndWait(m_host, transform(lines)));
    const int after = WebTest::eval(m_host, QStringLiteral("window.scrollY")).toInt();
    QCOMPARE(m_host->url(), address); // replaced in place, no navigation
    QCOMPARE(WebTest::eval(m_host, QStringLiteral("document.body.textContent.indexOf('line changed') >= 0"))
                 .toBool(),
             true);
    // Checks that the page had really been scrolled, since 0 before and 0 after would also count
    // as kept. One pixel of difference is allowed for rounding.
    QVERIFY2(before >= 590 && qAbs(after - before) <= 1,
             qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    // The shared host would carry this position into the pages of later tests.
    WebTest::eval(m_host, QStringLiteral("window.scrollTo(0, 0)"));
    QTRY_COMPARE_WITH_TIMEOUT(qRound(m_host->page()->scrollPosition().y()), 0, 5000);
}

void TestPreviewHost::largePageLoads()
{
    QStringList lines{QStringLiteral("<html><body>")};
    const QString row =
        QStringLiteral("<font color=\"808080\">%1</font><br1>").arg(QString(200, QLatin1Char('x')));
    for (int i = 0; i < 20000; ++i) // about 5 MB
        lines << row;
    lines << QStringLiteral("<p id=end>end</p></body></html>");
    const QString html = transform(lines);
    // Guards the size itself: a row is 233 characters as written, so 20000 of them make 4,660,000,
    // above the limit of 4,194,304. The paragraph at the very end then shows that the page was not
    // cut off.
    QVERIFY(html.size() > 4 * 1024 * 1024);
    QVERIFY(WebTest::setHtmlAndWait(m_host, html, 60000));
    QCOMPARE(WebTest::eval(m_host, QStringLiteral("document.getElementById('end').textContent")).toString(),
             QStringLiteral("end"));
}

void TestPreviewHost::rightClickShowsNoMenu()
{
    showHost();
    QVERIFY(WebTest::setHtmlAndWait(
        m_host, transform({QStringLiteral("<html><body>some text to click on</body></html>")})));
    QCOMPARE(m_host->contextMenuPolicy(), Qt::NoContextMenu);
    QWidget *input = WebTest::inputWidget(m_host);
    QTest::mouseClick(input, Qt::RightButton, {}, QPoint(40, 10));
    // QTest::mouseClick() sends press and release but not the context menu event that a window
    // system adds to a right click, so that one is sent by hand.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 10), input->mapToGlobal(QPoint(40, 10)));
    QApplication::sendEvent(input, &event);
    QTest::qWait(500);
    QVERIFY(!QApplication::activePopupWidget());
    // Looks further than the active popup. A QMenu that is merely hidden is also among the
    // top-level widgets, which is why visibility is asked as well.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!(qobject_cast<QMenu *>(w) && w->isVisible()), "a context menu is shown");
}

void TestPreviewHost::widgetsKeepTheirFont()
{
    // The pages find the packaged Tahoma as an installed font; the widgets'
    // font list and the font they get for Tahoma stay as they were.
    QVERIFY(WebTest::setHtmlAndWait(m_host, transform({QStringLiteral("<html><body>Text</body></html>")})));
    QCOMPARE(QFontDatabase::families().contains(QStringLiteral("Tahoma")), m_tahomaListed);
    // Asks for 17 points where initTestCase() asked for 11: Qt caches fonts by request, size
    // included, so the answer does not come from the entry made back then.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Tahoma"), 17)).family(), m_widgetTahoma);
}

DRAVIK_WEB_TEST_MAIN(TestPreviewHost)
#include "tst_previewhost.moc"
