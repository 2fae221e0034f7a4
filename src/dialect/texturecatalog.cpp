#include "texturecatalog.h"
#include "texturefolder.h"
#include "texturepackages.h"

#include <QSet>

#include <algorithm>

namespace {

std::shared_ptr<const TextureFolder> folderAt(const QString &folder)
{
    if (folder.isEmpty())
        return nullptr;
    return TextureFolder::shared(folder.endsWith(u'/') ? folder : folder + u'/');
}

// Names each once, ignoring case; the first spelling stays.
class NameSet
{
public:
    void add(const QString &name)
    {
        const QString folded = name.toCaseFolded();
        if (!m_seen.contains(folded)) {
            m_seen.insert(folded);
            m_names.append(name);
        }
    }
    void add(const QStringList &names)
    {
        for (const QString &name : names)
            add(name);
    }
    qsizetype size() const { return m_names.size(); }
    QStringList sorted() const
    {
        QStringList list = m_names;
        std::sort(list.begin(), list.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        return list;
    }

private:
    QSet<QString> m_seen;
    QStringList m_names;
};

} // namespace

TextureCatalog::TextureCatalog() = default;
TextureCatalog::~TextureCatalog() = default;

void TextureCatalog::setShippedFolder(const QString &folder)
{
    m_shippedFolder = folderAt(folder);
}

void TextureCatalog::setTexturesFolder(const QString &folder)
{
    m_texturesFolder = folderAt(folder);
}

QString TextureCatalog::texturesFolder() const
{
    return m_texturesFolder ? m_texturesFolder->root() : QString();
}

void TextureCatalog::setClient(std::shared_ptr<const ClientNames> client)
{
    m_client = std::move(client);
}

void TextureCatalog::addName(const QString &name)
{
    m_names.append(name);
}

bool TextureCatalog::contains(QStringView texture) const
{
    if (m_texturesFolder && m_texturesFolder->contains(texture))
        return true;
    return m_client && m_client->hasTexture(texture.toString());
}

bool TextureCatalog::hasPackage(QStringView package) const
{
    if (!knowsUserTextures())
        return Dialect::findTexturePackage(package) != nullptr;
    if (m_texturesFolder && m_texturesFolder->hasPackage(package))
        return true;
    return m_client && m_client->texturePackages().contains(package.toString(), Qt::CaseInsensitive);
}

QStringList TextureCatalog::completionNames(QStringView typed) const
{
    const qsizetype dot = typed.indexOf(u'.');
    NameSet names;
    if (dot > 0) {
        const QString package = typed.first(dot).toString();
        if (m_texturesFolder)
            names.add(m_texturesFolder->pageNames(package));
        if (m_client) {
            for (const QString &written : m_client->texturePackages()) {
                if (written.compare(package, Qt::CaseInsensitive) == 0)
                    names.add(m_client->textureNames(written));
            }
        }
        if (m_shippedFolder)
            names.add(m_shippedFolder->pageNames(package));
        for (const QString &name : m_names) {
            if (name.startsWith(package + u'.', Qt::CaseInsensitive))
                names.add(name);
        }
        return names.sorted();
    }

    // Every package of every source.
    NameSet packages;
    for (const auto &folder : {m_texturesFolder, m_shippedFolder}) {
        if (folder)
            packages.add(folder->packages());
    }
    if (m_client)
        packages.add(m_client->texturePackages());
    for (const QString &name : m_names)
        packages.add(name.section(u'.', 0, 0));
    // The client's packages are too many to list all their names at once
    // (thousands each); folders of pictures usually are not.
    if (!m_client) {
        for (const auto &folder : {m_texturesFolder, m_shippedFolder}) {
            if (!folder)
                continue;
            for (const QString &package : folder->packages()) {
                names.add(folder->pageNames(package));
                if (names.size() > kMaxOfferedNames)
                    break;
            }
        }
        names.add(m_names);
        if (names.size() <= kMaxOfferedNames)
            return names.sorted();
    }
    NameSet choices;
    for (const QString &package : packages.sorted())
        choices.add(package + u'.');
    return choices.sorted();
}
