#include "aboutpictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace AboutPictures {

namespace {

const QColor kGold(0xD8, 0xB8, 0x6A);
const QColor kDarkGold(0x8A, 0x6D, 0x2E);

} // namespace

QPixmap emblem(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    // Shield.
    QPainterPath shield;
    shield.moveTo(s * 0.5, s * 0.04);
    shield.lineTo(s * 0.9, s * 0.16);
    shield.cubicTo(s * 0.9, s * 0.58, s * 0.72, s * 0.82, s * 0.5, s * 0.96);
    shield.cubicTo(s * 0.28, s * 0.82, s * 0.1, s * 0.58, s * 0.1, s * 0.16);
    shield.closeSubpath();
    QLinearGradient body(0, 0, 0, s);
    body.setColorAt(0, QColor(0x2C, 0x3E, 0x5C));
    body.setColorAt(1, QColor(0x10, 0x18, 0x28));
    p.setBrush(body);
    p.setPen(QPen(kGold, s * 0.035));
    p.drawPath(shield);

    // Page with lines of text.
    const QRectF page(s * 0.3, s * 0.26, s * 0.36, s * 0.44);
    p.setPen(QPen(kDarkGold, s * 0.012));
    p.setBrush(QColor(0xF3, 0xEA, 0xD2));
    p.drawRoundedRect(page, s * 0.02, s * 0.02);
    p.setPen(QPen(QColor(0x7A, 0x6A, 0x4A), s * 0.018, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        const qreal y = page.top() + page.height() * (0.18 + 0.15 * i);
        const qreal right = page.right() - page.width() * (i % 2 ? 0.32 : 0.16);
        p.drawLine(QPointF(page.left() + page.width() * 0.14, y), QPointF(right, y));
    }

    // Quill across the page.
    p.save();
    p.translate(s * 0.62, s * 0.5);
    p.rotate(-38);
    QPainterPath feather;
    feather.moveTo(0, s * 0.26);
    feather.cubicTo(s * 0.1, s * 0.1, s * 0.09, -s * 0.16, 0, -s * 0.3);
    feather.cubicTo(-s * 0.08, -s * 0.14, -s * 0.08, s * 0.08, 0, s * 0.26);
    QLinearGradient vane(-s * 0.08, 0, s * 0.1, 0);
    vane.setColorAt(0, QColor(0xFF, 0xF6, 0xDC));
    vane.setColorAt(1, kGold);
    p.setBrush(vane);
    p.setPen(QPen(kDarkGold, s * 0.01));
    p.drawPath(feather);
    p.setPen(QPen(kDarkGold, s * 0.014, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, -s * 0.26), QPointF(0, s * 0.34));
    p.restore();
    return pm;
}

QPixmap gameWindow(const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(pm.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const qreal w = r.width();
    const qreal h = r.height();

    // Frame and body.
    QLinearGradient body(0, r.top(), 0, r.bottom());
    body.setColorAt(0, QColor(0x1E, 0x1C, 0x1A, 240));
    body.setColorAt(1, QColor(0x08, 0x08, 0x0A, 240));
    p.setBrush(body);
    p.setPen(QPen(QColor(0x6B, 0x5E, 0x48), 2));
    p.drawRoundedRect(r, 4, 4);

    // Title bar.
    const QRectF title(r.left() + 3, r.top() + 3, w - 6, h * 0.14);
    QLinearGradient bar(0, title.top(), 0, title.bottom());
    bar.setColorAt(0, QColor(0x4A, 0x42, 0x34));
    bar.setColorAt(1, QColor(0x24, 0x20, 0x1A));
    p.setPen(Qt::NoPen);
    p.setBrush(bar);
    p.drawRoundedRect(title, 2, 2);
    p.setBrush(kGold);
    p.drawEllipse(QRectF(title.left() + 5, title.center().y() - 3, 6, 6));
    p.setBrush(QColor(0xC8, 0xC0, 0xB0));
    p.drawRoundedRect(QRectF(title.left() + 16, title.center().y() - 2, w * 0.35, 4), 2, 2);
    // Close mark.
    p.setPen(QPen(QColor(0xB0, 0xA8, 0x98), 1.5));
    const QPointF c(title.right() - 8, title.center().y());
    p.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
    p.drawLine(c + QPointF(-3, 3), c + QPointF(3, -3));

    // Page text: a heading in gold, plain lines, and two links.
    qreal y = title.bottom() + h * 0.1;
    const qreal left = r.left() + w * 0.08;
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawRoundedRect(QRectF(left, y, w * 0.42, 4), 2, 2);
    y += h * 0.1;
    p.setBrush(QColor(0xD8, 0xD4, 0xCC));
    for (qreal len : {0.78, 0.66, 0.72}) {
        p.drawRoundedRect(QRectF(left, y, w * len, 3), 1.5, 1.5);
        y += h * 0.08;
    }
    y += h * 0.03;
    p.setBrush(QColor(0x9C, 0xC8, 0xFF));
    for (qreal len : {0.5, 0.4}) {
        p.drawRoundedRect(QRectF(left, y, w * len, 3), 1.5, 1.5);
        y += h * 0.08;
    }

    // A client button at the bottom.
    const QRectF button(r.center().x() - w * 0.2, r.bottom() - h * 0.2, w * 0.4, h * 0.12);
    QLinearGradient face(0, button.top(), 0, button.bottom());
    face.setColorAt(0, QColor(0x5A, 0x52, 0x44));
    face.setColorAt(1, QColor(0x2E, 0x28, 0x20));
    p.setBrush(face);
    p.setPen(QPen(QColor(0x8C, 0x7C, 0x5C), 1));
    p.drawRoundedRect(button, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE8, 0xE0, 0xD0));
    p.drawRoundedRect(QRectF(button.center().x() - w * 0.08, button.center().y() - 1.5, w * 0.16, 3), 1.5,
                      1.5);
    return pm;
}

} // namespace AboutPictures
