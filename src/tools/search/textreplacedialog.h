#pragma once

#include "textsearchdialog.h"

// "Replace text": the search dialog with a replacement text and its own
// remembered entries. Its search list comes from the replace dialog's own
// history file when there is one, else from the search dialog's; closing it
// writes the search list to both files and the replacement list to its file.
class TextReplaceDialog : public TextSearchDialog
{
    Q_OBJECT

public:
    explicit TextReplaceDialog(QWidget *mainWindow);

    QString replaceText() const;
    void setReplaceText(const QString &text);
    QString replaceTextHistory() const;
    QStringList replaceEntries() const;
    void setReplaceEntries(const QStringList &entries);

protected:
    void closeStep(bool accepted) override;

private:
    QComboBox *m_replaceText;
};
