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
    // Rows written without a table are no table's rows: their cells' text
    // flows, and the breaks between them are the page's line breaks.
    static const QRegularExpression tableTag(QStringLiteral("<(/?)table\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatchIterator tables = tableTag.globalMatch(html);
    QRegularExpressionMatch nextTable = tables.hasNext() ? tables.next() : QRegularExpressionMatch();
    int openTables = 0;
    QString out;
    out.reserve(html.size());
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = stray.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        while (nextTable.hasMatch() && nextTable.capturedStart() < m.capturedStart()) {
            openTables = nextTable.capturedLength(1) ? qMax(0, openTables - 1) : openTables + 1;
            nextTable = tables.hasNext() ? tables.next() : QRegularExpressionMatch();
        }
        const QStringView dropped = m.capturedView(2);
        if (openTables == 0 || dropped.trimmed().isEmpty())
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
