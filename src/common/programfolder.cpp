#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef DRAVIK_INSTALLED_DATA_DIR
#define DRAVIK_INSTALLED_DATA_DIR "../share/dravik-devtools"
#endif

namespace {

QString g_override;

QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

const ProgramFolder::Layout &defaultLayout()
{
    static const ProgramFolder::Layout layout = [] {
        const QString exeDir = withSlash(QCoreApplication::applicationDirPath());
        const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                 QStringLiteral("/dravik-devtools/");
        return ProgramFolder::layoutFor(exeDir, QStringLiteral(DRAVIK_INSTALLED_DATA_DIR),
                                        QFileInfo(exeDir).isWritable(), userData);
    }();
    return layout;
}

} // namespace

ProgramFolder::Layout ProgramFolder::layoutFor(const QString &exeDir, const QString &installedData,
                                               bool exeDirWritable, const QString &userData)
{
    // Textures beside the executable: a build or a portable copy.
    if (QFileInfo(exeDir + QStringLiteral("img")).isDir())
        return {exeDir, exeDirWritable ? exeDir : userData};
    const QString installed = withSlash(QDir::cleanPath(QDir(exeDir).absoluteFilePath(installedData)));
    if (QFileInfo(installed + QStringLiteral("img")).isDir())
        return {installed, userData};
    // Neither: the preview shows no textures, and data goes where it may.
    return {exeDir, exeDirWritable ? exeDir : userData};
}

QString ProgramFolder::path()
{
    return g_override.isEmpty() ? defaultLayout().resources : g_override;
}

QString ProgramFolder::dataFolder()
{
    return (g_override.isEmpty() ? defaultLayout().writable : g_override) + QStringLiteral("data/");
}

void ProgramFolder::setPath(const QString &folder)
{
    g_override = withSlash(folder);
}
