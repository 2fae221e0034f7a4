#include "clientfonts.h"

namespace Dialect {

using namespace Qt::StringLiterals;

std::span<const QLatin1StringView> fontNames()
{
    static constexpr QLatin1StringView kNames[] = {
        "hs9"_L1,
        "hs10"_L1,
        "hs11"_L1,
        "hs12"_L1,
        "hs13"_L1,
        "hs14"_L1,
        "hs15"_L1,
        "hs16"_L1,
        "CreditTextNormal"_L1,
        "CreditTextSmall"_L1,
        "ScreenMessageSmall"_L1,
        "ScreenMessageLarge"_L1,
    };
    return kNames;
}

bool isFontName(QStringView name)
{
    for (const QLatin1StringView font : fontNames()) {
        if (font.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace Dialect
