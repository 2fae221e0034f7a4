/*
 * Keeps a font choice as a family name and a point size, and mirrors both in a sample label. The
 * choice comes in from the caller through setFontChoice() or from the user through pick(), and
 * both end in showFont(). Only pick() emits fontChanged(), so a caller that sets the font gets no
 * signal back.
 */
#include "fontchooser.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

FontChooser::FontChooser(const QString &dialogTitle, const QString &buttonText, QWidget *parent)
    : QWidget(parent), m_dialogTitle(dialogTitle), m_sample(new QLabel(this)),
      m_button(new QPushButton(buttonText, this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sample->setObjectName(QStringLiteral("FontSample"));
    m_sample->setFrameShape(QFrame::StyledPanel);
    m_sample->setMinimumWidth(180);
    m_sample->setMinimumHeight(28);
    m_button->setObjectName(QStringLiteral("FontButton"));
    layout->addWidget(m_sample, 1);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &FontChooser::pick);
}

void FontChooser::setFontChoice(const QString &family, int pointSize)
{
    m_family = family;
    m_size = pointSize;
    showFont();
}

void FontChooser::showFont()
{
    QFont f(m_family);
    // QFont accepts only sizes above zero; otherwise the sample keeps the default size.
    if (m_size > 0)
        f.setPointSize(m_size);
    m_sample->setFont(f);
    m_sample->setText(tr("%1, %2 pt").arg(m_family).arg(m_size));
}

void FontChooser::pick()
{
    QFont current(m_family);
    if (m_size > 0)
        current.setPointSize(m_size);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, current, this, m_dialogTitle);
    // Cancel leaves the family and size untouched and emits nothing.
    if (!ok)
        return;
    m_family = chosen.family();
    // pointSize() is -1 for a font sized in pixels; the previous size then stays.
    if (chosen.pointSize() > 0)
        m_size = chosen.pointSize();
    showFont();
    emit fontChanged();
}
