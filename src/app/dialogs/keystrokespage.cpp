/*
 * Lets the user rebind editor commands, with m_opt.keystrokes as the data and the table as its
 * view: table row n shows list entry n. A key typed in the field is only pending until assign()
 * writes it to the selected command's chosen slot, key or alternate key. Both assign() and
 * clearKey() change the list first, then redraw the row with fillRow() and call updateControls(),
 * which derives the button states and the usage text from the current row, slot and pending key.
 * Callers load the list with setKeystrokes() and read the result from keystrokes().
 */
#include "keystrokespage.h"

#include <Qsci/qscicommand.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The values are table column indexes, so their order must match the header labels and the texts
// array in fillRow().
enum Column { CommandColumn, KeyColumn, AlternateColumn };

} // namespace

KeystrokesPage::KeystrokesPage(QWidget *parent)
    : QWidget(parent), m_table(new QTableWidget(0, 3, this)), m_keyEdit(new QKeySequenceEdit(this)),
      m_primary(new QRadioButton(tr("&Key"), this)),
      m_alternate(new QRadioButton(tr("Al&ternate key"), this)),
      m_assign(new QPushButton(tr("&Assign"), this)), m_clear(new QPushButton(tr("C&lear"), this)),
      m_usage(new QLabel(this))
{
    m_table->setObjectName(QStringLiteral("KeystrokesTable"));
    m_table->setHorizontalHeaderLabels({tr("Command"), tr("Key"), tr("Alternate key")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be edited in place, so bindings change only through the buttons and the table
    // stays equal to the list.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setSectionResizeMode(CommandColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(KeyColumn, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(AlternateColumn, QHeaderView::ResizeToContents);
    m_table->setAlternatingRowColors(true);

    m_keyEdit->setObjectName(QStringLiteral("KeyEdit"));
    m_keyEdit->setClearButtonEnabled(true);
    m_primary->setObjectName(QStringLiteral("KeySlotRadio"));
    m_alternate->setObjectName(QStringLiteral("AlternateKeySlotRadio"));
    m_primary->setChecked(true);
    m_assign->setObjectName(QStringLiteral("AssignKeyButton"));
    m_clear->setObjectName(QStringLiteral("ClearKeyButton"));
    m_usage->setObjectName(QStringLiteral("KeyUsageLabel"));
    m_usage->setWordWrap(true);

    auto *keyLabel = new QLabel(tr("&New key:"), this);
    keyLabel->setBuddy(m_keyEdit);
    auto *slotLabel = new QLabel(tr("Change:"), this);

    auto *controls = new QGridLayout;
    controls->addWidget(slotLabel, 0, 0);
    auto *slotRow = new QHBoxLayout;
    slotRow->addWidget(m_primary);
    slotRow->addWidget(m_alternate);
    slotRow->addStretch(1);
    controls->addLayout(slotRow, 0, 1, 1, 3);
    controls->addWidget(keyLabel, 1, 0);
    controls->addWidget(m_keyEdit, 1, 1);
    controls->addWidget(m_assign, 1, 2);
    controls->addWidget(m_clear, 1, 3);
    controls->addWidget(m_usage, 2, 1, 1, 3);
    m_usage->setMinimumHeight(2 * m_usage->fontMetrics().height());
    controls->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(controls);

    // Selecting a cell in a key column also picks that slot; the command column leaves the slot as
    // it was.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int, int column) {
        if (column == AlternateColumn)
            m_alternate->setChecked(true);
        else if (column == KeyColumn)
            m_primary->setChecked(true);
        updateControls();
    });
    connect(m_keyEdit, &QKeySequenceEdit::keySequenceChanged, this, &KeystrokesPage::updateControls);
    m_keyEdit->installEventFilter(this);
    // One connection covers both radio buttons: they share a parent and exclude each other, so
    // this one toggles whenever the slot changes.
    connect(m_primary, &QRadioButton::toggled, this, &KeystrokesPage::updateControls);
    connect(m_assign, &QPushButton::clicked, this, &KeystrokesPage::assign);
    connect(m_clear, &QPushButton::clicked, this, &KeystrokesPage::clearKey);
    updateControls();
}

QString KeystrokesPage::keyText(int key)
{
    // Key code 0 stands for an unbound slot and gives an empty string.
    return key ? QKeySequence(key).toString(QKeySequence::NativeText) : QString();
}

