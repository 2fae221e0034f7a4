#pragma once

#include <QString>

// Where the program finds what it reads and where it writes.
//
// path() holds the texture pictures (img/) and the window pictures (frames/):
// the folder of the executable in a build or a portable copy, the installed
// data folder (<prefix>/share/dravik-devtools) in an installed program.
//
// dataFolder() is where the search histories are written. It lies beside the
// executable only in a build or portable copy whose folder is writable; an
// installed program, or a copy in a folder it may not write, writes in the
// user's data folder ($XDG_DATA_HOME/dravik-devtools/data/, by default
// ~/.local/share/dravik-devtools/data/). An installed program never writes
// below its prefix, whoever runs it.
//
// Both end with '/'. Tests point both at a folder of their own with setPath().
class ProgramFolder
{
public:
    static QString path();
    static QString dataFolder();
    static void setPath(const QString &folder); // empty restores the default
    static QString imgFolder() { return path() + QStringLiteral("img/"); }

    struct Layout {
        QString resources; // img/ and frames/ lie here
        QString writable;  // data/ lies here
    };
    // The rule behind path() and dataFolder(): exeDir is the executable's
    // folder, installedData the installed data folder (absolute, or relative
    // to exeDir), exeDirWritable whether exeDir may be written, userData the
    // user's folder for the program's data. All folders end with '/'.
    static Layout layoutFor(const QString &exeDir, const QString &installedData, bool exeDirWritable,
                            const QString &userData);
};
