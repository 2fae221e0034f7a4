#pragma once

#include "client/packagebytes.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

// The tables of an Unreal package (a .utx texture package): its names, the
// objects it imports and the objects it holds (exports), with where each
// export's bytes lie. Built once when a package is first named; names are
// kept in one pool, the tables in flat arrays, so that a package of
// thousands of textures costs a few allocations.
//
// Texture names as pages write them: "Package.Name", while the object may
// sit in a group ("Icon.etc_i.etc_adena_i00" is written "icon.etc_adena_i00").
// findTexture() takes the part after the package and looks for the full path
// first, then for the object name in any group; letter case never matters.
class PackageIndex
{
public:
    struct Export {
        qint32 classRef = 0; // < 0: import -classRef-1; > 0: export classRef-1; 0: a class
        qint32 outer = 0;    // the same for the enclosing group; 0 at the top
        qint32 name = 0;     // index into the names
        quint32 flags = 0;
        qint64 offset = 0; // of its bytes in the package
        qint64 size = 0;
    };

    // Reads the header and tables from the package's bytes. Null with *error
    // set (the end of a sentence naming the file) when they cannot be read.
    static std::unique_ptr<PackageIndex> read(const PackageBytes &bytes, QString *error);

    int version() const { return m_version; }
    int licenseeVersion() const { return m_licensee; }

    int nameCount() const { return int(m_names.size()); }
    QStringView name(int index) const;
    // The first name equal to text, ignoring case; -1 when none is.
    int findName(QStringView text) const;

    const std::vector<Export> &exports() const { return m_exports; }
    // The export an object reference points to; null for imports, 0 and
    // references out of range.
    const Export *exportAt(qint32 ref) const;
    bool isTexture(const Export &e) const;
    // The class name of an object reference ("Palette"), empty when unknown.
    QStringView className(const Export &e) const;

    // The export index (0-based) of the texture at objectPath ("Name" or
    // "Group.Name", any case); -1 when the package has none.
    int findTexture(QStringView objectPath) const;
    // The object names of every texture, each once, in no particular order.
    QStringList textureNames() const;
    int textureCount() const { return m_textureCount; }

private:
    struct NameEntry {
        quint32 offset; // in m_pool
        quint32 length;
        quint32 hash; // of the case-folded text
    };

    static quint32 foldedHash(QStringView text);
    bool readNames(const PackageBytes &bytes, qint64 offset, qint32 count, QString *error);
    bool readImports(const PackageBytes &bytes, qint64 offset, qint32 count, QString *error);
    bool readExports(const PackageBytes &bytes, qint64 offset, qint32 count, QString *error);
    void buildLookup();
    bool matchesPath(const Export &e, const QList<QStringView> &groups) const;

    int m_version = 0;
    int m_licensee = 0;
    QString m_pool;
    std::vector<NameEntry> m_names;
    std::vector<qint32> m_nameSlots; // open addressing over m_names, -1 empty
    struct Import {
        qint32 className;
        qint32 objectName;
    };
    std::vector<Import> m_imports;
    std::vector<Export> m_exports;
    std::vector<qint32> m_firstTextureByName;  // per name: first texture export, -1
    std::vector<qint32> m_nextTextureSameName; // per export: next texture of that name, -1
    std::vector<bool> m_textureClass;          // per import: it is the class Texture
    qint32 m_textureClassExport = 0;           // the class Texture when the package defines it
    int m_textureCount = 0;
};
