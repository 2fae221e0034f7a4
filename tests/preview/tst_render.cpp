// The headless render (--render FILE -o OUT.png [--view ...]) and the render
// of a folder with its contact sheet (--render DIR -o OUTDIR), run as its own
// process as the command line runs it.
#include "dialect/clientcolours.h"
#include "preview/contactsheet.h"
#include "testclientfolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

// Runs the built command-line program on pages and measures the pictures and messages it leaves
// behind. render() starts the process with a program folder of its own and returns the exit code;
// renderWindow() and renderPage() use it to turn a fixture page into an image. Helpers such as
// isPage(), isBright(), bandTops() and countPixels() then reduce the image to numbers the tests
// can compare. initTestCase() has to fill m_folder before the first render, since each process is
// pointed at it. contactSheet() differs: it calls ContactSheet directly and starts no process.
class TestRender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rendersFramedPage_data();
    void rendersFramedPage();
    void reportsErrors_data();
    void reportsErrors();
    void utf8WithoutMarkRendersAsTheCodePage_data();
    void utf8WithoutMarkRendersAsTheCodePage();
    void pagesThatAreNoTextAreNotRendered();
    void linksAreReadable();
    void eachBreakAddsALine();
    void levelColourInEverySpelling();
    void namedColoursAsTheChecksReadThem();
    void textFollowsAnEditBox();
    void fontColourReachesCells();
    void missingTexturesAreQuiet();
    void clientTexturesAndStrings();
    void pagesWithoutHeadGetTheLook();
    void titleInTheChatFrame();
    void noScrollBarCutsThePage_data();
    void noScrollBarCutsThePage();
    void negativeSpacingDrawsOverThePicture();
    void breaksBetweenRowsAreNotDrawn();
    void rowsWithoutATableKeepTheirBreaks();
    void breaksAfterATable();
    void leadingBreakKeepsItsLine();
    void buttonsTakeTheirSize();
    void plainTextInTheClientsGrey();
    void tableBordersAreFlat();
    void rendersFolder();
    void rendersFolderOnBoard();
    void folderRenderIsSteadyUnderLoad();
    void folderOutputInsideInput();
    void folderErrors_data();
    void folderErrors();
    void contactSheet();

private:
    // Gives the program's exit code, or -1 if it did not start, crashed or ran out of time, so a
    // crash cannot pass for the exit code 1 of a reported error.
    int render(const QStringList &args, QString *error = nullptr, const QString &workingDir = QString());
    // The page area of a fixture page rendered in the chat view.
    QImage renderPage(const QString &fixture);
    // The whole chat view picture of a fixture page.
    QImage renderWindow(const QString &fixture);
    QTemporaryDir m_folder; // the program folder: frames/, img/
    // Shared by the tests for their output, so the names have to keep apart: a picture is called
    // after its view or fixture, and x.png must not be written here, because reportsErrors()
    // checks that it does not exist.
    QTemporaryDir m_out;
};

namespace {

const QRgb kPage = qRgb(0x1C, 0x1B, 0x17);
const QString kTemplate = QStringLiteral(DRAVIK_PREVIEW_TEST_DATA "/chattemplate.htm");

// Allows each channel to be up to 5 steps off the page colour: a red of 0x21 still counts as page,
// 0x22 does not.
bool isPage(QRgb c)
{
    return qAbs(qRed(c) - qRed(kPage)) < 6 && qAbs(qGreen(c) - qGreen(kPage)) < 6 &&
           qAbs(qBlue(c) - qBlue(kPage)) < 6;
}

// Whether some row of area holds a run of non-page pixels as long as a
// button of the given width (and not much longer).
bool hasButtonRun(const QImage &image, const QRect &area, int width)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = 0;
        // Goes one column past the right edge so that a run touching the edge is closed and
        // measured too. That column is never read, because the bounds check comes first in the
        // condition below.
        for (int x = area.left(); x <= area.right() + 1; ++x) {
            if (x <= area.right() && !isPage(image.pixel(x, y))) {
                ++run;
                continue;
            }
            // For a width of 75, runs of 71 to 79 pixels pass. Letters make shorter runs and a
            // line across the whole page a longer one, so neither is taken for a button.
            if (run >= width - 4 && run <= width + 4)
                return true;
            run = 0;
        }
    }
    return false;
}

// The place of npcChatBrowser on its page. The rendered picture has no tab bar above the page, so
// the widget's coordinates hold in the picture unchanged.
const QRect kChatPage(29, 62, 298, 362);

// Relative luminance of an sRGB colour: each channel is made linear, then weighted by how bright
// the eye sees it. The weights add up to 1, so black gives 0 and white 1.
double luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The tops of the bands of rows that hold pixels of the given kind.
template <typename Match> QList<int> bandTops(const QImage &image, Match match)
{
    // A row belongs to a band as soon as one pixel in it matches, and a row without a match ends
    // the band. Matches in rows 3 to 12 and 19 to 28 give 3 and 19. Text lines are told apart only
    // if an empty row lies between them, and the distance of two tops is the line distance only if
    // their letters are equally tall.
    QList<int> tops;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool any = false;
        for (int x = 0; x < image.width() && !any; ++x)
            any = match(image.pixel(x, y));
        if (any && !inBand)
            tops << y;
        inBand = any;
    }
    return tops;
}

// True for the light grey of plain text (DC is 220) and for white, but not for the yellow of LEVEL
// or a strong red, which lack blue.
bool isBright(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) > 150;
}

} // namespace

void TestRender::initTestCase()
{
    QVERIFY(m_folder.isValid() && m_out.isValid());
    QDir().mkpath(m_folder.filePath(QStringLiteral("frames")));
    QDir().mkpath(m_folder.filePath(QStringLiteral("img")));
    // The folders are made first because QFile::copy() creates none. The program folder holds just
    // these two frames and the separator picture below, so the tests know which pictures the
    // program can find there.
    for (const char *name : {"npcchat.png", "board.png"})
        QVERIFY(QFile::copy(QStringLiteral(DRAVIK_ASSETS_DIR "/frames/") + QLatin1StringView(name),
                            m_folder.filePath(QStringLiteral("frames/") + QLatin1StringView(name))));
    // The template's separator lines: drawn from the texture, as the client
    // draws them, not as missing.
    QDir().mkpath(m_folder.filePath(QStringLiteral("img/l2ui")));
    QVERIFY(QFile::copy(QStringLiteral(DRAVIK_ASSETS_DIR "/img/l2ui/SquareGray.png"),
                        m_folder.filePath(QStringLiteral("img/l2ui/SquareGray.png"))));
}

