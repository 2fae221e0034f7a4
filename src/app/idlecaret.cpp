#include "idlecaret.h"

#include <Qsci/qsciscintilla.h>

#include <QEvent>
#include <QTimer>

IdleCaret::IdleCaret(QsciScintilla *editor) : QObject(editor), m_editor(editor)
{
    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    m_idle->setInterval(kIdleMs);
    connect(m_idle, &QTimer::timeout, this, &IdleCaret::rest);
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
    m_idle->start();
}

void IdleCaret::setIdleTime(int ms)
{
    m_idle->setInterval(ms);
    if (!m_resting)
        m_idle->start();
}

bool IdleCaret::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::FocusIn:
        wake();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void IdleCaret::rest()
{
    m_period = int(m_editor->SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD));
    if (m_period == 0)
        return; // nothing blinks
    m_resting = true;
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0UL);
}

void IdleCaret::wake()
{
    if (m_resting) {
        m_resting = false;
        const QVariant wanted = m_editor->property(kPeriodProperty);
        const int period = wanted.isValid() ? wanted.toInt() : m_period;
        m_editor->SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, static_cast<unsigned long>(period));
    }
    m_idle->start();
}
