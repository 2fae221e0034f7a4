#pragma once

#include <QString>
#include <QStringList>

// dravik-devtools --links DIR [--format text|json|dot]: prints the link graph
// of the pages below DIR (see linkgraphformat.h) on standard output, and a
// summary on standard error. Exit code 0; 1 when it cannot run or a page
// could not be read (the others are still printed).
int runLinksCommand(const QStringList &arguments);

// The option lines for --help.
QString linksOptionsHelp();
