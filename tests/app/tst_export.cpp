// File > Export and Print of the main window: each export writes its file
// from the document in the editor, and the file is opened again (the text
// compared, the HTML document loaded in a browser, the PDF's pages counted).
#include "app/codeeditor.h"
#include "app/mainwindow.h"
#include "apptest.h"
#include "preview/pageexporter.h"
#include "preview/pdfpages.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QWebEngineView>

namespace {

// The expected results below depend on this page: its entities, link and button give the exact
// text in textWithoutTags, and its only picture is the one measured in the HTML test. Change them
// together.
const QString kPage = QStringLiteral("<html><body>Welcome,&nbsp;traveller &amp; friend!<br>\n"
                                     "<img src=\"icon.skill4300\" width=32 height=32><br1>\n"
                                     "<a action=\"bypass -h npc_%objectId%_Chat 1\">Talk</a>\n"
                                     "<button value=\"Close\" action=\"bypass -h npc_close\" width=75 height=21 "
                                     "back=\"l2ui_ct1.button_df_down\" fore=\"l2ui_ct1.button_df\"></body></html>");

// An unreadable file gives the same empty result as an empty one, so a missing export shows up in
// the caller's comparison.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the next file dialog with path, as a user types it.
void answerFileDialog(const QString &path)
{
    // This only prepares the answer, so call it before the action that opens the dialog. The
    // lambda keeps its own copy of path because it can run after this function has returned.
    AppTest::answerNext<QFileDialog>([path](QFileDialog *dialog) {
        dialog->setDirectory(QFileInfo(path).absolutePath());
        // Qt's own dialog names its input line fileNameEdit; where no such child exists, the file
        // is selected instead.
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(QFileInfo(path).fileName());
        else
            dialog->selectFile(path);
        // Queued, so the dialog closes only after this lambda has returned. Calling by name also
        // reaches accept, which is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> form;
    // Shared by all tests while the window is rebuilt for each, so every test writes under a file
    // name of its own.
    QTemporaryDir dir;

    // Triggers an export that the page exporter makes; answers its error.
    QString runPageJob(const char *actionName, const QString &file)
    {
        // The spy must exist before the trigger, or a job that finishes at once would go unseen;
        // for the same reason the wait below is skipped when a signal is already there.
        QSignalSpy done(form->pageExporter(), &PageExporter::finished);
        answerFileDialog(file);
        form->action(QString::fromLatin1(actionName))->trigger();
        if (done.isEmpty() && !done.wait(PageExporter::kTimeoutMs + 5000))
            return QStringLiteral("no answer");
        // An empty string means success, which is why callers compare with QString(); "no answer"
        // fails that comparison.
        return done.first().first().toString();
    }

private Q_SLOTS:
    void init()
    {
        form = std::make_unique<MainWindow>();
        form->action("showPreviewAtStartup")->setChecked(false);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->editor()->setText(kPage);
    }
    void cleanup()
    {
        // The flag is cleared first because form.reset() destroys the editor with the window.
        form->editor()->setModified(false);
        form.reset();
    }

    void entriesAreEnabled()
    {
        for (const char *name : {"exportPlainText", "exportHtml", "exportPdf", "print", "printerSettings"})
            QVERIFY2(form->action(QString::fromLatin1(name))->isEnabled(), name);
        QCOMPARE(form->action("print")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    }

    void textWithoutTags()
    {
        const QString file = dir.filePath("page.txt");
        answerFileDialog(file);
        form->action("exportPlainText")->trigger();
        // The entities become U+00A0 and &, the picture leaves no text, the line break between
        // link and button becomes a space, and the button is written as its value, Close.
        QCOMPARE(QString::fromUtf8(readBytes(file)),
                 QStringLiteral("Welcome,\u00A0traveller & friend!\n\nTalk Close\n"));
    }

    void textExportFailureIsShown()
    {
        // The parent folder is never created, so the file cannot be opened for writing.
        const QString file = dir.filePath("missing-folder/page.txt");
        QString shown;
        AppTest::answerNext<QMessageBox>([&shown](QMessageBox *box) {
            // Title and text are joined so that one prefix check covers both.
            shown = box->windowTitle() + QLatin1Char('|') + box->text();
            box->accept();
        });
        QVERIFY(!form->exportPlainText(file));
        QVERIFY2(shown.startsWith(QStringLiteral("Error while exporting...|Cannot write ")),
                 qPrintable(shown));
        QVERIFY(!QFile::exists(file));
    }

    void htmlDocumentOpensWithItsPictures()
    {
        const QString file = dir.filePath("page.html");
        QCOMPARE(runPageJob("exportHtml", file), QString());
        // The dot in the texture name separates folder from file: icon.skill4300 becomes
        // icon/skill4300.png in page_files, beside page.html.
        QVERIFY(QFileInfo(dir.filePath("page_files/icon/skill4300.png")).isFile());
        // Nothing of the program is named in it: no path, no preview address.
        const QString html = QString::fromUtf8(readBytes(file));
        QVERIFY(!html.contains(ProgramFolder::path()));
        QVERIFY(!html.contains(QLatin1StringView("dravik://")));

        QWebEngineView view;
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.load(QUrl::fromLocalFile(file));
        QVERIFY(loaded.wait(20000));
        QVERIFY(loaded.first().first().toBool());
        QVariant width;
        // The picture may not be ready when the first script runs, so the width is asked for up to
        // 100 times with 50 ms pauses. The script's answer arrives asynchronously, so each round
        // waits for it before testing width.
        for (int i = 0; i < 100 && width.toInt() <= 0; ++i) {
            bool answered = false;
            view.page()->runJavaScript(
                QStringLiteral("document.images.length && document.images[0].complete ? "
                               "document.images[0].naturalWidth : 0"),
                [&](const QVariant &v) {
                    width = v;
                    answered = true;
                });
            QTRY_VERIFY(answered);
            if (width.toInt() <= 0)
                QTest::qWait(50);
        }
        // naturalWidth is the picture file's own width, not the width attribute in the page, and
        // stays 0 for a picture that failed to load.
        QCOMPARE(width.toInt(), 32); // the copied texture beside the document
    }

    void pdfDocumentHasPages()
    {
        const QString file = dir.filePath("page.pdf");
        QCOMPARE(runPageJob("exportPdf", file), QString());
        QCOMPARE(pdfPages(readBytes(file)), 1);
    }

    void printsThroughThePrintDialog()
    {
        // Ctrl+P opens the print dialog on the program's printer.
        bool asked = false;
        // Rejecting keeps the dialog from printing; the printout is started directly further down.
        AppTest::answerNext<QPrintDialog>([&asked](QPrintDialog *dialog) {
            asked = true;
            dialog->reject();
        });
        QTest::keyClick(form->editor(), Qt::Key_P, Qt::ControlModifier);
        QTRY_VERIFY(asked);

        // What the dialog starts when accepted: the printout of the preview.
        const QString file = dir.filePath("printed.pdf");
        QPrinter printer(QPrinter::HighResolution);
        // PDF output needs no installed printer. The printer is a local object, so the test waits
        // for the job to finish before leaving.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        QSignalSpy done(form->pageExporter(), &PageExporter::finished);
        form->printPreview(&printer);
        QVERIFY(done.wait(PageExporter::kTimeoutMs + 5000));
        QCOMPARE(done.first().first().toString(), QString());
        QVERIFY(pdfPages(readBytes(file)) >= 1);
    }

    void printerSettingsShapeThePdf()
    {
        bool asked = false;
        AppTest::answerNext<QPageSetupDialog>([&asked](QPageSetupDialog *dialog) {
            asked = true;
            dialog->reject();
        });
        form->action("printerSettings")->trigger();
        QVERIFY(asked);
        // Landscape A5 in the settings: the PDF's page is wider than high.
        form->printer()->setPageSize(QPageSize(QPageSize::A5));
        // A5 is 148 x 210 mm upright, so landscape gives a page about 595 points wide and 420
        // high.
        form->printer()->setPageOrientation(QPageLayout::Landscape);
        const QString file = dir.filePath("landscape.pdf");
        QCOMPARE(runPageJob("exportPdf", file), QString());
        static const QRegularExpression box(
            QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"));
        // Latin-1 maps each byte to one character, so the PDF's binary parts cannot disturb the
        // search. The two captures are the width and height of the first page box that starts at 0
        // 0.
        const QRegularExpressionMatch m = box.match(QString::fromLatin1(readBytes(file)));
        QVERIFY(m.hasMatch());
        QVERIFY2(m.captured(1).toDouble() > m.captured(2).toDouble(), qPrintable(m.captured(0)));
    }
};

DRAVIK_APP_TEST_MAIN(TestExport)
#include "tst_export.moc"
