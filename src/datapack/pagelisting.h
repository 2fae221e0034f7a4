#pragma once

#include <QString>
#include <QStringList>

// The files of a datapack folder: every file below it whose name matches one
// of the patterns ("*.htm", letter case not compared), in path order. Hidden
// files and folders (a git repository's .git) are left out, and so are
// entries that are no regular files.
QStringList listFolderFiles(const QString &folder, const QStringList &namePatterns);

// The pages: .htm and .html files.
QStringList listFolderPages(const QString &folder);

// Splits a file-name filter as the user types it ("*.htm; *.html", "*.xml
// *.htm") into its patterns; an empty filter gives "*".
QStringList fileNamePatterns(const QString &filter);
