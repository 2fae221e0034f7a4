// The document's encoding and line ends: the Text encoding menu, the
// document's part of the status bar, reading the file again (in another
// encoding, or after another program changed it) and saving in another
// encoding.
#include "codeeditor.h"
#include "documentstatusbar.h"
#include "mainwindow.h"
#include "tools/findinfiles/findinfileswindow.h"
#include "tools/datapack/datapackindex.h"
#include "text/codepage.h"
#include "text/textfile.h"

#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>

namespace {

// The name is what setEncodingName() takes; the label is what the user sees.
struct EncodingChoice {
    QString name;
    QString label;
};

// The four Unicode forms come first, then the available code pages. The labels have to differ from
// one another, because askEncoding() finds the choice again by its label.
QList<EncodingChoice> encodingChoices()
{
    QList<EncodingChoice> list;
    for (const char *name : {"utf-8", "utf-8-bom", "utf-16le", "utf-16be"}) {
        DocumentFormat f;
        f.setEncodingName(QLatin1String(name));
        list.append({QLatin1String(name), f.encodingLabel()});
    }
    for (const CodePage::Info &info : CodePage::available())
        list.append({info.name, info.label});
    return list;
}

bool isUtf8Name(const QString &name)
{
    return name.compare(QLatin1String(DocumentCodec::kUtf8Name), Qt::CaseInsensitive) == 0;
}

} // namespace

// The menu "textEncodingMenu" has to exist already. It offers a single UTF-8 entry and the code
// pages, a shorter list than encodingChoices(), since it sets how files are read by default and
// not the exact form of one document.
void MainWindow::buildEncodingMenu()
{
    auto *menu = findChild<QMenu *>(QStringLiteral("textEncodingMenu"));
    // An action group is exclusive by default, so checking one entry unchecks the one before.
    auto *group = new QActionGroup(this);
    QList<CodePage::Info> entries = {{QLatin1String(DocumentCodec::kUtf8Name), QStringLiteral("UTF-8")}};
    entries += CodePage::available();
    for (const CodePage::Info &info : entries) {
        QAction *a = menu->addAction(info.label);
        a->setObjectName(QStringLiteral("Encoding_") + info.name);
        a->setCheckable(true);
        // setChecked() does not emit triggered, so neither this nor the one in setTextEncoding()
        // runs the command again.
        a->setChecked(info.name == textEncoding());
        a->setData(info.name);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, name = info.name] { setTextEncoding(name); });
    }
}

// The code page is filled in even when the encoding is UTF-8, so the format still carries the
// current one.
DocumentFormat MainWindow::newDocumentFormat() const
{
    DocumentFormat format;
    format.codePage = CodePage::current();
    if (m_newDocumentsInUtf8)
        format.encoding = DocumentFormat::Encoding::Utf8;
    return format;
}

QString MainWindow::textEncoding() const
{
    return m_newDocumentsInUtf8 ? QString::fromLatin1(DocumentCodec::kUtf8Name) : CodePage::current();
}

