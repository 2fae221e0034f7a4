#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <unordered_map>

// The files of a datapack as the page links see them. Each folder is listed
// once in the object's life, so a check of many pages looks at each folder
// once; any thread may ask. Letter case is not compared (the exact spelling
// wins where a folder holds both), as datapacks are often written on systems
// that do not compare it.
class PageFiles
{
public:
    // The entry at relative ("default/30001.htm") below folder, an absolute
    // folder as the disk spells it, with every name as the disk spells it;
    // empty when there is none. relative holds no "." or ".." parts.
    QString find(const QString &folder, QStringView relative) const;
    QString findFile(const QString &folder, QStringView relative) const;
    QString findFolder(const QString &folder, QStringView relative) const;
    // The names of the folders in folder, as the disk spells them, sorted.
    QStringList subfolders(const QString &folder) const;

private:
    struct Listing {
        QHash<QString, bool> isFolder;    // name as on disk: a folder?
        QHash<QString, QString> byFolded; // case-folded name: name as on disk
    };
    // Empty when folder cannot be listed.
    const Listing &listing(const QString &folder) const;

    mutable QMutex m_mutex;
    mutable std::unordered_map<QString, std::unique_ptr<const Listing>> m_listings; // by folder
};
