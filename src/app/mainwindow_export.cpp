// File > Export (text without tags, HTML document, PDF document), Print and
// Printer settings.
#include "codeeditor.h"
#include "common/programfolder.h"
#include "mainwindow.h"
#include "preview/pageexporter.h"
#include "preview/pagetext.h"
#include "preview/previewtransform.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

namespace {

const QString kExportError = QStringLiteral("Error while exporting...");
const QString kPrintError = QStringLiteral("Error while printing...");

} // namespace

void MainWindow::askAndExportPlainText()
{
    const QString file = askExportPath(QStringLiteral("Export text without tags..."),
                                       QStringLiteral("Text files (*.txt)"), QStringLiteral("txt"));
    if (!file.isEmpty())
        exportPlainText(file);
}

void MainWindow::askAndExportHtml()
{
    const QString file = askExportPath(QStringLiteral("Export HTML document..."),
                                       QStringLiteral("HTML documents (*.html *.htm)"), QStringLiteral("html"));
    if (!file.isEmpty())
        exportHtmlDocument(file);
}

void MainWindow::askAndExportPdf()
{
    const QString file = askExportPath(QStringLiteral("Export PDF document..."),
                                       QStringLiteral("PDF documents (*.pdf)"), QStringLiteral("pdf"));
    if (!file.isEmpty())
        exportPdfDocument(file);
}

// Prints only when the dialog is accepted. The dialog works on the shared printer object, so the
// choices made in it are what printPreview() gets.
void MainWindow::askAndPrint()
{
    QPrintDialog dialog(printer(), this);
    dialog.setObjectName(QStringLiteral("printDialog"));
    if (dialog.exec() == QDialog::Accepted)
        printPreview(printer());
}

void MainWindow::openPrinterSettings()
{
    QPageSetupDialog dialog(printer(), this);
    dialog.setObjectName(QStringLiteral("printerSettingsDialog"));
    dialog.exec();
}

// Created on first use and kept by the window. The printer settings, the print dialog and the PDF
// export share this one object, so a paper size set in one holds for the others.
QPrinter *MainWindow::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
}

// Created on first use, so the finished signal is connected just once. An empty error string means
// the job succeeded.
PageExporter *MainWindow::pageExporter()
{
    if (!m_exporter) {
        m_exporter = new PageExporter(this);
        connect(m_exporter, &PageExporter::finished, this, [this](const QString &error) {
            // Undoes the wait cursor set in startPageJob(). Override cursors form a stack, so each
            // started job needs exactly one finished signal. It comes before the box, so the error
            // is not shown under a wait cursor.
            QApplication::restoreOverrideCursor();
            if (!error.isEmpty()) {
                QMessageBox box(QMessageBox::Critical, m_exportErrorTitle, error, QMessageBox::Ok, this);
                box.setObjectName(QStringLiteral("exportError"));
                box.exec();
            }
        });
    }
    return m_exporter;
}

// Returns an empty string on cancel, which the callers take as "do not export".
QString MainWindow::askExportPath(const QString &title, const QString &filter, const QString &suffix)
{
    QFileDialog dialog(this, title);
    dialog.setObjectName(QStringLiteral("exportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({filter, QStringLiteral("All files (*.*)")});
    dialog.setDefaultSuffix(suffix);
    // Beside the document, named after it.
    const QFileInfo document(m_document->file());
    if (!m_document->isUnnamed())
        dialog.setDirectory(document.absolutePath());
    // Only the last suffix is replaced: "page.old.htm" exported as PDF suggests "page.old.pdf".
    dialog.selectFile(document.completeBaseName() + QLatin1Char('.') + suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// Finishes before it returns and does not use the page exporter, so it works while a page job is
// running.
bool MainWindow::exportPlainText(const QString &file)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If a step
    // fails, an existing file keeps its old content.
    QSaveFile out(file);
    const QByteArray text = pageText(m_editor->documentLines()).toUtf8();
    // The steps stop at the first failure, and a short write counts as one.
    if (out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit())
        return true;
    QMessageBox box(QMessageBox::Critical, kExportError,
                    QStringLiteral("Cannot write %1: %2").arg(file, out.errorString()), QMessageBox::Ok,
                    this);
    box.setObjectName(QStringLiteral("exportError"));
    box.exec();
    return false;
}

// Has to return true before a page job is started. It also creates the exporter, which is why the
// callers may then use m_exporter directly.
bool MainWindow::startPageJob(const QString &errorTitle)
{
    if (pageExporter()->isBusy()) {
        QApplication::beep(); // the last export or printout is still being made
        return false;
    }
    // Set only after the busy test, so a refused job does not change the title that the running
    // one would use for its error.
    m_exportErrorTitle = errorTitle;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return true;
}

// Built from the editor's lines and not from the file, so unsaved changes are part of the export
// and the printout.
QString MainWindow::exportedPageHtml() const
{
    return buildPreviewHtml(m_editor->documentLines(), ProgramFolder::path());
}

void MainWindow::exportHtmlDocument(const QString &file)
{
    if (startPageJob(kExportError))
        m_exporter->writeHtml(exportedPageHtml(), file);
}

void MainWindow::exportPdfDocument(const QString &file)
{
    // Paper size, orientation and margins as the printer settings have them.
    if (startPageJob(kExportError))
        m_exporter->writePdf(exportedPageHtml(), file, printer()->pageLayout());
}

// The end of the job is reported by the finished signal, so the target has to stay alive until
// then. The window's own printer() does.
void MainWindow::printPreview(QPrinter *target)
{
    if (startPageJob(kPrintError))
        m_exporter->print(exportedPageHtml(), target);
}
