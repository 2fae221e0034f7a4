#include "rendercommand.h"

#include "common/programfolder.h"
#include "previewhost.h"
#include "previewpanel.h"
#include "previewtransform.h"
#include "previewwindow.h"
#include "text/textfile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTimer>
#include <QWebEngineScript>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

struct RenderArgs {
    QString input, output, view = QStringLiteral("chat");
};

const char kUsage[] = "usage: dravik-devtools --render FILE -o OUT.png [--view chat|board|editor]\n";

bool parseArgs(int argc, char **argv, RenderArgs *args, QString *error)
{
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        auto value = [&](const char *option) -> QString {
            if (i + 1 >= argc) {
                *error = QStringLiteral("%1 needs a value").arg(QLatin1StringView(option));
                return QString();
            }
            return QString::fromLocal8Bit(argv[++i]);
        };
        if (std::strcmp(a, "--render") == 0)
            args->input = value("--render");
        else if (std::strcmp(a, "-o") == 0 || std::strcmp(a, "--output") == 0)
            args->output = value("-o");
        else if (std::strcmp(a, "--view") == 0)
            args->view = value("--view");
        else
            *error = QStringLiteral("unknown argument: %1").arg(QString::fromLocal8Bit(a));
        if (!error->isEmpty())
            return false;
    }
    if (args->input.isEmpty())
        *error = QStringLiteral("no page given after --render");
    else if (args->output.isEmpty())
        *error = QStringLiteral("no output given (-o OUT.png)");
    else if (args->view != QLatin1StringView("chat") && args->view != QLatin1StringView("board") &&
             args->view != QLatin1StringView("editor"))
        *error = QStringLiteral("unknown view \"%1\" (chat, board or editor)").arg(args->view);
    return error->isEmpty();
}

void fail(const QString &message)
{
    std::fprintf(stderr, "dravik-devtools: %s\n", qPrintable(message));
}

// Waits until the host reported a complete load with the look applied and
// every picture of the page has arrived; false on time-out.
bool waitForPage(PreviewHost *host, bool alreadyComplete, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    bool complete = alreadyComplete;
    QEventLoop loop;
    QObject::connect(host, &PreviewHost::documentComplete, &loop, [&] {
        complete = true;
        loop.quit();
    });
    while (!complete && clock.elapsed() < timeoutMs) {
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!complete)
        return false;
    const QString picturesDone =
        QStringLiteral("document.readyState === 'complete' && document.fonts.status === 'loaded' && "
                       "Array.prototype.every.call(document.images, "
                       "function (i) { return i.complete; })");
    while (clock.elapsed() < timeoutMs) {
        bool done = false, answered = false;
        host->page()->runJavaScript(picturesDone, QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
            done = v.toBool();
            answered = true;
            loop.quit();
        });
        while (!answered && clock.elapsed() < timeoutMs) {
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (done)
            break;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Let the last pictures and the button textures reach the screen.
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    return clock.elapsed() < timeoutMs + 500;
}

// The widget with the browser's own pixels painted over it, once the
// browser's picture has stopped changing (its frames arrive with a delay).
QImage grabWithBrowser(QWidget *frame, PreviewHost *browser)
{
    QImage shot;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QImage next = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QPainter p(&next);
        p.drawPixmap(browser->mapTo(frame, QPoint(0, 0)), browser->grab());
        p.end();
        if (next == shot || clock.elapsed() > 5000)
            return next;
        shot = std::move(next);
        QEventLoop loop;
        QTimer::singleShot(250, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace

bool isRenderCommand(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--render") == 0)
            return true;
    return false;
}

int runRenderCommand(int argc, char **argv)
{
    RenderArgs args;
    QString error;
    if (!parseArgs(argc, argv, &args, &error)) {
        fail(error);
        std::fputs(kUsage, stderr);
        return 1;
    }
    const TextFile::ReadResult page = TextFile::read(args.input);
    if (!page.ok) {
        fail(QStringLiteral("cannot read %1: %2").arg(args.input, page.error));
        return 1;
    }
    const QFileInfo out(args.output);
    if (!out.absoluteDir().exists()) {
        fail(QStringLiteral("cannot write %1: the folder does not exist").arg(args.output));
        return 1;
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the browser's sandbox refuses to run as root
    PreviewHost::registerSchemes();
    int appArgc = 1;
    char *appArgv[] = {argv[0], nullptr};
    QApplication app(appArgc, appArgv);

    const QString html = buildPreviewHtml(page.content.lines, ProgramFolder::path());
    QImage image;
    if (args.view == QLatin1StringView("editor")) {
        PreviewPanel panel;
        panel.resize(PreviewPanel::kWidth, 447);
        panel.show();
        panel.showHtml(html);
        if (!waitForPage(panel.browser(), false, 30000)) {
            fail(QStringLiteral("the page did not finish loading"));
            return 1;
        }
        image = grabWithBrowser(&panel, panel.browser());
    } else {
        const bool board = args.view == QLatin1StringView("board");
        PreviewWindow form(nullptr);
        if (board)
            form.toggleCommunityPreview();
        else
            form.togglePreviewWindow();
        // Whatever frame the platform reports, the page comes out as it lies
        // in a window of the preview's outer size.
        form.setFixedSize(board ? QSize(832, 673) : QSize(362, 509));
        PreviewHost *browser = board ? form.boardBrowser() : form.chatBrowser();
        form.showHtml(html);
        if (!waitForPage(browser, false, 30000)) {
            fail(QStringLiteral("the page did not finish loading"));
            return 1;
        }
        QWidget *pageWidget = browser->parentWidget();
        image = grabWithBrowser(pageWidget, browser);
    }
    QImageWriter writer(args.output, "png");
    if (!writer.write(image)) {
        fail(QStringLiteral("cannot write %1: %2").arg(args.output, writer.errorString()));
        return 1;
    }
    return 0;
}
