#include "contactsheet.h"

#include <QUrl>
#include <algorithm>

namespace ContactSheet {

namespace {

QString folderOf(const QString &page)
{
    const qsizetype slash = page.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : page.left(slash);
}

QString nameOf(const QString &page)
{
    return page.mid(page.lastIndexOf(QLatin1Char('/')) + 1);
}

// A relative path as an address: every segment percent-encoded, so that
// names with spaces, '#', '?' or '%' still lead to their file.
QString href(const QString &path)
{
    QStringList segments = path.split(QLatin1Char('/'));
    for (QString &segment : segments)
        segment = QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return segments.join(QLatin1Char('/')).toHtmlEscaped();
}

const char kStyle[] = R"css(
body { background: #1C1B17; color: #E8E4D8; font: 13px sans-serif; margin: 16px; }
h1 { font-size: 18px; }
h2 { font-size: 15px; margin: 24px 0 8px; border-bottom: 1px solid #4A4436; padding-bottom: 4px; }
.sheet { display: flex; flex-wrap: wrap; gap: 14px; align-items: flex-start; }
figure { margin: 0; width: 184px; }
figure img { width: 184px; height: auto; display: block; background: #000; }
figcaption { margin-top: 4px; word-break: break-all; }
.failed { width: 184px; height: 120px; border: 1px dashed #B04030; color: #F08070; padding: 6px;
          box-sizing: border-box; word-break: break-word; }
.failures li { margin: 2px 0; }
)css";

} // namespace

QString pictureFor(const QString &page)
{
    return page + QStringLiteral(".png");
}

QString html(const QString &title, QList<Entry> entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const QString fa = folderOf(a.page), fb = folderOf(b.page);
        if (fa != fb)
            return fa < fb;
        return nameOf(a.page) < nameOf(b.page);
    });
    qsizetype failures = 0;
    for (const Entry &e : entries)
        failures += e.picture.isEmpty() ? 1 : 0;

    QString out;
    out += QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>%1</title>\n<style>%2</style>\n"
               "</head>\n<body>\n<h1>%1</h1>\n")
               .arg(title.toHtmlEscaped(), QString::fromLatin1(kStyle));
    out +=
        entries.size() == 1 ? QStringLiteral("<p>1 page") : QStringLiteral("<p>%1 pages").arg(entries.size());
    if (failures > 0)
        out += QStringLiteral(", <a href=\"#failed\">%1 failed</a>").arg(failures);
    out += QStringLiteral("</p>\n");

    QString folder;
    bool open = false;
    for (const Entry &e : entries) {
        const QString f = folderOf(e.page);
        if (!open || f != folder) {
            if (open)
                out += QStringLiteral("</div>\n");
            folder = f;
            open = true;
            out += QStringLiteral("<h2>%1</h2>\n<div class=\"sheet\">\n")
                       .arg(f.isEmpty() ? QStringLiteral("./") : (f + QLatin1Char('/')).toHtmlEscaped());
        }
        const QString name = nameOf(e.page).toHtmlEscaped();
        if (e.picture.isEmpty()) {
            out += QStringLiteral(
                       "<figure><div class=\"failed\">failed: %1</div><figcaption>%2</figcaption></figure>\n")
                       .arg(e.error.toHtmlEscaped(), name);
        } else {
            out += QStringLiteral("<figure><a href=\"%1\"><img src=\"%1\" loading=\"lazy\" alt=\"\"></a>"
                                  "<figcaption>%2</figcaption></figure>\n")
                       .arg(href(e.picture), name);
        }
    }
    if (open)
        out += QStringLiteral("</div>\n");

    if (failures > 0) {
        out += QStringLiteral("<h2 id=\"failed\">Failed pages</h2>\n<ul class=\"failures\">\n");
        for (const Entry &e : entries) {
            if (e.picture.isEmpty())
                out +=
                    QStringLiteral("<li>%1: %2</li>\n").arg(e.page.toHtmlEscaped(), e.error.toHtmlEscaped());
        }
        out += QStringLiteral("</ul>\n");
    }
    out += QStringLiteral("</body></html>\n");
    return out;
}

} // namespace ContactSheet
