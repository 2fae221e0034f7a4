#include "textureobject.h"

#include "client/packageindex.h"
#include "client/texturedecoder.h"

#include <iterator>

namespace TextureObject {

namespace {

// An object with this flag starts with the state of its script.
constexpr quint32 HasStackFlag = 0x02000000;
// More mips than a MaxSide texture has is not a mip count.
constexpr qint32 MaxMipCount = 16;

enum PropertyType {
    ByteProperty = 1,
    IntProperty = 2,
    BoolProperty = 3,
    ObjectProperty = 5,
    StructProperty = 10
};

struct Property {
    QStringView name;
    int type = 0;
    bool boolValue = false;
    qint64 valueOffset = 0;
    qint64 size = 0;
};

// The window of one object's bytes, so that nothing read for it can run into
// the next object.
PackageBytes objectWindow(const PackageBytes &bytes, qint64 offset, qint64 size)
{
    PackageBytes window = bytes;
    window.data = bytes.data + (offset - bytes.base);
    window.base = offset;
    window.size = size;
    return window;
}

void skipScriptState(ByteCursor &cursor, quint32 objectFlags)
{
    if (!(objectFlags & HasStackFlag))
        return;
    const qint32 node = cursor.compact();
    cursor.compact(); // state node
    cursor.skip(8);   // probe mask
    cursor.skip(4);   // latent action
    if (node != 0)
        cursor.compact();
}

// Calls visit for each tagged property up to "None". false when the list
// is damaged; the cursor then stands anywhere.
template <typename Visit> bool readProperties(ByteCursor &cursor, const PackageIndex &index, Visit visit)
{
    // Each property takes at least two bytes, so the loop ends with the
    // object's bytes.
    while (cursor.ok()) {
        const qint32 nameIndex = cursor.compact();
        if (!cursor.ok() || nameIndex < 0 || nameIndex >= index.nameCount())
            return false;
        Property property;
        property.name = index.name(nameIndex);
        if (property.name.compare(u"None", Qt::CaseInsensitive) == 0)
            return true;
        const quint8 info = cursor.u8();
        property.type = info & 0x0F;
        const bool flag = info & 0x80; // a bool's value, else "an array element"
        if (property.type == StructProperty)
            cursor.compact(); // the struct's name
        switch ((info >> 4) & 0x07) {
        case 0:
            property.size = 1;
            break;
        case 1:
            property.size = 2;
            break;
        case 2:
            property.size = 4;
            break;
        case 3:
            property.size = 12;
            break;
        case 4:
            property.size = 16;
            break;
        case 5:
            property.size = cursor.u8();
            break;
        case 6:
            property.size = cursor.u16();
            break;
        default:
            property.size = cursor.i32();
            break;
        }
        if (property.type == BoolProperty) {
            property.boolValue = flag;
        } else if (flag) {
            const quint8 element = cursor.u8();
            if (element & 0x80)
                cursor.skip((element & 0x40) ? 3 : 1);
        }
        property.valueOffset = cursor.pos();
        if (!cursor.ok() || !cursor.skip(property.size))
            return false;
        visit(property);
    }
    return false;
}

qint32 readInt(const PackageBytes &window, const Property &p)
{
    ByteCursor value(window, p.valueOffset);
    return value.i32();
}

} // namespace

QString formatName(int format)
{
    static const char *const kNames[] = {"P8",     "RGBA7", "RGB16", "DXT1", "RGB8", "RGBA8",
                                         "NODATA", "DXT3",  "DXT5",  "L8",   "G16",  "RRRGGGBBB"};
    if (format >= 0 && format < int(std::size(kNames)))
        return QString::fromLatin1(kNames[format]);
    return QStringLiteral("number %1").arg(format);
}

Outcome readHeader(const PackageBytes &bytes, qint64 offset, qint64 size, quint32 objectFlags,
                   const PackageIndex &index, Header *header, QString *error)
{
    *header = Header();
    if (size < 0 || !bytes.contains(offset, size)) {
        *error = QStringLiteral("its bytes lie outside the file");
        return Outcome::Damaged;
    }
    const PackageBytes window = objectWindow(bytes, offset, size);
    ByteCursor cursor(window, offset);
    skipScriptState(cursor, objectFlags);
    int width = 0, height = 0;
    const bool propertiesRead = readProperties(cursor, index, [&](const Property &p) {
        if (p.name.compare(u"Format", Qt::CaseInsensitive) == 0 && p.type == ByteProperty && p.size >= 1) {
            header->format = window.at(p.valueOffset);
        } else if (p.name.compare(u"USize", Qt::CaseInsensitive) == 0 && p.type == IntProperty &&
                   p.size == 4) {
            width = readInt(window, p);
        } else if (p.name.compare(u"VSize", Qt::CaseInsensitive) == 0 && p.type == IntProperty &&
                   p.size == 4) {
            height = readInt(window, p);
        } else if (p.name.compare(u"bMasked", Qt::CaseInsensitive) == 0 && p.type == BoolProperty) {
            header->masked = p.boolValue;
        } else if (p.name.compare(u"Palette", Qt::CaseInsensitive) == 0 && p.type == ObjectProperty) {
            ByteCursor value(window, p.valueOffset);
            header->palette = value.compact();
        }
    });
    if (!propertiesRead) {
        *error = QStringLiteral("its properties are damaged");
        return Outcome::Damaged;
    }
    if (!TextureDecoder::isSupported(header->format))
        return Outcome::UnsupportedFormat;

    // Between the properties and the mips the client's material classes
    // keep data whose layout changed from version to version; the first mip
    // is recognised by its header instead: a count, the offset where its
    // bytes end, their length (which the format and the size that follow
    // the bytes decide), then width and height.
    for (qint64 at = cursor.pos(); at < window.end(); ++at) {
        ByteCursor mip(window, at);
        const qint32 count = mip.compact();
        if (count < 1 || count > MaxMipCount)
            continue;
        const qint64 end = mip.i32();
        const qint64 length = mip.compact();
        const qint64 dataStart = mip.pos();
        if (!mip.ok() || length <= 0 || end != dataStart + length || !mip.skip(length))
            continue;
        const qint32 w = mip.i32(), h = mip.i32();
        if (!mip.ok() || TextureDecoder::dataSize(header->format, w, h) != length)
            continue;
        if ((width > 0 && width != w) || (height > 0 && height != h))
            continue;
        header->width = w;
        header->height = h;
        header->mipOffset = dataStart;
        header->mipSize = length;
        return Outcome::Read;
    }
    *error = QStringLiteral("its first mip map was not found");
    return Outcome::Damaged;
}

std::optional<std::array<QRgb, 256>> readPalette(const PackageBytes &bytes, qint64 offset, qint64 size,
                                                 quint32 objectFlags, const PackageIndex &index)
{
    if (size < 0 || !bytes.contains(offset, size))
        return std::nullopt;
    const PackageBytes window = objectWindow(bytes, offset, size);
    ByteCursor cursor(window, offset);
    skipScriptState(cursor, objectFlags);
    if (!readProperties(cursor, index, [](const Property &) {}))
        return std::nullopt;
    const qint32 count = cursor.compact();
    if (!cursor.ok() || count < 1 || count > 256 || cursor.remaining() < qint64(count) * 4)
        return std::nullopt;
    std::array<QRgb, 256> colours;
    colours.fill(qRgb(0, 0, 0));
    for (qint32 i = 0; i < count; ++i) {
        const quint8 r = cursor.u8(), g = cursor.u8(), b = cursor.u8();
        cursor.u8(); // alpha, unused
        colours[size_t(i)] = qRgb(r, g, b);
    }
    return colours;
}

} // namespace TextureObject
