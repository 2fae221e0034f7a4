#pragma once

#include <QColor>
#include <QHash>

class QsciScintilla;
class TodoStore;

// Paints the editor lines that carry a TODO entry with the background colour
// of the entry's priority. When several entries share a line, the one with
// the highest index decides. Entries outside the document get no mark, nor do
// stored lines that cannot be read. The done flag does not change the mark.
//
// The marks are QScintilla background markers, which move with their lines
// while the user edits. update() compares the markers the editor carries with
// the entries and changes only the lines that differ. Call it after every
// change of the store (the TODO window does, through EditorHost::
// todoEntriesChanged) and after a tracking run that moved an entry or changed
// the number of lines (a deleted line may take its marker to its neighbour).
class TodoMarks
{
public:
    static constexpr int LowMarker = 20;
    static constexpr int NormalMarker = 21;
    static constexpr int HighMarker = 22;

    explicit TodoMarks(QsciScintilla *editor);

    void update(const TodoStore &store);

    static QColor editorColour(int priority);
    static int markerFor(int priority);

private:
    QsciScintilla *editor_;
};
