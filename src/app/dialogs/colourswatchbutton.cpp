/*
 * Shows a stored colour as a small framed icon on the button. A click runs pick(), and both the
 * user's choice and a caller's value pass through setColour(), which signals only real changes.
 */
#include "colourswatchbutton.h"

#include <QColorDialog>
#include <QPainter>

ColourSwatchButton::ColourSwatchButton(const QString &dialogTitle, QWidget *parent)
    : QPushButton(parent), m_dialogTitle(dialogTitle)
{
    setIconSize(QSize(36, 14));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, &ColourSwatchButton::pick);
    setColour(Qt::white);
}

void ColourSwatchButton::setColour(const QColor &colour)
{
    const bool changed = colour != m_colour;
    m_colour = colour;
    QPixmap swatch(iconSize());
    swatch.fill(colour.isValid() ? colour : QColor(Qt::white));
    QPainter p(&swatch);
    p.setPen(QColor(0x60, 0x60, 0x60));
    // Less one pixel each way, the one-pixel outline of a 36 by 14 swatch stays inside the pixmap.
    p.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    p.end();
    setIcon(QIcon(swatch));
    setToolTip(colour.name().toUpper());
    if (changed)
        emit colourChanged(colour);
}

void ColourSwatchButton::pick()
{
    const QColor chosen = QColorDialog::getColor(m_colour, this, m_dialogTitle);
    if (chosen.isValid())
        setColour(chosen);
}
