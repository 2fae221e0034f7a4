#pragma once

#include "client/clientfiles.h"
#include "dialect/texturecatalog.h"

#include <QMutex>

#include <memory>
#include <optional>

// The user's client as the checks and the completion see it: which textures
// it has. Its list of packages is read once.
class ClientTextureNames : public TextureCatalog::ClientNames
{
public:
    explicit ClientTextureNames(std::shared_ptr<const ClientFiles> files) : m_files(std::move(files)) {}

    bool hasTexture(const QString &pageName) const override { return m_files->hasTexture(pageName); }
    QStringList texturePackages() const override
    {
        const QMutexLocker lock(&m_mutex);
        if (!m_packages)
            m_packages = m_files->texturePackages();
        return *m_packages;
    }
    QStringList textureNames(const QString &package) const override { return m_files->textureNames(package); }

private:
    std::shared_ptr<const ClientFiles> m_files;
    mutable QMutex m_mutex;
    mutable std::optional<QStringList> m_packages;
};
