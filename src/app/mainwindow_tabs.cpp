// The pages open in the window, a tab each: making, showing and closing
// them. The window's m_document and m_editor are always the current tab's;
// every signal of a page is connected once, when its tab is made, and acts on
// the window only while its page is the current one.
#include "codeeditor.h"
#include "documentstatusbar.h"
#include "mainwindow.h"
#include "pageinspector.h"
#include "todo/todomarks.h"
#include "tools/datapack/datapackindex.h"
#include "todo/todostore.h"
#include "todo/todowindow.h"
#include "tools/search/searchcontroller.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTabBar>

namespace {

// A modified "guard.htm" reads "guard.htm*". Only the file name is shown; updatePageTab() puts the
// full path in the tooltip.
QString tabCaption(const PageDocument &document)
{
    const QString name = QFileInfo(document.file()).fileName();
    return document.isModified() ? name + QLatin1Char('*') : name;
}

} // namespace

CodeEditor *MainWindow::createEditor()
{
    auto *editor = new CodeEditor(m_editorStack);
    m_editorStack->addWidget(editor);
    // A new editor starts with the design settings.
    if (m_editorSettings != CodeEditor::designSettings())
        m_editorSettings.applyTo(editor);
    // Every shortcut of the menu reaches its command before the editor.
    editor->setClaimedKeys([this](const QKeySequence &key) {
        // m_actions is read at each key press, not copied here, so an editor made before the menu
        // is built still honours shortcuts added later. An action with several shortcuts claims
        // all of them.
        for (QAction *a : std::as_const(m_actions)) {
            for (const QKeySequence &s : a->shortcuts()) {
                if (s.matches(key) == QKeySequence::ExactMatch)
                    return true;
            }
        }
        return false;
    });
    return editor;
}

// Appends a page and its tab without making it current; the caller does that with
// setCurrentPage(). The new page is always last in m_openPages, so the indexes of the others stay
// as they were.
MainWindow::OpenPage &MainWindow::addPage(CodeEditor *editor)
{
    auto page = std::make_unique<OpenPage>();
    page->editor = editor;
    page->document = new PageDocument(editor, this);
    page->todoMarks = std::make_unique<TodoMarks>(editor);
    // The reference points at the heap object, not at the vector's slot, so it outlives the move
    // below and later growth of m_openPages.
    OpenPage &added = *page;
    m_openPages.push_back(std::move(page));
    connectPage(added);
    // Adding the first tab to an empty bar makes it current and signals that, before setTabData()
    // has tied the tab to its editor. Blocking keeps listeners from seeing a tab without one.
    const QSignalBlocker blockTabs(m_documentTabs);
    const int tab = m_documentTabs->addTab(QString());
    m_documentTabs->setTabData(tab, QVariant::fromValue<void *>(editor));
    return added;
}

void MainWindow::connectPage(OpenPage &page)
{
    PageDocument *document = page.document;
    CodeEditor *editor = page.editor;
    // Compared when a signal arrives, not when it is connected, so the same connection falls
    // silent and wakes up again as the user changes tabs.
    const auto isCurrent = [this, editor] { return editor == m_editor; };

    connect(document, &PageDocument::formatChanged, this, [this, isCurrent] {
        if (isCurrent())
            updateDocumentStatus();
    });
    connect(document, &PageDocument::textEdited, this, [this, isCurrent] {
        if (isCurrent())
            handleTextChange();
    });
    connect(document, &PageDocument::todoEntriesChanged, this, [this, isCurrent] {
        if (isCurrent())
            todoEntriesChanged();
    });
    connect(document, &PageDocument::todoEntriesReplaced, this, [this, isCurrent] {
        if (isCurrent())
            showOtherDocumentsTodos();
    });
    connect(document, &PageDocument::todoFileError, this, &MainWindow::showTodoFileError);
    connect(document, &PageDocument::todoSaveError, this, &MainWindow::showTodoSaveError);
    connect(document, &PageDocument::todoShutdownError, this, [this](const QString &message) {
        QMessageBox::critical(this, QStringLiteral("Error while saving file..."),
                              QStringLiteral("The ToDo entries could not be saved: %1").arg(message));
    });
    // The caption follows the file for a page in the background too; only the window-wide signal
    // is held back to the current page.
    connect(document, &PageDocument::fileChanged, this, [this, editor, isCurrent](const QString &file) {
        updatePageTab(editor);
        if (isCurrent())
            Q_EMIT currentPageChanged(file);
    });
    connect(document, &PageDocument::loaded, this, &MainWindow::scheduleEditActionsUpdate);
    connect(editor, &QsciScintilla::modificationChanged, this, [this, editor] { updatePageTab(editor); });

    // The editing commands follow the editor's undo history and selection.
    connect(editor, &QsciScintilla::selectionChanged, this, &MainWindow::scheduleEditActionsUpdate);
    connect(editor, &QsciScintilla::textChanged, this, &MainWindow::scheduleEditActionsUpdate);
    connect(editor, &QsciScintilla::cursorPositionChanged, this, [this, isCurrent](int line, int index) {
        // Scintilla counts lines and columns from 0, the status bar from 1: the start of the text
        // is shown as 1, 1.
        if (isCurrent() && m_documentStatus)
            m_documentStatus->showCaret(line + 1, index + 1);
    });
    // Ctrl+click on a link or button in the source opens the page it leads to.
    connect(editor, &CodeEditor::actionClicked, m_pageInspector, &PageInspector::openActionTarget);
    connect(editor, &QWidget::customContextMenuRequested, this,
            [this, editor](const QPoint &pos) { m_editorContextMenu->popup(editor->mapToGlobal(pos)); });

    // Every change of the text, with where it happened for the line tracking.
    // Only the current editor is searched and replaced in, so only its bulk
    // changes hold back their single edits.
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this, document, isCurrent](int position, int type, const char *, int, int linesAdded) {
                if (!isCurrent() || m_search->document().isSingleEdit(type))
                    document->recordEdit(position, type, linesAdded);
            });
}

