#pragma once

#include "client/packagebytes.h"

#include <QRgb>
#include <QString>
#include <array>
#include <optional>

class PackageIndex;

// What a Texture object of a package holds: its tagged properties (Format,
// USize, VSize, Palette, bMasked), then data of its material classes whose
// layout changes with the client's version, then its mip maps. The first mip
// is found by its own header: a count, the offset where its bytes end, their
// length, and after them its width and height, which must all agree.
namespace TextureObject {

// The texture formats of the engine, by their numbers in the Format property.
enum class Format : int {
    P8 = 0,
    RGBA7 = 1,
    RGB16 = 2,
    DXT1 = 3,
    RGB8 = 4,
    RGBA8 = 5,
    NoData = 6,
    DXT3 = 7,
    DXT5 = 8,
    L8 = 9,
    G16 = 10,
    RRRGGGBBB = 11,
};

QString formatName(int format);

struct Header {
    int format = 0; // Format, as stored
    bool masked = false;
    qint32 palette = 0; // object reference, for P8
    int width = 0;      // of the first mip
    int height = 0;
    qint64 mipOffset = 0; // where the first mip's bytes lie in the package
    qint64 mipSize = 0;
};

enum class Outcome { Read, UnsupportedFormat, Damaged };

// Reads the texture object whose bytes are bytes[offset, offset + size).
// UnsupportedFormat leaves the mip unlocated (only format is set); Damaged
// sets *error to the end of a sentence that names the texture.
Outcome readHeader(const PackageBytes &bytes, qint64 offset, qint64 size, quint32 objectFlags,
                   const PackageIndex &index, Header *header, QString *error);

// The 256 colours of a Palette object, opaque (the client draws paletted
// textures without the palette's alpha). nullopt when the object is not
// one.
std::optional<std::array<QRgb, 256>> readPalette(const PackageBytes &bytes, qint64 offset, qint64 size,
                                                 quint32 objectFlags, const PackageIndex &index);

} // namespace TextureObject