int TestRender::render(const QStringList &args, QString *error, const QString &workingDir)
{
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    // Starts from the test's own environment, so that the program finds its libraries as the test
    // does, and changes only the two variables below.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DRAVIK_PROGRAM_FOLDER"), m_folder.path() + QLatin1Char('/'));
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the render sets its own
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(DRAVIK_RENDER_EXE), args);
    // Also false if the program could not be started at all. On this path error keeps the caller's
    // old text, since nothing has been read yet.
    if (!process.waitForFinished(120000))
        return -1;
    if (error)
        *error = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void TestRender::rendersFramedPage_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QSize>("size");
    // The browser rectangles and picture sizes mirror the widgets: the chat's 362x478 is the
    // 362x509 window less the 31 pixels of tabs, the board's 832x642 is 832x673 less the same.
    QTest::addColumn<QRect>("browser"); // where the page lies in the picture
    QTest::addColumn<QPoint>("frame");  // a point on the light border of the window picture
    QTest::addColumn<bool>("button");   // whether the page has the Close button

    // The preview window's pages below its 31-pixel tab bar, and the panel.
    QTest::newRow("chat") << "chat" << QSize(362, 478) << QRect(29, 62, 298, 362) << QPoint(4, 200) << true;
    // Not a view the program knows: rendersFramedPage() takes the name as the order to strip the
    // button from the page and then renders it as chat.
    QTest::newRow("chat without button")
        << "nobutton" << QSize(362, 478) << QRect(29, 62, 298, 362) << QPoint(4, 200) << false;
    QTest::newRow("board") << "board" << QSize(832, 642) << QRect(24, 77, 775, 516) << QPoint(3, 300) << true;
    QTest::newRow("editor") << "editor" << QSize(351, 447) << QRect(28, 50, 298, 362) << QPoint(2, 200)
                            << true;
}

void TestRender::rendersFramedPage()
{
    QFETCH(QString, view);
    QFETCH(QSize, size);
    QFETCH(QRect, browser);
    QFETCH(QPoint, frame);
    QFETCH(bool, button);
    // Named before view is changed to chat further down, so the two chat rows write chat.png and
    // nobutton.png and do not overwrite each other.
    const QString out = m_out.filePath(view + QStringLiteral(".png"));
    QString page = kTemplate;
    if (view == QLatin1StringView("nobutton")) {
        page = m_out.filePath(QStringLiteral("nobutton.htm"));
        QFile in(kTemplate), outFile(page);
        QVERIFY(in.open(QIODevice::ReadOnly) && outFile.open(QIODevice::WriteOnly));
        // Drops whole lines, so whatever else stands on a line with a button tag goes with it.
        for (const QByteArray &line : in.readAll().split('\n'))
            if (!line.contains("<button"))
                outFile.write(line + '\n');
        // Writes out what is still buffered; the program opens the page as another process and
        // would otherwise see a shortened or empty file.
        outFile.close();
        view = QStringLiteral("chat");
    }
    QString error;
    QCOMPARE(
        render({QStringLiteral("--render"), page, QStringLiteral("-o"), out, QStringLiteral("--view"), view},
               &error),
        0);
    const QImage image(out);
    // A picture that was not written or cannot be read has the size 0x0 and fails here, before any
    // pixel is looked up.
    QCOMPARE(image.size(), size);
    // the page background fills the bottom of the browser area, below the page's content
    QVERIFY(isPage(image.pixel(browser.left() + 5, browser.bottom() - 5)));
    QVERIFY(isPage(image.pixel(browser.right() - 5, browser.bottom() - 5)));
    // the window picture's light border is there
    const QRgb border = image.pixel(frame);
    // The page colour adds up to only 28 + 27 + 23 = 78, so a sum above 240 cannot be the page
    // showing through where the border should be.
    QVERIFY2(qRed(border) + qGreen(border) + qBlue(border) > 240, qPrintable(QColor(border).name()));
    // the Close button (75 pixels wide) is drawn over the page
    QCOMPARE(hasButtonRun(image, browser, 75), button);
}

void TestRender::reportsErrors_data()
{
    QTest::addColumn<QStringList>("args");
    // reportsErrors() puts the path of m_out in place of the mark. Used alone, as in the third
    // row, the mark names the folder itself as the output.
    const QString out = QStringLiteral("@OUT@/x.png");
    QTest::newRow("missing page") << QStringList{"--render", "/nonexistent/page.htm", "-o", out};
    QTest::newRow("output folder missing")
        << QStringList{"--render", kTemplate, "-o", "/nonexistent/dir/x.png"};
    QTest::newRow("output is a folder") << QStringList{"--render", kTemplate, "-o", "@OUT@"};
    QTest::newRow("unknown view") << QStringList{"--render", kTemplate, "-o", out, "--view", "tutorial"};
    QTest::newRow("no output") << QStringList{"--render", kTemplate};
    QTest::newRow("no page") << QStringList{"--render"};
    QTest::newRow("unknown argument") << QStringList{"--render", kTemplate, "-o", out, "--zoom", "2"};
}

void TestRender::reportsErrors()
{
    QFETCH(QStringList, args);
    for (QString &a : args)
        a.replace(QStringLiteral("@OUT@"), m_out.path());
    QString error;
    // Just 1 will do: 0 would mean a page was rendered, and -1 that the program crashed or hung
    // instead of reporting.
    QCOMPARE(render(args, &error), 1);
    QVERIFY2(error.contains(QLatin1StringView("dravik-devtools: ")), qPrintable(error));
    QVERIFY(!QFile::exists(m_out.filePath(QStringLiteral("x.png"))));
}

void TestRender::utf8WithoutMarkRendersAsTheCodePage_data()
{
    QTest::addColumn<QString>("codePage"); // empty: the default, Windows-1252
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("eightBit"); // text in the code page
    // The byte string is split after \x80 because a hex escape takes all hex digits that follow:
    // joined to the 5 it would be read as \x805. The r after \xC4 is no hex digit and needs no
    // split.
    QTest::newRow("windows-1252") << QString() << QString::fromUtf8("Caf\u00e9 \u203a \u20ac5 \u00c4rger")
                                  << QByteArray("Caf\xE9 \x9B \x80" "5 \xC4rger");
    QTest::newRow("windows-1251") << "windows-1251"
                                  << QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442 \u00bb")
                                  << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 \xBB");
}

void TestRender::utf8WithoutMarkRendersAsTheCodePage()
{
    QFETCH(QString, codePage);
    QFETCH(QString, text);
    QFETCH(QByteArray, eightBit);
    // The text goes in twice, once in the LEVEL colour and once centred, so a wrongly read letter
    // would show in its shape and also in the width the centring depends on.
    const QByteArray before = "<html><body>\n<font color=\"LEVEL\">";
    const QByteArray after = "</font><br>\n<center>";
    QTemporaryDir dir;
    QHash<QString, QImage> pictures;
    // The two pages differ only in how the same text is turned into bytes, so any difference
    // between the pictures comes from reading them.
    for (const auto &[name, bytes] : {std::pair{QStringLiteral("code-page"), before + eightBit + after + eightBit},
                                      std::pair{QStringLiteral("utf-8"), before + text.toUtf8() + after + text.toUtf8()}}) {
        QFile page(dir.filePath(name + QStringLiteral(".htm")));
        QVERIFY(page.open(QIODevice::WriteOnly) && page.write(bytes + "</center></body></html>") > 0);
        page.close();
        const QString out = dir.filePath(name + QStringLiteral(".png"));
        QStringList args{QStringLiteral("--render"), page.fileName(), QStringLiteral("-o"), out};
        // The first row gives no option and so covers the default code page; the second has to
        // name its own, or its bytes would be read as other letters.
        if (!codePage.isEmpty())
            args << QStringLiteral("--code-page") << codePage;
        QString error;
        QCOMPARE(render(args, &error), 0);
        pictures.insert(name, QImage(out).convertToFormat(QImage::Format_RGB32));
    }
    // Two null images compare as equal, so without this check a pair of unreadable pictures would
    // pass.
    QVERIFY(!pictures.value(QStringLiteral("utf-8")).isNull());
    QVERIFY(pictures.value(QStringLiteral("utf-8")) == pictures.value(QStringLiteral("code-page")));
}