MainWindow::OpenPage &MainWindow::currentPage() const
{
    // If m_editor belongs to no page, the index -1 becomes a huge unsigned number and at() throws
    // instead of reading outside the vector.
    return *m_openPages.at(pageIndexOf(m_editor));
}

int MainWindow::currentPageIndex() const
{
    return pageIndexOf(m_editor);
}

int MainWindow::pageIndexOf(const CodeEditor *editor) const
{
    for (int i = 0; i < pageCount(); ++i) {
        if (m_openPages[i]->editor == editor)
            return i;
    }
    return -1;
}

// Compares absolute paths as text: a relative path finds its page, but symbolic links are not
// resolved and letter case counts. Unnamed pages are passed over, so their placeholder name never
// matches a file.
int MainWindow::pageIndexOf(const QString &file) const
{
    const QString wanted = QFileInfo(file).absoluteFilePath();
    for (int i = 0; i < pageCount(); ++i) {
        const PageDocument *document = m_openPages[i]->document;
        if (!document->isUnnamed() && QFileInfo(document->file()).absoluteFilePath() == wanted)
            return i;
    }
    return -1;
}

// Tabs can be moved: each carries its editor.
CodeEditor *MainWindow::editorOfTab(int tab) const
{
    // The cast is right only because addPage() stores a CodeEditor pointer as void*; storing a
    // base class pointer there would break it. A tab number outside the bar yields null.
    return static_cast<CodeEditor *>(m_documentTabs->tabData(tab).value<void *>());
}

int MainWindow::tabOf(const CodeEditor *editor) const
{
    for (int tab = 0; tab < m_documentTabs->count(); ++tab) {
        if (editorOfTab(tab) == editor)
            return tab;
    }
    return -1;
}

void MainWindow::updatePageTab(const CodeEditor *editor)
{
    const int page = pageIndexOf(editor);
    const int tab = tabOf(editor);
    // A page may lack its tab while addPage() is at work, and both are gone while removePage()
    // saves the last entries; a signal arriving then is ignored.
    if (page < 0 || tab < 0)
        return;
    const PageDocument &document = *m_openPages[page]->document;
    m_documentTabs->setTabText(tab, tabCaption(document));
    m_documentTabs->setTabToolTip(tab, document.file());
}

// Switches every part of the window to the page at an index of m_openPages, which need not be its
// tab's position. It expects some page to be current already, since it reads m_editor and saves
// the state of m_document before replacing them. An index out of range, such as the -1 of a failed
// search, does nothing.
void MainWindow::setCurrentPage(int index)
{
    if (index < 0 || index >= pageCount())
        return;
    OpenPage &page = *m_openPages[index];
    {
        const QSignalBlocker blockTabs(m_documentTabs);
        // Done even if the page is current already, so the bar always agrees with m_editor. With
        // its signals blocked the bar cannot call back into the switch.
        m_documentTabs->setCurrentIndex(tabOf(page.editor));
    }
    if (page.editor == m_editor)
        return;
    // The page left behind keeps its entries on their lines.
    updateTodos();
    // Read before the stack changes: hiding the old editor takes the keyboard from it, and the
    // answer would then be false.
    const bool hadFocus = m_editor->hasFocus();
    // Both change together, before the calls below, several of which read m_editor or m_document.
    m_editor = page.editor;
    m_document = page.document;
    m_editorStack->setCurrentWidget(m_editor);
    m_search->setEditor(m_editor);
    m_pageInspector->setEditor(m_editor);
    if (m_todoWindow)
        m_todoWindow->setStore(m_document->todoStore());
    else
        todoEntriesChanged();
    updateDocumentStatus();
    int line, column;
    m_editor->getCursorPosition(&line, &column);
    m_documentStatus->showCaret(line + 1, column + 1);
    updateTitle();
    updateWordWrap();
    scheduleEditActionsUpdate();
    // The previews and the findings show the page at once, not after the
    // refresh delay.
    m_previewOutdated = true;
    refreshPreview();
    if (hadFocus)
        m_editor->setFocus();
    Q_EMIT currentPageChanged(m_document->file());
    checkDiskChange();
}

