#include "imgpath.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace {

// Folder listings by lower-case name, kept until the folder changes: pages ask
// for many pictures of the same few folders.
struct Listing {
    QDateTime modified;
    QHash<QString, QString> byLowerName;
};

QString findEntry(const QString &dir, const QString &name)
{
    if (QFileInfo::exists(dir + name))
        return name;
    static QMutex mutex;
    static QHash<QString, Listing> listings;
    const QMutexLocker lock(&mutex);
    const QDateTime modified = QFileInfo(dir).lastModified();
    auto it = listings.find(dir);
    if (it == listings.end() || it->modified != modified) {
        Listing listing;
        listing.modified = modified;
        const QStringList entries =
            QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &entry : entries)
            listing.byLowerName.insert(entry.toCaseFolded(), entry);
        if (listings.size() > 256)
            listings.clear();
        it = listings.insert(dir, listing);
    }
    return it->byLowerName.value(name.toCaseFolded());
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
