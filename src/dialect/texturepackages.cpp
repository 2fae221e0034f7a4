#include "texturepackages.h"

namespace Dialect {

using namespace Qt::StringLiterals;

std::span<const TexturePackage> texturePackages()
{
    static constexpr TexturePackage kPackages[] = {
        {"br_cashtex"_L1, ""_L1, true, {}},
        {"branchsys"_L1, ""_L1, true, {}},
        {"L2UI_CH3"_L1, "l2ui_ch3/"_L1, true, "L2UI_CH3"_L1},
        {"icon"_L1, "icon/"_L1, true, "icon"_L1},
        {"L2UI"_L1, "l2ui/"_L1, true, "L2UI"_L1},
        {"L2UI_CT1"_L1, "l2ui_ct1/"_L1, true, "L2UI_CT1"_L1},
        {"Crest"_L1, "crests/"_L1, true, "Crests"_L1},
        {"sek"_L1, "sek/"_L1, false, "sek"_L1},
        // The client's font pictures: known to the client, none shipped.
        {"L2Font-e"_L1, "l2font-e/"_L1, false, {}},
    };
    return kPackages;
}

const TexturePackage *findTexturePackage(QStringView name)
{
    for (const TexturePackage &package : texturePackages()) {
        if (package.name.compare(name, Qt::CaseInsensitive) == 0)
            return &package;
    }
    return nullptr;
}

QStringView texturePackageOf(QStringView texture)
{
    const qsizetype dot = texture.indexOf(u'.');
    return dot < 0 ? QStringView() : texture.first(dot);
}

} // namespace Dialect
