// The document's life on disk: New, Open, Save, Save As, the unsaved-changes
// prompt, the recent-files list and further editor instances.
#include "codeeditor.h"
#include "documenttemplates.h"
#include "mainwindow.h"
#include "settingsstore.h"
#include "text/codepage.h"
#include "text/pagefile.h"
#include "text/textfile.h"
#include "todo/todostore.h"
#include "tools/datapack/datapackindex.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Runs a routine with the refresh timer switched off, and switches it back
// on afterwards when it was on before.
class RefreshPause
{
public:
    // The active state is read in the initialiser list, before the body stops the timer; the other
    // way round it would be false each time. Pauses may nest: an inner one finds the timer stopped
    // and leaves it so, and the outermost one starts it again.
    explicit RefreshPause(QTimer *timer) : m_timer(timer), m_wasActive(timer->isActive()) { timer->stop(); }
    ~RefreshPause()
    {
        // A timer that was off stays off. One that was on starts a full new interval, not the rest
        // of the old one.
        if (m_wasActive)
            m_timer->start();
    }

private:
    // Not owned; the timer has to outlive the pause.
    QTimer *m_timer;
    bool m_wasActive;
};

// Takes both kinds of separator, whichever comes last. For "a/b\c.htm" the cuts are 1 and 3, so
// mid(4) gives "c.htm"; with no separator both are -1 and mid(0) gives the whole name.
QString fileNamePart(const QString &path)
{
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QStringList fileFilters()
{
    return {QStringLiteral("HTML documents (*.htm)"), QStringLiteral("All files (*.*)")};
}

} // namespace

// Does nothing when maybeSave() returns false, so the current text is replaced only once it is
// unmodified, saved or given up by the user.
void MainWindow::newDocument()
{
    if (!maybeSave())
        return;
    // Held to the end of the function, so the refresh timer cannot fire between the reset and the
    // flag that marks the preview as outdated.
    RefreshPause pause(m_previewRefreshTimer);
    // New documents have CR LF line ends.
    const QString text = (isExtendedMode() ? chatTemplate() : basicTemplate())
                             .join(DocumentFormat::lineEndChars(DocumentFormat::LineEnd::CrLf));
    m_document->reset(newDocumentFormat(), text);
    updateDocumentStatus();
    m_previewOutdated = true;
}

// The unsaved changes are settled before the path is asked for. Cancelling the file dialog
// afterwards leaves the document open as it is.
void MainWindow::open()
{
    if (!maybeSave())
        return;
    const QString path = askOpenPath();
    if (!path.isEmpty())
        openFile(path);
}

