#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Confirm replace": asks about one occurrence, placed beside it. exec()
// answers one of the Answer values; closing by the title bar or Escape
// answers Cancel.
class ConfirmReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    enum Answer { Cancel = QDialog::Rejected, Yes = 10, No = 11, YesToAll = 12 };

    explicit ConfirmReplaceDialog(QWidget *parent = nullptr);

    // Sets the question for replaceText (the search text) and places the
    // dialog by the occurrence: X and Y1/Y2 (the top and bottom of its line)
    // in screen pixels, editorRect the main window's client area on screen.
    void prepareShow(const QRect &editorRect, int x, int y1, int y2, const QString &replaceText);

private:
    QLabel *m_confirmation;
    QPushButton *m_replaceButton;
    QPushButton *m_skipButton;
    QPushButton *m_cancelButton;
    QPushButton *m_replaceAllButton;
};
