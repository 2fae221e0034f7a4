#include "fuzzchecks.h"

#include "text/codepage.h"
#include "text/textfile.h"
#include "todo/todostore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace FuzzChecks {

namespace {

// Side files are written through a temporary file and a rename: in memory
// where the machine has a folder for that.
QString workFolder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/dravik-fuzz-XXXXXX")
                                 : QDir::temp().filePath(QStringLiteral("dravik-fuzz-XXXXXX")));
    return dir.path();
}

QString checkEntries(const TodoStore &store)
{
    for (int i = 0; i < store.count(); ++i) {
        QString desc;
        int line = 0;
        int priority = TodoPriority::Normal;
        bool done = false;
        const bool readable = store.getTodo(i, desc, line, priority, done);
        if (readable != store.isReadable(i))
            return QStringLiteral("GetTodo and isReadable disagree");
        int lineOnly = 0;
        if (store.entryLine(i, &lineOnly) != readable || (readable && lineOnly != line))
            return QStringLiteral("entryLine disagrees with GetTodo");
        if (!readable)
            continue;
        if (priority < TodoPriority::Low || priority > TodoPriority::High)
            return QStringLiteral("priority out of range");
        // The entry written in the program's own form reads back the same.
        const TodoEntry entry{desc, line, priority, done};
        TodoEntry again;
        if (!parseTodoLine(formatTodoLine(desc, line, priority, done), &again) || !(again == entry))
            return QStringLiteral("an entry did not survive formatting and parsing");
    }
    return QString();
}

} // namespace

QString todoFile(QByteArrayView input)
{
    const QByteArray bytes = input.toByteArray();
    const QString side = workFolder() + QStringLiteral("/page.htm.todo");
    const QString copy = workFolder() + QStringLiteral("/copy.htm.todo");
    QFile::remove(copy);
    {
        QFile file(side);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return QString(); // the machine, not the program
    }

    try {
        TodoStore store;
        if (!store.openTodo(side))
            return QStringLiteral("an existing side file was not opened");
        const QStringList expected = TextFile::decode(bytes).lines;
        if (store.count() != expected.size())
            return QStringLiteral("%1 lines in the file, %2 entries").arg(expected.size()).arg(store.count());
        for (int i = 0; i < store.count(); ++i) {
            if (store.rawLine(i) != expected.at(i))
                return QStringLiteral("a stored line differs from the file's line");
        }
        const QString entries = checkEntries(store);
        if (!entries.isEmpty())
            return entries;

        // Written back and read again. An empty store writes nothing.
        const bool wrote = store.saveTodo(copy);
        if (store.count() == 0)
            return wrote || QFile::exists(copy) ? QStringLiteral("an empty store wrote a file") : QString();
        if (!wrote)
            return QStringLiteral("the store was not written");
        bool lossy = false;
        const QByteArray written = TextFile::encode(expected, TextFile::Encoding::CodePage, &lossy);
        QFile file(copy);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != written)
            return QStringLiteral("the written side file is not the stored lines in the code page");
        // Lines the code page holds come back as they were, unless the bytes
        // happen to begin like a byte-order mark.
        const bool markLike = written.startsWith("\xFF\xFE") || written.startsWith("\xFE\xFF") ||
                              written.startsWith("\xEF\xBB\xBF");
        if (lossy || markLike)
            return QString();
        TodoStore reread;
        if (!reread.openTodo(copy))
            return QStringLiteral("the written side file was not found");
        if (reread.count() != store.count())
            return QStringLiteral("a different number of entries after writing");
        for (int i = 0; i < store.count(); ++i) {
            if (reread.rawLine(i) != store.rawLine(i))
                return QStringLiteral("a line changed through writing and reading");
        }
        return QString();
    } catch (const TodoFileError &e) {
        return QStringLiteral("TodoFileError: ") + e.message();
    }
}

} // namespace FuzzChecks
