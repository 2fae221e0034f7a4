#include "datapackindex.h"

#include "datapackscan.h"
#include "pagefindingcounter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <atomic>

// What the jobs of one open folder share. The scan and the links are the
// index thread's own: its jobs run one after another and each takes them
// from the one before.
struct DatapackIndex::Session {
    QString folder;
    PageEncoding encoding;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> rescanQueued{false};

    QMutex savedMutex;
    QSet<QString> savedPages; // relative: written by the editor, read again

    DatapackScan scan;
    std::shared_ptr<const LinkIndex> links;

    QString absolute(const QString &relative) const { return folder + u'/' + relative; }
};

// The index thread's answer: new links and what changed to make them.
struct DatapackIndex::Update {
    std::shared_ptr<const LinkIndex> links;
    QStringList added, removed; // relative
    QStringList toCount;        // relative: pages whose findings may have changed
    QStringList folders;        // to watch
    QStringList pages;          // absolute: every page, to watch
};

namespace {

QString cleanFolder(const QString &folder)
{
    QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (clean.size() > 1 && clean.endsWith(u'/'))
        clean.chop(1);
    return clean;
}

// The pages whose links lead to the pages that came or went: their broken
// links may be whole again, or broken now.
QStringList pagesLinkingTo(const LinkIndex &index, const QStringList &added, const QStringList &removed)
{
    QSet<int> from;
    for (const QString &page : added) {
        for (const LinkIndex::Link *link : index.linksTo(index.pageNumber(page)))
            from.insert(link->from);
    }
    if (!removed.isEmpty()) {
        const QSet<QString> gone(removed.cbegin(), removed.cend());
        for (const LinkIndex::Link &link : index.links()) {
            if (gone.contains(link.target))
                from.insert(link.from);
        }
    }
    QStringList pages;
    for (int page : from)
        pages.append(index.pages().value(page));
    return pages;
}

} // namespace

DatapackIndex::DatapackIndex(QObject *parent) : QObject(parent)
{
    m_indexThread.setMaxThreadCount(1);
    m_countThread.setMaxThreadCount(1);
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(kSettleMilliseconds);
    connect(&m_settleTimer, &QTimer::timeout, this, &DatapackIndex::startRescan);
    m_watchTimer.setInterval(0);
    connect(&m_watchTimer, &QTimer::timeout, this, &DatapackIndex::watchSomePages);
}

DatapackIndex::~DatapackIndex()
{
    stopWork();
    m_indexThread.waitForDone();
    m_countThread.waitForDone();
}

void DatapackIndex::setTextures(std::shared_ptr<const TextureCatalog> textures)
{
    m_textures = std::move(textures);
    if (m_links)
        countPages(m_links->pages());
}

void DatapackIndex::setEncoding(const PageEncoding &encoding)
{
    m_encoding = encoding;
}

QString DatapackIndex::folder() const
{
    return m_session ? m_session->folder : QString();
}

