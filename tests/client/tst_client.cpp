// The user's client read in place: the wrappers, texture packages and their
// names, the texture formats, system strings, and files that are damaged or
// hostile. Every client file here is made by ClientFileWriter.
#include "client/clientfiles.h"
#include "client/clientwrapper.h"
#include "clientfilewriter.h"
#include "testrsakey.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using ClientFileWriter::rgb565;

namespace {

const ClientFileWriter::RsaKey kTestKey = {TestRsaKey::modulusHex, TestRsaKey::exponentHex,
                                           TestRsaKey::privateExponentHex};

QImage picture(int width, int height, const QList<QRgb> &pixels)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int i = 0; i < width * height; ++i)
        image.setPixel(i % width, i / width, pixels.at(i % pixels.size()));
    return image;
}

ClientFileWriter::Texture rgbaTexture(const QString &name, const QImage &image, const QString &group = {})
{
    return ClientFileWriter::fromImage(name, image, group);
}

QList<QRgb> pixelsOf(const QImage &image)
{
    QList<QRgb> pixels;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x)
            pixels.append(argb.pixel(x, y));
    }
    return pixels;
}

const QImage &samplePicture()
{
    static const QImage image = picture(3, 2,
                                        {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 255), qRgba(0, 0, 255, 128),
                                         qRgba(10, 20, 30, 0), qRgba(255, 255, 255, 255), qRgba(1, 2, 3, 4)});
    return image;
}

// A client folder with the given packages (file name -> bytes as stored).
void writeClient(const QString &folder, const QList<QPair<QString, QByteArray>> &files)
{
    for (const auto &[name, bytes] : files)
        QVERIFY(ClientFileWriter::writeFile(folder + QLatin1Char('/') + name, bytes));
}

} // namespace

class TestClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestRsaKey::addToReader(); }

    void wrappers_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("keyedAs"); // the file name the 121 key is made from
        QTest::newRow("no wrapper") << 0 << QString();
        QTest::newRow("111") << 111 << QString();
        QTest::newRow("120") << 120 << QString();
        QTest::newRow("121") << 121 << QStringLiteral("Sample.utx");
        QTest::newRow("121 renamed") << 121 << QStringLiteral("OldName.utx");
        QTest::newRow("411") << 411 << QString();
        QTest::newRow("413") << 413 << QString();
    }
    void wrappers()
    {
        QFETCH(int, version);
        QFETCH(QString, keyedAs);
        ClientFileWriter::Package package;
        package.textures = {rgbaTexture(QStringLiteral("Pixels"), samplePicture(), QStringLiteral("Group"))};
        const QByteArray content = ClientFileWriter::package(package);
        const QByteArray stored =
            version == 0 ? content : ClientFileWriter::wrap(content, version, keyedAs, &kTestKey);
        QTemporaryDir dir;
        // Folders in the letter case a Windows installation may have.
        writeClient(dir.path(), {{QStringLiteral("SysTextures/Sample.utx"), stored}});

        const ClientFiles client(dir.path());
        QCOMPARE(client.texturePackages(), QStringList{QStringLiteral("Sample")});
        const ClientFiles::Texture texture = client.texture(QStringLiteral("sample.pixels"));
        QCOMPARE(texture.status, ClientFiles::Texture::Status::Found);
        QCOMPARE(pixelsOf(texture.image), pixelsOf(samplePicture()));
        QCOMPARE(client.problems(), QStringList());
    }

    void systemStrings_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("language");
        QTest::newRow("413") << 413 << QStringLiteral("e");
        QTest::newRow("411, Russian") << 411 << QStringLiteral("ru");
        QTest::newRow("121") << 121 << QStringLiteral("e");
        QTest::newRow("no wrapper") << 0 << QStringLiteral("e");
    }
    void systemStrings()
    {
        QFETCH(int, version);
        QFETCH(QString, language);
        const QString fileName = QStringLiteral("sysstring-%1.dat").arg(language);
        const QString russian = QStringLiteral("Снаряжение");
        const QByteArray table = ClientFileWriter::stringTable(
            {{0, QString()}, {1, QStringLiteral("Equipment")}, {7, russian}, {2048, QStringLiteral("Last")}});
        QTemporaryDir dir;
        writeClient(dir.path(),
                    {{QStringLiteral("System/") + fileName,
                      version == 0 ? table : ClientFileWriter::wrap(table, version, fileName, &kTestKey)}});

        const ClientFiles client(dir.path(), language);
        QCOMPARE(client.systemString(1), QStringLiteral("Equipment"));
        QCOMPARE(client.systemString(7), russian);
        QCOMPARE(client.systemString(2048), QStringLiteral("Last"));
        QCOMPARE(client.systemString(0), QString());
        QCOMPARE(client.systemString(3), std::nullopt);
        QCOMPARE(client.problems(), QStringList());
    }

    // Blocks with known colours; sizes that are not a multiple of 4 show
    // only the blocks' top-left pixels.
    void formats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArray>("mip");
        QTest::addColumn<QList<QRgb>>("palette");
        QTest::addColumn<bool>("masked");
        QTest::addColumn<QList<QRgb>>("expected");

        const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), clear = qRgba(0, 0, 0, 0);
        const quint16 red565 = rgb565(255, 0, 0), blue565 = rgb565(0, 0, 255);
        const QList<QRgb> fourColours = {red, blue, qRgb(170, 0, 85), qRgb(85, 0, 170)};
        // Each row: indices 0, 1, 2, 3.
        const quint32 ramp = 0xE4E4E4E4;
        const auto rows = [](const QList<QRgb> &row, int count) {
            QList<QRgb> all;
            for (int i = 0; i < count; ++i)
                all += row;
            return all;
        };
        QTest::newRow("DXT1, four colours")
            << int(ClientFileWriter::DXT1) << 4 << 4 << ClientFileWriter::dxt1Block(red565, blue565, ramp)
            << QList<QRgb>() << false << rows(fourColours, 4);
        QTest::newRow("DXT1, three colours and clear")
            << int(ClientFileWriter::DXT1) << 4 << 1 << ClientFileWriter::dxt1Block(blue565, red565, ramp)
            << QList<QRgb>() << false << QList<QRgb>{blue, red, qRgb(127, 0, 127), clear};
        QTest::newRow("DXT1, 6x5 crosses blocks")
            << int(ClientFileWriter::DXT1) << 6 << 5
            << ClientFileWriter::dxt1Block(red565, red565, 0) +
                   ClientFileWriter::dxt1Block(blue565, blue565, 0) +
                   ClientFileWriter::dxt1Block(blue565, blue565, 0) +
                   ClientFileWriter::dxt1Block(red565, red565, 0)
            << QList<QRgb>() << false
            << rows({red, red, red, red, blue, blue}, 4) + QList<QRgb>{blue, blue, blue, blue, red, red};
        // DXT3: per-pixel alphas 0, 15, 8, 1 along each row.
        QTest::newRow("DXT3") << int(ClientFileWriter::DXT3) << 4 << 2
                              << ClientFileWriter::dxt3Block(0x18F018F018F018F0ull, red565, blue565, ramp)
                              << QList<QRgb>() << false
                              << rows({qRgba(255, 0, 0, 0), qRgba(0, 0, 255, 255), qRgba(170, 0, 85, 136),
                                       qRgba(85, 0, 170, 17)},
                                      2);
        // DXT5: alpha 255 to 0 in eight steps; indices 0, 1, 2, 7 along a row.
        const quint64 alphaRow = 0 | (1 << 3) | (2 << 6) | (7 << 9);
        QTest::newRow("DXT5, eight alphas")
            << int(ClientFileWriter::DXT5) << 4 << 1
            << ClientFileWriter::dxt5Block(255, 0, alphaRow, red565, red565, 0) << QList<QRgb>() << false
            << QList<QRgb>{qRgba(255, 0, 0, 255), qRgba(255, 0, 0, 0), qRgba(255, 0, 0, 218),
                           qRgba(255, 0, 0, 36)};
        // a0 <= a1: six alphas, then 0 and 255; indices 6, 7, 0, 1.
        const quint64 alphaRow6 = 6 | (7 << 3) | (0 << 6) | (1 << 9);
        QTest::newRow("DXT5, six alphas")
            << int(ClientFileWriter::DXT5) << 4 << 1
            << ClientFileWriter::dxt5Block(10, 20, alphaRow6, blue565, blue565, 0) << QList<QRgb>() << false
            << QList<QRgb>{qRgba(0, 0, 255, 0), qRgba(0, 0, 255, 255), qRgba(0, 0, 255, 10),
                           qRgba(0, 0, 255, 20)};
        const QList<QRgb> palette = {qRgb(9, 9, 9), red, blue};
        const QByteArray indices("\x00\x01\x02\x01", 4);
        QTest::newRow("P8") << int(ClientFileWriter::P8) << 2 << 2 << indices << palette << false
                            << QList<QRgb>{qRgb(9, 9, 9), red, blue, red};
        QTest::newRow("P8, masked") << int(ClientFileWriter::P8) << 2 << 2 << indices << palette << true
                                    << QList<QRgb>{clear, red, blue, red};
        // Stored B, G, R, A.
        QTest::newRow("RGBA8") << int(ClientFileWriter::RGBA8) << 2 << 1
                               << QByteArray("\x01\x02\x03\x04\xFF\x00\x00\x80", 8) << QList<QRgb>() << false
                               << QList<QRgb>{qRgba(3, 2, 1, 4), qRgba(0, 0, 255, 128)};
    }
    void formats()
    {
        QFETCH(int, format);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QByteArray, mip);
        QFETCH(QList<QRgb>, palette);
        QFETCH(bool, masked);
        QFETCH(QList<QRgb>, expected);

        ClientFileWriter::Texture t;
        t.name = QStringLiteral("Block");
        t.format = format;
        t.width = width;
        t.height = height;
        t.mip = mip;
        t.palette = palette;
        t.masked = masked;
        ClientFileWriter::Package package;
        package.textures = {t};
        QTemporaryDir dir;
        writeClient(dir.path(), {{QStringLiteral("systextures/Blocks.utx"),
                                  ClientFileWriter::wrap(ClientFileWriter::package(package), 121,
                                                         QStringLiteral("Blocks.utx"))}});
        const ClientFiles client(dir.path());
        const ClientFiles::Texture texture = client.texture(QStringLiteral("Blocks.Block"));
        QCOMPARE(texture.status, ClientFiles::Texture::Status::Found);
        QCOMPARE(texture.image.size(), QSize(width, height));
        QCOMPARE(pixelsOf(texture.image), expected);
    }

    // Later clients keep material data between a texture's properties and
    // its mips.
    void materialDataBeforeTheMips()
    {
        ClientFileWriter::Package package;
        package.version = 123;
        package.licensee = 30;
        package.materialBytes = 1083;
        package.textures = {rgbaTexture(QStringLiteral("Pixels"), samplePicture())};
        QTemporaryDir dir;
        writeClient(dir.path(),
                    {{QStringLiteral("systextures/L2UI.utx"), ClientFileWriter::package(package)}});
        const ClientFiles client(dir.path());
        QCOMPARE(pixelsOf(client.texture(QStringLiteral("L2UI.Pixels")).image), pixelsOf(samplePicture()));
    }

    // Pages write Package.Name while the object may sit in a group: the
    // full path is looked for first, then the name in any group.
    void groupedNames_data()
    {
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QRgb>("colour"); // 0: not in the client
        const QRgb grouped = qRgb(1, 1, 1), top = qRgb(2, 2, 2), nested = qRgb(3, 3, 3);
        QTest::newRow("name in a group") << "icon.etc_adena_i00" << grouped;
        QTest::newRow("full path") << "Icon.etc_i.etc_adena_i00" << grouped;
        QTest::newRow("letter case") << "ICON.ETC_I.ETC_ADENA_I00" << grouped;
        QTest::newRow("unknown group falls back") << "Icon.weapon_i.etc_adena_i00" << grouped;
        QTest::newRow("top level first") << "Icon.Shared" << top;
        QTest::newRow("group path first") << "Icon.etc_i.Shared" << grouped;
        QTest::newRow("nested groups") << "Icon.Outer.Inner.Shared" << nested;
        // Not a path of the package: the first texture of that name.
        QTest::newRow("nested, inner group only") << "Icon.Inner.Shared" << grouped;
        QTest::newRow("a group is not a texture") << "Icon.etc_i" << QRgb(0);
        QTest::newRow("unknown name") << "Icon.etc_adena_i01" << QRgb(0);
        QTest::newRow("unknown package") << "Weapon.etc_adena_i00" << QRgb(0);
        QTest::newRow("no name") << "Icon." << QRgb(0);
        QTest::newRow("no package") << "etc_adena_i00" << QRgb(0);
    }
    void groupedNames()
    {
        QFETCH(QString, pageName);
        QFETCH(QRgb, colour);
        const auto solid = [](const QString &name, QRgb c, const QString &group) {
            return rgbaTexture(name, picture(1, 1, {c}), group);
        };
        ClientFileWriter::Package package;
        package.textures = {solid(QStringLiteral("etc_adena_i00"), qRgb(1, 1, 1), QStringLiteral("etc_i")),
                            solid(QStringLiteral("Shared"), qRgb(1, 1, 1), QStringLiteral("etc_i")),
                            solid(QStringLiteral("Shared"), qRgb(2, 2, 2), QString()),
                            solid(QStringLiteral("Shared"), qRgb(3, 3, 3), QStringLiteral("Outer.Inner"))};
        QTemporaryDir dir;
        writeClient(dir.path(),
                    {{QStringLiteral("systextures/Icon.utx"), ClientFileWriter::package(package)}});
        const ClientFiles client(dir.path());

        QCOMPARE(client.hasTexture(pageName), colour != 0);
        const ClientFiles::Texture texture = client.texture(pageName);
        if (colour == 0) {
            QCOMPARE(texture.status, ClientFiles::Texture::Status::NotInClient);
        } else {
            QCOMPARE(texture.status, ClientFiles::Texture::Status::Found);
            QCOMPARE(texture.image.pixel(0, 0), colour);
        }
        QCOMPARE(client.textureNames(QStringLiteral("icon")),
                 (QStringList{QStringLiteral("Icon.etc_adena_i00"), QStringLiteral("Icon.Shared")}));
    }

    void unsupportedFormat()
    {
        ClientFileWriter::Texture t;
        t.name = QStringLiteral("Old");
        t.format = ClientFileWriter::RGBA7;
        t.width = t.height = 1;
        t.mip = QByteArray(4, '\x7F');
        ClientFileWriter::Package package;
        package.textures = {t, rgbaTexture(QStringLiteral("Fine"), samplePicture())};
        QTemporaryDir dir;
        writeClient(dir.path(),
                    {{QStringLiteral("systextures/Mixed.utx"), ClientFileWriter::package(package)}});
        const ClientFiles client(dir.path());
        QVERIFY(client.hasTexture(QStringLiteral("Mixed.Old")));
        const ClientFiles::Texture texture = client.texture(QStringLiteral("Mixed.Old"));
        QCOMPARE(texture.status, ClientFiles::Texture::Status::UnsupportedFormat);
        QVERIFY(texture.image.isNull());
        QVERIFY2(texture.problem.contains(QStringLiteral("Mixed.utx")) && texture.problem.contains(u"RGBA7"),
                 qPrintable(texture.problem));
        QCOMPARE(client.texture(QStringLiteral("Mixed.Fine")).status, ClientFiles::Texture::Status::Found);
    }

    // Damaged and hostile files: a clear message that names the file, then
    // the other packages still work.
    void hostilePackages_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("reason"); // a part of the message

        ClientFileWriter::Package package;
        package.textures = {rgbaTexture(QStringLiteral("Pixels"), samplePicture())};
        const QByteArray good = ClientFileWriter::package(package);
        const auto patched = [&](int at, const QByteArray &bytes) {
            QByteArray copy = good;
            copy.replace(at, bytes.size(), bytes);
            return copy;
        };
        const auto le32 = [](quint32 v) {
            QByteArray b(4, '\0');
            qToLittleEndian(v, b.data());
            return b;
        };
        QTest::newRow("unknown protection")
            << ClientFileWriter::wrapUnknown(good, 821) << QStringLiteral("Lineage2Ver821");
        QTest::newRow("not a package") << QByteArray(200, 'x') << QStringLiteral("neither a package");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("neither a package");
        QTest::newRow("header only") << ClientFileWriter::wrap(QByteArray(), 111, QString()).left(30)
                                     << QStringLiteral("too short");
        QTest::newRow("111, not a package inside")
            << ClientFileWriter::wrap(QByteArray(64, 'x'), 111, QString()) << QStringLiteral("not a package");
        QTest::newRow("truncated") << good.left(good.size() / 2) << QStringLiteral("outside the file");
        QTest::newRow("huge name count")
            << patched(12, le32(0x7FFFFFFF)) << QStringLiteral("outside the file");
        QTest::newRow("negative export count")
            << patched(20, le32(0xFFFFFFFF)) << QStringLiteral("outside the file");
        QTest::newRow("export table past the end")
            << patched(24, le32(quint32(good.size() - 2))) << QStringLiteral("outside the file");
        // A table whose rows could fit, but whose names are longer.
        const quint32 nameCount = qFromLittleEndian<quint32>(good.constData() + 12);
        QTest::newRow("name table past the end")
            << patched(16, le32(quint32(good.size()) - 5 * nameCount)) << QStringLiteral("runs past the end");
        QTest::newRow("old package version")
            << patched(4, QByteArray("\x3F\x00", 2)) << QStringLiteral("older");
        QByteArray key413 = ClientFileWriter::wrap(good, 413, QString(), &kTestKey);
        QTest::newRow("413, cut short") << key413.left(key413.size() - 60) << QStringLiteral("cut short");
        key413[28 + 5] = char(key413[28 + 5] ^ 0x55);
        QTest::newRow("413, damaged block") << key413 << QStringLiteral("keys opens it");
    }
    void hostilePackages()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, reason);
        ClientFileWriter::Package other;
        other.textures = {rgbaTexture(QStringLiteral("Pixels"), samplePicture())};
        QTemporaryDir dir;
        writeClient(dir.path(), {{QStringLiteral("systextures/Broken.utx"), stored},
                                 {QStringLiteral("systextures/Fine.utx"), ClientFileWriter::package(other)}});
        const ClientFiles client(dir.path());

        const ClientFiles::Texture texture = client.texture(QStringLiteral("Broken.Pixels"));
        QCOMPARE(texture.status, ClientFiles::Texture::Status::Unreadable);
        QVERIFY(!client.hasTexture(QStringLiteral("Broken.Pixels")));
        QCOMPARE(client.textureNames(QStringLiteral("Broken")), QStringList());
        // One message, naming the file, however often the package is asked for.
        const QStringList problems = client.problems();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(texture.problem, problems.first());
        QCOMPARE(client.packageProblem(QStringLiteral("broken")), problems.first());
        QVERIFY2(problems.first().contains(QDir::toNativeSeparators(dir.filePath("systextures/Broken.utx"))),
                 qPrintable(problems.first()));
        QVERIFY2(problems.first().contains(reason), qPrintable(problems.first()));
        QCOMPARE(client.texture(QStringLiteral("Fine.Pixels")).status, ClientFiles::Texture::Status::Found);
        QCOMPARE(client.packageProblem(QStringLiteral("Fine")), QString());
    }

    // A texture whose own bytes are damaged is unreadable; the rest of its
    // package is not.
    void hostileTextures_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("mipBytes");
        QTest::addColumn<bool>("withPalette");
        QTest::newRow("mip shorter than its size") << int(ClientFileWriter::RGBA8) << 4 << 4 << 60 << false;
        QTest::newRow("huge size") << int(ClientFileWriter::RGBA8) << 40000 << 40000 << 64 << false;
        QTest::newRow("zero size") << int(ClientFileWriter::DXT1) << 0 << 4 << 8 << false;
        QTest::newRow("P8 without palette") << int(ClientFileWriter::P8) << 2 << 2 << 4 << false;
    }
    void hostileTextures()
    {
        QFETCH(int, format);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, mipBytes);
        QFETCH(bool, withPalette);
        ClientFileWriter::Texture bad;
        bad.name = QStringLiteral("Bad");
        bad.format = format;
        bad.width = width;
        bad.height = height;
        bad.mip = QByteArray(mipBytes, '\x11');
        bad.withPalette = withPalette;
        ClientFileWriter::Package package;
        package.textures = {bad, rgbaTexture(QStringLiteral("Good"), samplePicture())};
        QTemporaryDir dir;
        writeClient(dir.path(),
                    {{QStringLiteral("systextures/Pack.utx"), ClientFileWriter::package(package)}});
        const ClientFiles client(dir.path());
        const ClientFiles::Texture texture = client.texture(QStringLiteral("Pack.Bad"));
        QCOMPARE(texture.status, ClientFiles::Texture::Status::Unreadable);
        QVERIFY2(texture.problem.startsWith(QStringLiteral("Pack.Bad in ")) &&
                     texture.problem.contains(QStringLiteral("Pack.utx")),
                 qPrintable(texture.problem));
        QCOMPARE(client.problems(), QStringList{texture.problem});
        QCOMPARE(client.texture(QStringLiteral("Pack.Good")).status, ClientFiles::Texture::Status::Found);
    }

    void hostileStringTables_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("reason");
        const QByteArray good =
            ClientFileWriter::stringTable({{1, QStringLiteral("One")}, {2, QStringLiteral("Two")}});
        QByteArray hugeCount = good;
        hugeCount.replace(0, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
        QTest::newRow("huge count") << hugeCount << QStringLiteral("count");
        QTest::newRow("string past the end") << good.left(good.size() - 2) << QStringLiteral("string 2 of 2");
        QTest::newRow("renamed 121 table")
            << ClientFileWriter::wrap(good, 121, QStringLiteral("sysstring-ru.dat"))
            << QStringLiteral("count");
        QTest::newRow("unknown protection")
            << ClientFileWriter::wrapUnknown(good, 212) << QStringLiteral("Lineage2Ver212");
        // Only the first of its blocks: the stream stops short.
        QList<QPair<int, QString>> many;
        for (int i = 0; i < 200; ++i)
            many.append({i, QStringLiteral("String %1 of a table that takes several blocks").arg(i * 7919)});
        const QByteArray large =
            ClientFileWriter::wrap(ClientFileWriter::stringTable(many), 413, QString(), &kTestKey);
        QTest::newRow("413, first block only")
            << large.left(28 + 128) + large.right(20) << QStringLiteral("damaged");
    }
    void hostileStringTables()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        writeClient(dir.path(), {{QStringLiteral("system/sysstring-e.dat"), stored}});
        const ClientFiles client(dir.path());
        QCOMPARE(client.systemString(1), std::nullopt);
        QCOMPARE(client.problems().size(), 1);
        QVERIFY2(client.problems().first().contains(QStringLiteral("sysstring-e.dat")) &&
                     client.problems().first().contains(reason),
                 qPrintable(client.problems().first()));
    }

    // The content of RSA blocks: a size, then a zlib stream that must give
    // exactly that many bytes.
    void compressedContent_data()
    {
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<QString>("reason"); // empty: read
        const QByteArray text = QByteArray("client strings ").repeated(40);
        const QByteArray stream = qCompress(text).mid(4); // (qCompress puts its own size first, big-endian)
        const auto sized = [&](quint32 size) {
            QByteArray head(4, '\0');
            qToLittleEndian(size, head.data());
            return head + stream;
        };
        QTest::newRow("exact") << sized(quint32(text.size())) << QString();
        QTest::newRow("longer than declared") << sized(quint32(text.size() - 1)) << QStringLiteral("damaged");
        QTest::newRow("shorter than declared")
            << sized(quint32(text.size() + 1)) << QStringLiteral("damaged");
        QTest::newRow("stream cut") << sized(quint32(text.size())).chopped(8) << QStringLiteral("damaged");
        QTest::newRow("absurd size") << sized(0xFFFFFFF0u) << QStringLiteral("claims");
    }
    void compressedContent()
    {
        QFETCH(QByteArray, packed);
        QFETCH(QString, reason);
        QString error;
        const std::optional<QByteArray> content =
            ClientWrapper::inflateContent(packed, qint64(1) << 30, &error);
        QCOMPARE(content.has_value(), reason.isEmpty());
        if (content)
            QCOMPARE(*content, QByteArray("client strings ").repeated(40));
        else
            QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void missingStringTable()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("system")));
        const ClientFiles client(dir.path(), QStringLiteral("ru"));
        QCOMPARE(client.systemString(1), std::nullopt);
        QCOMPARE(client.problems().size(), 1);
        QVERIFY(client.problems().first().contains(QStringLiteral("sysstring-ru.dat")));
    }

    // A package replaced on disk (a client update) is read again.
    void changedPackageIsReadAgain()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("systextures/Live.utx"));
        ClientFileWriter::Package package;
        package.textures = {rgbaTexture(QStringLiteral("Dot"), picture(1, 1, {qRgb(1, 2, 3)}))};
        QVERIFY(ClientFileWriter::writeFile(path, ClientFileWriter::package(package)));
        const ClientFiles client(dir.path());
        QCOMPARE(client.texture(QStringLiteral("Live.Dot")).image.pixel(0, 0), qRgb(1, 2, 3));

        package.textures = {rgbaTexture(QStringLiteral("New"), picture(2, 2, {qRgb(7, 7, 7)})),
                            rgbaTexture(QStringLiteral("Dot"), picture(1, 1, {qRgb(4, 5, 6)}))};
        QVERIFY(ClientFileWriter::writeFile(path, ClientFileWriter::package(package)));
        QCOMPARE(client.texture(QStringLiteral("Live.Dot")).image.pixel(0, 0), qRgb(4, 5, 6));
    }

    // Many threads asking for the same and different textures at once get
    // the same pictures as one thread does.
    void threads()
    {
        ClientFileWriter::Package package;
        for (int i = 0; i < 64; ++i)
            package.textures.append(rgbaTexture(QStringLiteral("T%1").arg(i),
                                                picture(2, 2, {qRgb(i, 255 - i, 7)}), QStringLiteral("G")));
        QTemporaryDir dir;
        QVERIFY(ClientFileWriter::writeClientFolder(dir.path(), {{QStringLiteral("Many"), package}},
                                                    {{5, QStringLiteral("five")}}));
        const ClientFiles client(dir.path());
        std::atomic<int> wrong{0};
        std::vector<std::thread> workers;
        for (int w = 0; w < 4; ++w) {
            workers.emplace_back([&, w] {
                for (int round = 0; round < 3; ++round) {
                    for (int i = 0; i < 64; ++i) {
                        const int n = (i * 7 + w * 13) % 64;
                        const ClientFiles::Texture t = client.texture(QStringLiteral("Many.T%1").arg(n));
                        if (t.status != ClientFiles::Texture::Status::Found ||
                            t.image.pixel(1, 1) != qRgb(n, 255 - n, 7))
                            ++wrong;
                        if (!client.hasTexture(QStringLiteral("many.g.t%1").arg(n)) ||
                            client.systemString(5) != QStringLiteral("five"))
                            ++wrong;
                    }
                }
            });
        }
        for (std::thread &t : workers)
            t.join();
        QCOMPARE(wrong.load(), 0);
        QCOMPARE(client.problems(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestClient)
#include "tst_client.moc"
