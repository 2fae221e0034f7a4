#pragma once

#include <QLatin1StringView>
#include <QStringView>
#include <span>

// The fonts a page may name in <font name="...">. Pages without a name use
// the client's default font, which the preview draws as Tahoma 9pt.
namespace Dialect {

std::span<const QLatin1StringView> fontNames();
// Whether the client knows the font, named in any letter case.
bool isFontName(QStringView name);

// The caption of a window's title strip: bold, this many pixels high.
inline constexpr int kWindowTitlePixelSize = 11;

} // namespace Dialect
