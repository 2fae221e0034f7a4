// The preview transform over every corpus page, held in memory, against
// lowercasing the same lines.
#include "corpuspages.h"
#include "preview/previewtransform.h"
#include "ratioreporter.h"
#include "text/textfile.h"

#include <QDirIterator>

namespace {

void BM_Transform(benchmark::State &state)
{
    // Fetched before the loop, so that reading the files on the first call is not timed.
    const auto &pages = corpusPages();
    for (auto _ : state) {
        for (const QStringList &page : pages)
            benchmark::DoNotOptimize(buildPreviewHtml(page, QStringLiteral("/opt/dravik/")));
    }
}

// A single light pass over the same text, which makes the ratio a measure of the transform's work
// per character rather than of the corpus size.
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
    // Both names must match the registered functions exactly.
    return runWithRatios(argc, argv, {{"BM_Transform", "BM_Baseline_Lowercase"}});
}
