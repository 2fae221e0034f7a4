#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where a window goes so that windows kept above it (the always-on-top
// preview) do not cover it: frame where it would be, screen the screen's
// area, covering the frames of those windows. The window stays where it is
// when nothing covers it; otherwise it moves, by as little as it can, left
// or right of each covering window, or above or below it, staying on the
// screen. When no place is clear, it moves to the place that leaves the
// least of it covered, its lower right corner (where its buttons are)
// counting first.
QPoint clearPlacement(const QRect &frame, const QRect &screen, const QList<QRect> &covering);
