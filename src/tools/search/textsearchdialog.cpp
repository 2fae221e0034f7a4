#include "textsearchdialog.h"

#include "common/programfolder.h"
#include "dialogplacement.h"
#include "historycombobox.h"
#include "searchhistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

bool g_historyFailureShown = false;

QCheckBox *addCheck(QWidget *parent, const char *name, const QString &text, int y)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(8, y, 140, 17);
    return box;
}

} // namespace

TextSearchDialog::TextSearchDialog(QWidget *mainWindow) : TextSearchDialog(mainWindow, 180, 0)
{
    setEntries(m_searchText, SearchHistory::load(ProgramFolder::dataFolder(), SearchHistory::fileSearch()));
}

TextSearchDialog::TextSearchDialog(QWidget *mainWindow, int clientHeight, int shift)
    : QDialog(mainWindow), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TextSearchDialog"));
    setWindowTitle(QStringLiteral("Search Text"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(332, clientHeight);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *label = new QLabel(QStringLiteral("&Search for:"), this);
    label->setGeometry(8, 12, 84, 13);
    m_searchText = new HistoryComboBox(this);
    m_searchText->setObjectName(QStringLiteral("searchText"));
    m_searchText->setGeometry(96, 8, 228, 21);
    label->setBuddy(m_searchText);

    auto *options = new QGroupBox(QStringLiteral("Options"), this);
    options->setObjectName(QStringLiteral("searchOptions"));
    options->setGeometry(8, 40 + shift, 154, 127);
    m_caseSensitive = addCheck(options, "caseSensitive", QStringLiteral("C&ase sensitivity"), 22);
    m_wholeWords = addCheck(options, "wholeWords", QStringLiteral("&Whole words only"), 42);
    m_fromCursor = addCheck(options, "fromCursor", QStringLiteral("Search from &caret"), 62);
    m_selectedOnly = addCheck(options, "selectedOnly", QStringLiteral("&Selected text only"), 82);
    m_regularExpression = addCheck(options, "regularExpression", QStringLiteral("&Regular expression"), 102);

    m_direction = new QGroupBox(QStringLiteral("Direction"), this);
    m_direction->setObjectName(QStringLiteral("searchDirection"));
    m_direction->setGeometry(170, 40 + shift, 154, 65);
    m_forward = new QRadioButton(QStringLiteral("&Forward"), m_direction);
    m_forward->setObjectName(QStringLiteral("forward"));
    m_forward->setGeometry(8, 22, 138, 17);
    m_forward->setChecked(true);
    m_backward = new QRadioButton(QStringLiteral("&Backward"), m_direction);
    m_backward->setObjectName(QStringLiteral("backward"));
    m_backward->setGeometry(8, 42, 138, 17);

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setGeometry(170, 144 + shift, 75, 23);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setGeometry(249, 144 + shift, 75, 23);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject); // Escape rejects too

    placeAtMainWindowCorner();
}

void TextSearchDialog::placeAtMainWindowCorner()
{
    if (!m_mainWindow)
        return;
    move(searchDialogPosition(m_mainWindow->frameGeometry(), frameGeometry().size()));
}

void TextSearchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The frame is known only once shown; place again with the outer size.
    if (!m_placed) {
        m_placed = true;
        placeAtMainWindowCorner();
    }
    m_searchText->lineEdit()->selectAll();
    m_searchText->setFocus();
}

QStringList TextSearchDialog::entries(const QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list.append(combo->itemText(i));
    return list;
}

void TextSearchDialog::setEntries(QComboBox *combo, const QStringList &entries)
{
    const QString text = combo->currentText(); // replacing the entries keeps the text
    combo->clear();
    for (const QString &entry : entries)
        if (!entry.isEmpty())
            combo->addItem(entry);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

void TextSearchDialog::addConfirmedText(QComboBox *combo)
{
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    setEntries(combo, SearchHistory::add(entries(combo), text));
}

QString TextSearchDialog::searchText() const
{
    return m_searchText->currentText();
}
void TextSearchDialog::setSearchText(const QString &text)
{
    m_searchText->setEditText(text);
}
QString TextSearchDialog::searchTextHistory() const
{
    return SearchHistory::toMemory(entries(m_searchText));
}
QStringList TextSearchDialog::searchEntries() const
{
    return entries(m_searchText);
}
void TextSearchDialog::setSearchEntries(const QStringList &list)
{
    setEntries(m_searchText, list);
}

bool TextSearchDialog::searchBackwards() const
{
    return m_backward->isChecked();
}
void TextSearchDialog::setSearchBackwards(bool on)
{
    (on ? m_backward : m_forward)->setChecked(true);
}
bool TextSearchDialog::searchCaseSensitive() const
{
    return m_caseSensitive->isChecked();
}
void TextSearchDialog::setSearchCaseSensitive(bool on)
{
    m_caseSensitive->setChecked(on);
}
bool TextSearchDialog::searchWholeWords() const
{
    return m_wholeWords->isChecked();
}
void TextSearchDialog::setSearchWholeWords(bool on)
{
    m_wholeWords->setChecked(on);
}
bool TextSearchDialog::searchFromCursor() const
{
    return m_fromCursor->isChecked();
}
void TextSearchDialog::setSearchFromCursor(bool on)
{
    m_fromCursor->setChecked(on);
}
bool TextSearchDialog::searchInSelectionOnly() const
{
    return m_selectedOnly->isChecked();
}
void TextSearchDialog::setSearchInSelectionOnly(bool on)
{
    m_selectedOnly->setChecked(on);
}
bool TextSearchDialog::searchRegularExpression() const
{
    return m_regularExpression->isChecked();
}

void TextSearchDialog::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        closeStep(result == QDialog::Accepted);
    }
    QDialog::done(result);
}

void TextSearchDialog::closeStep(bool accepted)
{
    if (accepted)
        addConfirmedText(m_searchText);
    saveHistory(SearchHistory::fileSearch(), entries(m_searchText));
}

void TextSearchDialog::saveHistory(const QString &fileName, const QStringList &list)
{
    QString error;
    if (SearchHistory::save(ProgramFolder::dataFolder(), fileName, list, &error) || g_historyFailureShown)
        return;
    g_historyFailureShown = true;
    QMessageBox::warning(this, QStringLiteral("Tervan Dravik Dev Tools"),
                         QStringLiteral("The search history could not be saved in the folder \"%1\":\n%2\n\n"
                                        "Searching works as usual, but the texts of this session will not "
                                        "be remembered next time.")
                             .arg(QDir::toNativeSeparators(ProgramFolder::dataFolder()), error));
}

void TextSearchDialog::resetHistoryFailureNotice()
{
    g_historyFailureShown = false;
}
