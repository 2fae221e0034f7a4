#include "textsearchdialog.h"

#include "common/programfolder.h"
#include "dialogplacement.h"
#include "searchhistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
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

TTextSearchDialog::TTextSearchDialog(QWidget *mainWindow) : TTextSearchDialog(mainWindow, 180, 0)
{
    setEntries(cbSearchText, SearchHistory::Load(ProgramFolder::dataFolder(), SearchHistory::fileSearch()));
}

TTextSearchDialog::TTextSearchDialog(QWidget *mainWindow, int clientHeight, int shift)
    : QDialog(mainWindow), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("TTextSearchDialog"));
    setWindowTitle(QStringLiteral("Search Text"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(332, clientHeight);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *label = new QLabel(QStringLiteral("&Search for:"), this);
    label->setGeometry(8, 12, 84, 13);
    cbSearchText = new QComboBox(this);
    cbSearchText->setObjectName(QStringLiteral("cbSearchText"));
    cbSearchText->setEditable(true);
    cbSearchText->setInsertPolicy(QComboBox::NoInsert);
    cbSearchText->setGeometry(96, 8, 228, 21);
    // Typing offers the remembered texts that begin with what was typed.
    cbSearchText->completer()->setCompletionMode(QCompleter::PopupCompletion);
    cbSearchText->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    label->setBuddy(cbSearchText);

    auto *options = new QGroupBox(QStringLiteral("Options"), this);
    options->setObjectName(QStringLiteral("gbSearchOptions"));
    options->setGeometry(8, 40 + shift, 154, 127);
    cbSearchCaseSensitive =
        addCheck(options, "cbSearchCaseSensitive", QStringLiteral("C&ase sensitivity"), 22);
    cbSearchWholeWords = addCheck(options, "cbSearchWholeWords", QStringLiteral("&Whole words only"), 42);
    cbSearchFromCursor = addCheck(options, "cbSearchFromCursor", QStringLiteral("Search from &caret"), 62);
    cbSearchSelectedOnly =
        addCheck(options, "cbSearchSelectedOnly", QStringLiteral("&Selected text only"), 82);
    cbRegularExpression =
        addCheck(options, "cbRegularExpression", QStringLiteral("&Regular expression"), 102);

    rgSearchDirection = new QGroupBox(QStringLiteral("Direction"), this);
    rgSearchDirection->setObjectName(QStringLiteral("rgSearchDirection"));
    rgSearchDirection->setGeometry(170, 40 + shift, 154, 65);
    rbForward = new QRadioButton(QStringLiteral("&Forward"), rgSearchDirection);
    rbForward->setObjectName(QStringLiteral("rbForward"));
    rbForward->setGeometry(8, 22, 138, 17);
    rbForward->setChecked(true);
    rbBackward = new QRadioButton(QStringLiteral("&Backward"), rgSearchDirection);
    rbBackward->setObjectName(QStringLiteral("rbBackward"));
    rbBackward->setGeometry(8, 42, 138, 17);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(170, 144 + shift, 75, 23);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(249, 144 + shift, 75, 23);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject); // Escape rejects too

    placeAtMainWindowCorner();
}

void TTextSearchDialog::placeAtMainWindowCorner()
{
    if (!m_mainWindow)
        return;
    move(SearchDialogPosition(m_mainWindow->frameGeometry(), frameGeometry().size()));
}

void TTextSearchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The frame is known only once shown; place again with the outer size.
    if (!m_placed) {
        m_placed = true;
        placeAtMainWindowCorner();
    }
    cbSearchText->lineEdit()->selectAll();
    cbSearchText->setFocus();
}

QStringList TTextSearchDialog::entries(const QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list.append(combo->itemText(i));
    return list;
}

void TTextSearchDialog::setEntries(QComboBox *combo, const QStringList &entries)
{
    const QString text = combo->currentText(); // replacing the entries keeps the text
    combo->clear();
    for (const QString &entry : entries)
        if (!entry.isEmpty())
            combo->addItem(entry);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

void TTextSearchDialog::addConfirmedText(QComboBox *combo)
{
    const QString text = combo->currentText();
    if (text.isEmpty())
        return;
    setEntries(combo, SearchHistory::Add(entries(combo), text));
}

QString TTextSearchDialog::SearchText() const
{
    return cbSearchText->currentText();
}
void TTextSearchDialog::setSearchText(const QString &text)
{
    cbSearchText->setEditText(text);
}
QString TTextSearchDialog::SearchTextHistory() const
{
    return SearchHistory::ToMemory(entries(cbSearchText));
}
void TTextSearchDialog::setSearchTextHistory(const QString &history)
{
    setEntries(cbSearchText, SearchHistory::FromMemory(history));
}
QStringList TTextSearchDialog::searchEntries() const
{
    return entries(cbSearchText);
}
void TTextSearchDialog::setSearchEntries(const QStringList &list)
{
    setEntries(cbSearchText, list);
}

bool TTextSearchDialog::SearchBackwards() const
{
    return rbBackward->isChecked();
}
void TTextSearchDialog::setSearchBackwards(bool on)
{
    (on ? rbBackward : rbForward)->setChecked(true);
}
bool TTextSearchDialog::SearchCaseSensitive() const
{
    return cbSearchCaseSensitive->isChecked();
}
void TTextSearchDialog::setSearchCaseSensitive(bool on)
{
    cbSearchCaseSensitive->setChecked(on);
}
bool TTextSearchDialog::SearchWholeWords() const
{
    return cbSearchWholeWords->isChecked();
}
void TTextSearchDialog::setSearchWholeWords(bool on)
{
    cbSearchWholeWords->setChecked(on);
}
bool TTextSearchDialog::SearchFromCursor() const
{
    return cbSearchFromCursor->isChecked();
}
void TTextSearchDialog::setSearchFromCursor(bool on)
{
    cbSearchFromCursor->setChecked(on);
}
bool TTextSearchDialog::SearchInSelectionOnly() const
{
    return cbSearchSelectedOnly->isChecked();
}
void TTextSearchDialog::setSearchInSelectionOnly(bool on)
{
    cbSearchSelectedOnly->setChecked(on);
}
bool TTextSearchDialog::SearchRegularExpression() const
{
    return cbRegularExpression->isChecked();
}
void TTextSearchDialog::setSearchRegularExpression(bool on)
{
    cbRegularExpression->setChecked(on);
}

void TTextSearchDialog::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        closeStep(result == QDialog::Accepted);
    }
    QDialog::done(result);
}

void TTextSearchDialog::closeStep(bool accepted)
{
    if (accepted)
        addConfirmedText(cbSearchText);
    saveHistory(SearchHistory::fileSearch(), entries(cbSearchText));
}

void TTextSearchDialog::saveHistory(const QString &fileName, const QStringList &list)
{
    QString error;
    if (SearchHistory::Save(ProgramFolder::dataFolder(), fileName, list, &error) || g_historyFailureShown)
        return;
    g_historyFailureShown = true;
    QMessageBox::warning(this, QStringLiteral("Tervan Dravik Dev Tools"),
                         QStringLiteral("The search history could not be saved in the folder \"%1\":\n%2\n\n"
                                        "Searching works as usual, but the texts of this session will not "
                                        "be remembered next time.")
                             .arg(QDir::toNativeSeparators(ProgramFolder::dataFolder()), error));
}

void TTextSearchDialog::resetHistoryFailureNotice()
{
    g_historyFailureShown = false;
}
