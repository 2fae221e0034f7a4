#include "texturedecoder.h"

#include "client/textureobject.h"

#include <cstring>

namespace TextureDecoder {

namespace {

using Format = TextureObject::Format;

quint16 le16(const uchar *p)
{
    return quint16(p[0] | (p[1] << 8));
}

quint32 le32(const uchar *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

QRgb fromRgb565(quint16 c)
{
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return qRgb((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
}

QRgb mix(QRgb a, QRgb b, int weightA, int weightB)
{
    const int sum = weightA + weightB;
    return qRgb((qRed(a) * weightA + qRed(b) * weightB) / sum,
                (qGreen(a) * weightA + qGreen(b) * weightB) / sum,
                (qBlue(a) * weightA + qBlue(b) * weightB) / sum);
}

// The 16 colours of a DXT colour block, row by row. DXT1 blocks whose first
// colour is not above the second have three colours and a transparent one.
void colourBlock(const uchar *block, bool withTransparency, QRgb out[16])
{
    const quint16 c0 = le16(block), c1 = le16(block + 2);
    QRgb palette[4];
    palette[0] = fromRgb565(c0);
    palette[1] = fromRgb565(c1);
    if (c0 > c1 || !withTransparency) {
        palette[2] = mix(palette[0], palette[1], 2, 1);
        palette[3] = mix(palette[0], palette[1], 1, 2);
    } else {
        palette[2] = mix(palette[0], palette[1], 1, 1);
        palette[3] = qRgba(0, 0, 0, 0);
    }
    const quint32 bits = le32(block + 4);
    for (int i = 0; i < 16; ++i)
        out[i] = palette[(bits >> (2 * i)) & 3];
}

// DXT3: 4 bits of alpha for each pixel.
void explicitAlpha(const uchar *block, QRgb pixels[16])
{
    for (int i = 0; i < 16; ++i) {
        const int a = (block[i / 2] >> ((i % 2) * 4)) & 0x0F;
        pixels[i] = (pixels[i] & 0x00FFFFFF) | (QRgb(a * 17) << 24);
    }
}

// DXT5: two alpha values and 3-bit indices between them.
void interpolatedAlpha(const uchar *block, QRgb pixels[16])
{
    const int a0 = block[0], a1 = block[1];
    int alpha[8] = {a0, a1};
    if (a0 > a1) {
        for (int i = 2; i < 8; ++i)
            alpha[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
    } else {
        for (int i = 2; i < 6; ++i)
            alpha[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
        alpha[6] = 0;
        alpha[7] = 255;
    }
    quint64 bits = 0;
    for (int i = 7; i >= 2; --i)
        bits = (bits << 8) | block[i];
    for (int i = 0; i < 16; ++i)
        pixels[i] = (pixels[i] & 0x00FFFFFF) | (QRgb(alpha[(bits >> (3 * i)) & 7]) << 24);
}

QImage decodeBlocks(Format format, const uchar *data, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const int blockBytes = format == Format::DXT1 ? 8 : 16;
    const int columns = (width + 3) / 4, rows = (height + 3) / 4;
    QRgb pixels[16];
    for (int by = 0; by < rows; ++by) {
        const int blockHeight = qMin(4, height - by * 4);
        for (int bx = 0; bx < columns; ++bx) {
            const uchar *block = data + (qint64(by) * columns + bx) * blockBytes;
            switch (format) {
            case Format::DXT1:
                colourBlock(block, true, pixels);
                break;
            case Format::DXT3:
                colourBlock(block + 8, false, pixels);
                explicitAlpha(block, pixels);
                break;
            default:
                colourBlock(block + 8, false, pixels);
                interpolatedAlpha(block, pixels);
                break;
            }
            const int blockWidth = qMin(4, width - bx * 4);
            for (int y = 0; y < blockHeight; ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(by * 4 + y)) + bx * 4;
                std::memcpy(line, pixels + y * 4, size_t(blockWidth) * sizeof(QRgb));
            }
        }
    }
    return image;
}

QImage decodeP8(const uchar *data, int width, int height, const QRgb *palette, bool masked)
{
    if (!palette)
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    QRgb lookup[256];
    for (int i = 0; i < 256; ++i)
        lookup[i] = palette[i] | 0xFF000000;
    if (masked)
        lookup[0] = 0;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uchar *in = data + qint64(y) * width;
        for (int x = 0; x < width; ++x)
            line[x] = lookup[in[x]];
    }
    return image;
}

QImage decodeRgba8(const uchar *data, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    for (int y = 0; y < height; ++y) {
        const uchar *in = data + qint64(y) * width * 4;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        // B, G, R, A is how ARGB32 lies in memory here.
        std::memcpy(image.scanLine(y), in, size_t(width) * 4);
#else
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(in[4 * x + 2], in[4 * x + 1], in[4 * x], in[4 * x + 3]);
#endif
    }
    return image;
}

} // namespace

bool isSupported(int format)
{
    switch (Format(format)) {
    case Format::P8:
    case Format::DXT1:
    case Format::DXT3:
    case Format::DXT5:
    case Format::RGBA8:
        return true;
    default:
        return false;
    }
}

qint64 dataSize(int format, int width, int height)
{
    if (!isSupported(format) || width < 1 || height < 1 || width > MaxSide || height > MaxSide)
        return -1;
    const qint64 blocks = qint64((width + 3) / 4) * ((height + 3) / 4);
    switch (Format(format)) {
    case Format::P8:
        return qint64(width) * height;
    case Format::RGBA8:
        return qint64(width) * height * 4;
    case Format::DXT1:
        return blocks * 8;
    default:
        return blocks * 16;
    }
}

QImage decode(int format, const uchar *data, qint64 size, int width, int height, const QRgb *palette,
              bool masked)
{
    const qint64 needed = dataSize(format, width, height);
    if (needed < 0 || !data || size < needed)
        return QImage();
    switch (Format(format)) {
    case Format::P8:
        return decodeP8(data, width, height, palette, masked);
    case Format::RGBA8:
        return decodeRgba8(data, width, height);
    default:
        return decodeBlocks(Format(format), data, width, height);
    }
}

} // namespace TextureDecoder
