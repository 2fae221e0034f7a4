#pragma once

#include <QLatin1StringView>
#include <QStringView>
#include <span>

// The fonts a page may name in <font name="...">, with the size and weight
// the client draws them in. Pages without a name use the client's default
// font, which the preview draws as Tahoma 9pt.
namespace Dialect {

struct ClientFont {
    QLatin1StringView name; // as pages write it, read in any letter case
    int pixelSize;
    bool bold;
};

std::span<const ClientFont> fonts();
// nullptr when the client has no font of that name (in any letter case).
const ClientFont *findFont(QStringView name);
inline bool isFontName(QStringView name)
{
    return findFont(name) != nullptr;
}

// The height of one line of the client's 9 pt text, in pixels; each <br>
// adds one such line.
inline constexpr int kLineHeight = 16;

// The caption of a window's title strip: bold, this many pixels high.
inline constexpr int kWindowTitlePixelSize = 11;

} // namespace Dialect
