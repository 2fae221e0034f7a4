#include "texturefolder.h"
#include "texturepackages.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <deque>

namespace {

// Picture files, in the order preferred when a texture has several.
const QStringList &pictureSuffixes()
{
    static const QStringList suffixes{QStringLiteral("png"),  QStringLiteral("gif"), QStringLiteral("jpg"),
                                      QStringLiteral("jpeg"), QStringLiteral("bmp"), QStringLiteral("tga"),
                                      QStringLiteral("dds")};
    return suffixes;
}

int suffixRank(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0)
        return -1;
    const QStringView suffix = QStringView(fileName).sliced(dot + 1);
    const QStringList &suffixes = pictureSuffixes();
    for (qsizetype i = 0; i < suffixes.size(); ++i) {
        if (suffix.compare(suffixes[i], Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Folders below a package folder that are read: groups seldom nest deeper.
constexpr int kMaxGroupDepth = 4;

struct Picture {
    QString path; // groups and name, dot-separated
    int depth;
    int rank;
    QString file;
};

} // namespace

TextureFolder::TextureFolder(const QString &root)
    : m_root(root.isEmpty() || root.endsWith(u'/') ? root : root + u'/')
{
}

const TextureFolder::Listing &TextureFolder::rootListing() const
{
    const QDateTime stamp = QFileInfo(m_root).lastModified();
    if (m_listing.stamp.isValid() && m_listing.stamp == stamp)
        return m_listing;
    m_listing = Listing();
    m_listing.stamp = stamp;
    if (m_root.isEmpty())
        return m_listing;
    const QDir dir(m_root);
    m_listing.folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) {
        if (suffixRank(file) >= 0)
            m_listing.files.append(file);
    }
    return m_listing;
}

QStringList TextureFolder::packageFolders(const QString &folded) const
{
    // The table's folder for the package ("crests/" for "Crest"), if any.
    const Dialect::TexturePackage *known = Dialect::findTexturePackage(folded);
    const QString table = known && !known->folder.isEmpty() ? QString(known->folder).chopped(1) : QString();
    QStringList folders;
    for (const QString &folder : rootListing().folders) {
        if (folder.compare(folded, Qt::CaseInsensitive) == 0 ||
            (!table.isEmpty() && folder.compare(table, Qt::CaseInsensitive) == 0))
            folders.append(folder);
    }
    return folders;
}

QDateTime TextureFolder::packageStamp(const QString &folded) const
{
    QDateTime stamp = rootListing().stamp;
    for (const QString &folder : packageFolders(folded))
        stamp = std::max(stamp, QFileInfo(m_root + folder).lastModified());
    return stamp;
}

const TextureFolder::Package &TextureFolder::package(QStringView name) const
{
    const QString folded = name.toString().toCaseFolded();
    const QDateTime stamp = packageStamp(folded);
    auto it = m_packages.find(folded);
    if (it != m_packages.end() && it->stamp == stamp)
        return *it;

    // The package as pages write it: the table's spelling where it knows the
    // package, else the folder's or the files'.
    const Dialect::TexturePackage *known = Dialect::findTexturePackage(name);
    QString written = known ? QString(known->name) : QString();

    QList<Picture> pictures;
    for (const QString &folder : packageFolders(folded)) {
        if (written.isEmpty())
            written = folder;
        struct Pending {
            QString dir, prefix;
            int depth;
        };
        std::deque<Pending> pending{{m_root + folder + u'/', QString(), 0}};
        while (!pending.empty()) {
            const Pending at = pending.front();
            pending.pop_front();
            const QDir dir(at.dir);
            for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) {
                const int rank = suffixRank(file);
                if (rank >= 0)
                    pictures.append(
                        {at.prefix + file.left(file.lastIndexOf(u'.')), at.depth, rank, at.dir + file});
            }
            if (at.depth >= kMaxGroupDepth)
                continue;
            // Linked folders are not entered: they could lead anywhere, or
            // back up.
            for (const QString &sub :
                 dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
                pending.push_back({at.dir + sub + u'/', at.prefix + sub + u'.', at.depth + 1});
        }
    }
    for (const QString &file : rootListing().files) {
        const qsizetype dot = file.indexOf(u'.');
        if (dot <= 0 || QStringView(file).first(dot).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (written.isEmpty())
            written = file.left(dot);
        const QString path = file.mid(dot + 1, file.lastIndexOf(u'.') - dot - 1);
        if (!path.isEmpty())
            pictures.append({path, 0, suffixRank(file), m_root + file});
    }
    // Shallow names before grouped ones, then by name, then the preferred
    // kind of picture: the first one added answers a name.
    std::sort(pictures.begin(), pictures.end(), [](const Picture &a, const Picture &b) {
        const qsizetype da = a.path.count(u'.'), db = b.path.count(u'.');
        if (da != db)
            return da < db;
        const int c = a.path.compare(b.path, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.rank < b.rank;
    });
    Package package;
    package.stamp = stamp;
    for (const Picture &picture : pictures)
        package.index.insert(written, picture.path, picture.file);
    if (m_packages.size() > 512)
        m_packages.clear();
    return *m_packages.insert(folded, std::move(package));
}

QString TextureFolder::pictureOf(QStringView pageName) const
{
    const std::optional<Dialect::TextureNameParts> parts = Dialect::splitTextureName(pageName);
    if (!parts || m_root.isEmpty())
        return QString();
    QString file;
    {
        const QMutexLocker lock(&m_mutex);
        if (const QString *found = package(parts->package).index.find(pageName))
            file = *found;
    }
    if (file.isEmpty())
        return QString();
    // Only a regular file that really lies inside the folder: a linked file
    // may point anywhere.
    const QFileInfo info(file);
    const QString real = info.canonicalFilePath();
    const QString realRoot = QFileInfo(m_root).canonicalFilePath();
    if (!info.isFile() || realRoot.isEmpty() || !real.startsWith(realRoot + u'/'))
        return QString();
    return real;
}

bool TextureFolder::hasPackage(QStringView package) const
{
    const QMutexLocker lock(&m_mutex);
    return this->package(package).index.hasPackage(package);
}

QStringList TextureFolder::packages() const
{
    QStringList names;
    {
        const QMutexLocker lock(&m_mutex);
        const Listing &listing = rootListing();
        for (const QString &folder : listing.folders) {
            QString name = folder;
            for (const Dialect::TexturePackage &p : Dialect::texturePackages()) {
                if (!p.folder.isEmpty() &&
                    QString(p.folder).chopped(1).compare(folder, Qt::CaseInsensitive) == 0)
                    name = p.name;
            }
            names.append(name);
        }
        for (const QString &file : listing.files) {
            const qsizetype dot = file.indexOf(u'.');
            if (dot > 0 && file.indexOf(u'.', dot + 1) > dot + 1)
                names.append(file.left(dot));
        }
    }
    // Each package once, in the table's spelling where it has one.
    QStringList unique;
    QSet<QString> seen;
    for (QString &name : names) {
        if (const Dialect::TexturePackage *known = Dialect::findTexturePackage(name))
            name = known->name;
        if (!seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            unique.append(name);
        }
    }
    std::sort(unique.begin(), unique.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return unique;
}

QStringList TextureFolder::pageNames(QStringView package) const
{
    const QMutexLocker lock(&m_mutex);
    return this->package(package).index.pageNames(package);
}

std::shared_ptr<const TextureFolder> TextureFolder::shared(const QString &root)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const TextureFolder>> folders;
    const QMutexLocker lock(&mutex);
    auto it = folders.constFind(root);
    if (it != folders.constEnd())
        return *it;
    if (folders.size() > 16)
        folders.clear();
    return *folders.insert(root, std::make_shared<const TextureFolder>(root));
}
