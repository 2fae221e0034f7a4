#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Utf16 {

// The text of UTF-16 bytes whose byte-order mark is already taken off; an
// odd last byte is left out.
QString decode(QByteArrayView bytes, bool bigEndian);

// The text as UTF-16 bytes, with the byte-order mark first.
QByteArray encodeWithMark(QStringView text, bool bigEndian);

} // namespace Utf16
