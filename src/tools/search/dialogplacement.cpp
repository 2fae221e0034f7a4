/*
 * Pure arithmetic on screen rectangles: both functions return the top-left corner for a dialog and
 * leave the moving to the caller.
 */
#include "dialogplacement.h"

#include <cmath>

QPoint searchDialogPosition(const QRect &mainWindowFrame, const QSize &dialogFrame)
{
    return QPoint(mainWindowFrame.x() + mainWindowFrame.width() - dialogFrame.width() - 32,
                  mainWindowFrame.y() + mainWindowFrame.height() - dialogFrame.height() - 48);
}

QPoint confirmDialogPosition(const QRect &area, int x, int y1, int y2, const QSize &dialogFrame)
{
    const int w = dialogFrame.width();
    const int h = dialogFrame.height();
    const int rw = area.width();
    const int rh = area.height();
    const int areaRight = area.x() + rw; // first pixel past the area

    int left;
    // An area 200 wide at x 100 and a dialog 328 wide give 100 - 64 = 36: 64 pixels stick out on
    // each side.
    if (rw <= w)
        left = area.x() - (w - rw) / 2;
    else if (x + w > areaRight)
        left = areaRight - w;
    else
        left = x;

    const int lowerThird = area.y() + int(std::lround(rh * 2.0 / 3.0));
    const int top = y2 > lowerThird ? y1 - h - 4 : y2 + 4;
    return QPoint(left, top);
}
