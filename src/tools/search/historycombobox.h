#pragma once

#include <QComboBox>

class QCompleter;

// The editable drop-down list of a search or replacement text with its
// remembered entries. While the user types it offers the entries that begin
// with the typed text, ignoring letter case; yet the text stays exactly as
// typed: leaving the field or pressing Enter never swaps it for an entry that
// differs only in case. Enter in the offered list takes the entry chosen with
// the arrow keys (if any) and goes on to the dialog, so that one Enter runs
// its default button.
class HistoryComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit HistoryComboBox(QWidget *parent = nullptr);

    QCompleter *offeredEntries() const { return m_completer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void offerEntries(const QString &typed);

    // Not the line edit's own completer: QComboBox matches the text against
    // its entries with that completer's case sensitivity when editing ends,
    // and takes the entry's letter case.
    QCompleter *m_completer;
};
