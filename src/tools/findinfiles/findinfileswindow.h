#pragma once

#include "datapack/pagereader.h"

#include "datapack/filereplace.h"
#include "datapack/filesearch.h"

#include <QWidget>

#include <functional>
#include <memory>

class BackgroundFileWork;
class FindResultsModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

// "Find in files": searches the files of a folder (a datapack) off the GUI
// thread, shows the occurrences grouped by file, opens one on a double click
// or Enter, replaces them in the files found (never in files with unsaved
// changes in the editor) and undoes the last replacement.
class FindInFilesWindow : public QWidget
{
    Q_OBJECT

public:
    explicit FindInFilesWindow(QWidget *parent = nullptr);
    ~FindInFilesWindow() override;

    QString folder() const;
    void setFolder(const QString &path);
    // Tells whether the editor holds unsaved changes of a file (an absolute
    // path): a replacement leaves such files alone.
    void setUnsavedChangesCheck(std::function<bool(const QString &path)> hasUnsavedChanges);
    // How pages are read: the setting "Text encoding".
    void setEncoding(const PageEncoding &encoding) { m_encoding = encoding; }

    // The keyboard goes to the search field, its text selected; a text given
    // (the editor's selection) takes the field's place first.
    void prepareSearch(const QString &text = QString());

    // The query as the fields give it.
    FileSearchQuery query() const;
    bool isRunning() const;

    // Runs a search with the fields' query over the folder.
    void find();
    void stop();
    void replaceInFiles();
    void undoReplace();

    FindResultsModel *results() const { return m_results; }
    QTreeView *resultsView() const { return m_view; }
    QLabel *statusLabel() const { return m_status; }
    QPlainTextEdit *report() const { return m_report; }

Q_SIGNALS:
    // line is 1-based, column the 1-based column of the line's first occurrence.
    void openRequested(const QString &absolutePath, int line, int column);
    // Files written by a replacement or its undo: open pages of them are to
    // be read again.
    void filesChanged(const QStringList &paths);

private:
    void buildForm();
    void chooseFolder();
    void showFound(FileSearchResult result);
    void showReplaced(FileReplaceResult &result, const QStringList &skipped);
    void showUndone(const ReplaceUndo::Outcome &outcome);
    void setStatus(const QString &text, bool problem = false);
    void showReport(const QString &text);
    bool resultsAreCurrent() const;
    void updateButtons();
    void openAt(const QModelIndex &index);

    QLineEdit *m_folder, *m_search, *m_replace, *m_fileNames;
    QCheckBox *m_regex, *m_matchCase, *m_wholeWord;
    QPushButton *m_find, *m_stop, *m_replaceButton, *m_undoButton;
    QProgressBar *m_progress;
    QLabel *m_status;
    QTreeView *m_view;
    QPlainTextEdit *m_report;
    FindResultsModel *m_results;
    BackgroundFileWork *m_work;

    std::function<bool(const QString &)> m_hasUnsavedChanges;
    // What the results shown were found with; a replacement runs over their
    // files with it, and only while the fields still ask for it.
    FileSearchQuery m_foundQuery;
    QString m_foundFolder;
    bool m_foundAll = false; // the results shown are all there is (not stopped, not replaced since)
    std::shared_ptr<ReplaceUndo> m_undo;
    PageEncoding m_encoding = PageEncoding::current();
};
