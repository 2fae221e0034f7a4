/*
 * Drives the search and replace dialogs end to end, against a real Scintilla editor in a real main
 * window. Each test puts text into the editor, queues one ModalScript step for each dialog or
 * message box it expects, and then calls the controller, which returns only when those windows are
 * closed. The steps must therefore be queued before the call, and the checks on script log,
 * selection, lines and history files come after it. A few tests leave out the controller and run
 * SearchEngine on the editor, or place a ConfirmReplaceDialog directly.
 */
#include "modalscript.h"

#include "common/programfolder.h"
#include "text/codepage.h"
#include "tools/search/confirmreplacedialog.h"
#include "tools/search/dialogplacement.h"
#include "tools/search/scintillasearchdocument.h"
#include "tools/search/searchcontroller.h"
#include "tools/search/searchengine.h"
#include "tools/search/searchhistory.h"
#include "tools/search/textreplacedialog.h"
#include "tools/search/textsearchdialog.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// In the form in which the script logs a message box: the prefix msg: followed by the text.
// Dialogs are logged by class name without a prefix.
const QString kFinished = QStringLiteral("msg:Finished searching through document.");

// Points the user's configuration folder at a temporary one, so that settings written during the
// tests do not land among the real ones.
void keepSettingsAway()
{
    // Static, because the folder is deleted together with this object; an ordinary local would
    // remove it as soon as the function returns.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
}
// Runs during static initialisation, before main creates the application object, so nothing can
// have looked up the configuration folder through Qt's application start by then.
Q_CONSTRUCTOR_FUNCTION(keepSettingsAway)

// Fills the open search or replace dialog and confirms it. checks: objectName
// of each check box to switch on; the others are switched off, except those
// listed in keep.
ModalScript::Step fill(const QString &search, const QStringList &checks = {}, const QString &replace = {},
                       bool backwards = false, const QString &button = QStringLiteral("okButton"))
{
    // Captures by value: the step runs later, when the dialog is open, and the arguments of fill
    // are gone by then.
    return [=](QWidget *w) {
        w->findChild<QComboBox *>("searchText")->setEditText(search);
        // Only the replace dialog has this field, so the same step serves both dialogs and the
        // replacement is ignored in the search dialog.
        if (auto *r = w->findChild<QComboBox *>("replaceText"))
            r->setEditText(replace);
        // Every box is set explicitly, so options remembered from an earlier opening do not leak
        // into this one.
        for (QCheckBox *box : w->findChildren<QCheckBox *>())
            box->setChecked(checks.contains(box->objectName()));
        w->findChild<QRadioButton *>(backwards ? "backward" : "forward")->setChecked(true);
        // Has to come last: the click runs the dialog's handler at once, with whatever the fields
        // hold at that moment.
        w->findChild<QAbstractButton *>(button)->click();
    };
}

// A file that cannot be opened gives a marker text instead of an empty array, so a comparison
// tells a missing file from an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Keys as the user presses them: through the window, so that an open pop-up
// list gets them first.
void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // windowHandle() is null until the widget has a native window, so this works only on a dialog
    // that is already shown, as it is inside a script step.
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

