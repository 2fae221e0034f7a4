#pragma once

#include "documentstate.h"
#include "text/documentformat.h"
#include "text/pagefile.h"
#include "todo/savedlinemap.h"
#include "todo/todosnapshot.h"

#include <QObject>
#include <QString>

#include <optional>

class CodeEditor;
class TodoStore;

// One page being edited: its text (kept by the editing component of the
// editor that shows it), the file it belongs to and the form of its bytes
// there (encoding, byte-order mark, line ends, final break), how the file
// looked on disk, and its TODO entries with the tracking that keeps them on
// their lines. Reading, writing and reading again happen here; the window
// that shows the page asks the user and reports. A window may hold several.
class PageDocument : public QObject
{
    Q_OBJECT

public:
    static inline const QString &kUnnamed = DocumentState::kUnnamed; // "unnamed.htm": never saved

    // editor: the editor that shows the page and holds its text.
    explicit PageDocument(CodeEditor *editor, QObject *parent = nullptr);
    ~PageDocument() override;

    CodeEditor *editor() const { return m_editor; }
    QString text() const;
    bool isModified() const;

    QString file() const { return m_state.file; }
    // Names the document's file without reading or writing it (Save As
    // names none while it asks).
    void setFile(const QString &file);
    bool isUnnamed() const { return m_state.isUnnamed(); }
    const DocumentFormat &format() const { return m_state.format; }
    void setFormat(const DocumentFormat &format);
    // The line end of the lines to come and of the file; the document counts
    // as changed.
    void setLineEnd(DocumentFormat::LineEnd lineEnd);
    // The page as its file will hold it: the lines and the line end after
    // each one.
    PageText pageText() const;

    // A new page: no file, the given encoding, CR LF with a final break.
    void reset(const DocumentFormat &encoding, const QString &text);
    // Takes what was read from path: its text, its form, its TODO entries.
    void load(const QString &path, const PageFile::Content &content);
    // Writes text in format to path; on success the document has that
    // format. False with *error set when the file could not be written.
    bool write(const QString &path, const QString &text, const DocumentFormat &format, QString *error);
    // After a write of the whole document to path: the file is its own,
    // with its TODO entries beside it, and nothing is left unsaved.
    void markSaved(const QString &path);

    // Changes by other programs.
    bool changedOnDisk() const { return m_state.changedOnDisk(); }
    bool newDiskChange() const { return m_state.newDiskChange(); }
    void declineDiskChange() { m_state.declineDiskChange(); }

    // The TODO entries and the line tracking.
    TodoStore *todoStore() const { return m_todoStore; }
    const TodoSnapshot &todoSnapshot() const { return m_todoSnapshot; }
    // Moves the entries with the edits since the last call.
    void updateTodos();
    // An edit of the text at position (a Scintilla modification).
    void recordEdit(int position, int modificationType, int linesAdded);
    // Before the program ends: the entries go back to the lines on disk and
    // are written.
    void saveTodosAtShutdown();

Q_SIGNALS:
    void fileChanged(const QString &file);
    void formatChanged(const DocumentFormat &format);
    // The text was replaced by a whole new one (a new page, a page read).
    void loaded();
    // The text was edited (not loaded).
    void textEdited();
    // The entries or their lines changed.
    void todoEntriesChanged();
    // The entries are those of another text now (a page was loaded or made).
    void todoEntriesReplaced();
    // The side file could not be read or written; said once a document.
    void todoFileError(const QString &text);
    // The side file could not be written after the page was saved.
    void todoSaveError(const QString &message);
    // The entries could not be written at shutdown.
    void todoShutdownError(const QString &message);

private:
    // The text changed; edits without their own notification (a replace
    // run, its undo) are handled as one change once events are processed.
    void noteTextChanged();

    void clearTodos();
    void openTodos(const QString &sideFile);
    void saveTodos(const QString &sideFile);
    void restoreSavedTodoLines();
    void resetTodoSnapshot(const QString &text);
    void reportTodoWriteError(const QString &message);
    void reportTodoError(const QString &text);

    CodeEditor *m_editor;
    DocumentState m_state;
    TodoStore *m_todoStore;
    TodoSnapshot m_todoSnapshot;
    SavedLineMap m_savedLines;               // the tracked text's lines on disk
    std::optional<LineChange> m_pendingEdit; // edits since the last line tracking
    bool m_unreportedChange = false;         // textChanged() without its edit notification
    bool m_snapshotStale = false;            // changed in a way only a full comparison can follow
    bool m_todoErrorShown = false;
};
