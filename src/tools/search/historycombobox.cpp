#include "historycombobox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

HistoryComboBox::HistoryComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);

    m_completer = new QCompleter(model(), this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setWidget(lineEdit());
    m_completer->popup()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &HistoryComboBox::offerEntries);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), lineEdit(), &QLineEdit::setText);
}

void HistoryComboBox::offerEntries(const QString &typed)
{
    if (typed.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->setCompletionPrefix(typed);
    if (m_completer->completionCount() == 0) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->complete();
}

bool HistoryComboBox::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *popup = m_completer->popup();
    if (watched != popup || event->type() != QEvent::KeyPress)
        return QComboBox::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false; // the completer's own handling
    // An entry chosen in the list replaces the typed text; then the key goes
    // to the field as if the list had not been open, and from there on to the
    // dialog's default button.
    const QModelIndex chosen = popup->currentIndex();
    const bool picked = chosen.isValid() && popup->selectionModel()->isSelected(chosen);
    popup->hide();
    if (picked)
        lineEdit()->setText(chosen.data(m_completer->completionRole()).toString());
    QKeyEvent again(key->type(), key->key(), key->modifiers(), key->text());
    QApplication::sendEvent(this, &again);
    return true;
}
