#pragma once

#include "todo/linesource.h"
#include "todo/savedlinemap.h"
#include "todo/todosnapshot.h"
#include "todo/todostore.h"

// Line tracking: keeps each TODO entry on the line it was written for while
// lines are inserted and deleted above it.
//
// When the change's range is known (lines firstLine .. firstLine + oldCount
// - 1 became newCount lines), entries above the range stay, entries below it
// move by newCount - oldCount, and an entry inside it goes to the nearest
// line of the new range that still holds its old text, or else keeps its
// number within the range (the range's last line when its own line was
// deleted). Typing on a line never moves the entry on it, whatever other
// lines of the document look like.
//
// When the change is not known, each entry on line L whose text in the
// snapshot (the text of the last run) was T and whose editor line L no longer
// equals T moves to the nearest line equal to T at or below L, or else to the
// nearest one above L; when T occurs nowhere, the entry stays.
//
// Either way, entries outside the snapshot, and stored lines that cannot be
// read, stay as they are. Afterwards the snapshot equals the editor.
//
// All moves of one run are written to the side file at once, and only when an
// entry moved. A failed write throws TodoFileError after the run is complete:
// the entries in memory are moved and the snapshot is up to date, so editing
// goes on and the next change of the store writes the file again.
//
// Answers whether an entry moved.

// After an edit described by change (see todosnapshot.h). The cost depends on
// the number of entries and on the changed lines, not on the document's
// length; an edit inside one line that adds or removes no line break reads
// that line alone and looks at no entry. A change that does not fit the
// snapshot is tracked as unknown.
bool updateTodos(TodoStore &store, const LineSource &editor, TodoSnapshot &snapshot,
                 const LineChange &change);

// When the change is not known (the document was started, opened or is about
// to be saved): the same tracking, then the snapshot is refilled whole.
bool updateTodos(TodoStore &store, const LineSource &editor, TodoSnapshot &snapshot);

// The document's changes since map's text was on disk are being discarded:
// takes every entry from its line in the snapshot's text (the text of the last
// tracking run) to its line in the text on disk, and writes the side file
// once when an entry moved. Entries outside the snapshot stay. Throws
// TodoFileError like the tracking; the entries in memory are moved all the
// same. Answers whether an entry moved.
bool restoreSavedLines(TodoStore &store, const TodoSnapshot &snapshot, const SavedLineMap &map);
