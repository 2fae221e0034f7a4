#pragma once

#include "texturelookup.h"

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

// A folder of texture pictures: the program's own img folder, or a folder of
// textures the user exported from their client. Both are laid out alike:
// - a folder per package, named as the package ("L2UI_CT1") or as the
//   package table says ("crests" holds "Crest"), with a picture per texture,
//   its groups as further folders ("Windows/Windows_DF_TooltipBG.png") or
//   dots in the file name ("Windows.Windows_DF_TooltipBG.png");
// - or files named after the whole texture directly in the folder
//   ("br_cashtex.item_gift_box_i00.png").
// Names are found by the client's rule (texturelookup.h). A package is read
// when a name first asks for it, and read again when its folder changes.
// Safe to use from several threads.
class TextureFolder
{
public:
    explicit TextureFolder(const QString &root);

    // The folder with its trailing '/'.
    QString root() const { return m_root; }

    // The picture file of the texture that pageName names: an absolute path
    // to a regular file inside the folder, or empty.
    QString pictureOf(QStringView pageName) const;
    bool contains(QStringView pageName) const { return !pictureOf(pageName).isEmpty(); }

    bool hasPackage(QStringView package) const;
    // Packages as the folder writes them, and a package's textures as pages
    // write them ("L2UI_CT1.Windows_DF_TooltipBG"), sorted ignoring case.
    QStringList packages() const;
    QStringList pageNames(QStringView package) const;

    // One shared folder per path, for the pictures the previews ask for.
    static std::shared_ptr<const TextureFolder> shared(const QString &root);

private:
    struct Package {
        QDateTime stamp; // of the package's folder and the root when it was read
        Dialect::TextureIndex<QString> index;
    };
    struct Listing {
        QDateTime stamp;
        QStringList folders, files;
    };
    const Listing &rootListing() const;             // with m_mutex held
    const Package &package(QStringView name) const; // with m_mutex held
    QDateTime packageStamp(const QString &folded) const;
    QStringList packageFolders(const QString &folded) const; // with m_mutex held

    QString m_root;
    mutable QMutex m_mutex;
    mutable Listing m_listing;
    mutable QHash<QString, Package> m_packages; // by case-folded name
};
