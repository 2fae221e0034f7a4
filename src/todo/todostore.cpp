/*
 * Holds the entries as formatted text lines and parses one only when it is asked for, which lets
 * unreadable lines survive a load and a save unchanged. The changing operations edit the list and
 * then call changed(), which saves at once or, between deferSaves() and commitSaves(), only notes
 * that a save is due. saveTodo() writes the whole list, or deletes the file when the list is
 * empty.
 */
#include "todostore.h"

#include "text/codepage.h"
#include "text/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

TodoStore::TodoStore(const QString &fileName)
{
    // A virtual call in a constructor runs this class's own openTodo(), not an override. If it
    // throws, no object comes into being.
    if (!fileName.isEmpty())
        openTodo(fileName);
}

TodoStore::~TodoStore() = default;

bool TodoStore::hasEntries() const
{
    return !m_lines.isEmpty();
}

int TodoStore::count() const
{
    return int(m_lines.size());
}

void TodoStore::clear()
{
    m_lines.clear();
    m_todoFile.clear();
    // Drops a save that was still due. The defer depth stays, so an open deferSaves() still needs
    // its commitSaves().
    m_pendingSave = false;
}

int TodoStore::addTodo(const QString &desc, int line, int priority, bool done)
{
    m_lines.append(formatTodoLine(desc, line, priority, done));
    const int index = count() - 1;
    changed();
    return index;
}

bool TodoStore::insertTodo(int index, const QString &desc, int line, int priority, bool done)
{
    // With 3 entries, index 9 becomes 3 and appends, and -1 becomes 0.
    index = qBound(0, index, count());
    m_lines.insert(index, formatTodoLine(desc, line, priority, done));
    changed();
    return true;
}

bool TodoStore::deleteTodo(int index)
{
    if (index < 0 || index >= count())
        return false;
    m_lines.removeAt(index);
    changed();
    return true;
}

bool TodoStore::setTodo(int index, const QString &desc, int line, int priority, bool done)
{
    if (index < 0 || index >= count())
        return false;
    m_lines[index] = formatTodoLine(desc, line, priority, done);
    changed();
    return true;
}

bool TodoStore::getTodo(int index, QString &desc, int &line, int &priority, bool &done) const
{
    // Parsing into a local entry keeps the caller's variables untouched on failure; the caller's
    // priority goes in first as the fallback.
    TodoEntry e;
    e.priority = priority;
    if (!entry(index, &e))
        return false;
    desc = e.desc;
    line = e.line;
    priority = e.priority;
    done = e.done;
    return true;
}

bool TodoStore::entry(int index, TodoEntry *out) const
{
    if (index < 0 || index >= count())
        return false;
    return parseTodoLine(m_lines.at(index), out);
}

bool TodoStore::entryLine(int index, int *line) const
{
    return index >= 0 && index < count() && readTodoLineNumber(m_lines.at(index), line);
}

bool TodoStore::isReadable(int index) const
{
    TodoEntry e;
    return entry(index, &e);
}

QString TodoStore::rawLine(int index) const
{
    return index >= 0 && index < count() ? m_lines.at(index) : QString();
}

bool TodoStore::openTodo(const QString &fileName)
{
    // Bound before anything can fail, so a later save goes to this name even when the file is
    // missing or cannot be read.
    m_todoFile = fileName;
    if (!QFileInfo::exists(fileName))
        return false;
    const TextFile::ReadResult r = TextFile::read(fileName);
    if (!r.ok) {
        throw TodoFileError(fileName, QStringLiteral("The ToDo file \"%1\" could not be read: %2")
                                          .arg(QDir::toNativeSeparators(fileName), r.error));
    }
    // Reached only after a successful read, so a failed one leaves the old entries in place.
    m_lines = r.content.lines;
    m_pendingSave = false;
    return true;
}

bool TodoStore::saveTodo(const QString &fileName)
{
    if (fileName.isEmpty() && m_todoFile.isEmpty())
        return false;
    if (!fileName.isEmpty())
        m_todoFile = fileName;
    const QString target = m_todoFile;
    const QFileInfo info(target);
    // exists() follows links and answers false for one whose target is gone; isSymLink() catches
    // that case, so such a link is deleted too.
    if (m_lines.isEmpty()) {
        // A folder in the side file's place is no side file: there is
        // nothing to delete.
        if ((!info.exists() && !info.isSymLink()) || info.isDir())
            return false;
        QFile file(target);
        if (!file.remove()) {
            throw TodoFileError(target, QStringLiteral("The ToDo file \"%1\" could not be deleted: %2")
                                            .arg(QDir::toNativeSeparators(target), file.errorString()));
        }
        return true;
    }
    // Hidden and archive attributes exist on Windows file systems only; here
    // the file is simply replaced. Text the code page cannot hold is written
    // in UTF-8 with a byte-order mark, which the reader recognises.
    const bool codePageHoldsAll = std::all_of(m_lines.cbegin(), m_lines.cend(),
                                              [](const QString &line) { return CodePage::canEncode(line); });
    // One line outside the code page switches the whole file to UTF-8. The choice is made anew on
    // each save, so the file returns to the code page once that line is gone.
    const auto encoding = codePageHoldsAll ? TextFile::Encoding::CodePage : TextFile::Encoding::Utf8;
    QString error;
    if (!TextFile::write(target, m_lines, &error, encoding)) {
        throw TodoFileError(target, QStringLiteral("The ToDo file \"%1\" could not be written: %2")
                                        .arg(QDir::toNativeSeparators(target), error));
    }
    return true;
}

void TodoStore::changed()
{
    if (m_deferDepth > 0) {
        m_pendingSave = true;
        return;
    }
    // Saves to the bound file and does nothing when there is none. An exception passes on to the
    // caller of the changing operation, with the edit already in memory.
    saveTodo();
}

void TodoStore::deferSaves()
{
    // Calls nest by counting, so each one needs its own commitSaves(), also when an exception ends
    // the work between them.
    ++m_deferDepth;
}

bool TodoStore::commitSaves()
{
    // The test keeps a surplus call from making the depth negative, which would upset the next
    // pair.
    if (m_deferDepth > 0)
        --m_deferDepth;
    // After two deferSaves() and some edits, the first commit lowers the depth to 1 and answers
    // false; the second writes once.
    if (m_deferDepth > 0 || !m_pendingSave)
        return false;
    // Cleared before the write, so a save that throws leaves nothing pending. The next change
    // still writes those edits, since a save covers the whole list.
    m_pendingSave = false;
    return saveTodo();
}

QString TodoStore::sideFileOf(const QString &documentPath)
{
    return documentPath + QStringLiteral(".todo");
}