bool KeystrokesPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_keyEdit && event->type() == QEvent::KeyPress) {
        // The editor binds single keys: a further key starts over instead of
        // making a chord. The field reports a new key only when it stops
        // recording, so the controls follow each key at once from here.
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Pressing Ctrl on the way to Ctrl+K must not wipe the field, so only a real key starts
        // over.
        const bool modifierOnly = key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
                                  key == Qt::Key_Meta || key == Qt::Key_AltGr;
        if (!modifierOnly && !m_keyEdit->keySequence().isEmpty())
            m_keyEdit->clear();
        // The filter runs before the field has handled the key, so a direct call would still read
        // the old sequence. The queued call runs after it.
        QMetaObject::invokeMethod(this, &KeystrokesPage::updateControls, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void KeystrokesPage::setKeystrokes(const QList<EditorKeystroke> &keystrokes)
{
    // The list is replaced before the row count changes, because table signals raised by the
    // change make updateControls() read it.
    m_opt.keystrokes = keystrokes;
    m_table->setRowCount(int(keystrokes.size()));
    for (int row = 0; row < keystrokes.size(); ++row)
        fillRow(row);
    if (!keystrokes.isEmpty())
        m_table->setCurrentCell(0, CommandColumn);
    // Called directly because an empty list selects nothing, and selecting a cell that is already
    // current sends no signal.
    updateControls();
}

void KeystrokesPage::fillRow(int row)
{
    const EditorKeystroke &k = m_opt.keystrokes[row];
    const QString texts[] = {k.description, keyText(k.key), keyText(k.alternateKey)};
    for (int column = 0; column < 3; ++column) {
        // A new row has no items yet. setItem() hands the item to the table, and later calls reuse
        // it.
        QTableWidgetItem *item = m_table->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            m_table->setItem(row, column, item);
        }
        item->setText(texts[column]);
    }
}

int KeystrokesPage::currentRow() const
{
    const int row = m_table->currentRow();
    // Gives -1 both when nothing is selected and when the table's row lies outside the list, so
    // callers can index the list after one test.
    return row >= 0 && row < m_opt.keystrokes.size() ? row : -1;
}

bool KeystrokesPage::alternateSlot() const
{
    return m_alternate->isChecked();
}

int KeystrokesPage::pendingKey() const
{
    const QKeySequence seq = m_keyEdit->keySequence();
    if (seq.isEmpty())
        return 0;
    // The editor binds single keys; of a chord sequence the first is taken.
    return seq[0].toCombined() & ~int(Qt::KeypadModifier);
}

void KeystrokesPage::updateControls()
{
    const int row = currentRow();
    const int key = pendingKey();
    // Assign is enabled even for a key the editor rejects; assign() then explains the refusal.
    m_assign->setEnabled(row >= 0 && key != 0);
    if (row >= 0) {
        const EditorKeystroke &k = m_opt.keystrokes[row];
        // Clear follows the chosen slot, so it is disabled for an empty alternate key even if the
        // command has a main key.
        m_clear->setEnabled((alternateSlot() ? k.alternateKey : k.key) != 0);
    } else {
        m_clear->setEnabled(false);
    }

    if (key == 0) {
        m_usage->setText(tr("Select a command, press the new key in this field, then Assign."));
    } else if (!QsciCommand::validKey(key)) {
        m_usage->setText(tr("%1 cannot be used by the editor.").arg(keyText(key)));
    } else {
        // A negative index means no command has the key. The command named may be the selected one
        // itself.
        const int user = m_opt.keystrokeUsing(key);
        m_usage->setText(
            user < 0 ? tr("%1 is not assigned.").arg(keyText(key))
                     : tr("%1 is assigned to \"%2\".").arg(keyText(key), m_opt.keystrokes[user].description));
    }
}

void KeystrokesPage::assign()
{
    const int row = currentRow();
    const int key = pendingKey();
    if (row < 0 || key == 0)
        return;
    if (!QsciCommand::validKey(key)) {
        QMessageBox::warning(this, tr("Keystrokes"),
                             tr("The editor cannot use %1 as a key. Choose another key.").arg(keyText(key)));
        return;
    }
    // This reference points into the list's storage, so nothing may resize or replace the list
    // before the last write through it.
    EditorKeystroke &target = m_opt.keystrokes[row];
    const int other = m_opt.keystrokeUsing(key, row);
    if (other >= 0) {
        const EditorKeystroke &owner = m_opt.keystrokes[other];
        // All three texts go into one arg() call, so a percent sign in a key name or description
        // is not taken for a placeholder.
        const auto answer =
            QMessageBox::warning(this, tr("Keystrokes"),
                                 tr("%1 is already assigned to \"%2\".\n\nAssign it to \"%3\" instead?")
                                     .arg(keyText(key), owner.description, target.description),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // Any answer but Yes returns before the first write, leaving both commands and the typed
        // key as they were.
        if (answer != QMessageBox::Yes)
            return;
        EditorKeystroke &loser = m_opt.keystrokes[other];
        // Both slots are tested so that the key is gone from the other command wherever it stood.
        if (loser.key == key)
            loser.key = 0;
        if (loser.alternateKey == key)
            loser.alternateKey = 0;
        fillRow(other);
    }
    // A key moves within one command rather than standing in both places.
    if (alternateSlot()) {
        // With F5 as the main key, assigning F5 as the alternate empties the main slot and leaves
        // F5 only here.
        if (target.key == key)
            target.key = 0;
        target.alternateKey = key;
    } else {
        if (target.alternateKey == key)
            target.alternateKey = 0;
        target.key = key;
    }
    fillRow(row);
    // An empty field disables Assign until another key is typed.
    m_keyEdit->clear();
    updateControls();
}

void KeystrokesPage::clearKey()
{
    const int row = currentRow();
    if (row < 0)
        return;
    EditorKeystroke &k = m_opt.keystrokes[row];
    // Only the chosen slot is emptied; the other keeps its key and is not moved up.
    if (alternateSlot())
        k.alternateKey = 0;
    else
        k.key = 0;
    fillRow(row);
    updateControls();
}
