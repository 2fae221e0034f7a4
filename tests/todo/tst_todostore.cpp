// The TODO store: the side-file line format, the side file itself, and the
// line tracking with its editor snapshot.
#include "text/codepage.h"
#include "text/textfile.h"
#include "todo/savedlinemap.h"
#include "todo/todosnapshot.h"
#include "todo/todostore.h"
#include "todo/todotracking.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// A file that is missing or cannot be opened gives the same empty result as an empty file, so
// tests that care about the difference also ask QFile::exists or QFileInfo.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is flushed and closed when f goes out of scope, so a store may open the path as soon as
// this returns.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Counts the writes of the side file.
class CountingStore : public TodoStore
{
public:
    using TodoStore::TodoStore;
    // The method is virtual, so saves that the base class starts by itself after a change are
    // counted too. The count goes up before the write, which makes it a count of attempts,
    // including those that fail.
    bool saveTodo(const QString &fileName = QString()) override
    {
        ++saves;
        return TodoStore::saveTodo(fileName);
    }
    int saves = 0;
};

// A document that records which of its lines were read.
class RecordingLines : public StringListLines
{
public:
    using StringListLines::StringListLines;
    QString lineText(int line) const override
    {
        read.append(line);
        return StringListLines::lineText(line);
    }
    // Mutable because lineText is const in the interface. A line read twice appears twice.
    mutable QList<int> read;
};

// An entry that cannot be read has no line, so -9999 takes its place. Zero or -1 would not do,
// since the store accepts such numbers as real lines.
QList<int> entryLines(const TodoStore &store)
{
    QList<int> lines;
    for (int i = 0; i < store.count(); ++i) {
        TodoEntry e;
        lines.append(store.entry(i, &e) ? e.line : -9999);
    }
    return lines;
}

} // namespace

// Lets a LineChange travel in a QVariant, which the test data columns of that type need.
Q_DECLARE_METATYPE(LineChange)

class TestTodoStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The code page is shared by the whole process and one test switches it, so it is set again
    // before each test function and each data row.
    void init() { CodePage::setCurrent(QStringLiteral("windows-1252")); }

    // --- the line format ---------------------------------------------

    void lineFormat_data()
    {
        // written: the entry is written and must give exactly `stored`;
        // otherwise `stored` is a line as found in a side file.
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("priority");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("readDesc");
        QTest::addColumn<int>("readLine");
        QTest::addColumn<int>("readPriority");
        QTest::addColumn<bool>("readDone");

        QTest::newRow("plain") << true << "Footer Block" << 12 << 1 << false
                               << "todo={false}[normal];12,\"Footer Block\"" << true << "Footer Block" << 12
                               << 1 << false;
        // Inner quotes are doubled and the whole is then enclosed in quotes. The stored text
        // therefore ends in three: two for the quote after Close and one that ends the field.
        QTest::newRow("quotes doubled")
            << true << "value=\"Close\"" << 48 << 2 << true << "todo={true}[high];48,\"value=\"\"Close\"\"\""
            << true << "value=\"Close\"" << 48 << 2 << true;
        QTest::newRow("empty description")
            << true << "" << 3 << 0 << false << "todo={false}[low];3,\"\"" << true << "" << 3 << 0 << false;
        // Priority and done state have to come from the head alone: the text mentions high and
        // true, yet the entry reads back as low and not done.
        QTest::newRow("markers inside description") << true << "[high] {true} [normal]" << 5 << 0 << false
                                                    << "todo={false}[low];5,\"[high] {true} [normal]\""
                                                    << true << "[high] {true} [normal]" << 5 << 0 << false;
        // Commas and semicolons are stored as they are; only quotes need escaping, as the
        // description begins after the first comma and runs to its closing quote.
        QTest::newRow("commas and semicolons") << true << "a, b; c;, \"d\"," << 7 << 1 << false
                                               << "todo={false}[normal];7,\"a, b; c;, \"\"d\"\",\"" << true
                                               << "a, b; c;, \"d\"," << 7 << 1 << false;
        // The store does not check lines against a document, so a number outside it survives a
        // round trip unchanged.
        QTest::newRow("negative line") << true << "x" << -3 << 2 << false << "todo={false}[high];-3,\"x\""
                                       << true << "x" << -3 << 2 << false;
        // Three priorities have a marker, 0 for low, 1 for normal and 2 for high. Another value is
        // written as normal, so 7 comes back as 1.
        QTest::newRow("priority 7 is normal")
            << true << "p" << 1 << 7 << true << "todo={true}[normal];1,\"p\"" << true << "p" << 1 << 1
            << true;
        // A cut-off line is still readable: without a closing quote the description runs to the
        // end of the line.
        QTest::newRow("no closing quote")
            << false << "" << 0 << 0 << false << "todo={false}[low];5,\"Footer Block" << true
            << "Footer Block" << 5 << 0 << false;
        // The first quote that is not doubled closes the description, so "ab" ends before cd.
        QTest::newRow("text after closing quote ignored")
            << false << "" << 0 << 0 << false << "todo={false}[high];6,\"ab\"cd\",x" << true << "ab" << 6 << 2
            << false;
        // The head ends at the first comma: markers behind it do not count,
        // and the description, not starting with a quote, is empty.
        QTest::newRow("description without opening quote")
            << false << "" << 0 << 0 << false << "todo={true},[high];9,\"abc\"" << true << "" << 9
            << 1 /* the caller's value */ << true;
        // An empty line still counts as one entry, which keeps the indexes of the entries behind
        // it in step with the file.
        QTest::newRow("unreadable: empty line")
            << false << "" << 0 << 0 << false << "" << false << "" << 0 << 0 << false;
        QTest::newRow("unreadable: line field not a number")
            << false << "" << 0 << 0 << false << "todo={false}[low];x1,\"a\"" << false << "" << 0 << 0
            << false;
        // Compare the row without an opening quote above: that line has a quote further on and is
        // readable with an empty description, while a line with no quote anywhere is not.
        QTest::newRow("unreadable: no quote at all")
            << false << "" << 0 << 0 << false << "todo={false}[low];5,abc" << false << "" << 0 << 0 << false;
        QTest::newRow("unreadable: line beyond 32 bits")
            << false << "" << 0 << 0 << false << "todo={false}[low];4294967296,\"a\"" << false << "" << 0 << 0
            << false;
    }
    void lineFormat()
    {
        QFETCH(bool, written);
        QFETCH(QString, desc);
        QFETCH(int, line);
        QFETCH(int, priority);
        QFETCH(bool, done);
        QFETCH(QString, stored);
        QFETCH(bool, readable);
        QFETCH(QString, readDesc);
        QFETCH(int, readLine);
        QFETCH(int, readPriority);
        QFETCH(bool, readDone);

        QTemporaryDir dir;
        const QString path = dir.filePath("p.htm.todo");
        TodoStore store;
        if (written) {
            QCOMPARE(store.addTodo(desc, line, priority, done), 0);
            QCOMPARE(store.rawLine(0), stored);
            QVERIFY(store.saveTodo(path));
            // Each entry ends in a CR LF pair, the last one included.
            QCOMPARE(fileBytes(path), CodePage::encode(stored + "\r\n"));
        } else {
            writeBytes(path, stored.toLatin1() + "\r\n");
            QVERIFY(store.openTodo(path));
            QCOMPARE(store.count(), 1);
        }

        // The start values differ from what the rows expect, so a value left alone can be told
        // from one that was set. The 1 in p matters: a head without a priority marker leaves the
        // caller's value, as the row without an opening quote shows.
        QString d = QStringLiteral("untouched");
        int l = -77, p = 1;
        bool o = true;
        QCOMPARE(store.getTodo(0, d, l, p, o), readable);
        if (readable) {
            QCOMPARE(d, readDesc);
            QCOMPARE(l, readLine);
            QCOMPARE(p, readPriority);
            QCOMPARE(o, readDone);
        } else {
            // A failed read must not overwrite the caller's description or line, and the raw text
            // remains available unchanged.
            QCOMPARE(d, QStringLiteral("untouched"));
            QCOMPARE(l, -77);
            QCOMPARE(store.rawLine(0), stored);
        }
    }

    void indexOutsideAnswersFalse()
    {
        TodoStore store;
        store.addTodo("a", 1, 0, false);
        QString d = "keep";
        int l = 5, p = 2;
        bool o = true;
        QVERIFY(!store.getTodo(1, d, l, p, o));
        QVERIFY(!store.getTodo(-1, d, l, p, o));
        QCOMPARE(d, QStringLiteral("keep"));
        QVERIFY(!store.setTodo(1, "b", 2, 1, false));
        QVERIFY(!store.deleteTodo(3));
        QCOMPARE(store.rawLine(0), QStringLiteral("todo={false}[low];1,\"a\""));
        // Inserting at 0 puts the new entry in front and moves "a" to index 1.
        QVERIFY(store.insertTodo(0, "first", 9, 2, false));
        QCOMPARE(store.count(), 2);
        QVERIFY(store.getTodo(0, d, l, p, o));
        QCOMPARE(d, QStringLiteral("first"));
        QVERIFY(store.hasEntries());
        store.clear();
        QVERIFY(!store.hasEntries());
        QVERIFY(store.todoFile().isEmpty());
    }

    // --- the side file -----------------------------------------------

    void unboundStoreWritesNothingUntilNamed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm.todo");
        TodoStore store;
        store.addTodo("one", 1, 0, false);
        store.addTodo("two", 2, 2, true);
        store.setTodo(0, "uno", 1, 0, false);
        // Without a file name there is nowhere to write, so the save answers false, and the three
        // changes before it did not create a file either.
        QVERIFY(!store.saveTodo());
        QVERIFY(QDir(dir.path()).isEmpty());

        // Naming the file once is enough: the name is remembered, and later changes are saved
        // without another call.
        QVERIFY(store.saveTodo(path));
        QCOMPARE(store.todoFile(), path);
        QCOMPARE(fileBytes(path),
                 QByteArray("todo={false}[low];1,\"uno\"\r\ntodo={true}[high];2,\"two\"\r\n"));
        store.addTodo("three", 3, 1, false); // bound now: written at once
        QCOMPARE(TextFile::read(path).content.lines.size(), 3);
    }

    void emptyStoreDeletesOrCreatesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm.todo");
        TodoStore store;
        // The answer is false, yet the name is taken over: the first addTodo below creates the
        // file at this path by itself.
        QVERIFY(!store.saveTodo(path)); // empty, no file: nothing created
        QVERIFY(!QFile::exists(path));
        store.addTodo("a", 1, 1, false);
        store.addTodo("b", 2, 1, false);
        QVERIFY(QFile::exists(path));
        QVERIFY(store.deleteTodo(0));
        QVERIFY(QFile::exists(path));
        // Removing the last entry deletes the side file instead of leaving an empty one behind.
        QVERIFY(store.deleteTodo(0));
        QVERIFY(!QFile::exists(path));

        // A folder where the side file would be is not a side file: an empty
        // store has nothing to write there and leaves it alone.
        QVERIFY(QDir(dir.path()).mkdir("page.htm.todo"));
        QVERIFY(!store.saveTodo());
        QVERIFY(!store.saveTodo(path));
        QVERIFY(QFileInfo(path).isDir());
    }

    void textOutsideCodePageReadsBack_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<bool>("marked"); // written as UTF-8 with a byte-order mark
        // One description outside the code page is enough to switch the whole file to UTF-8; the
        // plain one beside it would have fitted.
        QTest::newRow("cyrillic under 1252")
            << "windows-1252" << QStringList{"plain", QString::fromUtf8("Исправить «подвал»")} << true;
        // The same text as in the row before, but every character exists in this code page, so no
        // mark is written.
        QTest::newRow("cyrillic under 1251")
            << "windows-1251" << QStringList{QString::fromUtf8("Исправить «подвал»")} << false;
        // The last character takes two UTF-16 units in a QString, so this also checks that the
        // pair is not split or replaced on the way to disk and back.
        QTest::newRow("beyond the basic plane")
            << "windows-1252" << QStringList{QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80")} << true;
        QTest::newRow("western under 1252")
            << "windows-1252" << QStringList{QString::fromUtf8("café «x»")} << false;
    }
    void textOutsideCodePageReadsBack()
    {
        QFETCH(QString, codePage);
        QFETCH(QStringList, descriptions);
        QFETCH(bool, marked);
        QVERIFY(CodePage::setCurrent(codePage));
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm.todo");
        TodoStore store;
        // The file does not exist yet, hence false, but the store is bound to the path, so each
        // addTodo below writes it.
        QVERIFY(!store.openTodo(path));
        for (int i = 0; i < descriptions.size(); ++i)
            store.addTodo(descriptions[i], i + 1, 1, false);
        const QByteArray bytes = fileBytes(path);
        QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), marked);
        QStringList stored;
        for (int i = 0; i < store.count(); ++i)
            stored.append(store.rawLine(i));
        if (!marked) // a code-page file stays exactly as it always was
            QCOMPARE(bytes, TextFile::encode(stored));
        // Read by a new store, so the descriptions come from the bytes on disk and not from
        // memory.
        TodoStore reread(path);
        QCOMPARE(reread.count(), descriptions.size());
        for (int i = 0; i < descriptions.size(); ++i) {
            TodoEntry e;
            QVERIFY(reread.entry(i, &e));
            QCOMPARE(e.desc, descriptions[i]);
        }
        // Once the text fits the code page again, the file goes back to it.
        if (marked) {
            for (int i = 0; i < descriptions.size(); ++i)
                store.setTodo(i, QStringLiteral("fits"), i + 1, 1, false);
            // Checked after the loop, not inside it: as long as one entry still has text outside
            // the code page, the file has to keep its mark.
            QVERIFY(!fileBytes(path).startsWith("\xEF\xBB\xBF"));
        }
    }

    void openMissingFileBindsAndKeepsEntries()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("new.htm.todo");
        TodoStore store;
        store.addTodo("kept", 4, 2, false);
        // Opening a missing file is not an error. It answers false, keeps the entries already
        // there and binds the name, but creates nothing; the next change then writes the kept
        // entry together with the new one.
        QVERIFY(!store.openTodo(path));
        QCOMPARE(store.todoFile(), path);
        QCOMPARE(store.count(), 1);
        QVERIFY(!QFile::exists(path));
        store.addTodo("next", 5, 1, false);
        QCOMPARE(TextFile::read(path).content.lines.size(), 2);

        TodoStore reopened(path); // the constructor opens a named file
        QCOMPARE(reopened.count(), 2);
        QCOMPARE(reopened.todoFile(), path);
    }

    void utf8SideFileIsRewrittenInCodePage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm.todo");
        // The input differs from the store's own format in three ways: a UTF-8 mark, bare LF line
        // ends and no line end after the last entry. Saving evens out all three, and the accented
        // letter shrinks from two bytes to the single byte E9.
        writeBytes(path, "\xEF\xBB\xBFtodo={false}[low];2,\"caf\xC3\xA9\"\ntodo={true}[high];3,\"x\"");
        TodoStore store;
        QVERIFY(store.openTodo(path));
        TodoEntry e;
        QVERIFY(store.entry(0, &e));
        QCOMPARE(e.desc, QString::fromUtf8("caf\xC3\xA9"));
        QVERIFY(store.saveTodo());
        QCOMPARE(fileBytes(path),
                 QByteArray("todo={false}[low];2,\"caf\xE9\"\r\ntodo={true}[high];3,\"x\"\r\n"));
    }

    void hiddenReadOnlySideFileIsReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(".page.htm.todo");
        writeBytes(path, "todo={false}[low];1,\"old\"\r\n");
        // Without write permission the file cannot be opened for writing by an ordinary user.
        // Replacing it works, because that needs rights on the folder and not on the file.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        TodoStore store;
        QVERIFY(store.openTodo(path));
        QVERIFY(store.setTodo(0, "new", 1, 0, false));
        QCOMPARE(fileBytes(path), QByteArray("todo={false}[low];1,\"new\"\r\n"));
        // Hidden files are listed too, so a temporary file left over from the replacement would
        // show up here, as would a changed name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{".page.htm.todo"});
    }

    void unreadableLinesAreKeptUnchanged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm.todo");
        const QByteArray original = "todo={false}[low];1,\"a\"\r\n"
                                    "\r\n"
                                    "todo={false}[high];seven,\"hand edited\"\r\n"
                                    "todo={true}[normal];4,\"b\"\r\n";
        writeBytes(path, original);
        TodoStore store;
        QVERIFY(store.openTodo(path));
        QCOMPARE(store.count(), 4);
        QVERIFY(store.isReadable(0));
        QVERIFY(!store.isReadable(1));
        QVERIFY(!store.isReadable(2));
        QCOMPARE(store.rawLine(2), QStringLiteral("todo={false}[high];seven,\"hand edited\""));

        // The values are the ones already stored, yet the call still rewrites the file. The two
        // readable entries come out in the store's own format and the other two as they were read,
        // which makes the bytes equal to the start.
        QVERIFY(store.setTodo(3, "b", 4, 1, true)); // rewrites the file
        QCOMPARE(fileBytes(path), original);

        // The tracking passes them by and keeps them.
        const QStringList doc{"a", "x", "y", "b"};
        TodoSnapshot snapshot;
        snapshot.assign(doc);
        const QStringList edited{"new", "a", "x", "y", "b"};
        StringListLines editor(edited);
        QVERIFY(updateTodos(store, editor, snapshot, LineChange{1, 0, 1}));
        QCOMPARE(entryLines(store), (QList<int>{2, -9999, -9999, 5}));
        QCOMPARE(store.rawLine(1), QString());
        QCOMPARE(store.rawLine(2), QStringLiteral("todo={false}[high];seven,\"hand edited\""));
    }

    void failedWriteRaisesAndKeepsTheChange_data()
    {
        // The two rows fail at different moments: with the size limit the file can be created but
        // not filled, with the folder it cannot be put in place at all.
        QTest::addColumn<bool>("sizeLimit");
        QTest::newRow("file size limit") << true;
        QTest::newRow("folder in the way") << false;
    }
    void failedWriteRaisesAndKeepsTheChange()
    {
        QFETCH(bool, sizeLimit);
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm.todo");
        TodoStore store;
        if (sizeLimit) {
            store.addTodo("old", 1, 1, false);
            // Saved while the entry is still small, so that a complete earlier file exists which
            // the failed write could damage.
            QVERIFY(store.saveTodo(path));
        } else {
            QVERIFY(QDir(dir.path()).mkdir("page.htm.todo"));
            // A side file that cannot be read raises too, and binds the name.
            QVERIFY_THROWS_EXCEPTION(TodoFileError, store.openTodo(path));
            QCOMPARE(store.todoFile(), path);
        }
        const QByteArray before = fileBytes(path);
        // Long enough to go well past the limit of 4096 bytes set below.
        const QString big(20000, QLatin1Char('x'));

        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        // A write past the limit sends SIGXFSZ, which by default ends the process. When it is
        // ignored, the write call returns an error instead, and that error is what the store has
        // to report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (sizeLimit) {
            rlimit small = old;
            // Only the soft limit is lowered; the hard one stays, so the old value can be set
            // again without special rights.
            small.rlim_cur = 4096;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        QString message;
        try {
            store.addTodo(big, 2, 2, false);
        } catch (const TodoFileError &e) {
            // Kept for later instead of checked here: a failed check leaves the function at once,
            // and the size limit and signal handler would then stay changed for the tests that
            // follow.
            message = e.message();
        }
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY2(!message.isEmpty(), "the failed write must raise");
        QVERIFY(message.contains(QDir::toNativeSeparators(path)));
        TodoEntry e;
        // The entry was added before the write was tried and is not taken back when it fails, so
        // the user's text is still in memory.
        QVERIFY(store.entry(store.count() - 1, &e));
        QCOMPARE(e.desc, big);
        if (sizeLimit)
            QCOMPARE(fileBytes(path), before); // the previous file is intact
        else
            QVERIFY(QFileInfo(path).isDir());
    }

    // --- snapshot and tracking ---------------------------------------

    void snapshotFollowsMergedChanges()
    {
        // Random edits, each described as a LineChange; the snapshot patched
        // with one change or with all of them merged equals the document.
        QRandomGenerator rng(1234);
        // The seed is fixed, so each run makes the same edits and a failing round can be repeated.
        for (int round = 0; round < 200; ++round) {
            QStringList doc;
            for (int i = 0; i < 1 + int(rng.bounded(30)); ++i)
                doc.append(QString::number(rng.bounded(1000)));
            TodoSnapshot stepwise, merged;
            stepwise.assign(doc);
            merged.assign(doc);
            LineChange total;
            bool first = true;
            for (int step = 0; step < 5; ++step) {
                // The position runs up to one past the last line, which stands for appending.
                // There the next line leaves nothing to replace: with 3 lines and at = 4, the
                // limit is 3 - 4 + 1 = 0.
                const int at = 1 + int(rng.bounded(doc.size() + 1));
                const int oldCount = qMin(int(rng.bounded(4)), int(doc.size()) - at + 1);
                const int newCount = int(rng.bounded(4));
                for (int i = 0; i < oldCount; ++i)
                    doc.removeAt(at - 1);
                // Every line goes in at the same place, so they end up in reverse order. That does
                // not matter, as doc itself is what the snapshots are compared with.
                for (int i = 0; i < newCount; ++i)
                    doc.insert(at - 1, QStringLiteral("n%1.%2").arg(step).arg(i));
                const LineChange change{at, oldCount, newCount};
                StringListLines editor(doc);
                stepwise.apply(change, editor);
                QCOMPARE(stepwise.lines(), doc);
                // The line numbers of the later change refer to the document as the earlier ones
                // left it, so the order of merging matters. The first change is taken as it is,
                // since there is nothing before it to merge with.
                total = first ? change : total.merged(change);
                first = false;
            }
            StringListLines editor(doc);
            // This snapshot still holds the document from before the five steps, so a single
            // change has to describe the way to the final text.
            merged.apply(total, editor);
            QCOMPARE(merged.lines(), doc);
        }
    }

    // A snapshot given the whole text has the editor's lines; a copy kept as
    // the text on disk stays as it was while the snapshot follows edits.
    void snapshotOfWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // An empty text gives no lines at all, unlike a text with one break, which gives two empty
        // lines.
        QTest::newRow("none") << QString() << QStringList();
        QTest::newRow("one line") << QStringLiteral("a") << QStringList{"a"};
        // A break at the end starts one more line, which is empty, as it does in the editor.
        QTest::newRow("final lf") << QStringLiteral("a\nb\n") << QStringList{"a", "b", ""};
        QTest::newRow("crlf, cr") << QStringLiteral("a\r\nb\rc") << QStringList{"a", "b", "c"};
        // Only CR followed by LF counts as one break. In the opposite order they are two, with an
        // empty line between them.
        QTest::newRow("lf cr") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("one break") << QStringLiteral("\r\n") << QStringList{"", ""};
    }
    void snapshotOfWholeText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        TodoSnapshot snapshot;
        // Old content that assignText has to replace and not extend.
        snapshot.assign(QStringList{"old"});
        snapshot.assignText(text);
        SavedLineMap saved;
        // Taken before the edit below. If the map shared its lines with the snapshot, the last
        // check would find "new" among the saved ones.
        saved.reset(snapshot);
        QCOMPARE(snapshot.lineCount(), lines.size());
        QCOMPARE(snapshot.lines(), lines);
        const QStringList edited = QStringList{"new"} + lines;
        snapshot.apply(LineChange{1, 0, 1}, StringListLines(edited));
        QCOMPARE(snapshot.lines(), edited);
        QCOMPARE(saved.savedLines(), lines);
    }

    void changeFromEdit()
    {
        // An edit is given by its first line and the number of lines gained or lost. Typing
        // replaces one line by one, two more lines turn one into three, and losing one turns two
        // lines into one.
        QCOMPARE(LineChange::fromEdit(5, 0), (LineChange{5, 1, 1}));
        QCOMPARE(LineChange::fromEdit(5, 2), (LineChange{5, 1, 3}));
        QCOMPARE(LineChange::fromEdit(5, -1), (LineChange{5, 2, 1}));
    }

    void mismatchedChangeRefillsSnapshot()
    {
        const QStringList doc{"a", "b", "c"};
        TodoSnapshot snapshot;
        snapshot.assign(QStringList{"a"});
        StringListLines editor(doc);
        // Replacing one line by one would leave the snapshot with a single line where the editor
        // has three. The counts give the mismatch away, and the snapshot is read anew from the
        // editor.
        snapshot.apply(LineChange{1, 1, 1}, editor); // says one line, the editor has three
        QCOMPARE(snapshot.lines(), doc);
    }

    void tracking_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("oldCount");
        QTest::addColumn<int>("newCount");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QList<int>>("expected");

        const QStringList abcde{"<html>", "<body>", "Footer Block", "<br>", "</body>"};
        QTest::newRow("two lines inserted above move down by two")
            << abcde << QStringList{"<html>", "<body>", "new 1", "new 2", "Footer Block", "<br>", "</body>"}
            << 3 << 1 << 3 << QList<int>{3, 1} << QList<int>{5, 1};
        QTest::newRow("one line deleted above moves up by one")
            << abcde << QStringList{"<html>", "Footer Block", "<br>", "</body>"} << 2 << 2 << 1
            << QList<int>{3, 4} << QList<int>{2, 3};
        QTest::newRow("typing on its own line keeps it")
            << abcde << QStringList{"<html>", "<body>", "Footer Blocks", "<br>", "</body>"} << 3 << 1 << 1
            << QList<int>{3} << QList<int>{3};
        QTest::newRow("beyond the end keeps its number")
            << abcde << QStringList{"<html>", "<body>", "Footer Block"} << 3 << 3 << 1
            << QList<int>{5, 9, 0, -2} << QList<int>{5, 9, 0, -2};
        QTest::newRow("lines removed below it: found above")
            << abcde << QStringList{"<html>", "</body>"} << 2 << 4 << 1 << QList<int>{5, 4}
            << QList<int>{2, 4};
        QTest::newRow("several equal lines below: the nearest")
            << QStringList{"x", "a", "b", "a", "c", "a"} << QStringList{"new", "x", "a", "b", "a", "c", "a"}
            << 1 << 1 << 2 << QList<int>{2} << QList<int>{3};
        QTest::newRow("several equal lines above: the nearest")
            << QStringList{"a", "x", "a", "y", "a", "z"} << QStringList{"a", "a", "y", "a", "z"} << 1 << 2
            << 1 << QList<int>{5} << QList<int>{4};
        QTest::newRow("entries sharing a line move together")
            << abcde << QStringList{"<html>", "inserted", "<body>", "Footer Block", "<br>", "</body>"} << 2
            << 0 << 1 << QList<int>{3, 3, 5} << QList<int>{4, 4, 6};
    }
    void tracking()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, first);
        QFETCH(int, oldCount);
        QFETCH(int, newCount);
        QFETCH(QList<int>, lines);
        QFETCH(QList<int>, expected);

        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm.todo");
        CountingStore store;
        // Priorities and done states vary with the index, so that a mix-up between entries would
        // be noticed further down.
        for (int i = 0; i < lines.size(); ++i)
            store.addTodo(QStringLiteral("entry %1").arg(i), lines[i], i % 3, i == 0);
        store.saveTodo(path);
        const QByteArray written = fileBytes(path);
        TodoSnapshot snapshot;
        snapshot.assign(before);
        // Adding and the first save have raised the count; from here on it covers the tracking
        // alone.
        store.saves = 0;

        StringListLines editor(after);
        const bool moved = updateTodos(store, editor, snapshot, LineChange{first, oldCount, newCount});
        QCOMPARE(entryLines(store), expected);
        QCOMPARE(snapshot.lines(), after);
        QCOMPARE(moved, expected != lines);
        // The side file is written once when something moved, else not at all.
        QCOMPARE(store.saves, moved ? 1 : 0);
        if (!moved)
            QCOMPARE(fileBytes(path), written);
        // The file is compared as well as the store, because moved lines that stayed in memory
        // would be lost on closing.
        TodoStore reread(path);
        QCOMPARE(entryLines(reread), expected);
        // Everything else about the entries is unchanged.
        for (int i = 0; i < lines.size(); ++i) {
            TodoEntry e;
            QVERIFY(store.entry(i, &e));
            QCOMPARE(e.desc, QStringLiteral("entry %1").arg(i));
            QCOMPARE(e.priority, i % 3);
            QCOMPARE(e.done, i == 0);
        }

        // The full form (change unknown) gives the same result.
        CountingStore full;
        for (int i = 0; i < lines.size(); ++i)
            full.addTodo(QStringLiteral("entry %1").arg(i), lines[i], i % 3, i == 0);
        TodoSnapshot fullSnapshot;
        fullSnapshot.assign(before);
        // Without a change to go by, the entries have to be found by comparing the old text with
        // the new one. This store is not bound to a file, so nothing is written.
        updateTodos(full, editor, fullSnapshot);
        QCOMPARE(entryLines(full), expected);
        QCOMPARE(fullSnapshot.lines(), after);
    }

    // Where the edit's range is known, the entries follow it even when the
    // text search would pick another equal line.
    void trackingByRange_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<LineChange>("change");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("expected");

        const QStringList rows{"<tr>", "<td>a</td>", "<tr>", "<td>b</td>", "<tr>"};
        QTest::newRow("line deleted above, equal line below")
            << rows << rows.mid(1) << LineChange::fromEdit(1, -1) << 3 << 2;
        QTest::newRow("typing on its line, equal line below")
            << rows << QStringList{"<tr>", "<td>a</td>", "<tr>x", "<td>b</td>", "<tr>"}
            << LineChange::fromEdit(3, 0) << 3 << 3;
        QTest::newRow("typing taken back") << QStringList{"<tr>", "<td>a</td>", "<tr>x", "<td>b</td>", "<tr>"}
                                           << rows << LineChange::fromEdit(3, 0) << 3 << 3;
        QTest::newRow("line break before its text")
            << rows << QStringList{"<tr>", "<td>a</td>", "", "<tr>", "<td>b</td>", "<tr>"}
            << LineChange::fromEdit(3, 1) << 3 << 4;
        // The same range as the row above with the opposite result: the text is on the first of
        // the two lines, so the entry stays.
        QTest::newRow("line break after its text")
            << rows << QStringList{"<tr>", "<td>a</td>", "<tr>", "", "<td>b</td>", "<tr>"}
            << LineChange::fromEdit(3, 1) << 3 << 3;
        QTest::newRow("its own line deleted: the line that followed")
            << rows << QStringList{"<tr>", "<td>a</td>", "<td>b</td>", "<tr>"} << LineChange::fromEdit(3, -1)
            << 3 << 3;
        QTest::newRow("its line joined to the one above")
            << rows << QStringList{"<tr>", "<td>a</td><tr>", "<td>b</td>", "<tr>"}
            << LineChange::fromEdit(2, -1) << 3 << 2;
        QTest::newRow("paste of several lines above")
            << rows << QStringList{"<tr>", "p", "q", "r<td>a</td>", "<tr>", "<td>b</td>", "<tr>"}
            << LineChange::fromEdit(2, 2) << 3 << 5;
    }
    void trackingByRange()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(LineChange, change);
        QFETCH(int, line);
        QFETCH(int, expected);
        TodoStore store;
        store.addTodo("entry", line, 1, false);
        TodoSnapshot snapshot;
        snapshot.assign(before);
        StringListLines editor(after);
        QCOMPARE(updateTodos(store, editor, snapshot, change), expected != line);
        QCOMPARE(entryLines(store), QList<int>{expected});
        QCOMPARE(snapshot.lines(), after);
    }

    // An edit tracked by its range reads the changed lines alone, however
    // long the document: typing on a line (with or without an entry on it)
    // moves nothing and writes nothing; a line break moves the entries below
    // it by one.
    void trackedEditReadsOnlyItsLines_data()
    {
        QTest::addColumn<LineChange>("change");
        QTest::addColumn<QString>("edited");   // line 500 after the edit
        QTest::addColumn<QString>("inserted"); // a new line 501 when not empty
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<QList<int>>("read"); // the lines read from the editor

        // The entries sit at both ends of the document, directly before and after the edit, and
        // twice on the edited line itself.
        const QList<int> same{1, 499, 500, 500, 501, 1000};
        QTest::newRow("typing on a line with entries")
            << LineChange::fromEdit(500, 0) << "row 500x" << QString() << same << QList<int>{500};
        QTest::newRow("typing taken back to equal another line")
            << LineChange::fromEdit(500, 0) << "row 501" << QString() << same << QList<int>{500};
        QTest::newRow("line break after the text")
            << LineChange::fromEdit(500, 1) << "row 500"
            << "" << QList<int>{1, 499, 500, 500, 502, 1001} << QList<int>{500, 501};
        QTest::newRow("line break before the text")
            << LineChange::fromEdit(500, 1) << ""
            << "row 500" << QList<int>{1, 499, 501, 501, 502, 1001} << QList<int>{500, 501};
    }
    void trackedEditReadsOnlyItsLines()
    {
        QFETCH(LineChange, change);
        QFETCH(QString, edited);
        QFETCH(QString, inserted);
        QFETCH(QList<int>, expected);
        QFETCH(QList<int>, read);

        QStringList before;
        for (int i = 1; i <= 1000; ++i)
            before.append(QStringLiteral("row %1").arg(i));
        QStringList after = before;
        after[499] = edited;
        // Asks for null and not for empty: a null string means that no line is added, while an
        // empty one adds a blank line.
        if (!inserted.isNull())
            after.insert(500, inserted);
        const QList<int> unmoved{1, 499, 500, 500, 501, 1000};
        const bool moves = expected != unmoved;
        QTemporaryDir dir;
        CountingStore store;
        for (int line : unmoved)
            store.addTodo(QStringLiteral("on %1").arg(line), line, 1, false);
        store.saveTodo(dir.filePath("page.htm.todo"));
        store.saves = 0;
        TodoSnapshot snapshot;
        snapshot.assign(before);

        RecordingLines editor(after);
        QCOMPARE(updateTodos(store, editor, snapshot, change), moves);
        QCOMPARE(entryLines(store), expected);
        QCOMPARE(snapshot.lines(), after);
        // Compared as sets, so reading a changed line twice is allowed, but reading one outside
        // the range is not.
        const QSet<int> readLines(editor.read.cbegin(), editor.read.cend());
        QCOMPARE(readLines, QSet<int>(read.cbegin(), read.cend()));
        QCOMPARE(store.saves, moves ? 1 : 0);
    }

    // Edits tracked by range, then discarded: the entries go back to their
    // lines on disk, whatever happened to them in between.
    void discardedEditsRestoreSavedLines()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm.todo");
        QStringList doc{"<tr>", "<td>a</td>", "<tr>", "<td>b</td>", "<tr>", "end"};
        TodoStore store;
        store.addTodo("on a", 2, 1, false);
        store.addTodo("on the second row", 3, 2, true);
        store.addTodo("at the end", 6, 0, false);
        // The document has six lines, so 40 lies past its end and has to come through both the
        // edits and the restoring unchanged.
        store.addTodo("beyond", 40, 1, false);
        QVERIFY(store.saveTodo(path));
        const QByteArray onDisk = fileBytes(path);
        TodoSnapshot snapshot;
        snapshot.assign(doc);
        SavedLineMap map;
        // The map starts from the text on disk, before the first edit; the changes recorded later
        // are counted from this state.
        map.reset(doc);

        // Each step: where it happened, and the document after it.
        const QList<QPair<LineChange, QStringList>> steps{
            {LineChange::fromEdit(1, 2),
             {"n1", "n2", "<tr>", "<td>a</td>", "<tr>", "<td>b</td>", "<tr>", "end"}},
            {LineChange::fromEdit(5, 0),
             {"n1", "n2", "<tr>", "<td>a</td>", "<tr>x", "<td>b</td>", "<tr>", "end"}},
            {LineChange::fromEdit(1, -1), {"n2", "<tr>", "<td>a</td>", "<tr>x", "<td>b</td>", "<tr>", "end"}},
            {LineChange::fromEdit(3, 1),
             {"n2", "<tr>", "<td>a</td>", "", "<tr>x", "<td>b</td>", "<tr>", "end"}},
        };
        for (const auto &[change, text] : steps) {
            doc = text;
            StringListLines editor(doc);
            // Asked before updateTodos, which brings the snapshot up to date: the change describes
            // the way from the old lines to the new, so it has to be held against the old ones.
            QVERIFY(snapshot.fits(change, editor.lineCount()));
            // Every change has to be recorded, in the order it happened, even the one that moves
            // no entry; a gap would make the way back to the saved lines wrong.
            map.record(change);
            updateTodos(store, editor, snapshot, change);
        }
        QCOMPARE(entryLines(store), (QList<int>{3, 5, 8, 40}));
        store.addTodo("added meanwhile", 4, 1, false); // on the new empty line

        QVERIFY(restoreSavedLines(store, snapshot, map));
        QCOMPARE(entryLines(store), (QList<int>{2, 3, 6, 40, 2}));
        // With the added entry gone, the side file must equal the one from before the edits, byte
        // for byte.
        store.deleteTodo(4);
        QCOMPARE(fileBytes(path), onDisk);
    }

    void discardedUnknownChangesRestoreByText()
    {
        const QStringList saved{"a", "<tr>", "b", "<tr>", "c"};
        const QStringList now{"new", "a", "<tr>", "b", "x", "<tr>", "c"};
        TodoStore store;
        store.addTodo("on a", 2, 1, false);
        store.addTodo("first row", 3, 1, false);
        store.addTodo("second row", 6, 1, false);
        store.addTodo("new line", 5, 1, false); // "x" is nowhere on disk: the line before
        store.addTodo("beyond", 9, 1, false);
        TodoSnapshot snapshot;
        snapshot.assign(now);
        SavedLineMap map;
        map.reset(saved);
        // After a change of unknown extent the lines can no longer be counted back, so the map is
        // not exact and restoring compares the current text with the saved one.
        map.recordUnknown();
        QVERIFY(!map.isExact());
        QVERIFY(restoreSavedLines(store, snapshot, map));
        QCOMPARE(entryLines(store), (QList<int>{1, 2, 4, 3, 9}));
    }

    void trackingWriteFailureLeavesStoreConsistent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm.todo");
        TodoStore store;
        store.addTodo("a", 2, 1, false);
        store.addTodo("b", 3, 2, false);
        QVERIFY(store.saveTodo(path));
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir(dir.path()).mkdir("page.htm.todo")); // the next write fails

        const QStringList before{"x", "a", "b"};
        const QStringList after{"new", "x", "a", "b"};
        TodoSnapshot snapshot;
        snapshot.assign(before);
        StringListLines editor(after);
        bool raised = false;
        try {
            updateTodos(store, editor, snapshot, LineChange{1, 0, 1});
        } catch (const TodoFileError &) {
            // Noted and checked after the handler, so that a missing exception fails the test too.
            raised = true;
        }
        QVERIFY(raised);
        // The entries and the snapshot have to be updated together before the error leaves
        // updateTodos. With an old snapshot, the next edit would see the inserted line as new
        // again and move the entries a second time.
        QCOMPARE(entryLines(store), (QList<int>{3, 4})); // both moved in memory
        QCOMPARE(snapshot.lines(), after);               // and the snapshot is current

        // The next keystroke finds nothing to move and writes nothing.
        QStringList typed = after;
        typed[0] = "newer";
        StringListLines editor2(typed);
        QVERIFY(!updateTodos(store, editor2, snapshot, LineChange{1, 1, 1}));
        QCOMPARE(entryLines(store), (QList<int>{3, 4}));

        // Once the way is free, the next change writes everything.
        QVERIFY(QDir(dir.path()).rmdir("page.htm.todo"));
        // A save writes the whole store, so the two moves that failed to reach the disk earlier
        // are stored together with the new entry.
        store.addTodo("c", 1, 0, false);
        QCOMPARE(entryLines(TodoStore(path)), (QList<int>{3, 4, 1}));
    }
};

// The store, the snapshot and the tracking work without an application object, so none is created
// for these tests.
QTEST_APPLESS_MAIN(TestTodoStore)
#include "tst_todostore.moc"
