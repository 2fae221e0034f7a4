#include "texturesources.h"

#include "client/clientfiles.h"
#include "dialect/texturefolder.h"

#include <QBuffer>
#include <QCache>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMutex>

namespace {

QString withSlash(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // The fastest compression but none: the browser takes uncompressed
    // pictures more slowly (more bytes to hand over) than it inflates these,
    // and stronger compression only makes the first showing slower.
    writer.setQuality(80);
    return writer.write(image) ? bytes : QByteArray();
}

// The client's textures as PNG bytes, by client folder and name in lower
// case: a page's refresh asks for the same textures again and again.
class PngCache
{
public:
    QByteArray find(const QString &key)
    {
        const QMutexLocker lock(&m_mutex);
        const QByteArray *bytes = m_cache.object(key);
        return bytes ? *bytes : QByteArray();
    }
    void insert(const QString &key, const QByteArray &bytes)
    {
        const QMutexLocker lock(&m_mutex);
        m_cache.insert(key, new QByteArray(bytes), std::max<qsizetype>(1, bytes.size() / 1024));
    }

private:
    QMutex m_mutex;
    QCache<QString, QByteArray> m_cache{64 * 1024}; // in KiB
};

PngCache &pngCache()
{
    static PngCache cache;
    return cache;
}

} // namespace

TexturePicture findTexturePicture(const QString &textureName, const TextureSources &sources)
{
    TexturePicture picture;
    if (!sources.texturesFolder.isEmpty()) {
        const auto folder = TextureFolder::shared(withSlash(sources.texturesFolder));
        picture.file = folder->pictureOf(textureName);
        if (!picture.file.isEmpty()) {
            picture.source = TexturePicture::Source::TexturesFolder;
            picture.pictureRoot = QFileInfo(folder->root()).canonicalFilePath() + u'/';
            return picture;
        }
    }
    if (sources.client) {
        const QString key = sources.client->folder() + u'\n' + textureName.toCaseFolded();
        picture.png = pngCache().find(key);
        if (picture.png.isEmpty()) {
            const ClientFiles::Texture texture = sources.client->texture(textureName);
            if (texture.status == ClientFiles::Texture::Status::Found && !texture.image.isNull()) {
                picture.png = encodePng(texture.image);
                if (!picture.png.isEmpty())
                    pngCache().insert(key, picture.png);
            }
        }
        if (!picture.png.isEmpty()) {
            picture.source = TexturePicture::Source::Client;
            return picture;
        }
    }
    if (!sources.programFolder.isEmpty()) {
        const auto folder = TextureFolder::shared(sources.programFolder + QStringLiteral("img/"));
        picture.file = folder->pictureOf(textureName);
        if (!picture.file.isEmpty()) {
            picture.source = TexturePicture::Source::Shipped;
            picture.pictureRoot = QFileInfo(folder->root()).canonicalFilePath() + u'/';
        }
    }
    return picture;
}

bool browserShowsPicture(const QString &file)
{
    for (const char *suffix : {".png", ".gif", ".jpg", ".jpeg", ".bmp"}) {
        if (file.endsWith(QLatin1StringView(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QByteArray pictureAsPng(const QString &file)
{
    const QImage image(file);
    return image.isNull() ? QByteArray() : encodePng(image);
}