// Changes the default encoding in three steps: the setting itself, then the tools that read pages,
// then the open document. A name that CodePage::setCurrent() refuses ends it before anything has
// changed.
void MainWindow::setTextEncoding(const QString &name)
{
    // UTF-8 leaves the code page as it was: files that are not UTF-8 are
    // still read in it.
    if (isUtf8Name(name))
        m_newDocumentsInUtf8 = true;
    else if (CodePage::setCurrent(name))
        m_newDocumentsInUtf8 = false;
    else
        return;
    if (QAction *a = findChild<QAction *>(QStringLiteral("Encoding_") + textEncoding()))
        a->setChecked(true);
    // Find in files reads pages in it, and the open folder's pages are read
    // anew in it.
    const PageEncoding pages{textEncoding(), CodePage::current()};
    if (m_findInFiles)
        m_findInFiles->setEncoding(pages);
    if (m_datapack) {
        m_datapack->setEncoding(pages);
        if (!m_openFolder.isEmpty())
            m_datapack->openFolder(m_openFolder);
    }

    // The open document follows: a new one takes the encoding, a file is
    // read again when its bytes now read differently.
    if (m_document->isUnnamed()) {
        const DocumentFormat encoding = newDocumentFormat();
        // Only the encoding and code page are copied over, so the line ends chosen for the new
        // document stay.
        DocumentFormat format = m_document->format();
        format.encoding = encoding.encoding;
        format.codePage = encoding.codePage;
        m_document->setFormat(format);
        updateDocumentStatus();
        return;
    }
    // A trial read, to learn which format the file gets under the new setting. If it fails, the
    // document stays as it is without a message; the new setting remains in force.
    const PageFile::ReadResult read = PageFile::read(m_document->file(), textEncoding());
    if (!read.ok)
        return;
    const DocumentFormat now = read.content.format;
    // The same format means the text would read the same, so there is no question and no reload.
    if (now.encodingName() == m_document->format().encodingName())
        return;
    if (!confirmDiscardingChanges(
            QStringLiteral("Read \"%1\" again in %2? The changes made since it was saved will be lost.\n\n"
                           "\"No\" keeps the document as it is, in %3.")
                .arg(m_document->file(), now.encodingLabel(), m_document->format().encodingLabel())))
        return;
    reloadDocument(now.encodingName());
}