// Typing text of any script into a field.
void typeText(QWidget *field, const QString &text)
{
    for (QChar c : text) {
        // The character travels as the text of the key event, with no key code, which is enough
        // for a line edit to insert it. The loop sends one UTF-16 unit at a time, so a character
        // outside the basic plane would arrive as two events.
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Creates the parent folder too, as the data folder does not exist at the start of a test. A
// failed QVERIFY marks the test as failed but returns only from this helper; the calling test runs
// on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestSearchUi : public QObject
{
    Q_OBJECT

private:
    // The order of the members matters when they are destroyed, which happens from last to first:
    // the controller goes before the window and the editor it was given, and the folder goes last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QMainWindow> m_main;
    // Owned by m_main as a child widget. The pointer dangles after cleanup() until init() creates
    // the next editor.
    QsciScintilla *m_scintilla = nullptr;
    std::unique_ptr<SearchController> m_search;

    QString data() const { return ProgramFolder::dataFolder(); }

    // Adds no line break after the last line, so lines() gives back the same list.
    // QsciScintilla::setText also clears the undo history, which replaceAnswers needs to count
    // undo steps from zero.
    void setLines(const QStringList &lines)
    {
        m_scintilla->setText(lines.join("\r\n"));
        m_scintilla->setCursorPosition(0, 0);
    }
    QStringList lines() const
    {
        QStringList out;
        for (int i = 0; i < m_scintilla->lines(); ++i) {
            // The text of a line includes its line end, one or two characters depending on the
            // mode, hence the loop that chops them singly.
            QString t = m_scintilla->text(i);
            while (t.endsWith('\n') || t.endsWith('\r'))
                t.chop(1);
            out << t;
        }
        return out;
    }
    // anchor line, anchor index, caret line, caret index
    QList<int> selection() const
    {
        // Scintilla counts positions in bytes of UTF-8, the tests in QString columns; the document
        // object converts between the two. An anchor behind the caret, such as {0, 11, 0, 9},
        // means that the selection was made backwards.
        ScintillaSearchDocument doc(m_scintilla);
        const TextPos a = doc.textPosOf(m_scintilla->SendScintilla(QsciScintillaBase::SCI_GETANCHOR));
        const TextPos c = doc.textPosOf(m_scintilla->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
        return {a.line, a.column, c.line, c.column};
    }
    void select(int al, int ac, int cl, int cc)
    {
        ScintillaSearchDocument doc(m_scintilla);
        // SCI_SETSEL takes the anchor first and the caret second, so the order of the arguments
        // also decides the direction of the selection.
        m_scintilla->SendScintilla(QsciScintillaBase::SCI_SETSEL, doc.positionOf(al, ac),
                                doc.positionOf(cl, cc));
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so no test sees
    // the text, settings or history files of another.
    void init()
    {
        // Fixed here so that results do not depend on the machine. historyOutsideTheCodePage needs
        // a code page without Cyrillic letters.
        CodePage::setCurrent(QStringLiteral("windows-1252"));
        // The note that the failure was already told outlives a single dialog. Without the reset,
        // unwritableDataFolderToldOnce could miss its message, depending on what ran before.
        TextSearchDialog::resetHistoryFailureNotice();
        m_dir = std::make_unique<QTemporaryDir>();
        // From here on data() lies inside the temporary folder, and the history files with it.
        ProgramFolder::setPath(m_dir->path());
        m_main = std::make_unique<QMainWindow>();
        // A fixed size and place, because the placement tests compute with the window's rectangle.
        m_main->setGeometry(40, 40, 900, 640);
        m_scintilla = new QsciScintilla(m_main.get());
        m_scintilla->setUtf8(true);
        m_scintilla->setEolMode(QsciScintilla::EolWindows);
        m_main->setCentralWidget(m_scintilla);
        m_search = std::make_unique<SearchController>(m_scintilla, m_main.get());
        m_main->show();
        // Dialog positions, scrolling and key events need a window that is really on screen. If
        // this fails, Qt Test skips the test function.
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }
    void cleanup()
    {
        // The controller holds on to the editor and the main window, so it has to go first. The
        // program folder is unset before the directory behind it is deleted.
        m_search.reset();
        m_main.reset();
        ProgramFolder::setPath({});
        m_dir.reset();
    }

    void findNextBeforeAnySearch_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::newRow("find next") << false;
        QTest::newRow("find previous") << true;
    }
    // With no search made yet, no dialog opens: the log holds the closing message alone.
    void findNextBeforeAnySearch()
    {
        QFETCH(bool, backwards);
        setLines({"<html>", "<body>text</body>", "</html>"});
        select(1, 2, 1, 6);
        ModalScript script;
        script.then(ModalScript::ok());
        m_search->runSearch(false, backwards);
        QCOMPARE(script.log, QStringList{kFinished});
        QCOMPARE(script.titles, QStringList{"Tervan Dravik Dev Tools"});
        // collapsed at the end of the selection forwards, at its start backwards
        const int at = backwards ? 2 : 6;
        QCOMPARE(selection(), (QList<int>{1, at, 1, at}));
    }

    // The dialog's first search covers the whole document whatever the
    // caret; Find next goes on after it; the third time on a line with two
    // occurrences gives the message and leaves the caret after the second.
    void searchWalk()
    {
        setLines({"a br and br", "none"});
        // The caret stands behind both occurrences, so a search from here would find nothing; a
        // hit proves that the dialog's first search ignores the caret.
        m_scintilla->setCursorPosition(1, 2);
        ModalScript script;
        script.then(fill("br")).then(ModalScript::ok());
        m_search->openSearchDialog(false);
        QCOMPARE(selection(), (QList<int>{0, 2, 0, 4}));
        // After a search from the dialog the controller switches to searching from the caret, and
        // that is what makes the next call find 9 to 11 instead of 2 to 4 again.
        QVERIFY(m_search->searchFromCaret());
        m_search->runSearch(false, false);
        QCOMPARE(selection(), (QList<int>{0, 9, 0, 11}));
        m_search->runSearch(false, false);
        QCOMPARE(script.log, (QStringList{"TextSearchDialog", kFinished}));
        QCOMPARE(selection(), (QList<int>{0, 11, 0, 11}));
        // Find previous from there: the nearest one ending at or before the caret
        m_search->runSearch(false, true);
        // A hit found backwards is selected with the caret at its start, so the next step back
        // begins at column 9 and reaches the occurrence at 2 to 4.
        QCOMPARE(selection(), (QList<int>{0, 11, 0, 9}));
        m_search->runSearch(false, true);
        QCOMPARE(selection(), (QList<int>{0, 4, 0, 2}));
    }

    // The caret is at the very start, where a backward search from the caret would find nothing.
    // The hit on the second line, the last in the document, shows that the search began at the
    // end.
    void backwardsFromDialogStartsAtTheEnd()
    {
        setLines({"x br", "br y", "z"});
        ModalScript script;
        script.then(fill("br", {}, {}, true));
        m_search->openSearchDialog(false);
        QCOMPARE(selection(), (QList<int>{1, 2, 1, 0}));
        QVERIFY(m_search->settings().backwards);
    }

    void wholeWords()
    {
        // In the first line br is followed by a digit, which belongs to the word, so only columns
        // 1 to 3 of the second line count.
        setLines({"<br1> x", "<br>"});
        ModalScript script;
        script.then(fill("br", {"wholeWords"}));
        m_search->openSearchDialog(false);
        QCOMPARE(selection(), (QList<int>{1, 1, 1, 3}));
    }

    // The dialog opens with the regular expression box off although the setting stays on; the
    // other options and the text come back as they were. Find next uses the settings, not the box,
    // and so goes on with the expression: 1 to 2 first, then 4 to 6.
    void regularExpressionOffAtEveryOpening()
    {
        setLines({"a1 b22 c333"});
        ModalScript script;
        // Starts as true so that the check below fails if the second step never runs.
        bool regexWasOn = true;
        script.then(fill("[0-9]+", {"regularExpression", "caseSensitive"})).then([&](QWidget *w) {
            regexWasOn = w->findChild<QCheckBox *>("regularExpression")->isChecked();
            QVERIFY(w->findChild<QCheckBox *>("caseSensitive")->isChecked());
            QCOMPARE(w->findChild<QComboBox *>("searchText")->currentText(), QString("[0-9]+"));
            ModalScript::click("cancelButton")(w);
        });
        m_search->openSearchDialog(false);
        QCOMPARE(selection(), (QList<int>{0, 1, 0, 2}));
        m_search->openSearchDialog(false); // cancelled: settings kept, no search
        QVERIFY(!regexWasOn);
        QVERIFY(m_search->settings().regularExpression);
        QCOMPARE(selection(), (QList<int>{0, 1, 0, 2}));
        m_search->runSearch(false, false); // still a regular expression
        QCOMPARE(selection(), (QList<int>{0, 4, 0, 6}));
    }

    void invalidRegularExpressionIsTold()
    {
        setLines({"abc"});
        ModalScript script;
        script.then(fill("a(b", {"regularExpression"})).then(ModalScript::ok());
        m_search->openSearchDialog(false);
        // Checked before log[1] is read, so a missing message fails the test instead of reading
        // past the end of the list.
        QCOMPARE(script.log.size(), 2);
        QVERIFY(script.log[1].startsWith("msg:The regular expression \"a(b\" is not valid"));
    }

    // Cancelling discards what was typed: the history file, the search text in the settings and
    // the caret stay as they were, and Find next is not switched to searching from the caret.
    void cancelWritesHistory()
    {
        writeFile(data() + "search.history", "old\r\n");
        setLines({"abc"});
        m_search->settings().searchText = "keep";
        ModalScript script;
        script.then(fill("new", {}, {}, false, "cancelButton"));
        m_search->openSearchDialog(false);
        QCOMPARE(script.log, QStringList{"TextSearchDialog"});
        QCOMPARE(m_search->settings().searchText, QString("keep"));
        QVERIFY(!m_search->searchFromCaret());
        QCOMPARE(fileBytes(data() + "search.history"), QByteArray("old\r\n"));
        QCOMPARE(selection(), (QList<int>{0, 0, 0, 0}));
    }

    // Entries are compared without regard to letter case. The accepted text replaces the old entry
    // and moves to the front, so a, <BR>, c becomes <br>, a, c.
    void historyEntryDifferingInCase()
    {
        writeFile(data() + "search.history", "a\r\n<BR>\r\nc\r\n");
        setLines({"<br>"});
        QStringList shown;
        ModalScript script;
        script.then([&](QWidget *w) {
            auto *combo = w->findChild<QComboBox *>("searchText");
            for (int i = 0; i < combo->count(); ++i)
                shown << combo->itemText(i);
            fill("<br>")(w);
        });
        m_search->openSearchDialog(false);
        QCOMPARE(shown, (QStringList{"a", "<BR>", "c"}));
        QCOMPARE(fileBytes(data() + "search.history"), QByteArray("<br>\r\na\r\nc\r\n"));
        // In memory CR LF stands only between the entries, while the file has one after the last
        // entry as well.
        QCOMPARE(m_search->settings().searchTextHistory, QString("<br>\r\na\r\nc"));
    }

    // Texts of this run come first, remembered ones from the file follow, and
    // the file keeps them all.
    void historyCombinesWithFile()
    {
        QByteArray old;
        for (int i = 0; i < 12; ++i)
            old += "old" + QByteArray::number(i) + "\r\n";
        writeFile(data() + "search.history", old);
        setLines({"x"});
        QStringList shown;
        ModalScript script;
        // The document holds only x, so neither one nor OLD3 is found, and each opening of the
        // dialog is followed by the closing message that needs its own step.
        script.then(fill("one"))
            .then(ModalScript::ok())
            .then([&](QWidget *w) {
                auto *combo = w->findChild<QComboBox *>("searchText");
                for (int i = 0; i < combo->count(); ++i)
                    shown << combo->itemText(i);
                QCOMPARE(combo->currentText(), QString("one"));
                fill("OLD3")(w);
            })
            .then(ModalScript::ok());
        m_search->openSearchDialog(false);
        m_search->openSearchDialog(false);
        // The twelve entries from the file and the text of the first round.
        QCOMPARE(shown.size(), 13);
        QCOMPARE(shown.mid(0, 3), (QStringList{"one", "old0", "old1"}));
        const QList<QByteArray> written = fileBytes(data() + "search.history").split('\n');
        QCOMPARE(written.size(), 14); // 13 entries and the empty rest after the last CR LF
        QCOMPARE(written.mid(0, 3), (QList<QByteArray>{"OLD3\r", "one\r", "old0\r"}));
        // OLD3 replaced old3 instead of being added, which is why the file still has 13 entries
        // after two searches.
        QVERIFY(!written.contains("old3\r"));
        // The list in the settings is cut to ten entries; the file is not.
        QCOMPARE(SearchHistory::fromMemory(m_search->settings().searchTextHistory).size(), 10);
    }

    // init() sets up a fresh program folder without a data folder in it; confirming the dialog
    // creates the folder along with the file.
    void missingDataFolderIsCreated()
    {
        setLines({"x"});
        QVERIFY(!QDir(data()).exists());
        ModalScript script;
        script.then(fill("x"));
        m_search->openSearchDialog(false);
        QCOMPARE(fileBytes(data() + "search.history"), QByteArray("x\r\n"));
    }

    void unwritableDataFolderToldOnce()
    {
        // A plain file in the place of the folder makes every attempt to create the folder or
        // write into it fail, whatever rights the test runs with.
        writeFile(m_dir->path() + "/data", "a file, not a folder");
        setLines({"x y"});
        ModalScript script;
        script.then(fill("y"))
            .then(ModalScript::ok())
            .then(fill("x", {}, "z"))
            .then(ModalScript::click("cancelButton"));
        m_search->openSearchDialog(false);
        // Prints the log on failure, since an extra or missing message box is the likely cause and
        // the count alone would not show which.
        QVERIFY2(script.log.size() == 2, qPrintable(script.log.join(" | ")));
        QVERIFY(script.log[1].startsWith("msg:The search history could not be saved"));
        QCOMPARE(selection(), (QList<int>{0, 2, 0, 3})); // the search still ran
        m_search->openSearchDialog(true);                // three failed writes, no further message
        QCOMPARE(script.log.size(), 4);
        QCOMPARE(script.log[2], QString("TextReplaceDialog"));
        QCOMPARE(script.log[3], QString("ConfirmReplaceDialog"));
    }

    void replaceDialogHistoryFiles()
    {
        writeFile(data() + "search.history", "s1\r\n");
        // Present but ignored, because it is rsearch.history that decides whether the replace
        // dialog reads its own files.
        writeFile(data() + "rtext.history", "never read\r\n");
        setLines({"x"});
        QStringList searches, replacements;
        ModalScript script;
        script
            .then([&](QWidget *w) {
                auto *s = w->findChild<QComboBox *>("searchText");
                auto *r = w->findChild<QComboBox *>("replaceText");
                for (int i = 0; i < s->count(); ++i)
                    searches << s->itemText(i);
                for (int i = 0; i < r->count(); ++i)
                    replacements << r->itemText(i);
                fill("q", {}, "w")(w);
            })
            .then(ModalScript::ok());
        m_search->openSearchDialog(true);
        // without rsearch.history: the search dialog's entries, no replacements
        QCOMPARE(searches, QStringList{"s1"});
        QCOMPARE(replacements, QStringList{});
        // Confirming the replace dialog writes three files: the search text goes into both search
        // lists, the replacement into rtext.history. The entry in there that was not read is lost,
        // as the file is written anew from the list the dialog had.
        QCOMPARE(fileBytes(data() + "search.history"), QByteArray("q\r\ns1\r\n"));
        QCOMPARE(fileBytes(data() + "rsearch.history"), QByteArray("q\r\ns1\r\n"));
        QCOMPARE(fileBytes(data() + "rtext.history"), QByteArray("w\r\n"));
        QCOMPARE(m_search->settings().replaceText, QString("w"));
        QCOMPARE(script.log, (QStringList{"TextReplaceDialog", kFinished}));

        // with rsearch.history the replace dialog reads its own files
        writeFile(data() + "rsearch.history", "r1\r\nr2\r\n");
        writeFile(data() + "rtext.history", "t1\r\n");
        // Forgets the texts of the first round, so that the lists shown next can come only from
        // the files.
        m_search->settings() = SearchSettings{};
        searches.clear();
        replacements.clear();
        script.then([&](QWidget *w) {
            auto *s = w->findChild<QComboBox *>("searchText");
            auto *r = w->findChild<QComboBox *>("replaceText");
            for (int i = 0; i < s->count(); ++i)
                searches << s->itemText(i);
            for (int i = 0; i < r->count(); ++i)
                replacements << r->itemText(i);
            ModalScript::click("cancelButton")(w);
        });
        m_search->openSearchDialog(true);
        QCOMPARE(searches, (QStringList{"r1", "r2"}));
        QCOMPARE(replacements, QStringList{"t1"});
    }

    // The text has three occurrences of a, at (0, 0), (0, 4) and (1, 2), so a row without cancel
    // or replace all needs three answers.
    void replaceAnswers_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("undos"); // undo steps that bring the text back
        const QStringList text{"a b a", "b a"};
        const QString c = "ConfirmReplaceDialog";
        // Replacing a text by itself would change nothing, so the run ends without a question, a
        // change or an undo step.
        QTest::newRow("replace text equal asks nothing")
            << "a" << QStringList{} << text << QStringList{"TextReplaceDialog"} << 0;
        QTest::newRow("no to every occurrence")
            << "X" << QStringList{"skipButton", "skipButton", "skipButton"} << text
            << QStringList{"TextReplaceDialog", c, c, c} << 0;
        QTest::newRow("cancel at the first")
            << "X" << QStringList{"cancelButton"} << text << QStringList{"TextReplaceDialog", c} << 0;
        QTest::newRow("yes each, one undo step each")
            << "X" << QStringList{"replaceButton", "skipButton", "replaceButton"}
            << QStringList{"X b a", "b X"} << QStringList{"TextReplaceDialog", c, c, c} << 2;
        // The first yes is one step and all the rest together are another: two undos for three
        // replacements.
        QTest::newRow("yes to all is one undo step")
            << "X" << QStringList{"replaceButton", "replaceAllButton"} << QStringList{"X b X", "b X"}
            << QStringList{"TextReplaceDialog", c, c} << 2;
    }
    void replaceAnswers()
    {
        QFETCH(QString, replacement);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, result);
        QFETCH(QStringList, log);
        QFETCH(int, undos);
        const QStringList text{"a b a", "b a"};
        setLines(text);
        QStringList labels;
        ModalScript script;
        script.then(fill("a", {}, replacement));
        // One step for each expected question. The button name is copied into the step, while the
        // labels are collected through a reference and checked after the run.
        for (const QString &b : buttons)
            script.then([&labels, b](QWidget *w) {
                labels << w->findChild<QLabel *>("confirmationLabel")->text();
                ModalScript::click(b)(w);
            });
        m_search->openSearchDialog(true);
        QCOMPARE(script.log, log);
        QCOMPARE(lines(), result);
        for (const QString &l : labels)
            QCOMPARE(l, QString("Replace this occurrence of \"a\"?"));
        // Together with the two checks after the loop this pins the number exactly: too few steps
        // fail inside it, too many leave an undo available.
        for (int i = 0; i < undos; ++i) {
            QVERIFY(m_scintilla->isUndoAvailable());
            m_scintilla->undo();
        }
        QCOMPARE(lines(), text);
        QVERIFY(!m_scintilla->isUndoAvailable());
        QVERIFY(m_main->findChildren<ConfirmReplaceDialog *>().isEmpty()); // destroyed after the run
    }

    // Above the line in the lower third of the main window's client area,
    // below it otherwise.
    void confirmationBesideTheLine()
    {
        QStringList text;
        for (int i = 0; i < 200; ++i)
            text << "filler";
        text[3] = "find me";
        text[150] = "find me";
        setLines(text);
        ScintillaSearchDocument doc(m_scintilla);
        QList<QPoint> lineTops;
        ModalScript script;
        // Measures the line while the question is open, because the editor scrolls between the two
        // occurrences and a later reading would give another height.
        auto answer = [&](int line) {
            return [&, line](QWidget *w) {
                const long pos = doc.positionOf(line, 0);
                // This message takes the position as its second parameter; the first is unused and
                // must be 0. The result is relative to the editor's text area, hence the mapping
                // to screen coordinates.
                const int y =
                    int(m_scintilla->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
                lineTops << m_scintilla->viewport()->mapToGlobal(QPoint(0, y));
                ModalScript::click("skipButton")(w);
            };
        };
        script.then(fill("find", {}, "X")).then(answer(3)).then(answer(150));
        m_search->openSearchDialog(true);
        QCOMPARE(script.geometries.size(), 3);
        const int lineHeight = int(m_scintilla->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
        const QRect area(m_main->mapToGlobal(QPoint(0, 0)), m_main->size());
        // Entry 0 is the replace dialog, so the two questions are at 1 and 2.
        const QRect first = script.geometries[1];
        const QRect second = script.geometries[2];
        QVERIFY2(lineTops[0].y() + lineHeight <= area.y() + area.height() * 2 / 3,
                 "line 4 is in the upper part");
        QCOMPARE(first.top(), lineTops[0].y() + lineHeight + 4);
        // line 151 was scrolled into the middle of the editor
        QVERIFY(lineTops[1].y() > area.top() && lineTops[1].y() < area.bottom());
        // How far the line ends up from the top depends on the scrolling and the font height, so
        // the test works out which side applies. The dialog keeps 4 pixels from the line on either
        // side.
        if (lineTops[1].y() + lineHeight > area.y() + qRound(area.height() * 2.0 / 3.0))
            QCOMPARE(second.bottom() + 1, lineTops[1].y() - 4);
        else
            QCOMPARE(second.top(), lineTops[1].y() + lineHeight + 4);
        QVERIFY(second.right() < area.x() + area.width());
        QVERIFY(first.left() >= area.x());
    }

    // Checks the same rule with fixed numbers and without showing the dialog. The lower third of a
    // 600 pixel area starts at 400: a line from 500 to 516 puts the dialog above it, ending at
    // 496, and a line from 100 to 116 puts it below, starting at 120.
    void confirmationLowerThird()
    {
        ConfirmReplaceDialog dlg;
        const QRect area(0, 0, 900, 600);
        dlg.prepareShow(area, 100, 500, 516, "x");
        QCOMPARE(dlg.frameGeometry().bottom() + 1, 500 - 4);
        dlg.prepareShow(area, 800, 100, 116, "x");
        QCOMPARE(dlg.frameGeometry().top(), 116 + 4);
        // Asked to stand at x 800, the dialog has to end at the right edge of the area and not
        // beyond it.
        QCOMPARE(dlg.frameGeometry().right() + 1, 900);
    }

    void dialogPlacedAtMainWindowCorner_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("search") << false;
        QTest::newRow("replace") << true;
    }
    void dialogPlacedAtMainWindowCorner()
    {
        QFETCH(bool, replace);
        ModalScript script;
        QSize client;
        QString caption;
        // Size and caption are read while the dialog is open. The size is that of the client area,
        // without the window frame.
        script.then([&](QWidget *w) {
            client = w->size();
            caption = w->windowTitle();
            ModalScript::click("cancelButton")(w);
        });
        m_search->openSearchDialog(replace);
        const QRect main = m_main->frameGeometry();
        // value(0) gives an empty rectangle if no dialog was recorded, so the test fails in a
        // comparison instead of stopping on a bad index.
        const QRect dlg = script.geometries.value(0);
        // Compares with the placement function itself, so this shows that the dialog uses it, not
        // which coordinates it returns.
        QCOMPARE(dlg.topLeft(), searchDialogPosition(main, dlg.size()));
        QCOMPARE(client, replace ? QSize(332, 210) : QSize(332, 180));
        QCOMPARE(caption, replace ? QString("Replace text") : QString("Search Text"));
    }

    // With nothing selected the option has no effect and the search still runs. It starts at the
    // caret in column 1, inside the first ab, so the hit is the second one at 3 to 5.
    void selectedOnlyWithoutSelection()
    {
        setLines({"ab ab"});
        m_scintilla->setCursorPosition(0, 1);
        ModalScript script;
        script.then(fill("ab", {"selectedOnly", "fromCursor"}));
        m_search->openSearchDialog(false);
        QCOMPARE(selection(), (QList<int>{0, 3, 0, 5}));
    }

    void columnSelection()
    {
        // The block covers columns 2 to 8 of the first two lines. It contains ab at 6 to 8 in the
        // first and at 3 to 5 in the second; those at 0 and 9 and the third line lie outside,
        // which makes two replacements.
        setLines({"ab xx ab xx", "xx ab xx ab", "ab"});
        ScintillaSearchDocument doc(m_scintilla);
        m_scintilla->SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONANCHOR, doc.positionOf(0, 2));
        m_scintilla->SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONCARET, doc.positionOf(1, 8));
        const SearchSelection sel = doc.selection();
        QCOMPARE(int(sel.mode), int(SearchSelection::Mode::Column));
        QCOMPARE(sel.leftColumn, 2);
        QCOMPARE(sel.rightColumn, 8);
        SearchOptions o;
        o.selectedOnly = true;
        o.replace = o.replaceAll = true;
        PlainMatcher m("ab", false, false);
        QCOMPARE(SearchEngine::run(doc, "ab", "#", o, m), 2);
        QCOMPARE(lines(), (QStringList{"ab xx # xx", "xx # xx ab", "ab"}));
    }

    // The text as typed is searched and inserted, although a remembered entry
    // differs from it only in letter case, and one Enter in the offered list
    // of remembered entries runs OK.
    void typedTextKeepsItsLetterCase()
    {
        writeFile(data() + "rsearch.history", "two\r\n");
        writeFile(data() + "rtext.history", "uno\r\n");
        // With case sensitivity on, only the second word matches, so the result shows whether TWO
        // was searched as typed or turned into the remembered two.
        setLines({"two TWO"});
        bool listOffered = false;
        bool closedByOneEnter = false;
        ModalScript script;
        script
            .then([&](QWidget *w) {
                w->findChild<QCheckBox *>("caseSensitive")->setChecked(true);
                auto *search = w->findChild<QComboBox *>("searchText");
                auto *replace = w->findChild<QComboBox *>("replaceText");
                // Typed key by key into the line edit, because the list of remembered entries is
                // offered for typing and setEditText would not bring it up.
                QTest::keyClicks(search->lineEdit(), "TWO");
                press(w, Qt::Key_Tab); // leaves the field for the replacement
                QTest::keyClicks(replace->lineEdit(), "UNO");
                listOffered = QApplication::activePopupWidget() != nullptr;
                press(w, Qt::Key_Return);
                // Read inside the step, right after the key. If the dialog is still open it is
                // cancelled here, since otherwise its modal loop would never return and the test
                // would hang instead of failing.
                closedByOneEnter = !w->isVisible();
                if (!closedByOneEnter)
                    ModalScript::click("cancelButton")(w);
            })
            .then(ModalScript::click("replaceAllButton"));
        m_search->openSearchDialog(true);
        QVERIFY(listOffered);
        QVERIFY(closedByOneEnter);
        QCOMPARE(m_search->settings().searchText, QString("TWO"));
        QCOMPARE(lines(), QStringList{"two UNO"});
        QCOMPARE(fileBytes(data() + "rsearch.history"), QByteArray("TWO\r\n"));
        QCOMPARE(fileBytes(data() + "rtext.history"), QByteArray("UNO\r\n"));
    }

    // An entry chosen in the offered list with the arrow keys is taken, and
    // the same Enter runs OK.
    void enterTakesTheChosenEntry()
    {
        // Typing <t offers this entry, Down selects it, and Enter both takes it and confirms the
        // dialog. The hit then covers all seven characters.
        writeFile(data() + "search.history", "<table>\r\n");
        setLines({"<table>"});
        ModalScript script;
        script.then([&](QWidget *w) {
            QTest::keyClicks(w->findChild<QComboBox *>("searchText")->lineEdit(), "<t");
            press(w, Qt::Key_Down);
            press(w, Qt::Key_Return);
            if (w->isVisible())
                ModalScript::click("cancelButton")(w);
        });
        m_search->openSearchDialog(false);
        QCOMPARE(m_search->settings().searchText, QString("<table>"));
        QCOMPARE(selection(), (QList<int>{0, 0, 0, 7}));
    }

    // A replacement pasted with a line break: the run follows the lines as
    // they grow, and the history keeps no entry as two lines.
    void pastedLineBreakInTheReplacement()
    {
        // Even an empty rsearch.history makes the replace dialog read its own files, so old is
        // loaded from rtext.history and can be checked afterwards.
        writeFile(data() + "rsearch.history", "");
        writeFile(data() + "rtext.history", "old\r\n");
        // Each x becomes two lines with an x, so four lines grow to eight. Inserted text must not
        // be searched again, or the run would find a new x each time and never end.
        setLines({"x", "x", "x", "x"});
        QApplication::clipboard()->setText("x\nx");
        QString pasted;
        ModalScript script;
        script
            .then([&](QWidget *w) {
                QTest::keyClicks(w->findChild<QComboBox *>("searchText")->lineEdit(), "x");
                press(w, Qt::Key_Tab);
                press(w, Qt::Key_V, Qt::ControlModifier);
                pasted = w->findChild<QComboBox *>("replaceText")->currentText();
                press(w, Qt::Key_Return);
            })
            .then(ModalScript::click("replaceAllButton"));
        m_search->openSearchDialog(true);
        QCOMPARE(pasted, QString("x\nx"));
        QCOMPARE(lines(), QStringList(8, "x"));
        // The replacement is used but not remembered: a line break separates entries in the file,
        // so it would come back as two of them.
        QCOMPARE(fileBytes(data() + "rtext.history"), QByteArray("old\r\n"));
        QCOMPARE(m_search->settings().replaceTextHistory, QString("old"));
        QCOMPARE(script.log, (QStringList{"TextReplaceDialog", "ConfirmReplaceDialog"}));
    }

    // Texts outside the code page are remembered as they were typed.
    void historyOutsideTheCodePage()
    {
        const QString word = QString::fromUtf8("найти");
        setLines({QString::fromUtf8("найти это")});
        QStringList shown;
        ModalScript script;
        script
            .then([&](QWidget *w) {
                // typeText is used because QTest::keyClicks is made for Latin-1 characters and
                // cannot type Cyrillic ones.
                typeText(w->findChild<QComboBox *>("searchText")->lineEdit(), word);
                press(w, Qt::Key_Tab);
                press(w, Qt::Key_Return);
            })
            .then([&](QWidget *w) {
                auto *combo = w->findChild<QComboBox *>("searchText");
                for (int i = 0; i < combo->count(); ++i)
                    shown << combo->itemText(i);
                ModalScript::click("cancelButton")(w);
            });
        m_search->openSearchDialog(false);
        // Five columns for five letters, although each takes two bytes in the editor.
        QCOMPARE(selection(), (QList<int>{0, 0, 0, 5}));
        QCOMPARE(SearchHistory::load(data(), "search.history"), QStringList{word});
        m_search->settings() = SearchSettings{}; // as in the next run of the program
        m_search->openSearchDialog(false);
        QCOMPARE(shown, QStringList{word});
    }

    // With "Selected text only", Find next goes on inside the selection.
    void findNextWithinTheSelection()
    {
        setLines({"ab ab ab ab"});
        // Occurrences start at 0, 3, 6 and 9. The selection from 1 to 9 cuts the first, contains
        // the two in the middle and ends where the last begins.
        select(0, 1, 0, 9);
        ModalScript script;
        script.then(fill("ab", {"selectedOnly"})).then(ModalScript::ok());
        m_search->openSearchDialog(false);
        QCOMPARE(selection(), (QList<int>{0, 3, 0, 5}));
        // The first hit has replaced the user's selection in the editor, so the controller has to
        // remember the original range to find 6 to 8 and then stop.
        m_search->runSearch(false, false);
        QCOMPARE(selection(), (QList<int>{0, 6, 0, 8}));
        m_search->runSearch(false, false); // the last one lies outside
        QCOMPARE(script.log, (QStringList{"TextSearchDialog", kFinished}));
    }

    // A regular expression that backtracks for long on every line: the
    // search shows that it runs and can be stopped.
    void longSearchCanBeStopped()
    {
        // The exclamation mark keeps the expression from matching at the end of the line, and 26
        // letters can be divided among the repeated groups in 2^25 ways. Only the last line, aaa,
        // would match.
        QStringList text(2000, QString(26, 'a') + "!");
        text << "aaa";
        setLines(text);
        ModalScript script;
        // The second step runs when the progress window appears and presses the button it finds
        // there.
        script.then(fill("(a+)+$", {"regularExpression"})).then([](QWidget *w) {
            if (auto *stop = w->findChild<QPushButton *>())
                stop->click();
        });
        m_search->openSearchDialog(false);
        QCOMPARE(script.log, (QStringList{"TextSearchDialog", "SearchProgressDialog"}));
        QCOMPARE(selection(), (QList<int>{0, 0, 0, 0})); // stopped before the last line
    }

    // Columns are QString indexes; the editor holds UTF-8.
    void nonAsciiLines()
    {
        // The emoji is one character for the reader, two QString units and four bytes in the
        // editor, so this line tells apart code that mixes up the ways of counting.
        setLines({QString::fromUtf8("é a ü a"), QString::fromUtf8("\xF0\x9F\x98\x80 a")});
        ScintillaSearchDocument doc(m_scintilla);
        // Created after the text is set, so that it counts only the changes made by the run.
        QSignalSpy changes(m_scintilla, &QsciScintilla::textChanged);
        SearchOptions o;
        o.entireScope = o.replace = o.replaceAll = true;
        PlainMatcher m("a", false, false);
        QCOMPARE(SearchEngine::run(doc, "a", QString::fromUtf8("ä"), o, m), 3);
        QCOMPARE(lines(),
                 (QStringList{QString::fromUtf8("é ä ü ä"), QString::fromUtf8("\xF0\x9F\x98\x80 ä")}));
        QCOMPARE(changes.count(), 1); // one change for the whole run
        // In the second line the emoji takes columns 0 and 1 and the space column 2; the replaced
        // letter is at 3 and the caret stands after it.
        QCOMPARE(selection(), (QList<int>{1, 4, 1, 4}));
    }

    // A replacement with a line break takes the editor's line break of the
    // moment, also when the same text was written under another one before.
    void replacementTakesTheLineBreakOfTheMoment()
    {
        setLines({"a-b", "c-d"});
        // The same document object serves both runs, so a converted replacement kept from the
        // first would show up in the second.
        ScintillaSearchDocument doc(m_scintilla);
        SearchOptions o;
        o.entireScope = o.replace = o.replaceAll = true;
        PlainMatcher m("-", false, false);
        QCOMPARE(SearchEngine::run(doc, "-", "\n", o, m), 2);
        QCOMPARE(m_scintilla->text(), QStringLiteral("a\r\nb\r\nc\r\nd"));
        m_scintilla->setText(QStringLiteral("e-f"));
        // Changes only the line breaks inserted from now on; existing ones are not converted, and
        // the new text has none.
        m_scintilla->setEolMode(QsciScintilla::EolUnix);
        QCOMPARE(SearchEngine::run(doc, "-", "\n", o, m), 1);
        QCOMPARE(m_scintilla->text(), QStringLiteral("e\nf"));
    }
};

// Creates the QApplication that the widgets need and runs the private slots of the class as tests.
QTEST_MAIN(TestSearchUi)
#include "tst_searchui.moc"
