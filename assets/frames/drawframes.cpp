// Draws the two client window pictures that frame the preview: the empty NPC
// chat window (npcchat.png, 358x451) and the empty community board window
// (board.png, 890x670). Run: drawframes <output folder>.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

const QColor kPage(0x1C, 0x1B, 0x17);

// A metal rim: light top/left, darker bottom/right, three pixels wide.
void drawRim(QPainter &p, const QRectF &r, qreal radius)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0.0, QColor(0xE6, 0xDD, 0xC4));
    g.setColorAt(0.45, QColor(0xA8, 0x9C, 0x80));
    g.setColorAt(1.0, QColor(0x5E, 0x55, 0x44));
    p.setPen(QPen(QBrush(g), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, radius, radius);
    p.setPen(QPen(QColor(0, 0, 0, 200), 1));
    p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), radius - 2, radius - 2);
    p.setPen(QPen(QColor(0xFF, 0xF4, 0xD8, 90), 1));
    p.drawRoundedRect(r.adjusted(-1.5, -1.5, 1.5, 1.5), radius + 1, radius + 1);
}

// A small ornament: a diamond with scroll arms, centred on c.
void drawOrnament(QPainter &p, QPointF c, qreal s, bool horizontalArms = true)
{
    QPainterPath d;
    d.moveTo(c + QPointF(0, -s));
    d.lineTo(c + QPointF(s, 0));
    d.lineTo(c + QPointF(0, s));
    d.lineTo(c + QPointF(-s, 0));
    d.closeSubpath();
    QRadialGradient g(c - QPointF(s / 3, s / 3), s * 1.6);
    g.setColorAt(0, QColor(0xF8, 0xEE, 0xCF));
    g.setColorAt(1, QColor(0x8A, 0x7A, 0x58));
    p.setPen(QPen(QColor(0x2A, 0x24, 0x18), 1));
    p.setBrush(g);
    p.drawPath(d);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xC8, 0xBA, 0x96), 1.4));
    for (int side : {-1, 1}) {
        QPainterPath arm;
        if (horizontalArms) {
            arm.moveTo(c + QPointF(side * s, 0));
            arm.cubicTo(c + QPointF(side * s * 2.2, -s * 1.2), c + QPointF(side * s * 3.2, s * 0.9),
                        c + QPointF(side * s * 4.2, 0));
        } else {
            arm.moveTo(c + QPointF(0, side * s));
            arm.cubicTo(c + QPointF(-s * 1.2, side * s * 2.2), c + QPointF(s * 0.9, side * s * 3.2),
                        c + QPointF(0, side * s * 4.2));
        }
        p.drawPath(arm);
    }
    p.setBrush(QColor(0xE8, 0xDC, 0xB8));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, s / 3.5, s / 3.5);
}

// An L-shaped corner piece with a stud, pointing into the corner at c.
void drawCorner(QPainter &p, QPointF c, int sx, int sy)
{
    p.setPen(QPen(QColor(0xD8, 0xCC, 0xA8), 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(c + QPointF(sx * 22, sy * 4));
    path.lineTo(c + QPointF(sx * 4, sy * 4));
    path.lineTo(c + QPointF(sx * 4, sy * 22));
    p.drawPath(path);
    p.setPen(QPen(QColor(0x8C, 0x7E, 0x60), 1));
    QPainterPath scroll;
    scroll.moveTo(c + QPointF(sx * 8, sy * 8));
    scroll.cubicTo(c + QPointF(sx * 16, sy * 6), c + QPointF(sx * 18, sy * 14),
                   c + QPointF(sx * 12, sy * 14));
    p.drawPath(scroll);
    QRadialGradient g(c + QPointF(sx * 4 - 1, sy * 4 - 1), 5);
    g.setColorAt(0, QColor(0xFF, 0xF6, 0xDC));
    g.setColorAt(1, QColor(0x7A, 0x6C, 0x4E));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x20, 0x1C, 0x14), 1));
    p.drawEllipse(c + QPointF(sx * 4, sy * 4), 3.5, 3.5);
}

// The dark body of a client window with a faint grain, so that it does not
// look like a flat fill.
void fillBody(QPainter &p, const QRectF &r, qreal radius)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x26, 0x24, 0x1F));
    g.setColorAt(0.5, QColor(0x1E, 0x1D, 0x19));
    g.setColorAt(1, QColor(0x17, 0x16, 0x12));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    p.setPen(QColor(255, 255, 255, 6));
    for (int y = int(r.top()) + 2; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// A recessed panel: dark inside with a shadowed top/left and a lit bottom/right.
void drawWell(QPainter &p, const QRectF &r, const QColor &fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRect(r);
    p.setPen(QPen(QColor(0x05, 0x05, 0x04), 1));
    p.drawLine(r.topLeft() + QPointF(-0.5, -0.5), r.topRight() + QPointF(0.5, -0.5));
    p.drawLine(r.topLeft() + QPointF(-0.5, -0.5), r.bottomLeft() + QPointF(-0.5, 0.5));
    p.setPen(QPen(QColor(0x5A, 0x55, 0x48), 1));
    p.drawLine(r.bottomLeft() + QPointF(-0.5, 0.5), r.bottomRight() + QPointF(0.5, 0.5));
    p.drawLine(r.topRight() + QPointF(0.5, -0.5), r.bottomRight() + QPointF(0.5, 0.5));
}

// The title strip: a bevelled dark band with a light rule under it.
void drawTitleStrip(QPainter &p, const QRectF &r, const QString &title)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x4A, 0x46, 0x3C));
    g.setColorAt(0.5, QColor(0x2E, 0x2B, 0x24));
    g.setColorAt(1, QColor(0x1A, 0x19, 0x15));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(r);
    p.setPen(QPen(QColor(0xB0, 0xA2, 0x80), 1));
    p.drawLine(QPointF(r.left(), r.bottom() + 0.5), QPointF(r.right(), r.bottom() + 0.5));
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.drawLine(QPointF(r.left(), r.bottom() + 1.5), QPointF(r.right(), r.bottom() + 1.5));
    if (!title.isEmpty()) {
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0xE8, 0xDE, 0xC2));
        p.drawText(r.adjusted(24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    }
}

