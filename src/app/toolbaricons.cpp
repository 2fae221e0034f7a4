#include "toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kInk(0x33, 0x44, 0x55);
const QColor kPaper(0xFD, 0xFD, 0xF8);
const QColor kBlue(0x2F, 0x6F, 0xB5);
const QColor kGold(0xD8, 0xA0, 0x30);
const QColor kGreen(0x3C, 0x9A, 0x4A);
const QColor kRed(0xC8, 0x3C, 0x32);

void page(QPainter &p, QRectF r)
{
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 5, r.top());
    path.lineTo(r.right(), r.top() + 5);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 5, r.top()), QPointF(r.right() - 5, r.top() + 5));
    p.drawLine(QPointF(r.right() - 5, r.top() + 5), QPointF(r.right(), r.top() + 5));
}

void textLines(QPainter &p, QRectF r, int n)
{
    p.setPen(QPen(QColor(0x99, 0xA8, 0xB8), 1.2));
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(r.left() + 3, r.top() + 8 + i * 3.5), QPointF(r.right() - 3, r.top() + 8 + i * 3.5));
}

void disk(QPainter &p, QRectF r, QColor body)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(body);
    p.drawRoundedRect(r, 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.left() + 4, r.top() + 1, r.width() - 8, r.height() * 0.35));
    p.setBrush(QColor(0xC8, 0xCE, 0xD6));
    p.drawRect(QRectF(r.left() + 5, r.bottom() - r.height() * 0.38, r.width() - 10, r.height() * 0.38 - 1));
}

void magnifier(QPainter &p, QPointF c, double radius)
{
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(radius * 0.7, radius * 0.7), c + QPointF(radius * 1.8, radius * 1.8));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(0xCF, 0xE6, 0xFA));
    p.drawEllipse(c, radius, radius);
}

void arrow(QPainter &p, QPointF from, QPointF to, QColor color)
{
    p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::hypot((to - from).x(), (to - from).y());
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - d * 4 + n * 3.5);
    p.drawLine(to, to - d * 4 - n * 3.5);
}

void windowFrame(QPainter &p, QRectF r, bool board)
{
    p.setPen(QPen(QColor(0x8A, 0x7A, 0x5A), 1.2));
    p.setBrush(QColor(0x26, 0x24, 0x1E));
    p.drawRoundedRect(r, 2, 2);
    p.fillRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, 4), QColor(0x6B, 0x5B, 0x3B));
    p.setPen(QPen(QColor(0xE8, 0xDC, 0xB8), 1));
    const int rows = board ? 3 : 4;
    for (int i = 0; i < rows; ++i)
        p.drawLine(QPointF(r.left() + 3, r.top() + 8 + i * 3), QPointF(r.right() - 3 - (i % 2) * 4, r.top() + 8 + i * 3));
    if (board) {
        p.fillRect(QRectF(r.left() + 3, r.bottom() - 5, 5, 3), kGold);
        p.fillRect(QRectF(r.left() + 9, r.bottom() - 5, 5, 3), kGold);
    }
}