// Shows the page if it is open already, loads it over an untouched unnamed page, or else gives it
// a new tab. Returns false when the file cannot be opened, with the earlier page current again.
bool MainWindow::openPageInTab(const QString &path, int line, int column)
{
    int index = pageIndexOf(path);
    if (index >= 0) {
        setCurrentPage(index);
    } else {
        const bool reuseCurrent = m_document->isUnnamed() && !m_document->isModified();
        if (!reuseCurrent) {
            // Still valid after the failure path: the new page goes to the end. With three pages
            // and page 1 current, the new one is 3, and removing 3 leaves 1 in place.
            const int previous = currentPageIndex();
            setCurrentPage(pageIndexOf(addPage(createEditor()).editor));
            updateWordWrap();
            if (!openFile(path)) {
                const int failed = currentPageIndex();
                // Switch back first: removePage() deletes the editor, and m_editor must not point
                // at it.
                setCurrentPage(previous);
                removePage(failed);
                return false;
            }
        } else if (!openFile(path)) {
            return false;
        }
        updatePageTab(m_editor);
        refreshPreview();
    }
    // Lines and columns count from 1. A line of 0 or less leaves the caret where it is, and a
    // missing column means the first.
    if (line > 0)
        setCaret(line, column > 0 ? column : 1);
    if (isVisible())
        focusEditor();
    return true;
}

// Deletes the page without asking about changes. The page must not be the current one, as m_editor
// and m_document would be left dangling; callers switch away first.
void MainWindow::removePage(int index)
{
    std::unique_ptr<OpenPage> page = std::move(m_openPages[index]);
    // Erased at once, because the moved-from slot is null and pageIndexOf() would dereference it.
    m_openPages.erase(m_openPages.begin() + index);
    {
        const QSignalBlocker blockTabs(m_documentTabs);
        m_documentTabs->removeTab(tabOf(page->editor));
    }
    page->document->saveTodosAtShutdown();
    // The marks and the document were both built on the editor, so they go before it.
    page->todoMarks.reset();
    delete page->document;
    delete page->editor;
}

bool MainWindow::closePage(int index)
{
    if (index < 0 || index >= pageCount())
        return false;
    const int previous = currentPageIndex();
    if (m_openPages[index]->document->isModified()) {
        setCurrentPage(index);
        if (!maybeSave()) {
            setCurrentPage(previous);
            return false;
        }
    }
    if (pageCount() == 1) {
        // The window always has a page: the last one closed leaves a new one.
        OpenPage &page = *m_openPages.front();
        page.document->saveTodosAtShutdown();
        // The modified flag may still be set if the changes were not saved; it is cleared so that
        // newDocument() starts from a page with nothing pending.
        page.editor->setModified(false);
        newDocument();
        updatePageTab(m_editor);
        return true;
    }
    // The tab beside the closed one becomes the current one.
    const int tab = m_documentTabs->currentIndex();
    const bool closingCurrent = m_openPages[index]->editor == m_editor;
    if (closingCurrent) {
        // The right neighbour, or the left one for the last tab: of three tabs, closing tab 0
        // shows tab 1, and closing tab 2 shows tab 1 as well. At least two tabs exist here, so the
        // result is never -1.
        const int next = tab + 1 < m_documentTabs->count() ? tab + 1 : tab - 1;
        setCurrentPage(pageIndexOf(editorOfTab(next)));
    }
    removePage(index);
    return true;
}

// Each modified page is shown before its question, since maybeSave() speaks about the current
// page. The first refusal ends the round and returns to the page that was current.
bool MainWindow::maybeSaveAllPages()
{
    const int previous = currentPageIndex();
    for (int i = 0; i < pageCount(); ++i) {
        if (!m_openPages[i]->document->isModified())
            continue;
        setCurrentPage(i);
        if (!maybeSave()) {
            setCurrentPage(previous);
            return false;
        }
    }
    return true;
}

void MainWindow::cyclePage(int step)
{
    const int count = m_documentTabs->count();
    if (count < 2)
        return;
    // Adding count keeps the sum from going negative: from tab 0 of 3 with step -1, (0 - 1 + 3) %
    // 3 gives tab 2. The order is that of the tabs, which the user may have moved.
    const int tab = (m_documentTabs->currentIndex() + step + count) % count;
    setCurrentPage(pageIndexOf(editorOfTab(tab)));
}

void MainWindow::reloadChangedFiles(const QStringList &files)
{
    // Pages with changes of their own are asked about as any change on
    // disk is, when they are shown.
    const int current = currentPageIndex();
    // Each setCurrentPage() below ends in checkDiskChange(). The flag marks that a check is under
    // way until all reloads are done, and the one call after the loop follows with the flag down.
    m_checkingDiskChange = true;
    for (const QString &file : files) {
        const int page = pageIndexOf(file);
        if (page < 0 || documentAt(page)->isModified())
            continue;
        setCurrentPage(page);
        reloadDocument();
    }
    m_checkingDiskChange = false;
    setCurrentPage(current);
    checkDiskChange();
    // Every file is reported to the index, including those that are not open or were skipped
    // above, since their links may have changed too.
    for (const QString &file : files)
        m_datapack->pageSaved(file);
}
