#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The user's choices for how pages are drawn in every preview: where their own
// client's textures lie, and the table of the client's system strings
// (&$NNN; in a page). The settings store sets them at start-up and whenever
// the user changes them; pages loaded after that use them.
namespace PreviewOptions {

// The folder of textures extracted from the user's client, searched before
// the shipped pictures; empty for none.
void setClientTexturesFolder(const QString &folder);
QString clientTexturesFolder();

// Reads the system-string table: a text file with one string a line, its
// number first, then a tab, space, '=', ',' or ';' and the text (surrounding
// double quotes are dropped). Lines that do not start with a number are
// skipped. An empty file name clears the table. False, with the reason in
// error, when the file cannot be read; the table is then empty.
bool setSystemStringTable(const QString &file, QString *error = nullptr);
QString systemStringTable(); // the file last given
QHash<int, QString> parseSystemStrings(const QStringList &lines);

// The system strings that a page refers to as &$NNN;, with their text from the
// table (those the table lacks are left out).
QHash<int, QString> systemStringsOf(const QString &html);

} // namespace PreviewOptions
