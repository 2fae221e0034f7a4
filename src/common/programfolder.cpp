#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_override;
}

QString ProgramFolder::path()
{
    if (!g_override.isEmpty())
        return g_override;
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

void ProgramFolder::setPath(const QString &folder)
{
    g_override = folder;
    if (!g_override.isEmpty() && !g_override.endsWith(QLatin1Char('/')))
        g_override += QLatin1Char('/');
}
