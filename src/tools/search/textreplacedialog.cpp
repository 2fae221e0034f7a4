#include "textreplacedialog.h"

#include "common/programfolder.h"
#include "historycombobox.h"
#include "searchhistory.h"
#include "text/textfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

TextReplaceDialog::TextReplaceDialog(QWidget *mainWindow) : TextSearchDialog(mainWindow, 210, 30)
{
    setObjectName(QStringLiteral("TextReplaceDialog"));
    setWindowTitle(QStringLiteral("Replace text"));

    auto *label = new QLabel(QStringLiteral("&Replace with:"), this);
    label->setGeometry(8, 41, 84, 13);
    m_replaceText = new HistoryComboBox(this);
    m_replaceText->setObjectName(QStringLiteral("replaceText"));
    m_replaceText->setGeometry(96, 37, 228, 21);
    label->setBuddy(m_replaceText);
    setTabOrder(m_searchText, m_replaceText);
    setTabOrder(m_replaceText, m_caseSensitive);

    const QString data = ProgramFolder::dataFolder();
    setEntries(m_searchText, SearchHistory::load(data, SearchHistory::fileSearch()));
    placeAtMainWindowCorner();
    // Without the replace dialog's own search history the search dialog's
    // entries stay, and the replacement history is not read either.
    const TextFile::ReadResult searches = TextFile::read(data + SearchHistory::fileReplaceSearch());
    if (!searches.ok)
        return;
    setEntries(m_searchText, searches.content.lines);
    const TextFile::ReadResult replacements = TextFile::read(data + SearchHistory::fileReplaceText());
    if (replacements.ok)
        setEntries(m_replaceText, replacements.content.lines);
}

QString TextReplaceDialog::replaceText() const
{
    return m_replaceText->currentText();
}
void TextReplaceDialog::setReplaceText(const QString &text)
{
    m_replaceText->setEditText(text);
}
QString TextReplaceDialog::replaceTextHistory() const
{
    return SearchHistory::toMemory(entries(m_replaceText));
}
QStringList TextReplaceDialog::replaceEntries() const
{
    return entries(m_replaceText);
}
void TextReplaceDialog::setReplaceEntries(const QStringList &list)
{
    setEntries(m_replaceText, list);
}

void TextReplaceDialog::closeStep(bool accepted)
{
    TextSearchDialog::closeStep(accepted);
    if (accepted)
        addConfirmedText(m_replaceText);
    saveHistory(SearchHistory::fileReplaceSearch(), entries(m_searchText));
    saveHistory(SearchHistory::fileReplaceText(), entries(m_replaceText));
}