void TestRender::pagesThatAreNoTextAreNotRendered()
{
    QTemporaryDir dir;
    QByteArray utf16;
    // Each ASCII character followed by a zero byte is UTF-16 with the low byte first. No
    // byte-order mark is put in front.
    for (const char c : QByteArray("<html><body>x</body></html>\r\n"))
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    // The text before the NUL has 6 + 6 + 2 = 14 characters, hence column 15. The second page is
    // full of NULs as well, but has to be reported as UTF-16, so that finding must win over the
    // one about a single character.
    const QList<std::pair<QByteArray, QString>> pages = {
        {QByteArray("<html><body>ab") + '\0' + QByteArray("cd</body></html>"),
         QStringLiteral("the file holds a NUL character (line 1, column 15)")},
        {utf16, QStringLiteral("the file is UTF-16 without a byte-order mark")},
    };
    for (const auto &[bytes, message] : pages) {
        QFile page(dir.filePath(QStringLiteral("page.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly) && page.write(bytes) == bytes.size());
        page.close();
        QString error;
        QCOMPARE(render({QStringLiteral("--render"), page.fileName(), QStringLiteral("-o"),
                         dir.filePath(QStringLiteral("x.png"))},
                        &error),
                 1);
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.png"))));
    }
    QString error;
    // The page is the good template this time, so the code page is the only thing left to refuse.
    QCOMPARE(render({QStringLiteral("--render"), kTemplate, QStringLiteral("-o"), dir.filePath(QStringLiteral("x.png")),
                     QStringLiteral("--code-page"), QStringLiteral("klingon")},
                    &error),
             1);
    QVERIFY2(error.contains(QLatin1StringView("unknown code page \"klingon\"")), qPrintable(error));
}

// The page area cut out of the whole picture, so the tests count pixels from the page's own
// corner. A failed render stays a null image, which the callers check first.
QImage TestRender::renderPage(const QString &fixture)
{
    const QImage window = renderWindow(fixture);
    return window.isNull() ? window : window.copy(kChatPage);
}

QImage TestRender::renderWindow(const QString &fixture)
{
    const QString out = m_out.filePath(fixture + QStringLiteral(".png"));
    QString error;
    const int code = render({QStringLiteral("--render"),
                             QStringLiteral(DRAVIK_PREVIEW_TEST_DATA "/") + fixture + QStringLiteral(".htm"),
                             QStringLiteral("-o"), out, QStringLiteral("--view"), QStringLiteral("chat")},
                            &error);
    if (code != 0) {
        // The null image returned next carries no reason, so what the program wrote is put into
        // the test log here.
        qWarning("render of %s failed: %s", qPrintable(fixture), qPrintable(error));
        return QImage();
    }
    // One fixed format, so that images can be compared and read pixel by pixel whatever the file
    // was stored as.
    return QImage(out).convertToFormat(QImage::Format_RGB32);
}

void TestRender::linksAreReadable()
{
    const QImage page = renderPage(QStringLiteral("look-link"));
    QVERIFY(!page.isNull());
    // the strongest pixel of the link row against the page colour
    QRgb best = kPage;
    // Takes the pixel that stands out the most, because the smoothed edges of letters are blends
    // with the page colour and would make the link look weaker than its colour is.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (contrast(page.pixel(x, y), kPage) > contrast(best, kPage))
                best = page.pixel(x, y);
    // 4.5 is the least contrast the web accessibility guidelines ask for in text of normal size.
    QVERIFY2(contrast(best, kPage) >= 4.5, qPrintable(QColor(best).name()));
    QVERIFY2(qBlue(best) > qRed(best), qPrintable(QColor(best).name())); // a blue, as the client draws them
}

void TestRender::eachBreakAddsALine()
{
    const QImage page = renderPage(QStringLiteral("look-breaks"));
    QVERIFY(!page.isNull());
    // AAAA<br>BBBB<br><br>CCCC<br><br><br>DDDD: one, two and three lines apart
    const QList<int> tops = bandTops(page.copy(0, 0, page.width(), 200), isBright);
    QCOMPARE(tops.size(), 4);
    const int line = tops[1] - tops[0];
    QVERIFY2(line >= 14 && line <= 18, qPrintable(QString::number(line)));
    QCOMPARE(tops[2] - tops[1], 2 * line);
    QCOMPARE(tops[3] - tops[2], 3 * line);
}

void TestRender::levelColourInEverySpelling()
{
    const QImage page = renderPage(QStringLiteral("look-level"));
    QVERIFY(!page.isNull());
    // Strong red and green with little blue. The blue limit keeps out the light grey of plain
    // text, which has all three channels high.
    auto isYellow = [](QRgb c) { return qRed(c) > 180 && qGreen(c) > 180 && qBlue(c) < 90; };
    auto hasText = [](QRgb c) { return !isPage(c); };
    // four lines, one for each spelling, every one in yellow
    const QList<int> tops = bandTops(page.copy(0, 0, page.width(), 120), hasText);
    QCOMPARE(tops.size(), 4);
    for (int i = 0; i < tops.size(); ++i) {
        int yellow = 0;
        // Looks at the 12 rows from the top of the line, less than the distance to the next line,
        // so a yellow line cannot lend its pixels to its neighbour.
        for (int y = tops[i]; y < tops[i] + 12; ++y)
            for (int x = 0; x < page.width(); ++x)
                yellow += isYellow(page.pixel(x, y));
        QVERIFY2(yellow > 30, qPrintable(QStringLiteral("line %1: %2 yellow pixels").arg(i).arg(yellow)));
    }
}

// The preview draws a named colour where the checks read one, and only
// there: both read the dialect's colours.
void TestRender::namedColoursAsTheChecksReadThem()
{
    // Each pair holds the attribute as written in the page and the value left once the quotes are
    // off. Spaces inside the quotes stay part of the value, since they decide how the colour is
    // read.
    const QList<std::pair<QString, QString>> spellings = {
        {QStringLiteral("color=LEVEL"), QStringLiteral("LEVEL")},
        {QStringLiteral("color=\" LEVEL\""), QStringLiteral(" LEVEL")},
        {QStringLiteral("color='level'"), QStringLiteral("level")},
        {QStringLiteral("color=\"LEVEL \""), QStringLiteral("LEVEL ")},
        {QStringLiteral("color=\"LEVELS\""), QStringLiteral("LEVELS")},
    };
    QString page = QStringLiteral("<html><body>\n");
    // The plain XXXX in front gives each line a band of its own whatever becomes of the colour, so
    // line i of the picture belongs to spelling i.
    for (const auto &[attribute, value] : spellings)
        page += QStringLiteral("XXXX <font %1>XXXXXXXX</font><br>\n").arg(attribute);
    page += QStringLiteral("</body></html>\n");
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("colours.htm")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(page.toLatin1()) > 0);
    file.close();
    const QString out = dir.filePath(QStringLiteral("colours.png"));
    QCOMPARE(render({QStringLiteral("--render"), file.fileName(), QStringLiteral("-o"), out}), 0);
    const QImage picture = QImage(out).convertToFormat(QImage::Format_RGB32).copy(kChatPage);
    auto isYellow = [](QRgb c) { return qRed(c) > 180 && qGreen(c) > 180 && qBlue(c) < 90; };
    const QList<int> tops = bandTops(picture.copy(0, 0, picture.width(), 140), [](QRgb c) { return !isPage(c); });
    QCOMPARE(tops.size(), spellings.size());
    for (int i = 0; i < tops.size(); ++i) {
        int yellow = 0;
        for (int y = tops[i]; y < tops[i] + 12; ++y)
            for (int x = 0; x < picture.width(); ++x)
                yellow += isYellow(picture.pixel(x, y));
        // The expected result is not written down here but asked of the dialect, so a change of
        // its rules moves the test along, and only a preview that disagrees with them fails.
        const bool named = Dialect::readColour(spellings[i].second) == Dialect::ColourReading::Valid;
        // Checks both directions: a spelling the dialect accepts must be yellow, and one it does
        // not accept must not be.
        QVERIFY2((yellow > 30) == named, qPrintable(QStringLiteral("%1: %2 yellow pixels").arg(spellings[i].first).arg(yellow)));
    }
}

void TestRender::textFollowsAnEditBox()
{
    const QImage page = renderPage(QStringLiteral("look-edit"));
    QVERIFY(!page.isNull());
    // the box: its left edge is the first non-page pixel of the top rows
    int boxLeft = -1, textLeft = -1;
    // Stops at the first hit, going row by row, so it finds the left end of the topmost row that
    // has anything drawn in it.
    for (int y = 0; y < 30 && boxLeft < 0; ++y)
        for (int x = 0; x < page.width() && boxLeft < 0; ++x)
            if (!isPage(page.pixel(x, y)))
                boxLeft = x;
    // Here the leftmost bright pixel of all 60 rows is wanted, so the scan does not stop early.
    // The box itself must hold no bright pixels at its left, or it would be taken for the text.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (isBright(page.pixel(x, y)) && (textLeft < 0 || x < textLeft))
                textLeft = x;
    QVERIFY(boxLeft >= 0 && textLeft >= 0);
    // Text that had slipped to the line below the box would start near the box's left edge. At
    // least 60 pixels to the right means it stands beside the box.
    QVERIFY2(textLeft >= boxLeft + 60,
             qPrintable(QStringLiteral("box at %1, text at %2").arg(boxLeft).arg(textLeft)));
}

void TestRender::fontColourReachesCells()
{
    const QImage page = renderPage(QStringLiteral("look-cell"));
    QVERIFY(!page.isNull());
    int red = 0, white = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            // Adds the truth value, 1 or 0, for the pixel. Text that fell back to the light grey
            // of plain text would be counted in white instead, and a single such pixel fails the
            // test.
            red += qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90;
            white += isBright(c);
        }
    QVERIFY2(red > 40 && white == 0, qPrintable(QStringLiteral("red %1, white %2").arg(red).arg(white)));
}

void TestRender::missingTexturesAreQuiet()
{
    const QImage page = renderPage(QStringLiteral("look-missing"));
    QVERIFY(!page.isNull());
    // nothing loud (no broken-picture sign), and a faint frame of the
    // given 64x32 size where the first texture would be
    QRect drawn;
    // Sorts pixels by the channel that is furthest from the page colour: up to 5 is page, 6 to 69
    // counts as faint, and 70 or more anywhere on the page fails at once.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            const int away = qMax(qAbs(qRed(c) - qRed(kPage)),
                                  qMax(qAbs(qGreen(c) - qGreen(kPage)), qAbs(qBlue(c) - qBlue(kPage))));
            QVERIFY2(away < 70,
                     qPrintable(QStringLiteral("%1 at %2,%3").arg(QColor(c).name()).arg(x).arg(y)));
            // Only the first 40 rows go into the frame, so that what is drawn further down cannot
            // stretch it. Uniting the null rectangle with a first pixel gives just that pixel, so
            // drawn needs no special start.
            if (away >= 6 && y < 40)
                drawn |= QRect(x, y, 1, 1);
        }
    QVERIFY2(qAbs(drawn.width() - 64) <= 1 && qAbs(drawn.height() - 32) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(drawn.width()).arg(drawn.height())));
}

