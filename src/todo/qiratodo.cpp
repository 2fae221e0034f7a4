#include "qiratodo.h"

#include "text/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TQIRAToDo::TQIRAToDo(const QString &fileName)
{
    if (!fileName.isEmpty())
        OpenTodo(fileName);
}

TQIRAToDo::~TQIRAToDo() = default;

bool TQIRAToDo::IsTodo() const
{
    return !_TodoData.isEmpty();
}

int TQIRAToDo::Count() const
{
    return int(_TodoData.size());
}

void TQIRAToDo::Clear()
{
    _TodoData.clear();
    // With the path gone, later changes cannot touch the old file until a path is given again. An
    // open deferral stays open.
    TodoFile.clear();
    pendingSave_ = false;
}

int TQIRAToDo::AddTodo(const QString &desc, int line, int priority, bool done)
{
    // The entry is in the list before the save, so it stays there when the save throws.
    _TodoData.append(FormatTodoLine(desc, line, priority, done));
    const int index = Count() - 1;
    changed();
    return index;
}

bool TQIRAToDo::InsertTodo(int index, const QString &desc, int line, int priority, bool done)
{
    // With 3 entries, an index of -1 inserts at 0 and an index of 9 appends at 3.
    index = qBound(0, index, Count());
    _TodoData.insert(index, FormatTodoLine(desc, line, priority, done));
    changed();
    return true;
}

bool TQIRAToDo::DeleteTodo(int index)
{
    if (index < 0 || index >= Count())
        return false;
    _TodoData.removeAt(index);
    changed();
    return true;
}

bool TQIRAToDo::SetTodo(int index, const QString &desc, int line, int priority, bool done)
{
    if (index < 0 || index >= Count())
        return false;
    _TodoData[index] = FormatTodoLine(desc, line, priority, done);
    changed();
    return true;
}

bool TQIRAToDo::GetTodo(int index, QString &desc, int &line, int &priority, bool &done) const
{
    // Parsed into a local entry that starts with the caller's priority; the arguments are written
    // only on success.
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

bool TQIRAToDo::entry(int index, TodoEntry *out) const
{
    if (index < 0 || index >= Count())
        return false;
    return ParseTodoLine(_TodoData.at(index), out);
}

bool TQIRAToDo::entryLine(int index, int *line) const
{
    return index >= 0 && index < Count() && ReadTodoLineNumber(_TodoData.at(index), line);
}

bool TQIRAToDo::isReadable(int index) const
{
    TodoEntry e;
    return entry(index, &e);
}

QString TQIRAToDo::rawLine(int index) const
{
    return index >= 0 && index < Count() ? _TodoData.at(index) : QString();
}

bool TQIRAToDo::OpenTodo(const QString &fileName)
{
    // Kept even when the file does not exist, so that the first entry added later creates it.
    TodoFile = fileName;
    if (!QFileInfo::exists(fileName))
        return false;
    const TextFile::ReadResult r = TextFile::read(fileName);
    if (!r.ok) {
        throw TodoFileError(fileName, QStringLiteral("The ToDo file \"%1\" could not be read: %2")
                                          .arg(QDir::toNativeSeparators(fileName), r.error));
    }
    _TodoData = r.content.lines;
    pendingSave_ = false;
    return true;
}

bool TQIRAToDo::SaveTodo(const QString &fileName)
{
    if (fileName.isEmpty() && TodoFile.isEmpty())
        return false;
    if (!fileName.isEmpty())
        TodoFile = fileName;
    const QString target = TodoFile;
    const QFileInfo info(target);
    if (_TodoData.isEmpty()) {
        // exists follows a link to its target, so isSymLink is asked as well: a link to nothing is
        // still removed.
        if (!info.exists() && !info.isSymLink())
            return false;
        QFile file(target);
        if (info.isDir() || !file.remove()) {
            throw TodoFileError(
                target, QStringLiteral("The ToDo file \"%1\" could not be deleted: %2")
                            .arg(QDir::toNativeSeparators(target),
                                 info.isDir() ? QStringLiteral("It is a folder.") : file.errorString()));
        }
        return true;
    }
    // Hidden and archive attributes exist on Windows file systems only; here
    // the file is simply replaced.
    QString error;
    if (!TextFile::write(target, _TodoData, &error)) {
        throw TodoFileError(target, QStringLiteral("The ToDo file \"%1\" could not be written: %2")
                                        .arg(QDir::toNativeSeparators(target), error));
    }
    return true;
}

void TQIRAToDo::changed()
{
    if (deferDepth_ > 0) {
        pendingSave_ = true;
        return;
    }
    SaveTodo();
}

void TQIRAToDo::deferSaves()
{
    // A counter, so that deferrals can nest: after two calls, only the second commitSaves saves.
    ++deferDepth_;
}

bool TQIRAToDo::commitSaves()
{
    // The test keeps a commit without a deferral from making the depth negative.
    if (deferDepth_ > 0)
        --deferDepth_;
    if (deferDepth_ > 0 || !pendingSave_)
        return false;
    // Cleared before the save, so a save that throws is no longer pending; the next change asks
    // for a new one.
    pendingSave_ = false;
    return SaveTodo();
}

QString TQIRAToDo::sideFileOf(const QString &documentPath)
{
    return documentPath + QStringLiteral(".todo");
}
