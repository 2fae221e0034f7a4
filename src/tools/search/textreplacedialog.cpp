#include "textreplacedialog.h"

#include "common/programfolder.h"
#include "searchhistory.h"
#include "text/textfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>

TTextReplaceDialog::TTextReplaceDialog(QWidget *mainWindow) : TTextSearchDialog(mainWindow, 210, 30)
{
    setObjectName(QStringLiteral("TTextReplaceDialog"));
    setWindowTitle(QStringLiteral("Replace text"));

    auto *label = new QLabel(QStringLiteral("&Replace with:"), this);
    label->setGeometry(8, 41, 84, 13);
    cbReplaceText = new QComboBox(this);
    cbReplaceText->setObjectName(QStringLiteral("cbReplaceText"));
    cbReplaceText->setEditable(true);
    cbReplaceText->setInsertPolicy(QComboBox::NoInsert);
    cbReplaceText->setGeometry(96, 37, 228, 21);
    cbReplaceText->completer()->setCompletionMode(QCompleter::PopupCompletion);
    cbReplaceText->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    label->setBuddy(cbReplaceText);
    setTabOrder(cbSearchText, cbReplaceText);
    setTabOrder(cbReplaceText, cbSearchCaseSensitive);

    const QString data = ProgramFolder::dataFolder();
    setEntries(cbSearchText, SearchHistory::Load(data, SearchHistory::fileSearch()));
    placeAtMainWindowCorner();
    // Without the replace dialog's own search history the search dialog's
    // entries stay, and the replacement history is not read either.
    const TextFile::ReadResult searches = TextFile::read(data + SearchHistory::fileReplaceSearch());
    if (!searches.ok)
        return;
    setEntries(cbSearchText, searches.content.lines);
    const TextFile::ReadResult replacements = TextFile::read(data + SearchHistory::fileReplaceText());
    if (replacements.ok)
        setEntries(cbReplaceText, replacements.content.lines);
}

QString TTextReplaceDialog::ReplaceText() const
{
    return cbReplaceText->currentText();
}
void TTextReplaceDialog::setReplaceText(const QString &text)
{
    cbReplaceText->setEditText(text);
}
QString TTextReplaceDialog::ReplaceTextHistory() const
{
    return SearchHistory::ToMemory(entries(cbReplaceText));
}
void TTextReplaceDialog::setReplaceTextHistory(const QString &history)
{
    setEntries(cbReplaceText, SearchHistory::FromMemory(history));
}
QStringList TTextReplaceDialog::replaceEntries() const
{
    return entries(cbReplaceText);
}
void TTextReplaceDialog::setReplaceEntries(const QStringList &list)
{
    setEntries(cbReplaceText, list);
}

void TTextReplaceDialog::closeStep(bool accepted)
{
    TTextSearchDialog::closeStep(accepted);
    if (accepted)
        addConfirmedText(cbReplaceText);
    saveHistory(SearchHistory::fileReplaceSearch(), entries(cbSearchText));
    saveHistory(SearchHistory::fileReplaceText(), entries(cbReplaceText));
}