// A page drawn with the user's client shows its textures and system strings
// exactly as the same pictures exported into a textures folder and the same
// words written into the page: pixel for pixel.
void TestRender::clientTexturesAndStrings()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    using TestClientFolder::picture;
    // Covers the shapes a name can have: textures with a group, one without, and the two faces of
    // a button. In the page the group is left out, as in L2UI_CT1.Button_DF, and the package Icon
    // is written in lower case.
    const QList<TestClientFolder::Texture> textures = {
        {"L2UI_CT1", "Windows", "Windows_DF_TooltipBG", picture(60, 30, 1)},
        {"L2UI_CT1", "Button", "Button_DF", picture(75, 21, 2)},
        {"L2UI_CT1", "Button", "Button_DF_Down", picture(75, 21, 3)},
        {"Icon", "etc_i", "etc_adena_i00", picture(32, 32, 4)},
        {"Interface", "", "Panel", picture(20, 10, 5)}};
    const QString client = work.filePath(QStringLiteral("Lineage II"));
    QVERIFY(TestClientFolder::write(client, textures,
                                    {{5, QStringLiteral("Gludio")}, {1000, QStringLiteral("Clan Hall")}}));
    // The same pictures as files of a textures folder: some in the folder of
    // their group, some with the group in the file name.
    for (const TestClientFolder::Texture &t : textures) {
        // Gives three kinds of path: Interface/Panel.png without a group,
        // Icon/etc_i/etc_adena_i00.png with the group as a folder, and
        // L2UI_CT1/Button.Button_DF.png with the group in the file name. The program has to find
        // all of them under the same short names.
        const QString file =
            work.filePath(QStringLiteral("textures/") + t.package + QLatin1Char('/') +
                          (t.group.isEmpty()                    ? QString()
                           : t.package == QLatin1String("Icon") ? t.group + QLatin1Char('/')
                                                                : t.group + QLatin1Char('.')) +
                          t.name + QStringLiteral(".png"));
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(t.image.save(file));
    }
    const QString page = QStringLiteral(
        "<html><body><center>\n"
        "<img src=\"L2UI_CT1.Windows_DF_TooltipBG\" width=60 height=30><br>\n"
        "<img src=\"icon.etc_adena_i00\" width=32 height=32><img src=\"Interface.Panel\" width=20 "
        "height=10><br>\n"
        "Castle of %1 near the %2<br>\n"
        "<button value=\"Go\" action=\"bypass x\" width=75 height=21 back=\"L2UI_CT1.Button_DF_Down\" "
        "fore=\"L2UI_CT1.Button_DF\">\n"
        "</center></body></html>\n");
    // The lambda returns nothing, which QVERIFY needs, as it leaves by a plain return. A failure
    // therefore ends only the lambda and is still recorded for the test.
    const auto writePage = [&](const QString &name, const QString &text) {
        QFile file(work.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toLatin1());
    };
    // The same page twice: with the codes for strings 5 and 1000, which the client's table turns
    // into Gludio and Clan Hall, and with those words already written out.
    writePage(QStringLiteral("strings.htm"), page.arg(QStringLiteral("&$5;"), QStringLiteral("&$1000;")));
    writePage(QStringLiteral("words.htm"), page.arg(QStringLiteral("Gludio"), QStringLiteral("Clan Hall")));

    const auto renderWith = [&](const QString &input, const QStringList &options) {
        // The first option becomes part of the name, as in strings--client.png. Without it the two
        // renders of strings.htm would share one file.
        const QString out =
            work.filePath(QFileInfo(input).baseName() + options.value(0) + QStringLiteral(".png"));
        QString error;
        const int code =
            render(QStringList{QStringLiteral("--render"), work.filePath(input), QStringLiteral("-o"), out} +
                       options,
                   &error);
        if (code != 0)
            qWarning("render failed: %s", qPrintable(error));
        return code == 0 ? QImage(out).convertToFormat(QImage::Format_RGB32) : QImage();
    };
    const QImage fromClient = renderWith(QStringLiteral("strings.htm"), {QStringLiteral("--client"), client});
    const QImage fromFolder =
        renderWith(QStringLiteral("words.htm"),
                   {QStringLiteral("--textures"), work.filePath(QStringLiteral("textures"))});
    // With neither option the program has only its own folder to draw from; this picture shows
    // what the page looks like without the client's data.
    const QImage without = renderWith(QStringLiteral("strings.htm"), {});
    QVERIFY(!fromClient.isNull() && !fromFolder.isNull() && !without.isNull());
    QVERIFY(fromClient == fromFolder);
    // (and they show what neither the program's pictures nor its chips do)
    QVERIFY(fromClient != without);
    // The first texture lies where the page puts it, as the client stores it.
    const QImage tooltip = picture(60, 30, 1);
    // The page is centred, so the exact column is not fixed here. Instead the place is searched
    // where two samples of the texture, (30, 15) and (55, 25), appear 25 pixels across and 10 down
    // from each other. The column limit keeps x + 25 inside the page.
    bool found = false;
    for (int y = kChatPage.top(); y < kChatPage.top() + 40 && !found; ++y)
        for (int x = kChatPage.left(); x < kChatPage.right() - 60 && !found; ++x)
            found = fromClient.pixel(x, y) == tooltip.pixel(30, 15) &&
                    fromClient.pixel(x + 25, y + 10) == tooltip.pixel(55, 25);
    QVERIFY(found);

    // A folder that holds no client is refused.
    QString error;
    // The folder given is the one above the client's: it contains a client as a subfolder but is
    // none itself.
    QCOMPARE(
        render({QStringLiteral("--render"), work.filePath(QStringLiteral("words.htm")), QStringLiteral("-o"),
                work.filePath(QStringLiteral("x.png")), QStringLiteral("--client"), work.path()},
               &error),
        1);
    QVERIFY2(error.contains(QLatin1StringView("is no game client folder")), qPrintable(error));
}

