#pragma once

// For tests of written PDF documents.
#include <QByteArray>
#include <QRegularExpression>
#include <QString>

// The pages of a PDF document, by its page objects; -1 when it is none.
inline int pdfPages(const QByteArray &pdf)
{
    if (!pdf.startsWith("%PDF-"))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int n = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next())
        ++n;
    return n;
}
