#include "previewhtmlcommand.h"

#include "common/programfolder.h"
#include "preview/previewtransform.h"
#include "text/codepage.h"
#include "text/textfile.h"

#include <QFileInfo>
#include <cstdio>

int runPreviewHtmlCommand(const QStringList &arguments)
{
    QString file, folder = ProgramFolder::path();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("--preview-html") && i + 1 < arguments.size()) {
            file = arguments[++i];
        } else if (arg == QLatin1String("--folder") && i + 1 < arguments.size()) {
            folder = arguments[++i];
        } else if (arg == QLatin1String("--code-page") && i + 1 < arguments.size()) {
            if (!CodePage::setCurrent(arguments[++i])) {
                std::fprintf(stderr, "dravik-devtools: unknown code page \"%s\"\n", qPrintable(arguments[i]));
                return 1;
            }
        } else {
            std::fprintf(stderr,
                         "usage: dravik-devtools --preview-html FILE [--folder DIR] [--code-page NAME]\n");
            return 1;
        }
    }
    if (file.isEmpty()) {
        std::fprintf(stderr,
                     "usage: dravik-devtools --preview-html FILE [--folder DIR] [--code-page NAME]\n");
        return 1;
    }
    const TextFile::ReadResult read = TextFile::read(file);
    if (!read.ok) {
        const QString reason = QFileInfo::exists(file) ? read.error : QStringLiteral("No such file.");
        std::fprintf(stderr, "dravik-devtools: cannot read \"%s\": %s\n", qPrintable(file),
                     qPrintable(reason));
        return 1;
    }
    const QByteArray out = CodePage::encode(buildPreviewHtml(read.content.lines, folder));
    if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size()) ||
        std::fflush(stdout)) {
        std::fprintf(stderr, "dravik-devtools: cannot write to standard output\n");
        return 1;
    }
    return 0;
}
