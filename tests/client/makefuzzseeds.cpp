// Writes the seeds of the client fuzz targets (fuzz/seeds/<target>/) with the
// test writer:  client_fuzz_seeds <fuzz/seeds folder>
#include "clientfilewriter.h"
#include "testrsakey.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QtEndian>

#include <cstdio>
#include <zlib.h>

namespace {

using namespace ClientFileWriter;

const RsaKey kKey = {TestRsaKey::modulusHex, TestRsaKey::exponentHex, TestRsaKey::privateExponentHex};

QImage sample(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 40, y * 40, (x + y) * 20, (x == 0 && y == 0) ? 0 : 255));
    }
    return image;
}

Texture texture(const QString &name, int format, int width, int height, const QByteArray &mip,
                const QString &group = {})
{
    Texture t;
    t.name = name;
    t.group = group;
    t.format = format;
    t.width = width;
    t.height = height;
    t.mip = mip;
    return t;
}

Package mixedPackage()
{
    Package p;
    p.textures.append(
        texture(QStringLiteral("Pixels"), RGBA8, 3, 2, rgba8(sample(3, 2)), QStringLiteral("etc_i")));
    Texture paletted = texture(QStringLiteral("Paletted"), P8, 4, 4, QByteArray());
    paletted.mip = p8(sample(4, 4), &paletted.palette);
    paletted.masked = true;
    p.textures.append(paletted);
    p.textures.append(texture(QStringLiteral("Blocks1"), DXT1, 4, 4,
                              dxt1Block(rgb565(255, 0, 0), rgb565(0, 0, 255), 0xE4E4E4E4),
                              QStringLiteral("A.B")));
    p.textures.append(
        texture(QStringLiteral("Blocks3"), DXT3, 4, 4,
                dxt3Block(0x18F018F018F018F0ull, rgb565(0, 255, 0), rgb565(9, 9, 9), 0x1B1B1B1B)));
    p.textures.append(texture(QStringLiteral("Blocks5"), DXT5, 4, 4,
                              dxt5Block(255, 0, 0x0123456789ABull, rgb565(0, 0, 255), rgb565(0, 0, 0), 0)));
    p.textures.append(texture(QStringLiteral("Old"), RGBA7, 1, 1, QByteArray(4, '\1')));
    return p;
}

bool write(const QString &folder, const QString &name, const QByteArray &bytes)
{
    if (!writeFile(folder + QLatin1Char('/') + name, bytes)) {
        std::fprintf(stderr, "cannot write %s/%s\n", qPrintable(folder), qPrintable(name));
        return false;
    }
    return true;
}

QByteArray zlibContent(const QByteArray &content)
{
    uLongf size = compressBound(uLong(content.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
              reinterpret_cast<const Bytef *>(content.constData()), uLong(content.size()), 9);
    packed.resize(qsizetype(size));
    QByteArray out(4, '\0');
    qToLittleEndian(quint32(content.size()), out.data());
    return out + packed;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <fuzz/seeds folder>\n", argv[0]);
        return 2;
    }
    const QString seeds = QString::fromLocal8Bit(argv[1]);
    const QByteArray package = ClientFileWriter::package(mixedPackage());
    Package small;
    small.textures.append(texture(QStringLiteral("Dot"), RGBA8, 1, 1, rgba8(sample(1, 1))));
    const QByteArray smallPackage = ClientFileWriter::package(small);
    Package later = small;
    later.licensee = 30;
    later.materialBytes = 1083;
    const QByteArray table = stringTable({{0, QString()},
                                          {1, QStringLiteral("Equipment")},
                                          {2, QStringLiteral("Снаряжение")},
                                          {77, QStringLiteral("Last one")}});

    bool ok = true;
    const QString wrapper = seeds + QStringLiteral("/clientwrapper");
    // The first byte chooses: bit 0 a table, bit 2 the table's file name;
    // mode 2 the compressed content, mode 3 RSA blocks of 411 + (byte >> 2) % 4.
    ok &= write(wrapper, QStringLiteral("plain-package"), QByteArray(1, '\0') + smallPackage);
    ok &= write(wrapper, QStringLiteral("111-package"),
                QByteArray(1, '\0') + wrap(smallPackage, 111, QString()));
    ok &= write(wrapper, QStringLiteral("120-package"),
                QByteArray(1, '\0') + wrap(smallPackage, 120, QString()));
    ok &= write(wrapper, QStringLiteral("121-package"),
                QByteArray(1, '\0') + wrap(smallPackage, 121, QStringLiteral("Sample.utx")));
    ok &= write(wrapper, QStringLiteral("121-table"),
                QByteArray(1, '\5') + wrap(table, 121, QStringLiteral("sysstring-e.dat")));
    ok &=
        write(wrapper, QStringLiteral("413-table"), QByteArray(1, '\1') + wrap(table, 413, QString(), &kKey));
    ok &= write(wrapper, QStringLiteral("unknown-header"),
                QByteArray(1, '\0') + wrapUnknown(smallPackage, 821));
    ok &= write(wrapper, QStringLiteral("compressed"), QByteArray(1, '\2') + zlibContent(table));
    const QByteArray rsa = wrap(table, 411, QString(), &kKey);
    // A Ver111 body shorter than the package signature it is checked for
    // (once found by fuzzing).
    ok &= write(wrapper, QStringLiteral("package-shorter-than-its-signature"),
                QByteArray(1, '\0') + wrap(QByteArray("\xc1\x83", 2), 111, QString()));
    ok &= write(wrapper, QStringLiteral("411-blocks"), QByteArray(1, '\3') + rsa.mid(28, rsa.size() - 48));

    const QString packages = seeds + QStringLiteral("/texturepackage");
    ok &= write(packages, QStringLiteral("mixed"), package);
    ok &= write(packages, QStringLiteral("material-data"), ClientFileWriter::package(later));

    const QString decode = seeds + QStringLiteral("/texturedecode");
    const auto decodeSeed = [](int format, int width, int height, bool masked, const QByteArray &data) {
        QByteArray head(6, '\0');
        head[0] = char(format);
        qToLittleEndian(quint16(width), head.data() + 1);
        qToLittleEndian(quint16(height), head.data() + 3);
        head[5] = masked ? 1 : 0;
        return head + data;
    };
    QList<QRgb> palette;
    ok &= write(decode, QStringLiteral("p8"), decodeSeed(P8, 4, 4, true, p8(sample(4, 4), &palette)));
    ok &= write(decode, QStringLiteral("rgba8"), decodeSeed(RGBA8, 3, 2, false, rgba8(sample(3, 2))));
    ok &= write(decode, QStringLiteral("dxt1"),
                decodeSeed(DXT1, 6, 5, false,
                           dxt1Block(rgb565(0, 0, 255), rgb565(255, 0, 0), 0xE4E4E4E4).repeated(4)));
    ok &= write(
        decode, QStringLiteral("dxt3"),
        decodeSeed(DXT3, 4, 4, false, dxt3Block(0x18F018F018F018F0ull, rgb565(0, 255, 0), 0, 0x1B1B1B1B)));
    ok &= write(decode, QStringLiteral("dxt5"),
                decodeSeed(DXT5, 4, 8, false,
                           dxt5Block(10, 200, 0x0123456789ABull, rgb565(0, 0, 255), 0, 0x4E4E4E4E) +
                               dxt5Block(200, 10, 0xFEDCBA987654ull, 0, rgb565(0, 0, 255), 0xB1B1B1B1)));

    const QString tables = seeds + QStringLiteral("/stringtable");
    ok &= write(tables, QStringLiteral("table"), table);
    return ok ? 0 : 1;
}
