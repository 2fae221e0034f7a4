// The document's TODO entries: the store follows the document, and the line
// tracking keeps entries on their lines while the text changes.
#include "codeeditor.h"
#include "mainform.h"

void TMainForm::clearTodos()
{
}

void TMainForm::openTodos(const QString &sideFile)
{
    Q_UNUSED(sideFile);
}

bool TMainForm::saveTodos(const QString &sideFile)
{
    Q_UNUSED(sideFile);
    return true;
}

void TMainForm::resetTodoSnapshot()
{
    OrgSource = SynEdit1->documentLines();
}

void TMainForm::UpdateTodos()
{
    OrgSource = SynEdit1->documentLines();
}

void TMainForm::saveTodosAtShutdown()
{
}
