#include "mainform.h"
#include "preview/previewhost.h"
#include "preview/rendercommand.h"
#include "previewhtmlcommand.h"
#include "tools/multisellcommand.h"

#include <QApplication>
#include <QCoreApplication>

namespace {

bool hasArgument(int argc, char **argv, const char *name)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Commands for scripts: no window, no display needed.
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

    PreviewHost::registerSchemes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DRAVIK Dev Tools"));
    QApplication::setOrganizationName(QStringLiteral("Quenfield"));
    QApplication::setApplicationDisplayName(TMainForm::kAppTitle);

    TMainForm main(app.arguments().mid(1, 1));
    main.show();
    return app.exec();
}
