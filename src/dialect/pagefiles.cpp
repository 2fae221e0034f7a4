#include "pagefiles.h"

#include <QDirIterator>

const PageFiles::Listing &PageFiles::listing(const QString &folder) const
{
    QMutexLocker lock(&m_mutex);
    const auto known = m_listings.find(folder);
    if (known != m_listings.end())
        return *known->second;
    auto listing = std::make_unique<Listing>();
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString name = info.fileName();
        listing->isFolder.insert(name, info.isDir());
        listing->byFolded.insert(name.toCaseFolded(), name);
    }
    // Each listing stays where it was made: the reference holds while others are added.
    const Listing &made = *listing;
    m_listings.emplace(folder, std::move(listing));
    return made;
}

QString PageFiles::find(const QString &folder, QStringView relative) const
{
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    for (const QStringView part : relative.tokenize(u'/', Qt::SkipEmptyParts)) {
        const Listing &entries = listing(path);
        QString name = part.toString();
        if (!entries.isFolder.contains(name))
            name = entries.byFolded.value(name.toCaseFolded());
        if (name.isEmpty())
            return {};
        path += (path.endsWith(u'/') ? QString() : QStringLiteral("/")) + name;
    }
    return path;
}

QString PageFiles::findFile(const QString &folder, QStringView relative) const
{
    const QString path = find(folder, relative);
    if (path.isEmpty())
        return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    const Listing &entries = listing(slash == 0 ? QStringLiteral("/") : path.left(slash));
    return entries.isFolder.value(path.mid(slash + 1), true) ? QString() : path;
}

QString PageFiles::findFolder(const QString &folder, QStringView relative) const
{
    const QString path = find(folder, relative);
    if (path.isEmpty())
        return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    const Listing &entries = listing(slash == 0 ? QStringLiteral("/") : path.left(slash));
    return entries.isFolder.value(path.mid(slash + 1), false) ? path : QString();
}

QStringList PageFiles::subfolders(const QString &folder) const
{
    QStringList names;
    const Listing &entries = listing(folder);
    for (auto it = entries.isFolder.cbegin(); it != entries.isFolder.cend(); ++it) {
        if (it.value())
            names.append(it.key());
    }
    names.sort();
    return names;
}
