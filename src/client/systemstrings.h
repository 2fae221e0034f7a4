#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <optional>

// The client's system strings (system/sysstring-<language>.dat) once
// unwrapped: a 32-bit count, then for each string a 32-bit id and the text.
// A text starts with its length as a compact index that counts the final
// NUL: positive for 8-bit characters, negative for UTF-16LE ones.
namespace SystemStrings {

// The strings by id; a later record with the same id replaces an earlier
// one. nullopt with *error set (the end of a sentence that names the file)
// when the table is damaged.
std::optional<QHash<int, QString>> parse(QByteArrayView content, QString *error);

} // namespace SystemStrings
