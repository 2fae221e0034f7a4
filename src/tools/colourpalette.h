#pragma once

#include "snippettext.h"

#include <QWidget>

class QGridLayout;

// The drop-down palette of the colour button.
class ColourPalette : public QWidget
{
    Q_OBJECT
public:
    explicit ColourPalette(QWidget *parent = nullptr);

    struct NamedColour {
        const char *name;
        ColourValue value;
    };
    static const QList<NamedColour> &standardColours();

    // Re-reads the user's own colours (those of the colour dialog).
    void refreshUserColours();

Q_SIGNALS:
    void colourChosen(ColourValue colour);
    void otherColoursRequested();

private:
    QWidget *makeSwatchButton(ColourValue colour, const QString &tip);
    QGridLayout *m_userGrid = nullptr;
};
