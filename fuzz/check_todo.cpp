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

QString withUnpairedSurrogatesAsQuestionMarks(QString line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i).isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate())
            ++i;
        else if (line.at(i).isSurrogate())
            line[i] = QLatin1Char('?');
    }
    return line;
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

QString checkWithCurrentCodePage(const QByteArray &bytes)
{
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
        // In the code page when it holds every line, else in UTF-8 with a
        // byte-order mark: nothing is lost but unpaired surrogates, which
        // UTF-8 cannot hold.
        bool lossy = false;
        const QByteArray inCodePage = TextFile::encode(expected, TextFile::Encoding::CodePage, &lossy);
        const QByteArray written = lossy ? TextFile::encode(expected, TextFile::Encoding::Utf8) : inCodePage;
        QFile file(copy);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != written) {
            return lossy ? QStringLiteral("the code page cannot hold the stored lines, and the written "
                                          "side file is not them in UTF-8 with a byte-order mark")
                         : QStringLiteral("the written side file is not the stored lines in the code page");
        }
        // Lines written in the code page come back as they were, unless the
        // bytes happen to begin like a byte-order mark.
        if (!lossy && (written.startsWith("\xFF\xFE") || written.startsWith("\xFE\xFF") ||
                       written.startsWith("\xEF\xBB\xBF")))
            return QString();
        TodoStore reread;
        if (!reread.openTodo(copy))
            return QStringLiteral("the written side file was not found");
        if (reread.count() != store.count())
            return QStringLiteral("a different number of entries after writing");
        for (int i = 0; i < store.count(); ++i) {
            if (reread.rawLine(i) != withUnpairedSurrogatesAsQuestionMarks(store.rawLine(i)))
                return QStringLiteral("a line changed through writing and reading");
        }
        return QString();
    } catch (const TodoFileError &e) {
        return QStringLiteral("TodoFileError: ") + e.message();
    }
}

} // namespace

QString todoFile(QByteArrayView input)
{
    const QByteArray bytes = input.toByteArray();
    const QString previous = CodePage::current();
    QString error;
    // Which lines the code page holds decides the side file's encoding: the
    // default code page, and one other chosen by the input.
    const QList<CodePage::Info> all = CodePage::available();
    QList<CodePage::Info> pages = {all.at(0)};
    if (const qsizetype other = bytes.size() % all.size(); other != 0)
        pages.append(all.at(other));
    for (const CodePage::Info &page : pages) {
        CodePage::setCurrent(page.name);
        error = checkWithCurrentCodePage(bytes);
        if (!error.isEmpty()) {
            error = page.name + QStringLiteral(": ") + error;
            break;
        }
    }
    CodePage::setCurrent(previous);
    return error;
}

} // namespace FuzzChecks
