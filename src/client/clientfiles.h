#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The game client installed on the user's machine, read in place: the texture
// packages of its systextures folder and the system strings of its system
// folder. Nothing is read until asked for: a package is indexed when a name
// first points into it, a texture is decoded when first asked for and then
// kept in a bounded cache, the string table is read on the first id.
//
// Every call is safe from several threads at once.
class ClientFiles
{
public:
    // clientFolder holds `system` and `systextures` (any letter case).
    // language picks the string table: "e" reads system/sysstring-e.dat.
    explicit ClientFiles(const QString &clientFolder, const QString &language = QStringLiteral("e"));
    ~ClientFiles();
    ClientFiles(const ClientFiles &) = delete;
    ClientFiles &operator=(const ClientFiles &) = delete;

    QString folder() const;
    QString language() const;

    struct Texture {
        enum class Status { Found, NotInClient, Unreadable, UnsupportedFormat };
        Status status = Status::NotInClient;
        QImage image;    // valid when Found
        QString problem; // one sentence naming the file, for Unreadable and UnsupportedFormat
    };

    // "Package.Name" or "Package.Group.Name", as pages write them, in any
    // letter case. The full path is looked for first, then the object name
    // in any group of the package.
    Texture texture(const QString &pageName) const;
    // Whether the client has the texture, from the package's index alone.
    // false also when the package cannot be read: packageProblem() tells
    // those apart.
    bool hasTexture(const QString &pageName) const;
    // The packages of systextures as pages write them: the files' base names.
    QStringList texturePackages() const;
    // "Package.Name" for every texture of a package, sorted without regard
    // to case; a name that several groups hold is listed once.
    QStringList textureNames(const QString &package) const;
    // Why a package of systextures cannot be read (the message problems()
    // lists); empty when it can, or when the client has no such package.
    QString packageProblem(const QString &package) const;

    // The text of system string id from sysstring-<language>.dat.
    std::optional<QString> systemString(int id) const;

    // One message for each file that could not be read so far, in the order
    // they were met.
    QStringList problems() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
