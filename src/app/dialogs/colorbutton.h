#pragma once

#include <QColor>
#include <QPushButton>

// A push button showing a colour swatch; a click picks another colour in the
// colour dialog.
class ColorButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ColorButton(const QString &dialogTitle, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

signals:
    void colorChanged(const QColor &color);

private:
    void pick();
    QString m_dialogTitle;
    QColor m_color;
};
