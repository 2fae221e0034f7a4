#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

class TextureFolder;

// The texture names that the user's client has, as far as the program can
// tell, for the checks and the completion of texture names.
//
// The user's own sources are the authority: their client, and a folder of
// textures exported from it. Once either is named, a name that none of them
// has is missing. The program's own pictures are only offered for
// completion: a name the program happens to have a picture of may still be
// missing from the user's client, and one it lacks may well be there.
class TextureCatalog
{
public:
    // What the user's client holds, as a client's file reader tells it.
    class ClientNames
    {
    public:
        virtual ~ClientNames() = default;
        virtual bool hasTexture(const QString &pageName) const = 0;
        virtual QStringList texturePackages() const = 0;
        // "Package.Name" as pages write them.
        virtual QStringList textureNames(const QString &package) const = 0;
    };

    TextureCatalog();
    ~TextureCatalog();

    // The program's own pictures (its img folder).
    void setShippedFolder(const QString &folder);
    // A folder of textures exported from the user's client; empty for none.
    void setTexturesFolder(const QString &folder);
    QString texturesFolder() const;
    // The user's client; null for none.
    void setClient(std::shared_ptr<const ClientNames> client);
    bool hasClient() const { return m_client != nullptr; }
    // Names known without a picture, offered for completion (and for tests).
    void addName(const QString &name);

    // Whether a client or a textures folder was named: a name missing from
    // them is missing from the client.
    bool knowsUserTextures() const { return m_client || m_texturesFolder; }
    // Whether the user's sources have the texture (false when there are
    // none), by the client's rule (texturelookup.h).
    bool contains(QStringView texture) const;
    // Whether the user's sources have the package; without them, whether
    // the client is known to have it (the package table).
    bool hasPackage(QStringView package) const;

    // Texture names to offer while a name is typed: with a package typed
    // (typed holds a dot), that package's names from every source; else
    // every name when they are few, and otherwise the packages, each
    // followed by a dot, to choose one first.
    QStringList completionNames(QStringView typed) const;

    // Up to this many names are offered at once.
    static constexpr int kMaxOfferedNames = 3000;

private:
    std::shared_ptr<const TextureFolder> m_shippedFolder;
    std::shared_ptr<const TextureFolder> m_texturesFolder;
    std::shared_ptr<const ClientNames> m_client;
    QStringList m_names;
};
