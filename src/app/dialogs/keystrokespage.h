#pragma once

#include "editorsettings.h"

#include <QWidget>

class QKeySequenceEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The editor's key bindings as a table: select a command, press a key in the
// key field, and assign it as the command's key or alternate key, or clear
// that key. A key already bound to another command is moved only after the
// user agrees.
class KeystrokesPage : public QWidget
{
    Q_OBJECT

public:
    explicit KeystrokesPage(QWidget *parent = nullptr);

    void setKeystrokes(const QList<EditorKeystroke> &keystrokes);
    QList<EditorKeystroke> keystrokes() const { return m_opt.keystrokes; }

    // Text of a key code as the table shows it ("" for none).
    static QString keyText(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int currentRow() const;
    bool alternateSlot() const;
    int pendingKey() const;
    void fillRow(int row);
    void updateControls();
    void assign();
    void clearKey();

    EditorSettings m_opt; // only its keystroke table is used
    QTableWidget *m_table;
    QKeySequenceEdit *m_keyEdit;
    QRadioButton *m_primary;
    QRadioButton *m_alternate;
    QPushButton *m_assign;
    QPushButton *m_clear;
    QLabel *m_usage;
};
