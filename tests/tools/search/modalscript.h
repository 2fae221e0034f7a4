#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the modal dialogs a test opens, one step per dialog shown, in order.
// Every dialog seen is logged: "msg:<text>" for a message box, else its
// objectName. A dialog with no step left is rejected and logged as
// "unexpected:<name>", so a test never hangs.
class ModalScript : public QObject
{
public:
    using Step = std::function<void(QWidget *)>;

    ModalScript()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
    }

    ModalScript &then(Step step)
    {
        m_steps.append(std::move(step));
        return *this;
    }

    static Step click(const QString &buttonName)
    {
        return [buttonName](QWidget *w) {
            auto *b = w->findChild<QAbstractButton *>(buttonName);
            if (b)
                b->click();
        };
    }
    static Step ok()
    {
        return [](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                box->button(QMessageBox::Ok)->click();
        };
    }

    QStringList log;
    QList<QRect> geometries; // frame geometry of each dialog when it was answered
    QStringList titles;

private:
    void tick()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (m_busy || !w || !w->isVisible() || m_answered.contains(w))
            return;
        auto *box = qobject_cast<QMessageBox *>(w);
        const QString name = box ? QStringLiteral("msg:") + box->text() : w->objectName();
        geometries.append(w->frameGeometry());
        titles.append(w->windowTitle());
        if (m_steps.isEmpty()) {
            log.append(QStringLiteral("unexpected:") + name);
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            return;
        }
        log.append(name);
        // Run the step from the event loop, not from inside this timer, so that
        // a dialog it opens in turn is answered by the next tick.
        m_busy = true;
        QTimer::singleShot(0, this, [this, step = m_steps.takeFirst(), target = QPointer<QWidget>(w)] {
            m_busy = false;
            if (!target)
                return;
            // Until it hides, the dialog may still be the active modal widget
            // (say, while a message box it opened winds down): not a new one.
            m_answered.append(target.data());
            target->installEventFilter(this);
            QObject::connect(target, &QObject::destroyed, this,
                             [this](QObject *gone) { m_answered.removeAll(gone); });
            step(target);
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_answered.removeAll(watched);
        return false;
    }

    QTimer m_timer;
    QList<Step> m_steps;
    QList<QObject *> m_answered; // answered and not yet hidden
    bool m_busy = false;
};