bool DatapackIndex::contains(const QString &path) const
{
    if (!m_session || path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return clean.size() > m_session->folder.size() + 1 && clean.startsWith(m_session->folder) &&
           clean[m_session->folder.size()] == u'/';
}

int DatapackIndex::findingsCount(const QString &path) const
{
    if (!contains(path))
        return -1;
    return m_findings.value(
        QDir::cleanPath(QFileInfo(path).absoluteFilePath()).mid(m_session->folder.size() + 1), -1);
}

void DatapackIndex::stopWork()
{
    if (m_session)
        m_session->cancelled = true;
    m_session.reset();
    // Jobs not started yet are dropped; a running one sees the flag and
    // stops, and what it sends back finds no session to take it.
    m_indexThread.clear();
    m_countThread.clear();
    m_countsWaiting = 0;
    m_settleTimer.stop();
    m_savedPages.clear();
    m_links.reset();
    m_findings.clear();
    delete m_watcher;
    m_watcher = nullptr;
    m_pagesToWatch.clear();
    m_watchTimer.stop();
}

void DatapackIndex::closeFolder()
{
    stopWork();
}

void DatapackIndex::openFolder(const QString &folder)
{
    stopWork();
    auto session = std::make_shared<Session>();
    session->folder = cleanFolder(folder);
    session->encoding = m_encoding;
    m_session = session;
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, &m_settleTimer, qOverload<>(&QTimer::start));
    connect(m_watcher, &QFileSystemWatcher::fileChanged, &m_settleTimer, qOverload<>(&QTimer::start));
    Q_EMIT folderOpened(session->folder);

    m_indexThread.start([this, session] {
        DatapackScan scan = DatapackScan::scan(session->folder);
        if (session->cancelled)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, session, pages = scan.pages, absolute = scan.absolutePages(), folders = scan.folders] {
                if (session != m_session)
                    return;
                Q_EMIT pagesListed(pages);
                // What changes while the links are read is read again after.
                watchFolders(folders, absolute);
                m_settleTimer.start();
            },
            Qt::QueuedConnection);

        std::atomic<int> lastPercent{-1};
        const auto progress = [&](int done, int total) {
            if (session->cancelled)
                return false;
            const int percent = total > 0 ? done * 100 / total : 100;
            if (lastPercent.exchange(percent) != percent) {
                QMetaObject::invokeMethod(
                    this,
                    [this, session, done, total] {
                        if (session == m_session)
                            Q_EMIT this->progress(done, total);
                    },
                    Qt::QueuedConnection);
            }
            return true;
        };
        auto links = std::make_shared<const LinkIndex>(
            LinkIndex::build(session->folder, scan.pages, session->encoding, progress));
        if (session->cancelled || links->cancelled())
            return;
        session->scan = std::move(scan);
        session->links = links;
        Update update;
        update.links = links;
        update.toCount = links->pages();
        QMetaObject::invokeMethod(
            this, [this, session, update] { takeUpdate(session, update); }, Qt::QueuedConnection);
    });
}

void DatapackIndex::pageSaved(const QString &path)
{
    if (!contains(path))
        return;
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    {
        QMutexLocker lock(&m_session->savedMutex);
        m_session->savedPages.insert(clean.mid(m_session->folder.size() + 1));
    }
    m_settleTimer.start();
}

void DatapackIndex::startRescan()
{
    const std::shared_ptr<Session> session = m_session;
    if (!session || session->rescanQueued.exchange(true))
        return; // one waiting is enough: it reads the disk when it starts
    m_indexThread.start([this, session] {
        session->rescanQueued = false;
        QSet<QString> saved;
        {
            QMutexLocker lock(&session->savedMutex);
            saved.swap(session->savedPages);
        }
        if (session->cancelled || !session->links)
            return;
        DatapackScan now = DatapackScan::scan(session->folder);
        DatapackChanges changes = compareScans(session->scan, now);
        for (const QString &page : std::as_const(saved)) {
            if (std::binary_search(now.pages.cbegin(), now.pages.cend(), page) &&
                !changes.added.contains(page) && !changes.changed.contains(page))
                changes.changed.append(page);
        }
        const bool foldersChanged = now.folders != session->scan.folders;
        if (changes.isEmpty() && !foldersChanged)
            return;

        std::shared_ptr<const LinkIndex> links;
        if (changes.size() <= kMaxUpdatedPages) {
            auto updated = std::make_shared<LinkIndex>(*session->links);
            for (const QStringList *list : {&changes.removed, &changes.added, &changes.changed}) {
                for (const QString &page : *list) {
                    if (session->cancelled)
                        return;
                    updated->updatePage(session->absolute(page), session->encoding);
                }
            }
            links = std::move(updated);
        } else {
            const auto progress = [&session](int, int) { return !session->cancelled; };
            links = std::make_shared<const LinkIndex>(
                LinkIndex::build(session->folder, now.pages, session->encoding, progress));
            if (session->cancelled)
                return;
        }

        Update update;
        update.links = links;
        update.added = changes.added;
        update.removed = changes.removed;
        QStringList toCount =
            changes.added + changes.changed + pagesLinkingTo(*links, changes.added, changes.removed);
        toCount.removeDuplicates();
        update.toCount = toCount;
        update.folders = now.folders;
        update.pages = now.absolutePages();
        session->scan = std::move(now);
        session->links = links;
        QMetaObject::invokeMethod(
            this, [this, session, update] { takeUpdate(session, update); }, Qt::QueuedConnection);
    });
}

