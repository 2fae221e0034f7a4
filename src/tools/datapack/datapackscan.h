#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What a datapack folder holds on disk at one moment: its pages with their
// size and time of change, and its folders, listed as listFolderPages() lists
// them (hidden files and folders left out). Comparing two scans tells which
// pages came, went or changed.
struct DatapackScan {
    struct Stamp {
        qint64 size = -1;
        qint64 modified = 0; // ns since the epoch, as precise as the disk keeps it

        bool operator==(const Stamp &) const = default;
    };

    QString folder;            // absolute, without a trailing '/'
    QStringList pages;         // relative to the folder, in path order
    std::vector<Stamp> stamps; // one for each page
    QStringList folders;       // absolute: the folder and every folder below it, sorted

    static DatapackScan scan(const QString &folder);
    QStringList absolutePages() const;
};

// The pages (relative paths) that differ between two scans of one folder.
struct DatapackChanges {
    QStringList added, removed, changed;

    bool isEmpty() const { return added.isEmpty() && removed.isEmpty() && changed.isEmpty(); }
    qsizetype size() const { return added.size() + removed.size() + changed.size(); }
};

DatapackChanges compareScans(const DatapackScan &before, const DatapackScan &after);
