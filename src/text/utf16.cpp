/*
 * Converts between strings and UTF-16 bytes in either byte order, one 16-bit unit at a time, so
 * surrogate pairs pass through as two units, unchecked.
 */
#include "utf16.h"

namespace Utf16 {

QString decode(QByteArrayView bytes, bool bigEndian)
{
    const qsizetype n = bytes.size() / 2;
    QString out(n, Qt::Uninitialized);
    QChar *dst = out.data();
    const auto *src = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned a = src[2 * i], b = src[2 * i + 1];
        // The bytes 41 00 give 0x0041 in little endian and 0x4100 in big endian.
        dst[i] = QChar(static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
    }
    return out;
}

QByteArray encodeWithMark(QStringView text, bool bigEndian)
{
    // Uninitialized, so the mark and the loop must fill it exactly.
    QByteArray out(2 + 2 * text.size(), Qt::Uninitialized);
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    *dst++ = bigEndian ? 0xFE : 0xFF;
    *dst++ = bigEndian ? 0xFF : 0xFE;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        *dst++ = static_cast<unsigned char>(bigEndian ? u >> 8 : u & 0xFF);
        *dst++ = static_cast<unsigned char>(bigEndian ? u & 0xFF : u >> 8);
    }
    return out;
}

} // namespace Utf16
