// The headless render (--render FILE -o OUT.png [--view ...]), run as its own
// process as the command line runs it.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestRender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rendersFramedPage_data();
    void rendersFramedPage();
    void reportsErrors_data();
    void reportsErrors();

private:
    int render(const QStringList &args, QString *error = nullptr);
    QTemporaryDir m_folder; // the program folder: frames/, img/
    QTemporaryDir m_out;
};

namespace {

const QRgb kPage = qRgb(0x1C, 0x1B, 0x17);
const QString kTemplate = QStringLiteral(DRAVIK_PREVIEW_TEST_DATA "/chattemplate.htm");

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
        for (int x = area.left(); x <= area.right() + 1; ++x) {
            if (x <= area.right() && !isPage(image.pixel(x, y))) {
                ++run;
                continue;
            }
            if (run >= width - 4 && run <= width + 4)
                return true;
            run = 0;
        }
    }
    return false;
}

} // namespace

void TestRender::initTestCase()
{
    QVERIFY(m_folder.isValid() && m_out.isValid());
    QDir().mkpath(m_folder.filePath(QStringLiteral("frames")));
    QDir().mkpath(m_folder.filePath(QStringLiteral("img")));
    for (const char *name : {"npcchat.png", "board.png"})
        QVERIFY(QFile::copy(QStringLiteral(DRAVIK_ASSETS_DIR "/frames/") + QLatin1StringView(name),
                            m_folder.filePath(QStringLiteral("frames/") + QLatin1StringView(name))));
}

int TestRender::render(const QStringList &args, QString *error)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DRAVIK_PROGRAM_FOLDER"), m_folder.path() + QLatin1Char('/'));
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the render sets its own
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(DRAVIK_RENDER_EXE), args);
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
    QTest::addColumn<QRect>("browser"); // where the page lies in the picture
    QTest::addColumn<QPoint>("frame");  // a point on the light border of the window picture
    QTest::addColumn<bool>("button");   // whether the page has the Close button

    // The preview window's pages below its 31-pixel tab bar, and the panel.
    QTest::newRow("chat") << "chat" << QSize(362, 478) << QRect(29, 62, 298, 362) << QPoint(4, 200) << true;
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
    const QString out = m_out.filePath(view + QStringLiteral(".png"));
    QString page = kTemplate;
    if (view == QLatin1StringView("nobutton")) {
        page = m_out.filePath(QStringLiteral("nobutton.htm"));
        QFile in(kTemplate), outFile(page);
        QVERIFY(in.open(QIODevice::ReadOnly) && outFile.open(QIODevice::WriteOnly));
        for (const QByteArray &line : in.readAll().split('\n'))
            if (!line.contains("<button"))
                outFile.write(line + '\n');
        outFile.close();
        view = QStringLiteral("chat");
    }
    QString error;
    QCOMPARE(
        render({QStringLiteral("--render"), page, QStringLiteral("-o"), out, QStringLiteral("--view"), view},
               &error),
        0);
    const QImage image(out);
    QCOMPARE(image.size(), size);
    // the page background fills the bottom of the browser area, below the page's content
    QVERIFY(isPage(image.pixel(browser.left() + 5, browser.bottom() - 5)));
    QVERIFY(isPage(image.pixel(browser.right() - 5, browser.bottom() - 5)));
    // the window picture's light border is there
    const QRgb border = image.pixel(frame);
    QVERIFY2(qRed(border) + qGreen(border) + qBlue(border) > 240, qPrintable(QColor(border).name()));
    // the Close button (75 pixels wide) is drawn over the page
    QCOMPARE(hasButtonRun(image, browser, 75), button);
}

void TestRender::reportsErrors_data()
{
    QTest::addColumn<QStringList>("args");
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
    QCOMPARE(render(args, &error), 1);
    QVERIFY2(error.contains(QLatin1StringView("dravik-devtools: ")), qPrintable(error));
    QVERIFY(!QFile::exists(m_out.filePath(QStringLiteral("x.png"))));
}

QTEST_GUILESS_MAIN(TestRender)
#include "tst_render.moc"
