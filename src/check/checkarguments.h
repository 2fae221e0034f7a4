#pragma once

#include "check/findingselection.h"

#include <QString>
#include <QStringList>

// The command line of dravik-devtools --check, read.
struct CheckArguments {
    enum class Format { Text, Json, Sarif };
    enum class Colour { Auto, Always, Never };

    QStringList paths;
    QString texturesFolder;
    QString clientFolder;
    QString codePage; // pages without a telling byte are read in it; empty: Windows-1252
    Format format = Format::Text;
    Colour colour = Colour::Auto;
    FindingSelection selection;
    int maxWarnings = -1; // no limit
    int maxPerFile = 50;  // 0: no limit

    // Why the command line cannot be used; empty when it can.
    QString error;
};

// Reads the arguments after --check. Options take their value as the next
// argument or after "=" (--format=json); "--" ends the options.
CheckArguments parseCheckArguments(const QStringList &arguments);

// The options of --check, for --help: a line each, indented.
QString checkOptionsHelp();
