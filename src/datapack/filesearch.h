#pragma once

#include "pagereader.h"
#include "tools/search/searchmatcher.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// What "Find in files" looks for.
struct FileSearchQuery {
    QString text;
    bool regularExpression = false; // a line at a time: ^ and $ are the line's ends
    bool matchCase = false;
    bool wholeWord = false; // occurrences between word breaks, for both kinds
    QString fileNameFilter = QStringLiteral("*.htm;*.html"); // see fileNamePatterns()
};

// The occurrences in one line of a file.
struct LineOccurrences {
    int line = 0; // 1-based
    QString text; // the line, without its break
    QList<std::pair<int, int>> matches; // start and length in text, left to right
};

// The lines of one file that hold occurrences.
struct FileOccurrences {
    QString path;         // absolute
    QString relativePath; // to the folder searched
    std::vector<LineOccurrences> lines;
    int count() const;
};

struct FileProblem {
    QString path;
    QString error;
};

struct FileSearchResult {
    std::vector<FileOccurrences> files; // in path order; only files with occurrences
    std::vector<FileProblem> problems;  // files that could not be read
    int filesSearched = 0;
    bool cancelled = false;
    QString error; // the query cannot run: an invalid regular expression
    int count() const;
};

// Called after each file with the number of files done and their total, from
// the threads that search, one call at a time; answering false stops the run.
using FileProgress = std::function<bool(int done, int total)>;

// The search of "Find in files": every file below a folder whose name matches
// the filter, read as the editor reads a page, searched a line at a time with
// the matchers of the editor's own search, on every core.
class FileSearch
{
public:
    static FileSearchResult search(const QString &folder, const FileSearchQuery &query,
                                   const PageEncoding &encoding = PageEncoding::current(),
                                   const FileProgress &progress = {});
    // The given files only (absolute paths), relative paths taken to folder.
    static FileSearchResult searchFiles(const QStringList &files, const QString &folder,
                                        const FileSearchQuery &query,
                                        const PageEncoding &encoding = PageEncoding::current(),
                                        const FileProgress &progress = {});

    // The editor's matcher for the query; null with *error set when a regular
    // expression is not valid.
    static std::unique_ptr<SearchMatcher> matcherFor(const FileSearchQuery &query, QString *error = nullptr);
    // The occurrences in one line, whole words only when the query asks.
    static QList<LineMatch> lineMatches(const SearchMatcher &matcher, const FileSearchQuery &query,
                                        QStringView line);
};
