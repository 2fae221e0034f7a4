#include "check/checkcommand.h"
#include "client/clientfinder.h"
#include "commandlinehelp.h"
#include "common/programfolder.h"
#include "datapack/linkscommand.h"
#include "mainwindow.h"
#include "preview/previewhost.h"
#include "preview/previewprofile.h"
#include "preview/rendercommand.h"
#include "previewhtmlcommand.h"
#include "tools/multisellcommand.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <optional>
#include <cstdio>

namespace {

bool hasArgument(int argc, char **argv, const char *name)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}

// Whether name stands among the options, before a "--" that ends them.
bool hasOption(int argc, char **argv, const char *name)
{
    for (int i = 1; i < argc && qstrcmp(argv[i], "--") != 0; ++i) {
        if (qstrcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}

int printText(const QString &text)
{
    const QByteArray bytes = (text.endsWith(u'\n') ? text : text + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// All preview pages come from the program itself, with JavaScript off: one
// renderer process serves every browser. Starting one process instead of one
// per browser brings the first preview up sooner and keeps memory down. A
// limit the user set in QTWEBENGINE_CHROMIUM_FLAGS stays.
void limitRendererProcesses()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--renderer-process-limit"))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    flags += "--renderer-process-limit=1";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

} // namespace

int main(int argc, char **argv)
{
    // Commands for scripts: no window, no display needed.
    if (hasOption(argc, argv, "--help") || hasOption(argc, argv, "-h"))
        return printText(commandLineHelp());
    if (hasOption(argc, argv, "--version"))
        return printText(versionText());
    if (hasArgument(argc, argv, "--check")) {
        QCoreApplication app(argc, argv);
        QStringList arguments = app.arguments().mid(1);
        arguments.removeOne(QStringLiteral("--check"));
        return runCheckCommand(arguments, ProgramFolder::imgFolder());
    }
    if (hasArgument(argc, argv, "--links")) {
        QCoreApplication app(argc, argv);
        QStringList arguments = app.arguments().mid(1);
        arguments.removeOne(QStringLiteral("--links"));
        return runLinksCommand(arguments);
    }
    if (hasArgument(argc, argv, "--preview-html")) {
        QCoreApplication app(argc, argv);
        return runPreviewHtmlCommand(app.arguments().mid(1));
    }

    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--multisell") == 0) {
            QCoreApplication app(argc, argv);
            return runMultisellCommand(i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString());
        }
    }
    if (isRenderCommand(argc, argv))
        return runRenderCommand(argc, argv);

    // --client DIR: the game client to show pages with, this time. Checked
    // before any window is made.
    QString clientFolder;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--client") != 0)
            continue;
        const QString named = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        clientFolder = ClientFinder::clientFolderFor(named);
        if (clientFolder.isEmpty()) {
            std::fprintf(stderr, "dravik-devtools: %s\n",
                         qPrintable(named.isEmpty() ? QStringLiteral("--client needs a folder")
                                                    : QStringLiteral("%1 is no game client folder (it has no "
                                                                     "system and systextures folders)")
                                                          .arg(named)));
            return 2;
        }
        break;
    }

    limitRendererProcesses();
    PreviewHost::registerSchemes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DRAVIK Dev Tools"));
    QApplication::setOrganizationName(QStringLiteral("Quenfield"));
    // No application display name: on X11 Qt would append it to every
    // caption, and the captions are set in full by the windows themselves.

    // --quit-after-first-preview: ends as soon as the first page has loaded in
    // a preview (start-up time measurements).
    QStringList arguments = app.arguments().mid(1);
    const bool quitAfterPreview = arguments.removeAll(QStringLiteral("--quit-after-first-preview")) > 0;
    const qsizetype client = arguments.indexOf(QStringLiteral("--client"));
    if (client >= 0)
        arguments.remove(client, 2);
    // --place-after X,Y: a further instance's window goes beside its starter's.
    std::optional<QPoint> placeAfter;
    const qsizetype place = arguments.indexOf(MainWindow::kPlaceAfterOption);
    if (place >= 0) {
        const QStringList xy = arguments.value(place + 1).split(u',');
        bool xOk = false, yOk = false;
        const int x = xy.value(0).toInt(&xOk), y = xy.value(1).toInt(&yOk);
        if (xy.size() == 2 && xOk && yOk)
            placeAfter = QPoint(x, y);
        arguments.remove(place, qMin<qsizetype>(2, arguments.size() - place));
    }
    MainWindow main(arguments.mid(0, 1), clientFolder);
    if (placeAfter)
        main.placeAfter(*placeAfter);
    if (quitAfterPreview) {
        // The first page in a preview the user sees: the panel beside the
        // editor or a page of the preview window, as the settings show them.
        for (PreviewHost *preview : main.previewHosts()) {
            QObject::connect(preview, &PreviewHost::documentComplete, &app, [](PreviewHost *host) {
                if (host->url().scheme() == QLatin1String(PreviewProfile::kScheme))
                    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            });
        }
    }
    main.show();
    const int code = app.exec();
    return code;
}
