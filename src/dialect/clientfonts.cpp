#include "clientfonts.h"

namespace Dialect {

using namespace Qt::StringLiterals;

std::span<const ClientFont> fonts()
{
    static constexpr ClientFont kFonts[] = {
        {"hs8"_L1, 11, false},
        {"hs9"_L1, 12, false},
        {"hs10"_L1, 13, false},
        {"hs11"_L1, 15, false},
        {"hs12"_L1, 16, true},
        {"hs13"_L1, 17, true},
        {"hs14"_L1, 19, true},
        {"hs15"_L1, 20, true},
        {"hs16"_L1, 21, true},
        {"__SystemEditBoxFont"_L1, 12, false},
        {"ChatFont"_L1, 12, false},
        {"GameDefault"_L1, 12, false},
        {"CreditTextSmall"_L1, 11, false},
        {"CreditTextNormal"_L1, 13, false},
        {"ScreenMessageSmall"_L1, 16, true},
        {"ScreenMessageNormal"_L1, 19, true},
        {"ScreenMessageLarge"_L1, 24, true},
    };
    return kFonts;
}

const ClientFont *findFont(QStringView name)
{
    for (const ClientFont &font : fonts()) {
        if (font.name.compare(name, Qt::CaseInsensitive) == 0)
            return &font;
    }
    return nullptr;
}

} // namespace Dialect
