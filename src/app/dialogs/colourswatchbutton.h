#pragma once

#include <QColor>
#include <QPushButton>

// A setting's colour: a push button showing it as a swatch; a click picks
// another colour in the colour dialog.
class ColourSwatchButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ColourSwatchButton(const QString &dialogTitle, QWidget *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);

signals:
    void colourChanged(const QColor &colour);

private:
    void pick();
    QString m_dialogTitle;
    QColor m_colour;
};
