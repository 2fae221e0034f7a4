#include "clientfilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <cstring>

#include <gmp.h>
#include <zlib.h>

namespace ClientFileWriter {

namespace {

class Out
{
public:
    QByteArray bytes;

    void u8(quint8 v) { bytes.append(char(v)); }
    void u16(quint16 v)
    {
        u8(quint8(v));
        u8(quint8(v >> 8));
    }
    void u32(quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            u8(quint8(v >> (8 * i)));
    }
    void i32(qint32 v) { u32(quint32(v)); }
    void compact(qint32 value)
    {
        quint32 v = value < 0 ? quint32(-qint64(value)) : quint32(value);
        quint8 first = quint8(v & 0x3F);
        if (value < 0)
            first |= 0x80;
        v >>= 6;
        if (v)
            first |= 0x40;
        u8(first);
        while (v) {
            quint8 b = quint8(v & 0x7F);
            v >>= 7;
            if (v)
                b |= 0x80;
            u8(b);
        }
    }
    void append(const QByteArray &b) { bytes.append(b); }
    qint32 size() const { return qint32(bytes.size()); }
};

QByteArray compactBytes(qint32 value)
{
    Out out;
    out.compact(value);
    return out.bytes;
}

int log2Of(int v)
{
    int bits = 0;
    while ((1 << (bits + 1)) <= v)
        ++bits;
    return bits;
}

class Names
{
public:
    qint32 operator()(const QString &name)
    {
        const auto it = m_index.constFind(name);
        if (it != m_index.cend())
            return *it;
        m_names.append(name);
        m_index.insert(name, qint32(m_names.size() - 1));
        return qint32(m_names.size() - 1);
    }
    QByteArray table() const
    {
        Out out;
        for (const QString &name : m_names) {
            const QByteArray latin = name.toLatin1();
            out.compact(qint32(latin.size() + 1));
            out.append(latin);
            out.u8(0);
            out.u32(0x00070010); // flags as the engine writes them
        }
        return out.bytes;
    }
    qint32 count() const { return qint32(m_names.size()); }

private:
    QStringList m_names;
    QHash<QString, qint32> m_index;
};

struct ExportRow {
    qint32 classRef = 0;
    qint32 outer = 0;
    qint32 name = 0;
    quint32 flags = 0x000F0004;
    int texture = -1;      // index into the package's textures, or -1
    int paletteOf = -1;    // the texture whose palette this is, or -1
    qint32 paletteRef = 0; // a texture's palette export
};

QByteArray textureData(const Texture &t, qint32 paletteRef, int materialBytes, qint64 at, Names &names)
{
    Out out;
    out.compact(names(QStringLiteral("Format")));
    out.u8(0x01);
    out.u8(quint8(t.format));
    if (t.masked) {
        out.compact(names(QStringLiteral("bMasked")));
        // A bool holds its value in the tag; its size (0) follows in a byte,
        // as the engine writes it.
        out.u8(0xD3);
        out.u8(0);
    }
    if (paletteRef != 0) {
        const QByteArray ref = compactBytes(paletteRef);
        out.compact(names(QStringLiteral("Palette")));
        if (ref.size() == 1) {
            out.u8(0x05);
        } else if (ref.size() == 2) {
            out.u8(0x15);
        } else {
            out.u8(0x55);
            out.u8(quint8(ref.size()));
        }
        out.append(ref);
    }
    out.compact(names(QStringLiteral("UBits")));
    out.u8(0x01);
    out.u8(quint8(log2Of(t.width)));
    out.compact(names(QStringLiteral("VBits")));
    out.u8(0x01);
    out.u8(quint8(log2Of(t.height)));
    out.compact(names(QStringLiteral("USize")));
    out.u8(0x22);
    out.i32(t.width);
    out.compact(names(QStringLiteral("VSize")));
    out.u8(0x22);
    out.i32(t.height);
    out.compact(names(QStringLiteral("None")));
    out.append(QByteArray(materialBytes, '\0'));
    out.compact(1); // mips
    const QByteArray length = compactBytes(qint32(t.mip.size()));
    out.i32(qint32(at + out.size() + 4 + length.size() + t.mip.size()));
    out.append(length);
    out.append(t.mip);
    out.i32(t.width);
    out.i32(t.height);
    out.u8(quint8(log2Of(t.width)));
    out.u8(quint8(log2Of(t.height)));
    return out.bytes;
}

QByteArray paletteData(const QList<QRgb> &palette, Names &names)
{
    Out out;
    out.compact(names(QStringLiteral("None")));
    out.compact(256);
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < palette.size() ? palette.at(i) : qRgb(0, 0, 0);
        out.u8(quint8(qRed(c)));
        out.u8(quint8(qGreen(c)));
        out.u8(quint8(qBlue(c)));
        out.u8(0xFF);
    }
    return out.bytes;
}

quint8 positionKey(qint64 offset)
{
    const quint32 i = quint32(offset + 0xE6);
    return quint8(((((i >> 4) & 0xF) ^ ((i >> 12) & 0xF)) << 4) | ((i & 0xF) ^ ((i >> 8) & 0xF)));
}

QByteArray header(int version)
{
    const QString text = QStringLiteral("Lineage2Ver%1").arg(version, 3, 10, QLatin1Char('0'));
    QByteArray out;
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

QByteArray withTail(QByteArray file)
{
    const quint32 crc =
        quint32(crc32(0L, reinterpret_cast<const Bytef *>(file.constData()), uInt(file.size())));
    Out tail;
    tail.append(QByteArray(12, '\0'));
    tail.u32(crc);
    tail.u32(0);
    return file + tail.bytes;
}

QByteArray rsaBlocks(const QByteArray &content, const RsaKey &key)
{
    uLongf packedSize = compressBound(uLong(content.size()));
    QByteArray packed(qsizetype(packedSize), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef *>(content.constData()), uLong(content.size()), 9);
    packed.resize(qsizetype(packedSize));
    Out sized;
    sized.u32(quint32(content.size()));
    sized.append(packed);

    mpz_t n, d, m;
    mpz_inits(n, d, m, nullptr);
    mpz_set_str(n, key.modulusHex.constData(), 16);
    mpz_set_str(d, key.privateExponentHex.constData(), 16);
    QByteArray out;
    for (qsizetype at = 0; at < sized.bytes.size(); at += 124) {
        const qsizetype chunk = qMin<qsizetype>(124, sized.bytes.size() - at);
        QByteArray block(128, '\0');
        block[3] = char(chunk);
        const qsizetype start = 128 - ((chunk + 3) & ~qsizetype(3));
        std::memcpy(block.data() + start, sized.bytes.constData() + at, size_t(chunk));
        mpz_import(m, 128, 1, 1, 1, 0, block.constData());
        mpz_powm(m, m, d, n);
        QByteArray encrypted(128, '\0');
        size_t count = 0;
        const size_t length = mpz_sizeinbase(m, 256);
        mpz_export(encrypted.data() + (128 - length), &count, 1, 1, 1, 0, m);
        out.append(encrypted);
    }
    mpz_clears(n, d, m, nullptr);
    return out;
}

} // namespace

quint16 rgb565(int r, int g, int b)
{
    return quint16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

QByteArray package(const Package &p)
{
    Names names;
    names(QStringLiteral("None"));
    // Imports: Engine, Texture, Core, Package, Palette.
    const qint32 core = names(QStringLiteral("Core")), packageClass = names(QStringLiteral("Package")),
                 classClass = names(QStringLiteral("Class"));
    struct ImportRow {
        qint32 classPackage, className, outer, name;
    };
    const QList<ImportRow> imports = {
        {core, packageClass, 0, names(QStringLiteral("Engine"))},
        {core, classClass, -1, names(QStringLiteral("Texture"))},
        {core, packageClass, 0, core},
        {core, classClass, -3, packageClass},
        {core, classClass, -1, names(QStringLiteral("Palette"))},
    };
    constexpr qint32 TextureClass = -2, PackageClass = -4, PaletteClass = -5;

    QList<ExportRow> exports;
    QMap<QString, qint32> groups; // path -> export ref
    const auto groupRef = [&](const QString &path) {
        qint32 outer = 0;
        QString sofar;
        for (const QString &part : path.split(u'.', Qt::SkipEmptyParts)) {
            sofar += (sofar.isEmpty() ? QString() : QStringLiteral(".")) + part;
            if (!groups.contains(sofar)) {
                ExportRow row;
                row.classRef = PackageClass;
                row.outer = outer;
                row.name = names(part);
                row.flags = 0x00070004;
                exports.append(row);
                groups.insert(sofar, qint32(exports.size()));
            }
            outer = groups.value(sofar);
        }
        return outer;
    };
    for (int i = 0; i < p.textures.size(); ++i) {
        const Texture &t = p.textures.at(i);
        const qint32 outer = groupRef(t.group);
        qint32 paletteRef = 0;
        if (t.format == P8 && t.withPalette) {
            ExportRow palette;
            palette.classRef = PaletteClass;
            palette.outer = outer;
            palette.name = names(t.name + QStringLiteral("Pal"));
            palette.paletteOf = i;
            exports.append(palette);
            paletteRef = qint32(exports.size());
        }
        ExportRow row;
        row.classRef = TextureClass;
        row.outer = outer;
        row.name = names(t.name);
        row.texture = i;
        row.paletteRef = paletteRef;
        exports.append(row);
    }
    // Every name the objects' bytes use, before the table is written.
    for (const char *name : {"Format", "bMasked", "Palette", "UBits", "VBits", "USize", "VSize"})
        names(QString::fromLatin1(name));

    constexpr qint32 HeaderSize = 64;
    const QByteArray nameTable = names.table();
    Out data;
    QList<QPair<qint32, qint32>> placed; // offset, size of each export's bytes
    const qint64 dataStart = HeaderSize + nameTable.size();
    for (const ExportRow &row : std::as_const(exports)) {
        QByteArray bytes;
        if (row.texture >= 0)
            bytes = textureData(p.textures.at(row.texture), row.paletteRef, p.materialBytes,
                                dataStart + data.size(), names);
        else if (row.paletteOf >= 0)
            bytes = paletteData(p.textures.at(row.paletteOf).palette, names);
        else
            bytes = compactBytes(names(QStringLiteral("None")));
        placed.append({qint32(dataStart + data.size()), qint32(bytes.size())});
        data.append(bytes);
    }
    Q_ASSERT(names.table() == nameTable);

    Out importTable;
    for (const ImportRow &row : imports) {
        importTable.compact(row.classPackage);
        importTable.compact(row.className);
        importTable.i32(row.outer);
        importTable.compact(row.name);
    }
    Out exportTable;
    for (qsizetype i = 0; i < exports.size(); ++i) {
        const ExportRow &row = exports.at(i);
        exportTable.compact(row.classRef);
        exportTable.compact(0);
        exportTable.i32(row.outer);
        exportTable.compact(row.name);
        exportTable.u32(row.flags);
        exportTable.compact(placed.at(i).second);
        exportTable.compact(placed.at(i).first);
    }

    const qint32 importOffset = qint32(dataStart + data.size());
    const qint32 exportOffset = importOffset + importTable.size();
    Out out;
    out.u32(0x9E2A83C1);
    out.u16(quint16(p.version));
    out.u16(quint16(p.licensee));
    out.u32(1);
    out.i32(names.count());
    out.i32(HeaderSize);
    out.i32(qint32(exports.size()));
    out.i32(exportOffset);
    out.i32(qint32(imports.size()));
    out.i32(importOffset);
    out.append(QByteArray(16, '\x5A')); // GUID
    out.i32(1);                         // generations
    out.i32(qint32(exports.size()));
    out.i32(names.count());
    Q_ASSERT(out.size() == HeaderSize);
    out.append(nameTable);
    out.append(data.bytes);
    out.append(importTable.bytes);
    out.append(exportTable.bytes);
    return out.bytes;
}

Texture fromImage(const QString &name, const QImage &image, const QString &group)
{
    Texture t;
    t.name = name;
    t.group = group;
    t.format = RGBA8;
    t.width = image.width();
    t.height = image.height();
    t.mip = rgba8(image);
    return t;
}

QByteArray rgba8(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Out out;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            out.u8(quint8(qBlue(c)));
            out.u8(quint8(qGreen(c)));
            out.u8(quint8(qRed(c)));
            out.u8(quint8(qAlpha(c)));
        }
    }
    return out.bytes;
}

