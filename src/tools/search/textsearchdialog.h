#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "Search Text": the search text with its remembered entries, the options and
// the direction. Created for each use; it places itself at the bottom right
// of its parent window and fills its list from the search history file.
// However it closes, the confirmed text (on OK) becomes the list's first entry
// and the list is written back to the history file.
class TextSearchDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TextSearchDialog(QWidget *mainWindow);

    QString searchText() const;
    void setSearchText(const QString &text);
    // The first 10 entries joined by CR LF; setting replaces all entries by the
    // lines of the value.
    QString searchTextHistory() const;
    // All entries of the list.
    QStringList searchEntries() const;
    void setSearchEntries(const QStringList &entries);

    bool searchBackwards() const;
    void setSearchBackwards(bool on);
    bool searchCaseSensitive() const;
    void setSearchCaseSensitive(bool on);
    bool searchWholeWords() const;
    void setSearchWholeWords(bool on);
    bool searchFromCursor() const;
    void setSearchFromCursor(bool on);
    bool searchInSelectionOnly() const;
    void setSearchInSelectionOnly(bool on);
    bool searchRegularExpression() const;

    void done(int result) override;

    // The failure to write a history file is told once per run; tests start
    // afresh with this.
    static void resetHistoryFailureNotice();

protected:
    // For the replace dialog: the client height and how far everything below
    // the search list moves down.
    TextSearchDialog(QWidget *mainWindow, int clientHeight, int shift);
    void placeAtMainWindowCorner();
    void showEvent(QShowEvent *event) override;
    // Writes one history file; a failure is told to the user once per run.
    void saveHistory(const QString &fileName, const QStringList &entries);
    static void setEntries(QComboBox *combo, const QStringList &entries);
    static QStringList entries(const QComboBox *combo);
    static void addConfirmedText(QComboBox *combo);
    virtual void closeStep(bool accepted);

    QWidget *m_mainWindow;
    QComboBox *m_searchText;
    QCheckBox *m_caseSensitive;
    QCheckBox *m_wholeWords;
    QCheckBox *m_fromCursor;
    QCheckBox *m_selectedOnly;
    QCheckBox *m_regularExpression;
    QGroupBox *m_direction;
    QRadioButton *m_forward;
    QRadioButton *m_backward;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;

private:
    bool m_closed = false;
    bool m_placed = false;
};
