#include "searchcontroller.h"

#include "confirmreplacedialog.h"
#include "searchengine.h"
#include "searchhistory.h"
#include "searchmatcher.h"
#include "textreplacedialog.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QMessageBox>

#include <memory>

namespace {

const QString kAppTitle = QStringLiteral("Tervan Dravik Dev Tools");

} // namespace

SearchController::SearchController(QsciScintilla *editor, QWidget *mainWindow, QObject *parent)
    : QObject(parent), m_editor(editor), m_mainWindow(mainWindow), m_document(editor)
{
}

SearchController::~SearchController()
{
    delete m_confirm.data();
}

void SearchController::OpenSearchDialog(bool replace)
{
    std::unique_ptr<TTextSearchDialog> dlg;
    TTextReplaceDialog *replaceDlg = nullptr;
    if (replace) {
        replaceDlg = new TTextReplaceDialog(m_mainWindow);
        dlg.reset(replaceDlg);
    } else {
        dlg = std::make_unique<TTextSearchDialog>(m_mainWindow);
    }

    dlg->setSearchBackwards(m_settings.Backwards);
    dlg->setSearchCaseSensitive(m_settings.CaseSensitive);
    dlg->setSearchFromCursor(m_settings.FromCaret);
    dlg->setSearchInSelectionOnly(m_settings.SelectionOnly);
    dlg->setSearchText(m_settings.SearchText);
    // This run's texts first, then the remembered ones from the history file.
    dlg->setSearchEntries(SearchHistory::Combine(SearchHistory::FromMemory(m_settings.SearchTextHistory),
                                                 dlg->searchEntries()));
    if (replaceDlg) {
        replaceDlg->setReplaceText(m_settings.ReplaceText);
        replaceDlg->setReplaceEntries(SearchHistory::Combine(
            SearchHistory::FromMemory(m_settings.ReplaceTextHistory), replaceDlg->replaceEntries()));
    }
    dlg->setSearchWholeWords(m_settings.WholeWords);
    // The regular expression switch is off at every opening.

    if (dlg->exec() != QDialog::Accepted)
        return;

    m_settings.Backwards = dlg->SearchBackwards();
    m_settings.CaseSensitive = dlg->SearchCaseSensitive();
    m_settings.FromCaret = dlg->SearchFromCursor();
    m_settings.SelectionOnly = dlg->SearchInSelectionOnly();
    m_settings.WholeWords = dlg->SearchWholeWords();
    m_settings.RegularExpression = dlg->SearchRegularExpression();
    m_settings.SearchText = dlg->SearchText();
    m_settings.SearchTextHistory = dlg->SearchTextHistory();
    if (replaceDlg) {
        m_settings.ReplaceText = replaceDlg->ReplaceText();
        m_settings.ReplaceTextHistory = replaceDlg->ReplaceTextHistory();
    }
    fSearchFromCaret = m_settings.FromCaret;
    dlg.reset();

    if (!m_settings.SearchText.isEmpty()) {
        RunSearch(replace, m_settings.Backwards);
        fSearchFromCaret = true;
    }
}

void SearchController::RunSearch(bool replace, bool backwards)
{
    SearchOptions options;
    options.replace = options.replaceAll = options.prompt = replace;
    options.backwards = backwards;
    options.matchCase = m_settings.CaseSensitive;
    options.entireScope = !fSearchFromCaret;
    options.selectedOnly = m_settings.SelectionOnly;
    options.wholeWord = m_settings.WholeWords;

    std::unique_ptr<SearchMatcher> matcher;
    if (m_settings.RegularExpression) {
        auto regex = std::make_unique<RegexMatcher>(m_settings.SearchText, m_settings.CaseSensitive);
        if (!m_settings.SearchText.isEmpty() && !regex->isValid()) {
            QMessageBox::warning(m_mainWindow, kAppTitle,
                                 QStringLiteral("The regular expression \"%1\" is not valid: %2.")
                                     .arg(m_settings.SearchText, regex->errorString()));
            return;
        }
        matcher = std::move(regex);
    } else {
        matcher = std::make_unique<PlainMatcher>(m_settings.SearchText, m_settings.CaseSensitive,
                                                 m_settings.WholeWords);
    }

    const int count =
        SearchEngine::run(m_document, m_settings.SearchText, m_settings.ReplaceText, options, *matcher,
                          [this](const QString &s, const QString &r, int line, int column) {
                              return SynEdit1ReplaceText(s, r, line, column);
                          });

    if (count == 0) {
        QApplication::beep();
        QMessageBox box(QMessageBox::NoIcon, kAppTitle,
                        QStringLiteral("Finished searching through document."), QMessageBox::Ok,
                        m_mainWindow);
        box.exec();
        const long start = m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
        const long end = m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
        m_editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, backwards ? start : end);
    }

    delete m_confirm.data();
}

ReplaceAnswer SearchController::SynEdit1ReplaceText(const QString &search, const QString &replace, int line,
                                                    int column)
{
    if (search == replace)
        return ReplaceAnswer::Skip;

    const long pos = m_document.positionOf(line, column);
    const int x = int(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
    const QPoint p = m_editor->viewport()->mapToGlobal(QPoint(x, y));
    const int lineHeight = int(m_editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line));
    const QRect area(m_mainWindow->mapToGlobal(QPoint(0, 0)), m_mainWindow->size());

    if (!m_confirm)
        m_confirm = new TConfirmReplaceDialog(m_mainWindow);
    m_confirm->PrepareShow(area, p.x(), p.y(), p.y() + lineHeight, search);
    switch (m_confirm->exec()) {
    case TConfirmReplaceDialog::Yes:
        return ReplaceAnswer::Replace;
    case TConfirmReplaceDialog::No:
        return ReplaceAnswer::Skip;
    case TConfirmReplaceDialog::YesToAll:
        return ReplaceAnswer::ReplaceAll;
    default:
        return ReplaceAnswer::Cancel;
    }
}
