#include "fuzzchecks.h"

#include "client/packageindex.h"
#include "client/texturedecoder.h"
#include "client/textureobject.h"

namespace FuzzChecks {

namespace {

// Enough textures for the index's chains and the readers; a huge table of
// tiny textures would only slow the run.
constexpr int MaxTexturesChecked = 64;

QString checkTexture(const PackageBytes &bytes, const PackageIndex &index, const PackageIndex::Export &e)
{
    TextureObject::Header header;
    QString error;
    const TextureObject::Outcome outcome =
        TextureObject::readHeader(bytes, e.offset, e.size, e.flags, index, &header, &error);
    if (outcome == TextureObject::Outcome::Damaged)
        return error.isEmpty() ? QStringLiteral("a damaged texture without a reason") : QString();
    if (outcome == TextureObject::Outcome::UnsupportedFormat)
        return TextureDecoder::isSupported(header.format) ? QStringLiteral("a supported format refused")
                                                          : QString();
    if (header.mipOffset < e.offset || header.mipSize < 0 ||
        header.mipOffset + header.mipSize > e.offset + e.size)
        return QStringLiteral("the first mip lies outside its texture");
    if (TextureDecoder::dataSize(header.format, header.width, header.height) != header.mipSize)
        return QStringLiteral("the first mip's length does not fit its size");

    std::optional<std::array<QRgb, 256>> palette;
    if (header.format == int(TextureObject::Format::P8)) {
        if (const PackageIndex::Export *p = index.exportAt(header.palette); p && p->size >= 0)
            palette = TextureObject::readPalette(bytes, p->offset, p->size, p->flags, index);
    }
    const QImage image =
        TextureDecoder::decode(header.format, bytes.data + header.mipOffset, header.mipSize, header.width,
                               header.height, palette ? palette->data() : nullptr, header.masked);
    const bool expected = header.format != int(TextureObject::Format::P8) || palette;
    if (image.isNull() == expected)
        return expected ? QStringLiteral("a located mip was not decoded")
                        : QStringLiteral("a P8 texture decoded without a palette");
    if (!image.isNull() && image.size() != QSize(header.width, header.height))
        return QStringLiteral("the picture is not the mip's size");
    return QString();
}

} // namespace

QString texturePackage(QByteArrayView input)
{
    PackageBytes bytes;
    bytes.data = reinterpret_cast<const uchar *>(input.data());
    bytes.size = input.size();
    QString error;
    const std::unique_ptr<PackageIndex> index = PackageIndex::read(bytes, &error);
    if (!index)
        return error.isEmpty() ? QStringLiteral("no index and no reason") : QString();

    int checked = 0;
    for (const PackageIndex::Export &e : index->exports()) {
        if (!index->isTexture(e) || checked++ == MaxTexturesChecked)
            continue;
        const QStringView name = index->name(e.name);
        const int found = index->findTexture(name);
        if (found < 0) {
            if (!name.isEmpty() && !name.contains(u'.'))
                return QStringLiteral("a texture's own name finds nothing");
            continue;
        }
        const PackageIndex::Export &other = index->exports()[size_t(found)];
        if (!index->isTexture(other) || index->name(other.name).compare(name, Qt::CaseInsensitive) != 0)
            return QStringLiteral("a texture's name finds another object");
        if (e.size < 0)
            continue;
        const QString problem = checkTexture(bytes, *index, e);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

} // namespace FuzzChecks
