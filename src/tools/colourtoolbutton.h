#pragma once

#include "snippettext.h"

#include <QToolButton>

class QMenu;

// The toolbar colour button: its face shows the selected colour and runs the
// colour command (colourClicked); its arrow opens a palette with the standard
// colours, the user's own colours, "Automatic", "No Color" and
// "Other Colors...". Choosing in the palette only changes the selection.
class ColourToolButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ColourToolButton(QWidget *parent = nullptr);

    ColourValue colourValue() const { return m_colour; }
    void setColourValue(ColourValue colour);

    // The palette's name for a colour: "Automatic", "No Color", a standard
    // colour's name, or #RRGGBB.
    static QString colourName(ColourValue colour);

    QMenu *paletteMenu() const { return m_menu; }

Q_SIGNALS:
    // The face was clicked: run the colour command with this colour.
    void colourClicked(ColourValue colour);
    void colourChanged(ColourValue colour);

private:
    void chooseOtherColour();
    void refreshFace();

    ColourValue m_colour = kAutomaticColour;
    QMenu *m_menu = nullptr;
};
