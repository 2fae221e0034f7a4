/*
 * Builds the search form and carries searches, replacements and undos from a button to the status
 * line and report. Each of the three checks its input on the GUI thread, hands the slow part with
 * copied values to m_work, and takes up the outcome in a show function back on the GUI thread.
 * m_foundQuery, m_foundFolder and m_foundAll tie the results on view to the search that made them,
 * and a replacement goes ahead only while the fields still match it. The three share one m_work,
 * so only one runs at a time.
 */
#include "findinfileswindow.h"

#include "backgroundfilework.h"
#include "emphasisdelegate.h"
#include "findresultsmodel.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Results with more lines than this open collapsed: laying out every line of
// a search that found half a million would hold the window up.
constexpr int kExpandAllUpTo = 5000;

// The replacement text is no part of a query, so editing it leaves the results usable. A new query
// field that affects the matches has to be compared here too, or a replacement could run on the
// results of a different search.
bool sameQuery(const FileSearchQuery &a, const FileSearchQuery &b)
{
    return a.text == b.text && a.regularExpression == b.regularExpression && a.matchCase == b.matchCase &&
           a.wholeWord == b.wholeWord && a.fileNameFilter == b.fileNameFilter;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString occurrences(int n)
{
    return n == 1 ? QStringLiteral("1 occurrence") : QStringLiteral("%1 occurrences").arg(n);
}

QString filesText(int n)
{
    return n == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(n);
}

} // namespace

FindInFilesWindow::FindInFilesWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_results(new FindResultsModel(this)), m_work(new BackgroundFileWork(this))
{
    setObjectName(QStringLiteral("findInFilesWindow"));
    setWindowTitle(QStringLiteral("Find in files"));
    // m_results and m_work already exist here, because the view takes its model in buildForm() and
    // updateButtons() asks m_work. The widget pointers have no initial value, so nothing may touch
    // them before this call.
    buildForm();
    resize(760, 560);

    connect(m_work, &BackgroundFileWork::progress, this, [this](int done, int total) {
        // A run starts with progress(0, 0), and a range from 0 to 0 makes QProgressBar show a busy
        // bar until a total is known. The maximum goes first because setValue() ignores a value
        // outside the range.
        m_progress->setMaximum(total);
        m_progress->setValue(done);
    });
    connect(m_work, &BackgroundFileWork::runningChanged, this, [this](bool running) {
        m_progress->setVisible(running);
        updateButtons();
    });
    updateButtons();
}

FindInFilesWindow::~FindInFilesWindow() = default;

