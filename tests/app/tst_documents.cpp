// Documents on disk: open and save round trips, the unsaved-changes prompt,
// Save As, the recent-files list, further instances, the stored settings and
// the faults that must lose nothing.
#include "app/codeeditor.h"
#include "app/mainform.h"
#include "app/settingsstore.h"
#include "apptest.h"
#include "text/codepage.h"
#include "todo/qiratodo.h"

#include <QAction>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QMenu>
#include <QSettings>
#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Answers the next file dialog with path (empty: cancel).
void answerFileDialog(const QString &path)
{
    AppTest::answerNext<QFileDialog>([path](QFileDialog *dialog) {
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed into the name field, as a user would: the dialog reads its
        // folder asynchronously, so selectFile() alone may come too early.
        dialog->setDirectory(QFileInfo(path).absolutePath());
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(QFileInfo(path).fileName());
        else
            dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
}

} // namespace

class TestDocuments : public QObject
{
    Q_OBJECT

    std::unique_ptr<TMainForm> form;
    QTemporaryDir dir;
    QList<QStringList> started;

    void type(char c) { QTest::keyClick(form->SynEdit1, c); }

private Q_SLOTS:
    void init()
    {
        CodePage::setCurrent("windows-1252");
        form = std::make_unique<TMainForm>();
        form->action("Showprewiewwindowatstartup1")->setChecked(false);
        started.clear();
        form->setProcessStarter([this](const QString &program, const QStringList &args) {
            started.append(QStringList{program} + args);
            return true;
        });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup()
    {
        form->SynEdit1->setModified(false);
        form.reset();
    }

    void roundTrips_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("utf8 mark") << QByteArray("\xEF\xBB\xBFon\xC3\xA9\r\ntwo") << QByteArray("on\xE9\r\ntwo\r\n");
        QTest::newRow("utf16le mark") << QByteArray("\xFF\xFEo\0\n\0k\0", 8) << QByteArray("o\r\nk\r\n");
        QTest::newRow("utf16be mark") << QByteArray("\xFE\xFF\0o\0\r\0k", 8) << QByteArray("o\r\nk\r\n");
        QTest::newRow("lone lf") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("lone cr") << QByteArray("a\rb") << QByteArray("a\r\nb\r\n");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("trailing blank line") << QByteArray("a\r\n\r\n") << QByteArray("a\r\n\r\n");
        QByteArray all;
        for (int b = 1; b < 256; ++b) {
            if (b != '\r' && b != '\n')
                all.append(char(b));
        }
        QTest::newRow("every byte value") << QByteArray(all + "\r\n" + all + "\r\n") << QByteArray(all + "\r\n" + all + "\r\n");
    }
    void roundTrips()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        const QString path = dir.filePath("round.htm");
        writeBytes(path, file);
        QVERIFY(form->_ProcOpenFile(path));
        QCOMPARE(form->CurrentFile, path);
        QVERIFY(!form->SynEdit1->isModified());
        form->SynEdit1->setModified(true);
        QVERIFY(form->SaveTheFile());
        QCOMPARE(readBytes(path), saved);
        QVERIFY(!form->SynEdit1->isModified());
    }

    void unnamedPathCountsAsNeverSaved()
    {
        form->CurrentFile = "unnamed.htm";
        answerFileDialog(QString());
        QVERIFY(!form->SaveTheFile());
        QCOMPARE(form->CurrentFile, QStringLiteral("unnamed.htm"));
    }

    void promptShowsFileNameOnly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("never saved") << "unnamed.htm" << "unnamed.htm";
        QTest::newRow("path") << "/some/folder/page.htm" << "page.htm";
    }
    void promptShowsFileNameOnly()
    {
        QFETCH(QString, file);
        QFETCH(QString, shown);
        form->CurrentFile = file;
        type('x');
        AppTest::clickMessageBoxButton(QMessageBox::Cancel);
        QVERIFY(!form->CheckIfFileModified());
        QCOMPARE(AppTest::lastDialogText(),
                 "Currently opened file [" + shown + "] has been changed.\r\rDo you want to save changes?");
    }

    void promptAnswersForNew()
    {
        type('x');
        const QString text = form->SynEdit1->text();
        AppTest::clickMessageBoxButton(QMessageBox::Cancel);
        form->action("New1")->trigger();
        QCOMPARE(form->SynEdit1->text(), text);
        QVERIFY(form->SynEdit1->isModified());

        AppTest::clickMessageBoxButton(QMessageBox::No);
        form->action("New1")->trigger();
        QVERIFY(!form->SynEdit1->isModified());
        QCOMPARE(form->SynEdit1->documentLines().size(), 5);

        // Yes on a never-saved document asks for a path; cancelling it cancels New.
        type('y');
        AppTest::clickMessageBoxButton(QMessageBox::Yes);
        answerFileDialog(QString());
        form->action("New1")->trigger();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(form->SynEdit1->isModified());

        const QString path = dir.filePath("saved-by-prompt.htm");
        AppTest::clickMessageBoxButton(QMessageBox::Yes);
        answerFileDialog(path);
        form->action("New1")->trigger();
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(form->CurrentFile, QStringLiteral("unnamed.htm"));
        QVERIFY(!form->SynEdit1->isModified());
    }

    void closeCancelledKeepsWindow()
    {
        type('x');
        const QString title = form->windowTitle();
        AppTest::clickMessageBoxButton(QMessageBox::Cancel);
        QVERIFY(!form->close());
        QVERIFY(form->isVisible());
        QVERIFY(form->SynEdit1->isModified());
        QCOMPARE(form->windowTitle(), title);
    }

    void saveAsCancelledChangesNothing()
    {
        const QString path = dir.filePath("kept.htm");
        writeBytes(path, "<html>\r\n");
        QVERIFY(form->_ProcOpenFile(path));
        type('z');
        form->PreviewRefreshTimer();
        const QString title = form->windowTitle();
        answerFileDialog(QString());
        form->action("Saveas1")->trigger();
        QCOMPARE(form->CurrentFile, path);
        QVERIFY(form->SynEdit1->isModified());
        QCOMPARE(form->windowTitle(), title);
        QCOMPARE(readBytes(path), QByteArray("<html>\r\n"));
    }

    void titleAfterSaveAndSaveAs()
    {
        const QString first = dir.filePath("first.htm");
        answerFileDialog(first);
        QTest::keyClick(form->SynEdit1, Qt::Key_F2, Qt::ControlModifier); // Ctrl+F2 is Save As
        QCOMPARE(form->CurrentFile, first);
        QCOMPARE(form->windowTitle(), "Tervan Dravik Dev Tools - [" + first + "]");
        type('q');
        QVERIFY(form->windowTitle().endsWith("*]"));
        form->action("Save1")->trigger();
        QVERIFY(form->windowTitle().endsWith("*]")); // until the next refresh tick
        QTRY_COMPARE_WITH_TIMEOUT(form->windowTitle(), "Tervan Dravik Dev Tools - [" + first + "]", 4000);
    }

    void openMissingFileReportsAndKeepsDocument()
    {
        type('x');
        const QString text = form->SynEdit1->text();
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        QVERIFY(!form->_ProcOpenFile("/nonexistent/x.htm"));
        QCOMPARE(AppTest::lastDialogText(),
                 QStringLiteral("There was an error while trying to open file \"/nonexistent/x.htm\"."));
        QCOMPARE(form->SynEdit1->text(), text);
        QVERIFY(form->PreviewRefresh->isActive());
        QVERIFY(form->PreviewOutdated);
    }

    void openFolderReportsAndKeepsDocument()
    {
        const QString todoFile = dir.filePath("keep.htm");
        writeBytes(todoFile, "a\r\n");
        QVERIFY(form->_ProcOpenFile(todoFile));
        form->ToDo->AddTodo("entry", 1, 1, false);
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        QVERIFY(!form->_ProcOpenFile(dir.path()));
        QVERIFY(AppTest::lastDialogText().startsWith("There was an error while trying to open file"));
        QCOMPARE(form->CurrentFile, todoFile);
        QCOMPARE(form->ToDo->Count(), 1);
        QCOMPARE(form->SynEdit1->documentLines(), QStringList{"a"});
    }

    void nulInFileIsReported()
    {
        const QString path = dir.filePath("nul.htm");
        writeBytes(path, QByteArray("ab\r\ncd\0ef", 9));
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        QVERIFY(form->_ProcOpenFile(path));
        QVERIFY(AppTest::lastDialogText().contains("NUL"));
        QCOMPARE(form->SynEdit1->documentLines(), (QStringList{"ab", "cd"}));
    }

    void failedSaveKeepsOldFileAndMark()
    {
        const QString path = dir.filePath("full.htm");
        writeBytes(path, "old\r\n");
        QVERIFY(form->_ProcOpenFile(path));
        form->SynEdit1->setText(QString(200000, 'x'));
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &small);
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        const bool saved = form->SaveTheFile();
        ::setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!saved);
        QVERIFY(AppTest::lastDialogText().contains("could not be saved"));
        QCOMPARE(readBytes(path), QByteArray("old\r\n"));
        QVERIFY(form->SynEdit1->isModified());
        form->PreviewRefreshTimer();
        QVERIFY(form->windowTitle().endsWith("*]"));
    }

    void fileReplacedByFolderFailsToSave()
    {
        const QString path = dir.filePath("gone.htm");
        writeBytes(path, "x\r\n");
        QVERIFY(form->_ProcOpenFile(path));
        QFile::remove(path);
        QDir().mkdir(path);
        type('y');
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        QVERIFY(!form->SaveTheFile());
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(form->SynEdit1->isModified());
        QDir().rmdir(path);
    }

    void charactersOutsideCodePageAsk_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("utf-8") << "UTF-8" << QByteArray("\xEF\xBB\xBF\xD0\x96\xD0\xB8\r\n");
        QTest::newRow("question marks") << "Save with" << QByteArray("??\r\n");
        QTest::newRow("cancel") << "Cancel" << QByteArray("old\r\n");
    }
    void charactersOutsideCodePageAsk()
    {
        QFETCH(QString, answer);
        QFETCH(QByteArray, saved);
        const QString path = dir.filePath("cyrillic.htm");
        writeBytes(path, "old\r\n");
        QVERIFY(form->_ProcOpenFile(path));
        form->SynEdit1->setText(QString::fromUtf8("\xD0\x96\xD0\xB8"));
        AppTest::clickMessageBoxButton(answer);
        QCOMPARE(form->SaveTheFile(), answer != "Cancel");
        QCOMPARE(readBytes(path), saved);
        if (answer == "UTF-8") {
            QVERIFY(form->_ProcOpenFile(path));
            QCOMPARE(form->SynEdit1->documentLines(), QStringList{QString::fromUtf8("\xD0\x96\xD0\xB8")});
        }
    }

    void cyrillicCodePageRoundTrip()
    {
        QVERIFY(CodePage::setCurrent("windows-1251"));
        const QString path = dir.filePath("ru.htm");
        writeBytes(path, "\xCF\xF0\xE8\xE2\xE5\xF2<br>\r\n");
        QVERIFY(form->_ProcOpenFile(path));
        QCOMPARE(form->SynEdit1->documentLine(0), QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82<br>"));
        form->SynEdit1->setModified(true);
        QVERIFY(form->SaveTheFile()); // no question: everything fits the code page
        QCOMPARE(readBytes(path), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2<br>\r\n"));
        CodePage::setCurrent("windows-1252");
    }

    void recentFilesList()
    {
        QStringList paths;
        for (int i = 0; i < 21; ++i) {
            paths << dir.filePath(QStringLiteral("r%1.htm").arg(i));
            writeBytes(paths.last(), "x\r\n");
            QVERIFY(form->_ProcOpenFile(paths.last()));
        }
        QCOMPARE(form->recentFiles().paths().size(), 20);
        QCOMPARE(form->recentFiles().paths().first(), paths.last());
        QVERIFY(!form->recentFiles().paths().contains(paths.first()));
        QVERIFY(form->_ProcOpenFile(paths[5]));
        QCOMPARE(form->recentFiles().paths().first(), paths[5]);
        // The list is in the settings store, where another instance reads it.
        QCOMPARE(SettingsStore::readRecentFiles(), form->recentFiles().paths());
        auto *menu = form->findChild<QMenu *>("Openrecent1");
        QVERIFY(menu->isEnabled());
        QCOMPARE(menu->actions().first()->text(), "&1 " + paths[5]);
        QCOMPARE(menu->actions().at(9)->text().left(2), QStringLiteral("&A"));
        // Another instance writes; activation rereads (last writer wins).
        SettingsStore::writeRecentFiles({"/other/instance.htm"});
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
        QCOMPARE(form->CurrentFile, paths[2]);
    }

    void fiftyMegabyteDocument()
    {
        const QString path = dir.filePath("huge.htm");
        QByteArray line = "<tr><td width=40><a action=\"bypass -h npc_%objectId%_Chat 1\">Talk</a></td></tr>";
        QByteArray bytes;
        bytes.reserve(52 * 1024 * 1024);
        while (bytes.size() < 50 * 1024 * 1024)
            bytes += line + "\r\n";
        writeBytes(path, bytes);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(form->_ProcOpenFile(path));
        form->PreviewRefreshTimer();
        QVERIFY(form->WebBrowser1->html().contains("too large to preview"));
        form->SynEdit1->setCursorPosition(0, 0);
        type('x');
        QVERIFY(form->SaveTheFile());
        QCOMPARE(QFileInfo(path).size(), bytes.size() + 1);
        QVERIFY(readBytes(path).startsWith("x<tr>"));
        qInfo("50 MB document opened, refreshed, edited and saved in %lld ms", clock.elapsed());
    }

    void deletedDocumentIsWrittenAgain()
    {
        const QString path = dir.filePath("deleted.htm");
        writeBytes(path, "x\r\n");
        QVERIFY(form->_ProcOpenFile(path));
        QFile::remove(path);
        type('y');
        QVERIFY(form->SaveTheFile());
        QVERIFY(readBytes(path).contains("x"));
    }

    void settingsThatCannotBeWrittenAreReportedOnce()
    {
        // A folder where the settings file should be: no write can succeed,
        // for root too.
        const QString file = QSettings(QStringLiteral("Quenfield"), QStringLiteral("DRAVIK Dev Tools")).fileName();
        QFile::rename(file, file + ".saved");
        QVERIFY(QDir().mkpath(file));
        const QString path = dir.filePath("settings.htm");
        writeBytes(path, "x\r\n");
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        QVERIFY(form->_ProcOpenFile(path)); // adds to the recent list: fails, reported
        QTRY_VERIFY(AppTest::lastDialogText().contains("cannot be written"));
        AppTest::lastDialogText().clear();
        QVERIFY(form->_ProcOpenFile(path)); // not reported again
        QVERIFY(AppTest::lastDialogText().isEmpty());
        QVERIFY(form->close());             // the close goes on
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
            for (QAbstractButton *b : box ? box->buttons() : QList<QAbstractButton *>()) {
                if (b->text() == QStringLiteral("&OK"))
                    b->click();
            }
        });
        form->action("Openpreferences1")->trigger();
        QCOMPARE(form->SynEdit1->tabWidth(), 7);
        QVERIFY(form->close());
        form = std::make_unique<TMainForm>();
        form->show();
        QCOMPARE(form->SynEdit1->tabWidth(), 2);
    }

    void furtherInstances()
    {
        type('x');
        const QString text = form->SynEdit1->text();
        const QString path = dir.filePath("with blanks 'and quotes'.htm");
        writeBytes(path, "x\r\n");
        answerFileDialog(path);
        form->action("Openinnewwindow1")->trigger();
        QCOMPARE(started.size(), 1);
        QCOMPARE(started[0], (QStringList{QCoreApplication::applicationFilePath(), path}));
        QCOMPARE(form->recentFiles().paths().first(), path);
        QCOMPARE(form->SynEdit1->text(), text);
        QVERIFY(form->SynEdit1->isModified());
        form->action("Newinneweditor1")->trigger();
        QCOMPARE(started.size(), 2);
        QCOMPARE(started[1], QStringList{QCoreApplication::applicationFilePath()});
    }

    void todoSideFileFollowsDocument()
    {
        const QString path = dir.filePath("todo.htm");
        writeBytes(path, "a\r\nb\r\nc\r\n");
        QVERIFY(form->_ProcOpenFile(path));
        form->ToDo->AddTodo("on c", 3, 2, false);
        QVERIFY(QFileInfo::exists(path + ".todo"));
        form->SynEdit1->setCursorPosition(0, 0);
        QTest::keyClick(form->SynEdit1, Qt::Key_Return);
        QTest::keyClick(form->SynEdit1, Qt::Key_Return);
        QString desc;
        int line = 0, priority = 0;
        bool done = false;
        QVERIFY(form->ToDo->GetTodo(0, desc, line, priority, done));
        QCOMPARE(line, 5);
        QVERIFY(readBytes(path + ".todo").contains("];5,\"on c\""));
        // Saved under a new name, the entries go with it.
        const QString other = dir.filePath("other.htm");
        answerFileDialog(other);
        form->action("Saveas1")->trigger();
        QVERIFY(readBytes(other + ".todo").contains("];5,\"on c\""));
    }

    void settingsSurviveRestart()
    {
        form->action("Wordwrap1")->trigger();
        QVERIFY(form->action("Wordwrap1")->isChecked());
        form->action("Enableplugins1")->trigger();
        QVERIFY(form->close());
        form = std::make_unique<TMainForm>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(form->action("Wordwrap1")->isChecked());
        QVERIFY(!form->action("Enableplugins1")->isChecked());
        QTRY_COMPARE(form->SynEdit1->wrapMode(), QsciScintilla::WrapWord);

        // Stored words, another version, a removed group.
        QSettings s(QStringLiteral("Quenfield"), QStringLiteral("DRAVIK Dev Tools"));
        s.setValue("1.6/Group MainForm/Props/Wordwrap1.Checked", "TAK");
        s.setValue("1.6/Group MainForm/Props/Enableplugins1.Checked", "maybe");
        s.sync();
        form->SynEdit1->setModified(false);
        form = std::make_unique<TMainForm>();
        form->action("Enableplugins1")->setChecked(false);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(form->action("Wordwrap1")->isChecked());
        QVERIFY(!form->action("Enableplugins1")->isChecked()); // "maybe" left it as it was

        s.setValue("1.6/Group MainForm/FormVersion", 963);
        s.sync();
        form->SynEdit1->setModified(false);
        form = std::make_unique<TMainForm>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(!form->action("Wordwrap1")->isChecked());
        QVERIFY(form->action("Enableplugins1")->isChecked());
        QVERIFY(form->action("Inactivepreviewtransparent1")->isChecked());
        QVERIFY(form->action("Showprewiewwindowatstartup1")->isChecked());
        QVERIFY(!form->action("ShowNPCChatpreviewinSourceEditor1")->isChecked());
        s.remove("1.6/Group MainForm");
        s.sync();
    }

    void commandLineOpen()
    {
        const QString path = dir.filePath("cmd.htm");
        writeBytes(path, "from the command line\r\n");
        form->SynEdit1->setModified(false);
        form = std::make_unique<TMainForm>(QStringList{path});
        form->action("Showprewiewwindowatstartup1")->setChecked(false);
        form->show();
        QTRY_COMPARE(form->CurrentFile, path);
        QCOMPARE(form->SynEdit1->documentLines(), QStringList{"from the command line"});

        form = std::make_unique<TMainForm>(QStringList{"/nonexistent/cmd.htm"});
        form->action("Showprewiewwindowatstartup1")->setChecked(false);
        AppTest::clickMessageBoxButton(QMessageBox::Ok);
        form->show();
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(AppTest::lastDialogText().contains("/nonexistent/cmd.htm"));
    }
};

DRAVIK_APP_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"
