#include "rendercommand.h"

#include "client/clientfiles.h"
#include "client/clientfinder.h"
#include "common/programfolder.h"
#include "folderrender.h"
#include "pagerenderer.h"
#include "previewhost.h"
#include "previewoptions.h"
#include "previewtransform.h"
#include "text/codepage.h"
#include "text/pagefile.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

struct RenderArgs {
    QString input, output, view = QStringLiteral("chat");
    QString clientFolder, texturesFolder;
    QString codePage;
};

const char kUsage[] = "usage: dravik-devtools --render FILE -o OUT.png [--view chat|board|editor] [--client "
                      "DIR] [--textures DIR] [--code-page NAME]\n"
                      "       dravik-devtools --render DIR -o OUTDIR [--view chat|board|editor] [--client "
                      "DIR] [--textures DIR] [--code-page NAME]\n";

// What the command prints is its progress and its failures. Qt and its
// browser engine report how they start without a display (no GPU, no
// sandbox as root, window calls the offscreen platform ignores) and what the
// pages' scripts log: none of it is about the pictures, so only Qt's
// critical messages get through.
void printCriticalQtMessagesOnly()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    });
}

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
        else if (std::strcmp(a, "--client") == 0)
            args->clientFolder = value("--client");
        else if (std::strcmp(a, "--textures") == 0)
            args->texturesFolder = value("--textures");
        else if (std::strcmp(a, "--code-page") == 0)
            args->codePage = value("--code-page");
        else
            *error = QStringLiteral("unknown argument: %1").arg(QString::fromLocal8Bit(a));
        if (!error->isEmpty())
            return false;
    }
    PageRenderer::View view;
    if (args->input.isEmpty())
        *error = QStringLiteral("no page given after --render");
    else if (args->output.isEmpty())
        *error = QStringLiteral("no output given (-o OUT.png, or -o OUTDIR for a folder)");
    else if (!PageRenderer::viewFromName(args->view, &view))
        *error = QStringLiteral("unknown view \"%1\" (chat, board or editor)").arg(args->view);
    else if (!args->codePage.isEmpty() && !CodePage::setCurrent(args->codePage))
        *error = QStringLiteral("unknown code page \"%1\"").arg(args->codePage);
    else if (!args->texturesFolder.isEmpty() && !QFileInfo(args->texturesFolder).isDir())
        *error = QStringLiteral("cannot read the textures folder %1").arg(args->texturesFolder);
    else if (!args->clientFolder.isEmpty()) {
        const QString client = ClientFinder::clientFolderFor(args->clientFolder);
        if (client.isEmpty())
            *error = QStringLiteral("%1 is no game client folder (it has no system and systextures folders)")
                         .arg(args->clientFolder);
        args->clientFolder = client;
    }
    return error->isEmpty();
}

void fail(const QString &message)
{
    std::fprintf(stderr, "dravik-devtools: %s\n", qPrintable(message));
}

int renderPage(const QString &html, PageRenderer::View view, const QString &output)
{
    PageRenderer renderer(view);
    QImage image;
    QString error;
    QEventLoop loop;
    QObject::connect(&renderer, &PageRenderer::ready, &loop, [&] { renderer.render(html); });
    QObject::connect(&renderer, &PageRenderer::rendered, &loop, [&](const QImage &i) {
        image = i;
        loop.quit();
    });
    QObject::connect(&renderer, &PageRenderer::failed, &loop, [&](const QString &reason) {
        error = reason;
        loop.quit();
    });
    loop.exec();
    if (!error.isEmpty()) {
        fail(error);
        return 1;
    }
    QImageWriter writer(output, "png");
    if (!writer.write(image)) {
        fail(QStringLiteral("cannot write %1: %2").arg(output, writer.errorString()));
        return 1;
    }
    return 0;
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
    PageRenderer::View view = PageRenderer::Chat;
    PageRenderer::viewFromName(args.view, &view);
    const bool folder = QFileInfo(args.input).isDir();
    PageText page;
    if (!folder) {
        const PageFile::ReadResult read = PageFile::read(args.input);
        const QString problem = read.ok ? read.content.problemText() : read.error;
        if (!problem.isEmpty()) {
            fail(QStringLiteral("cannot read %1: %2").arg(args.input, problem));
            return 1;
        }
        page = read.content.page();
        const QFileInfo out(args.output);
        if (!out.absoluteDir().exists()) {
            fail(QStringLiteral("cannot write %1: the folder does not exist").arg(args.output));
            return 1;
        }
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    printCriticalQtMessagesOnly();
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the browser's sandbox refuses to run as root
    if (folder)
        prepareRenderEngine();
    PreviewHost::registerSchemes();
    int appArgc = 1;
    char *appArgv[] = {argv[0], nullptr};
    QApplication app(appArgc, appArgv);

    // The pages' textures: the named folder, then the client, then the
    // program's own pictures (texturesources.h).
    PreviewOptions::setClientTexturesFolder(args.texturesFolder);
    std::shared_ptr<const ClientFiles> client;
    if (!args.clientFolder.isEmpty())
        client = std::make_shared<const ClientFiles>(args.clientFolder);
    PreviewOptions::setClient(client);

    const int code =
        folder ? runFolderRenderCommand(args.input, args.output, view)
               : renderPage(buildPreviewHtml(page.lines, ProgramFolder::path()), view, args.output);
    // Client files that could not be read: their textures show as missing.
    if (client) {
        for (const QString &problem : client->problems())
            fail(problem);
    }
    PreviewOptions::setClient(nullptr);
    return code;
}
