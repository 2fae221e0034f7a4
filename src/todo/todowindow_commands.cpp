// The TODO list's commands: adding, editing, reprioritising and removing
// entries, and going to an entry's line.
#include "todowindow.h"

#include "common/editorhost.h"
#include "todo/todostore.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTreeView>

// On entry text holds the proposed description, on acceptance the entered one; cancelling leaves
// it untouched. An empty text can be accepted too, so callers have to test for it.
bool TodoWindow::askDescription(QWidget *parent, const QString &prompt, QString *text)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("DescriptionDialog"));
    dialog.setWindowTitle(QStringLiteral("Description"));
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(*text);
    // QInputDialog has no setting for a length limit, so its line edit is adjusted directly, after
    // the input mode and the text are set. A longer old description is cut on opening, for example
    // from 300 characters to 255.
    if (auto *edit = dialog.findChild<QLineEdit *>()) {
        edit->setMaxLength(255);
        edit->selectAll();
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *text = dialog.textValue();
    return true;
}

// Returns once the box is closed. Both callers then end without touching the store.
void TodoWindow::showEmptyDescriptionNotice(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("ToDo List"),
                    QStringLiteral("The description is empty."), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("EmptyDescriptionNotice"));
    box.setInformativeText(QStringLiteral("Enter a description to add or change the ToDo entry."));
    box.exec();
}

// The parent is passed in so that the box appears over the window the command came from, which may
// be the main window while this one is hidden.
void TodoWindow::reportFileError(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("ToDo List"), message, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("TodoFileErrorBox"));
    box.exec();
}

bool TodoWindow::addEntry(QWidget *parent, const QString &prompt, int priority)
{
    QString desc;
    if (!askDescription(parent, prompt, &desc))
        return false;
    if (desc.isEmpty()) {
        showEmptyDescriptionNotice(parent);
        return false;
    }
    try {
        // The caret line is read after the dialog has closed, so a cancelled or empty description
        // never asks the host for it.
        m_todoStore->addTodo(desc, m_host->caretLine(), priority, false);
    } catch (const TodoFileError &error) {
        // A failed write does not undo the entry. The list is still refreshed and the answer is
        // still true, because the entry is in memory.
        reportFileError(parent, error.message());
    }
    refreshList();
    return true;
}

void TodoWindow::addWithPriority(int priority)
{
    addEntry(this, QStringLiteral("Enter ToDo description"), priority);
}

bool TodoWindow::addFromMainWindow(int priority)
{
    return addEntry(m_host->mainWindow(), QStringLiteral("Enter ToDo element description"), priority);
}

void TodoWindow::editSelected()
{
    // Taken before the dialog opens, because the dialog deactivates this window and changeEvent()
    // then rebuilds the list.
    const int index = selectedIndex();
    TodoEntry e;
    if (!m_todoStore->entry(index, &e))
        return;
    QString desc = e.desc;
    if (!askDescription(this, QStringLiteral("Enter ToDo description"), &desc)) {
        refreshList();
        return;
    }
    if (desc.isEmpty()) {
        showEmptyDescriptionNotice(this);
        return;
    }
    try {
        // Only the description is new; line, priority and done state come from the copy read
        // before the dialog.
        m_todoStore->setTodo(index, desc, e.line, e.priority, e.done);
    } catch (const TodoFileError &error) {
        reportFileError(this, error.message());
    }
    refreshList();
}

void TodoWindow::setSelectedPriority(int priority)
{
    const int index = selectedIndex();
    // Checked ahead of the question, so that nobody is asked about a change without a selected
    // entry.
    if (index < 0)
        return;
    QMessageBox ask(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("Change priority?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(QStringLiteral("ChangePriorityQuestion"));
    // Escape and the box's close button count as No as well, since Qt falls back to the single
    // button with the No role.
    if (ask.exec() == QMessageBox::No)
        return;
    TodoEntry e;
    // Read after the question is answered, so the other fields are written back as they are at
    // that moment.
    if (!m_todoStore->entry(index, &e))
        return;
    try {
        m_todoStore->setTodo(index, e.desc, e.line, priority, e.done);
    } catch (const TodoFileError &error) {
        reportFileError(this, error.message());
    }
    refreshList();
}

void TodoWindow::removeSelected()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    QMessageBox ask(QMessageBox::Warning, QStringLiteral("Warning"),
                    QStringLiteral("Do you wan't to remove ToDo element?\r\rThis operation cant be undone."),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName(QStringLiteral("RemoveQuestion"));
    if (ask.exec() == QMessageBox::No)
        return;
    try {
        m_todoStore->deleteTodo(index);
    } catch (const TodoFileError &error) {
        reportFileError(this, error.message());
    }
    refreshList();
    // Gives the keyboard back to the list after the question, so the user can go on with the next
    // row.
    if (m_list->isVisible() && m_list->isEnabled())
        m_list->setFocus();
}

void TodoWindow::gotoSelected()
{
    // Copied before the caret moves, because focusing the editor can deactivate this window and
    // rebuild the list.
    TodoEntry e;
    if (!m_todoStore->entry(selectedIndex(), &e))
        return;
    m_host->setCaret(e.line, 1);
    m_host->focusEditor();
}