void FindInFilesWindow::buildForm()
{
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    m_folder = new QLineEdit(this);
    named(m_folder, "findInFilesFolder");
    auto *browse = new QPushButton(QStringLiteral("Browse..."), this);
    named(browse, "findInFilesBrowse");
    m_search = new QLineEdit(this);
    named(m_search, "findInFilesText");
    m_replace = new QLineEdit(this);
    named(m_replace, "findInFilesReplaceText");
    m_fileNames = new QLineEdit(FileSearchQuery().fileNameFilter, this);
    named(m_fileNames, "findInFilesFileNames");
    m_fileNames->setToolTip(
        QStringLiteral("File names to search, separated by ';' or blanks (\"*.htm;*.html\")"));
    m_regex = new QCheckBox(QStringLiteral("Regular e&xpression"), this);
    named(m_regex, "findInFilesRegex");
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    named(m_matchCase, "findInFilesMatchCase");
    m_wholeWord = new QCheckBox(QStringLiteral("&Whole word"), this);
    named(m_wholeWord, "findInFilesWholeWord");

    m_find = new QPushButton(QStringLiteral("&Find"), this);
    named(m_find, "findInFilesFind");
    m_find->setDefault(true);
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    named(m_stop, "findInFilesStop");
    m_replaceButton = new QPushButton(QStringLiteral("&Replace in files"), this);
    named(m_replaceButton, "findInFilesReplace");
    m_undoButton = new QPushButton(QStringLiteral("&Undo replace in files"), this);
    named(m_undoButton, "findInFilesUndo");
    m_progress = new QProgressBar(this);
    named(m_progress, "findInFilesProgress");
    m_progress->setVisible(false);
    m_status = new QLabel(this);
    named(m_status, "findInFilesStatus");
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_view = new QTreeView(this);
    named(m_view, "findInFilesResults");
    m_view->setModel(m_results);
    m_view->setHeaderHidden(true);
    m_view->setUniformRowHeights(true);
    m_view->setItemDelegate(new EmphasisDelegate(FindResultsModel::kEmphasisRole, m_view));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_report = new QPlainTextEdit(this);
    named(m_report, "findInFilesReport");
    m_report->setReadOnly(true);
    m_report->setVisible(false);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    auto *form = new QFormLayout;
    auto *folderLabel = new QLabel(QStringLiteral("F&older:"), this);
    folderLabel->setBuddy(m_folder);
    form->addRow(folderLabel, folderRow);
    form->addRow(QStringLiteral("Fi&nd what:"), m_search);
    form->addRow(QStringLiteral("Re&place with:"), m_replace);
    form->addRow(QStringLiteral("File n&ames:"), m_fileNames);
    auto *options = new QHBoxLayout;
    options->addWidget(m_regex);
    options->addWidget(m_matchCase);
    options->addWidget(m_wholeWord);
    options->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_find);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_replaceButton);
    buttons->addWidget(m_undoButton);
    buttons->addWidget(m_progress, 1);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_view);
    split->addWidget(m_report);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(options);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    layout->addWidget(split, 1);

    connect(browse, &QPushButton::clicked, this, &FindInFilesWindow::chooseFolder);
    connect(m_find, &QPushButton::clicked, this, &FindInFilesWindow::find);
    // Enter in any field searches, as the default button says; replacing
    // takes its own button.
    for (QLineEdit *field : {m_folder, m_search, m_replace, m_fileNames})
        connect(field, &QLineEdit::returnPressed, this, &FindInFilesWindow::find);
    connect(m_stop, &QPushButton::clicked, this, &FindInFilesWindow::stop);
    connect(m_replaceButton, &QPushButton::clicked, this, &FindInFilesWindow::replaceInFiles);
    connect(m_undoButton, &QPushButton::clicked, this, &FindInFilesWindow::undoReplace);
    connect(m_view, &QTreeView::activated, this, &FindInFilesWindow::openAt);
    // textEdited comes from the user's typing only, not from setText(), which is why setFolder()
    // calls updateButtons() itself. The replacement field is left out because its text does not
    // decide whether the results still match.
    for (QLineEdit *field : {m_folder, m_search, m_fileNames})
        connect(field, &QLineEdit::textEdited, this, &FindInFilesWindow::updateButtons);
    for (QCheckBox *box : {m_regex, m_matchCase, m_wholeWord})
        connect(box, &QCheckBox::toggled, this, &FindInFilesWindow::updateButtons);
}

QString FindInFilesWindow::folder() const
{
    // Blanks around the path are dropped both for searching and for comparing with m_foundFolder,
    // so a trailing blank typed after a search does not make the results stale.
    return m_folder->text().trimmed();
}

void FindInFilesWindow::setFolder(const QString &path)
{
    m_folder->setText(native(path));
    updateButtons();
}

void FindInFilesWindow::setUnsavedChangesCheck(std::function<bool(const QString &)> hasUnsavedChanges)
{
    m_hasUnsavedChanges = std::move(hasUnsavedChanges);
}

void FindInFilesWindow::prepareSearch(const QString &text)
{
    if (!text.isEmpty())
        m_search->setText(text);
    m_search->setFocus();
    m_search->selectAll();
}

