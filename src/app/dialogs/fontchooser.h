#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Shows a font as "Family, size pt" in that font, with a button that opens
// the font dialog. The family is kept as given until the user picks another,
// so a font that is not installed survives a visit to the dialog.
class FontChooser : public QWidget
{
    Q_OBJECT

public:
    FontChooser(const QString &dialogTitle, const QString &buttonText, QWidget *parent = nullptr);

    QString family() const { return m_family; }
    int pointSize() const { return m_size; }
    void setFontChoice(const QString &family, int pointSize);

signals:
    void fontChanged();

private:
    void pick();
    void showFont();
    QString m_dialogTitle;
    QString m_family;
    int m_size = 9;
    QLabel *m_sample;
    QPushButton *m_button;
};
