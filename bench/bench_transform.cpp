// The preview transform over every corpus page, held in memory, against
// lowercasing the same lines.
#include "preview/previewtransform.h"
#include "ratioreporter.h"
#include "text/textfile.h"

#include <QDirIterator>

namespace {

const QList<QStringList> &corpusPages()
{
    static const QList<QStringList> pages = [] {
        QList<QStringList> list;
        const QString dir = qEnvironmentVariable("DRAVIK_CORPUS", QStringLiteral(DRAVIK_CORPUS_DIR));
        QDirIterator it(dir, {"*.htm", "*.html"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            list.append(TextFile::read(it.next()).content.lines);
        std::fprintf(stderr, "%lld corpus pages from %s\n", static_cast<long long>(list.size()),
                     qPrintable(dir));
        return list;
    }();
    return pages;
}

void BM_Transform(benchmark::State &state)
{
    const auto &pages = corpusPages();
    for (auto _ : state) {
        for (const QStringList &page : pages)
            benchmark::DoNotOptimize(BuildPreviewHtml(page, QStringLiteral("/opt/dravik/")));
    }
}

void BM_Baseline_Lowercase(benchmark::State &state)
{
    const auto &pages = corpusPages();
    for (auto _ : state) {
        for (const QStringList &page : pages) {
            for (const QString &line : page)
                benchmark::DoNotOptimize(line.toLower());
        }
    }
}

BENCHMARK(BM_Transform)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_Lowercase)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runWithRatios(argc, argv, {{"BM_Transform", "BM_Baseline_Lowercase"}});
}
