#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QRgb>
#include <QString>

// Writes small client files for tests: texture packages, string tables, and
// the wrappers the client puts around them. Nothing here comes from a real
// client; every byte is made from the arguments.
namespace ClientFileWriter {

// Texture formats by their numbers in the Format property.
enum Format { P8 = 0, RGBA7 = 1, DXT1 = 3, RGBA8 = 5, DXT3 = 7, DXT5 = 8 };

struct Texture {
    QString name;  // object name
    QString group; // "" at the top of the package, "Group" or "Outer.Inner"
    int format = RGBA8;
    int width = 0;
    int height = 0;
    QByteArray mip;      // the first mip's bytes as stored
    QList<QRgb> palette; // P8: up to 256 colours (the rest black)
    bool masked = false;
    bool withPalette = true; // P8: false leaves the Palette property out
};

struct Package {
    QList<Texture> textures;
    int version = 123;
    int licensee = 0;
    // Bytes the client's material classes keep between a texture's
    // properties and its mips (1083 in some versions); zeros here.
    int materialBytes = 0;
};

// The package's bytes, without a wrapper.
QByteArray package(const Package &package);

// A texture holding a picture as it is (RGBA8, lossless).
Texture fromImage(const QString &name, const QImage &image, const QString &group = QString());

// Mip bytes of a picture, losslessly.
QByteArray rgba8(const QImage &image);
// P8 indices and the palette they use: the picture's colours, at most 256.
QByteArray p8(const QImage &image, QList<QRgb> *palette);
// A DXT1 block: two RGB565 colours and 16 two-bit indices, row by row.
QByteArray dxt1Block(quint16 colour0, quint16 colour1, quint32 indices);
// A DXT3 block: 16 four-bit alphas, then a DXT1 colour block.
QByteArray dxt3Block(quint64 alphas, quint16 colour0, quint16 colour1, quint32 indices);
// A DXT5 block: two alphas, 16 three-bit indices, then a colour block.
QByteArray dxt5Block(quint8 alpha0, quint8 alpha1, quint64 alphaIndices, quint16 colour0, quint16 colour1,
                     quint32 indices);
quint16 rgb565(int r, int g, int b);

// A system string table: each string in 8 bits when Latin-1 holds it, else
// in UTF-16.
QByteArray stringTable(const QList<QPair<int, QString>> &strings);

// An RSA key pair for wrapping as Lineage2Ver41x: the reader decrypts with
// (modulus, exponent), the writer encrypts with (modulus, privateExponent).
struct RsaKey {
    QByteArray modulusHex;
    QByteArray exponentHex;
    QByteArray privateExponentHex;
};

// content wrapped as Lineage2Ver<version>: 111, 120, 121 (keyed by
// fileName) or 411-414 (with key). The tail holds the checksum.
QByteArray wrap(const QByteArray &content, int version, const QString &fileName, const RsaKey *key = nullptr);
// A header for a version that no scheme is known for, over content as it is.
QByteArray wrapUnknown(const QByteArray &content, int version);

// Writes bytes to path, making its folder; false when it could not.
bool writeFile(const QString &path, const QByteArray &bytes);

// A client folder as an installation lays it out: systextures/<Name>.utx for
// each package, wrapped as Lineage2Ver121, and system/sysstring-e.dat,
// unwrapped (a client's own is Lineage2Ver413, which needs a key: wrap()).
bool writeClientFolder(const QString &folder, const QList<QPair<QString, Package>> &packages,
                       const QList<QPair<int, QString>> &strings = {});

} // namespace ClientFileWriter
