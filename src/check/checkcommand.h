#pragma once

#include <QString>
#include <QStringList>

// dravik-devtools --check [OPTIONS] [--] PATH...
//
// Checks the pages at PATH (files, and every .htm and .html file below a
// folder) and prints the findings in file and line order: as
// "FILE:LINE:COL: SEVERITY: MESSAGE [RULE]" lines, a JSON array or a SARIF
// log (--format). What is shown comes from the options (checkarguments.h),
// the nearest .dravikcheck above each page and the page's own
// "dravik-check: ignore" comments (findingselection.h). Texture names are
// checked against the game client (--client) and a folder of textures
// exported from it (--textures); without either, only packages that the
// client is not known to have are reported. Paths that cannot be read are reported
// and the others checked. Answers 0 when no page has an error, 1 when one has
// (or more warnings than --max-warnings allows), 2 when the check cannot run
// or a path could not be read.
int runCheckCommand(const QStringList &arguments, const QString &imgFolder);
