#pragma once

#include <QString>

// The texture folders are named in lower case on disk while the gallery's
// library list names them with capitals ("L2UI", "Crests"), and the user may
// type any letter case. These look-ups find existing files and folders
// ignoring letter case, preferring an exact match.

// Resolves relative (separated by '/' or '\\', may be empty) below base, one
// name at a time. Returns the existing path with the names as they are on
// disk, or an empty string when some name has no match.
QString resolvePathIgnoringCase(const QString &base, const QString &relative);

// The folder of a library below the img folder: img itself for "(root)",
// otherwise the library's sub-folder. Empty when no such folder exists.
QString galleryLibraryFolder(const QString &imgFolder, const QString &library);
