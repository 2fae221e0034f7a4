// The document's life on disk: New, Open, Save, Save As, the unsaved-changes
// prompt, the recent-files list and further editor instances.
#include "codeeditor.h"
#include "documenttemplates.h"
#include "mainwindow.h"
#include "settingsstore.h"
#include "text/codepage.h"
#include "text/textfile.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Runs a routine with the refresh timer switched off, and switches it back
// on afterwards when it was on before.
class RefreshPause
{
public:
    explicit RefreshPause(QTimer *timer) : m_timer(timer), m_wasActive(timer->isActive()) { timer->stop(); }
    ~RefreshPause()
    {
        if (m_wasActive)
            m_timer->start();
    }

private:
    QTimer *m_timer;
    bool m_wasActive;
};

QString fileNamePart(const QString &path)
{
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QStringList fileFilters()
{
    return {QStringLiteral("HTML documents (*.htm)"), QStringLiteral("All files (*.*)")};
}

// The first character of text that the 8-bit code page cannot hold.
QString firstUnencodable(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (CodePage::canEncode(line))
            continue;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const qsizetype n = line[i].isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
            const QString c = line.mid(i, n);
            if (!CodePage::canEncode(c))
                return c;
            i += n - 1;
        }
    }
    return {};
}

} // namespace

void MainWindow::newDocument()
{
    if (!maybeSave())
        return;
    RefreshPause pause(m_previewRefreshTimer);
    m_editor->loadLines(isExtendedMode() ? chatTemplate() : basicTemplate());
    clearTodos();
    m_editor->setModified(false);
    m_currentFile = kUnnamed;
    m_saveAsUtf8 = false;
    resetTodoSnapshot();
    updateTodos();
    m_previewOutdated = true;
}

void MainWindow::open()
{
    if (!maybeSave())
        return;
    const QString path = askOpenPath();
    if (!path.isEmpty())
        openFile(path);
}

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

QString MainWindow::askSavePath()
{
    QFileDialog dialog(this, QStringLiteral("Save..."));
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(fileFilters());
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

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

bool MainWindow::openFile(const QString &path)
{
    m_previewOutdated = false;
    m_previewRefreshTimer->stop();
    // The file is read before anything is cleared, so that a file that
    // cannot be read leaves the current document as it was.
    TextFile::ReadResult read;
    if (QFileInfo::exists(path))
        read = TextFile::read(path);
    if (!read.ok) {
        m_previewOutdated = true;
        reportOpenError(path, QFileInfo::exists(path) ? read.error : QString());
        m_previewRefreshTimer->start();
        return false;
    }
    m_editor->clearAllBookmarks();
    clearTodos();
    openTodos(path + QStringLiteral(".todo"));
    m_editor->loadLines(read.content.lines);
    addRecentFile(path);
    m_currentFile = path;
    resetTodoSnapshot();
    updateTodos();
    m_editor->setModified(false);
    m_saveAsUtf8 = false;
    if (read.content.cutAtNul) {
        QMessageBox::warning(
            this, QStringLiteral("File opened in part"),
            QStringLiteral("The file \"%1\" contains a NUL character. Only the text before it "
                           "was opened; saving the document will write that text alone.")
                .arg(path));
    }
    m_previewRefreshTimer->start();
    m_previewOutdated = true;
    return true;
}

void MainWindow::openRecentFile(const QString &path)
{
    if (maybeSave())
        openFile(path);
}

void MainWindow::openInNewEditor()
{
    const QString path = askOpenPath();
    if (path.isEmpty())
        return;
    addRecentFile(path);
    m_startProcess(QCoreApplication::applicationFilePath(), {path});
}

void MainWindow::newEditor()
{
    m_startProcess(QCoreApplication::applicationFilePath(), {});
}

bool MainWindow::writeDocument(const QString &path)
{
    const QStringList lines = m_editor->documentLines();
    auto encoding = TextFile::Encoding::CodePage;
    const QString lost = firstUnencodable(lines);
    if (!lost.isEmpty()) {
        if (m_saveAsUtf8) {
            encoding = TextFile::Encoding::Utf8;
        } else {
            QMessageBox box(
                QMessageBox::Warning, QStringLiteral("Characters outside the code page"),
                QStringLiteral("The document holds characters that the code page %1 cannot hold, "
                               "for example \"%2\".\n\nSave it in UTF-8 (with a byte-order mark), "
                               "or in %1 with \"?\" in their place?")
                    .arg(CodePage::current(), lost),
                QMessageBox::NoButton, this);
            box.setObjectName(QStringLiteral("EncodingQuestion"));
            QPushButton *utf8 = box.addButton(QStringLiteral("Save as &UTF-8"), QMessageBox::AcceptRole);
            QPushButton *lossy =
                box.addButton(QStringLiteral("Save with \"&?\""), QMessageBox::DestructiveRole);
            box.addButton(QMessageBox::Cancel);
            box.setDefaultButton(utf8);
            box.exec();
            if (box.clickedButton() == utf8) {
                encoding = TextFile::Encoding::Utf8;
                m_saveAsUtf8 = true;
            } else if (box.clickedButton() != lossy) {
                return false;
            }
        }
    }
    QString error;
    if (TextFile::write(path, lines, &error, encoding))
        return true;
    QMessageBox::critical(
        this, QStringLiteral("Error while saving file..."),
        QStringLiteral("The file \"%1\" could not be saved: %2\n\nThe file on disk was left "
                       "as it was, and the document keeps its changes.")
            .arg(path, error));
    return false;
}

bool MainWindow::saveDocument()
{
    updateTodos();
    RefreshPause pause(m_previewRefreshTimer);
    QString target = m_currentFile;
    if (m_currentFile == kUnnamed) {
        target = askSavePath();
        if (target.isEmpty())
            return false;
    }
    if (!writeDocument(target))
        return false;
    saveTodos(target + QStringLiteral(".todo"));
    addRecentFile(target);
    m_currentFile = target;
    m_editor->setModified(false);
    return true;
}

void MainWindow::save()
{
    saveDocument();
    if (!m_editor->hasFocus()) {
        activateWindow();
        m_editor->setFocus();
    }
    m_previewOutdated = true;
}

void MainWindow::saveAs()
{
    const QString remembered = m_currentFile;
    m_currentFile = kUnnamed;
    if (!saveDocument())
        m_currentFile = remembered;
    if (!m_editor->hasFocus()) {
        activateWindow();
        m_editor->setFocus();
    }
    m_previewOutdated = true;
    refreshPreview();
}

bool MainWindow::maybeSave()
{
    RefreshPause pause(m_previewRefreshTimer);
    if (!m_editor->isModified())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("File changed - Save?"),
                    QStringLiteral("Currently opened file [") + fileNamePart(m_currentFile) +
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

void MainWindow::addRecentFile(const QString &path)
{
    m_recent.add(path);
    QString error;
    if (!SettingsStore::writeRecentFiles(m_recent.paths(), &error))
        reportSettingsError(error);
    rebuildRecentMenu();
}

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
        connect(a, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    menu->setEnabled(!paths.isEmpty());
}

void MainWindow::reportSettingsError(const QString &error)
{
    if (m_settingsErrorShown)
        return;
    m_settingsErrorShown = true;
    QMessageBox::warning(this, kAppTitle,
                         error + QStringLiteral("\n\nThe recent files and the settings of this run will not "
                                                "be kept. Your documents are not affected."));
}