FileSearchQuery FindInFilesWindow::query() const
{
    FileSearchQuery query;
    query.text = m_search->text();
    query.regularExpression = m_regex->isChecked();
    query.matchCase = m_matchCase->isChecked();
    query.wholeWord = m_wholeWord->isChecked();
    query.fileNameFilter = m_fileNames->text();
    return query;
}

bool FindInFilesWindow::isRunning() const
{
    return m_work->isRunning();
}

void FindInFilesWindow::chooseFolder()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Find in files"), folder());
    if (!chosen.isEmpty())
        setFolder(chosen);
}

// Compares values instead of tracking edits: after a finished search for "fox", typing "foxes"
// makes this false, and restoring "fox" makes it true again without a new search. While m_foundAll
// is false, no field value makes it true.
bool FindInFilesWindow::resultsAreCurrent() const
{
    return m_foundAll && sameQuery(query(), m_foundQuery) && folder() == m_foundFolder;
}

void FindInFilesWindow::updateButtons()
{
    const bool running = m_work->isRunning();
    m_find->setEnabled(!running);
    m_stop->setEnabled(m_work->canStop());
    const bool current = resultsAreCurrent();
    m_replaceButton->setEnabled(!running && current && !m_results->files().empty());
    m_replaceButton->setToolTip(
        current || m_results->files().empty()
            ? QString()
            : QStringLiteral("The search changed since the last Find: find again first"));
    m_undoButton->setEnabled(!running && m_undo && !m_undo->isEmpty());
}

void FindInFilesWindow::setStatus(const QString &text, bool problem)
{
    m_status->setText(text);
    m_status->setStyleSheet(problem ? QStringLiteral("color: #b00000;") : QString());
}

void FindInFilesWindow::showReport(const QString &text)
{
    m_report->setPlainText(text);
    m_report->setVisible(!text.isEmpty());
}

void FindInFilesWindow::find()
{
    if (m_work->isRunning())
        return;
    const FileSearchQuery query = this->query();
    const QString folder = this->folder();
    // Each check returns before anything is cleared, so a wrong input changes only the status line
    // and the earlier results stay in the list.
    if (query.text.isEmpty()) {
        setStatus(QStringLiteral("Type the text to find."), true);
        return;
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        setStatus(folder.isEmpty() ? QStringLiteral("Choose the folder to search.")
                                   : QStringLiteral("The folder \"%1\" does not exist.").arg(native(folder)),
                  true);
        return;
    }
    QString error;
    if (!FileSearch::matcherFor(query, &error)) {
        setStatus(error, true);
        return;
    }
    // The list is emptied and m_foundAll dropped before the run, so a search that ends in an error
    // leaves nothing that could be replaced.
    m_results->clear();
    m_foundAll = false;
    showReport({});
    setStatus(QStringLiteral("Searching..."));
    // std::function needs a copyable callable and both callables must reach one result, hence the
    // shared pointer. The GUI thread reads it only after the worker has finished, so it needs no
    // lock.
    auto result = std::make_shared<FileSearchResult>();
    // The work captures copies and not the window, as widgets may be used only on the GUI thread.
    // Edits to the fields during the search change neither the run nor the query and folder
    // recorded for it.
    m_work->start(
        [result, folder, query, encoding = m_encoding](const FileProgress &progress) {
            *result = FileSearch::search(folder, query, encoding, progress);
        },
        [this, result, folder, query] {
            m_foundQuery = query;
            m_foundFolder = folder;
            showFound(std::move(*result));
        });
}

// Only sets a flag; the run ends when the work next reports progress and acts on the answer. The
// finished handler still runs then, and a result marked as cancelled is shown with "Stopped: " in
// front.
void FindInFilesWindow::stop()
{
    m_work->stop();
}

