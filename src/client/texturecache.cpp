#include "texturecache.h"

TextureCache::TextureCache(qint64 maxBytes) : m_cache(qsizetype(qMax<qint64>(1, maxBytes / 1024))) {}

std::optional<ClientFiles::Texture> TextureCache::find(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    if (const ClientFiles::Texture *texture = m_cache.object(key))
        return *texture;
    return std::nullopt;
}

void TextureCache::insert(const QString &key, const ClientFiles::Texture &texture)
{
    // A picture larger than the whole budget is not kept.
    const qint64 kib = 1 + texture.image.sizeInBytes() / 1024;
    QMutexLocker lock(&m_mutex);
    if (kib <= m_cache.maxCost())
        m_cache.insert(key, new ClientFiles::Texture(texture), qsizetype(kib));
}

void TextureCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_cache.clear();
}
