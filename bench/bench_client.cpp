// Reading the user's client, against the plainest way to do the same work:
//   opening a package of 4,000 textures (unwrapping and indexing it) against
//   reading its bytes and undoing the XOR in a plain loop;
//   decoding a texture (32x32 DXT1, 256x256 RGBA8, 128x128 P8) from a package
//   in memory against QImage loading the same picture from PNG bytes.
#include "client/packagefile.h"
#include "client/packageindex.h"
#include "client/texturedecoder.h"
#include "client/textureobject.h"
#include "clientfilewriter.h"
#include "ratioreporter.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

using namespace ClientFileWriter;

constexpr int PackageTextures = 4000;
const QString kPackageName = QStringLiteral("Icon.utx");

struct PackageOnDisk {
    QTemporaryDir dir;
    QString path;
    PackageOnDisk()
    {
        // Icons in groups, as the client keeps them: 32x32 DXT1 each.
        Package package;
        QRandomGenerator random(7);
        for (int i = 0; i < PackageTextures; ++i) {
            Texture t;
            t.name = QStringLiteral("etc_item_%1_i00").arg(i);
            t.group = QStringLiteral("group_%1").arg(i % 16);
            t.format = DXT1;
            t.width = t.height = 32;
            for (int b = 0; b < 64; ++b)
                t.mip += dxt1Block(quint16(random.generate()), quint16(random.generate()), random.generate());
            package.textures.append(t);
        }
        path = dir.filePath(kPackageName);
        writeFile(path, wrap(ClientFileWriter::package(package), 121, kPackageName));
    }
};

PackageOnDisk &packageOnDisk()
{
    static PackageOnDisk package;
    return package;
}

void BM_OpenPackage(benchmark::State &state)
{
    const QString path = packageOnDisk().path;
    for (auto _ : state) {
        QString reason;
        const std::shared_ptr<const PackageFile> package = PackageFile::open(path, &reason);
        if (!package || package->index().textureCount() != PackageTextures)
            state.SkipWithError("the package did not open");
        benchmark::DoNotOptimize(package.get());
    }
}

void BM_ReadAndUnxor(benchmark::State &state)
{
    const QString path = packageOnDisk().path;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("the package could not be read");
        QByteArray bytes = file.readAll();
        const char key = bytes.size() > 28 ? char(bytes[28] ^ 0xC1) : 0;
        for (char &c : bytes)
            c ^= key;
        benchmark::DoNotOptimize(bytes.data());
    }
}

// A picture with the gradients and speckles of the client's icons.
QImage samplePicture(int size, bool opaque)
{
    QImage image(size, size, QImage::Format_ARGB32);
    QRandomGenerator random(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int noise = int(random.bounded(24));
            image.setPixel(x, y,
                           qRgba((x * 255 / size + noise) & 255, (y * 255 / size + noise) & 255,
                                 ((x + y) * 127 / size) & 255, opaque ? 255 : (x * 3 + y * 5 + noise) & 255));
        }
    }
    return image;
}

// One texture in a package in memory, and the same picture as PNG bytes.
struct TextureCase {
    QByteArray package;
    QByteArray png;
    std::unique_ptr<PackageIndex> index;
    PackageBytes bytes;

    explicit TextureCase(const Texture &texture)
    {
        Package p;
        p.textures = {texture};
        package = ClientFileWriter::package(p);
        bytes.data = reinterpret_cast<const uchar *>(package.constData());
        bytes.size = package.size();
        QString error;
        index = PackageIndex::read(bytes, &error);
        const QImage picture = decode();
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }

    QImage decode() const
    {
        const int exportIndex = index->findTexture(u"Sample");
        if (exportIndex < 0)
            return QImage();
        const PackageIndex::Export &e = index->exports()[size_t(exportIndex)];
        TextureObject::Header header;
        QString error;
        if (TextureObject::readHeader(bytes, e.offset, e.size, e.flags, *index, &header, &error) !=
            TextureObject::Outcome::Read)
            return QImage();
        std::optional<std::array<QRgb, 256>> palette;
        if (const PackageIndex::Export *p = index->exportAt(header.palette))
            palette = TextureObject::readPalette(bytes, p->offset, p->size, p->flags, *index);
        return TextureDecoder::decode(header.format, bytes.data + header.mipOffset, header.mipSize,
                                      header.width, header.height, palette ? palette->data() : nullptr,
                                      header.masked);
    }
};

Texture sampleTexture(int format, int size)
{
    Texture t;
    t.name = QStringLiteral("Sample");
    t.format = format;
    t.width = t.height = size;
    QRandomGenerator random(size + format);
    if (format == DXT1) {
        for (int b = 0; b < (size / 4) * (size / 4); ++b)
            t.mip += dxt1Block(quint16(random.generate()), quint16(random.generate()), random.generate());
    } else if (format == P8) {
        // 256 colours of a gradient, indices with speckles.
        for (int i = 0; i < 256; ++i)
            t.palette.append(qRgb(i, 255 - i, (i * 7) & 255));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                t.mip.append(char(((x + y) * 255 / (2 * size) + int(random.bounded(8))) & 255));
        }
    } else {
        t.mip = rgba8(samplePicture(size, false));
    }
    return t;
}

void BM_Decode(benchmark::State &state, int format, int size)
{
    const TextureCase texture(sampleTexture(format, size));
    for (auto _ : state) {
        const QImage image = texture.decode();
        if (image.width() != size)
            state.SkipWithError("the texture was not decoded");
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_LoadPng(benchmark::State &state, int format, int size)
{
    const TextureCase texture(sampleTexture(format, size));
    for (auto _ : state) {
        QImage image;
        if (!image.loadFromData(texture.png, "PNG") || image.width() != size)
            state.SkipWithError("the PNG was not loaded");
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<std::pair<std::string, std::string>> pairs;
    benchmark::RegisterBenchmark("BM_OpenPackage_4000", BM_OpenPackage)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ReadAndUnxor_4000", BM_ReadAndUnxor)->Unit(benchmark::kMicrosecond);
    pairs.emplace_back("BM_OpenPackage_4000", "BM_ReadAndUnxor_4000");
    const struct {
        const char *name;
        int format;
        int size;
    } cases[] = {{"DXT1_32", DXT1, 32}, {"RGBA8_256", RGBA8, 256}, {"P8_128", P8, 128}};
    for (const auto &c : cases) {
        const std::string decode = std::string("BM_Decode_") + c.name,
                          png = std::string("BM_LoadPng_") + c.name;
        benchmark::RegisterBenchmark(decode.c_str(), BM_Decode, c.format, c.size)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(png.c_str(), BM_LoadPng, c.format, c.size)
            ->Unit(benchmark::kMicrosecond);
        pairs.emplace_back(decode, png);
    }
    return runWithRatios(argc, argv, pairs);
}
