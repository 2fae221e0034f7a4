#include "colourtoolbutton.h"

#include "colourpalette.h"

#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

ColourToolButton::ColourToolButton(QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("colourButton"));
    setFixedSize(57, 36);
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(28, 22));

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("ColourPaletteMenu"));
    auto *palette = new ColourPalette(m_menu);
    auto *action = new QWidgetAction(m_menu);
    action->setDefaultWidget(palette);
    m_menu->addAction(action);
    setMenu(m_menu);

    connect(m_menu, &QMenu::aboutToShow, palette, &ColourPalette::refreshUserColours);
    connect(palette, &ColourPalette::colourChosen, this, [this](ColourValue colour) {
        m_menu->close();
        setColourValue(colour);
    });
    connect(palette, &ColourPalette::otherColoursRequested, this, [this] {
        m_menu->close();
        chooseOtherColour();
    });
    connect(this, &QToolButton::clicked, this, [this] { Q_EMIT colourClicked(m_colour); });
    refreshFace();
}

void ColourToolButton::setColourValue(ColourValue colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    refreshFace();
    Q_EMIT colourChanged(colour);
}

QString ColourToolButton::colourName(ColourValue colour)
{
    if (colour == kAutomaticColour)
        return QStringLiteral("Automatic");
    if (colour == kNoColour)
        return QStringLiteral("No Color");
    for (const auto &named : ColourPalette::standardColours()) {
        if (named.value == (colour & 0xFFFFFF))
            return QString::fromLatin1(named.name);
    }
    return QLatin1Char('#') + colourCode(colour);
}

void ColourToolButton::chooseOtherColour()
{
    const QColor start(colourRed(m_colour), colourGreen(m_colour), colourBlue(m_colour));
    const QColor chosen = QColorDialog::getColor(start, this, QStringLiteral("Color"));
    if (!chosen.isValid())
        return;
    const ColourValue value = colourValueFromRgb(chosen.red(), chosen.green(), chosen.blue());
    // Remember the colour among the user's own colours unless it is there already.
    int freeSlot = -1;
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        const QColor c = QColorDialog::customColor(i);
        if (c.rgb() == chosen.rgb()) {
            freeSlot = -2;
            break;
        }
        if (freeSlot == -1 && c == QColor(Qt::white))
            freeSlot = i;
    }
    if (freeSlot >= 0)
        QColorDialog::setCustomColor(freeSlot, chosen);
    setColourValue(value);
}

void ColourToolButton::refreshFace()
{
    const QSize size = iconSize();
    QPixmap pixmap(size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(1, size.height() - 8, size.width() - 2, 7);
    // A letter over a bar of the colour, as word processors show font colours.
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRectF(0, 0, size.width(), size.height() - 8), Qt::AlignCenter, QStringLiteral("A"));
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.setBrush(QColor(colourRed(m_colour), colourGreen(m_colour), colourBlue(m_colour)));
    painter.drawRect(bar);
    if (m_colour == kNoColour) {
        painter.setPen(QPen(QColor(0xC0, 0x30, 0x30), 1.2));
        painter.drawLine(bar.bottomLeft(), bar.topRight());
    }
    painter.end();
    setIcon(QIcon(pixmap));
    setToolTip(QStringLiteral("Font color: %1 (click to insert)").arg(colourName(m_colour)));
}