void TestRender::pagesWithoutHeadGetTheLook()
{
    const QImage page = renderPage(QStringLiteral("look-noscrollbar"));
    QVERIFY(!page.isNull());
    int bright = 0;
    // Text left in a browser's default black would give no bright pixel at all in these rows.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < page.width(); ++x)
            bright += isBright(page.pixel(x, y));
    QVERIFY2(bright > 50, qPrintable(QString::number(bright))); // white text, not black
}

namespace {

// The pixels of image inside area that match.
template <typename Match> int countPixels(const QImage &image, const QRect &area, Match match)
{
    // The right and bottom of a QRect are its last column and row, hence the comparison with <=.
    // The area is not clipped, so it has to lie inside the image.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += match(image.pixel(x, y));
    return n;
}

} // namespace

void TestRender::titleInTheChatFrame()
{
    // The frame's title strip, left of its close box.
    const QRect strip(31, 14, 290, 18);
    // The whole picture is needed here: the strip ends at row 31, above the page area that
    // renderPage() cuts out from row 62 on.
    const QImage titled = renderWindow(QStringLiteral("look-title"));
    const QImage plain = renderWindow(QStringLiteral("look-breaks"));
    QVERIFY(!titled.isNull() && !plain.isNull());
    const int withTitle = countPixels(titled, strip, isBright);
    QVERIFY2(withTitle > 30, qPrintable(QString::number(withTitle)));
    // the words stand at the left of the strip, where the client writes them
    QVERIFY(countPixels(titled, QRect(31, 14, 20, 18), isBright) > 0);
    // Shows that the frame's picture has no bright pixels of its own in the strip, so those
    // counted in the titled page are its title.
    QCOMPARE(countPixels(plain, strip, isBright), 0);
    // the page's own text is not touched by it
    QVERIFY(countPixels(titled, QRect(0, 62, 362, 30), isBright) > 30);
}

void TestRender::noScrollBarCutsThePage_data()
{
    // The first two rows name the places the attribute can stand in; the third is the counterpart
    // that must keep its scroll bar.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("on html") << "look-noscrollbar-html" << false;
    QTest::newRow("on body") << "look-noscrollbar-body" << false;
    QTest::newRow("without") << "look-scrollbar" << true;
}

void TestRender::noScrollBarCutsThePage()
{
    QFETCH(QString, fixture);
    QFETCH(bool, scrollBar);
    const QImage page = renderPage(fixture);
    QVERIFY(!page.isNull());
    // 30 short lines, longer than the window: the strip along the right edge
    // holds nothing but a scroll bar
    const int drawn =
        countPixels(page, QRect(page.width() - 16, 0, 16, page.height()), [](QRgb c) { return !isPage(c); });
    // Holds both ways: the bar has to fill well over 100 of the strip's 16 x 362 pixels in one
    // fixture and be gone in the others. Finding it in the last row proves that the strip is where
    // a bar would be.
    QCOMPARE(drawn > 100, scrollBar);
    // the lines that fit are there, up to the bottom, and are cut there
    QVERIFY(countPixels(page, QRect(0, page.height() - 20, 60, 20), isBright) > 0);
}

void TestRender::negativeSpacingDrawsOverThePicture()
{
    const QImage page = renderPage(QStringLiteral("look-overlay"));
    QVERIFY(!page.isNull());
    // a picture of 240x120 at the top, then a table whose cells move 110
    // pixels up and left: the text lies on the picture, nothing below it
    const QList<int> tops = bandTops(page, isBright);
    // A single band means the table was drawn in one place; its top above row 120 puts it on the
    // picture and not after it.
    QCOMPARE(tops.size(), 1);
    QVERIFY2(tops[0] < 120, qPrintable(QString::number(tops[0])));
    // Starts 4 rows below the picture's lower edge, to leave room for the feet of letters that
    // just reach over it.
    QCOMPARE(countPixels(page, QRect(0, 124, page.width(), page.height() - 124), isBright), 0);
}

