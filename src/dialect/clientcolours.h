#pragma once

#include <QLatin1StringView>
#include <QStringView>
#include <span>

// How the client reads a colour value (color=, bgcolor=): six hexadecimal
// digits RRGGBB without a number sign, or one of its named colours. Names are
// read in any letter case.
namespace Dialect {

struct NamedColour {
    QLatin1StringView name; // as pages write it: "LEVEL"
    unsigned rgb;           // the colour the preview shows for it
};

std::span<const NamedColour> namedColours();

// Colours the client draws with where a page names none.
inline constexpr unsigned kTextRgb = 0xDCDCDC;        // plain text (a light grey, not white)
inline constexpr unsigned kTableBorderRgb = 0xDCDCDC; // border=N: N flat one-pixel lines, table and cells
inline constexpr unsigned kWindowTitleRgb = 0xE8DEC2; // the caption in a window's title strip
inline constexpr unsigned kPageBackgroundRgb = 0x1C1B17; // behind a page's text, where the page sets none
const NamedColour *findNamedColour(QStringView name);

enum class ColourReading {
    Valid,       // RRGGBB or a named colour
    NumberSign,  // #RRGGBB: the client does not read the number sign
    UnknownName, // a word that is not one of the client's colours (white, red)
    Malformed,   // anything else (five digits, 12345G)
};

ColourReading readColour(QStringView value, unsigned *rgb = nullptr);

} // namespace Dialect
