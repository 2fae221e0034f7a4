#include "casefoldedpath.h"

#include "texturename.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString findEntry(const QString &folder, const QString &name)
{
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QDir(folder).filePath(name);
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}
} // namespace

QString resolvePathIgnoringCase(const QString &base, const QString &relative)
{
    if (!QFileInfo::exists(base))
        return {};
    QString path = base;
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList names = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        if (!QFileInfo(path).isDir())
            return {};
        path = findEntry(path, name);
        if (path.isEmpty())
            return {};
    }
    return path;
}

QString galleryLibraryFolder(const QString &imgFolder, const QString &library)
{
    const QString relative = library == rootLibraryName() ? QString() : library;
    const QString path = resolvePathIgnoringCase(imgFolder, relative);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return {};
    return QDir::cleanPath(path) + QLatin1Char('/');
}
