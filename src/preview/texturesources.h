#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class ClientFiles;

// Where pictures of textures come from, for the previews, the renders and
// the exports alike. The first source that has the texture gives it:
//
// 1. the user's textures folder: pictures the user exported or made
//    themselves. It is named on purpose, for one client or server, and may
//    hold a server's own textures that no stock client has, or the user's
//    corrections; so it overrides what the client holds.
// 2. the user's client, read in place: every texture the game itself draws.
// 3. the program's own pictures (img/ beside it): a small set from one
//    version of the client, standing in where the user named no client.
// 4. none: the preview draws a quiet placeholder of the texture's size.
struct TextureSources {
    QString texturesFolder;                    // empty for none
    std::shared_ptr<const ClientFiles> client; // null for none
    QString programFolder;                     // holds img/; with its trailing '/'
};

struct TexturePicture {
    enum class Source { None, TexturesFolder, Client, Shipped };
    Source source = Source::None;
    // TexturesFolder and Shipped: the picture file, a regular file inside
    // its folder; pictureRoot is that folder (with '/').
    QString file;
    QString pictureRoot;
    // Client: the texture as a PNG file's bytes.
    QByteArray png;

    bool found() const { return source != Source::None; }
};

// The picture of a texture named as pages write it ("L2UI_CT1.Button_DF").
// The client's textures are decoded and encoded as PNG once, then kept for
// the next page (within a bound on memory).
TexturePicture findTexturePicture(const QString &textureName, const TextureSources &sources);

// Whether a browser shows the file as it is (PNG, GIF, JPEG, BMP); other
// pictures of a textures folder (TGA, DDS) are handed on as PNG.
bool browserShowsPicture(const QString &file);

// The PNG bytes of a picture file that a browser cannot show as it is; empty
// when it cannot be read.
QByteArray pictureAsPng(const QString &file);
