#pragma once

#include "todo/todoentry.h"
#include "todo/todofileerror.h"

#include <QString>
#include <QStringList>

// The TODO entries of the open document, each kept as its side-file line (see
// todoentry.h), and mirrored to the side file: the document's path with
// ".todo" appended, one entry per line, CR LF, in the 8-bit code page; in
// UTF-8 with a byte-order mark when an entry holds text the code page cannot.
//
// Every changing operation (addTodo, insertTodo, deleteTodo, setTodo) writes
// the whole side file again, or nothing while the store is bound to no file.
// A write that fails throws TodoFileError; the change stays in memory and the
// next successful save writes it.
//
// Between deferSaves() and commitSaves() the changing operations only change
// memory; commitSaves() then writes once when anything changed. The line
// tracking uses this so that a run that moves many entries writes once.
//
// A stored line whose line field is not a number (a hand-edited or damaged
// side file, an empty line included) is kept as it is and written back
// unchanged; getTodo answers false for it, so it takes part in neither the
// tracking nor the editor marks. isReadable() and rawLine() let the list show
// it.
class TodoStore
{
public:
    explicit TodoStore(const QString &fileName = QString()); // opens fileName when not empty
    virtual ~TodoStore();                                    // does not save

    TodoStore(const TodoStore &) = delete;
    TodoStore &operator=(const TodoStore &) = delete;

    virtual bool hasEntries() const;
    virtual int count() const;
    // Removes every entry and unbinds the store; no file is touched.
    virtual void clear();
    // Appends and answers the new index; then saves.
    virtual int addTodo(const QString &desc, int line, int priority, bool done);
    // Index from 0 to Count(); an index outside is clamped to that range.
    virtual bool insertTodo(int index, const QString &desc, int line, int priority, bool done);
    // False, with nothing changed, for an index outside 0 .. Count() - 1.
    virtual bool deleteTodo(int index);
    virtual bool setTodo(int index, const QString &desc, int line, int priority, bool done);
    // False, outputs untouched, for an index outside 0 .. Count() - 1 and for
    // a line that cannot be read. priority keeps its value when the stored
    // head carries no priority marker.
    virtual bool getTodo(int index, QString &desc, int &line, int &priority, bool &done) const;
    // Binds the store to fileName and loads it when it exists (true); a
    // missing file binds the name and leaves the entries as they are (false).
    // A file that exists but cannot be read throws TodoFileError, bound.
    virtual bool openTodo(const QString &fileName);
    // Writes to fileName (binding the store to it) or, when empty, to the
    // bound file. False with nothing written when there is no target, and
    // when the store is empty and the target does not exist or is a folder.
    // An empty store deletes the target. Throws TodoFileError when writing or deleting fails.
    virtual bool saveTodo(const QString &fileName = QString());

    // Convenience forms over the same operations.
    bool entry(int index, TodoEntry *out) const; // as getTodo; out->priority is the fallback
    bool isReadable(int index) const;
    bool entryLine(int index, int *line) const; // the line number alone, cheaper than entry()
    QString rawLine(int index) const;           // the stored side-file line; empty outside the range
    QString todoFile() const { return m_todoFile; }

    void deferSaves();
    // Ends a deferSaves() and saves once when anything changed meanwhile
    // (nested calls save at the outermost). Answers whether it wrote (or
    // deleted). Throws TodoFileError like saveTodo.
    bool commitSaves();

    // The side file of a document: its path with ".todo" appended.
    static QString sideFileOf(const QString &documentPath);

private:
    void changed(); // saves now, or marks pending while saves are deferred

    QStringList m_lines;
    QString m_todoFile;
    int m_deferDepth = 0;
    bool m_pendingSave = false;
};
