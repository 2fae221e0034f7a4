/*
 * Makes a label act as a link by styling its text and turning a complete left click or an
 * activating key into activated(). It opens nothing itself; the receiver decides what to do with
 * the address.
 */
#include "linklabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

LinkLabel::LinkLabel(const QString &text, const QUrl &url, QWidget *parent) : QLabel(text, parent), m_url(url)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Link));
    setPalette(pal);
    setCursor(Qt::PointingHandCursor);
    // A plain label takes no focus, and without it the keys would never arrive.
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(url.toString());
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the label cancels the click.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit activated(m_url);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit activated(m_url);
        // The key stops here and does not reach a parent dialog's default button.
        return;
    }
    QLabel::keyPressEvent(event);
}
