#include "pagedocument.h"

#include "codeeditor.h"
#include "datapack/editorconfigreader.h"
#include "text/textfile.h"
#include "todo/scintillalines.h"
#include "todo/todofileerror.h"
#include "todo/todostore.h"
#include "todo/todotracking.h"

#include <QTimer>

PageDocument::PageDocument(CodeEditor *editor, QObject *parent)
    : QObject(parent), m_editor(editor), m_todoStore(new TodoStore())
{
    m_todoSnapshot.clear();
    // Bulk changes (a replace run, the undo or redo of one) come with their
    // per-edit notifications switched off and end in a single textChanged():
    // the change is then handled as a whole, with the full line tracking.
    connect(editor, &QsciScintilla::textChanged, this, &PageDocument::noteTextChanged);
}

PageDocument::~PageDocument()
{
    delete m_todoStore;
}

QString PageDocument::text() const
{
    return m_editor->documentText();
}

bool PageDocument::isModified() const
{
    return m_editor->isModified();
}

void PageDocument::setFile(const QString &file)
{
    if (m_state.file == file)
        return;
    m_state.file = file;
    Q_EMIT fileChanged(file);
}

void PageDocument::setFormat(const DocumentFormat &format)
{
    if (m_state.format == format)
        return;
    m_state.format = format;
    Q_EMIT formatChanged(format);
}

void PageDocument::setLineEnd(DocumentFormat::LineEnd lineEnd)
{
    DocumentFormat format = m_state.format;
    format.lineEnd = lineEnd;
    m_editor->setLineEnd(lineEnd);
    // A file whose breaks were all of that style already changes only by
    // its final break: the document counts as changed all the same.
    m_editor->setModified(true);
    setFormat(format);
}

PageText PageDocument::pageText() const
{
    const DocumentFormat &format = m_state.format;
    return PageText::fromText(text(), format.finalBreak ? int(format.lineEndChars().size()) : 0);
}

void PageDocument::reset(const DocumentFormat &encoding, const QString &text)
{
    m_state.reset(encoding);
    m_editor->loadText(text, m_state.format.lineEnd);
    m_editor->applyEditorConfig({});
    clearTodos();
    m_editor->setModified(false);
    resetTodoSnapshot(text);
    Q_EMIT fileChanged(m_state.file);
    Q_EMIT formatChanged(m_state.format);
    Q_EMIT loaded();
}

void PageDocument::load(const QString &path, const PageFile::Content &content)
{
    clearTodos();
    openTodos(TodoStore::sideFileOf(path));
    m_editor->loadText(content.text, content.format.lineEnd);
    m_editor->applyEditorConfig(EditorConfigReader::settingsFor(path));
    // The document is named before the TODO list is told, so that the list
    // shows the new file.
    m_state.file = path;
    m_state.format = content.format;
    resetTodoSnapshot(content.text);
    m_editor->setModified(false);
    m_state.recordDiskStamp();
    Q_EMIT fileChanged(path);
    Q_EMIT formatChanged(m_state.format);
    Q_EMIT loaded();
}

bool PageDocument::write(const QString &path, const QString &text, const DocumentFormat &format, QString *error)
{
    // What the .editorconfig files around the file ask of it; nothing when
    // there are none.
    const EditorConfigSettings config = EditorConfigReader::settingsFor(path);
    DocumentFormat written = format;
    QString writtenText = config.textToWrite(text);
    if (m_state.isUnnamed()) {
        config.applyToNewFile(&written);
        // An encoding that cannot hold the text would lose characters.
        if (!DocumentCodec::firstUnencodable(writtenText, written).isEmpty()) {
            written.encoding = format.encoding;
            written.codePage = format.codePage;
        }
        if (written.lineEnd != format.lineEnd)
            writtenText = TextFile::editorLines(writtenText).join(written.lineEndChars());
    }
    config.applyToWrittenFile(&written);
    if (!TextFile::writeBytes(path, DocumentCodec::encode(writtenText, written), error))
        return false;
    // The editor shows what the file holds.
    if (writtenText != text && text == m_editor->documentText()) {
        if (written.lineEnd != format.lineEnd)
            m_editor->setLineEnd(written.lineEnd);
        if (config.trimTrailingWhitespace.value_or(false))
            m_editor->trimAllLines();
    }
    setFormat(written);
    return true;
}

