#pragma once

#include <QStringView>

namespace Dialect {

// Whether a value holds a part the server writes in before it sends the page:
// %name% (%objectId%) or <?name?>. Such values are only known at run time.
inline bool hasServerPlaceholder(QStringView value)
{
    return value.contains(u'%') || value.contains(u"<?");
}

} // namespace Dialect
