#pragma once

#include "todo/linesource.h"
#include "todo/todosnapshot.h"
#include "todo/todostore.h"

// Line tracking: keeps each TODO entry on the line it was written for while
// lines are inserted and deleted above it.
//
// For each entry on line L whose text in the snapshot (the text of the last
// run) was T: when the editor's line L no longer equals T, the entry moves to
// the nearest line equal to T at or below L, or else to the nearest one
// above L; when T occurs nowhere, the entry stays. Entries outside both the
// snapshot and the editor, and stored lines that cannot be read, stay as they
// are. Afterwards the snapshot equals the editor.
//
// All moves of one run are written to the side file at once, and only when an
// entry moved. A failed write throws TodoFileError after the run is complete:
// the entries in memory are moved and the snapshot is up to date, so editing
// goes on and the next change of the store writes the file again.
//
// Answers whether an entry moved.

// After an edit described by change (see todosnapshot.h). The cost depends on the
// number of entries and on the changed lines, not on the document's length,
// as long as no entry's line text changed.
bool updateTodos(TodoStore &store, const LineSource &editor, TodoSnapshot &snapshot,
                 const LineChange &change);

// When the change is not known (the document was started, opened or is about
// to be saved): the same tracking, then the snapshot is refilled whole.
bool updateTodos(TodoStore &store, const LineSource &editor, TodoSnapshot &snapshot);
