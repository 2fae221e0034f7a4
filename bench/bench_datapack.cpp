// A datapack folder as a whole, over the corpus:
// - opening it with its link index (LinkIndex::build: listing, reading,
//   decoding, finding the links and their targets) against a plain loop of
//   QFile::readAll over the same pages, listed beforehand;
// - opening it as the editor's folder panel does: the scan of its pages'
//   sizes and times (to follow changes on disk), the tree of its pages and
//   the link index, against the same loop;
// - find in files (FileSearch::search over every file, as grep -r searches)
//   against `grep -rn` with the same pattern and letter case, its output read
//   through a pipe (grep stops at the first match when it writes to
//   /dev/null); a rare and a common pattern;
// - the heap that a built index holds against the pages' total size on disk,
//   printed as a ratio line of its own; likewise with the panel's scan and
//   tree added.
#include "datapack/filesearch.h"
#include "datapack/linkindex.h"
#include "datapack/pagelisting.h"
#include "ratioreporter.h"
#include "tools/datapack/datapackscan.h"
#include "tools/datapack/foldertreemodel.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

QString corpusDir()
{
    return qEnvironmentVariable("DRAVIK_CORPUS", QStringLiteral(DRAVIK_CORPUS_DIR));
}

void BM_ReadAllPages(benchmark::State &state, const QStringList *files)
{
    for (auto _ : state) {
        qint64 total = 0;
        for (const QString &path : *files) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                total += file.readAll().size();
        }
        benchmark::DoNotOptimize(total);
    }
}

void BM_OpenFolderWithLinks(benchmark::State &state)
{
    for (auto _ : state) {
        const LinkIndex index = LinkIndex::build(corpusDir());
        benchmark::DoNotOptimize(index.links().size());
    }
}

// What DatapackIndex::openFolder and the FolderPanel do before the findings
// are counted, on this thread.
struct OpenedFolder {
    DatapackScan scan;
    LinkIndex links;
    FolderTreeModel tree;

    explicit OpenedFolder(const QString &folder)
        : scan(DatapackScan::scan(folder)), links(LinkIndex::build(scan.folder, scan.pages))
    {
        tree.setPages(scan.folder, scan.pages);
    }
};

void BM_OpenFolderPanel(benchmark::State &state)
{
    for (auto _ : state) {
        const OpenedFolder opened(corpusDir());
        benchmark::DoNotOptimize(opened.tree.pageCount());
    }
}

void BM_Grep(benchmark::State &state, const QString *grep, const QStringList arguments)
{
    for (auto _ : state) {
        QProcess process;
        process.start(*grep, arguments);
        if (!process.waitForStarted(10000) || !process.waitForFinished(600000))
            state.SkipWithError("grep did not run");
        benchmark::DoNotOptimize(process.readAllStandardOutput().size());
    }
}

void BM_FindInFiles(benchmark::State &state, const QString pattern, bool matchCase)
{
    FileSearchQuery query;
    query.text = pattern;
    query.matchCase = matchCase;
    query.fileNameFilter = QStringLiteral("*");
    for (auto _ : state) {
        const FileSearchResult result = FileSearch::search(corpusDir(), query);
        benchmark::DoNotOptimize(result.count());
    }
}

// The resident memory, after the heap has given back what it can: what an
// index adds to it counts its share of the heap's own overhead too.
qint64 residentBytes()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList pages = listFolderPages(corpusDir());
    if (pages.isEmpty()) {
        std::printf("bench_datapack: no corpus pages in %s, skipped\n", qPrintable(corpusDir()));
        return 0;
    }
    std::fprintf(stderr, "%lld corpus pages from %s\n", static_cast<long long>(pages.size()),
                 qPrintable(corpusDir()));
    const std::string suffix = "/repeats:5/real_time";
    const auto timed = [](benchmark::internal::Benchmark *b) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
    };
    timed(benchmark::RegisterBenchmark("read_all_pages", BM_ReadAllPages, &pages));
    timed(benchmark::RegisterBenchmark("open_folder_with_links", BM_OpenFolderWithLinks));
    timed(benchmark::RegisterBenchmark("open_folder_panel", BM_OpenFolderPanel));
    std::vector<std::pair<std::string, std::string>> pairs{
        {"open_folder_with_links" + suffix, "read_all_pages" + suffix},
        {"open_folder_panel" + suffix, "read_all_pages" + suffix}};

    // A rare pattern and a common one, in grep's own letter case and ignoring it.
    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    struct Search {
        const char *name;
        QString pattern;
        bool matchCase;
    };
    const Search searches[] = {{"rare", QStringLiteral("kamaloka_level"), true},
                               {"common", QStringLiteral("bypass -h"), true},
                               {"common_any_case", QStringLiteral("bypass -h"), false}};
    if (!grep.isEmpty()) {
        for (const Search &s : searches) {
            const std::string find = std::string("find_in_files_") + s.name;
            const std::string baseline = std::string("grep_rn_") + s.name;
            timed(benchmark::RegisterBenchmark(find.c_str(), BM_FindInFiles, s.pattern, s.matchCase));
            const QStringList arguments = {s.matchCase ? QStringLiteral("-rn") : QStringLiteral("-rni"),
                                           s.pattern, corpusDir()};
            timed(benchmark::RegisterBenchmark(baseline.c_str(), BM_Grep, &grep, arguments));
            pairs.emplace_back(find + suffix, baseline + suffix);
        }
    } else {
        std::printf("bench_datapack: grep is not installed, find in files not measured\n");
    }
    const int code = runWithRatios(argc, argv, pairs);

    // Memory: the heap an index holds once built.
    qint64 onDisk = 0;
    for (const QString &page : pages)
        onDisk += QFileInfo(page).size();
    const qint64 before = residentBytes();
    {
        const LinkIndex index = LinkIndex::build(corpusDir());
        const qint64 held = residentBytes() - before;
        std::printf("link index: %zu links of %lld pages, %.1f MB resident, pages %.1f MB on disk\n",
                    index.links().size(), static_cast<long long>(index.pages().size()), held / 1e6,
                    onDisk / 1e6);
        std::printf("ratio link_index_memory / pages_on_disk = %.2f\n", double(held) / double(onDisk));
    }
    const qint64 beforePanel = residentBytes();
    {
        const OpenedFolder opened(corpusDir());
        const qint64 held = residentBytes() - beforePanel;
        std::printf("folder panel: scan, tree and link index of %d pages, %.1f MB resident\n",
                    opened.tree.pageCount(), held / 1e6);
        std::printf("ratio folder_panel_memory / pages_on_disk = %.2f\n", double(held) / double(onDisk));
    }
    return code;
}