void TestRender::breaksBetweenRowsAreNotDrawn()
{
    const QImage page = renderPage(QStringLiteral("look-rowbreaks"));
    QVERIFY(!page.isNull());
    // the two rows, one under the other at the top; neither the breaks nor
    // the word between the rows push them down or show
    const QList<int> tops = bandTops(page, isBright);
    QCOMPARE(tops.size(), 2);
    QVERIFY2(tops[0] < 12, qPrintable(QString::number(tops[0])));
    // One row of text with its spacing fits in 22 pixels. A break or the stray word drawn between
    // the rows would add another line of about 16 and go past that.
    QVERIFY2(tops[1] - tops[0] <= 22, qPrintable(QString::number(tops[1] - tops[0])));
}

void TestRender::rowsWithoutATableKeepTheirBreaks()
{
    const QImage page = renderPage(QStringLiteral("look-rowsnotable"));
    QVERIFY(!page.isNull());
    // no table: the cells' text flows and each <br> breaks the line
    const QList<int> tops = bandTops(page, isBright);
    // The counterpart to breaksBetweenRowsAreNotDrawn(): with no table around the rows, dropping
    // the breaks would run both texts together into one band.
    QCOMPARE(tops.size(), 2);
    QVERIFY2(tops[1] - tops[0] >= 14 && tops[1] - tops[0] <= 20, qPrintable(QString::number(tops[1] - tops[0])));
}

void TestRender::breaksAfterATable()
{
    const QImage page = renderPage(QStringLiteral("look-tablebreaks"));
    QVERIFY(!page.isNull());
    // table, <br1>, text: the text on the next line; table, <br>, text: one
    // empty line between them, never less than after the <br1>
    const QList<int> tops = bandTops(page, isBright);
    QCOMPARE(tops.size(), 4);
    // The four bands are two pairs of table and text, so the first distance belongs to the short
    // break and the second to the full one. The distance from tops[1] to tops[2] is not part of
    // the test.
    const int afterBr1 = tops[1] - tops[0], afterBr = tops[3] - tops[2];
    QVERIFY2(afterBr1 >= 14 && afterBr1 <= 20, qPrintable(QString::number(afterBr1)));
    // The full break has to add one line of 16 pixels, give or take one: if the text after the
    // short break is 17 below the table's, the other has to be 32 to 34 below.
    QVERIFY2(qAbs(afterBr - afterBr1 - 16) <= 1,
             qPrintable(QStringLiteral("%1 after <br1>, %2 after <br>").arg(afterBr1).arg(afterBr)));
}

void TestRender::leadingBreakKeepsItsLine()
{
    const QImage page = renderPage(QStringLiteral("look-leadingbreak"));
    QVERIFY(!page.isNull());
    // <body><br>AAAA: the text on the second line; <td><br>BBBB: the same
    // inside the cell, one line under the cell's top
    const QList<int> tops = bandTops(page, isBright);
    QCOMPARE(tops.size(), 2);
    // A top of 16 or more means one whole line was left free above the text; without the leading
    // break the text would begin in the first line.
    QVERIFY2(tops[0] >= 16 && tops[0] <= 24, qPrintable(QString::number(tops[0])));
    // Two lines of about 16 pixels and the table's spacing: the line of AAAA itself and the free
    // one at the top of the cell. If the cell lost its break, the distance would be only about
    // half.
    QVERIFY2(tops[1] - tops[0] >= 32 && tops[1] - tops[0] <= 38,
             qPrintable(QString::number(tops[1] - tops[0])));
}

void TestRender::buttonsTakeTheirSize()
{
    const QImage page = renderPage(QStringLiteral("look-buttonsize"));
    QVERIFY(!page.isNull());
    // height=0: nothing; width=1: a line one pixel wide and 30 high
    QRect drawn;
    // Gathers whatever is drawn on the whole page into one rectangle, so a trace of the button
    // without height would make it wider or taller than the thin line.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (!isPage(page.pixel(x, y)))
                drawn |= QRect(x, y, 1, 1);
    // If nothing at all were drawn, the rectangle would be 0 high and miss the 30, so an empty
    // page does not pass.
    QVERIFY2(drawn.width() <= 2 && qAbs(drawn.height() - 30) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(drawn.width()).arg(drawn.height())));
}

void TestRender::plainTextInTheClientsGrey()
{
    const QImage page = renderPage(QStringLiteral("look-breaks"));
    QVERIFY(!page.isNull());
    // the client's text is a light grey (DC DC DC): no pixel lighter than it
    int brightest = 0;
    // The brightest channel of the page is enough: the insides of the letters reach the full text
    // colour, while their smoothed edges lie between it and the page.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            brightest = qMax(brightest, qMax(qRed(c), qMax(qGreen(c), qBlue(c))));
        }
    // DC is 220, so 216 to 224 pass and pure white at 255 does not. On failure the value is
    // printed in hex, to be compared with DC directly.
    QVERIFY2(qAbs(brightest - 0xDC) <= 4, qPrintable(QString::number(brightest, 16)));
}

void TestRender::tableBordersAreFlat()
{
    const QImage page = renderPage(QStringLiteral("look-border"));
    QVERIFY(!page.isNull());
    // the table's frame: its four sides in the same light grey, not a bevel
    auto isBorder = [](QRgb c) {
        return qAbs(qRed(c) - 0xDC) <= 4 && qAbs(qGreen(c) - 0xDC) <= 4 && qAbs(qBlue(c) - 0xDC) <= 4;
    };
    QRect frame;
    // A pixel counts if another of the border's grey lies 10 columns to its left or right, which
    // picks out lines across and leaves out most strokes of letters. The neighbour's column is
    // held inside the image at both edges.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (isBorder(page.pixel(x, y)) && (isBorder(page.pixel(qMin(x + 10, page.width() - 1), y)) ||
                                               isBorder(page.pixel(qMax(x - 10, 0), y))))
                frame |= QRect(x, y, 1, 1); // on a line across
    QVERIFY2(qAbs(frame.width() - 200) <= 2 && qAbs(frame.height() - 60) <= 2,
             qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
    // The two upright sides are not gathered as lines of their own above, so they are looked up
    // here, halfway down, along with the middles of the top and bottom.
    const int y = frame.center().y();
    for (const QPoint &side :
         {QPoint(frame.center().x(), frame.top()), QPoint(frame.center().x(), frame.bottom()),
          QPoint(frame.left(), y), QPoint(frame.right(), y)})
        QVERIFY2(isBorder(page.pixel(side)), qPrintable(QStringLiteral("%1,%2: %3")
                                                            .arg(side.x())
                                                            .arg(side.y())
                                                            .arg(QColor(page.pixel(side)).name())));
}

