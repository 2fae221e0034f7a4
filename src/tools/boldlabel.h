#pragma once

#include <QFont>
#include <QLabel>

// A bold label, optionally larger by pointDelta points: the headings of the
// tool windows.
inline QLabel *boldLabel(const QString &text, int pointDelta = 0)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    if (pointDelta)
        font.setPointSize(font.pointSize() + pointDelta);
    label->setFont(font);
    return label;
}