QPixmap draw(const QString &name)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == "new") {
        page(p, QRectF(5, 2, 14, 19));
        p.setPen(QPen(kGold, 1.6));
        p.drawLine(QPointF(17, 15), QPointF(17, 22));
        p.drawLine(QPointF(13.5, 18.5), QPointF(20.5, 18.5));
    } else if (name == "neweditor") {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(0xDD, 0xE6, 0xF0));
        p.drawRect(QRectF(1.5, 3.5, 16, 13));
        p.fillRect(QRectF(2, 4, 15, 3), kBlue);
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 7.5, 16, 13));
        p.fillRect(QRectF(7, 8, 15, 3), kBlue);
        p.setPen(QPen(kGreen, 1.8));
        p.drawLine(QPointF(14.5, 13), QPointF(14.5, 19));
        p.drawLine(QPointF(11.5, 16), QPointF(17.5, 16));
    } else if (name == "open") {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(0xE8, 0xC0, 0x60));
        p.drawRect(QRectF(2, 6, 18, 14));
        p.setBrush(QColor(0xF6, 0xD8, 0x80));
        QPolygonF front({QPointF(4, 11), QPointF(22, 11), QPointF(20, 20), QPointF(2, 20)});
        p.drawPolygon(front);
        arrow(p, QPointF(13, 9), QPointF(19, 3), kGreen);
    } else if (name == "save") {
        disk(p, QRectF(3, 3, 18, 18), kBlue);
    } else if (name == "saveas") {
        disk(p, QRectF(2, 2, 16, 16), kBlue);
        p.setPen(QPen(kInk, 1));
        p.setBrush(kGold);
        QPolygonF pencil({QPointF(13, 22), QPointF(14, 18), QPointF(21, 11), QPointF(23, 13), QPointF(16, 20)});
        p.drawPolygon(pencil);
    } else if (name == "cut") {
        p.setPen(QPen(kInk, 1.6));
        p.drawLine(QPointF(8, 3), QPointF(15, 15));
        p.drawLine(QPointF(16, 3), QPointF(9, 15));
        p.setPen(QPen(kRed, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(7.5, 18), 3.2, 3.2);
        p.drawEllipse(QPointF(16.5, 18), 3.2, 3.2);
    } else if (name == "copy") {
        page(p, QRectF(3, 2, 12, 15));
        textLines(p, QRectF(3, 2, 12, 15), 2);
        page(p, QRectF(9, 7, 12, 15));
        textLines(p, QRectF(9, 7, 12, 15), 3);
    } else if (name == "paste") {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(0xB8, 0x8A, 0x50));
        p.drawRoundedRect(QRectF(3, 4, 15, 18), 2, 2);
        p.setBrush(QColor(0xC8, 0xCE, 0xD6));
        p.drawRoundedRect(QRectF(7, 2, 7, 4), 1, 1);
        page(p, QRectF(10, 9, 11, 13));
        textLines(p, QRectF(10, 9, 11, 13), 3);
    } else if (name == "all") {
        page(p, QRectF(4, 2, 16, 20));
        p.fillRect(QRectF(6.5, 7, 11, 11), QColor(0x8C, 0xB8, 0xE8));
        p.setPen(QPen(kBlue, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(6.5, 7, 11, 11));
    } else if (name == "find") {
        page(p, QRectF(3, 2, 14, 18));
        textLines(p, QRectF(3, 2, 14, 18), 3);
        magnifier(p, QPointF(14, 13), 4.5);
    } else if (name == "next") {
        magnifier(p, QPointF(9, 9), 5);
        arrow(p, QPointF(13, 20), QPointF(22, 20), kGreen);
    } else if (name == "prev") {
        magnifier(p, QPointF(13, 9), 5);
        arrow(p, QPointF(11, 20), QPointF(2, 20), kGreen);
    } else if (name == "replace") {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(0xFF, 0xE4, 0xA0));
        p.drawRect(QRectF(2, 3, 9, 7));
        p.setBrush(QColor(0xC8, 0xF0, 0xC8));
        p.drawRect(QRectF(13, 14, 9, 7));
        arrow(p, QPointF(7, 12), QPointF(11, 18), kBlue);
        arrow(p, QPointF(17, 11), QPointF(13, 5), kBlue);
    } else if (name == "chat") {
        windowFrame(p, QRectF(4, 1.5, 16, 21), false);
    } else if (name == "community") {
        windowFrame(p, QRectF(1.5, 3.5, 21, 17), true);
    } else if (name == "todo") {
        page(p, QRectF(4, 2, 16, 20));
        p.setPen(QPen(kGreen, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(7, 8), QPointF(9, 10), QPointF(12, 6)}));
        p.drawPolyline(QPolygonF({QPointF(7, 15), QPointF(9, 17), QPointF(12, 13)}));
        p.setPen(QPen(QColor(0x99, 0xA8, 0xB8), 1.4));
        p.drawLine(QPointF(13.5, 8.5), QPointF(18, 8.5));
        p.drawLine(QPointF(13.5, 15.5), QPointF(18, 15.5));
    } else if (name == "image") {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(0xBF, 0xE0, 0xF8));
        p.drawRect(QRectF(2.5, 4.5, 19, 15));
        p.setBrush(kGreen);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(3, 19), QPointF(9, 11), QPointF(14, 17), QPointF(17, 14), QPointF(21, 19)}));
        p.setBrush(kGold);
        p.drawEllipse(QPointF(16, 9), 2.2, 2.2);
    }
    return pm;
}

} // namespace

QIcon toolbarIcon(const QString &name)
{
    return QIcon(draw(name));
}