// Returns true without asking when there is nothing to lose. No is the default button, and only a
// clear Yes discards the changes.
bool MainWindow::confirmDiscardingChanges(const QString &question)
{
    if (!m_editor->isModified())
        return true;
    QMessageBox box(QMessageBox::Question, kAppTitle, question, QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("DiscardQuestion"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// With an empty name the format is worked out by PageFile::read() from the default encoding; with
// a name the file is read in just that encoding. It does not ask about unsaved changes, so callers
// do so first. On failure the error is shown and the document stays untouched.
bool MainWindow::reloadDocument(const QString &encodingName)
{
    DocumentFormat format;
    // Set before the encoding name, so that a code page given by that name is not overwritten.
    format.codePage = CodePage::current();
    format.setEncodingName(encodingName);
    const QString file = m_document->file();
    const PageFile::ReadResult read =
        encodingName.isEmpty() ? PageFile::read(file, textEncoding()) : PageFile::readAs(file, format);
    if (!read.ok) {
        reportOpenError(file, read.error);
        return false;
    }
    const PageFile::Content &decoded = read.content;
    // The caret and scroll position are taken before loadDocument() replaces the text, and put
    // back after it.
    int line = 0, index = 0;
    m_editor->getCursorPosition(&line, &index);
    const int firstVisible = m_editor->firstVisibleLine();
    loadDocument(file, decoded);
    m_editor->setFirstVisibleLine(firstVisible);
    setCaret(line + 1, index + 1);
    // The previews, the findings and the length show the page at once.
    m_previewOutdated = true;
    refreshPreview();
    return true;
}

// Returns the encoding's name, or an empty string on cancel. The list opens on the document's
// present encoding, or on the first entry when that is not in the list.
QString MainWindow::askEncoding(const QString &title)
{
    const QList<EncodingChoice> choices = encodingChoices();
    QStringList labels;
    int current = 0;
    for (const EncodingChoice &c : choices) {
        // The label is appended after this test, so the size is the index it will get: 2 for the
        // third choice.
        if (c.name == m_document->format().encodingName())
            current = int(labels.size());
        labels.append(c.label);
    }
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("encodingDialog"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(QStringLiteral("Encoding:"));
    dialog.setComboBoxItems(labels);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(labels.value(current));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const qsizetype chosen = labels.indexOf(dialog.textValue());
    return chosen < 0 ? QString() : choices[chosen].name;
}

void MainWindow::reopenWithEncoding()
{
    if (m_document->isUnnamed()) {
        QMessageBox::information(this, kAppTitle,
                                 QStringLiteral("The document has not been saved yet: there is no file "
                                                "to read again."));
        return;
    }
    const QString name = askEncoding(QStringLiteral("Reopen with encoding"));
    // An empty name must not go further: reloadDocument() would take it as a request to work out
    // the encoding itself.
    if (name.isEmpty())
        return;
    if (!confirmDiscardingChanges(
            QStringLiteral("Read \"%1\" again? The changes made since it was saved will be lost.")
                .arg(m_document->file())))
        return;
    reloadDocument(name);
}

// The new format has to be in the document before saving, because writeDocument() takes it from
// there. If the save is cancelled or fails, the old format is put back, so the status bar does not
// show an encoding the file never got.
void MainWindow::saveWithEncoding()
{
    const QString name = askEncoding(QStringLiteral("Save with encoding"));
    if (name.isEmpty())
        return;
    const DocumentFormat before = m_document->format();
    DocumentFormat format = before;
    format.setEncodingName(name);
    m_document->setFormat(format);
    if (!saveDocument())
        m_document->setFormat(before);
    updateDocumentStatus();
}

// Choosing the line end already in use does nothing, so the document is not touched for it.
void MainWindow::setDocumentLineEnd(DocumentFormat::LineEnd lineEnd)
{
    if (m_document->format().lineEnd == lineEnd)
        return;
    m_document->setLineEnd(lineEnd);
    updateDocumentStatus();
    updateTitle();
}

void MainWindow::buildDocumentStatus()
{
    m_documentStatus = new DocumentStatusBar(statusBar());
    connect(m_documentStatus, &DocumentStatusBar::reopenWithEncodingRequested, this,
            &MainWindow::reopenWithEncoding);
    connect(m_documentStatus, &DocumentStatusBar::saveWithEncodingRequested, this,
            &MainWindow::saveWithEncoding);
    connect(m_documentStatus, &DocumentStatusBar::lineEndChosen, this, &MainWindow::setDocumentLineEnd);
}

// Does nothing until buildDocumentStatus() has created the widget, so it can be called earlier.
void MainWindow::updateDocumentStatus()
{
    if (m_documentStatus)
        m_documentStatus->showFormat(m_document->format());
}

// An unmodified document is read again without a question, as nothing can be lost. With unsaved
// changes the user decides, and a No is passed to the document through declineDiskChange().
void MainWindow::checkDiskChange()
{
    if (m_checkingDiskChange || !m_document->newDiskChange())
        return;
    // The message boxes below run their own event loop, during which this function may be called
    // again; the flag stops a second question. Any new way out added after this line has to clear
    // it too.
    m_checkingDiskChange = true;
    if (!m_editor->isModified()) {
        // A failed read has already shown its error, so only success gets the message, for ten
        // seconds.
        if (reloadDocument())
            statusBar()->showMessage(
                QStringLiteral("\"%1\" was changed by another program and has been read again.")
                    .arg(m_document->file()),
                10000);
    } else {
        if (askAboutDiskChange(QStringLiteral("DiskChangeQuestion"),
                               QStringLiteral("The file \"%1\" was changed by another program.\n\nRead it "
                                              "again and lose the changes made here?")))
            reloadDocument();
        else
            m_document->declineDiskChange();
    }
    m_checkingDiskChange = false;
}

bool MainWindow::confirmOverwritingDiskChange()
{
    if (!m_document->changedOnDisk())
        return true;
    return askAboutDiskChange(QStringLiteral("OverwriteQuestion"),
                              QStringLiteral("The file \"%1\" was changed by another program since it was "
                                             "read.\n\nSave over it, losing those changes?"));
}

// The question has to contain %1, which is replaced by the document's path here. No is the
// default, so the Enter key neither drops the user's changes nor overwrites the other program's.
bool MainWindow::askAboutDiskChange(const QString &objectName, const QString &question)
{
    QMessageBox box(QMessageBox::Warning, kAppTitle, question.arg(m_document->file()),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(objectName);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
