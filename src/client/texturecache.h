#pragma once

#include "client/clientfiles.h"

#include <QCache>
#include <QMutex>
#include <optional>

// Decoded textures by name, dropped least recently used first once their
// pictures pass a budget of bytes. Safe from several threads.
class TextureCache
{
public:
    explicit TextureCache(qint64 maxBytes);

    std::optional<ClientFiles::Texture> find(const QString &key) const;
    void insert(const QString &key, const ClientFiles::Texture &texture);
    void clear();

private:
    mutable QMutex m_mutex;
    // QCache counts in KiB, so that the budget fits its cost type.
    mutable QCache<QString, ClientFiles::Texture> m_cache;
};
