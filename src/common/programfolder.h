#pragma once

#include <QString>

// The folder of the program's executable, with a trailing '/'. The texture
// pictures (img/) and the search histories (data/) lie in it. Tests point it
// at a folder of their own.
class ProgramFolder
{
public:
    static QString path();
    static void setPath(const QString &folder); // empty restores the default
    static QString imgFolder() { return path() + QStringLiteral("img/"); }
    static QString dataFolder() { return path() + QStringLiteral("data/"); }
};
