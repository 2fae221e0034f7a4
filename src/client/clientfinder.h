#pragma once

#include <QString>
#include <QStringList>

// Finds the game client on the user's machine. On Linux the client lives in
// a Wine prefix: the user's own ($WINEPREFIX, ~/.wine, ~/.local/share/
// wineprefixes/*), or one that Lutris (~/Games/*), PlayOnLinux, Bottles or
// Steam's Proton (compatdata/*/pfx) made. Below each prefix's drive_c the
// client's folder lies a few folders deep ("Program Files/NCSoft/Lineage II").
//
// The walk is bounded: a few folders deep, a fixed number of folders in all,
// and it follows no symbolic link below a prefix (Wine links the user's own
// folders into every prefix), so it ends quickly and never loops.
namespace ClientFinder {

// Whether folder is a client's folder: it holds the folders "system" (with
// l2.exe or l2.ini in it) and "systextures", names in any letter case.
bool isClientFolder(const QString &folder);

// The client's folder for a folder the user named: the folder itself, or its
// parent when the user named the client's system or systextures folder.
// Named on purpose, a folder counts when it holds "system" and "systextures"
// (any letter case), whatever lies in system. Empty when neither does.
QString clientFolderFor(const QString &named);

// The places searched below home, in the order they are searched: the Wine
// prefixes' drive_c folders and the folders of games installed by Lutris.
// winePrefix: the value of $WINEPREFIX (may be empty). Only existing folders,
// each once (by its real path).
QStringList searchRoots(const QString &home, const QString &winePrefix);

// The client folders found below the search roots (absolute paths, each
// once, in the order of the roots).
QStringList findClientFolders(const QString &home, const QString &winePrefix);

// The same for the user running the program ($HOME and $WINEPREFIX).
QStringList findClientFolders();

} // namespace ClientFinder
