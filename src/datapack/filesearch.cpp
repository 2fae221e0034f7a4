/*
 * Searches files for a query and gathers the lines that hold it. search() lists a folder and hands
 * the files to searchFiles(), which tests the query once, has searchOne() fill one job per file on
 * several threads, then joins the jobs in the order of the file list. matcherFor() picks the
 * matcher and lineMatches() adds the whole-word rule for regular expressions, so a caller that
 * needs whole words must go through both with the same query.
 */
#include "filesearch.h"

#include "allcores.h"

#include "datapack/fileprefilter.h"
#include "datapack/pagelisting.h"
#include "datapack/textlines.h"
#include "text/textfile.h"
#include "tools/search/wordbreak.h"

#include <QDir>
#include <algorithm>
#include <atomic>

int FileOccurrences::count() const
{
    int n = 0;
    for (const LineOccurrences &line : lines)
        n += int(line.matches.size());
    return n;
}

int FileSearchResult::count() const
{
    int n = 0;
    for (const FileOccurrences &file : files)
        n += file.count();
    return n;
}

std::unique_ptr<SearchMatcher> FileSearch::matcherFor(const FileSearchQuery &query, QString *error)
{
    if (!query.regularExpression)
        return std::make_unique<PlainMatcher>(query.text, query.matchCase, query.wholeWord);
    auto regex = std::make_unique<RegexMatcher>(query.text, query.matchCase);
    if (!regex->isValid()) {
        // The two-argument arg() fills both places in one pass, so a query that itself contains %2
        // is shown as typed.
        if (error)
            *error = QStringLiteral("The regular expression \"%1\" is not valid: %2.")
                         .arg(query.text, regex->errorString());
        return nullptr;
    }
    return regex;
}

QList<LineMatch> FileSearch::lineMatches(const SearchMatcher &matcher, const FileSearchQuery &query,
                                         QStringView line)
{
    QList<LineMatch> matches = matcher.findAll(line);
    // The plain matcher tests whole words itself; a regular expression's
    // occurrences are held to the same word breaks here.
    if (query.regularExpression && query.wholeWord) {
        // The ends of the line count as breaks, so a neighbouring character is read only where
        // there is one. Empty occurrences, which x* can give, are no words and go too.
        matches.removeIf([line](const LineMatch &m) {
            return m.length == 0 || (m.start > 0 && !isWordBreakChar(line[m.start - 1])) ||
                   (m.end() < line.size() && !isWordBreakChar(line[m.end()]));
        });
    }
    return matches;
}

namespace {

QString relativeTo(const QString &folder, const QString &path)
{
    return folder.isEmpty() ? path : QDir(folder).relativeFilePath(path);
}

struct FileJob {
    FileOccurrences found;
    QString error;
};

void searchOne(const QString &path, const FileSearchQuery &query, const SearchMatcher &matcher,
               const FilePrefilter &prefilter, const PageEncoding &encoding, FileJob &job)
{
    QByteArray bytes;
    if (!TextFile::readBytes(path, &bytes, &job.error)) {
        // searchFiles() knows a failure only by a non-empty error, so a text is supplied when the
        // reader gives none.
        if (job.error.isEmpty())
            job.error = QStringLiteral("It could not be read.");
        return;
    }
    // A refusal here spares the decoding. Passing this test or the next proves nothing: the
    // matcher decides line by line below.
    if (!prefilter.bytesMayMatch(bytes))
        return;
    const DocumentCodec::Decoded page = DocumentCodec::decode(bytes, encoding.preferred, encoding.fallbackCodePage);
    if (!prefilter.textMayMatch(page.text))
        return;
    job.found.path = path;
    TextLines lines(page.text);
    QStringView line, lineBreak;
    // The number also goes up for lines without occurrences, because continue still runs the
    // increment.
    for (int number = 1; lines.next(&line, &lineBreak); ++number) {
        const QList<LineMatch> matches = FileSearch::lineMatches(matcher, query, line);
        if (matches.isEmpty())
            continue;
        LineOccurrences occurrences;
        occurrences.line = number;
        // The view points into page.text, which ends with this call, so the line is copied.
        occurrences.text = line.toString();
        for (const LineMatch &m : matches)
            occurrences.matches.append({m.start, m.length});
        job.found.lines.push_back(std::move(occurrences));
    }
}

} // namespace

FileSearchResult FileSearch::search(const QString &folder, const FileSearchQuery &query,
                                    const PageEncoding &encoding, const FileProgress &progress)
{
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    return searchFiles(listFolderFiles(root, fileNamePatterns(query.fileNameFilter)), root, query, encoding,
                       progress);
}

FileSearchResult FileSearch::searchFiles(const QStringList &files, const QString &folder,
                                         const FileSearchQuery &query, const PageEncoding &encoding,
                                         const FileProgress &progress)
{
    FileSearchResult result;
    if (query.text.isEmpty())
        return result;
    // Made only to test the query and fill the error; the threads make their own from the same
    // query below.
    if (!matcherFor(query, &result.error))
        return result;
    const FilePrefilter prefilter(query);

    const int total = int(files.size());
    // One slot per file, sized before the threads start: each call writes its own slot, so the
    // jobs need no lock.
    std::vector<FileJob> jobs(files.size());
    std::atomic<int> searched{0};
    const bool stopped = runOnAllCores(
        total,
        [&] {
            // A matcher of its own in each thread: a regular expression
            // compiles itself on first use.
            return [&, matcher = std::shared_ptr<SearchMatcher>(matcherFor(query))](int i) {
                searchOne(files[i], query, *matcher, prefilter, encoding, jobs[size_t(i)]);
                ++searched;
            };
        },
        progress);

    result.cancelled = stopped;
    result.filesSearched = searched;
    // Joining by index makes the order independent of the threads: with occurrences in the first
    // and third file, the first is listed first even if it was finished last. A file not reached
    // after a stop has an empty job and adds nothing.
    for (size_t i = 0; i < jobs.size(); ++i) {
        FileJob &job = jobs[i];
        if (!job.error.isEmpty())
            result.problems.push_back({files[qsizetype(i)], job.error});
        if (job.found.lines.empty())
            continue;
        job.found.relativePath = relativeTo(folder, job.found.path);
        result.files.push_back(std::move(job.found));
    }
    return result;
}
