/*
 * Keeps one colour and mirrors it in the button's icon and tooltip. Clicks reach pick(), which
 * hands an accepted choice to setColor(), the one place that stores, redraws and signals.
 */
#include "colorbutton.h"

#include <QColorDialog>
#include <QPainter>

ColorButton::ColorButton(const QString &dialogTitle, QWidget *parent)
    : QPushButton(parent), m_dialogTitle(dialogTitle)
{
    setIconSize(QSize(36, 14));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, &ColorButton::pick);
    setColor(Qt::white);
}

void ColorButton::setColor(const QColor &color)
{
    // Compared before the store below, since afterwards the two would always match.
    const bool changed = color != m_color;
    m_color = color;
    QPixmap swatch(iconSize());
    swatch.fill(color.isValid() ? color : QColor(Qt::white));
    QPainter p(&swatch);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    p.end();
    setIcon(QIcon(swatch));
    setToolTip(color.name().toUpper());
    if (changed)
        emit colorChanged(color);
}

void ColorButton::pick()
{
    const QColor chosen = QColorDialog::getColor(m_color, this, m_dialogTitle);
    // A cancelled dialog returns an invalid colour, so the old one stays.
    if (chosen.isValid())
        setColor(chosen);
}
