// The document's TODO entries as the window shows them: the editor marks
// follow the store, the list follows the document, and what goes wrong with
// the side file is said.
#include "mainwindow.h"
#include "todo/todomarks.h"
#include "todo/todostore.h"
#include "todo/todowindow.h"

#include <QMessageBox>

void MainWindow::updateTodos()
{
    m_document->updateTodos();
}

void MainWindow::showOtherDocumentsTodos()
{
    // Another document: its marks at once, and its entries in the list with
    // nothing selected.
    if (m_todoWindow)
        m_todoWindow->showOtherDocument();
    else
        todoEntriesChanged();
}

void MainWindow::showTodoFileError(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ToDo List"), text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("TodoFileError"));
    box.exec();
}

void MainWindow::showTodoSaveError(const QString &message)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ToDo List"),
                    QStringLiteral("The document was saved, but its ToDo entries could not be "
                                   "written: %1\n\nThe entries are kept in memory and written "
                                   "again with the next change of the entries or the next save.")
                        .arg(message),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("TodoSaveError"));
    box.exec();
}

void MainWindow::todoEntriesChanged()
{
    if (!m_openPages.empty())
        currentPage().todoMarks->update(*m_document->todoStore());
    if (m_todoWindow)
        m_todoWindow->showEntryLines();
}
