#include "texturename.h"

QString rootLibraryName()
{
    return QStringLiteral("(root)");
}

namespace {
QString withPackage(const QString &library, const QString &name)
{
    if (library == rootLibraryName())
        return name;
    return library + QLatin1Char('.') + name;
}
} // namespace

QString textureName(const QString &library, const QString &fileName)
{
    QString name = fileName;
    const qsizetype at = name.indexOf(QStringLiteral(".png"), 0, Qt::CaseSensitive);
    if (at >= 0)
        name.remove(at, 4);
    return withPackage(library, name);
}

QString textureHintName(const QString &library, const QString &fileName)
{
    QString name = fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QString extension = fileName.mid(dot);
        name = fileName.left(fileName.indexOf(extension, 0, Qt::CaseSensitive));
    }
    return withPackage(library, name);
}

QString textureBaseName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? fileName.left(dot) : fileName;
}

QString imageInsertText(const QString &texture, const QString &width, const QString &height,
                        const ImageInsertOptions &options)
{
    QString text;
    if (options.center)
        text += QStringLiteral("<center>");
    text += QStringLiteral("<img src=\"") + texture + QStringLiteral("\" width=") + width +
            QStringLiteral(" height=") + height + QLatin1Char('>');
    if (options.center)
        text += QStringLiteral("</center>");
    if (options.appendEnd)
        text += options.endText;
    if (options.nextLine)
        text += QLatin1Char('\r');
    return text;
}
