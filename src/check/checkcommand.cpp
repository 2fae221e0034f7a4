#include "checkcommand.h"
#include "check/pagecheck.h"
#include "dialect/texturecatalog.h"
#include "text/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const char kUsage[] = "Usage: dravik-devtools --check [--textures FOLDER] PATH...\n";

void printError(const QString &text)
{
    const QByteArray bytes = (text + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

struct PageJob {
    QString shownPath; // as the user named it, for the output
    QString path;
    QByteArray output;
    bool hasError = false;
    bool unreadable = false;
    int counts[3] = {0, 0, 0};
};

// The files to check for one argument, in name order below a folder.
bool collectFiles(const QString &argument, std::vector<PageJob> &jobs, QSet<QString> &seen)
{
    const QFileInfo info(argument);
    if (!info.exists()) {
        printError(u"dravik-devtools: cannot read %1: no such file or folder"_s.arg(argument));
        return false;
    }
    QStringList files;
    if (info.isDir()) {
        if (!info.isReadable()) {
            printError(u"dravik-devtools: cannot read the folder %1"_s.arg(argument));
            return false;
        }
        QDirIterator it(argument, {u"*.htm"_s, u"*.html"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        files.sort();
    } else {
        files.append(argument);
    }
    for (const QString &file : files) {
        const QString absolute = QFileInfo(file).absoluteFilePath();
        if (seen.contains(absolute))
            continue;
        seen.insert(absolute);
        PageJob job;
        job.shownPath = QDir::toNativeSeparators(file);
        job.path = absolute;
        jobs.push_back(std::move(job));
    }
    return true;
}

void checkOne(PageJob &job, const TextureCatalog &textures)
{
    const TextFile::ReadResult read = TextFile::read(job.path);
    if (!read.ok) {
        job.unreadable = true;
        job.output =
            (u"dravik-devtools: cannot read %1: %2\n"_s.arg(job.shownPath, read.error)).toLocal8Bit();
        return;
    }
    CheckOptions options;
    options.pageKind = Dialect::pageKindForPath(job.path);
    options.textures = &textures;
    const PageCheckResult result = checkPage(read.content.lines, options);
    if (result.findings.isEmpty())
        return;
    const QByteArray file = job.shownPath.toLocal8Bit();
    for (const Finding &finding : result.findings) {
        job.output += file;
        job.output += ':';
        job.output += QByteArray::number(finding.line);
        job.output += ':';
        job.output += QByteArray::number(finding.column);
        job.output += ": ";
        job.output +=
            QByteArray(severityName(finding.severity).data(), severityName(finding.severity).size());
        job.output += ": ";
        job.output += finding.message.toLocal8Bit();
        job.output += " [";
        job.output += QByteArray(finding.rule.data(), finding.rule.size());
        job.output += "]\n";
        ++job.counts[int(finding.severity)];
        if (finding.severity == Severity::Error)
            job.hasError = true;
    }
}

} // namespace

int runCheckCommand(const QStringList &arguments, const QString &imgFolder)
{
    QStringList paths;
    QString texturesFolder;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == "--textures"_L1) {
            if (i + 1 >= arguments.size()) {
                printError(u"dravik-devtools: --textures needs a folder"_s);
                std::fputs(kUsage, stderr);
                return 2;
            }
            texturesFolder = arguments[++i];
            if (!QFileInfo(texturesFolder).isDir()) {
                printError(u"dravik-devtools: cannot read the textures folder %1"_s.arg(texturesFolder));
                return 2;
            }
        } else if (argument.startsWith(u'-') && argument.size() > 1) {
            printError(u"dravik-devtools: unknown option %1"_s.arg(argument));
            std::fputs(kUsage, stderr);
            return 2;
        } else {
            paths.append(argument);
        }
    }
    if (paths.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    std::vector<PageJob> jobs;
    QSet<QString> seen;
    for (const QString &path : paths) {
        if (!collectFiles(path, jobs, seen))
            return 2;
    }

    TextureCatalog textures;
    textures.addFolder(imgFolder);
    if (!texturesFolder.isEmpty()) {
        textures.addFolder(texturesFolder);
        textures.setComplete(true);
    }

    // Both cores: each thread takes the next page until none is left.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            checkOne(jobs[i], textures);
    };
    const unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads && t < jobs.size(); ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &thread : pool)
        thread.join();

    bool anyError = false, anyUnreadable = false;
    int counts[3] = {0, 0, 0};
    for (const PageJob &job : jobs) {
        std::fwrite(job.output.constData(), 1, size_t(job.output.size()), job.unreadable ? stderr : stdout);
        anyError = anyError || job.hasError;
        anyUnreadable = anyUnreadable || job.unreadable;
        for (int s = 0; s < 3; ++s)
            counts[s] += job.counts[s];
    }
    std::fflush(stdout);
    printError(u"%1 pages checked: %2 errors, %3 warnings, %4 notes"_s.arg(
        QString::number(jobs.size()), QString::number(counts[0]), QString::number(counts[1]),
        QString::number(counts[2])));
    if (anyUnreadable)
        return 2;
    return anyError ? 1 : 0;
}
