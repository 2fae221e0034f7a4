// The document's TODO entries: the store follows the document, the line
// tracking keeps entries on their lines while the text changes, and the
// editor marks follow the store.
#include "codeeditor.h"
#include "mainform.h"
#include "todo/qiratodo.h"
#include "todo/scintillalines.h"
#include "todo/todofileerror.h"
#include "todo/todomarks.h"
#include "todo/todotracking.h"

#include <QMessageBox>
#include <QTimer>

// Lets the next document report its own side file error again, since reportTodoError() speaks once
// until this reset.
void TMainForm::clearTodos()
{
    ToDo->Clear();
    m_todoErrorShown = false;
    todoEntriesChanged();
}

// A side file that can't be read is reported, but nothing is returned: the document opens
// regardless.
void TMainForm::openTodos(const QString &sideFile)
{
    try {
        ToDo->OpenTodo(sideFile);
    } catch (const TodoFileError &e) {
        reportTodoError(e.message());
    }
}

// The answer lets the caller stop. Unlike reportTodoError(), this message appears at each failed
// save.
bool TMainForm::saveTodos(const QString &sideFile)
{
    try {
        ToDo->SaveTodo(sideFile);
        return true;
    } catch (const TodoFileError &e) {
        QMessageBox::critical(this, QStringLiteral("Error while saving file..."),
                              QStringLiteral("The ToDo entries could not be saved: %1").arg(e.message()));
        return false;
    }
}

// Failure is shown but not returned, so it can't hold up the shutdown.
void TMainForm::saveTodosAtShutdown()
{
    try {
        ToDo->SaveTodo();
    } catch (const TodoFileError &e) {
        QMessageBox::critical(this, QStringLiteral("Error while saving file..."),
                              QStringLiteral("The ToDo entries could not be saved: %1").arg(e.message()));
    }
}

// The pending edit described a difference from the old snapshot and would shift entries wrongly
// against the new one.
void TMainForm::resetTodoSnapshot()
{
    OrgSource.assign(SynEdit1->documentLines());
    m_pendingEdit.reset();
}

void TMainForm::recordEdit(int position, int modificationType, int linesAdded)
{
    constexpr int kTextChange = QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT;
    // Scintilla also notifies about styling, markers and the like, which move no lines.
    if (!(modificationType & kTextChange))
        return;
    m_unreportedChange = false;
    int line = 0, index = 0;
    SynEdit1->lineIndexFromPosition(position, &line, &index);
    // The editor counts lines from 0, the tracking from 1: two lines added in the first line
    // become fromEdit(1, 2).
    const LineChange edit = LineChange::fromEdit(line + 1, linesAdded);
    // Edits that UpdateTodos() hasn't consumed yet are merged into one.
    m_pendingEdit = m_pendingEdit ? m_pendingEdit->merged(edit) : edit;
    SynEdit1Change();
}

void TMainForm::UpdateTodos()
{
    const ScintillaLines editor(SynEdit1);
    // Taken before the tracking, so that a changed line count refreshes the marks even if no entry
    // moved.
    const int linesBefore = OrgSource.lineCount();
    bool moved = false;
    try {
        if (m_pendingEdit) {
            const LineChange edit = *m_pendingEdit;
            // Cleared before the call, so that an exception can't leave the edit to be applied
            // twice.
            m_pendingEdit.reset();
            moved = ::UpdateTodos(*ToDo, editor, OrgSource, edit);
        } else {
            moved = ::UpdateTodos(*ToDo, editor, OrgSource);
        }
    } catch (const TodoFileError &e) {
        // Entries may have moved before the write failed, so the marks are refreshed anyway.
        moved = true;
        // Not from inside the editor's change notification: later.
        const QString message = e.message();
        QTimer::singleShot(0, this, [this, message] { reportTodoError(message); });
    }
    if (moved || OrgSource.lineCount() != linesBefore)
        todoEntriesChanged();
}

void TMainForm::reportTodoError(const QString &message)
{
    if (m_todoErrorShown)
        return;
    // Set before the box opens, because its event loop could bring the next failure and a second
    // box.
    m_todoErrorShown = true;
    QMessageBox::warning(this, QStringLiteral("ToDo List"),
                         QStringLiteral("The ToDo side file cannot be written: %1\n\nThe entries are kept in "
                                        "memory; editing goes on, and the file is written again with the next "
                                        "change of the entries.")
                             .arg(message));
}

void TMainForm::todoEntriesChanged()
{
    if (m_todoMarks)
        m_todoMarks->update(*ToDo);
}
