// The "Find in files" window, through its fields and buttons, over small
// folders written by the tests.
#include "datapack/datapackfolder.h"
#include "tools/findinfiles/findinfileswindow.h"
#include "tools/findinfiles/findresultsmodel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using DatapackFolder::read;
using DatapackFolder::write;

namespace {

// Answers the next message box with button and keeps its text.
class MessageBoxAnswer : public QObject
{
public:
    // Create it before the call that opens the box: that call does not return until the box is
    // answered, so nothing after it could do the answering.
    explicit MessageBoxAnswer(QMessageBox::StandardButton button) : m_button(button)
    {
        // A modal box runs its own event loop, and the timer keeps firing inside that loop, which
        // is how the box gets its answer while the test itself is held up.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // A tick can come before the box is open or on screen. Returning leaves the timer
            // running, so the next tick 5 ms later tries again.
            if (!box || !box->isVisible())
                return;
            // Read before the click, which closes the box; the pointer is not touched after that.
            text = box->text();
            // Stopped before the click, so one object answers one box. A test that expects a
            // second box needs a second object.
            m_timer.stop();
            // QMessageBox::button() gives null for a button the box does not have, so m_button has
            // to be one the box really offers.
            box->button(m_button)->click();
        });
        m_timer.start(5);
    }
    // Stays empty until a box was answered, so comparing it also proves that a box was shown.
    QString text;

private:
    QMessageBox::StandardButton m_button;
    QTimer m_timer;
};

// Every line row as "FILE:LINE:COLUMN", and every file row's text.
QStringList lineRows(const FindInFilesWindow &window, const QString &root)
{
    // The model has two levels: files are the top rows and matching lines are their children,
    // hence the inner rowCount(file).
    QStringList rows;
    const FindResultsModel *model = window.results();
    for (int f = 0; f < model->rowCount(); ++f) {
        const QModelIndex file = model->index(f, 0);
        for (int l = 0; l < model->rowCount(file); ++l) {
            const FindResultsModel::Location at = model->locationAt(model->index(l, 0, file));
            // relativeFilePath() separates with "/" on any platform, so the expected rows can be
            // written one way. Line and column count from 1: in "x = foo;" the match at offset 4
            // gives "npc/b.html:1:5".
            rows.append(QStringLiteral("%1:%2:%3")
                            .arg(QDir(root).relativeFilePath(at.path))
                            .arg(at.line)
                            .arg(at.column));
        }
    }
    return rows;
}

QStringList fileRows(const FindInFilesWindow &window)
{
    // The text carries the number of occurrences in brackets, such as "a.htm (4)", so comparing it
    // checks names, order and counts together.
    QStringList rows;
    const FindResultsModel *model = window.results();
    for (int f = 0; f < model->rowCount(); ++f)
        rows.append(model->index(f, 0).data().toString());
    return rows;
}

} // namespace

class TestFindInFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set by windowOverFixture() to the newest fixture folder. The tests over the "large" folder
    // keep their own root instead.
    QString m_root;

    // A window over a fresh copy of the small datapack.
    std::unique_ptr<FindInFilesWindow> windowOverFixture()
    {
        // The counter goes up first, giving pack1, pack2 and so on. Tests that rewrite files
        // therefore never change what a later test finds.
        m_root = m_dir.filePath(QStringLiteral("pack%1").arg(++m_folders));
        // Ignoring case, "foo" stands here four times: at 2:1, and at 3:3, 3:7 (inside "foobar")
        // and 3:14. The CRLF line ends let the replace test see whether they survive.
        write(m_root + "/a.htm", "<html><body>\r\nfoo bar\r\n  Foo foobar foo\r\n</body></html>\r\n");
        // One occurrence, in a subfolder and with LF line ends, so walking into folders and
        // keeping the other line end are covered as well.
        write(m_root + "/npc/b.html", "x = foo;\nnothing\n");
        // Contains the text but is not among the file names searched by default; it turns up only
        // when a test asks for *.txt.
        write(m_root + "/notes.txt", "foo in a text file\n");
        auto window = std::make_unique<FindInFilesWindow>();
        window->setFolder(m_root);
        return window;
    }

    // Flags: r regular expression, c match case, w whole word. The folder, file names and
    // replacement fields are left as they are, so a test sets those itself.
    void search(FindInFilesWindow &window, const QString &text, const QString &flags = {})
    {
        window.findChild<QLineEdit *>("findInFilesText")->setText(text);
        // Each box is set to on or off, not just switched on, so a second search in the same
        // window does not inherit options from the first.
        window.findChild<QCheckBox *>("findInFilesRegex")->setChecked(flags.contains(u'r'));
        window.findChild<QCheckBox *>("findInFilesMatchCase")->setChecked(flags.contains(u'c'));
        window.findChild<QCheckBox *>("findInFilesWholeWord")->setChecked(flags.contains(u'w'));
        window.findChild<QPushButton *>("findInFilesFind")->click();
        // The macro handles events while it waits, which lets the run finish and report. A search
        // refused at once, such as one for an empty text, passes without waiting.
        QTRY_VERIFY_WITH_TIMEOUT(!window.isRunning(), 20000);
    }

    // Never set back: the one test object serves all test functions, so the numbers stay unique
    // within m_dir.
    int m_folders = 0;