QByteArray p8(const QImage &image, QList<QRgb> *palette)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    palette->clear();
    QHash<QRgb, int> index;
    bool transparent = false;
    for (int y = 0; y < argb.height() && !transparent; ++y) {
        for (int x = 0; x < argb.width(); ++x)
            transparent = transparent || qAlpha(argb.pixel(x, y)) == 0;
    }
    if (transparent)
        palette->append(qRgb(0, 0, 0)); // colour 0: clear when the texture is masked
    QByteArray out;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            if (qAlpha(c) == 0) {
                out.append('\0');
                continue;
            }
            const QRgb opaque = c | 0xFF000000;
            auto it = index.find(opaque);
            if (it == index.end()) {
                Q_ASSERT(palette->size() < 256);
                it = index.insert(opaque, int(palette->size()));
                palette->append(opaque);
            }
            out.append(char(*it));
        }
    }
    return out;
}

QByteArray dxt1Block(quint16 colour0, quint16 colour1, quint32 indices)
{
    Out out;
    out.u16(colour0);
    out.u16(colour1);
    out.u32(indices);
    return out.bytes;
}

QByteArray dxt3Block(quint64 alphas, quint16 colour0, quint16 colour1, quint32 indices)
{
    Out out;
    out.u32(quint32(alphas));
    out.u32(quint32(alphas >> 32));
    out.append(dxt1Block(colour0, colour1, indices));
    return out.bytes;
}

