#include "todoicons.h"

#include "todo/todoentry.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap canvas(int w, int h)
{
    QPixmap pm(w, h);
    // A pixmap created by size holds undefined pixels, so it must be cleared before the shapes are
    // painted over it.
    pm.fill(Qt::transparent);
    return pm;
}

QIcon lowIcon()
{
    QPixmap pm = canvas(11, 14);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0, 64, 128);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawRect(QRectF(3.5, 1, 4, 6));
    QPainterPath head;
    // The head starts at y 6.5 while the shaft ends at y 7; the half-pixel overlap hides the seam
    // that antialiasing would show.
    head.moveTo(0.5, 6.5);
    head.lineTo(10.5, 6.5);
    head.lineTo(5.5, 12.5);
    head.closeSubpath();
    p.drawPath(head);
    return QIcon(pm);
}

QIcon highIcon()
{
    QPixmap pm = canvas(11, 14);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 0, 0));
    QPainterPath bar;
    bar.moveTo(3, 1);
    bar.lineTo(8, 1);
    bar.lineTo(6.5, 9);
    bar.lineTo(4.5, 9);
    bar.closeSubpath();
    p.drawPath(bar);
    // The bar ends at y 9 and the dot spans y 10 to 14, so one clear pixel separates them and the
    // dot ends at the lower edge of the canvas.
    p.drawEllipse(QRectF(3.5, 10, 4, 4));
    return QIcon(pm);
}

QIcon warningIcon()
{
    QPixmap pm = canvas(11, 14);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tri;
    tri.moveTo(5.5, 1.5);
    tri.lineTo(10.5, 12.5);
    tri.lineTo(0.5, 12.5);
    tri.closeSubpath();
    p.setPen(QPen(QColor(150, 100, 0), 1));
    p.setBrush(QColor(255, 200, 40));
    p.drawPath(tri);
    p.setPen(QPen(Qt::black, 1.4));
    p.drawLine(QPointF(5.5, 5), QPointF(5.5, 8.5));
    // A point is as large as the pen is wide, here 1.4. The default square cap lengthens the
    // stroke above by 0.7, to y 9.2, and the dot starts at 10, so a gap remains.
    p.drawPoint(QPointF(5.5, 10.7));
    return QIcon(pm);
}

QIcon toolIcon(TodoIcons::Tool which)
{
    QPixmap pm = canvas(16, 16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case TodoIcons::Tool::Add:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 150, 40));
        p.drawRect(QRectF(6.5, 2, 3, 12));
        p.drawRect(QRectF(2, 6.5, 12, 3));
        break;
    case TodoIcons::Tool::Edit: {
        // The pencil is drawn upright around the origin, then turned 45 degrees clockwise about
        // the centre of the icon. Its tip at (0, 7) lands near (3, 13), the lower left.
        p.translate(8, 8);
        p.rotate(45);
        p.setPen(QPen(QColor(90, 60, 20), 1));
        p.setBrush(QColor(240, 190, 60));
        p.drawRect(QRectF(-2, -7, 4, 10));
        QPainterPath tip;
        tip.moveTo(-2, 3);
        tip.lineTo(2, 3);
        tip.lineTo(0, 7);
        tip.closeSubpath();
        p.setBrush(QColor(60, 60, 60));
        p.drawPath(tip);
        break;
    }
    case TodoIcons::Tool::Remove:
        p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case TodoIcons::Tool::Refresh: {
        p.setPen(QPen(QColor(30, 110, 190), 2));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc runs from the top over the left and the bottom to the right, leaving the upper right
        // quarter open for the arrow head at the top.
        p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
        QPainterPath head;
        head.moveTo(8, 0.5);
        head.lineTo(12, 3);
        head.lineTo(8, 5.5);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 110, 190));
        p.drawPath(head);
        break;
    }
    case TodoIcons::Tool::Goto: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 130, 60));
        p.drawRect(QRectF(2, 6, 7, 4));
        QPainterPath head;
        head.moveTo(8, 2);
        head.lineTo(14, 8);
        head.lineTo(8, 14);
        head.closeSubpath();
        p.drawPath(head);
        break;
    }
    case TodoIcons::Tool::Options:
        p.setPen(QPen(QColor(90, 90, 90), 2.2));
        for (int i = 0; i < 4; ++i) {
            // Four lines through the centre, 45 degrees apart, give eight spokes. Without save()
            // and restore() the moves and turns would add up from one pass to the next.
            p.save();
            p.translate(8, 8);
            p.rotate(45 * i);
            p.drawLine(QPointF(0, -7), QPointF(0, 7));
            p.restore();
        }
        p.setBrush(QColor(200, 200, 200));
        p.setPen(QPen(QColor(90, 90, 90), 1.2));
        // Drawn last, so that the disc covers the crossing of the spokes.
        p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
        break;
    case TodoIcons::Tool::AutoPos:
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(QColor(30, 110, 190));
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        p.setPen(QPen(QColor(30, 130, 60), 1.5));
        p.drawLine(QPointF(4, 10), QPointF(11, 10));
        break;
    }
    return QIcon(pm);
}

} // namespace

namespace TodoIcons {

QIcon priority(int priority)
{
    if (priority == TodoPriority::Low)
        return lowIcon();
    if (priority == TodoPriority::High)
        return highIcon();
    // Values outside the known priorities also end here, so the caller gets a null icon for them.
    return QIcon();
}

QIcon unreadable()
{
    return warningIcon();
}

QIcon tool(Tool which)
{
    return toolIcon(which);
}

} // namespace TodoIcons
