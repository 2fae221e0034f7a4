/*
 * Runs find and replace for one editor, from the dialog to the final message. openSearchDialog()
 * copies the remembered settings into a dialog and back when it is accepted, then calls
 * runSearch(), which turns them into options and a matcher for the engine. The engine calls back
 * into confirmReplace() for its questions and into the progress watch to learn whether to go on.
 * Between runs the controller remembers the selection being searched and the last occurrence, so
 * that a repeated search stays within the same selection.
 */
#include "searchcontroller.h"

#include "confirmreplacedialog.h"
#include "searchengine.h"
#include "searchhistory.h"
#include "searchmatcher.h"
#include "searchprogresswatch.h"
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

// The dialog is also a child of the main window, and deleting it does not reset m_confirm here. As
// confirmReplace() tests m_confirm later, it has to clear itself when the dialog goes, as a
// QPointer does.
SearchController::~SearchController()
{
    delete m_confirm.data();
}

void SearchController::setEditor(QsciScintilla *editor)
{
    if (editor == m_editor)
        return;
    delete m_confirm.data();
    m_editor = editor;
    // A fresh document object also drops the cached line and replacement text of the old editor.
    // The scope and the last occurrence are positions in the old text, so they go too.
    m_document = ScintillaSearchDocument(editor);
    m_scope.reset();
    m_lastFound.reset();
}

void SearchController::openSearchDialog(bool replace)
{
    std::unique_ptr<TextSearchDialog> dlg;
    // A second, non-owning view of the dialog that dlg owns, set only for a replace; it also tells
    // the code below whether the replacement fields exist.
    TextReplaceDialog *replaceDlg = nullptr;
    if (replace) {
        replaceDlg = new TextReplaceDialog(m_mainWindow);
        dlg.reset(replaceDlg);
    } else {
        dlg = std::make_unique<TextSearchDialog>(m_mainWindow);
    }

    dlg->setSearchBackwards(m_settings.backwards);
    dlg->setSearchCaseSensitive(m_settings.caseSensitive);
    dlg->setSearchFromCursor(m_settings.fromCaret);
    dlg->setSearchInSelectionOnly(m_settings.selectionOnly);
    dlg->setSearchText(m_settings.searchText);
    // This run's texts first, then the remembered ones from the history file.
    dlg->setSearchEntries(SearchHistory::combine(SearchHistory::fromMemory(m_settings.searchTextHistory),
                                                 dlg->searchEntries()));
    if (replaceDlg) {
        replaceDlg->setReplaceText(m_settings.replaceText);
        replaceDlg->setReplaceEntries(SearchHistory::combine(
            SearchHistory::fromMemory(m_settings.replaceTextHistory), replaceDlg->replaceEntries()));
    }
    dlg->setSearchWholeWords(m_settings.wholeWords);
    // The regular expression switch is off at every opening.

    if (dlg->exec() != QDialog::Accepted)
        return;

    // Reached only when the dialog was accepted; cancelling leaves the settings as they were.
    m_settings.backwards = dlg->searchBackwards();
    m_settings.caseSensitive = dlg->searchCaseSensitive();
    m_settings.fromCaret = dlg->searchFromCursor();
    m_settings.selectionOnly = dlg->searchInSelectionOnly();
    m_settings.wholeWords = dlg->searchWholeWords();
    m_settings.regularExpression = dlg->searchRegularExpression();
    m_settings.searchText = dlg->searchText();
    m_settings.searchTextHistory = dlg->searchTextHistory();
    if (replaceDlg) {
        m_settings.replaceText = replaceDlg->replaceText();
        m_settings.replaceTextHistory = replaceDlg->replaceTextHistory();
    }
    m_searchFromCaret = m_settings.fromCaret;
    // Closes the dialog's life before the search opens windows of its own. replaceDlg points to
    // the same object and must not be used after this.
    dlg.reset();

    if (!m_settings.searchText.isEmpty()) {
        runSearch(replace, m_settings.backwards);
        // The dialog's choice of starting point holds for the first search only. Later ones go on
        // from the caret; otherwise each would start over and find the same occurrence.
        m_searchFromCaret = true;
    }
}

