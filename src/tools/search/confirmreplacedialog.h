#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Confirm replace": asks about one occurrence, placed beside it. exec()
// answers one of the Answer values; closing by the title bar or Escape
// answers Cancel.
class TConfirmReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    enum Answer { Cancel = QDialog::Rejected, Yes = 10, No = 11, YesToAll = 12 };

    explicit TConfirmReplaceDialog(QWidget *parent = nullptr);

    // Sets the question for AReplaceText (the search text) and places the
    // dialog by the occurrence: X and Y1/Y2 (the top and bottom of its line)
    // in screen pixels, AEditorRect the main window's client area on screen.
    void PrepareShow(const QRect &AEditorRect, int X, int Y1, int Y2, const QString &AReplaceText);

private:
    QLabel *lblConfirmation;
    QPushButton *btnReplace;
    QPushButton *btnSkip;
    QPushButton *btnCancel;
    QPushButton *btnReplaceAll;
};
