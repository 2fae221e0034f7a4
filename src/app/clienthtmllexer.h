#pragma once

#include <Qsci/qscilexerhtml.h>

// HTML colouring in which the game client's own tags and attributes (br1,
// edit, combobox, button, action, fore, back...) count as known.
class ClientHtmlLexer : public QsciLexerHTML
{
    Q_OBJECT

public:
    explicit ClientHtmlLexer(QObject *parent = nullptr);

    const char *keywords(int set) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;

    // The styles drawn underlined (Scintilla styles have no strike-out, so an
    // unknown tag is underlined as well as coloured).
    static bool isUnderlined(int style);

    // The text font: the first of Consolas, DejaVu Sans Mono and Liberation
    // Mono the machine has, else its fixed-pitch font; 9 points.
    static QString textFontFamily();
    static constexpr int kTextPointSize = 9;
};
