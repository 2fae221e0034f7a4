#include "checkcommand.h"
#include "check/checkarguments.h"
#include "check/checkconfig.h"
#include "check/clienttexturenames.h"
#include "check/jsonformat.h"
#include "check/pagecheck.h"
#include "check/sarifformat.h"
#include "check/textformat.h"
#include "dialect/pagefiles.h"
#include "client/clientfinder.h"
#include "dialect/texturecatalog.h"
#include "text/codepage.h"
#include "text/pagefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// "1 note", "2 notes".
QString counted(qsizetype count, const char *one, const char *many)
{
    return QString::number(count) + u' ' + QLatin1StringView(count == 1 ? one : many);
}

const char kUsage[] = "Usage: dravik-devtools --check [--client DIR] [--textures DIR] [--code-page NAME] PATH...\n"
                      "Try 'dravik-devtools --help' for the other options.\n";

void printError(const QString &text)
{
    const QByteArray bytes = (text + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

void write(std::FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

struct PageJob {
    QString path;
    const FindingSelection *selection = nullptr;
    QByteArray output;       // the text format, or why the page could not be read
    bool unreadable = false; // never read: output says why
    int counts[3] = {0, 0, 0};
};

// What the command found to check, and what it could not.
struct PageList {
    std::vector<PageJob> jobs;
    std::vector<PageFindings> pages; // a page for each job, in the same order
    QSet<QString> seen;
    bool anyMissing = false;
    QHash<const CheckConfig *, const FindingSelection *> selections;
    std::vector<std::unique_ptr<FindingSelection>> ownedSelections;
    std::vector<std::shared_ptr<const CheckConfig>> configs;
};

class PageCollector
{
public:
    PageCollector(PageList &list, const FindingSelection &selection) : m_list(list), m_selection(selection) {}

    // The pages of one argument, in name order below a folder.
    void collect(const QString &argument)
    {
        const QFileInfo info(argument);
        if (!info.exists()) {
            printError(u"dravik-devtools: cannot read %1: no such file or folder"_s.arg(argument));
            m_list.anyMissing = true;
            return;
        }
        if (!info.isDir()) {
            add(argument, info);
            return;
        }
        if (!info.isReadable()) {
            printError(u"dravik-devtools: cannot read the folder %1"_s.arg(argument));
            m_list.anyMissing = true;
            return;
        }
        // System files too: a FIFO or socket with a page's name is reported,
        // not passed over.
        // The iterator's own file information: the listing already knows
        // each entry's type, so no page is looked at twice.
        std::vector<std::pair<QString, QFileInfo>> files;
        QDirIterator it(argument, {u"*.htm"_s, u"*.html"_s}, QDir::Files | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFileInfo info = it.nextFileInfo();
            QString path = info.filePath();
            files.emplace_back(std::move(path), std::move(info));
        }
        std::sort(files.begin(), files.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[path, file] : files)
            add(path, file);
    }

private:
    void add(const QString &file, const QFileInfo &info)
    {
        const QString absolute = info.absoluteFilePath();
        if (m_list.seen.contains(absolute))
            return;
        m_list.seen.insert(absolute);
        PageJob job;
        job.path = absolute;
        PageFindings page;
        page.file = QDir::toNativeSeparators(file);
        if (!info.isFile()) {
            // Never opened: reading a FIFO would wait for a writer.
            job.unreadable = true;
            job.output = (u"dravik-devtools: cannot read %1: %2\n"_s.arg(
                              page.file, info.exists() ? u"not a regular file"_s : u"broken link"_s))
                             .toLocal8Bit();
        } else {
            // Pages come folder by folder: the previous page's answer holds
            // until the folder changes.
            const QString folder = absolute.left(absolute.lastIndexOf(u'/'));
            if (folder != m_lastFolder) {
                m_lastFolder = folder;
                m_lastSelection = selectionFor(folder);
            }
            job.selection = m_lastSelection;
        }
        m_list.jobs.push_back(std::move(job));
        m_list.pages.push_back(std::move(page));
    }

    // The command line's selection with the folder's .dravikcheck added.
    const FindingSelection *selectionFor(const QString &folder)
    {
        const std::shared_ptr<const CheckConfig> config = m_configs.configFor(folder);
        if (!config)
            return &m_selection;
        const auto known = m_list.selections.constFind(config.get());
        if (known != m_list.selections.cend())
            return *known;
        for (const QString &problem : config->problems)
            printError(u"dravik-devtools: "_s + problem);
        m_list.anyMissing = m_list.anyMissing || !config->problems.isEmpty();
        auto selection = std::make_unique<FindingSelection>(config->applyTo(m_selection));
        const FindingSelection *result = selection.get();
        m_list.selections.insert(config.get(), result);
        m_list.ownedSelections.push_back(std::move(selection));
        m_list.configs.push_back(config);
        return result;
    }

    PageList &m_list;
    const FindingSelection &m_selection;
    CheckConfigFinder m_configs;
    QString m_lastFolder;
    const FindingSelection *m_lastSelection = nullptr;
};

struct JobSettings {
    const TextureCatalog *textures;
    const PageFiles *files;
    int maxPerFile;
    bool text;
    bool colour;
};

void checkOne(PageJob &job, PageFindings &page, const JobSettings &settings)
{
    if (job.unreadable)
        return;
    const PageFile::ReadResult read = PageFile::read(job.path);
    const QString problem = read.ok ? read.content.problemText() : read.error;
    if (!problem.isEmpty()) {
        job.unreadable = true;
        job.output = (u"dravik-devtools: cannot read %1: %2\n"_s.arg(page.file, problem)).toLocal8Bit();
        return;
    }
    const PageText text = read.content.page();
    CheckOptions options;
    options.pageKind = Dialect::pageKindForPath(job.path);
    options.textures = settings.textures;
    options.file = job.path;
    options.files = settings.files;
    page.findings = checkPageAsSelected(text, options, *job.selection).findings;
    if (page.findings.isEmpty())
        return;
    for (const Finding &finding : std::as_const(page.findings))
        ++job.counts[int(finding.severity)];
    if (settings.maxPerFile > 0 && page.findings.size() > settings.maxPerFile) {
        page.leftOut = int(page.findings.size()) - settings.maxPerFile;
        page.findings.resize(settings.maxPerFile);
    }
    if (settings.text)
        job.output = textFindings(page, settings.colour);
}

bool useColour(CheckArguments::Colour colour)
{
    switch (colour) {
    case CheckArguments::Colour::Always:
        return true;
    case CheckArguments::Colour::Never:
        return false;
    case CheckArguments::Colour::Auto:
        break;
    }
    return isatty(fileno(stdout)) && !qEnvironmentVariableIsSet("NO_COLOR");
}

} // namespace

int runCheckCommand(const QStringList &arguments, const QString &imgFolder)
{
    const CheckArguments parsed = parseCheckArguments(arguments);
    if (!parsed.error.isEmpty()) {
        printError(u"dravik-devtools: "_s + parsed.error);
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!parsed.texturesFolder.isEmpty() && !QFileInfo(parsed.texturesFolder).isDir()) {
        printError(u"dravik-devtools: cannot read the textures folder %1"_s.arg(parsed.texturesFolder));
        return 2;
    }
    QString clientFolder;
    if (!parsed.clientFolder.isEmpty()) {
        clientFolder = ClientFinder::clientFolderFor(parsed.clientFolder);
        if (clientFolder.isEmpty()) {
            printError(
                u"dravik-devtools: %1 is no game client folder (it has no system and systextures folders)"_s
                    .arg(parsed.clientFolder));
            return 2;
        }
    }
    if (parsed.paths.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!parsed.codePage.isEmpty())
        CodePage::setCurrent(parsed.codePage);

    PageList list;
    PageCollector collector(list, parsed.selection);
    for (const QString &path : parsed.paths)
        collector.collect(path);

    TextureCatalog textures;
    textures.setShippedFolder(imgFolder);
    textures.setTexturesFolder(parsed.texturesFolder);
    std::shared_ptr<const ClientFiles> client;
    if (!clientFolder.isEmpty()) {
        client = std::make_shared<const ClientFiles>(clientFolder);
        textures.setClient(std::make_shared<const ClientTextureNames>(client));
    }
    const bool text = parsed.format == CheckArguments::Format::Text;
    // The pages' links are looked for in folders that each one lists once.
    const PageFiles files;
    const JobSettings settings{&textures, &files, parsed.maxPerFile, text, text && useColour(parsed.colour)};

    // Both cores: each thread takes the next page until none is left.
    std::vector<PageJob> &jobs = list.jobs;
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            checkOne(jobs[i], list.pages[i], settings);
    };
    const unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads && t < jobs.size(); ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &thread : pool)
        thread.join();

    // Client files that could not be read: the names in them went unchecked.
    if (client) {
        for (const QString &problem : client->problems())
            printError(u"dravik-devtools: "_s + problem);
    }

    int unreadable = 0;
    int counts[3] = {0, 0, 0};
    for (size_t i = 0; i < jobs.size(); ++i) {
        const PageJob &job = jobs[i];
        if (job.unreadable) {
            ++unreadable;
            write(stderr, job.output);
            continue;
        }
        if (text)
            write(stdout, job.output);
        else if (list.pages[i].leftOut > 0)
            printError(leftOutText(list.pages[i].leftOut, list.pages[i].file));
        for (int s = 0; s < 3; ++s)
            counts[s] += job.counts[s];
    }
    if (parsed.format == CheckArguments::Format::Json)
        write(stdout, jsonFindings(list.pages));
    else if (parsed.format == CheckArguments::Format::Sarif)
        write(stdout, sarifLog(list.pages, QStringLiteral(DRAVIK_VERSION)));
    std::fflush(stdout);

    const QString pages = counted(qsizetype(jobs.size()) - unreadable, "page", "pages") + u" checked"_s;
    const QString checked =
        unreadable ? u"%1, %2 could not be read"_s.arg(pages, QString::number(unreadable)) : pages;
    printError(u"%1: %2, %3, %4"_s.arg(checked, counted(counts[0], "error", "errors"),
                                        counted(counts[1], "warning", "warnings"), counted(counts[2], "note", "notes")));
    if (unreadable || list.anyMissing)
        return 2;
    if (counts[0] > 0)
        return 1;
    if (parsed.maxWarnings >= 0 && counts[1] > parsed.maxWarnings) {
        printError(u"dravik-devtools: %1 warnings, more than --max-warnings %2"_s.arg(
            QString::number(counts[1]), QString::number(parsed.maxWarnings)));
        return 1;
    }
    return 0;
}