// Returns an empty string when the dialog is cancelled; callers take that as "do nothing". The
// refresh timer rests while the dialog is open.
QString MainWindow::askOpenPath()
{
    RefreshPause pause(m_previewRefreshTimer);
    QFileDialog dialog(this, QStringLiteral("Open..."));
    dialog.setObjectName(QStringLiteral("openDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(fileFilters());
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// Returns an empty string on cancel. It has no refresh pause of its own, because saveDocument()
// already holds one around the call.
QString MainWindow::askSavePath()
{
    QFileDialog dialog(this, QStringLiteral("Save..."));
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(fileFilters());
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    // Save As starts from the document's own folder and name.
    if (!m_saveAsFrom.isEmpty() && m_saveAsFrom != kUnnamed) {
        const QFileInfo from(m_saveAsFrom);
        dialog.setDirectory(from.absolutePath());
        dialog.selectFile(from.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// The reason is optional: openFile() passes an empty one for a path that does not exist, and the
// message then ends after the path.
void MainWindow::reportOpenError(const QString &path, const QString &reason)
{
    QString text =
        QStringLiteral("There was an error while trying to open file \"") + path + QStringLiteral("\".");
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error while opening file..."), text,
                    QMessageBox::Ok, this);
    box.exec();
}

// Returns false, with the error already shown, when the file is missing or cannot be read. It does
// not ask about unsaved changes, so callers that could lose some have to run maybeSave() first, as
// open() and openRecentFile() do.
bool MainWindow::openFile(const QString &givenPath)
{
    // Kept absolute, so that the recent-files list works from any folder.
    const QString path = givenPath.isEmpty() ? givenPath : QFileInfo(givenPath).absoluteFilePath();
    m_previewOutdated = false;
    // Unlike a RefreshPause, this function starts the timer on both ways out, even if it was off
    // before. The pause inside loadDocument() finds it stopped and leaves it stopped, so it stays
    // off until the start below.
    m_previewRefreshTimer->stop();
    // The file is read before anything is cleared, so that a file that
    // cannot be read leaves the current document as it was.
    const bool exists = QFileInfo::exists(path);
    // A missing file gets a default ReadResult, which takes the same error path below as a failed
    // read.
    const PageFile::ReadResult read = exists ? PageFile::read(path, textEncoding()) : PageFile::ReadResult();
    if (!read.ok) {
        m_previewOutdated = true;
        reportOpenError(path, read.error);
        m_previewRefreshTimer->start();
        return false;
    }
    loadDocument(path, read.content);
    addRecentFile(path);
    m_previewRefreshTimer->start();
    // The previews, the findings and the length show the page at once.
    m_previewOutdated = true;
    refreshPreview();
    return true;
}

// Shared by openFile() and reloadDocument(): both read the file first and come here only with
// content that was read. The title and status are updated before any warning, so the window
// already shows the new document behind the message box.
void MainWindow::loadDocument(const QString &path, const PageFile::Content &decoded)
{
    RefreshPause pause(m_previewRefreshTimer);
    m_document->load(path, decoded);
    updateDocumentStatus();
    updateTitle();
    m_previewOutdated = true;
    if (decoded.problem == PageFile::Problem::NulCharacter) {
        QMessageBox::warning(
            this, QStringLiteral("File opened in part"),
            QStringLiteral("The file \"%1\" contains a NUL character. Only the text before it "
                           "was opened; saving the document will write that text alone.")
                .arg(path));
    } else if (decoded.problem == PageFile::Problem::Utf16WithoutMark) {
        QMessageBox::warning(this, QStringLiteral("File without byte-order mark"),
                             QStringLiteral("The file \"%1\" is UTF-16 without a byte-order mark. It was "
                                            "read as %2; saving the document writes the mark.")
                                 .arg(path, decoded.format.encodingLabel()));
    }
}

void MainWindow::openRecentFile(const QString &path)
{
    if (maybeSave())
        openFile(path);
}

// The current document is not touched, so there is no maybeSave() here. The chosen file goes into
// this window's recent list, and its path follows the placement arguments on the new process's
// command line.
void MainWindow::openInNewEditor()
{
    const QString path = askOpenPath();
    if (path.isEmpty())
        return;
    addRecentFile(path);
    m_startProcess(QCoreApplication::applicationFilePath(), furtherInstanceArguments() << path);
}

void MainWindow::newEditor()
{
    m_startProcess(QCoreApplication::applicationFilePath(), furtherInstanceArguments());
}

// Passes this window's corner on as text: a frame at (100, 80) gives "100,80". frameGeometry()
// includes the title bar and border, which is also what move() positions in
// moveAfterOtherWindow().
QStringList MainWindow::furtherInstanceArguments() const
{
    const QPoint corner = frameGeometry().topLeft();
    return {kPlaceAfterOption, QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())};
}

// m_placeAfter has to hold a value, as it is used without a test. With an available area of 1920 x
// 1040 at the origin, right() is 1919 and the limit is 1799: a window at x 1780 would put this one
// at 1812, so it goes to the area's top left instead.
void MainWindow::moveAfterOtherWindow()
{
    // One title bar down and right; back to the screen's corner when too
    // little of the window would be left on the screen to grab it.
    constexpr int kStep = 32;
    constexpr int kGrip = 120;
    // Null when the point lies on no screen; the primary screen is used then.
    const QScreen *screen = QGuiApplication::screenAt(*m_placeAfter);
    const QRect area = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    QPoint corner = *m_placeAfter + QPoint(kStep, kStep);
    if (corner.x() > area.right() - kGrip || corner.y() > area.bottom() - kGrip)
        corner = area.topLeft();
    move(corner);
}

// Returns false when the user cancels or the write fails. Marking the document as saved is left to
// saveDocument().
bool MainWindow::writeDocument(const QString &path)
{
    // Has to come before the text is fetched, or the file would be written without the trimming.
    m_editor->trimEditedLines(true);
    const QString text = m_document->text();
    // A copy, so choosing UTF-8 below changes what is handed to write() and leaves the document's
    // format alone if the question is cancelled.
    DocumentFormat format = m_document->format();
    // The question comes only when the document's own encoding cannot hold
    // a character; UTF-8 and UTF-16 hold them all.
    const QString lost = DocumentCodec::firstUnencodable(text, format);
    if (!lost.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Characters outside the code page"),
                        QStringLiteral("The document holds characters that the code page %1 cannot hold, "
                                       "for example \"%2\".\n\nSave it in UTF-8, or in %1 with \"?\" in "
                                       "their place?")
                            .arg(format.codePage, lost),
                        QMessageBox::NoButton, this);
        box.setObjectName(QStringLiteral("EncodingQuestion"));
        QPushButton *utf8 = box.addButton(QStringLiteral("Save as &UTF-8"), QMessageBox::AcceptRole);
        QPushButton *lossy = box.addButton(QStringLiteral("Save with \"&?\""), QMessageBox::DestructiveRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(utf8);
        box.exec();
        // Cancel and closing the box both end in the last branch; only the two save buttons go on
        // to the write.
        if (box.clickedButton() == utf8)
            format.encoding = DocumentFormat::Encoding::Utf8;
        else if (box.clickedButton() != lossy)
            return false;
    }
    QString error;
    if (m_document->write(path, text, format, &error)) {
        updateDocumentStatus();
        return true;
    }
    QMessageBox::critical(
        this, QStringLiteral("Error while saving file..."),
        QStringLiteral("The file \"%1\" could not be saved: %2\n\nThe file on disk was left "
                       "as it was, and the document keeps its changes.")
            .arg(path, error));
    return false;
}

// Returns true only when the file has been written. Cancelling the path dialog, declining to
// overwrite, cancelling the encoding question and a failed write all give false, which maybeSave()
// and saveAs() rely on.
bool MainWindow::saveDocument()
{
    updateTodos();
    RefreshPause pause(m_previewRefreshTimer);
    QString target = m_document->file();
    if (m_document->isUnnamed()) {
        target = askSavePath();
        if (target.isEmpty())
            return false;
    } else if (!confirmOverwritingDiskChange()) {
        return false;
    }
    if (!writeDocument(target))
        return false;
    // Reached only after a successful write, so a failure leaves the document with its unsaved
    // changes. The path is passed along because the document may have had no name until now.
    m_document->markSaved(target);
    addRecentFile(target);
    m_datapack->pageSaved(target);
    return true;
}

void MainWindow::save()
{
    saveDocument();
    updateTitle();
    if (!m_editor->hasFocus()) {
        activateWindow();
        m_editor->setFocus();
    }
    m_previewOutdated = true;
}

// Works by making the document unnamed for a moment, so that saveDocument() asks for a path
// instead of using the old one. The old name is kept in m_saveAsFrom for the dialog's suggestion.
void MainWindow::saveAs()
{
    const QString remembered = m_document->file();
    m_saveAsFrom = remembered;
    m_document->setFile(kUnnamed);
    // On cancel or failure the old name comes back; without this the document would have lost its
    // file.
    if (!saveDocument())
        m_document->setFile(remembered);
    m_saveAsFrom.clear();
    if (!m_editor->hasFocus()) {
        activateWindow();
        m_editor->setFocus();
    }
    m_previewOutdated = true;
    refreshPreview();
}

// True means the caller may replace the document: nothing was modified, the save worked, or the
// user chose No. Cancel gives false, and so does Yes when the save itself is cancelled or fails,
// so changes are not dropped by a failed save.
bool MainWindow::maybeSave()
{
    RefreshPause pause(m_previewRefreshTimer);
    if (!m_editor->isModified())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("File changed - Save?"),
                    QStringLiteral("Currently opened file [") + fileNamePart(m_document->file()) +
                        QStringLiteral("] has been changed.\r\rDo you want to save changes?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("SaveQuestion"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return saveDocument();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void MainWindow::reloadRecentFiles()
{
    m_recent.setPaths(SettingsStore::readRecentFiles());
    rebuildRecentMenu();
}

// Stored as an absolute path, then written to the settings at once. A failed write is reported,
// but the menu still shows the new entry for this run.
void MainWindow::addRecentFile(const QString &path)
{
    m_recent.add(QFileInfo(path).absoluteFilePath());
    QString error;
    if (!SettingsStore::writeRecentFiles(m_recent.paths(), &error))
        reportSettingsError(error);
    rebuildRecentMenu();
}

// Rebuilds the whole menu from m_recent, so it has to be called after each change to that list. An
// empty list leaves the menu disabled.
void MainWindow::rebuildRecentMenu()
{
    auto *menu = findChild<QMenu *>(QStringLiteral("recentFilesMenu"));
    if (!menu)
        return;
    menu->clear();
    const QStringList &paths = m_recent.paths();
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        QAction *a = menu->addAction(RecentFiles::caption(i, path));
        a->setObjectName(QStringLiteral("Recent%1").arg(i));
        // The path is captured by value, so each entry keeps its own file whatever happens to the
        // list later.
        connect(a, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    menu->setEnabled(!paths.isEmpty());
}

// Shows one message per run, however many writes fail. The flag is set before the box opens, so
// another failure while it is open stays silent too.
void MainWindow::reportSettingsError(const QString &error)
{
    if (m_settingsErrorShown)
        return;
    m_settingsErrorShown = true;
    QMessageBox::warning(this, kAppTitle,
                         error + QStringLiteral("\n\nThe recent files and the settings of this run will not "
                                                "be kept. Your documents are not affected."));
}
