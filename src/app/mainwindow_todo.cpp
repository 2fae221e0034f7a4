// The document's TODO entries: the store follows the document, the line
// tracking keeps entries on their lines while the text changes, and the
// editor marks follow the store.
#include "codeeditor.h"
#include "mainwindow.h"
#include "todo/scintillalines.h"
#include "todo/todofileerror.h"
#include "todo/todomarks.h"
#include "todo/todostore.h"
#include "todo/todotracking.h"

#include <QMessageBox>
#include <QTimer>

void MainWindow::clearTodos()
{
    m_todoStore->clear();
    m_todoErrorShown = false;
    todoEntriesChanged();
}

void MainWindow::openTodos(const QString &sideFile)
{
    try {
        m_todoStore->openTodo(sideFile);
    } catch (const TodoFileError &e) {
        reportTodoError(e.message());
    }
}

bool MainWindow::saveTodos(const QString &sideFile)
{
    try {
        m_todoStore->saveTodo(sideFile);
        return true;
    } catch (const TodoFileError &e) {
        QMessageBox::critical(this, QStringLiteral("Error while saving file..."),
                              QStringLiteral("The ToDo entries could not be saved: %1").arg(e.message()));
        return false;
    }
}

void MainWindow::saveTodosAtShutdown()
{
    try {
        m_todoStore->saveTodo();
    } catch (const TodoFileError &e) {
        QMessageBox::critical(this, QStringLiteral("Error while saving file..."),
                              QStringLiteral("The ToDo entries could not be saved: %1").arg(e.message()));
    }
}

void MainWindow::resetTodoSnapshot()
{
    m_todoSnapshot.assign(m_editor->documentLines());
    m_pendingEdit.reset();
}

void MainWindow::recordEdit(int position, int modificationType, int linesAdded)
{
    constexpr int kTextChange = QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT;
    if (!(modificationType & kTextChange))
        return;
    m_unreportedChange = false;
    int line = 0, index = 0;
    m_editor->lineIndexFromPosition(position, &line, &index);
    const LineChange edit = LineChange::fromEdit(line + 1, linesAdded);
    m_pendingEdit = m_pendingEdit ? m_pendingEdit->merged(edit) : edit;
    handleTextChange();
}

void MainWindow::updateTodos()
{
    const ScintillaLines editor(m_editor);
    const int linesBefore = m_todoSnapshot.lineCount();
    bool moved = false;
    try {
        if (m_pendingEdit) {
            const LineChange edit = *m_pendingEdit;
            m_pendingEdit.reset();
            moved = ::updateTodos(*m_todoStore, editor, m_todoSnapshot, edit);
        } else {
            moved = ::updateTodos(*m_todoStore, editor, m_todoSnapshot);
        }
    } catch (const TodoFileError &e) {
        moved = true;
        // Not from inside the editor's change notification: later.
        const QString message = e.message();
        QTimer::singleShot(0, this, [this, message] { reportTodoError(message); });
    }
    if (moved || m_todoSnapshot.lineCount() != linesBefore)
        todoEntriesChanged();
}

void MainWindow::reportTodoError(const QString &message)
{
    if (m_todoErrorShown)
        return;
    m_todoErrorShown = true;
    QMessageBox::warning(
        this, QStringLiteral("ToDo List"),
        QStringLiteral("The ToDo side file cannot be written: %1\n\nThe entries are kept in "
                       "memory; editing goes on, and the file is written again with the next "
                       "change of the entries.")
            .arg(message));
}

void MainWindow::todoEntriesChanged()
{
    if (m_todoMarks)
        m_todoMarks->update(*m_todoStore);
}
