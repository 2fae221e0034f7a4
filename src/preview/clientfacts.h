#pragma once

#include <QLatin1StringView>

// What the game client draws that a page does not say: its named fonts, its
// LEVEL colour and the height of one text line. One table, so that the look
// step and its tests read the same facts.
namespace ClientFacts {

// The colour that color="LEVEL" (any spelling the client accepts) stands for.
inline constexpr char kLevelColor[] = "#FFFF00";

// The height of one line of the client's 9 pt text, in pixels; each <br> adds
// one such line.
inline constexpr int kLineHeight = 16;

struct NamedFont {
    QLatin1StringView name; // as pages write it in <font name="...">, any letter case
    int pixelSize;
    bool bold;
};

// The client's font names with the size and weight it draws them in.
inline constexpr NamedFont kNamedFonts[] = {
    {QLatin1StringView("hs8"), 11, false},
    {QLatin1StringView("hs9"), 12, false},
    {QLatin1StringView("hs10"), 13, false},
    {QLatin1StringView("hs11"), 15, false},
    {QLatin1StringView("hs12"), 16, true},
    {QLatin1StringView("hs13"), 17, true},
    {QLatin1StringView("hs14"), 19, true},
    {QLatin1StringView("hs15"), 20, true},
    {QLatin1StringView("hs16"), 21, true},
    {QLatin1StringView("__SystemEditBoxFont"), 12, false},
    {QLatin1StringView("ChatFont"), 12, false},
    {QLatin1StringView("GameDefault"), 12, false},
    {QLatin1StringView("CreditTextSmall"), 11, false},
    {QLatin1StringView("CreditTextNormal"), 13, false},
    {QLatin1StringView("ScreenMessageSmall"), 16, true},
    {QLatin1StringView("ScreenMessageNormal"), 19, true},
    {QLatin1StringView("ScreenMessageLarge"), 24, true},
};

} // namespace ClientFacts
