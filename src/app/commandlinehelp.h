#pragma once

#include <QString>

// The text of dravik-devtools --help: every way to start the program.
QString commandLineHelp();

// "dravik-devtools VERSION", for --version.
QString versionText();
