// Documents on disk: open and save round trips, the unsaved-changes prompt,
// Save As, the recent-files list, further instances, the stored settings and
// the faults that must lose nothing.
#include "app/codeeditor.h"
#include "app/dialogs/editorsettings.h"
#include "app/dialogs/previewsettingsdialog.h"
#include "app/documentstatusbar.h"
#include "app/mainwindow.h"
#include "app/settingsstore.h"
#include "apptest.h"
#include "preview/previewoptions.h"
#include "preview/previewwindow.h"
#include "text/codepage.h"
#include "todo/todomarks.h"
#include "todo/todostore.h"
#include "todo/todowindow.h"

#include <Qsci/qscilexer.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The user's home folder, for the search for the game client: an empty one
// of the test's own, or one it fills; $WINEPREFIX unset or set as told.
class FakeHome
{
public:
    // The old values of both variables are copied in the initializer list, before the body
    // overwrites them. A separate flag records whether WINEPREFIX was set, because qgetenv gives
    // an empty array both for an unset variable and for one set to nothing, and the destructor
    // must tell the two apart. The environment belongs to the whole process, so the object has to
    // live as long as the code that should see the other home.
    explicit FakeHome(const QString &winePrefix = QString())
        : m_home(qgetenv("HOME")), m_prefix(qgetenv("WINEPREFIX")),
          m_hadPrefix(qEnvironmentVariableIsSet("WINEPREFIX"))
    {
        qputenv("HOME", m_dir.path().toUtf8());
        if (winePrefix.isEmpty())
            qunsetenv("WINEPREFIX");
        else
            qputenv("WINEPREFIX", winePrefix.toUtf8());
    }
    // The body of a destructor runs before the members are destroyed, so HOME points back to the
    // real folder before m_dir deletes the temporary one. A variable that was unset before is
    // unset again, not left as an empty string.
    ~FakeHome()
    {
        qputenv("HOME", m_home);
        if (m_hadPrefix)
            qputenv("WINEPREFIX", m_prefix);
        else
            qunsetenv("WINEPREFIX");
    }
    // Joins the names without touching the disk; nothing is created. An empty argument gives the
    // home folder itself, which the test for the Wine prefixes uses to link a folder back to its
    // own root.
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

private:
    // Deleted with all its content when the object goes, so files placed under path() need no
    // cleaning up.
    QTemporaryDir m_dir;
    QByteArray m_home, m_prefix;
    // True if WINEPREFIX existed when the object was built, even with an empty value.
    bool m_hadPrefix;
};

