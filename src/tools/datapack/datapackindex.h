#pragma once

#include "datapack/linkindex.h"
#include "datapack/pagereader.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <memory>

class TextureCatalog;

// An open datapack folder for the editor: its pages, the links between them
// and each page's number of findings, worked out in the background and kept
// up to date as the folder changes on disk (a git checkout or pull, another
// editor, the editor's own saves).
//
// Opening a folder lists its pages (pagesListed), builds its link index on
// every core (progress, indexReady) and then counts each page's findings on
// one thread (findingsCounted, a few times a second as they come). Changes on disk
// are gathered for a moment, and only the pages that came, went or changed
// are read again; their links are updated in place, or the index is built
// anew when many changed. Work in progress is cancelled when another folder
// is opened or the object is destroyed; the destructor waits for it to stop.
class DatapackIndex : public QObject
{
    Q_OBJECT

public:
    explicit DatapackIndex(QObject *parent = nullptr);
    ~DatapackIndex() override;

    // The textures the checks look names up in, as the editor's findings
    // panel has them; nullptr (the default) leaves textures unchecked. Every
    // page is counted again. The catalog is read on the counting thread: it
    // must not change while it is set (give a new one instead).
    void setTextures(std::shared_ptr<const TextureCatalog> textures);
    // The "Text encoding" setting pages are read in; the program's current
    // code page by default. Applies to the next folder opened.
    void setEncoding(const PageEncoding &encoding);

    void openFolder(const QString &folder);
    void closeFolder();
    // Absolute, without a trailing '/'; empty when none is open.
    QString folder() const;
    // Whether the path lies below the open folder.
    bool contains(const QString &path) const;

    // The folder's links as last built; null until the first indexReady().
    std::shared_ptr<const LinkIndex> links() const { return m_links; }
    // The number of findings the page shows; -1 when it is not counted (yet)
    // or cannot be read.
    int findingsCount(const QString &path) const;

    // How long changes on disk are gathered before they are read.
    static constexpr int kSettleMilliseconds = 300;
    // Up to this many pages changed at once are updated in the index; more
    // build it anew.
    static constexpr int kMaxUpdatedPages = 32;
    // Folders with up to this many pages have each page watched, so that a
    // page written in place is seen; larger ones only their folders, which
    // tell of pages created, deleted or renamed (as git writes them). Never
    // more than half of what the system allows a user to watch.
    static int maxWatchedPages();

public Q_SLOTS:
    // The editor wrote the page: it is read again without waiting for the
    // file system to tell.
    void pageSaved(const QString &path);

Q_SIGNALS:
    // A folder was opened; nothing is known of it yet.
    void folderOpened(const QString &folder);
    // Its pages (relative to folder(), in path order), before their links
    // are read.
    void pagesListed(const QStringList &pages);
    // Pages read while the index is built.
    void progress(int done, int total);
    // links() holds the folder's links: after opening, and after each change.
    void indexReady();
    // Pages that came or went on disk (relative to folder()), told before
    // the indexReady() that takes them in.
    void pagesAdded(const QStringList &pages);
    void pagesRemoved(const QStringList &pages);
    // The pages (absolute paths) whose findingsCount() is known now, or
    // anew.
    void findingsCounted(const QStringList &pages);
    // Every page that was waiting is counted.
    void countingFinished();

private:
    struct Session;
    struct Update;

    void startRescan();
    void takeUpdate(const std::shared_ptr<Session> &session, const Update &update);
    void countPages(const QStringList &pages); // relative
    void takeCounts(const std::shared_ptr<Session> &session, const QList<QPair<QString, int>> &counts,
                    bool last);
    void watchFolders(const QStringList &folders, const QStringList &pages);
    void watchSomePages();
    void stopWork();

    std::shared_ptr<Session> m_session;
    std::shared_ptr<const TextureCatalog> m_textures;
    PageEncoding m_encoding = PageEncoding::current();
    std::shared_ptr<const LinkIndex> m_links;
    QHash<QString, int> m_findings; // by path relative to the folder
    int m_countsWaiting = 0;        // count runs queued or running
    QSet<QString> m_savedPages; // absolute, read again at the next rescan
    QTimer m_settleTimer;
    QFileSystemWatcher *m_watcher = nullptr;
    // Pages still to be watched: a watch is a system call each, and many
    // at once would hold the window up.
    QStringList m_pagesToWatch;
    QTimer m_watchTimer;
    // Two queues of one thread each: reading the folder and its links, and
    // counting findings. Each runs its jobs in order.
    QThreadPool m_indexThread;
    QThreadPool m_countThread;
};
