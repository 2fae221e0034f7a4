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
#include "todo/todowindow.h"

#include <QMessageBox>
#include <QTimer>

void MainWindow::clearTodos()
{
    restoreSavedTodoLines();
    m_todoStore->clear();
    m_todoErrorShown = false;
    todoEntriesChanged();
}

void MainWindow::openTodos(const QString &sideFile)
{
    try {
        m_todoStore->openTodo(sideFile);
    } catch (const TodoFileError &e) {
        reportTodoError(QStringLiteral("The ToDo side file cannot be read: %1\n\nThe document is opened "
                                       "without its ToDo entries.")
                            .arg(e.message()));
    }
}

void MainWindow::saveTodos(const QString &sideFile)
{
    // The document is on disk as the tracked text is now.
    m_savedLines.reset(m_todoSnapshot);
    try {
        m_todoStore->saveTodo(sideFile); // binds the store to it in any case
    } catch (const TodoFileError &e) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("ToDo List"),
                        QStringLiteral("The document was saved, but its ToDo entries could not be "
                                       "written: %1\n\nThe entries are kept in memory and written "
                                       "again with the next change of the entries or the next save.")
                            .arg(e.message()),
                        QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("TodoSaveError"));
        box.exec();
    }
}

void MainWindow::restoreSavedTodoLines()
{
    try {
        if (restoreSavedLines(*m_todoStore, m_todoSnapshot, m_savedLines))
            todoEntriesChanged();
    } catch (const TodoFileError &e) {
        reportTodoWriteError(e.message());
    }
}

void MainWindow::saveTodosAtShutdown()
{
    restoreSavedTodoLines();
    try {
        m_todoStore->saveTodo();
    } catch (const TodoFileError &e) {
        QMessageBox::critical(this, QStringLiteral("Error while saving file..."),
                              QStringLiteral("The ToDo entries could not be saved: %1").arg(e.message()));
    }
}

void MainWindow::resetTodoSnapshot(const QString &text)
{
    m_todoSnapshot.assignText(text);
    // The snapshot is the text as it now is: the change that loaded it is
    // handled.
    m_pendingEdit.reset();
    m_unreportedChange = false;
    m_savedLines.reset(m_todoSnapshot);
    // Another document: its marks at once, and its entries in the list with
    // nothing selected.
    if (m_todoWindow)
        m_todoWindow->showOtherDocument();
    else
        todoEntriesChanged();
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
            if (m_todoSnapshot.fits(edit, editor.lineCount()))
                m_savedLines.record(edit);
            else
                m_savedLines.recordUnknown();
            moved = ::updateTodos(*m_todoStore, editor, m_todoSnapshot, edit);
        } else {
            const QStringList before = m_todoSnapshot.lines();
            moved = ::updateTodos(*m_todoStore, editor, m_todoSnapshot);
            if (m_todoSnapshot.lines() != before)
                m_savedLines.recordUnknown();
        }
    } catch (const TodoFileError &e) {
        moved = true;
        // Not from inside the editor's change notification: later.
        const QString message = e.message();
        QTimer::singleShot(0, this, [this, message] { reportTodoWriteError(message); });
    }
    if (moved || m_todoSnapshot.lineCount() != linesBefore)
        todoEntriesChanged();
}

void MainWindow::reportTodoWriteError(const QString &message)
{
    reportTodoError(QStringLiteral("The ToDo side file cannot be written: %1\n\nThe entries are kept in "
                                   "memory; editing goes on, and the file is written again with the "
                                   "next change of the entries.")
                        .arg(message));
}

void MainWindow::reportTodoError(const QString &text)
{
    if (m_todoErrorShown)
        return;
    m_todoErrorShown = true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ToDo List"), text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("TodoFileError"));
    box.exec();
}

void MainWindow::todoEntriesChanged()
{
    if (m_todoMarks)
        m_todoMarks->update(*m_todoStore);
}
