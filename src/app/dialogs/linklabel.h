#pragma once

#include <QLabel>
#include <QUrl>

// An underlined label that stands for a web address: a click (or Enter or
// Space while it has the focus) emits activated with the address.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    LinkLabel(const QString &text, const QUrl &url, QWidget *parent = nullptr);

    QUrl url() const { return m_url; }

signals:
    void activated(const QUrl &url);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QUrl m_url;
    bool m_pressed = false;
};
