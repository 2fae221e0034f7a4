#pragma once

#include <QLatin1StringView>
#include <QStringView>
#include <span>

// Client textures are named package.name ("l2ui.SquareGray", and with a group
// "l2ui_ct1.button.button_df_small"). This is the table of the packages that
// pages use: where the program's img folder keeps each one's pictures, which
// of them the preview's transform maps to picture files, and which the
// gallery lists, in the order the transform maps them.
namespace Dialect {

struct TexturePackage {
    QLatin1StringView name;   // as pages usually write it
    QLatin1StringView folder; // below img/: "l2ui/" (name.png inside), or "" for
                              // files named package.name.png directly in img/
    // The transform maps "package. in a page to the picture files below
    // img/ (its mapping predates the packages added later).
    bool mappedByTransform;
    // The gallery's entry for the folder of the program's own pictures;
    // empty: the program ships none in a folder of their own.
    QLatin1StringView galleryEntry;
};

std::span<const TexturePackage> texturePackages();
const TexturePackage *findTexturePackage(QStringView name);

// The package part of a texture name ("l2ui" of "l2ui.SquareGray"); empty when
// the value holds no dot.
QStringView texturePackageOf(QStringView texture);

} // namespace Dialect
