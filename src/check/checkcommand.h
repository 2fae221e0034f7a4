#pragma once

#include <QString>
#include <QStringList>

// dravik-devtools --check [--textures FOLDER] PATH...
//
// Checks the pages at PATH (files, and every .htm and .html file below a
// folder) and prints each finding as "FILE:LINE:COL: SEVERITY: MESSAGE [RULE]",
// in file and line order. Textures are checked against the img folder beside
// the program and, with --textures, a folder of textures exported from the
// client. Answers 0 when no page has an error, 1 when one has, 2 when the
// check cannot run (bad arguments, a path that cannot be read).
int runCheckCommand(const QStringList &arguments, const QString &imgFolder);