void FindInFilesWindow::showFound(FileSearchResult result)
{
    if (!result.error.isEmpty()) {
        setStatus(result.error, true);
        return;
    }
    // Both numbers are taken before result.files is moved into the model below. Three occurrences
    // in two of ten files read "3 occurrences in 2 files (10 files searched).", and one unreadable
    // file adds " 1 file could not be read."
    const int count = result.count();
    const int fileCount = int(result.files.size());
    QString status = count == 0 ? QStringLiteral("Nothing found")
                                : QStringLiteral("%1 in %2").arg(occurrences(count), filesText(fileCount));
    status += QStringLiteral(" (%1 searched).").arg(filesText(result.filesSearched));
    if (result.cancelled)
        status = QStringLiteral("Stopped: ") + status;
    QStringList problems;
    for (const FileProblem &problem : result.problems)
        problems.append(QStringLiteral("%1: %2").arg(native(problem.path), problem.error));
    if (!problems.isEmpty())
        status += QStringLiteral(" %1 could not be read.").arg(filesText(int(problems.size())));
    setStatus(status);
    showReport(problems.join(u'\n'));
    m_results->setFiles(std::move(result.files));
    // A stopped search found only part: replacing would miss the rest.
    m_foundAll = !result.cancelled;
    // The limit itself still expands: 5000 line rows open, 5001 stay collapsed. This has to follow
    // setFiles(), whose model reset drops the view's expanded rows.
    if (m_results->lineRowCount() <= kExpandAllUpTo)
        m_view->expandAll();
    if (m_results->rowCount() > 0)
        m_view->setCurrentIndex(m_results->index(0, 0));
    // runningChanged(false) updated the buttons before this handler ran, when m_foundAll was still
    // false; without this call Replace would stay disabled.
    updateButtons();
}

void FindInFilesWindow::openAt(const QModelIndex &index)
{
    // For a file's own row locationAt() returns a default Location, so isValid() decides whether
    // anything is requested.
    const FindResultsModel::Location location = m_results->locationAt(index);
    if (location.isValid())
        Q_EMIT openRequested(location.path, location.line, location.column);
}

void FindInFilesWindow::replaceInFiles()
{
    if (m_work->isRunning() || !resultsAreCurrent() || m_results->files().empty())
        return;
    QStringList files, skipped;
    int count = 0;
    // The callback is optional; without one no file is skipped. Skipped files count neither as
    // files nor as occurrences: with 4, 2 and 1 occurrences in three files and the second unsaved,
    // the question is about 5 occurrences in 2 files.
    for (const FileOccurrences &file : m_results->files()) {
        if (m_hasUnsavedChanges && m_hasUnsavedChanges(file.path)) {
            skipped.append(file.path);
            continue;
        }
        files.append(file.path);
        count += file.count();
    }
    QString skippedText;
    for (const QString &path : skipped)
        skippedText += QStringLiteral("\n%1: has unsaved changes in the editor").arg(native(path));
    if (files.isEmpty()) {
        QMessageBox::information(
            this, QStringLiteral("Replace in files"),
            QStringLiteral("Nothing was replaced: every file found has unsaved changes in "
                           "the editor. Save them or close them first.%1")
                .arg(skippedText));
        return;
    }
    QString question = QStringLiteral("Replace %1 in %2 with \"%3\"?")
                           .arg(occurrences(count), filesText(int(files.size())), m_replace->text());
    if (!skipped.isEmpty())
        question += QStringLiteral("\n\nThese files are left alone:") + skippedText;
    // Cancel is the default, so pressing Enter by habit changes no file.
    if (QMessageBox::question(this, QStringLiteral("Replace in files"), question,
                              QMessageBox::Yes | QMessageBox::Cancel,
                              QMessageBox::Cancel) != QMessageBox::Yes)
        return;

    // The replacement gets the query behind the list and the listed files that were not skipped,
    // so a file added to the folder since the search is left out.
    const FileSearchQuery query = m_foundQuery;
    const QString replaceText = m_replace->text();
    auto result = std::make_shared<FileReplaceResult>();
    setStatus(QStringLiteral("Replacing..."));
    m_work->start(
        [result, files, query, replaceText, encoding = m_encoding](const FileProgress &progress) {
            *result = FileReplace::replace(files, query, replaceText, encoding, progress);
        },
        [this, result, skipped] { showReplaced(*result, skipped); });
}

