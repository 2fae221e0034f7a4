#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The texture names that pictures on disk stand for. The program ships a few
// pictures in its img folder; a folder of textures exported from the client
// holds them all. Both are laid out alike: a folder per package with one
// picture per texture (l2ui/SquareGray.png is "l2ui.SquareGray", groups as
// further folders or dots), or files named package.name.png at the top.
class TextureCatalog
{
public:
    // Adds every picture below folder. A missing folder adds nothing.
    void addFolder(const QString &folder);
    // Adds one name, for tests and for names known without a picture.
    void addName(const QString &name);

    // true once a client textures folder was added: a name missing from the
    // catalog is then missing from the client too.
    bool isComplete() const { return m_complete; }
    void setComplete(bool complete) { m_complete = complete; }

    bool contains(QStringView texture) const;
    bool hasPackage(QStringView package) const;
    // Names as written on disk, sorted without regard to case.
    QStringList names() const;

private:
    QSet<QString> m_folded; // lower case
    QHash<QString, QString> m_written;
    QSet<QString> m_packages; // lower case
    bool m_complete = false;
};
