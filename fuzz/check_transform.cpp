#include "fuzzchecks.h"

#include "preview/previewtransform.h"
#include "text/textfile.h"

namespace FuzzChecks {

QString transform(QByteArrayView input)
{
    const QStringList lines = TextFile::decode(input.toByteArray()).lines;
    const QString html = buildPreviewHtml(lines, QStringLiteral("/nonexistent/dravik/"));
    // One output line for each input line, each followed by CR LF, and no
    // other line break anywhere.
    if (lines.isEmpty())
        return html.isEmpty() ? QString() : QStringLiteral("output for an empty page");
    if (!html.endsWith(QLatin1String("\r\n")))
        return QStringLiteral("the last line is not followed by CR LF");
    const QStringList out = QStringView(html).chopped(2).toString().split(QLatin1String("\r\n"));
    if (out.size() != lines.size())
        return QStringLiteral("%1 lines in, %2 out").arg(lines.size()).arg(out.size());
    for (const QString &line : out) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            return QStringLiteral("a line break inside an output line");
    }
    return QString();
}

} // namespace FuzzChecks
