#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the search and replace dialogs open: their right edge 32 pixels left
// of the main window's right edge and their bottom edge 48 pixels above its
// bottom edge (outer frames, screen pixels).
QPoint searchDialogPosition(const QRect &mainWindowFrame, const QSize &dialogFrame);

// Where the replace confirmation goes, beside the occurrence: x and the line's
// top y1 and bottom y2 in screen pixels, area the main window's client area on
// the screen. Horizontally it starts at x but stays inside the area, or is
// centred on an area narrower than itself; it sits 4 pixels above the line
// when the line's bottom is in the lower third of the area, else 4 pixels
// below it.
QPoint confirmDialogPosition(const QRect &area, int x, int y1, int y2, const QSize &dialogFrame);