void PageDocument::markSaved(const QString &path)
{
    if (path != m_state.file)
        m_editor->applyEditorConfig(EditorConfigReader::settingsFor(path));
    saveTodos(TodoStore::sideFileOf(path));
    setFile(path);
    m_state.recordDiskStamp();
    m_editor->setModified(false);
}

// TODO entries: the store follows the document, the line tracking keeps
// entries on their lines while the text changes.

void PageDocument::clearTodos()
{
    restoreSavedTodoLines();
    m_todoStore->clear();
    m_todoErrorShown = false;
    Q_EMIT todoEntriesChanged();
}

void PageDocument::openTodos(const QString &sideFile)
{
    try {
        m_todoStore->openTodo(sideFile);
    } catch (const TodoFileError &e) {
        reportTodoError(QStringLiteral("The ToDo side file cannot be read: %1\n\nThe document is opened "
                                       "without its ToDo entries.")
                            .arg(e.message()));
    }
}

void PageDocument::saveTodos(const QString &sideFile)
{
    // The document is on disk as the tracked text is now.
    m_savedLines.reset(m_todoSnapshot);
    try {
        m_todoStore->saveTodo(sideFile); // binds the store to it in any case
    } catch (const TodoFileError &e) {
        Q_EMIT todoSaveError(e.message());
    }
}

void PageDocument::restoreSavedTodoLines()
{
    try {
        if (restoreSavedLines(*m_todoStore, m_todoSnapshot, m_savedLines))
            Q_EMIT todoEntriesChanged();
    } catch (const TodoFileError &e) {
        reportTodoWriteError(e.message());
    }
}

void PageDocument::saveTodosAtShutdown()
{
    restoreSavedTodoLines();
    try {
        m_todoStore->saveTodo();
    } catch (const TodoFileError &e) {
        Q_EMIT todoShutdownError(e.message());
    }
}

void PageDocument::resetTodoSnapshot(const QString &text)
{
    m_todoSnapshot.assignText(text);
    // The snapshot is the text as it now is: the change that loaded it is
    // handled.
    m_pendingEdit.reset();
    m_unreportedChange = false;
    m_snapshotStale = false;
    m_savedLines.reset(m_todoSnapshot);
    Q_EMIT todoEntriesReplaced();
}

void PageDocument::recordEdit(int position, int modificationType, int linesAdded)
{
    constexpr int kTextChange = QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT;
    if (!(modificationType & kTextChange))
        return;
    m_unreportedChange = false;
    int line = 0, index = 0;
    m_editor->lineIndexFromPosition(position, &line, &index);
    const LineChange edit = LineChange::fromEdit(line + 1, linesAdded);
    m_pendingEdit = m_pendingEdit ? m_pendingEdit->merged(edit) : edit;
    Q_EMIT textEdited();
}

void PageDocument::noteTextChanged()
{
    m_unreportedChange = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_unreportedChange)
            return;
        m_unreportedChange = false;
        m_pendingEdit.reset();
        m_snapshotStale = true;
        Q_EMIT textEdited();
    });
}

void PageDocument::updateTodos()
{
    // Nothing changed since the last tracking (a save right after another,
    // a switch of tabs): reading every line again would only find the same.
    if (!m_pendingEdit && !m_unreportedChange && !m_snapshotStale)
        return;
    m_snapshotStale = false;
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
        Q_EMIT todoEntriesChanged();
}

void PageDocument::reportTodoWriteError(const QString &message)
{
    reportTodoError(QStringLiteral("The ToDo side file cannot be written: %1\n\nThe entries are kept in "
                                   "memory; editing goes on, and the file is written again with the "
                                   "next change of the entries.")
                        .arg(message));
}

void PageDocument::reportTodoError(const QString &text)
{
    if (m_todoErrorShown)
        return;
    m_todoErrorShown = true;
    Q_EMIT todoFileError(text);
}
