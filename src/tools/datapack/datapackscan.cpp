#include "datapackscan.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isPageName(const QString &name)
{
    return name.endsWith(".htm"_L1, Qt::CaseInsensitive) || name.endsWith(".html"_L1, Qt::CaseInsensitive);
}

} // namespace

DatapackScan DatapackScan::scan(const QString &folder)
{
    DatapackScan result;
    result.folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!QFileInfo(result.folder).isDir())
        return result;
    result.folders.append(result.folder);
    const qsizetype prefix = result.folder.size() + (result.folder.endsWith(u'/') ? 0 : 1);
    // Like listFolderPages(): no hidden entries, and below no hidden folder.
    QDirIterator it(result.folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (info.isDir()) {
            if (!info.isSymLink())
                result.folders.append(info.absoluteFilePath());
        } else if (info.isFile() && isPageName(info.fileName())) {
            result.pages.insert(info.absoluteFilePath().mid(prefix),
                                Stamp{info.size(), info.lastModified().toMSecsSinceEpoch()});
        }
    }
    std::sort(result.folders.begin(), result.folders.end());
    return result;
}

DatapackChanges compareScans(const DatapackScan &before, const DatapackScan &after)
{
    DatapackChanges changes;
    for (auto it = after.pages.cbegin(); it != after.pages.cend(); ++it) {
        const auto old = before.pages.constFind(it.key());
        if (old == before.pages.cend())
            changes.added.append(it.key());
        else if (!(*old == *it))
            changes.changed.append(it.key());
    }
    for (auto it = before.pages.cbegin(); it != before.pages.cend(); ++it) {
        if (!after.pages.contains(it.key()))
            changes.removed.append(it.key());
    }
    std::sort(changes.added.begin(), changes.added.end());
    std::sort(changes.removed.begin(), changes.removed.end());
    std::sort(changes.changed.begin(), changes.changed.end());
    return changes;
}
