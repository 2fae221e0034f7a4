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
class TTextSearchDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TTextSearchDialog(QWidget *mainWindow);

    QString SearchText() const;
    void setSearchText(const QString &text);
    // The first 10 entries joined by CR LF; setting replaces all entries by the
    // lines of the value.
    QString SearchTextHistory() const;
    void setSearchTextHistory(const QString &history);
    // All entries of the list.
    QStringList searchEntries() const;
    void setSearchEntries(const QStringList &entries);

    bool SearchBackwards() const;
    void setSearchBackwards(bool on);
    bool SearchCaseSensitive() const;
    void setSearchCaseSensitive(bool on);
    bool SearchWholeWords() const;
    void setSearchWholeWords(bool on);
    bool SearchFromCursor() const;
    void setSearchFromCursor(bool on);
    bool SearchInSelectionOnly() const;
    void setSearchInSelectionOnly(bool on);
    bool SearchRegularExpression() const;
    void setSearchRegularExpression(bool on);

    void done(int result) override;

    // The failure to write a history file is told once per run; tests start
    // afresh with this.
    static void resetHistoryFailureNotice();

protected:
    // For the replace dialog: the client height and how far everything below
    // the search list moves down.
    TTextSearchDialog(QWidget *mainWindow, int clientHeight, int shift);
    void placeAtMainWindowCorner();
    void showEvent(QShowEvent *event) override;
    // Writes one history file; a failure is told to the user once per run.
    void saveHistory(const QString &fileName, const QStringList &entries);
    static void setEntries(QComboBox *combo, const QStringList &entries);
    static QStringList entries(const QComboBox *combo);
    static void addConfirmedText(QComboBox *combo);
    virtual void closeStep(bool accepted);

    QWidget *m_mainWindow;
    QComboBox *cbSearchText;
    QCheckBox *cbSearchCaseSensitive;
    QCheckBox *cbSearchWholeWords;
    QCheckBox *cbSearchFromCursor;
    QCheckBox *cbSearchSelectedOnly;
    QCheckBox *cbRegularExpression;
    QGroupBox *rgSearchDirection;
    QRadioButton *rbForward;
    QRadioButton *rbBackward;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    bool m_closed = false;
    bool m_placed = false;
};