void FindInFilesWindow::showReplaced(FileReplaceResult &result, const QStringList &skipped)
{
    // What was found is gone or moved: the lines shown no longer hold.
    m_results->clear();
    m_foundAll = false;
    QStringList lines, changed;
    for (const FileReplaceResult::Changed &file : result.changed) {
        lines.append(QStringLiteral("%1: %2 replaced").arg(native(file.path), occurrences(file.count)));
        changed.append(file.path);
    }
    for (const FileProblem &problem : result.problems)
        lines.append(QStringLiteral("%1: not changed: %2").arg(native(problem.path), problem.error));
    for (const QString &path : skipped)
        lines.append(QStringLiteral("%1: not changed: has unsaved changes in the editor").arg(native(path)));
    // An error text takes the place of the count. Otherwise 5 occurrences in 2 files with one file
    // skipped give "Replaced 5 occurrences in 2 files. 1 file left unchanged.", in red because a
    // file was left alone.
    QString status = !result.error.isEmpty()
                         ? result.error
                         : QStringLiteral("Replaced %1 in %2.")
                               .arg(occurrences(result.count()), filesText(int(result.changed.size())));
    if (result.cancelled)
        status = QStringLiteral("Stopped: ") + status;
    const int leftAlone = int(result.problems.size() + skipped.size());
    if (leftAlone > 0)
        status += QStringLiteral(" %1 left unchanged.").arg(filesText(leftAlone));
    setStatus(status, !result.error.isEmpty() || leftAlone > 0);
    showReport(lines.join(u'\n'));
    // Takes the place of the earlier undo data, so only the latest replacement can be undone. The
    // move is why result comes in as a non-const reference.
    m_undo = std::make_shared<ReplaceUndo>(std::move(result.undo));
    updateButtons();
    if (!changed.isEmpty())
        Q_EMIT filesChanged(changed);
}

void FindInFilesWindow::undoReplace()
{
    if (m_work->isRunning() || !m_undo || m_undo->isEmpty())
        return;
    // Moving leaves m_undo null, so the same undo cannot be started twice and the Undo button goes
    // off as the run starts. The work's callable then holds the data.
    auto undo = std::move(m_undo);
    auto outcome = std::make_shared<ReplaceUndo::Outcome>();
    setStatus(QStringLiteral("Undoing the replacement..."));
    // The work ignores its progress callback and so cannot be stopped: canStop false keeps the
    // Stop button disabled, and the bar stays busy because no total is reported.
    m_work->start([undo, outcome](const FileProgress &) { *outcome = undo->undo(); },
                  [this, outcome] { showUndone(*outcome); }, false);
}

void FindInFilesWindow::showUndone(const ReplaceUndo::Outcome &outcome)
{
    QStringList lines;
    for (const QString &path : outcome.restored)
        lines.append(QStringLiteral("%1: restored").arg(native(path)));
    for (const QString &path : outcome.changedSince)
        lines.append(QStringLiteral("%1: left alone: changed since the replacement").arg(native(path)));
    for (const FileProblem &problem : outcome.failed)
        lines.append(QStringLiteral("%1: not restored: %2").arg(native(problem.path), problem.error));
    // Both kinds of unrestored file count together: 3 restored, 1 changed since and 1 failed give
    // "Restored 3 files. 2 files left alone."
    const int leftAlone = int(outcome.changedSince.size() + outcome.failed.size());
    QString status = QStringLiteral("Restored %1.").arg(filesText(int(outcome.restored.size())));
    if (leftAlone > 0)
        status += QStringLiteral(" %1 left alone.").arg(filesText(leftAlone));
    setStatus(status, leftAlone > 0);
    showReport(lines.join(u'\n'));
    updateButtons();
    if (!outcome.restored.isEmpty())
        Q_EMIT filesChanged(outcome.restored);
}
