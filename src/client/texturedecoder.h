#pragma once

#include <QImage>
#include <QRgb>

// Turns the first mip of a client texture into a picture (ARGB32): 8-bit
// paletted (P8), the block-compressed DXT1 (with its 1-bit alpha), DXT3 and
// DXT5, and 32-bit RGBA8 (stored B, G, R, A).
namespace TextureDecoder {

// The largest width or height drawn; the client's own textures are far
// smaller.
constexpr int MaxSide = 4096;

bool isSupported(int format);
// The bytes the first mip of a supported format holds at this size; -1 for
// other formats and sizes outside 1..MaxSide.
qint64 dataSize(int format, int width, int height);

// Null when the format is not supported, the size is out of range or the
// data is shorter than dataSize(). palette (256 colours) is used by P8 only,
// whose colour 0 is transparent when masked.
QImage decode(int format, const uchar *data, qint64 size, int width, int height, const QRgb *palette,
              bool masked);

} // namespace TextureDecoder
