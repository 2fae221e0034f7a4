#include "actionlinks.h"

#include "dialect/actionmarker.h"

#include <QRegularExpression>

namespace ActionLinks {

namespace {

const QLatin1StringView kTagOpen("<a href=\"");
const QLatin1StringView kMarker(Dialect::kActionMarker);
const QString kMiddle = QLatin1StringView(Dialect::kActionMarkerEnd) + QLatin1StringView("\" action=\"");
const QLatin1StringView kTokenPrefix(Dialect::kActionLinkToken);
const QLatin1StringView kTargetStart(Dialect::kActionTargetStart);

// A token's pattern: its prefix, then what follows.
QRegularExpression tokenPattern(const char *prefix, const char *rest)
{
    return QRegularExpression(QRegularExpression::escape(QString::fromLatin1(prefix)) + QLatin1StringView(rest));
}

// The action X of a marked link whose marker ends at `from`: the transform
// wrote X, "]%%\" action=\"" and X again up to the first "\">", or, when the
// line had no "\">", an empty X. -1 when the text is not of that shape.
qsizetype actionLength(const QString &html, qsizetype from)
{
    const QStringView view(html);
    const qsizetype end = html.indexOf(QLatin1StringView("\">"), from);
    if (end >= 0) {
        const qsizetype restLength = end - from;
        if (restLength >= kMiddle.size() && (restLength - kMiddle.size()) % 2 == 0) {
            const qsizetype k = (restLength - kMiddle.size()) / 2;
            if (view.mid(from + k, kMiddle.size()) == kMiddle &&
                view.mid(from, k) == view.mid(from + k + kMiddle.size(), k))
                return k;
        }
    }
    if (view.mid(from).startsWith(kMiddle))
        return 0;
    return -1;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes one layer of percent-encoding; a '%' not followed by two hex digits
// stays as it is.
QByteArray percentDecode(const QByteArray &in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size() && hexValue(in[i + 1]) >= 0 && hexValue(in[i + 2]) >= 0) {
            out += char(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2]));
            i += 2;
        } else {
            out += in[i];
        }
    }
    return out;
}

} // namespace

TaggedPage tagPage(const QString &html, int generation)
{
    TaggedPage page;
    page.html.reserve(html.size());
    qsizetype copied = 0;
    qsizetype at = html.indexOf(kTagOpen + kMarker);
    while (at >= 0) {
        const qsizetype hrefStart = at + kTagOpen.size();
        const qsizetype actionStart = hrefStart + kMarker.size();
        const qsizetype k = actionLength(html, actionStart);
        if (k < 0) {
            at = html.indexOf(kTagOpen + kMarker, actionStart);
            continue;
        }
        const qsizetype hrefEnd = actionStart + k + 3; // behind "]%%"
        page.html += QStringView(html).mid(copied, hrefStart - copied);
        page.html += kTokenPrefix + QString::number(generation) + QLatin1Char('-') +
                     QString::number(page.targets.size());
        page.targets.append(html.mid(hrefStart, hrefEnd - hrefStart));
        copied = hrefEnd;
        at = html.indexOf(kTagOpen + kMarker, hrefEnd);
    }
    page.html += QStringView(html).mid(copied);
    return page;
}

bool parseToken(const QUrl &url, int *generation, int *index)
{
    static const QRegularExpression token = tokenPattern(Dialect::kActionLinkToken, "(\\d+)-(\\d+)$");
    const QRegularExpressionMatch m = token.match(url.toString());
    if (!m.hasMatch())
        return false;
    bool ok1 = false, ok2 = false;
    *generation = m.captured(1).toInt(&ok1);
    *index = m.captured(2).toInt(&ok2);
    return ok1 && ok2;
}

bool parseButtonToken(const QUrl &url, int *index)
{
    static const QRegularExpression token = tokenPattern(Dialect::kActionButtonToken, "(\\d+)$");
    const QRegularExpressionMatch m = token.match(url.toString());
    bool ok = false;
    if (m.hasMatch())
        *index = m.captured(1).toInt(&ok);
    return ok;
}

QString decodeTarget(const QUrl &url)
{
    // QUrl escapes the '%' of the browser's own escapes once more ("%2520"):
    // undo QUrl's layer, then the browser's.
    QByteArray bytes = url.toEncoded();
    if (bytes.contains("%25"))
        bytes = percentDecode(bytes);
    const QString text = QString::fromUtf8(percentDecode(bytes));
    const qsizetype at = text.indexOf(kTargetStart);
    return at < 0 ? QString() : text.mid(at);
}

QString messageText(const QString &target)
{
    const qsizetype at = target.indexOf(kTargetStart);
    QString s = at < 0 ? target : target.mid(at);
    // The marker around the action becomes quotes; a "]%%" or a marker that
    // the action itself holds is shown as the author wrote it.
    if (s.startsWith(kMarker))
        s.replace(0, kMarker.size(), QLatin1StringView("\""));
    else
        s.replace(kMarker, QLatin1StringView("\""));
    const QLatin1StringView markerEnd(Dialect::kActionMarkerEnd);
    if (s.endsWith(markerEnd))
        s.replace(s.size() - markerEnd.size(), markerEnd.size(), QLatin1StringView("\""));
    return QStringLiteral("Selected link data:\n\r\n\r[ Action=") + s + QStringLiteral(" ]");
}

} // namespace ActionLinks