// A client's folder: system (with file in it) and systextures, in the
// letter case given.
void makeClient(const QString &folder, const char *system = "system", const char *file = "l2.exe",
                const char *textures = "systextures")
{
    // QVERIFY returns from the function it stands in. A failure here is recorded and ends this
    // helper, but the calling test carries on with its next line.
    QVERIFY(QDir().mkpath(folder + u'/' + QLatin1StringView(system)));
    QVERIFY(QDir().mkpath(folder + u'/' + QLatin1StringView(textures)));
    // A null file name leaves both folders in place with nothing in system. The search test uses
    // that for a folder which has the shape of a client but must not count as one.
    if (file) {
        QFile f(folder + u'/' + QLatin1StringView(system) + u'/' + QLatin1StringView(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

// A file that cannot be opened gives a marker text instead of an empty array. Otherwise a missing
// file would pass for an empty one, for instance in the "empty" row of roundTrips, which expects
// no bytes at all.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Replaces the whole content, since WriteOnly alone truncates, and converts no line ends, as Text
// is not asked for. The file is closed when f goes out of scope, so the bytes can be read by
// others once the call returns. A plain string literal passed as bytes ends at its first NUL;
// content with a NUL needs a QByteArray with its length given.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Answers the next file dialog with path (empty: cancel).
void answerFileDialog(const QString &path)
{
    // Sets up the answer and returns. The call has to stand before the action that opens the
    // dialog, because that action does not return to the test until the dialog is done.
    AppTest::answerNext<QFileDialog>([path](QFileDialog *dialog) {
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed into the name field, as a user would, right before the
        // dialog is accepted: the dialog reads its folder asynchronously and
        // then selects the name it was opened with, over anything set earlier.
        dialog->setDirectory(QFileInfo(path).absolutePath());
        // The dialog is also the timer's context object, so the call is dropped if the dialog is
        // destroyed first and the captured pointer is not used after its end.
        QTimer::singleShot(0, dialog, [dialog, path] {
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                edit->setText(QFileInfo(path).fileName());
            else
                dialog->selectFile(path);
            // QFileDialog declares accept() as protected while QDialog has it public, hence the
            // cast. The function is virtual, so the file dialog's own version still runs, with its
            // handling of the typed name.
            static_cast<QDialog *>(dialog)->accept();
        });
    });
}

// Rejects a message box that comes up during the next modal-free stretch of
// code (a save that must not ask) and records its text in *seen.
std::shared_ptr<QString> rejectAnyMessageBox()
{
    // The text is shared between the test and the callback, so it stays valid whichever of them
    // lasts longer. An empty string afterwards means that no box came up, and callers compare with
    // that.
    auto seen = std::make_shared<QString>();
    AppTest::answerNext<QMessageBox>(
        [seen](QMessageBox *box) {
            *seen = box->text();
            box->reject();
        },
        0);
    return seen;
}

// Answers the next encoding choice with the entry labelled label.
void answerEncodingDialog(const QString &label)
{
    AppTest::answerNext<QInputDialog>([label](QInputDialog *dialog) {
        // The label has to be the entry's text as the dialog shows it. For code pages the tests
        // take it from codePageLabel; for the Unicode encodings they write it out, as with "UTF-16
        // BE".
        dialog->setTextValue(label);
        dialog->accept();
    });
}

// Finds the label the user sees for a code page given by its internal name, such as
// "windows-1251". A name that is not in the list gives an empty string instead of a failure.
QString codePageLabel(const QString &name)
{
    for (const CodePage::Info &info : CodePage::available()) {
        if (info.name == name)
            return info.label;
    }
    return {};
}

void activate(QWidget *window)
{
    // Qt does nothing when the window to activate is the active one already. Clearing the active
    // window first makes the second call a real change, so the window gets its activation event
    // each time. The tests rely on that event for rereading the recent files and for noticing a
    // changed document.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(window);
}

} // namespace

// Runs each test against a main window of its own. Qt Test calls the private slots in the order
// they are declared, with init() before and cleanup() after every test and every data row; a slot
// whose name ends in _data supplies the rows. The temporary folder and the settings store outlast
// a single test, so a test that changes stored settings or puts a folder where a file belongs has
// to undo that itself.
class TestDocuments : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> form;
    QTemporaryDir dir;
    // One entry for each process the window asked to start: the program first, then its arguments
    // in order. Emptied by init().
    QList<QStringList> started;

    void type(char c) { QTest::keyClick(form->editor(), c); }

private Q_SLOTS:
    void init()
    {
        // The code page is set by a static function and not on the window, so a value left by an
        // earlier test would carry over. It is put back before the window is built.
        CodePage::setCurrent("windows-1252");
        form = std::make_unique<MainWindow>();
        // Switched off between construction and show(), so that the startup preview does not come
        // up beside the window under test. A test that replaces form and wants the same has to
        // repeat this step.
        form->action("showPreviewAtStartup")->setChecked(false);
        started.clear();
        // Records the request and reports success, so no second program is started by the test
        // run. The function belongs to this window alone: a MainWindow built later in a test does
        // not have it.
        form->setProcessStarter([this](const QString &program, const QStringList &args) {
            started.append(QStringList{program} + args);
            return true;
        });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup()
    {
        // Clears the mark first, so a test may end with unsaved edits without a prompt waiting for
        // an answer nobody gives. The window must exist here: a test that destroys form has to
        // build another one before it ends.
        form->editor()->setModified(false);
        form.reset();
    }

    void roundTrips_data()
    {
        // Each row gives the bytes on disk before opening and those expected after saving. In all
        // of them the two are equal, as an unedited document has to come back byte for byte.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");
        // Saved as read: encoding, line ends, final break.
        QTest::newRow("utf8 mark") << QByteArray("\xEF\xBB\xBFon\xC3\xA9\r\ntwo")
                                   << QByteArray("\xEF\xBB\xBFon\xC3\xA9\r\ntwo");
        QTest::newRow("utf8 without mark")
            << QByteArray("\xC2\xAB\xD0\xBF\xC2\xBB\n") << QByteArray("\xC2\xAB\xD0\xBF\xC2\xBB\n");
        // The length is passed because a QByteArray made from a bare literal stops at the first
        // NUL, which here is the fourth byte. Two bytes for the mark and two for each of o, LF and
        // k make 8.
        QTest::newRow("utf16le mark")
            << QByteArray("\xFF\xFEo\0\n\0k\0", 8) << QByteArray("\xFF\xFEo\0\n\0k\0", 8);
        QTest::newRow("utf16be mark")
            << QByteArray("\xFE\xFF\0o\0\r\0k", 8) << QByteArray("\xFE\xFF\0o\0\r\0k", 8);
        QTest::newRow("lone lf") << QByteArray("a\nb\n") << QByteArray("a\nb\n");
        QTest::newRow("lf without final break") << QByteArray("a\nb") << QByteArray("a\nb");
        QTest::newRow("lone cr") << QByteArray("a\rb") << QByteArray("a\rb");
        // Three kinds of break in one file: CR LF after a, LF after b, CR after c. Each line has
        // to keep its own; one style for the whole document would change at least two of them.
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd") << QByteArray("a\r\nb\nc\rd");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("one empty line") << QByteArray("\r\n") << QByteArray("\r\n");
        QTest::newRow("trailing blank line") << QByteArray("a\r\n\r\n") << QByteArray("a\r\n\r\n");
        QTest::newRow("trailing blanks untouched")
            << QByteArray("a  \r\n\t\r\n") << QByteArray("a  \r\n\t\r\n");
        // All byte values from 1 to 255 except CR and LF, 253 in number. NUL is left out because a
        // file holding it is cut and reported, see nulInFileIsReported. The run is not valid
        // UTF-8, since 0x80 follows 0x7F without a lead byte, so the code page has to carry every
        // value there and back, including those to which windows-1252 assigns no character.
        QByteArray all;
        for (int b = 1; b < 256; ++b) {
            if (b != '\r' && b != '\n')
                all.append(char(b));
        }
        QTest::newRow("every byte value")
            << QByteArray(all + "\r\n" + all + "\r\n") << QByteArray(all + "\r\n" + all + "\r\n");
    }
    void roundTrips()
    {
        // Opens the row's bytes, saves without an edit and compares the file on disk. The same
        // name is written anew for each row.
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        const QString path = dir.filePath("round.htm");
        writeBytes(path, file);
        QVERIFY(form->openFile(path));
        QCOMPARE(form->document()->file(), path);
        QVERIFY(!form->editor()->isModified());
        // The TODO tracking starts from the lines the editor holds.
        QCOMPARE(form->document()->todoSnapshot().lines(), form->editor()->documentLines());
        // Marks the document as changed without touching the text. What the save writes therefore
        // comes from what was kept at reading: the characters, the encoding and the break of each
        // line.
        form->editor()->setModified(true);
        QVERIFY(form->saveDocument());
        QCOMPARE(readBytes(path), saved);
        QVERIFY(!form->editor()->isModified());
    }

    void unnamedPathCountsAsNeverSaved()
    {
        // This name is the one a new document carries. A document with it has no place on disk
        // yet, so saving asks for a path, and cancelling that dialog makes saveDocument() return
        // false with the name unchanged.
        form->document()->setFile("unnamed.htm");
        answerFileDialog(QString());
        QVERIFY(!form->saveDocument());
        QCOMPARE(form->document()->file(), QStringLiteral("unnamed.htm"));
    }

    void promptShowsFileNameOnly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("never saved") << "unnamed.htm"
                                     << "unnamed.htm";
        QTest::newRow("path") << "/some/folder/page.htm"
                              << "page.htm";
    }
    void promptShowsFileNameOnly()
    {
        QFETCH(QString, file);
        QFETCH(QString, shown);
        // Only the name is set and no file is read, so the path in the second row need not exist.
        // The key typed next makes the document count as changed, without which there would be
        // nothing to ask about.
        form->document()->setFile(file);
        type('x');
        AppTest::clickMessageBoxButton(QMessageBox::Cancel);
        QVERIFY(!form->maybeSave());
        QCOMPARE(AppTest::lastDialogText(),
                 "Currently opened file [" + shown + "] has been changed.\r\rDo you want to save changes?");
    }

    void promptAnswersForNew()
    {
        // Goes through the prompt's answers in turn on one window. Cancel keeps text and mark, No
        // drops the edits, Yes with a cancelled file dialog stops New, and Yes with a path saves
        // first and then starts the new document.
        type('x');
        const QString text = form->editor()->text();
        AppTest::clickMessageBoxButton(QMessageBox::Cancel);
        form->action("newDocument")->trigger();
        QCOMPARE(form->editor()->text(), text);
        QVERIFY(form->editor()->isModified());

        AppTest::clickMessageBoxButton(QMessageBox::No);
        form->action("newDocument")->trigger();
        QVERIFY(!form->editor()->isModified());
        // A new document is not empty: it starts from a small page of five lines. The count shows
        // that New really replaced the text and did not merely clear the modified mark.
        QCOMPARE(form->editor()->documentLines().size(), 5);

        // Yes on a never-saved document asks for a path; cancelling it cancels New.
        type('y');
        // Two answers are set up before the one trigger: Yes for the message box, then an empty
        // path, which cancels the file dialog that Yes leads to.
        AppTest::clickMessageBoxButton(QMessageBox::Yes);
        answerFileDialog(QString());
        form->action("newDocument")->trigger();
        // Waits until no dialog is open, so that the checks and the next round of answers do not
        // meet one that is still closing.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(form->editor()->isModified());

        const QString path = dir.filePath("saved-by-prompt.htm");
        AppTest::clickMessageBoxButton(QMessageBox::Yes);
        answerFileDialog(path);
        form->action("newDocument")->trigger();
        QVERIFY(QFileInfo::exists(path));
        // The document was saved under the chosen path, but New went on afterwards, so the window
        // holds a fresh unnamed document and not the file just written.
        QCOMPARE(form->document()->file(), QStringLiteral("unnamed.htm"));
        QVERIFY(!form->editor()->isModified());
    }

    void closeCancelledKeepsWindow()
    {
        type('x');
        const QString title = form->windowTitle();
        AppTest::clickMessageBoxButton(QMessageBox::Cancel);
        // QWidget::close() returns false when the close event was refused. That is how the Cancel
        // in the prompt reaches the caller, here and for the program's exit.
        QVERIFY(!form->close());
        QVERIFY(form->isVisible());
        QVERIFY(form->editor()->isModified());
        QCOMPARE(form->windowTitle(), title);
    }

    void saveAsCancelledChangesNothing()
    {
        const QString path = dir.filePath("kept.htm");
        writeBytes(path, "<html>\r\n");
        QVERIFY(form->openFile(path));
        type('z');
        // The refresh is run by hand before the title is noted, so a refresh still pending from
        // the typed key cannot change the title between the two readings.
        form->refreshPreview();
        const QString title = form->windowTitle();
        answerFileDialog(QString());
        form->action("saveAs")->trigger();
        QCOMPARE(form->document()->file(), path);
        QVERIFY(form->editor()->isModified());
        QCOMPARE(form->windowTitle(), title);
        // Compared with the bytes written at the start: the typed z is still in the editor alone.
        QCOMPARE(readBytes(path), QByteArray("<html>\r\n"));
    }

    void titleAfterSaveAndSaveAs()
    {
        const QString first = dir.filePath("first.htm");
        answerFileDialog(first);
        QTest::keyClick(form->editor(), Qt::Key_F2, Qt::ControlModifier); // Ctrl+F2 is Save As
        QCOMPARE(form->document()->file(), first);
        QCOMPARE(form->windowTitle(), "Tervan Dravik Dev Tools - [" + first + "]");
        type('q');
        // The asterisk stands inside the brackets, after the file name, so a changed document's
        // title ends in "*]" and a saved one's in the bare "]".
        QVERIFY(form->windowTitle().endsWith("*]"));
        form->action("save")->trigger();
        // At once, not at the next refresh tick.
        QCOMPARE(form->windowTitle(), "Tervan Dravik Dev Tools - [" + first + "]");
    }

    void openMissingFileReportsAndKeepsDocument()
    {
        // The typed key leaves unsaved text and an outdated preview behind. A failed open must
        // disturb neither: the text stays, the refresh keeps running and the preview still counts
        // as outdated, so the pending update is not lost.
        type('x');
        const QString text = form->editor()->text();
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        QVERIFY(!form->openFile("/nonexistent/x.htm"));
        QCOMPARE(AppTest::lastDialogText(),
                 QStringLiteral("There was an error while trying to open file \"/nonexistent/x.htm\"."));
        QCOMPARE(form->editor()->text(), text);
        QVERIFY(form->isPreviewRefreshActive());
        QVERIFY(form->isPreviewOutdated());
    }

    void openFolderReportsAndKeepsDocument()
    {
        const QString todoFile = dir.filePath("keep.htm");
        writeBytes(todoFile, "a\r\n");
        QVERIFY(form->openFile(todoFile));
        // Gives the open document an entry. If the failed open had already bound the store to the
        // folder's name or emptied it, the count checked below would no longer be 1.
        form->document()->todoStore()->addTodo("entry", 1, 1, false);
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        QVERIFY(!form->openFile(dir.path()));
        QVERIFY(AppTest::lastDialogText().startsWith("There was an error while trying to open file"));
        QCOMPARE(form->document()->file(), todoFile);
        QCOMPARE(form->document()->todoStore()->count(), 1);
        QCOMPARE(form->editor()->documentLines(), QStringList{"a"});
    }

    void nulInFileIsReported()
    {
        const QString path = dir.filePath("nul.htm");
        // The length of 9 keeps the NUL and the two letters behind it: ab, CR LF, cd, NUL, ef. The
        // document still opens, with the text up to the NUL, so the lines are ab and cd while ef
        // is left out and the user is told.
        writeBytes(path, QByteArray("ab\r\ncd\0ef", 9));
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        QVERIFY(form->openFile(path));
        QVERIFY(AppTest::lastDialogText().contains("NUL"));
        QCOMPARE(form->editor()->documentLines(), (QStringList{"ab", "cd"}));
    }

    void failedSaveKeepsOldFileAndMark()
    {
        const QString path = dir.filePath("full.htm");
        writeBytes(path, "old\r\n");
        QVERIFY(form->openFile(path));
        // 200,000 characters against the limit of 4096 bytes set below, so the write fails part of
        // the way through and not at the opening of the file.
        form->editor()->setText(QString(200000, 'x'));
        ::signal(SIGXFSZ, SIG_IGN);
        // Stands in for a full disk. Writing past RLIMIT_FSIZE raises SIGXFSZ, whose default
        // action ends the process; with the signal ignored the write returns an error that the
        // program can report.
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit is lowered. A process may raise that again up to the hard limit,
        // whereas a lowered hard limit could not be put back without privileges.
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        // The result is kept and checked after the limit is restored. A failing QVERIFY returns
        // from the test at once, and the 4096-byte limit would then stay in force for all the
        // tests that follow.
        const bool saved = form->saveDocument();
        ::setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!saved);
        QVERIFY(AppTest::lastDialogText().contains("could not be saved"));
        // The old content must still be complete: a save that cut the file first and then failed
        // would leave neither the old text nor the new one.
        QCOMPARE(readBytes(path), QByteArray("old\r\n"));
        QVERIFY(form->editor()->isModified());
        form->refreshPreview();
        QVERIFY(form->windowTitle().endsWith("*]"));
    }

    void fileReplacedByFolderFailsToSave()
    {
        const QString path = dir.filePath("gone.htm");
        writeBytes(path, "x\r\n");
        QVERIFY(form->openFile(path));
        // Removes the file behind the program's back and puts a folder of the same name in its
        // place, a target no file can be written over. The save has to report it and leave both
        // the folder and the unsaved text alone.
        QFile::remove(path);
        QDir().mkdir(path);
        type('y');
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        QVERIFY(!form->saveDocument());
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(form->editor()->isModified());
        // The folder under test is shared, so the name is freed again for later use.
        QDir().rmdir(path);
    }

    void charactersOutsideCodePageAsk_data()
    {
        // The answer is passed on as the text by which the message box button is found. The other
        // column holds the bytes expected on disk once the question is answered.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("saved");
        // Two Cyrillic letters, neither of them in windows-1252. As UTF-8 they take two bytes
        // each, four in all; as question marks one byte each; after Cancel the old content stays.
        // The text set in the editor has no break at its end, yet the saved rows end in CR LF,
        // since the file as opened had a final break and the document keeps that.
        QTest::newRow("utf-8") << "UTF-8" << QByteArray("\xD0\x96\xD0\xB8\r\n");
        QTest::newRow("question marks") << "Save with" << QByteArray("??\r\n");
        QTest::newRow("cancel") << "Cancel" << QByteArray("old\r\n");
    }
    void charactersOutsideCodePageAsk()
    {
        QFETCH(QString, answer);
        QFETCH(QByteArray, saved);
        const QString path = dir.filePath("cyrillic.htm");
        writeBytes(path, "old\r\n");
        QVERIFY(form->openFile(path));
        form->editor()->setText(QString::fromUtf8("\xD0\x96\xD0\xB8"));
        AppTest::clickMessageBoxButton(answer);
        QCOMPARE(form->saveDocument(), answer != "Cancel");
        QCOMPARE(readBytes(path), saved);
        // The UTF-8 file was written without a mark, so the second opening has to recognise the
        // encoding from the bytes alone to give the same two letters.
        if (answer == "UTF-8") {
            QVERIFY(form->openFile(path));
            QCOMPARE(form->editor()->documentLines(), QStringList{QString::fromUtf8("\xD0\x96\xD0\xB8")});
        }
    }

    void cyrillicCodePageRoundTrip()
    {
        // The code page has to be set before the file is opened, as the bytes are turned into text
        // at that moment. 0xCF followed by 0xF0 is not valid UTF-8, so the file cannot be taken
        // for that.
        QVERIFY(CodePage::setCurrent("windows-1251"));
        const QString path = dir.filePath("ru.htm");
        writeBytes(path, "\xCF\xF0\xE8\xE2\xE5\xF2<br>\r\n");
        QVERIFY(form->openFile(path));
        QCOMPARE(form->editor()->documentLine(0),
                 QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82<br>"));
        form->editor()->setModified(true);
        QVERIFY(form->saveDocument()); // no question: everything fits the code page
        QCOMPARE(readBytes(path), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2<br>\r\n"));
        CodePage::setCurrent("windows-1252");
    }

    void recentFilesList()
    {
        QStringList paths;
        // One file more than the list holds. After 21 openings 20 paths are left, the newest (r20)
        // in front, and r0, the oldest, has dropped out.
        for (int i = 0; i < 21; ++i) {
            paths << dir.filePath(QStringLiteral("r%1.htm").arg(i));
            writeBytes(paths.last(), "x\r\n");
            QVERIFY(form->openFile(paths.last()));
        }
        QCOMPARE(form->recentFiles().paths().size(), 20);
        QCOMPARE(form->recentFiles().paths().first(), paths.last());
        QVERIFY(!form->recentFiles().paths().contains(paths.first()));
        // Opening a file that is listed already brings it to the front.
        QVERIFY(form->openFile(paths[5]));
        QCOMPARE(form->recentFiles().paths().first(), paths[5]);
        // The list is in the settings store, where another instance reads it.
        QCOMPARE(SettingsStore::readRecentFiles(), form->recentFiles().paths());
        auto *menu = form->findChild<QMenu *>("recentFilesMenu");
        QVERIFY(menu->isEnabled());
        QCOMPARE(menu->actions().first()->text(), "&1 " + paths[5]);
        // The first nine entries have the digits 1 to 9 as their access keys, so the tenth, at
        // index 9, begins with the letter A.
        QCOMPARE(menu->actions().at(9)->text().left(2), QStringLiteral("&A"));
        // Another instance writes; activation rereads (last writer wins).
        SettingsStore::writeRecentFiles({"/other/instance.htm"});
        // The same two steps as activate(): the window gets an activation event only if it was not
        // the active one before.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(form.get());
        QTRY_COMPARE(form->recentFiles().paths(), QStringList{"/other/instance.htm"});
        // An entry opens its file.
        writeBytes(paths[2], "recent\r\n");
        SettingsStore::writeRecentFiles({paths[2]});
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(form.get());
        QTRY_COMPARE(menu->actions().size(), 1);
        menu->actions().first()->trigger();
        QCOMPARE(form->document()->file(), paths[2]);
    }

    void fiftyMegabyteDocument()
    {
        const QString path = dir.filePath("huge.htm");
        QByteArray line = "<tr><td width=40><a action=\"bypass -h npc_%objectId%_Chat 1\">Talk</a></td></tr>";
        QByteArray bytes;
        // Room for the 50 MB that the loop fills and the part of a line by which it overshoots, so
        // the array is not copied again and again as it grows.
        bytes.reserve(52 * 1024 * 1024);
        while (bytes.size() < 50 * 1024 * 1024)
            bytes += line + "\r\n";
        writeBytes(path, bytes);
        // Started after the file is written, so it covers opening, refreshing, editing and saving
        // only. The time is printed and not checked, since it depends on the machine.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(form->openFile(path));
        form->refreshPreview();
        // Past a certain size the preview shows a notice instead of the page, so the refresh need
        // not build a page of this length.
        QVERIFY(form->previewHost()->html().contains("too large to preview"));
        // With the caret at the very start, the typed x becomes the first byte. The saved file
        // must be exactly one byte longer and begin with "x<tr>", which shows that nothing else
        // moved or was cut.
        form->editor()->setCursorPosition(0, 0);
        type('x');
        QVERIFY(form->saveDocument());
        QCOMPARE(QFileInfo(path).size(), bytes.size() + 1);
        QVERIFY(readBytes(path).startsWith("x<tr>"));
        qInfo("50 MB document opened, refreshed, edited and saved in %lld ms", clock.elapsed());
    }

    void deletedDocumentIsWrittenAgain()
    {
        const QString path = dir.filePath("deleted.htm");
        writeBytes(path, "x\r\n");
        QVERIFY(form->openFile(path));
        // The document's file disappears while it is open. Saving has to create it again under the
        // same name, with the text the editor holds.
        QFile::remove(path);
        type('y');
        QVERIFY(form->saveDocument());
        QVERIFY(readBytes(path).contains("x"));
    }

    void settingsThatCannotBeWrittenAreReportedOnce()
    {
        // A folder where the settings file should be: no write can succeed,
        // for root too.
        const QString file =
            QSettings(QStringLiteral("Quenfield"), QStringLiteral("DRAVIK Dev Tools")).fileName();
        // Moves the real settings aside. Neither this renaming nor the one at the end is checked,
        // since with no settings file yet there is nothing to move.
        QFile::rename(file, file + ".saved");
        QVERIFY(QDir().mkpath(file));
        const QString path = dir.filePath("settings.htm");
        writeBytes(path, "x\r\n");
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        QVERIFY(form->openFile(path)); // adds to the recent list: fails, reported
        QTRY_VERIFY(AppTest::lastDialogText().contains("cannot be written"));
        // lastDialogText() hands out the stored text itself, so it can be cleared in place.
        // Without this the text of the first report would still be there, and the check for
        // silence after the second opening would fail.
        AppTest::lastDialogText().clear();
        QVERIFY(form->openFile(path)); // not reported again
        QVERIFY(AppTest::lastDialogText().isEmpty());
        QVERIFY(form->close()); // the close goes on
        // The folder has to go first: the settings file cannot be renamed to a name that is still
        // taken.
        QDir(file).removeRecursively();
        QFile::rename(file + ".saved", file);
    }

    void editorSettingsLastForThisRunOnly()
    {
        AppTest::answerNext<QDialog>([](QDialog *d) {
            auto *tab = d->findChild<QSpinBox *>(QStringLiteral("TabWidthSpin"));
            QVERIFY(tab);
            tab->setValue(7);
            auto *box = d->findChild<QDialogButtonBox *>();
            // The button is looked up by its full text with the access-key mark, "&OK". A dialog
            // without a button box gives an empty list here, so the loop is skipped instead of
            // using a null pointer.
            for (QAbstractButton *b : box ? box->buttons() : QList<QAbstractButton *>()) {
                if (b->text() == QStringLiteral("&OK"))
                    b->click();
            }
        });
        form->action("editorSettings")->trigger();
        QCOMPARE(form->editor()->tabWidth(), 7);
        // The window is closed properly before the next one is built, so anything it stores on
        // closing is in the settings. The new window starts with a tab width of 2, not 7, which
        // shows that the value was not among it.
        QVERIFY(form->close());
        form = std::make_unique<MainWindow>();
        form->show();
        QCOMPARE(form->editor()->tabWidth(), 2);
    }

    void previewSettingsAreStoredAndUsed()
    {
        // Not used by name, but it has to stay in scope: while it lives, HOME is an empty folder
        // and WINEPREFIX is unset, so a client installed on the machine running the test cannot be
        // found.
        const FakeHome home; // where no client is found
        QTemporaryDir work;
        const QString textures = work.filePath(QStringLiteral("textures"));
        QVERIFY(QDir().mkpath(textures));
        const QString table = work.filePath(QStringLiteral("sysstring.txt"));
        QFile file(table);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One line of the table: a number, a tab and the text. The check after the dialog looks up
        // number 5 through the reference "&$5;" and expects Gludio.
        file.write("5\tGludio\r\n");
        // Closed by hand so that the line is on disk before the dialog and the preview read the
        // table.
        file.close();
        auto clickOk = [](QDialog *d) {
            auto *box = d->findChild<QDialogButtonBox *>();
            QVERIFY(box);
            box->button(QDialogButtonBox::Ok)->click();
        };
        QString warning;
        // Runs while the dialog is open. The local variables can be captured by reference because
        // trigger() returns only after the dialog has ended, still within this test.
        AppTest::answerNext<QDialog>([&](QDialog *d) {
            auto *folder = d->findChild<QLineEdit *>(QStringLiteral("texturesFolder"));
            auto *strings = d->findChild<QLineEdit *>(QStringLiteral("systemStringTable"));
            auto *delay = d->findChild<QDoubleSpinBox *>(QStringLiteral("previewDelay"));
            QVERIFY(folder && strings && delay);
            QCOMPARE(delay->value(), 3.0); // the default
            auto *dialog = qobject_cast<PreviewSettingsDialog *>(d);
            // The search goes on after the dialog has opened, so the list of found folders and the
            // status text are checked once it is over.
            QTRY_VERIFY(!dialog->isSearching());
            QCOMPARE(dialog->foundClientFolders(), QStringList());
            QVERIFY(d->findChild<QLabel *>(QStringLiteral("clientFolderStatus"))
                        ->text()
                        .contains(u"No game client"));
            QCOMPARE(delay->minimum(), 0.3);
            QCOMPARE(delay->maximum(), 5.0);
            // a folder that does not exist is refused with a message, the dialog stays
            folder->setText(work.filePath(QStringLiteral("none")));
            AppTest::answerNext<QMessageBox>([&](QMessageBox *m) {
                warning = m->text();
                m->button(QMessageBox::Ok)->click();
            });
            // The first click is refused: the message box is answered by the handler set up just
            // above, and the dialog is still visible afterwards. The second click, with a folder
            // that exists, closes it.
            clickOk(d);
            QVERIFY(d->isVisible());
            folder->setText(textures);
            strings->setText(table);
            delay->setValue(0.8);
            clickOk(d);
        });
        form->action("previewSettings")->trigger();
        QVERIFY2(warning.contains(QStringLiteral("does not exist")), qPrintable(warning));
        auto *timer = form->findChild<QTimer *>(QStringLiteral("previewRefreshTimer"));
        QVERIFY(timer);
        // The dialog works in seconds and the timer in milliseconds, so 0.8 becomes 800.
        QCOMPARE(timer->interval(), 800);
        QCOMPARE(PreviewOptions::clientTexturesFolder(), textures);
        QCOMPARE(PreviewOptions::systemStringsOf(QStringLiteral("&$5;")).value(5), QStringLiteral("Gludio"));
        const SettingsStore::PreviewSettings stored = SettingsStore::readPreviewSettings();
        QCOMPARE(stored.clientTexturesFolder, textures);
        QCOMPARE(stored.clientFolder, QString());
        QCOMPARE(stored.systemStringTable, table);
        QCOMPARE(stored.refreshDelayMs, 800);

        // the next start uses them; a delay outside 0.3 to 5 s is brought back into it
        QVERIFY(form->close());
        // The option is static and outlives the window, so it is emptied first. When the new
        // window is built and the folder is back, it can have come from the stored settings only.
        PreviewOptions::setClientTexturesFolder(QString());
        // Written past the dialog, whose field would not accept it: 60000 ms is 60 s, above the
        // maximum of 5 s, and the new window's timer gets 5000.
        QSettings(QStringLiteral("Quenfield"), QStringLiteral("DRAVIK Dev Tools"))
            .setValue(QStringLiteral("1.6/Preview/RefreshDelay"), 60000);
        form = std::make_unique<MainWindow>();
        QCOMPARE(form->findChild<QTimer *>(QStringLiteral("previewRefreshTimer"))->interval(), 5000);
        QCOMPARE(PreviewOptions::clientTexturesFolder(), textures);
        // Puts the defaults back in the store and clears the static options, since both would
        // otherwise reach the tests that follow.
        SettingsStore::writePreviewSettings({});
        PreviewOptions::setClientTexturesFolder(QString());
        PreviewOptions::setSystemStringTable(QString());
    }

    // With no client folder set, the dialog looks for the client in the
    // usual Wine prefixes, a few folders deep, following no links, and
    // offers what it finds; the user may take it or name another.
    void clientFolderIsFoundInWinePrefixes()
    {
        QTemporaryDir prefix;
        const FakeHome home(prefix.path());
        // The dialog's results are compared as canonical paths, with links resolved. The temporary
        // folder may itself be reached through a link, so the expected paths are put into the same
        // form. The folders must exist by then, as canonicalFilePath() gives an empty string for a
        // missing one.
        const auto real = [](const QString &path) { return QFileInfo(path).canonicalFilePath(); };
        // Upper and mixed case throughout, as the names are matched without regard to case on a
        // file system that does distinguish it.
        makeClient(prefix.filePath("drive_c/L2"), "SYSTEM", "L2.EXE", "SysTextures");
        // Holds l2.ini and no l2.exe: either file is enough for the folder to count as a client.
        makeClient(home.path(".wine/drive_c/Program Files/NCSoft/Lineage II"), "system", "l2.ini");
        makeClient(home.path(".wine/drive_c/Program Files/Decoy"), "system", nullptr); // no l2.exe, no l2.ini
        makeClient(home.path(".wine/drive_c/windows/L2"));                             // not looked into
        // Eight folders below drive_c, while the deepest of the clients that must be found lie
        // three below it, such as Program Files/NCSoft/Lineage II.
        makeClient(home.path(".wine/drive_c/a/b/c/d/e/f/g/Deep"));                     // too deep
        makeClient(home.path("elsewhere/L2"));
        QVERIFY(QDir().mkpath(home.path(".wine/drive_c/users/me")));
        QVERIFY(QFile::link(home.path(""), home.path(".wine/drive_c/users/me/Desktop"))); // a loop
        QVERIFY(QFile::link(home.path("elsewhere"), home.path(".wine/drive_c/Linked")));
        makeClient(home.path(".local/share/wineprefixes/l2/drive_c/Games/Lineage II"));
        makeClient(home.path("Games/lineage-2/drive_c/Program Files (x86)/4game/Lineage II"));
        makeClient(home.path(".PlayOnLinux/wineprefix/L2/drive_c/L2"));
        makeClient(home.path(".local/share/bottles/bottles/Gaming/drive_c/Lineage II"));
        makeClient(home.path(".local/share/Steam/steamapps/compatdata/123/pfx/drive_c/L2"));
        QVERIFY(QDir().mkpath(home.path(".steam")));
        QVERIFY(QFile::link(home.path(".local/share/Steam"), home.path(".steam/steam"))); // the same, once
        // The comparison includes the order: the prefix named by WINEPREFIX first, then the one in
        // .wine, then the others. Seven folders remain of those made above. The decoy, the one
        // under windows, the one too deep, the one reached through the link Linked and whatever
        // the Desktop loop would repeat are missing, and the Steam client stands here once
        // although two paths lead to it.
        const QStringList expected = {
            real(prefix.filePath("drive_c/L2")),
            real(home.path(".wine/drive_c/Program Files/NCSoft/Lineage II")),
            real(home.path(".local/share/wineprefixes/l2/drive_c/Games/Lineage II")),
            real(home.path("Games/lineage-2/drive_c/Program Files (x86)/4game/Lineage II")),
            real(home.path(".PlayOnLinux/wineprefix/L2/drive_c/L2")),
            real(home.path(".local/share/bottles/bottles/Gaming/drive_c/Lineage II")),
            real(home.path(".local/share/Steam/steamapps/compatdata/123/pfx/drive_c/L2"))};

        auto clickOk = [](QDialog *d) {
            d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        };
        AppTest::answerNext<QDialog>([&](QDialog *d) {
            auto *dialog = qobject_cast<PreviewSettingsDialog *>(d);
            QVERIFY(dialog);
            // A longer wait than the five seconds QTRY_VERIFY gives, since the search walks
            // through several folder trees on disk.
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->isSearching(), 20000);
            QCOMPARE(dialog->foundClientFolders(), expected);
            auto *field = d->findChild<QComboBox *>(QStringLiteral("clientFolder"));
            QCOMPARE(field->count(), expected.size());
            QCOMPARE(field->currentText(), expected.first()); // offered
            // Seven is the size of the expected list; the status text has to change with it if a
            // client is added above.
            QVERIFY(
                d->findChild<QLabel *>(QStringLiteral("clientFolderStatus"))->text().contains(u"Found 7"));
            field->setCurrentIndex(1); // the user picks another
            clickOk(d);
        });
        form->action("previewSettings")->trigger();
        QCOMPARE(SettingsStore::readPreviewSettings().clientFolder, expected[1]);
        QVERIFY(PreviewOptions::client());

        // Set, it is shown and not looked for; the client's system folder
        // stands for the client; a folder that holds none is refused.
        QString warning;
        AppTest::answerNext<QDialog>([&](QDialog *d) {
            auto *dialog = qobject_cast<PreviewSettingsDialog *>(d);
            auto *field = d->findChild<QComboBox *>(QStringLiteral("clientFolder"));
            QCOMPARE(field->currentText(), expected[1]);
            // With a folder already set no search is started, and the list of choices is empty
            // although the field shows the stored folder as its text.
            QVERIFY(!dialog->isSearching() && field->count() == 0);
            // This folder has a client inside it, in L2, but is none itself. It is refused, as the
            // dialog does not look further down from a folder the user names.
            field->setEditText(home.path("elsewhere"));
            AppTest::answerNext<QMessageBox>([&](QMessageBox *m) {
                warning = m->text();
                m->button(QMessageBox::Ok)->click();
            });
            clickOk(d);
            QVERIFY(d->isVisible());
            // Names the client's system folder. What gets stored is its parent, expected[3], so
            // the rest of the program deals with one form of the path.
            field->setEditText(expected[3] + QStringLiteral("/system"));
            clickOk(d);
        });
        form->action("previewSettings")->trigger();
        QVERIFY2(warning.contains(u"holds no game client"), qPrintable(warning));
        QCOMPARE(SettingsStore::readPreviewSettings().clientFolder, expected[3]);

        // None at all.
        AppTest::answerNext<QDialog>([&](QDialog *d) {
            // An empty field is a valid choice and means no client: OK accepts it without a
            // message, and the preview then has no client to use.
            d->findChild<QComboBox *>(QStringLiteral("clientFolder"))->setEditText(QString());
            clickOk(d);
        });
        form->action("previewSettings")->trigger();
        QCOMPARE(SettingsStore::readPreviewSettings().clientFolder, QString());
        QVERIFY(!PreviewOptions::client());
        SettingsStore::writePreviewSettings({});
    }

    void furtherInstances()
    {
        type('x');
        const QString text = form->editor()->text();
        // Blanks and single quotes in the name show that the path travels as one argument of its
        // own, without a shell or any splitting in between.
        const QString path = dir.filePath("with blanks 'and quotes'.htm");
        writeBytes(path, "x\r\n");
        answerFileDialog(path);
        form->action("openInNewEditor")->trigger();
        QCOMPARE(started.size(), 1);
        // Placed after this window, so that neither hides the other.
        const QPoint corner = form->frameGeometry().topLeft();
        const QStringList placement{MainWindow::kPlaceAfterOption,
                                    QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())};
        // The order is program, placement option, the corner as "x,y", and the file last.
        QCOMPARE(started[0], QStringList{QCoreApplication::applicationFilePath()} + placement + QStringList{path});
        QCOMPARE(form->recentFiles().paths().first(), path);
        // The file opens in the other instance, so this window keeps its unsaved text and raises
        // no prompt, even though the path was added to its recent files.
        QCOMPARE(form->editor()->text(), text);
        QVERIFY(form->editor()->isModified());
        form->action("newEditor")->trigger();
        QCOMPARE(started.size(), 2);
        // A new editor without a file gets the same placement and no path after it.
        QCOMPARE(started[1], QStringList{QCoreApplication::applicationFilePath()} + placement);

        // The further instance's window lands below and right of the first.
        form->editor()->setModified(false);
        form->move(100, 80);
        // Read back instead of taken from the call to move(), so the check below holds wherever
        // the window has really come to stand.
        const QPoint first = form->frameGeometry().topLeft();
        MainWindow further;
        further.action("showPreviewAtStartup")->setChecked(false);
        further.placeAfter(first);
        further.show();
        QVERIFY(QTest::qWaitForWindowExposed(&further));
        // The offset is 32 in both directions: with the first frame at (100, 80) the second one is
        // at (132, 112).
        QCOMPARE(further.frameGeometry().topLeft(), first + QPoint(32, 32));
    }

    void todoSideFileFollowsDocument()
    {
        const QString path = dir.filePath("todo.htm");
        writeBytes(path, "a\r\nb\r\nc\r\n");
        QVERIFY(form->openFile(path));
        form->document()->todoStore()->addTodo("on c", 3, 2, false);
        QVERIFY(QFileInfo::exists(path + ".todo"));
        form->editor()->setCursorPosition(0, 0);
        QTest::keyClick(form->editor(), Qt::Key_Return);
        QTest::keyClick(form->editor(), Qt::Key_Return);
        QString desc;
        int line = 0, priority = 0;
        bool done = false;
        QVERIFY(form->document()->todoStore()->getTodo(0, desc, line, priority, done));
        QCOMPARE(line, 5);
        QVERIFY(readBytes(path + ".todo").contains("];5,\"on c\""));
        // Saved under a new name, the entries go with it.
        const QString other = dir.filePath("other.htm");
        answerFileDialog(other);
        form->action("saveAs")->trigger();
        QVERIFY(readBytes(other + ".todo").contains("];5,\"on c\""));
    }

    // Save and Save As where the document can be written but its side file
    // cannot: the document is saved, the store is bound to the document's
    // side file, and the failure is reported on its own.
    void sideFileFailureLeavesDocumentSaved_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("save") << false;
        QTest::newRow("save as") << true;
    }
    void sideFileFailureLeavesDocumentSaved()
    {
        QFETCH(bool, saveAs);
        const QString path = dir.filePath("first.htm");
        writeBytes(path, "a\r\nb\r\n");
        QVERIFY(form->openFile(path));
        form->document()->todoStore()->addTodo("keep me", 2, 1, false);
        const QString target = saveAs ? dir.filePath("second.htm") : path;
        // For the plain save the side file exists already, written when the entry was added, and a
        // folder cannot be made while a file has its name.
        QFile::remove(target + ".todo");
        QVERIFY(QDir().mkdir(target + ".todo"));
        type('x');
        // The text of an earlier box would satisfy the wait for a non-empty text below at once, so
        // it is emptied before the save.
        AppTest::lastDialogText().clear();
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        if (saveAs) {
            answerFileDialog(target);
            form->action("saveAs")->trigger();
        } else {
            form->action("save")->trigger();
        }
        QTRY_VERIFY(!AppTest::lastDialogText().isEmpty());
        QVERIFY2(AppTest::lastDialogText().contains("document was saved"),
                 qPrintable(AppTest::lastDialogText()));
        // After opening, the caret is at the start, so the typed x stands before the a. The
        // document itself is written in full although its side file could not be.
        QCOMPARE(readBytes(target), QByteArray("xa\r\nb\r\n"));
        QCOMPARE(form->document()->file(), target);
        // Even after the failure the store belongs to the new name. Were it still bound to the old
        // one, later entries would go to the side file of another document.
        QCOMPARE(form->document()->todoStore()->todoFile(), target + ".todo");
        QVERIFY(!form->editor()->isModified());
        form->refreshPreview();
        QVERIFY(!form->windowTitle().contains('*'));
        QCOMPARE(form->document()->todoStore()->count(), 1);
        // rmdir removes an empty folder only, so this also shows that nothing was left inside it,
        // and it frees the name.
        QVERIFY(QDir().rmdir(target + ".todo"));
    }

    void documentWithoutEntriesSavesPastFolder()
    {
        const QString path = dir.filePath("plain.htm");
        writeBytes(path, "a\r\n");
        QVERIFY(QDir().mkdir(path + ".todo"));
        AppTest::clickMessageBoxButton(QMessageBox::Ok); // the unreadable side file
        QVERIFY(form->openFile(path));
        QVERIFY2(AppTest::lastDialogText().contains("cannot be read"), qPrintable(AppTest::lastDialogText()));
        // Opening may complain that the side file cannot be read but must not try to write it, so
        // there is a single reason in the text.
        QVERIFY(!AppTest::lastDialogText().contains("written"));
        type('x');
        AppTest::lastDialogText().clear();
        QVERIFY(form->saveDocument());
        // With no entries there is nothing to store, so the save leaves the side file's place
        // alone: no message comes up, and the folder is still there afterwards.
        QCOMPARE(AppTest::lastDialogText(), QString());
        QCOMPARE(readBytes(path), QByteArray("xa\r\n"));
        QVERIFY(!form->editor()->isModified());
        QVERIFY(QFileInfo(path + ".todo").isDir());
        QVERIFY(QDir().rmdir(path + ".todo"));
    }

    // Edits that move an entry, then discarded: the side file matches the
    // document on disk again.
    void discardedEditsLeaveSideFileMatchingDisk_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("open another") << "open";
        QTest::newRow("new") << "new";
        QTest::newRow("close") << "close";
    }
    void discardedEditsLeaveSideFileMatchingDisk()
    {
        QFETCH(QString, how);
        const QString path = dir.filePath("rows.htm");
        writeBytes(path, "<tr>\r\n<td>a</td>\r\n<tr>\r\n<td>b</td>\r\n<tr>\r\n");
        // The rows share one folder, so the side file of the row before would otherwise be read in
        // and add its entry to this one's.
        QFile::remove(path + ".todo");
        QVERIFY(form->openFile(path));
        form->document()->todoStore()->addTodo("second row", 3, 1, false);
        // Taken after the entry is stored and before the document is edited: this is the state
        // that fits the file on disk, and the one to come back to.
        const QByteArray onDisk = readBytes(path + ".todo");
        QVERIFY(onDisk.contains("];3,"));
        form->editor()->setCursorPosition(0, 0);
        QTest::keyClick(form->editor(), Qt::Key_Return);
        QTest::keyClick(form->editor(), Qt::Key_Return);
        QVERIFY(readBytes(path + ".todo").contains("];5,"));

        // Answers the unsaved-changes prompt that each of the three ways out brings up.
        AppTest::clickMessageBoxButton(QMessageBox::No);
        if (how == "open") {
            const QString other = dir.filePath("other.htm");
            writeBytes(other, "x\r\n");
            answerFileDialog(other);
            form->action("open")->trigger();
            QTRY_COMPARE(form->document()->file(), other);
        } else if (how == "new") {
            form->action("newDocument")->trigger();
            QCOMPARE(form->document()->file(), QStringLiteral("unnamed.htm"));
        } else {
            form->close();
        }
        QCOMPARE(readBytes(path), QByteArray("<tr>\r\n<td>a</td>\r\n<tr>\r\n<td>b</td>\r\n<tr>\r\n"));
        // Compared byte for byte with the earlier state, not just by line number, so nothing else
        // in the side file may have changed either.
        QCOMPARE(readBytes(path + ".todo"), onDisk);
    }

    // Entries follow the edit's range in the main window's editor, not the
    // next equal line.
    void entriesFollowTheEditedRange()
    {
        const QString path = dir.filePath("table.htm");
        writeBytes(path, "<tr>\r\n<td>a</td>\r\n<tr>\r\n<td>b</td>\r\n<tr>\r\n");
        QFile::remove(path + ".todo");
        QVERIFY(form->openFile(path));
        form->document()->todoStore()->addTodo("second row", 3, 1, false);
        form->action("todoList")->trigger();
        auto *list = form->todoWindow()->findChild<QTreeView *>("todoList");
        QVERIFY(list);
        QTRY_COMPARE(list->model()->rowCount(), 1);
        list->setCurrentIndex(list->model()->index(0, 0));
        // Reads the entry's line from the store anew at each call; -1 means that the entry is
        // gone, a value no line number has.
        auto line = [this] {
            TodoEntry e;
            return form->document()->todoStore()->entry(0, &e) ? e.line : -1;
        };
        // Delete the first line: the entry moves up one.
        form->editor()->setSelection(0, 0, 1, 0);
        QTest::keyClick(form->editor(), Qt::Key_Delete);
        QCOMPARE(form->editor()->documentLines(), (QStringList{"<td>a</td>", "<tr>", "<td>b</td>", "<tr>"}));
        QCOMPARE(line(), 2);
        // The list shows the new line at once, with the entry still selected.
        QCOMPARE(list->model()->index(0, 3).data().toString(), QStringLiteral("2"));
        QCOMPARE(list->currentIndex().row(), 0);
        QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
        // Type on its line and take it back: it stays.
        form->editor()->setCursorPosition(1, 4);
        type('x');
        QCOMPARE(line(), 2);
        form->editor()->undo();
        QCOMPARE(form->editor()->documentLines().at(1), QStringLiteral("<tr>"));
        QCOMPARE(line(), 2);
        QVERIFY(readBytes(path + ".todo").contains("];2,"));
        QCOMPARE(form->editor()->markersAtLine(1) & (7 << TodoMarks::LowMarker),
                 1 << TodoMarks::NormalMarker);
        form->todoWindow()->close();
    }

    // Opening shows the new document's marks at once, and the TODO list its
    // entries with nothing selected.
    void openShowsMarksAndListOfNewDocument()
    {
        const QString first = dir.filePath("one.htm");
        const QString second = dir.filePath("two.htm");
        writeBytes(first, "a\r\nb\r\nc\r\n");
        writeBytes(first + ".todo", "todo={false}[high];2,\"one b\"\r\ntodo={false}[low];3,\"one c\"\r\n");
        writeBytes(second, "p\r\nq\r\nr\r\ns\r\n");
        writeBytes(second + ".todo",
                   "todo={false}[normal];4,\"two s\"\r\ntodo={false}[normal];1,\"two p\"\r\n");
        QVERIFY(form->openFile(first));
        // Three bits from LowMarker on, one for each priority; other markers on the same line do
        // not count.
        const unsigned all = 7u << TodoMarks::LowMarker;
        QCOMPARE(unsigned(form->editor()->markersAtLine(1)) & all, 1u << TodoMarks::HighMarker);
        QCOMPARE(unsigned(form->editor()->markersAtLine(2)) & all, 1u << TodoMarks::LowMarker);

        form->action("todoList")->trigger();
        auto *list = form->todoWindow()->findChild<QTreeView *>("todoList");
        QVERIFY(list);
        QTRY_COMPARE(list->model()->rowCount(), 2);
        // Selects the second row so that there is a selection to lose: after the other document is
        // opened, no row may be selected, as the same row would mean a different entry.
        list->setCurrentIndex(list->model()->index(1, 0));
        QCOMPARE(list->selectionModel()->selectedRows().size(), 1);

        QVERIFY(form->openFile(second));
        QCOMPARE(unsigned(form->editor()->markersAtLine(0)) & all, 1u << TodoMarks::NormalMarker);
        QCOMPARE(unsigned(form->editor()->markersAtLine(3)) & all, 1u << TodoMarks::NormalMarker);
        // On this line the first document had its high mark. Zero shows that the old marks were
        // taken off and not just added to.
        QCOMPARE(unsigned(form->editor()->markersAtLine(1)) & all, 0u);
        QStringList shown;
        for (int i = 0; i < list->model()->rowCount(); ++i)
            shown << list->model()->index(i, 1).data().toString() + " " +
                         list->model()->index(i, 2).data().toString();
        QCOMPARE(shown, (QStringList{"two p two.htm", "two s two.htm"}));
        QVERIFY(list->selectionModel()->selectedRows().isEmpty());
        form->todoWindow()->close();
    }

    void settingsSurviveRestart()
    {
        form->action("wordWrap")->trigger();
        QVERIFY(form->action("wordWrap")->isChecked());
        form->action("enablePlugins")->trigger();
        // Closing stores the state of the actions, and the window built next reads it. Word wrap
        // has gone from off to on and plugins from on to off, so neither value could be a default.
        QVERIFY(form->close());
        form = std::make_unique<MainWindow>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(form->action("wordWrap")->isChecked());
        QVERIFY(!form->action("enablePlugins")->isChecked());
        // The action is checked at once, but the editor takes over the wrap mode a little later,
        // hence the wait.
        QTRY_COMPARE(form->editor()->wrapMode(), QsciScintilla::WrapWord);

        // Stored words, another version, a removed group.
        QSettings s(QStringLiteral("Quenfield"), QStringLiteral("DRAVIK Dev Tools"));
        s.setValue("1.6/Group MainForm/Props/Wordwrap1.Checked", "TAK");
        // Neither a yes nor a no. Such a value must leave the action as it is, and the action is
        // therefore set to unchecked by hand below, which differs from its default.
        s.setValue("1.6/Group MainForm/Props/Enableplugins1.Checked", "maybe");
        // Writes the changed values out before the next window is built, as that window reads the
        // store through an object of its own.
        s.sync();
        form->editor()->setModified(false);
        form = std::make_unique<MainWindow>();
        form->action("enablePlugins")->setChecked(false);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(form->action("wordWrap")->isChecked());
        QVERIFY(!form->action("enablePlugins")->isChecked()); // "maybe" left it as it was

        // The program itself writes version 964, as the next test shows. With any stored version
        // that differs, here 963, the group is passed over and all the actions have their
        // defaults, although the stored words are still there.
        s.setValue("1.6/Group MainForm/FormVersion", 963);
        s.sync();
        form->editor()->setModified(false);
        form = std::make_unique<MainWindow>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(!form->action("wordWrap")->isChecked());
        QVERIFY(form->action("enablePlugins")->isChecked());
        QVERIFY(form->action("inactiveWindowsTransparent")->isChecked());
        QVERIFY(form->action("showPreviewAtStartup")->isChecked());
        QVERIFY(!form->action("showPreviewInEditor")->isChecked());
        // Removes what was written by hand, so later windows do not start from it.
        s.remove("1.6/Group MainForm");
        s.sync();
    }

    // A settings file as earlier versions wrote it: every stored name is read
    // into the action it belongs to, and a save writes the same names again.
    void settingsFileOfEarlierVersionsIsRead()
    {
        const QString first = dir.filePath("first.htm"), second = dir.filePath("second.htm");
        writeBytes(first, "1\r\n");
        writeBytes(second, "2\r\n");
        const QString file =
            QSettings(QStringLiteral("Quenfield"), QStringLiteral("DRAVIK Dev Tools")).fileName();
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        // Written as raw text and not through QSettings, so the test depends on the names in the
        // file itself. In this format a blank in a key is %20 and the levels are separated by a
        // backslash, so "1.6/Group MainForm/Left" becomes Group%20MainForm\Left in the section
        // [1.6].
        const QByteArray written = "[1.6]\n"
                                   "Group%20MainForm\\FormVersion=964\n"
                                   "Group%20MainForm\\Left=40\n"
                                   "Group%20MainForm\\Top=30\n"
                                   "Group%20MainForm\\Width=1000\n"
                                   "Group%20MainForm\\Height=760\n"
                                   "Group%20MainForm\\Maximized=FALSE\n"
                                   "Group%20MainForm\\Props\\Windowplacement1.Checked=TRUE\n"
                                   "Group%20MainForm\\Props\\Wordwrap1.Checked=TRUE\n"
                                   "Group%20MainForm\\Props\\Inactivepreviewtransparent1.Checked=FALSE\n"
                                   "Group%20MainForm\\Props\\Showprewiewwindowatstartup1.Checked=FALSE\n"
                                   "Group%20MainForm\\Props\\ShowNPCChatpreviewinSourceEditor1.Checked=TRUE\n"
                                   "Group%20MainForm\\Props\\Enableplugins1.Checked=FALSE\n"
                                   "Group%20MainForm\\Props\\LMDPluginManager1.AutoLoading=FALSE\n"
                                   "Group%20MainForm\\Props\\TextEncoding=windows-1251\n"
                                   "Group%20MainForm\\TMainForm.JvMRUManager1\\Count=2\n"
                                   "Group%20MainForm\\TMainForm.JvMRUManager1\\Item0=" +
                                   first.toUtf8() +
                                   "\n"
                                   "Group%20MainForm\\TMainForm.JvMRUManager1\\Item1=" +
                                   second.toUtf8() + "\n";
        form->editor()->setModified(false);
        // The old window is gone before the file is written, so nothing it might store at its end
        // can replace the prepared content.
        form.reset();
        writeBytes(file, written);

        form = std::make_unique<MainWindow>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->size(), QSize(1000, 760));
        QVERIFY(form->action("toolWindowPlacement")->isChecked());
        QVERIFY(form->action("wordWrap")->isChecked());
        QVERIFY(!form->action("inactiveWindowsTransparent")->isChecked());
        QVERIFY(!form->action("showPreviewAtStartup")->isChecked());
        QVERIFY(form->action("showPreviewInEditor")->isChecked());
        QVERIFY(!form->action("enablePlugins")->isChecked());
        QCOMPARE(CodePage::current(), QStringLiteral("windows-1251"));
        // Item0 is the newest, so the order in the file is the order of the list.
        QCOMPARE(form->recentFiles().paths(), (QStringList{first, second}));
        QVERIFY(!form->previewWindow()->isVisible());

        QVERIFY(form->close());
        const QByteArray saved = readBytes(file);
        // The names are compared letter for letter, with their odd spellings, since settings
        // stored under any other name would be lost to a user who changes versions. Most lines
        // stop at the equals sign because just the name matters there; for the version, the
        // encoding and the count the value is checked too.
        for (const char *line :
             {"Group%20MainForm\\FormVersion=964", "Group%20MainForm\\Props\\Windowplacement1.Checked=",
              "Group%20MainForm\\Props\\Wordwrap1.Checked=",
              "Group%20MainForm\\Props\\Inactivepreviewtransparent1.Checked=",
              "Group%20MainForm\\Props\\Showprewiewwindowatstartup1.Checked=",
              "Group%20MainForm\\Props\\ShowNPCChatpreviewinSourceEditor1.Checked=",
              "Group%20MainForm\\Props\\Enableplugins1.Checked=",
              "Group%20MainForm\\Props\\LMDPluginManager1.AutoLoading=",
              "Group%20MainForm\\Props\\TextEncoding=windows-1251",
              "Group%20MainForm\\TMainForm.JvMRUManager1\\Count=2"})
            QVERIFY2(saved.contains(line), line);
        QSettings s(QStringLiteral("Quenfield"), QStringLiteral("DRAVIK Dev Tools"));
        s.remove("1.6/Group MainForm");
        s.sync();
    }

    void commandLineOpen()
    {
        const QString path = dir.filePath("cmd.htm");
        writeBytes(path, "from the command line\r\n");
        form->editor()->setModified(false);
        // The new window is built before the old one is destroyed, as the assignment takes place
        // last. For a moment both exist.
        form = std::make_unique<MainWindow>(QStringList{path});
        form->action("showPreviewAtStartup")->setChecked(false);
        form->show();
        // The file is not necessarily open when show() returns, so the check waits for it.
        QTRY_COMPARE(form->document()->file(), path);
        QCOMPARE(form->editor()->documentLines(), QStringList{"from the command line"});

        form = std::make_unique<MainWindow>(QStringList{"/nonexistent/cmd.htm"});
        form->action("showPreviewAtStartup")->setChecked(false);
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        form->show();
        // A file from the command line that cannot be opened ends the start: after the message the
        // window is no longer shown, instead of staying with an empty document.
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(AppTest::lastDialogText().contains("/nonexistent/cmd.htm"));
    }

    void utf8WithoutMarkStaysUtf8()
    {
        const QString path = dir.filePath("utf8.htm");
        // Cyrillic text between quotation marks in UTF-8, without a mark, with a lone LF and no
        // break at the end. All of that has to survive the edit.
        writeBytes(path, "\xC2\xAB\xD0\xBF\xD1\x80\xD0\xB8\xC2\xBB\n<br>");
        QVERIFY(form->openFile(path));
        QCOMPARE(form->editor()->documentLine(0),
                 QString::fromUtf8("\xC2\xAB\xD0\xBF\xD1\x80\xD0\xB8\xC2\xBB"));
        // Lines and columns count from 1 here, so column 5 is the place after the four characters
        // of <br>. With nothing selected, replaceSelection() just inserts.
        form->setCaret(2, 5);
        form->replaceSelection(QString::fromUtf8("\xD0\xB6"));
        const auto asked = rejectAnyMessageBox();
        QVERIFY(form->saveDocument());
        QCOMPARE(*asked, QString());
        // The added letter is not in windows-1252. Had the document been taken for that code page,
        // the save would have had to ask; instead it is written as the two bytes D0 B6, with no
        // mark added in front.
        QCOMPARE(readBytes(path), QByteArray("\xC2\xAB\xD0\xBF\xD1\x80\xD0\xB8\xC2\xBB\n<br>\xD0\xB6"));
    }

    // Text no code page holds is written in the document's own encoding,
    // without a question.
    void documentKeepsItsEncoding_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");
        // The literal is in two parts because a hex escape in C++ takes in all the hex digits that
        // follow. Written together, \xBFa would be read as one number instead of the byte BF and
        // the letter a.
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF"
                                                  "a")
                                    << QByteArray("\xEF\xBB\xBF"
                                                  "a\xD0\x96");
        // The inserted letter is U+0416: the bytes 16 04 in little-endian order, 04 16 in
        // big-endian and D0 96 in UTF-8. The lengths are given because of the NUL bytes, 4 for the
        // mark and one character, 6 with the letter added.
        QTest::newRow("utf-16le") << QByteArray("\xFF\xFE"
                                                "a\0",
                                                4)
                                  << QByteArray("\xFF\xFE"
                                                "a\0\x16\x04",
                                                6);
        QTest::newRow("utf-16be") << QByteArray("\xFE\xFF\0a", 4) << QByteArray("\xFE\xFF\0a\x04\x16", 6);
    }
    void documentKeepsItsEncoding()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        const QString path = dir.filePath("marked.htm");
        writeBytes(path, file);
        QVERIFY(form->openFile(path));
        // Column 2 is just after the a; the mark in the file is no character of the text and does
        // not count.
        form->setCaret(1, 2);
        form->replaceSelection(QString::fromUtf8("\xD0\x96"));
        const auto asked = rejectAnyMessageBox();
        QVERIFY(form->saveDocument());
        QCOMPARE(*asked, QString());
        QCOMPARE(readBytes(path), saved);
    }

    // A Windows-1251 page opened under 1252, then the setting changed to 1251.
    void changingTheTextEncodingNeverCorrupts()
    {
        const QByteArray russian("\xCF\xF0\xE8\xE2\xE5\xF2<br>");
        const QString privet = QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82<br>");
        const QString path = dir.filePath("ru1251.htm");
        writeBytes(path, russian);
        QVERIFY(form->openFile(path));
        // Under windows-1252 the same bytes are other letters. Without this check the test could
        // not tell reading again from doing nothing.
        QVERIFY(form->editor()->documentLine(0) != privet);
        // Unmodified: read again at once.
        form->findChild<QAction *>("Encoding_windows-1251")->trigger();
        QCOMPARE(form->editor()->documentLine(0), privet);
        QVERIFY(!form->editor()->isModified());
        form->editor()->setModified(true);
        QVERIFY(form->saveDocument());
        QCOMPARE(readBytes(path), russian);

        // Modified: asked first; "No" keeps the document in its encoding.
        form->findChild<QAction *>("Encoding_windows-1252")->trigger();
        QVERIFY(form->editor()->documentLine(0) != privet);
        form->setCaret(1, 1);
        type('x');
        AppTest::clickMessageBoxButton(QMessageBox::No);
        form->findChild<QAction *>("Encoding_windows-1251")->trigger();
        QVERIFY(AppTest::lastDialogText().contains("lost"));
        // After No the edit is still there, and so is the encoding with which the file was read.
        // The save below therefore gives the original bytes with an x in front, although the text
        // on the screen is not the Russian one.
        QVERIFY(form->editor()->isModified());
        QVERIFY(form->saveDocument());
        QCOMPARE(readBytes(path), "x" + russian);
        // "Yes" reads it again.
        type('y');
        form->findChild<QAction *>("Encoding_windows-1252")->trigger(); // the file reads alike: no question
        AppTest::clickMessageBoxButton(QMessageBox::Yes);
        form->findChild<QAction *>("Encoding_windows-1251")->trigger();
        // The x was saved and is read back from disk; the y typed afterwards was not and is gone,
        // which is what the question warned of.
        QCOMPARE(form->editor()->documentLine(0), "x" + privet);
        QVERIFY(!form->editor()->isModified());
        QCOMPARE(form->findChild<QToolButton *>("encodingStatus")->text(), QStringLiteral("Windows-1251"));
        // Puts the setting back to the one that init() starts from.
        form->findChild<QAction *>("Encoding_windows-1252")->trigger();
    }

    void utf8TextEncodingSetting()
    {
        auto *utf8 = form->findChild<QAction *>("Encoding_utf-8");
        QVERIFY(utf8);
        utf8->trigger();
        QVERIFY(utf8->isChecked());
        QCOMPARE(form->textEncoding(), QStringLiteral("utf-8"));
        QCOMPARE(CodePage::current(), QStringLiteral("windows-1252")); // still read where UTF-8 fails
        // A new document is UTF-8 (without a mark).
        form->newDocument();
        form->editor()->setText(QString::fromUtf8("\xD0\x96"));
        const QString path = dir.filePath("new-utf8.htm");
        answerFileDialog(path);
        QVERIFY(form->saveDocument());
        // One letter in two bytes without a mark, then the CR LF that a new document has at its
        // end.
        QCOMPARE(readBytes(path), QByteArray("\xD0\x96\r\n"));
        // A file with no telling bytes is UTF-8; one that is not UTF-8 keeps
        // the code page.
        writeBytes(path, "plain");
        QVERIFY(form->openFile(path));
        QCOMPARE(form->document()->format().encodingName(), QStringLiteral("utf-8"));
        // A lone 0xE9 at the end is the start of a longer UTF-8 sequence that never comes, so the
        // file is not UTF-8. The code page then reads it as an e with an acute accent.
        writeBytes(path, "caf\xE9");
        QVERIFY(form->openFile(path));
        QCOMPARE(form->editor()->documentLine(0), QString::fromUtf8("caf\xC3\xA9"));
        QCOMPARE(form->document()->format().encodingName(), QStringLiteral("windows-1252"));
        form->findChild<QAction *>("Encoding_windows-1252")->trigger();
    }

    void statusBarShowsAndChangesTheDocumentForm()
    {
        const QString path = dir.filePath("status.htm");
        writeBytes(path, "ab\ncd");
        QVERIFY(form->openFile(path));
        auto *caret = form->findChild<QLabel *>("caretStatus");
        auto *encoding = form->findChild<QToolButton *>("encodingStatus");
        auto *lineEnd = form->findChild<QToolButton *>("lineEndStatus");
        QVERIFY(caret && encoding && lineEnd);
        form->setCaret(2, 2);
        QTRY_COMPARE(caret->text(), QStringLiteral("Ln 2, Col 2"));
        QCOMPARE(encoding->text(), QStringLiteral("Windows-1252"));
        QCOMPARE(lineEnd->text(), QStringLiteral("LF"));
        // A new line in an LF document is an LF.
        QTest::keyClick(form->editor(), Qt::Key_Return);
        QVERIFY(form->saveDocument());
        // The caret stood between c and d, so the new break splits them. The file had no break at
        // its end and still has none.
        QCOMPARE(readBytes(path), QByteArray("ab\nc\nd"));
        // The line-end style changes every break, the final break follows.
        form->findChild<QAction *>("LineEnd_CRLF")->trigger();
        QCOMPARE(lineEnd->text(), QStringLiteral("CR LF"));
        QVERIFY(form->editor()->isModified());
        QVERIFY(form->saveDocument());
        QCOMPARE(readBytes(path), QByteArray("ab\r\nc\r\nd"));

        // Reopen with encoding... and Save with encoding...
        writeBytes(path, "\xCF\xF0\xE8\r\n");
        QVERIFY(form->openFile(path));
        // The bytes CF F0 E8 fit several code pages, so the user's choice decides. This answer is
        // set up before the action that asks for it.
        answerEncodingDialog(codePageLabel("windows-1251"));
        form->findChild<QAction *>("reopenWithEncoding")->trigger();
        QCOMPARE(form->editor()->documentLine(0), QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8"));
        QCOMPARE(encoding->text(), QStringLiteral("Windows-1251"));
        answerEncodingDialog("UTF-16 BE");
        form->findChild<QAction *>("saveWithEncoding")->trigger();
        // Twelve bytes: two for the mark, two for each of the three letters and two each for CR
        // and LF. This save changes the document's encoding too, as the status bar then shows.
        QCOMPARE(readBytes(path), QByteArray("\xFE\xFF\x04\x1F\x04\x40\x04\x38\0\r\0\n", 12));
        QCOMPARE(encoding->text(), QStringLiteral("UTF-16 BE"));
    }

    // The caret's label keeps its size while the caret moves (the status bar
    // is not laid out again for each key) and grows for a text that needs it.
    void caretLabelKeepsItsSize()
    {
        const QString path = dir.filePath("caret.htm");
        // The first line is long enough for column 4001 to exist, so the caret's text grows by
        // three digits between the checks.
        writeBytes(path, QByteArray(5000, 'a') + "\r\nab\r\ncd");
        QVERIFY(form->openFile(path));
        auto *caret = form->findChild<QLabel *>("caretStatus");
        QVERIFY(caret);
        form->setCaret(2, 2);
        QTRY_COMPARE(caret->text(), QStringLiteral("Ln 2, Col 2"));
        const QSize size = caret->size();
        form->setCaret(1, 4001);
        QTRY_COMPARE(caret->text(), QStringLiteral("Ln 1, Col 4001"));
        QCOMPARE(caret->size(), size);
        form->setCaret(3, 3);
        QTRY_COMPARE(caret->text(), QStringLiteral("Ln 3, Col 3"));
        QCOMPARE(caret->size(), size);
        // A text wider than the room kept grows the label, for good.
        QStatusBar bar;
        // Built on a status bar of its own, so the label's width is not affected by the window or
        // by the texts shown before.
        DocumentStatusBar status(&bar);
        auto *label = bar.findChild<QLabel *>("caretStatus");
        const int kept = label->width();
        status.showCaret(1234567, 1234567);
        QVERIFY(label->width() > kept);
        // The label grows to just what the long text needs, and stays wider than before when a
        // short text follows.
        QCOMPARE(label->width(), label->sizeHint().width());
        status.showCaret(1, 1);
        QVERIFY(label->width() > kept);
    }

    void newDocumentsUseCrLf()
    {
        // A document made by the program and not read from disk also starts the tracking with the
        // editor's lines, so an entry added before the first save has a right line to follow.
        QCOMPARE(form->document()->todoSnapshot().lines(), form->editor()->documentLines());
        const QString path = dir.filePath("fresh.htm");
        answerFileDialog(path);
        QVERIFY(form->saveDocument());
        const QByteArray saved = readBytes(path);
        QVERIFY(saved.endsWith("</html>\r\n"));
        // Each CR LF holds one LF, so equal counts mean that there is no LF without a CR before
        // it.
        QCOMPARE(saved.count("\r\n"), saved.count("\n"));
        // One empty line is one CR LF, not an empty file.
        form->editor()->setText(QString());
        QVERIFY(form->saveDocument());
        QCOMPARE(readBytes(path), QByteArray("\r\n"));
    }

    void trailingBlanksTrimmedOnEditedLinesOnly()
    {
        const QString path = dir.filePath("blanks.htm");
        for (bool trim : {true, false}) {
            // The settings are taken as a whole, changed in one field and set again, so the other
            // values stay as they are.
            EditorSettings settings = form->editorSettings();
            settings.trimTrailingBlanks = trim;
            form->setEditorSettings(settings);
            writeBytes(path, "a  \r\nb \t\r\nc  ");
            QVERIFY(form->openFile(path));
            // Column 4 is after the a and its two blanks. Typing there turns "a  " into "a  x  ",
            // and trimming leaves "a  x": the blanks within the line stay, those at its end go.
            form->setCaret(1, 4);
            QTest::keyClicks(form->editor(), "x  ");
            QCOMPARE(form->editor()->documentLine(0), QStringLiteral("a  x  "));
            form->setCaret(3, 4); // leaving the line trims it
            QTRY_COMPARE(form->editor()->documentLine(0),
                         trim ? QStringLiteral("a  x") : QStringLiteral("a  x  "));
            QTest::keyClicks(form->editor(), "y ");
            QVERIFY(form->saveDocument()); // the caret line too
            // The second line keeps its blank and tab in both runs because nobody edited it. The
            // third was edited and still holds the caret, and the save trims it too when the
            // setting is on.
            QCOMPARE(readBytes(path),
                     trim ? QByteArray("a  x\r\nb \t\r\nc  y") : QByteArray("a  x  \r\nb \t\r\nc  y "));
        }
        // The loop ends with trimming off, so it is switched on again for the undo part.
        EditorSettings settings = form->editorSettings();
        settings.trimTrailingBlanks = true;
        form->setEditorSettings(settings);
        // Undo brings the blanks back and leaves them.
        writeBytes(path, "a\r\nb");
        QVERIFY(form->openFile(path));
        form->setCaret(1, 2);
        QTest::keyClicks(form->editor(), " ");
        form->setCaret(2, 1);
        QTRY_COMPARE(form->editor()->documentLine(0), QStringLiteral("a"));
        // The trim is an undo step of its own. The first undo brings back "a ", the second takes
        // away the typed blank.
        form->editor()->undo();
        form->setCaret(2, 1);
        // Nothing is expected to happen, so there is nothing to wait for; the pause gives a trim
        // set off by the caret's move the time to show itself.
        QTest::qWait(100);
        QCOMPARE(form->editor()->documentLine(0), QStringLiteral("a "));
        form->editor()->undo();
        QCOMPARE(form->editor()->documentLine(0), QStringLiteral("a"));
    }

    // Typing on a line marks it as edited once, however many keys it takes.
    void editedLineIsMarkedOnce()
    {
        const QString path = dir.filePath("marked.htm");
        writeBytes(path, "a\r\nb");
        QVERIFY(form->openFile(path));
        form->setCaret(1, 2);
        QTest::keyClicks(form->editor(), "xyz");
        // SCI_MARKERGET counts lines from 0 and gives one bit for each marker number, so it tells
        // whether the mark is there but not how many copies of it. That is why one deletion
        // follows: a second copy would keep the bit set.
        const auto marks = [this](int line) {
            return form->editor()->SendScintilla(QsciScintillaBase::SCI_MARKERGET, line) &
                   (1u << CodeEditor::kEditedLineMarker);
        };
        QVERIFY(marks(0));
        QVERIFY(!marks(1));
        // One deletion removes one mark: none is left behind.
        form->editor()->SendScintilla(QsciScintillaBase::SCI_MARKERDELETE, 0, CodeEditor::kEditedLineMarker);
        QVERIFY(!marks(0));
    }

    void nonRegularFilesAreRefused()
    {
        const QString pipe = dir.filePath("pipe.htm");
        // Opening a pipe for reading blocks until somebody writes to it, and /dev/zero has no end.
        // The program has to look at the kind of file before it reads, or the test would hang
        // here.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        for (const QString &path : {pipe, QStringLiteral("/dev/zero")}) {
            AppTest::clickMessageBoxButton(QMessageBox::Ok);
            QVERIFY(!form->openFile(path));
            QVERIFY(AppTest::lastDialogText().contains("not a regular file"));
        }
        // From the recent list.
        SettingsStore::writeRecentFiles({pipe});
        activate(form.get());
        auto *menu = form->findChild<QMenu *>("recentFilesMenu");
        // The menu shows the one entry just stored once the activation has made the window read
        // the list again.
        QTRY_COMPARE(menu->actions().size(), 1);
        AppTest::lastDialogText().clear();
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        menu->actions().first()->trigger();
        QVERIFY(AppTest::lastDialogText().contains("not a regular file"));
        QCOMPARE(form->document()->file(), QStringLiteral("unnamed.htm"));
        // From the command line.
        form = std::make_unique<MainWindow>(QStringList{pipe});
        form->action("showPreviewAtStartup")->setChecked(false);
        AppTest::lastDialogText().clear();
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        form->show();
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(AppTest::lastDialogText().contains("not a regular file"));
    }

    void recentListHoldsAbsolutePathsAndKeepsCase()
    {
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir.path());
        writeBytes(dir.filePath("Case.htm"), "A");
        writeBytes(dir.filePath("case.htm"), "a");
        QVERIFY(form->openFile("case.htm"));
        QVERIFY(form->openFile("Case.htm"));
        // The folder is set back before the comparisons, so they hold only if the names were made
        // absolute at the time of opening.
        QDir::setCurrent(before);
        QCOMPARE(form->document()->file(), dir.filePath("Case.htm"));
        // Two names that differ in case alone are two files here, and both stay in the list, the
        // later one first.
        QCOMPARE(form->recentFiles().paths().mid(0, 2),
                 (QStringList{dir.filePath("Case.htm"), dir.filePath("case.htm")}));
        QCOMPARE(SettingsStore::readRecentFiles().mid(0, 2), form->recentFiles().paths().mid(0, 2));
    }

    void saveAsStartsAtTheDocument()
    {
        QDir(dir.path()).mkpath("pages");
        const QString path = dir.filePath("pages/npc.htm");
        writeBytes(path, "x");
        QVERIFY(form->openFile(path));
        QString folder, name;
        // Looks at what the dialog offers before anything is typed, then cancels, so the document
        // keeps its path.
        AppTest::answerNext<QFileDialog>([&](QFileDialog *dialog) {
            folder = dialog->directory().absolutePath();
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name = edit->text();
            dialog->reject();
        });
        form->saveAs();
        QCOMPARE(folder, QFileInfo(path).absolutePath());
        QCOMPARE(name, QStringLiteral("npc.htm"));
        QCOMPARE(form->document()->file(), path);
    }

    void fileChangedByAnotherProgram()
    {
        const QString path = dir.filePath("shared.htm");
        writeBytes(path, "one\r\n");
        QVERIFY(form->openFile(path));
        // Unmodified: read again on activation.
        writeBytes(path, "two lines\r\n");
        activate(form.get());
        QTRY_COMPARE(form->editor()->documentLines(), QStringList{"two lines"});
        QVERIFY(!form->editor()->isModified());
        // The previews show the page read again at once, as on opening.
        QVERIFY(form->previewHost()->html().contains("two lines"));
        // Modified: asked; "No" keeps the edits, and is not asked again.
        type('x');
        writeBytes(path, "three\r\n");
        AppTest::lastDialogText().clear();
        AppTest::clickMessageBoxButton(QMessageBox::No);
        activate(form.get());
        QTRY_VERIFY(AppTest::lastDialogText().contains("changed by another program"));
        // Reading again put the caret at the start, so the typed x stands in front. The text from
        // disk, "three", has not replaced it.
        QCOMPARE(form->editor()->documentLines(), QStringList{"xtwo lines"});
        const auto askedAgain = rejectAnyMessageBox();
        activate(form.get());
        // Time for a second question to appear, as the test has to show that none comes.
        QTest::qWait(100);
        QCOMPARE(*askedAgain, QString());
        // Saving over the changed file asks first.
        AppTest::clickMessageBoxButton(QMessageBox::No);
        // No makes the save give up: it returns false and the other program's text stays on disk.
        // Only the Yes that follows writes over it.
        QVERIFY(!form->saveDocument());
        QCOMPARE(readBytes(path), QByteArray("three\r\n"));
        AppTest::clickMessageBoxButton(QMessageBox::Yes);
        QVERIFY(form->saveDocument());
        QCOMPARE(readBytes(path), QByteArray("xtwo lines\r\n"));
        // "Yes" reads it again.
        type('y');
        writeBytes(path, "four four\r\n");
        AppTest::clickMessageBoxButton(QMessageBox::Yes);
        activate(form.get());
        QTRY_COMPARE(form->editor()->documentLines(), QStringList{"four four"});
        QVERIFY(!form->editor()->isModified());
    }

    void longLinesAreNotColouredOrWrapped()
    {
        form->action("wordWrap")->setChecked(true);
        QTRY_COMPARE(form->editor()->wrapMode(), QsciScintilla::WrapWord);
        QsciLexer *colouring = form->editor()->lexer();
        QVERIFY(colouring);
        // Copied now, as the editor has no lexer any more once the long line is loaded, and the
        // fonts are compared after that.
        const QFont colouringFont = colouring->font(colouring->defaultStyle());
        const QString path = dir.filePath("long.htm");
        // The four characters of <br> come on top of the limit, so the line is surely over it. The
        // second line is short: one long line is enough to switch the whole document.
        writeBytes(path, QByteArray("<br>") + QByteArray(CodeEditor::kLongLineLimit, 'a') + "\r\n<br>");
        QVERIFY(form->openFile(path));
        QVERIFY(form->editor()->hasLongLines());
        QVERIFY(!form->editor()->lexer());
        // Uncoloured, the text keeps the colouring's family and size, upright,
        // and its characters stand where the text layout puts them in that
        // font (whichever family the machine gave the colouring).
        const QFont plain = form->editor()->font();
        QCOMPARE(plain.families(), colouringFont.families());
        QVERIFY(QFontDatabase::hasFamily(plain.family()));
        QCOMPARE(plain.pointSize(), colouringFont.pointSize());
        QVERIFY(!plain.italic());
        // Gives the pixel column at which Scintilla draws the character at a byte position. The
        // text is plain ASCII, so bytes and characters count alike.
        const auto x = [&](long position) {
            return int(form->editor()->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
        };
        QFont drawn(plain.family());
        drawn.setPointSizeF(plain.pointSizeF());
        drawn.setStyleStrategy(QFont::PreferNoShaping);
        QTextLayout layout(QString(100, QLatin1Char('a')), drawn, form->editor()->viewport());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // Measured from the first a, at position 4 after <br>, so margins and scrolling cancel
        // out. Scintilla gives whole pixels and the layout fractions, hence the tolerance of 1. A
        // wrong character width adds up along the line and shows at 50 and 99 even where it is
        // hidden at 1.
        for (int n : {1, 50, 99})
            QVERIFY2(qAbs(x(4 + n) - x(4) - line.cursorToX(n)) <= 1, qPrintable(QString::number(n)));
        QCOMPARE(form->editor()->wrapMode(), QsciScintilla::WrapNone);
        QTest::qWait(300); // the word-wrap timer leaves it so
        QCOMPARE(form->editor()->wrapMode(), QsciScintilla::WrapNone);
        type('x');
        // Four characters of <br>, the limit and the typed x: the line can still be edited.
        QCOMPARE(form->editor()->documentLine(0).size(), CodeEditor::kLongLineLimit + 5);
        // A page of ordinary lines has both again.
        writeBytes(path, "<br>\r\n");
        // Drops the claim of the typed x, so the next opening has no unsaved edit to deal with.
        form->editor()->setModified(false);
        QVERIFY(form->openFile(path));
        QVERIFY(!form->editor()->hasLongLines());
        QVERIFY(form->editor()->lexer());
        QCOMPARE(form->editor()->wrapMode(), QsciScintilla::WrapWord);
        form->action("wordWrap")->setChecked(false);
    }

    // Pages of the corpus opened and saved unchanged in the main window keep
    // every byte: all non-ASCII and mixed-break pages and a spread of the rest.
    void corpusRoundTripsThroughTheMainWindow()
    {
        // The folder comes from the environment, so the test is skipped on a machine without it
        // instead of failing.
        const QString corpus = qEnvironmentVariable("DRAVIK_CORPUS");
        if (corpus.isEmpty() || !QFileInfo(corpus).isDir())
            QSKIP("corpus not present");
        const QString copy = dir.filePath("corpus-page.htm");
        int n = 0, checked = 0;
        QDirIterator it(corpus, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QByteArray bytes = readBytes(source);
            // char may be signed, in which case bytes from 0x80 up are negative; the cast makes
            // the comparison hold either way.
            const bool nonAscii =
                std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
            // Each CR LF contains an LF, so a larger count of LF means that some stand alone. In
            // "a\r\nb\n" there are two LF and one CR LF.
            const bool mixed = bytes.contains("\r\n") && bytes.count('\n') != bytes.count("\r\n");
            // The counter goes up for ordinary pages only, because && stops at the first false
            // part. Special pages are all checked, and of the rest every 25th.
            if (!nonAscii && !mixed && ++n % 25 != 0)
                continue;
            if (bytes.contains('\0'))
                continue;
            QFile::remove(copy);
            writeBytes(copy, bytes);
            QVERIFY(form->openFile(copy));
            form->editor()->setModified(true);
            QVERIFY(form->saveDocument());
            // Compares with == and names the page on failure, as the path of the source tells more
            // here than two long byte arrays.
            QVERIFY2(readBytes(copy) == bytes, qPrintable(source));
            ++checked;
        }
        // A nearly empty folder would let the loop pass without showing anything, so more than 100
        // pages must have been checked.
        QVERIFY(checked > 100);
    }
};

DRAVIK_APP_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"