namespace {

// Makes the folders on the way to the file. If the file cannot be opened, QVERIFY records the
// failure but leaves only this function, and the calling test goes on. The file is closed on
// return, so a render started afterwards sees all of it.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A file that cannot be opened reads as empty, so the caller's search for expected text fails
// instead.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void TestRender::rendersFolder()
{
    QTemporaryDir tree, out;
    QFile in(kTemplate);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray chat = in.readAll();
    writeFile(tree.filePath(QStringLiteral("a.htm")), chat);
    writeFile(tree.filePath(QStringLiteral("sub/b.html")),
              "<html><body>Second page<br>two lines</body></html>");
    // Brings together an extension in capitals, a space in the name and a second folder level; the
    // space comes back as %20 in the contact sheet below.
    writeFile(tree.filePath(QStringLiteral("sub/deeper/c d.HTM")), "<html><body>Third</body></html>");
    // Neither this file nor the one in the hidden folder may be counted: the progress has to run
    // to 4, for a.htm, b.html, c d.HTM and the blocked f.htm.
    writeFile(tree.filePath(QStringLiteral("sub/notes.txt")), "not a page");
    writeFile(tree.filePath(QStringLiteral(".hidden/e.htm")), "<html><body>hidden</body></html>");
    // The picture of this page cannot be written: a file stands where its
    // folder would go. It is listed, and the others go on.
    writeFile(tree.filePath(QStringLiteral("blocked/f.htm")), "<html><body>Blocked</body></html>");
    writeFile(out.filePath(QStringLiteral("blocked")), "a file");

    QString error;
    // One failed page makes the exit code 1 even though the other three pictures are written.
    QCOMPARE(render({QStringLiteral("--render"), tree.path(), QStringLiteral("-o"), out.path()}, &error), 1);
    // progress, then the failure listed with its reason
    for (const char *line : {"[1/4] ", "[4/4] ", "3 pages rendered", "1 failed", "failed: blocked/f.htm: "})
        QVERIFY2(error.contains(QLatin1StringView(line)), qPrintable(error));

    // The picture keeps the page's whole name and folder and adds .png, so a.htm and a.html side
    // by side would not claim the same file.
    const QStringList pictures = {QStringLiteral("a.htm.png"), QStringLiteral("sub/b.html.png"),
                                  QStringLiteral("sub/deeper/c d.HTM.png")};
    for (const QString &picture : pictures) {
        const QImage image(out.filePath(picture));
        QVERIFY2(!image.isNull(), qPrintable(picture));
        QCOMPARE(image.size(), QSize(362, 478));
    }
    QVERIFY(!QFile::exists(out.filePath(QStringLiteral("sub/notes.txt.png"))));
    QVERIFY(!QFile::exists(out.filePath(QStringLiteral(".hidden"))));

    // The folder render draws a page as the render of that page alone does.
    const QString single = m_out.filePath(QStringLiteral("single-a.png"));
    QCOMPARE(render({QStringLiteral("--render"), tree.filePath(QStringLiteral("a.htm")), QStringLiteral("-o"),
                     single},
                    &error),
             0);
    QVERIFY2(!error.contains(QLatin1StringView("dravik-devtools: ")), qPrintable(error));
    // The alone picture comes from a process that drew nothing else, so a page that inherited
    // something from the pages before it in the folder would differ.
    const QImage alone(single), inFolder(out.filePath(QStringLiteral("a.htm.png")));
    QCOMPARE(inFolder.convertToFormat(QImage::Format_RGB32), alone.convertToFormat(QImage::Format_RGB32));
    QVERIFY(hasButtonRun(inFolder, QRect(29, 62, 298, 362), 75));

    const QString sheet = QString::fromUtf8(readAll(out.filePath(QStringLiteral("index.html"))));
    // In the picture's address the space is encoded, while the caption keeps the plain name. The
    // page that failed stands in a list item with its reason.
    for (const char *part : {"<img src=\"a.htm.png\"", "<img src=\"sub/b.html.png\"",
                             "<img src=\"sub/deeper/c%20d.HTM.png\"", "<figcaption>c d.HTM</figcaption>",
                             "<h2>sub/deeper/</h2>", "<li>blocked/f.htm: cannot make the folder"})
        QVERIFY2(sheet.contains(QLatin1StringView(part)), part);
    QVERIFY(!sheet.contains(QLatin1StringView("notes.txt")));
}

void TestRender::rendersFolderOnBoard()
{
    QTemporaryDir tree, out;
    QVERIFY(QFile::copy(kTemplate, tree.filePath(QStringLiteral("page.htm"))));
    QCOMPARE(render({QStringLiteral("--render"), tree.path(), QStringLiteral("-o"), out.path(),
                     QStringLiteral("--view"), QStringLiteral("board")}),
             0);
    const QImage image(out.filePath(QStringLiteral("page.htm.png")));
    // The same size as the board row in rendersFramedPage_data(), so the view option reaches the
    // pages of a folder too.
    QCOMPARE(image.size(), QSize(832, 642));
    QVERIFY(hasButtonRun(image, QRect(24, 77, 775, 516), 75));
}

// Button faces and cell backgrounds are CSS pictures that load after the
// page: with every core busy, a folder rendered twice comes out the same, each
// button with its texture.
void TestRender::folderRenderIsSteadyUnderLoad()
{
    QTemporaryDir tree, first, second;
    // The pages carry one to four buttons, i % 4 + 1 of them, so they differ in how many pictures
    // have to arrive: page 6 has three.
    for (int i = 0; i < 24; ++i) {
        QByteArray page = "<html><body><table width=270><tr><td background=\"L2UI_CT1.Windows_DF_TooltipBG\">"
                          "Page " +
                          QByteArray::number(i) + "</td></tr></table><br>";
        for (int b = 0; b <= i % 4; ++b)
            page += "<button value=\"Go " + QByteArray::number(b) + "\" action=\"bypass -h go " +
                    QByteArray::number(b) +
                    "\" width=75 height=21 back=\"L2UI_CT1.Button_DF_Down\" "
                    "fore=\"L2UI_CT1.Button_DF\"><br>";
        // The number is padded to two digits, p00 to p23; the names looked up after the renders
        // are built the same way.
        writeFile(tree.filePath(QStringLiteral("p%1.htm").arg(i, 2, 10, QLatin1Char('0'))),
                  page + "</body></html>");
    }
    std::atomic<bool> busy = true;
    std::vector<std::thread> loops;
    // Two threads for each core. hardware_concurrency() may return 0 if it cannot tell, and the
    // lower bound of 2 then still gives four threads.
    for (unsigned n = 0; n < 2 * std::max(2u, std::thread::hardware_concurrency()); ++n)
        loops.emplace_back([&busy] {
            // Being volatile, the counter has to be written each time round, so the loop does real
            // work.
            volatile unsigned long spin = 0;
            while (busy.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
    // Both exit codes are kept and compared only after the threads are joined. A failing QCOMPARE
    // returns from the test at once, and destroying a thread that is still joinable ends the whole
    // process.
    const int firstCode =
        render({QStringLiteral("--render"), tree.path(), QStringLiteral("-o"), first.path()});
    const int secondCode =
        render({QStringLiteral("--render"), tree.path(), QStringLiteral("-o"), second.path()});
    busy = false;
    for (std::thread &loop : loops)
        loop.join();
    QCOMPARE(firstCode, 0);
    QCOMPARE(secondCode, 0);
    for (int i = 0; i < 24; ++i) {
        const QString name = QStringLiteral("p%1.htm.png").arg(i, 2, 10, QLatin1Char('0'));
        const QImage a = QImage(first.filePath(name)).convertToFormat(QImage::Format_RGB32);
        const QImage b = QImage(second.filePath(name)).convertToFormat(QImage::Format_RGB32);
        // The null check comes first because two pictures that both could not be read would
        // compare as equal.
        QVERIFY2(!a.isNull() && a == b, qPrintable(name));
        // Equal pictures alone could both lack the button's texture in the same way, so each is
        // also searched for a button of full width.
        QVERIFY2(hasButtonRun(a, kChatPage, 75), qPrintable(name));
    }
}

void TestRender::folderOutputInsideInput()
{
    // Rendering twice into a folder inside the pages' folder, both named
    // relative to the working folder: the second run does not take the first
    // run's index.html for a page.
    QTemporaryDir tree;
    writeFile(tree.filePath(QStringLiteral("pages/p.htm")), "<html><body>One</body></html>");
    const QString out = tree.filePath(QStringLiteral("pages/pictures"));
    for (int run = 0; run < 2; ++run) {
        QString error;
        // The paths are relative, so the program must recognise the output as lying inside the
        // input from the working folder given as the last argument.
        QCOMPARE(render({QStringLiteral("--render"), QStringLiteral("pages"), QStringLiteral("-o"),
                         QStringLiteral("pages/pictures")},
                        &error, tree.path()),
                 0);
        // The count has to be one page in the second run as well, when pages/pictures already
        // holds an index.html.
        QVERIFY2(error.contains(QLatin1StringView("[1/1] p.htm")), qPrintable(error));
        QVERIFY2(!error.contains(QLatin1StringView("index.html")), qPrintable(error));
    }
    QVERIFY(QFile::exists(out + QStringLiteral("/p.htm.png")));
}

void TestRender::folderErrors_data()
{
    QTest::addColumn<QString>("tree"); // "empty", or "pages" with one page in it
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    QTest::newRow("no pages") << "empty"
                              << "@TMP@/out"
                              << "no pages (.htm, .html) below";
    // @TMP@/file is an ordinary file written by folderErrors(), so no folder can be made below it.
    QTest::newRow("output cannot be made") << "pages"
                                           << "@TMP@/file/out"
                                           << "cannot make the folder";
}

void TestRender::folderErrors()
{
    QFETCH(QString, tree);
    QFETCH(QString, output);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The input folder exists in both rows; only a row with pages gets one put in, so the first
    // row fails for want of pages and not for want of the folder.
    QDir(dir.path()).mkpath(QStringLiteral("in"));
    if (tree == QLatin1StringView("pages"))
        writeFile(dir.filePath(QStringLiteral("in/p.htm")), "<html><body>x</body></html>");
    writeFile(dir.filePath(QStringLiteral("file")), "a file");
    output.replace(QStringLiteral("@TMP@"), dir.path());
    QString error;
    QCOMPARE(
        render({QStringLiteral("--render"), dir.filePath(QStringLiteral("in")), QStringLiteral("-o"), output},
               &error),
        1);
    // The message has to follow the program's prefix directly, so the same words elsewhere in the
    // output do not count.
    QVERIFY2(error.contains(QStringLiteral("dravik-devtools: ") + message), qPrintable(error));
    QVERIFY(!QFile::exists(output + QStringLiteral("/index.html")));
}

void TestRender::contactSheet()
{
    // Given out of order on purpose of the checks below: z/b before top and z/a. An entry with an
    // empty picture and a reason is a page that failed, and the odd names hold characters that
    // need escaping in HTML or in a link.
    const QList<ContactSheet::Entry> entries = {
        {QStringLiteral("z/b.htm"), QStringLiteral("z/b.htm.png"), QString()},
        {QStringLiteral("top.htm"), QStringLiteral("top.htm.png"), QString()},
        {QStringLiteral("z/a #1?.htm"), QStringLiteral("z/a #1?.htm.png"), QString()},
        {QStringLiteral("z/y/<odd>&.htm"), QString(), QStringLiteral("the page did not finish <loading>")},
    };
    const QString html = ContactSheet::html(QStringLiteral("/data/<pack>"), entries);
    QVERIFY(html.contains(QLatin1StringView("<title>/data/&lt;pack&gt;</title>")));
    // The total counts the failed page too: three pictures and one failure make 4 pages.
    QVERIFY(html.contains(QLatin1StringView("<p>4 pages, <a href=\"#failed\">1 failed</a></p>")));
    // grouped by folder, folders and names in order
    const qsizetype top = html.indexOf(QLatin1StringView("<h2>./</h2>")),
                    z = html.indexOf(QLatin1StringView("<h2>z/</h2>")),
                    zy = html.indexOf(QLatin1StringView("<h2>z/y/</h2>"));
    // Pages directly in the input folder come first, under ./, and z/y/ gets a heading of its own
    // after z/.
    QVERIFY(top >= 0 && z > top && zy > z);
    // In a link a bare # would start a fragment and a bare ? a query, and the browser would ask
    // for the wrong file; encoded as %23 and %3F they stay part of the name.
    const qsizetype a = html.indexOf(QLatin1StringView("z/a%20%231%3F.htm.png")),
                    b = html.indexOf(QLatin1StringView("z/b.htm.png"));
    // Both pages of z/ have to lie between its heading and that of z/y/, with a before b although
    // they were given the other way round.
    QVERIFY(a > z && b > a && zy > b);
    QVERIFY(html.contains(QLatin1StringView("<figcaption>a #1?.htm</figcaption>")));
    // the failed page: in its folder and in the list, escaped
    QVERIFY(html.contains(QLatin1StringView(
        "failed: the page did not finish &lt;loading&gt;</div><figcaption>&lt;odd&gt;&amp;.htm")));
    QVERIFY(html.contains(
        QLatin1StringView("<li>z/y/&lt;odd&gt;&amp;.htm: the page did not finish &lt;loading&gt;</li>")));
    QCOMPARE(ContactSheet::pictureFor(QStringLiteral("q/a.html")), QStringLiteral("q/a.html.png"));
    // A single page without a failure: the count is in the singular, and neither the link to the
    // failures nor their section may appear.
    const QString clean =
        ContactSheet::html(QStringLiteral("x"), {{QStringLiteral("a.htm"), QStringLiteral("a.htm.png"), {}}});
    QVERIFY(clean.contains(QLatin1StringView("<p>1 page</p>")));
    QVERIFY(!clean.contains(QLatin1StringView("Failed pages")) &&
            !clean.contains(QLatin1StringView("<div class=\"failed\"")));
}

// An application object without a GUI is enough, because the pictures are drawn in the program's
// own process and the tests here only read them as QImage.
QTEST_GUILESS_MAIN(TestRender)
#include "tst_render.moc"
