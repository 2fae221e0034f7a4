#pragma once

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

// Settings of dialogs opened here (colour and font dialogs) never reach the
// real user's configuration.
struct PrivateConfigHome {
    QTemporaryDir dir;
    PrivateConfigHome() { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
};

inline QList<QPointer<QTimer>> &pendingModalWaits()
{
    static QList<QPointer<QTimer>> waits;
    return waits;
}

// Runs action on the modal window that is on top once it is shown (one other
// than above, when given); action receives that window. The call returns at
// once; after five seconds without such a window the wait ends unanswered.
inline void whenModalShown(std::function<void(QWidget *)> action, QWidget *above = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    pendingModalWaits().append(timer);
    QPointer<QWidget> guardAbove(above);
    QObject::connect(timer, &QTimer::timeout, [timer, attempts = 0, action, guardAbove, above]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        const bool wanted = modal && modal->isVisible() && !(above && modal == guardAbove.data());
        if (!wanted && ++attempts < 250)
            return;
        timer->stop();
        timer->deleteLater();
        if (wanted)
            action(modal);
    });
    timer->start();
}

// Ends every wait that is still pending (call from cleanup()).
inline void cancelModalWaits()
{
    for (const QPointer<QTimer> &timer : pendingModalWaits())
        delete timer.data();
    pendingModalWaits().clear();
}