void SearchController::runSearch(bool replace, bool backwards)
{
    SearchOptions options;
    options.replace = options.replaceAll = options.prompt = replace;
    options.backwards = backwards;
    options.matchCase = m_settings.caseSensitive;
    options.entireScope = !m_searchFromCaret;
    options.selectedOnly = m_settings.selectionOnly;
    options.wholeWord = m_settings.wholeWords;
    // Has to happen before the engine runs, since showing an occurrence replaces the selection
    // that is read here.
    if (options.selectedOnly)
        chooseScope(options);

    std::unique_ptr<SearchMatcher> matcher;
    if (m_settings.regularExpression) {
        auto regex = std::make_unique<RegexMatcher>(m_settings.searchText, m_settings.caseSensitive);
        // An invalid expression ends the run here, before the engine or the progress watch starts.
        if (!m_settings.searchText.isEmpty() && !regex->isValid()) {
            QMessageBox::warning(m_mainWindow, kAppTitle,
                                 QStringLiteral("The regular expression \"%1\" is not valid: %2.")
                                     .arg(m_settings.searchText, regex->errorString()));
            return;
        }
        matcher = std::move(regex);
    } else {
        matcher = std::make_unique<PlainMatcher>(m_settings.searchText, m_settings.caseSensitive,
                                                 m_settings.wholeWords);
    }

    SearchProgressWatch watch(m_mainWindow, m_document.lineCount());
    bool stopped = false;
    const int count = SearchEngine::run(
        m_document, m_settings.searchText, m_settings.replaceText, options, *matcher,
        [this](const QString &s, const QString &r, int line, int column) {
            return confirmReplace(s, r, line, column);
        },
        [&watch](int linesSearched) { return watch.keepGoing(linesSearched); }, &stopped);
    watch.close();

    // Find next within the selection goes on from the occurrence found.
    m_lastFound.reset();
    if (options.selectedOnly && !replace && count > 0 && !stopped)
        m_lastFound = m_document.selection();

    // A run the user stopped gets no message, even with a count of 0.
    if (count == 0 && !stopped) {
        QApplication::beep();
        QMessageBox box(QMessageBox::NoIcon, kAppTitle,
                        QStringLiteral("Finished searching through document."), QMessageBox::Ok,
                        m_mainWindow);
        box.exec();
        const long start = m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
        const long end = m_editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
        // Collapses the selection to the edge that lies in the search direction: its start when
        // going backwards, else its end.
        m_editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, backwards ? start : end);
    }

    // The main window would otherwise keep the dialog as its child after the run. Within a run it
    // is reused from question to question.
    delete m_confirm.data();
}

void SearchController::chooseScope(SearchOptions &options)
{
    const SearchSelection selection = m_document.selection();
    if (m_scope && m_lastFound && selection == *m_lastFound) {
        options.keepScope = true;
        options.scope = *m_scope;
    } else if (!selection.isEmpty()) {
        m_scope = selection;
    } else {
        m_scope.reset();
    }
}

ReplaceAnswer SearchController::confirmReplace(const QString &search, const QString &replace, int line,
                                               int column)
{
    // Equal texts would change nothing, so the occurrence is passed over without a question.
    if (search == replace)
        return ReplaceAnswer::Skip;

    const long pos = m_document.positionOf(line, column);
    // These messages take the position as their second argument; the first is unused.
    const int x = int(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(m_editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
    // The control answers in viewport coordinates, while the dialog is placed in screen
    // coordinates.
    const QPoint p = m_editor->viewport()->mapToGlobal(QPoint(x, y));
    const int lineHeight = int(m_editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line));
    const QRect area(m_mainWindow->mapToGlobal(QPoint(0, 0)), m_mainWindow->size());

    if (!m_confirm)
        m_confirm = new ConfirmReplaceDialog(m_mainWindow);
    // p.y() is the top of the occurrence's line, so adding the line height gives the bottom that
    // the placement needs.
    m_confirm->prepareShow(area, p.x(), p.y(), p.y() + lineHeight, search);
    switch (m_confirm->exec()) {
    case ConfirmReplaceDialog::Yes:
        return ReplaceAnswer::Replace;
    case ConfirmReplaceDialog::No:
        return ReplaceAnswer::Skip;
    case ConfirmReplaceDialog::YesToAll:
        return ReplaceAnswer::ReplaceAll;
    // A result other than the three above counts as Cancel, so closing the dialog never replaces
    // anything.
    default:
        return ReplaceAnswer::Cancel;
    }
}
