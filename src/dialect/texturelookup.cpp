#include "texturelookup.h"

namespace Dialect {

std::optional<TextureNameParts> splitTextureName(QStringView name)
{
    const qsizetype dot = name.indexOf(u'.');
    if (dot <= 0)
        return std::nullopt;
    const QStringView path = name.sliced(dot + 1);
    const qsizetype last = path.lastIndexOf(u'.');
    const QStringView object = last < 0 ? path : path.sliced(last + 1);
    if (object.isEmpty())
        return std::nullopt;
    return TextureNameParts{name.first(dot), path, object};
}

} // namespace Dialect
