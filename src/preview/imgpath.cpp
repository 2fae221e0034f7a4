#include "imgpath.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The entry of dir named `name`, ignoring letter case; the exact name wins.
QString findEntry(const QString &dir, const QString &name)
{
    if (QFileInfo::exists(dir + name))
        return name;
    const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return QString();
}

} // namespace

QString resolvePreviewPicture(const QString &requestPath, const QString &programFolder)
{
    if (programFolder.isEmpty() || !requestPath.startsWith(programFolder))
        return QString();
    const QStringList segments = requestPath.mid(programFolder.size()).split(QLatin1Char('/'));
    if (segments.size() < 2 || segments.first().compare(QLatin1StringView("img"), Qt::CaseInsensitive) != 0)
        return QString();
    QString path = programFolder;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &segment = segments[i];
        if (segment.isEmpty() || segment == QLatin1StringView(".") || segment == QLatin1StringView("..") ||
            segment.contains(QLatin1Char('\\')) || segment.contains(QChar(0)))
            return QString();
        QString entry = findEntry(path, segment);
        const bool last = i == segments.size() - 1;
        if (entry.isEmpty() && last && !segment.endsWith(QLatin1StringView(".png"), Qt::CaseInsensitive))
            entry = findEntry(path, segment + QLatin1StringView(".png"));
        if (entry.isEmpty())
            return QString();
        path += entry;
        if (!last)
            path += QLatin1Char('/');
    }
    const QFileInfo file(path);
    const QString root = QFileInfo(programFolder + QLatin1StringView("img")).canonicalFilePath();
    const QString real = file.canonicalFilePath();
    if (!file.isFile() || root.isEmpty() || !real.startsWith(root + QLatin1Char('/')))
        return QString();
    return real;
}
