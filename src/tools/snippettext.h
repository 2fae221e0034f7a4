#pragma once

#include <QString>

// Texts of the snippet commands of the Insert/Make menu and the toolbar
// colour button. The main window hands each text to the editor's
// replace-selection operation.

// A colour as the toolbar colour button holds it: bits 0-7 red, 8-15 green,
// 16-23 blue; bits 24-31 flag the palette's special entries and take no part
// in the colour code. Note: this is NOT Qt's QRgb, whose low byte is blue.
using ColourValue = quint32;

// "Automatic": all three colour bytes 0.
inline constexpr ColourValue kAutomaticColour = 0x20000000u;
// "No Color": all three colour bytes 255.
inline constexpr ColourValue kNoColour = 0x1FFFFFFFu;

ColourValue colourValueFromRgb(int red, int green, int blue);
int colourRed(ColourValue colour);
int colourGreen(ColourValue colour);
int colourBlue(ColourValue colour);

// Six upper-case hexadecimal digits, red then green then blue: FF8000.
QString colourCode(ColourValue colour);

// Number of characters of a selection as the editor reports it: every line
// break (CR LF, lone CR or lone LF) counts as two.
int selectionLengthOf(const QString &selectedText);

// The colour command: the bare colour code when nothing or exactly six
// characters are selected, otherwise the selection wrapped in a font tag.
QString colourCommandText(const QString &selectedText, int selectionLength, ColourValue colour);

// "Center": the selection between <center> and </center>.
QString centerText(const QString &selectedText);

// The three "Next line" commands.
QString nextLineReturnText(); // a single CR
QString nextLineBr1Text();    // <br1>
QString nextLineBrText();     // <br>