private Q_SLOTS:
    // Runs once before the other tests; if it fails, Qt Test does not run them, so none works on a
    // folder that was not created.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void findGroupsByFileWithLines()
    {
        auto window = windowOverFixture();
        search(*window, "foo");
        // The counts are occurrences, not lines: a.htm has four of them on two lines.
        QCOMPARE(fileRows(*window), QStringList({"a.htm (4)", "npc/b.html (1)"}));
        // A line has one row however many matches it holds, placed at its first one: 3:3 stands
        // for the matches at columns 3, 7 and 14.
        QCOMPARE(lineRows(*window, m_root), QStringList({"a.htm:2:1", "a.htm:3:3", "npc/b.html:1:5"}));
        // The line is shown with its number, its indentation left out, the
        // occurrences emphasised where they stand in the text shown.
        const QModelIndex line = window->results()->index(1, 0, window->results()->index(0, 0));
        QCOMPARE(line.data().toString(), QStringLiteral("3: Foo foobar foo"));
        // Pairs of start and length in the text shown. Two spaces of indentation go and the prefix
        // "3: " adds three characters, so offsets 2, 6 and 13 in the file's line become 3, 7 and
        // 14.
        const auto spans = line.data(FindResultsModel::kEmphasisRole).value<QList<std::pair<int, int>>>();
        QCOMPARE(spans, (QList<std::pair<int, int>>{{3, 3}, {7, 3}, {14, 3}}));
        QVERIFY(window->resultsView()->isExpanded(window->results()->index(0, 0)));
        QVERIFY(window->statusLabel()->text().contains("5 occurrences in 2 files"));
        // The folder holds three files; notes.txt is not counted because its name is not among the
        // default ones.
        QVERIFY(window->statusLabel()->text().contains("2 files searched"));
    }

    void queryReachesSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("fileNames");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("match case") << "Foo"
                                    << "c"
                                    << "*.htm;*.html" << QStringList{"a.htm:3:3"};
        QTest::newRow("whole word") << "foo"
                                    << "w"
                                    << "*.htm;*.html"
                                    << QStringList{"a.htm:2:1", "a.htm:3:3", "npc/b.html:1:5"};
        // The "b" after the o's is needed, so "foo bar" with its space does not match and only
        // "foobar" at column 7 does.
        QTest::newRow("regular expression") << "fo+b\\w+"
                                            << "r"
                                            << "*.htm;*.html" << QStringList{"a.htm:3:7"};
        QTest::newRow("regular expression, case") << "^f"
                                                  << "rc"
                                                  << "*.htm;*.html" << QStringList{"a.htm:2:1"};
        QTest::newRow("file names") << "foo"
                                    << ""
                                    << "*.txt" << QStringList{"notes.txt:1:1"};
        QTest::newRow("nothing") << "absent"
                                 << ""
                                 << "*" << QStringList{};
    }

    void queryReachesSearch()
    {
        QFETCH(QString, text);
        QFETCH(QString, flags);
        QFETCH(QString, fileNames);
        QFETCH(QStringList, expected);
        auto window = windowOverFixture();
        // Set here because search() does not touch this field.
        window->findChild<QLineEdit *>("findInFilesFileNames")->setText(fileNames);
        search(*window, text, flags);
        QCOMPARE(lineRows(*window, m_root), expected);
        if (expected.isEmpty())
            QVERIFY(window->statusLabel()->text().startsWith("Nothing found"));
    }

    // Enter searches from every field, as the window's default button
    // says, and never replaces.
    void enterInAnyFieldSearches_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("folder") << "findInFilesFolder";
        QTest::newRow("find what") << "findInFilesText";
        QTest::newRow("replace with") << "findInFilesReplaceText";
        QTest::newRow("file names") << "findInFilesFileNames";
    }
    void enterInAnyFieldSearches()
    {
        QFETCH(QString, field);
        auto window = windowOverFixture();
        window->findChild<QLineEdit *>("findInFilesText")->setText("foo");
        // Filled in so that a replacement started by mistake would leave "baz" in the file read at
        // the end.
        window->findChild<QLineEdit *>("findInFilesReplaceText")->setText("baz");
        auto *edit = window->findChild<QLineEdit *>(field);
        // Catches a wrong object name in the data table before the key press would use a null
        // pointer.
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isRunning(), 20000);
        QCOMPARE(fileRows(*window), QStringList({"a.htm (4)", "npc/b.html (1)"}));
        QCOMPARE(read(m_root + "/npc/b.html"), QByteArray("x = foo;\nnothing\n"));
    }

    void wholeWordCountsOccurrencesNotLines()
    {
        auto window = windowOverFixture();
        search(*window, "foo", "w");
        // Down from 4 to 3 for a.htm: "foobar" is no longer counted, though its line still has a
        // row for the other two.
        QCOMPARE(fileRows(*window), QStringList({"a.htm (3)", "npc/b.html (1)"}));
    }

    void invalidRegularExpressionIsSaid()
    {
        auto window = windowOverFixture();
        search(*window, "(unclosed", "r");
        QVERIFY(window->statusLabel()->text().contains("is not valid"));
        QCOMPARE(window->results()->rowCount(), 0);
    }

    void missingFolderAndEmptyTextAreSaid()
    {
        auto window = windowOverFixture();
        search(*window, "");
        QVERIFY(window->statusLabel()->text().contains("Type the text"));
        // The first search had a valid folder and no text, this one has a text and no folder, so
        // each message has a single cause.
        window->setFolder(m_root + "/absent");
        search(*window, "foo");
        QVERIFY(window->statusLabel()->text().contains("does not exist"));
    }

    void stopEndsTheSearch()
    {
        const QString root = m_dir.filePath("large");
        // 20 matching lines in each of 4000 files make the run long enough to be still going when
        // Stop is clicked.
        const QByteArray page = QByteArray("<html><body>a line to find</body></html>\r\n").repeated(20);
        // A hundred files to a folder: number 250 is written to large/2/250.htm.
        for (int i = 0; i < 4000; ++i)
            QVERIFY(write(QStringLiteral("%1/%2/%3.htm").arg(root).arg(i / 100).arg(i), page));
        FindInFilesWindow window;
        window.setFolder(root);
        window.findChild<QLineEdit *>("findInFilesText")->setText("find");
        window.findChild<QPushButton *>("findInFilesFind")->click();
        // No events are handled between the click and this line, so the window must count as
        // running as soon as Find returns.
        QVERIFY(window.isRunning());
        QVERIFY(window.findChild<QPushButton *>("findInFilesStop")->isEnabled());
        QVERIFY(!window.findChild<QPushButton *>("findInFilesFind")->isEnabled());
        window.findChild<QPushButton *>("findInFilesStop")->click();
        // Stop only asks for the end; the run winds down while events are handled.
        QTRY_VERIFY_WITH_TIMEOUT(!window.isRunning(), 20000);
        QVERIFY2(window.statusLabel()->text().startsWith("Stopped"),
                 qPrintable(window.statusLabel()->text()));
        // Each of the 4000 files has a match, so a complete run would give 4000 rows. Fewer rows
        // prove that it was cut short.
        QVERIFY(window.results()->rowCount() < 4000);
        // Part of the folder is no ground for a replacement.
        QVERIFY(!window.findChild<QPushButton *>("findInFilesReplace")->isEnabled());
        QVERIFY(window.findChild<QPushButton *>("findInFilesFind")->isEnabled());
    }

    void doubleClickAndEnterOpenTheLine()
    {
        auto window = windowOverFixture();
        // The mouse events below are aimed at row rectangles, which need a view that is laid out
        // and on screen.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        search(*window, "foo");
        QSignalSpy opened(window.get(), &FindInFilesWindow::openRequested);
        QTreeView *view = window->resultsView();
        const QModelIndex file = window->results()->index(0, 0);
        const QModelIndex line = window->results()->index(1, 0, file);
        // An item view takes a double click as one only on the row pressed last, so a plain click
        // on the same row comes first.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(line).center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(line).center());
        // Exactly one: the plain click must not open anything, and the double click must not open
        // the line twice.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0], (QVariantList{m_root + "/a.htm", 3, 3}));
        // A file's row only opens and closes its lines.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(file).center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(file).center());
        QCOMPARE(opened.size(), 1);

        view->setFocus();
        // The first line of the second file. The double click above folded or unfolded the first
        // file only, so this row is not affected.
        view->setCurrentIndex(window->results()->index(0, 0, window->results()->index(1, 0)));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1], (QVariantList{m_root + "/npc/b.html", 1, 5}));
    }

    void replaceThenUndo()
    {
        auto window = windowOverFixture();
        // The bytes before the replacement, line ends included, to be compared with the files
        // after the undo.
        const QByteArray a = read(m_root + "/a.htm"), b = read(m_root + "/npc/b.html");
        // Whole word leaves four of the five occurrences: three in a.htm and one in b.html.
        search(*window, "foo", "w");
        window->findChild<QLineEdit *>("findInFilesReplaceText")->setText("baz");
        QSignalSpy changed(window.get(), &FindInFilesWindow::filesChanged);
        {
            MessageBoxAnswer yes(QMessageBox::Yes);
            window->findChild<QPushButton *>("findInFilesReplace")->click();
            QTRY_VERIFY_WITH_TIMEOUT(!window->isRunning(), 20000);
            QCOMPARE(yes.text, QStringLiteral("Replace 4 occurrences in 2 files with \"baz\"?"));
        }
        // "Foo" becomes "baz" as typed, without taking over its capital, "foobar" is untouched and
        // CRLF stays CRLF.
        QCOMPARE(read(m_root + "/a.htm"),
                 QByteArray("<html><body>\r\nbaz bar\r\n  baz foobar baz\r\n</body></html>\r\n"));
        QCOMPARE(read(m_root + "/npc/b.html"), QByteArray("x = baz;\nnothing\n"));
        // One signal for the whole run, carrying the list of changed files, and not one per file.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toStringList(), QStringList({m_root + "/a.htm", m_root + "/npc/b.html"}));
        QVERIFY(window->report()->toPlainText().contains("a.htm: 3 occurrences replaced"));
        QVERIFY(window->statusLabel()->text().contains("Replaced 4 occurrences in 2 files"));

        QPushButton *undo = window->findChild<QPushButton *>("findInFilesUndo");
        QVERIFY(undo->isEnabled());
        undo->click();
        // Files are written back whole: an undo runs to its end.
        QVERIFY(window->isRunning());
        QVERIFY(!window->findChild<QPushButton *>("findInFilesStop")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!window->isRunning(), 20000);
        QCOMPARE(read(m_root + "/a.htm"), a);
        QCOMPARE(read(m_root + "/npc/b.html"), b);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed[1][0].toStringList(), QStringList({m_root + "/a.htm", m_root + "/npc/b.html"}));
        // An undo uses up what was kept for it, so it cannot be run twice.
        QVERIFY(!undo->isEnabled());
    }

    void cancelledReplaceWritesNothing()
    {
        auto window = windowOverFixture();
        const QByteArray a = read(m_root + "/a.htm");
        search(*window, "foo");
        MessageBoxAnswer cancel(QMessageBox::Cancel);
        window->findChild<QPushButton *>("findInFilesReplace")->click();
        // No waiting is needed: click() returns once the box is closed, and a cancelled question
        // starts no run.
        QCOMPARE(read(m_root + "/a.htm"), a);
        QVERIFY(!window->findChild<QPushButton *>("findInFilesUndo")->isEnabled());
    }

    void replaceNeedsTheSearchShown()
    {
        auto window = windowOverFixture();
        search(*window, "foo");
        QPushButton *replace = window->findChild<QPushButton *>("findInFilesReplace");
        QVERIFY(replace->isEnabled());
        // The key goes in at the end, making "foox", which is no longer the text the results
        // belong to.
        QTest::keyClick(window->findChild<QLineEdit *>("findInFilesText"), Qt::Key_X);
        QVERIFY(!replace->isEnabled());
        QTest::keyClick(window->findChild<QLineEdit *>("findInFilesText"), Qt::Key_Backspace);
        // The fields are compared with the search shown, not just marked as touched: back at
        // "foo", the results are valid again.
        QVERIFY(replace->isEnabled());
    }

    void undoLeavesFilesChangedSince()
    {
        auto window = windowOverFixture();
        const QByteArray b = read(m_root + "/npc/b.html");
        search(*window, "foo");
        window->findChild<QLineEdit *>("findInFilesReplaceText")->setText("baz");
        {
            MessageBoxAnswer yes(QMessageBox::Yes);
            window->replaceInFiles();
            QTRY_VERIFY_WITH_TIMEOUT(!window->isRunning(), 20000);
        }
        const QByteArray edited("edited by hand\r\n");
        QVERIFY(write(m_root + "/a.htm", edited));
        // Created after the replacement, so it counts only the signal sent by the undo.
        QSignalSpy changed(window.get(), &FindInFilesWindow::filesChanged);
        window->undoReplace();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isRunning(), 20000);
        QCOMPARE(read(m_root + "/a.htm"), edited);
        QCOMPARE(read(m_root + "/npc/b.html"), b);
        QVERIFY(window->report()->toPlainText().contains(QDir::toNativeSeparators(m_root + "/a.htm") +
                                                         ": left alone: changed since the replacement"));
        QVERIFY(window->statusLabel()->text().contains("1 file left alone"));
        QCOMPARE(changed.size(), 1);
        // Only the file really written back is named; a.htm, left alone, must not be reported as
        // changed.
        QCOMPARE(changed[0][0].toStringList(), QStringList({m_root + "/npc/b.html"}));
    }

    void filesWithUnsavedChangesAreSkipped()
    {
        auto window = windowOverFixture();
        const QByteArray a = read(m_root + "/a.htm");
        const QString unsaved = m_root + "/a.htm";
        // The path is compared as a plain string, so the window has to pass it in the form the
        // folder was set in, with "/" separators.
        window->setUnsavedChangesCheck([unsaved](const QString &path) { return path == unsaved; });
        search(*window, "foo");
        window->findChild<QLineEdit *>("findInFilesReplaceText")->setText("baz");
        QSignalSpy changed(window.get(), &FindInFilesWindow::filesChanged);
        {
            MessageBoxAnswer yes(QMessageBox::Yes);
            window->replaceInFiles();
            QTRY_VERIFY_WITH_TIMEOUT(!window->isRunning(), 20000);
            // The search found five, but the four in a.htm are taken out before the question is
            // asked, leaving one, with its nouns in the singular.
            QVERIFY(yes.text.startsWith("Replace 1 occurrence in 1 file with \"baz\"?"));
            QVERIFY(yes.text.contains(unsaved + ": has unsaved changes in the editor"));
        }
        QCOMPARE(read(unsaved), a);
        QCOMPARE(read(m_root + "/npc/b.html"), QByteArray("x = baz;\nnothing\n"));
        QVERIFY(window->report()->toPlainText().contains(unsaved +
                                                         ": not changed: has unsaved changes in the editor"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toStringList(), QStringList({m_root + "/npc/b.html"}));

        // Every file unsaved: nothing to do, and it is said.
        window->setUnsavedChangesCheck([](const QString &) { return true; });
        // "nothing" stands only in b.html, on the line the first replacement did not change.
        search(*window, "nothing");
        // This box has nothing to ask, so it is answered with Ok and not with Yes.
        MessageBoxAnswer ok(QMessageBox::Ok);
        window->replaceInFiles();
        QVERIFY(ok.text.startsWith("Nothing was replaced"));
        QCOMPARE(read(m_root + "/npc/b.html"), QByteArray("x = baz;\nnothing\n"));
    }

    void closingWhileSearchingStopsTheRun()
    {
        const QString root = m_dir.filePath("large");
        // Uses the large folder left by stopEndsTheSearch() when there is one. Run alone, the test
        // writes a single small file so that there is something to search.
        QVERIFY(QFileInfo(root).isDir() || write(root + "/0.htm", "find\n"));
        auto window = std::make_unique<FindInFilesWindow>();
        window->setFolder(root);
        window->findChild<QLineEdit *>("findInFilesText")->setText("find");
        window->find();
        QVERIFY(window->isRunning());
        window.reset(); // must neither crash nor hang
    }
};

QTEST_MAIN(TestFindInFiles)
#include "tst_findinfiles.moc"