void DatapackIndex::takeUpdate(const std::shared_ptr<Session> &session, const Update &update)
{
    if (session != m_session)
        return;
    m_links = update.links;
    if (!update.removed.isEmpty()) {
        for (const QString &page : update.removed)
            m_findings.remove(page);
        Q_EMIT pagesRemoved(update.removed);
    }
    if (!update.added.isEmpty())
        Q_EMIT pagesAdded(update.added);
    if (!update.folders.isEmpty())
        watchFolders(update.folders, update.pages);
    Q_EMIT indexReady();
    countPages(update.toCount);
}

void DatapackIndex::watchFolders(const QStringList &folders, const QStringList &pages)
{
    if (!m_watcher)
        return;
    // Paths whose file went are dropped by the watcher itself; a page
    // written anew (saved through a temporary file) is watched again here.
    const auto sync = [](const QStringList &watched, const QStringList &wanted, QStringList *add,
                         QStringList *remove) {
        const QSet<QString> wantedSet(wanted.cbegin(), wanted.cend());
        const QSet<QString> watchedSet(watched.cbegin(), watched.cend());
        for (const QString &path : watched) {
            if (!wantedSet.contains(path))
                remove->append(path);
        }
        for (const QString &path : wanted) {
            if (!watchedSet.contains(path))
                add->append(path);
        }
    };
    QStringList add, remove;
    m_pagesToWatch.clear();
    sync(m_watcher->directories(), folders, &add, &remove);
    sync(m_watcher->files(), pages.size() <= maxWatchedPages() ? pages : QStringList(), &m_pagesToWatch,
         &remove);
    if (!remove.isEmpty())
        m_watcher->removePaths(remove);
    if (!add.isEmpty())
        m_watcher->addPaths(add);
    if (!m_pagesToWatch.isEmpty())
        m_watchTimer.start();
}

int DatapackIndex::maxWatchedPages()
{
    static const int pages = [] {
        int limit = 50000;
#ifdef Q_OS_LINUX
        // Each watch counts against the user's inotify limit, shared with
        // every other program that watches files.
        QFile watches(QStringLiteral("/proc/sys/fs/inotify/max_user_watches"));
        bool ok = false;
        const int allowed = watches.open(QIODevice::ReadOnly) ? watches.readAll().trimmed().toInt(&ok) : 0;
        if (ok && allowed > 0)
            limit = std::min(limit, allowed / 2);
#endif
        return limit;
    }();
    return pages;
}

void DatapackIndex::watchSomePages()
{
    constexpr qsizetype kPagesAtOnce = 500;
    if (m_watcher && !m_pagesToWatch.isEmpty()) {
        const qsizetype from = std::max<qsizetype>(0, m_pagesToWatch.size() - kPagesAtOnce);
        m_watcher->addPaths(m_pagesToWatch.mid(from));
        m_pagesToWatch.resize(from);
    }
    if (!m_watcher || m_pagesToWatch.isEmpty())
        m_watchTimer.stop();
}

void DatapackIndex::countPages(const QStringList &pages)
{
    if (!m_session || pages.isEmpty())
        return;
    const std::shared_ptr<Session> session = m_session;
    ++m_countsWaiting;
    m_countThread.start([this, session, pages, textures = m_textures] {
        PageFindingCounter counter(textures, session->encoding.preferred);
        QList<QPair<QString, int>> counts;
        QElapsedTimer sinceSent;
        sinceSent.start();
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (session->cancelled)
                return;
            counts.append({pages[i], counter.count(session->absolute(pages[i]))});
            const bool last = i + 1 == pages.size();
            // A few answers a second keep the panel current without flooding it.
            if (last || sinceSent.elapsed() >= 100) {
                QMetaObject::invokeMethod(
                    this, [this, session, counts, last] { takeCounts(session, counts, last); },
                    Qt::QueuedConnection);
                counts.clear();
                sinceSent.restart();
            }
        }
    });
}

void DatapackIndex::takeCounts(const std::shared_ptr<Session> &session,
                               const QList<QPair<QString, int>> &counts, bool last)
{
    if (session != m_session)
        return;
    QStringList pages;
    pages.reserve(counts.size());
    for (const auto &[page, count] : counts) {
        if (count >= 0)
            m_findings.insert(page, count);
        else
            m_findings.remove(page);
        pages.append(session->absolute(page));
    }
    Q_EMIT findingsCounted(pages);
    if (last && --m_countsWaiting == 0)
        Q_EMIT countingFinished();
}
