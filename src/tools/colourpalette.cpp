#include "colourpalette.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr ColourValue rgb(int r, int g, int b)
{
    return ColourValue(r) | ColourValue(g) << 8 | ColourValue(b) << 16;
}

QColor toQColor(ColourValue value)
{
    return QColor(colourRed(value), colourGreen(value), colourBlue(value));
}

QIcon swatchIcon(ColourValue value, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(toQColor(value));
    painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

QPushButton *wideButton(const QString &text, ColourValue swatch, bool withSwatch)
{
    auto *button = new QPushButton(text);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 6px;"));
    if (withSwatch) {
        button->setIcon(swatchIcon(swatch, QSize(14, 14)));
        button->setIconSize(QSize(14, 14));
    }
    return button;
}
} // namespace

const QList<ColourPalette::NamedColour> &ColourPalette::standardColours()
{
    static const QList<NamedColour> colours = {
        {"Black", rgb(0x00, 0x00, 0x00)},
        {"Brown", rgb(0x99, 0x33, 0x00)},
        {"Olive Green", rgb(0x33, 0x33, 0x00)},
        {"Dark Green", rgb(0x00, 0x33, 0x00)},
        {"Dark Teal", rgb(0x00, 0x33, 0x66)},
        {"Dark Blue", rgb(0x00, 0x00, 0x80)},
        {"Indigo", rgb(0x33, 0x33, 0x99)},
        {"Gray-80%", rgb(0x33, 0x33, 0x33)},
        {"Dark Red", rgb(0x80, 0x00, 0x00)},
        {"Orange", rgb(0xFF, 0x66, 0x00)},
        {"Dark Yellow", rgb(0x80, 0x80, 0x00)},
        {"Green", rgb(0x00, 0x80, 0x00)},
        {"Teal", rgb(0x00, 0x80, 0x80)},
        {"Blue", rgb(0x00, 0x00, 0xFF)},
        {"Blue-Gray", rgb(0x66, 0x66, 0x99)},
        {"Gray-50%", rgb(0x80, 0x80, 0x80)},
        {"Red", rgb(0xFF, 0x00, 0x00)},
        {"Light Orange", rgb(0xFF, 0x99, 0x00)},
        {"Lime", rgb(0x99, 0xCC, 0x00)},
        {"Sea Green", rgb(0x33, 0x99, 0x66)},
        {"Aqua", rgb(0x33, 0xCC, 0xCC)},
        {"Light Blue", rgb(0x33, 0x66, 0xFF)},
        {"Violet", rgb(0x80, 0x00, 0x80)},
        {"Gray-40%", rgb(0x96, 0x96, 0x96)},
        {"Pink", rgb(0xFF, 0x00, 0xFF)},
        {"Gold", rgb(0xFF, 0xCC, 0x00)},
        {"Yellow", rgb(0xFF, 0xFF, 0x00)},
        {"Bright Green", rgb(0x00, 0xFF, 0x00)},
        {"Turquoise", rgb(0x00, 0xFF, 0xFF)},
        {"Sky Blue", rgb(0x00, 0xCC, 0xFF)},
        {"Plum", rgb(0x99, 0x33, 0x66)},
        {"Gray-25%", rgb(0xC0, 0xC0, 0xC0)},
        {"Rose", rgb(0xFF, 0x99, 0xCC)},
        {"Tan", rgb(0xFF, 0xCC, 0x99)},
        {"Light Yellow", rgb(0xFF, 0xFF, 0x99)},
        {"Light Green", rgb(0xCC, 0xFF, 0xCC)},
        {"Light Turquoise", rgb(0xCC, 0xFF, 0xFF)},
        {"Pale Blue", rgb(0x99, 0xCC, 0xFF)},
        {"Lavender", rgb(0xCC, 0x99, 0xFF)},
        {"White", rgb(0xFF, 0xFF, 0xFF)},
    };
    return colours;
}

ColourPalette::ColourPalette(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    auto *automatic = wideButton(QStringLiteral("Automatic"), kAutomaticColour, true);
    automatic->setObjectName(QStringLiteral("AutomaticButton"));
    connect(automatic, &QPushButton::clicked, this, [this] { Q_EMIT colourChosen(kAutomaticColour); });
    layout->addWidget(automatic);

    auto *standard = new QGridLayout;
    standard->setSpacing(2);
    const auto &colours = standardColours();
    for (int i = 0; i < colours.size(); ++i)
        standard->addWidget(makeSwatchButton(colours[i].value, QString::fromLatin1(colours[i].name)), i / 8,
                            i % 8);
    layout->addLayout(standard);

    auto *userLabel = new QLabel(QStringLiteral("User colours"));
    userLabel->setStyleSheet(QStringLiteral("color: palette(mid); padding-top: 2px;"));
    layout->addWidget(userLabel);
    m_userGrid = new QGridLayout;
    m_userGrid->setSpacing(2);
    layout->addLayout(m_userGrid);
    refreshUserColours();

    auto *none = wideButton(QStringLiteral("No Color"), kNoColour, true);
    none->setObjectName(QStringLiteral("NoColourButton"));
    connect(none, &QPushButton::clicked, this, [this] { Q_EMIT colourChosen(kNoColour); });
    layout->addWidget(none);

    auto *other = wideButton(QStringLiteral("Other Colors..."), 0, false);
    other->setObjectName(QStringLiteral("OtherColoursButton"));
    connect(other, &QPushButton::clicked, this, &ColourPalette::otherColoursRequested);
    layout->addWidget(other);
}

QWidget *ColourPalette::makeSwatchButton(ColourValue colour, const QString &tip)
{
    auto *button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(swatchIcon(colour, QSize(14, 14)));
    button->setIconSize(QSize(14, 14));
    button->setFixedSize(20, 20);
    button->setToolTip(tip);
    connect(button, &QToolButton::clicked, this, [this, colour] { Q_EMIT colourChosen(colour); });
    return button;
}

void ColourPalette::refreshUserColours()
{
    while (QLayoutItem *item = m_userGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const int count = QColorDialog::customCount();
    for (int i = 0; i < count; ++i) {
        const QColor c = QColorDialog::customColor(i);
        const ColourValue value = colourValueFromRgb(c.red(), c.green(), c.blue());
        m_userGrid->addWidget(
            makeSwatchButton(value, QStringLiteral("User colour %1 (#%2)").arg(i + 1).arg(colourCode(value))),
            i / 8, i % 8);
    }
}
