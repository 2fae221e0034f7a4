/*
 * Lists the pages and folders below one folder, stamps the pages with size and change time on a
 * few threads, and compares two such lists. scan() sorts what it finds, and compareScans() depends
 * on that order. The stamps run parallel to the pages, so one index serves both.
 */
#include "datapackscan.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

bool isPageName(const QString &name)
{
    return name.endsWith(".htm"_L1, Qt::CaseInsensitive) || name.endsWith(".html"_L1, Qt::CaseInsensitive);
}

// A page that cannot be read by stat, say one deleted since it was listed, gets the default stamp
// with size -1, which equals no real file's stamp.
DatapackScan::Stamp stampOf(const QString &path)
{
#ifdef Q_OS_UNIX
    // One stat call: QFileInfo asks for more than a size and a time, and
    // turns the time into local time, three times as slow over a folder.
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
#else
    const QFileInfo info(path);
    return {info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000};
#endif
}

} // namespace

DatapackScan DatapackScan::scan(const QString &folder)
{
    DatapackScan result;
    result.folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // A missing folder gives empty lists, so comparing an earlier scan with this one reports its
    // pages as removed.
    if (!QFileInfo(result.folder).isDir())
        return result;
    result.folders.append(result.folder);
    // Length to cut off for a relative path: "/data" gives 6, slash included, while the root "/"
    // already ends in one and gives 1.
    const qsizetype prefix = result.folder.size() + (result.folder.endsWith(u'/') ? 0 : 1);
    // Like listFolderPages(): no hidden entries, and nothing below a hidden folder.
    QDirIterator it(result.folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (info.isDir()) {
            // The iterator does not enter linked folders, so they are left out here too.
            if (!info.isSymLink())
                result.folders.append(info.filePath());
        } else if (info.isFile() && isPageName(info.fileName())) {
            result.pages.append(info.filePath().mid(prefix));
        }
    }
    std::sort(result.folders.begin(), result.folders.end());
    std::sort(result.pages.begin(), result.pages.end());

    // The stamps on every core: most of the time is the system's.
    result.stamps.resize(size_t(result.pages.size()));
    // Hands out page indexes, so no two threads write the same stamp; the vector has its full size
    // beforehand and never moves.
    std::atomic<qsizetype> next{0};
    const auto work = [&result, &next] {
        const QString base = result.folder + u'/';
        for (qsizetype i = next++; i < result.pages.size(); i = next++)
            result.stamps[size_t(i)] = stampOf(base + result.pages.at(i));
    };
    // hardware_concurrency() may return 0, hence the lower bound of 1.
    const unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 4u));
    std::vector<std::thread> pool;
    // One helper more for every 256 pages begun after the first 256: with four threads allowed,
    // 600 pages start two helpers (256 and 512 are below 600, 768 is not), and 200 pages none.
    for (unsigned t = 1; t < threads && qsizetype(t) * 256 < result.pages.size(); ++t)
        pool.emplace_back(work);
    work();
    // The helpers hold references to locals of this function, so they must end before it returns.
    for (std::thread &thread : pool)
        thread.join();
    return result;
}

QStringList DatapackScan::absolutePages() const
{
    QStringList paths;
    paths.reserve(pages.size());
    for (const QString &page : pages)
        paths.append(folder + u'/' + page);
    return paths;
}

DatapackChanges compareScans(const DatapackScan &before, const DatapackScan &after)
{
    // Both lists are in path order: one walk through them.
    DatapackChanges changes;
    qsizetype b = 0, a = 0;
    while (b < before.pages.size() || a < after.pages.size()) {
        // The smaller path is missing from the other list. With before a, c and after b, c: a is
        // removed, b is added, and c is compared by stamp.
        if (a == after.pages.size() || (b < before.pages.size() && before.pages[b] < after.pages[a])) {
            changes.removed.append(before.pages[b++]);
        } else if (b == before.pages.size() || after.pages[a] < before.pages[b]) {
            changes.added.append(after.pages[a++]);
        } else {
            if (!(before.stamps[size_t(b)] == after.stamps[size_t(a)]))
                changes.changed.append(after.pages[a]);
            ++a;
            ++b;
        }
    }
    return changes;
}