// The small square close box at the right of a title strip.
void drawCloseBox(QPainter &p, const QRectF &r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x6C, 0x64, 0x52));
    g.setColorAt(1, QColor(0x2C, 0x28, 0x20));
    p.setBrush(g);
    p.setPen(QPen(QColor(0xC0, 0xB4, 0x94), 1));
    p.drawRoundedRect(r, 2, 2);
    p.setPen(QPen(QColor(0xF0, 0xE8, 0xD0), 1.6));
    const QRectF x = r.adjusted(4, 4, -4, -4);
    p.drawLine(x.topLeft(), x.bottomRight());
    p.drawLine(x.topRight(), x.bottomLeft());
}

// A client button drawn from its bevel: raised brownish face, caption centred.
void drawButton(QPainter &p, const QRectF &r, const QString &caption, bool pressed)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, pressed ? QColor(0x5E, 0x54, 0x3E) : QColor(0x7A, 0x70, 0x5A));
    g.setColorAt(0.5, pressed ? QColor(0x45, 0x3D, 0x2C) : QColor(0x4C, 0x45, 0x36));
    g.setColorAt(1, QColor(0x2A, 0x25, 0x1C));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x12, 0x10, 0x0C), 1));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(QPen(pressed ? QColor(0xD8, 0xC0, 0x80) : QColor(0xA8, 0x9E, 0x86), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 2, 2);
    if (!caption.isEmpty()) {
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(pressed ? QColor(0xFF, 0xE8, 0xA8) : QColor(0xE0, 0xDA, 0xC8));
        p.drawText(r, Qt::AlignCenter, caption);
    }
}

QImage drawNpcChat()
{
    QImage img(358, 451, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(4.5, 4.5, 349, 442);
    fillBody(p, outer, 6);
    drawTitleStrip(p, QRectF(8, 8, 342, 20), QString());
    drawCloseBox(p, QRectF(330, 11, 14, 14));
    // The page area: the preview sits at about (31,54)-(329,416).
    drawWell(p, QRectF(27, 48, 306, 374), kPage);
    // A thin gold rule frames the page area.
    p.setPen(QPen(QColor(0x8A, 0x7C, 0x5C), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(23.5, 44.5, 313, 381));
    // Bottom strip with a grip line.
    p.setPen(QPen(QColor(0x3A, 0x36, 0x2E), 1));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(150, 434.5 + i * 3), QPointF(208, 434.5 + i * 3));
    drawRim(p, outer, 6);
    drawCorner(p, QPointF(4, 4), 1, 1);
    drawCorner(p, QPointF(354, 4), -1, 1);
    drawCorner(p, QPointF(4, 447), 1, -1);
    drawCorner(p, QPointF(354, 447), -1, -1);
    drawOrnament(p, QPointF(179, 5), 5);
    drawOrnament(p, QPointF(179, 446), 5);
    drawOrnament(p, QPointF(5, 226), 4, false);
    drawOrnament(p, QPointF(353, 226), 4, false);
    return img;
}

QImage drawBoard()
{
    QImage img(890, 670, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The part that the preview window shows starts at about (29,24).
    const QRectF outer(31.5, 26.5, 825, 618);
    fillBody(p, outer, 7);
    drawTitleStrip(p, QRectF(35, 30, 818, 22), QStringLiteral("Community"));
    drawCloseBox(p, QRectF(833, 34, 14, 14));
    // The row of tab buttons, the first one pressed, and one button at the right.
    const char *tabs[] = {"Home", "Favorites", "Links", "Region", "Clan", "Memo", "Mail", "Friends"};
    qreal x = 53;
    for (int i = 0; i < 8; ++i) {
        drawButton(p, QRectF(x, 64, 80, 24), QString::fromLatin1(tabs[i]), i == 0);
        x += 84;
    }
    drawButton(p, QRectF(748, 64, 80, 24), QStringLiteral("Bookmark"), false);
    p.setPen(QPen(QColor(0x6E, 0x64, 0x4C), 1));
    p.drawLine(QPointF(45, 95.5), QPointF(843, 95.5));
    // The page area: the preview sits at about (53,101)-(828,617).
    drawWell(p, QRectF(49, 99, 783, 522), kPage);
    p.setPen(QPen(QColor(0x8A, 0x7C, 0x5C), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(45.5, 96.5, 790, 528));
    p.setPen(QPen(QColor(0x3A, 0x36, 0x2E), 1));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(414, 631.5 + i * 3), QPointF(474, 631.5 + i * 3));
    drawRim(p, outer, 7);
    drawCorner(p, QPointF(31, 26), 1, 1);
    drawCorner(p, QPointF(857, 26), -1, 1);
    drawCorner(p, QPointF(31, 645), 1, -1);
    drawCorner(p, QPointF(857, 645), -1, -1);
    drawOrnament(p, QPointF(444, 27), 6);
    drawOrnament(p, QPointF(444, 644), 6);
    drawOrnament(p, QPointF(32, 335), 5, false);
    drawOrnament(p, QPointF(856, 335), 5, false);
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: drawframes <output folder>\n");
        return 1;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    if (!drawNpcChat().save(dir + QStringLiteral("npcchat.png")) ||
        !drawBoard().save(dir + QStringLiteral("board.png"))) {
        std::fprintf(stderr, "drawframes: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
