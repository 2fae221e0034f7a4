#include "clientfinder.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <deque>

namespace ClientFinder {

namespace {

// How far the walk goes below a root: drive_c/Program Files (x86)/NCSoft/
// Lineage II is three folders deep, a Lutris game's own prefix two more.
constexpr int kMaxDepth = 6;
// Folders looked at below one root at most: a prefix with a few programs
// installed has a few thousand within that depth.
constexpr int kMaxFoldersPerRoot = 6000;

QString entryIgnoringCase(const QStringList &entries, QLatin1StringView name)
{
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

// Whether a folder whose sub-folders are folders is a client's folder.
bool holdsClient(const QString &folder, const QStringList &subFolders)
{
    const QString system = entryIgnoringCase(subFolders, QLatin1StringView("system"));
    if (system.isEmpty() || entryIgnoringCase(subFolders, QLatin1StringView("systextures")).isEmpty())
        return false;
    const QStringList files = QDir(folder + QLatin1Char('/') + system).entryList(QDir::Files | QDir::Hidden);
    return !entryIgnoringCase(files, QLatin1StringView("l2.exe")).isEmpty() ||
           !entryIgnoringCase(files, QLatin1StringView("l2.ini")).isEmpty();
}

QStringList subFoldersOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

void addRoot(const QString &path, QStringList &roots, QSet<QString> &seen)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty() || !QFileInfo(real).isDir() || seen.contains(real))
        return;
    seen.insert(real);
    roots.append(real);
}

// Adds <base>/<each folder>/<below> for every folder of base.
void addEach(const QString &base, const QString &below, QStringList &roots, QSet<QString> &seen)
{
    for (const QString &name : subFoldersOf(base))
        addRoot(base + QLatin1Char('/') + name + below, roots, seen);
}

// Walks root breadth first, a bounded number of folders and levels, without
// following links, and adds every client folder it meets (not looking inside
// them).
void walk(const QString &root, QStringList &found, QSet<QString> &foundSet)
{
    struct Folder {
        QString path;
        int depth;
    };
    std::deque<Folder> queue{{root, 0}};
    int visited = 0;
    while (!queue.empty() && visited < kMaxFoldersPerRoot) {
        const Folder folder = queue.front();
        queue.pop_front();
        ++visited;
        QStringList all, children;
        const QFileInfoList entries =
            QDir(folder.path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo &entry : entries) {
            all.append(entry.fileName());
            // Links are not walked: Wine links the user's home folders into
            // every prefix, and a link may lead back up.
            if (!entry.isSymLink())
                children.append(entry.fileName());
        }
        if (holdsClient(folder.path, all)) {
            if (!foundSet.contains(folder.path)) {
                foundSet.insert(folder.path);
                found.append(folder.path);
            }
            continue;
        }
        if (folder.depth >= kMaxDepth)
            continue;
        for (const QString &child : children) {
            // Wine's own system folder holds thousands of folders and no game.
            if (child.compare(QLatin1StringView("windows"), Qt::CaseInsensitive) == 0 &&
                QFileInfo(folder.path)
                        .fileName()
                        .compare(QLatin1StringView("drive_c"), Qt::CaseInsensitive) == 0)
                continue;
            queue.push_back({folder.path + QLatin1Char('/') + child, folder.depth + 1});
        }
    }
}

} // namespace

bool isClientFolder(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir() && holdsClient(folder, subFoldersOf(folder));
}

QString clientFolderFor(const QString &named)
{
    if (named.isEmpty())
        return QString();
    const auto holdsBoth = [](const QString &folder) {
        const QStringList subFolders = subFoldersOf(folder);
        return !entryIgnoringCase(subFolders, QLatin1StringView("system")).isEmpty() &&
               !entryIgnoringCase(subFolders, QLatin1StringView("systextures")).isEmpty();
    };
    const QString folder = QDir::cleanPath(QFileInfo(named).absoluteFilePath());
    if (!QFileInfo(folder).isDir())
        return QString();
    if (holdsBoth(folder))
        return folder;
    const QString name = QFileInfo(folder).fileName();
    const QString parent = QFileInfo(folder).absolutePath();
    if ((name.compare(QLatin1StringView("system"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1StringView("systextures"), Qt::CaseInsensitive) == 0) &&
        holdsBoth(parent))
        return parent;
    return QString();
}

QStringList searchRoots(const QString &home, const QString &winePrefix)
{
    QStringList roots;
    QSet<QString> seen;
    if (!winePrefix.isEmpty())
        addRoot(winePrefix + QStringLiteral("/drive_c"), roots, seen);
    if (home.isEmpty())
        return roots;
    const QString h = QDir::cleanPath(home);
    addRoot(h + QStringLiteral("/.wine/drive_c"), roots, seen);
    addEach(h + QStringLiteral("/.local/share/wineprefixes"), QStringLiteral("/drive_c"), roots, seen);
    // Lutris installs each game in a folder of its own, its prefix inside.
    addEach(h + QStringLiteral("/Games"), QString(), roots, seen);
    addEach(h + QStringLiteral("/.PlayOnLinux/wineprefix"), QStringLiteral("/drive_c"), roots, seen);
    for (const char *bottles :
         {"/.local/share/bottles/bottles", "/.var/app/com.usebottles.bottles/data/bottles/bottles"})
        addEach(h + QLatin1StringView(bottles), QStringLiteral("/drive_c"), roots, seen);
    for (const char *steam :
         {"/.steam/steam", "/.local/share/Steam", "/.var/app/com.valvesoftware.Steam/.local/share/Steam"})
        addEach(h + QLatin1StringView(steam) + QStringLiteral("/steamapps/compatdata"),
                QStringLiteral("/pfx/drive_c"), roots, seen);
    return roots;
}

QStringList findClientFolders(const QString &home, const QString &winePrefix)
{
    QStringList found;
    QSet<QString> foundSet;
    for (const QString &root : searchRoots(home, winePrefix))
        walk(root, found, foundSet);
    return found;
}

QStringList findClientFolders()
{
    return findClientFolders(QDir::homePath(), qEnvironmentVariable("WINEPREFIX"));
}

} // namespace ClientFinder
