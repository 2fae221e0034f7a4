#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <optional>

// How the client finds the texture a page names. Its packages keep textures
// in groups ("L2UI_CT1" holds group "Windows" with "Windows_DF_TooltipBG"),
// while pages mostly write the package and the texture's own name
// ("L2UI_CT1.Windows_DF_TooltipBG"). A name is looked up by its full path
// first (package, groups, name), then by its last part as the name of a
// texture in any group of the package; letter case never matters.
//
// Every source of pictures (the user's client, a folder of textures exported
// from it, the program's own pictures) finds names by this rule.
namespace Dialect {

// "L2UI_CT1.Windows.Windows_DF_TooltipBG": package "L2UI_CT1", path
// "Windows.Windows_DF_TooltipBG" (the groups and the name), object
// "Windows_DF_TooltipBG". No value without a package and a name.
struct TextureNameParts {
    QStringView package;
    QStringView path;
    QStringView object;
};
std::optional<TextureNameParts> splitTextureName(QStringView name);

// The textures of one source, by package, with a value each (a file, an
// object of a package file).
template <typename T> class TextureIndex
{
public:
    // package and path as the source writes them; path is the groups and
    // the name separated by dots ("Windows.Windows_DF_TooltipBG", or just
    // the name). Of two textures with the same name in different groups, the
    // one added first answers the name without a group.
    void insert(QStringView package, QStringView path, const T &value)
    {
        if (package.isEmpty() || path.isEmpty())
            return;
        Package &p = m_packages[package.toString().toCaseFolded()];
        if (p.written.isEmpty())
            p.written = package.toString();
        const QString folded = path.toString().toCaseFolded();
        if (!p.byPath.contains(folded))
            p.byPath.insert(folded, value);
        const qsizetype dot = path.lastIndexOf(u'.');
        const QStringView object = dot < 0 ? path : path.sliced(dot + 1);
        const QString foldedObject = object.toString().toCaseFolded();
        if (!object.isEmpty() && !p.byObject.contains(foldedObject)) {
            p.byObject.insert(foldedObject, value);
            p.pageNames.append(p.written + u'.' + object.toString());
        }
    }

    // The value of the texture that pageName names, by the rule above;
    // nullptr when the source has none.
    const T *find(QStringView pageName) const
    {
        const std::optional<TextureNameParts> parts = splitTextureName(pageName);
        if (!parts)
            return nullptr;
        const auto p = m_packages.constFind(parts->package.toString().toCaseFolded());
        if (p == m_packages.constEnd())
            return nullptr;
        const auto full = p->byPath.constFind(parts->path.toString().toCaseFolded());
        if (full != p->byPath.constEnd())
            return &*full;
        const auto any = p->byObject.constFind(parts->object.toString().toCaseFolded());
        return any == p->byObject.constEnd() ? nullptr : &*any;
    }
    bool contains(QStringView pageName) const { return find(pageName) != nullptr; }

    bool hasPackage(QStringView package) const
    {
        return m_packages.contains(package.toString().toCaseFolded());
    }
    // Packages as the source writes them.
    QStringList packages() const
    {
        QStringList list;
        for (const Package &p : m_packages)
            list.append(p.written);
        sortIgnoringCase(list);
        return list;
    }
    // The package's textures as pages write them ("Package.Name"), each
    // name once, sorted without regard to case.
    QStringList pageNames(QStringView package) const
    {
        const auto p = m_packages.constFind(package.toString().toCaseFolded());
        if (p == m_packages.constEnd())
            return {};
        QStringList list = p->pageNames;
        sortIgnoringCase(list);
        return list;
    }
    qsizetype size() const
    {
        qsizetype n = 0;
        for (const Package &p : m_packages)
            n += p.pageNames.size();
        return n;
    }

private:
    static void sortIgnoringCase(QStringList &list)
    {
        std::sort(list.begin(), list.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    }

    struct Package {
        QString written;
        QHash<QString, T> byPath;   // case-folded path
        QHash<QString, T> byObject; // case-folded name
        QStringList pageNames;
    };
    QHash<QString, Package> m_packages; // case-folded name
};

} // namespace Dialect
