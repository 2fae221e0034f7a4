#include "systemstrings.h"

#include "client/packagebytes.h"

namespace SystemStrings {

namespace {

// An id and the shortest length field.
constexpr qint64 MinRecordSize = 5;

} // namespace

std::optional<QHash<int, QString>> parse(QByteArrayView content, QString *error)
{
    PackageBytes bytes;
    bytes.data = reinterpret_cast<const uchar *>(content.data());
    bytes.size = content.size();
    ByteCursor cursor(bytes, 0);
    const quint32 count = cursor.u32();
    if (!cursor.ok() || count > quint64(cursor.remaining()) / MinRecordSize) {
        *error = QStringLiteral("its string count is larger than the file");
        return std::nullopt;
    }
    QHash<int, QString> strings;
    strings.reserve(qsizetype(qMin<quint32>(count, 1u << 16)));
    for (quint32 i = 0; i < count; ++i) {
        const qint32 id = cursor.i32();
        const qint32 length = cursor.compact();
        const bool wide = length < 0;
        const qint64 units = wide ? -qint64(length) : length;
        const qint64 start = cursor.pos();
        if (!cursor.skip(wide ? units * 2 : units)) {
            *error = QStringLiteral("string %1 of %2 runs past the end of the file").arg(i + 1).arg(count);
            return std::nullopt;
        }
        const char *text = content.data() + start;
        QString value;
        if (wide) {
            value.resize(qsizetype(units));
            for (qint64 k = 0; k < units; ++k)
                value[k] = QChar(char16_t(quint8(text[2 * k]) | (quint8(text[2 * k + 1]) << 8)));
        } else {
            value = QString::fromLatin1(text, qsizetype(units));
        }
        if (value.endsWith(QChar(0)))
            value.chop(1);
        strings.insert(id, value);
    }
    return strings;
}

} // namespace SystemStrings
