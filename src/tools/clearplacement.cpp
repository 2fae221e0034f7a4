#include "clearplacement.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kGap = 8;

qint64 area(const QRect &r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// How much of frame the covering windows hide: the lower right quarter,
// where the buttons are, first; then the rest.
std::pair<qint64, qint64> coveredAt(const QRect &frame, const QList<QRect> &covering)
{
    const QRect corner(frame.center(), frame.bottomRight());
    qint64 corners = 0, all = 0;
    for (const QRect &c : covering) {
        corners += area(corner.intersected(c));
        all += area(frame.intersected(c));
    }
    return {corners, all};
}

QPoint keptOnScreen(QPoint at, const QSize &size, const QRect &screen)
{
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return at;
}

} // namespace

QPoint clearPlacement(const QRect &frame, const QRect &screen, const QList<QRect> &covering)
{
    if (coveredAt(frame, covering).second == 0)
        return frame.topLeft();
    // Candidates beside each covering window, on the screen.
    QList<QPoint> candidates;
    for (const QRect &c : covering) {
        candidates << QPoint(c.left() - kGap - frame.width(), frame.top())
                   << QPoint(c.right() + 1 + kGap, frame.top())
                   << QPoint(frame.left(), c.top() - kGap - frame.height())
                   << QPoint(frame.left(), c.bottom() + 1 + kGap);
    }
    QPoint best = frame.topLeft();
    std::pair<qint64, qint64> bestCover = coveredAt(frame, covering);
    qint64 bestDistance = 0;
    for (const QPoint &candidate : std::as_const(candidates)) {
        const QPoint at = keptOnScreen(candidate, frame.size(), screen);
        const QRect moved(at, frame.size());
        const auto cover = coveredAt(moved, covering);
        const qint64 distance = (at - frame.topLeft()).manhattanLength();
        if (cover < bestCover || (cover == bestCover && distance < bestDistance)) {
            best = at;
            bestCover = cover;
            bestDistance = distance;
        }
    }
    return best;
}
