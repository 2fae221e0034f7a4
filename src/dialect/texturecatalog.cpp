#include "texturecatalog.h"
#include "texturepackages.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

namespace {

bool isPicture(const QString &suffix)
{
    static const QStringList kSuffixes = {QStringLiteral("png"), QStringLiteral("tga"), QStringLiteral("bmp"),
                                          QStringLiteral("dds"), QStringLiteral("jpg")};
    return kSuffixes.contains(suffix, Qt::CaseInsensitive);
}

// The package a top folder stands for: the package table's own spelling when
// the preview keeps that package there ("crests" holds "Crest"), else the
// folder's name.
QString packageForFolder(const QString &folder)
{
    const QString withSlash = folder + u'/';
    for (const Dialect::TexturePackage &package : Dialect::texturePackages()) {
        if (package.folder.compare(withSlash, Qt::CaseInsensitive) == 0)
            return package.name;
    }
    return folder;
}

} // namespace

void TextureCatalog::addFolder(const QString &folder)
{
    const QDir root(folder);
    if (!root.exists())
        return;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!isPicture(info.suffix()))
            continue;
        QString relative = root.relativeFilePath(info.filePath());
        relative.chop(info.suffix().size() + 1);
        const qsizetype slash = relative.indexOf(u'/');
        if (slash >= 0)
            relative = packageForFolder(relative.left(slash)) + u'.' + relative.mid(slash + 1);
        relative.replace(u'/', u'.');
        addName(relative);
    }
}

void TextureCatalog::addName(const QString &name)
{
    const QString folded = name.toLower();
    if (m_folded.contains(folded))
        return;
    m_folded.insert(folded);
    m_written.insert(folded, name);
    const QStringView package = Dialect::texturePackageOf(folded);
    if (!package.isEmpty())
        m_packages.insert(package.toString());
}

bool TextureCatalog::contains(QStringView texture) const
{
    return m_folded.contains(texture.toString().toLower());
}

bool TextureCatalog::hasPackage(QStringView package) const
{
    return m_packages.contains(package.toString().toLower()) || Dialect::findTexturePackage(package);
}

QStringList TextureCatalog::names() const
{
    QStringList list = m_written.values();
    std::sort(list.begin(), list.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return list;
}
