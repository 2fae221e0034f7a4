#pragma once

#include "texturesources.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class ClientFiles;

// The user's choices for how pages are drawn in every preview: their own
// client, the folder of textures exported from it, and the table of the
// client's system strings (&$NNN; in a page). The settings store sets them at
// start-up and whenever the user changes them; the commands set them from
// their options. Pages loaded after that use them.
namespace PreviewOptions {

// The user's game client, read in place; null for none.
void setClient(std::shared_ptr<const ClientFiles> client);
std::shared_ptr<const ClientFiles> client();

// The folder of textures extracted from the user's client, searched before
// the client and the shipped pictures; empty for none.
void setClientTexturesFolder(const QString &folder);
QString clientTexturesFolder();

// Where the previews take textures from: the folder, the client and the
// pictures in programFolder (see texturesources.h).
TextureSources textureSources(const QString &programFolder);

// Reads the system-string table: a text file with one string a line, its
// number first, then a tab, space, '=', ',' or ';' and the text (surrounding
// double quotes are dropped). Lines that do not start with a number are
// skipped. An empty file name clears the table. False, with the reason in
// error, when the file cannot be read; the table is then empty.
bool setSystemStringTable(const QString &file, QString *error = nullptr);
QString systemStringTable(); // the file last given
QHash<int, QString> parseSystemStrings(const QStringList &lines);

// The system strings that a page refers to as &$NNN;, with their text: from
// the table, which the user wrote or chose for the purpose, else from the
// client's own string table. Those that neither has are left out (the page
// shows their number).
QHash<int, QString> systemStringsOf(const QString &html);

} // namespace PreviewOptions
