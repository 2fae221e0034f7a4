#include "strayrowcontent.h"

#include <QRegularExpression>

QString withoutStrayRowContent(const QString &html)
{
    if (!html.contains(QLatin1StringView("</tr"), Qt::CaseInsensitive))
        return html;
    // After a row's end: text, <br> (a paragraph once transformed), <br1> and
    // <br2> (a break, a comment and a spacer picture once transformed), up to
    // the next row or the table's end.
    static const QRegularExpression stray(
        QStringLiteral(
            "(</tr\\s*>)((?:[^<]|<p\\s*>|<br\\s*/?>|<!--.*?-->|<img\\b[^>]*>)+?)(?=<tr[\\s>]|</table\\s*>)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString out;
    out.reserve(html.size());
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = stray.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QStringView dropped = m.capturedView(2);
        if (dropped.trimmed().isEmpty())
            continue;
        out += QStringView(html).mid(from, m.capturedEnd(1) - from);
        out += QString(dropped.count(QLatin1Char('\n')), QLatin1Char('\n'));
        from = m.capturedEnd(2);
    }
    if (from == 0)
        return html;
    out += QStringView(html).mid(from);
    return out;
}