QByteArray dxt5Block(quint8 alpha0, quint8 alpha1, quint64 alphaIndices, quint16 colour0, quint16 colour1,
                     quint32 indices)
{
    Out out;
    out.u8(alpha0);
    out.u8(alpha1);
    for (int i = 0; i < 6; ++i)
        out.u8(quint8(alphaIndices >> (8 * i)));
    out.append(dxt1Block(colour0, colour1, indices));
    return out.bytes;
}

QByteArray stringTable(const QList<QPair<int, QString>> &strings)
{
    Out out;
    out.u32(quint32(strings.size()));
    for (const auto &[id, text] : strings) {
        out.i32(id);
        if (text.isEmpty()) {
            out.compact(0);
            continue;
        }
        const QByteArray latin = text.toLatin1();
        if (QString::fromLatin1(latin) == text) {
            out.compact(qint32(latin.size() + 1));
            out.append(latin);
            out.u8(0);
        } else {
            out.compact(-qint32(text.size() + 1));
            for (QChar c : text)
                out.u16(c.unicode());
            out.u16(0);
        }
    }
    return out.bytes;
}

QByteArray wrap(const QByteArray &content, int version, const QString &fileName, const RsaKey *key)
{
    QByteArray body = content;
    if (version == 111) {
        for (char &c : body)
            c = char(quint8(c) ^ 0xAC);
    } else if (version == 120) {
        for (qsizetype i = 0; i < body.size(); ++i)
            body[i] = char(quint8(body[i]) ^ positionKey(i));
    } else if (version == 121) {
        int sum = 0;
        for (QChar c : fileName.toLower())
            sum += c.unicode();
        for (char &c : body)
            c = char(quint8(c) ^ quint8(sum & 0xFF));
    } else if (version >= 411 && version <= 414 && key) {
        body = rsaBlocks(content, *key);
    } else {
        qFatal("ClientFileWriter::wrap: no scheme for version %d", version);
    }
    return withTail(header(version) + body);
}

QByteArray wrapUnknown(const QByteArray &content, int version)
{
    return withTail(header(version) + content);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool writeClientFolder(const QString &folder, const QList<QPair<QString, Package>> &packages,
                       const QList<QPair<int, QString>> &strings)
{
    bool ok = QDir().mkpath(folder + QStringLiteral("/systextures")) &&
              QDir().mkpath(folder + QStringLiteral("/system"));
    for (const auto &[name, content] : packages) {
        const QString fileName = name + QStringLiteral(".utx");
        ok = ok && writeFile(folder + QStringLiteral("/systextures/") + fileName,
                             wrap(package(content), 121, fileName));
    }
    if (!strings.isEmpty())
        ok = ok && writeFile(folder + QStringLiteral("/system/sysstring-e.dat"), stringTable(strings));
    return ok;
}

} // namespace ClientFileWriter
