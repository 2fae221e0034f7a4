#include "fuzzchecks.h"

#include "client/texturedecoder.h"
#include "client/textureobject.h"

#include <array>

namespace FuzzChecks {

QString textureDecode(QByteArrayView input)
{
    // format, width and height (16 bits each), masked; then the bytes.
    if (input.size() < 6)
        return QString();
    const auto *in = reinterpret_cast<const uchar *>(input.data());
    const int format = in[0] % 12;
    const int width = (in[1] | (in[2] << 8)) % 4200;
    const int height = (in[3] | (in[4] << 8)) % 4200;
    const bool masked = in[5] & 1;
    const uchar *data = in + 6;
    const qint64 size = input.size() - 6;
    std::array<QRgb, 256> palette;
    for (int i = 0; i < 256; ++i)
        palette[size_t(i)] = qRgb(i, 255 - i, i ^ 0x5A);

    const QImage image = TextureDecoder::decode(format, data, size, width, height, palette.data(), masked);
    const qint64 needed = TextureDecoder::dataSize(format, width, height);
    if (image.isNull())
        return needed >= 0 && size >= needed ? QStringLiteral("enough bytes gave no picture") : QString();
    if (needed < 0 || size < needed)
        return QStringLiteral("a picture from too few bytes or an unsupported format");
    if (image.size() != QSize(width, height) || image.format() != QImage::Format_ARGB32)
        return QStringLiteral("the picture is not of the asked size and format");

    using Format = TextureObject::Format;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const qint64 i = qint64(y) * width + x;
            switch (Format(format)) {
            case Format::P8: {
                const QRgb expected = (masked && data[i] == 0) ? 0 : (palette[data[i]] | 0xFF000000);
                if (p != expected)
                    return QStringLiteral("a P8 pixel is not its palette colour");
                break;
            }
            case Format::RGBA8:
                if (p != qRgba(data[4 * i + 2], data[4 * i + 1], data[4 * i], data[4 * i + 3]))
                    return QStringLiteral("an RGBA8 pixel is not its bytes");
                break;
            case Format::DXT1:
                if (qAlpha(p) != 255 && p != 0)
                    return QStringLiteral("a DXT1 pixel is neither opaque nor clear black");
                break;
            case Format::DXT3:
                if (qAlpha(p) % 17 != 0)
                    return QStringLiteral("a DXT3 alpha is not one of its 16 steps");
                break;
            default:
                break;
            }
        }
    }
    return QString();
}

} // namespace FuzzChecks
