#pragma once

#include "scintillasearchdocument.h"
#include "searchsettings.h"
#include "searchtypes.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QsciScintilla;
class QWidget;
class ConfirmReplaceDialog;

// Search and replace for the main window's code editor: the Find, Find next,
// Find previous and Replace commands, the dialogs they open, the confirmation
// of each replacement, and the search settings of this run.
class SearchController : public QObject
{
    Q_OBJECT

public:
    SearchController(QsciScintilla *editor, QWidget *mainWindow, QObject *parent = nullptr);
    ~SearchController() override;

    // Opens the search (or replace) dialog and, on OK with a search text,
    // searches; only this first search after a dialog may cover the whole
    // document, later ones start at the caret.
    void openSearchDialog(bool replace);
    // Searches with the current settings. Nothing found: a beep, the message
    // "Finished searching through document." and a collapsed selection.
    void runSearch(bool replace, bool backwards);
    // Asks whether to replace the occurrence at (line, column), both 0-based,
    // with the confirmation dialog placed beside it.
    ReplaceAnswer confirmReplace(const QString &search, const QString &replace, int line, int column);

    // Searches another editor from now on (the window's current page); the
    // settings stay, the scope of "Selected text only" is that editor's.
    void setEditor(QsciScintilla *editor);

    SearchSettings &settings() { return m_settings; }
    const SearchSettings &settings() const { return m_settings; }
    bool searchFromCaret() const { return m_searchFromCaret; }
    ScintillaSearchDocument &document() { return m_document; }

public Q_SLOTS:
    void find() { openSearchDialog(false); }        // "Find..." F7
    void findNext() { runSearch(false, false); }    // "Find next" F3
    void findPrevious() { runSearch(false, true); } // "Find previous" Shift+F3
    void replace() { openSearchDialog(true); }      // "Replace..." F6

private:
    // "Selected text only": the selection a search starts in is its scope;
    // when the selection is still the occurrence found last, the search goes
    // on from there inside the scope of that search.
    void chooseScope(SearchOptions &options);

    QsciScintilla *m_editor;
    QWidget *m_mainWindow;
    ScintillaSearchDocument m_document;
    SearchSettings m_settings;
    bool m_searchFromCaret = false;
    QPointer<ConfirmReplaceDialog> m_confirm;
    std::optional<SearchSelection> m_scope;
    std::optional<SearchSelection> m_lastFound;
};
