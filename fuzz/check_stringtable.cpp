#include "fuzzchecks.h"

#include <QtEndian>

#include "client/systemstrings.h"

namespace FuzzChecks {

QString stringTable(QByteArrayView input)
{
    QString error;
    const std::optional<QHash<int, QString>> strings = SystemStrings::parse(input, &error);
    if (!strings)
        return error.isEmpty() ? QStringLiteral("refused without a reason") : QString();
    const quint32 count = input.size() >= 4 ? qFromLittleEndian<quint32>(input.data()) : 0;
    if (quint64(strings->size()) > count)
        return QStringLiteral("more strings than the table counts");
    qint64 characters = 0;
    for (const QString &s : *strings)
        characters += s.size();
    // Each character was at least one byte of the table.
    if (characters > input.size())
        return QStringLiteral("more characters than bytes");
    if (SystemStrings::parse(input, &error) != strings)
        return QStringLiteral("the same bytes read differently");
    return QString();
}

} // namespace FuzzChecks
