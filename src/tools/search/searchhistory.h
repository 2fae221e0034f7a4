#pragma once

#include <QString>
#include <QStringList>

// The remembered search and replacement texts.
//
// A dialog's list holds the texts most recent first, without two entries that
// differ only in letter case. When a dialog opens, its list is this run's
// in-memory history (at most 10 entries, most recent first) followed by the
// entries of the history file that are not already in it; so texts survive
// from run to run, and what was used in this run comes first. The history file
// is written with the whole list, which keeps at most 50 entries.
//
// A text that holds a line break (pasted into the field) is not remembered:
// the files and the in-memory history hold one entry a line.
namespace SearchHistory {

constexpr int kMemoryLimit = 10;
constexpr int kListLimit = 50;

inline QString fileSearch()
{
    return QStringLiteral("search.history");
}
inline QString fileReplaceSearch()
{
    return QStringLiteral("rsearch.history");
}
inline QString fileReplaceText()
{
    return QStringLiteral("rtext.history");
}

// memory first, then the file's entries; empty entries, entries with a line
// break, entries equal to an earlier one ignoring case and those past the
// limit are dropped.
QStringList combine(const QStringList &memory, const QStringList &file);

// A confirmed text becomes the first entry; an entry equal to it ignoring case
// goes, and so does the last one past the limit. An empty text, or one with a
// line break, changes nothing.
QStringList add(const QStringList &entries, const QString &text);
bool holdsLineBreak(const QString &text);

// The in-memory form: the first 10 entries joined by CR LF (none after the
// last); and back.
QString toMemory(const QStringList &entries);
QStringList fromMemory(const QString &memory);

// Reads a history file of the data folder; a missing file gives no entries.
QStringList load(const QString &dataFolder, const QString &fileName);
// Writes the whole list, creating the data folder when it is missing: in the
// code page, or in UTF-8 with a byte-order mark when an entry has characters
// the code page lacks, so that it reads back as written. False with *error
// set when it could not be written.
bool save(const QString &dataFolder, const QString &fileName, const QStringList &entries, QString *error);

} // namespace SearchHistory
