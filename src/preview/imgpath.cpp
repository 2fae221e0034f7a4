#include "imgpath.h"

#include "dialect/texturepackages.h"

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

namespace {

bool isPlainSegment(const QString &segment)
{
    return !segment.isEmpty() && segment != QLatin1StringView(".") && segment != QLatin1StringView("..") &&
           !segment.contains(QLatin1Char('\\')) && !segment.contains(QLatin1Char('/')) &&
           !segment.contains(QChar(0));
}

// The regular file that segments name below root (a folder with its trailing
// '/'), every name looked up ignoring case; the last one may also be given
// without one of the extensions. Only a file whose real path lies inside root
// is answered.
QString findInside(const QString &root, const QStringList &segments, const QStringList &extensions)
{
    if (root.isEmpty() || segments.isEmpty())
        return QString();
    QString path = root;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &segment = segments[i];
        if (!isPlainSegment(segment))
            return QString();
        QString entry = findEntry(path, segment);
        const bool last = i == segments.size() - 1;
        for (qsizetype e = 0; entry.isEmpty() && last && e < extensions.size(); ++e) {
            if (!segment.endsWith(extensions[e], Qt::CaseInsensitive))
                entry = findEntry(path, segment + extensions[e]);
        }
        if (entry.isEmpty())
            return QString();
        path += entry;
        if (!last)
            path += QLatin1Char('/');
    }
    const QFileInfo file(path);
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    const QString real = file.canonicalFilePath();
    if (!file.isFile() || realRoot.isEmpty() || !real.startsWith(realRoot + QLatin1Char('/')))
        return QString();
    return real;
}

} // namespace

QString resolvePreviewPicture(const QString &requestPath, const QString &programFolder)
{
    if (programFolder.isEmpty() || !requestPath.startsWith(programFolder))
        return QString();
    const QStringList segments = requestPath.mid(programFolder.size()).split(QLatin1Char('/'));
    if (segments.size() < 2 || segments.first().compare(QLatin1StringView("img"), Qt::CaseInsensitive) != 0)
        return QString();
    const QString root = findEntry(programFolder, segments.first());
    if (root.isEmpty())
        return QString();
    return findInside(programFolder + root + QLatin1Char('/'), segments.mid(1), {QStringLiteral(".png")});
}

QString textureNameOf(const QString &requestPath, const QString &programFolder)
{
    QString file;
    QString package;
    const QString imgFolder = programFolder + QLatin1StringView("img/");
    if (!programFolder.isEmpty() && requestPath.startsWith(imgFolder, Qt::CaseInsensitive)) {
        const QStringList segments = requestPath.mid(imgFolder.size()).split(QLatin1Char('/'));
        if (segments.size() == 2) {
            // The folder the transform put the package's pictures in.
            package = segments[0].toLower();
            for (const Dialect::TexturePackage &p : Dialect::texturePackages()) {
                if (!p.folder.isEmpty() && QString(p.folder).chopped(1) == package)
                    package = QString(p.name).toLower();
            }
            file = segments[1];
        } else if (segments.size() == 1) {
            file = segments[0];
        }
    } else {
        file = requestPath.section(QLatin1Char('/'), -1);
    }
    if (file.endsWith(QLatin1StringView(".png"), Qt::CaseInsensitive))
        file.chop(4);
    if (file.isEmpty() || (package.isEmpty() && !file.contains(QLatin1Char('.'))))
        return QString();
    return package.isEmpty() ? file : package + QLatin1Char('.') + file;
}
