// What serving a preview page adds to the transform: tagging its action links
// and looking up its pictures, over every corpus page, against the transform
// of the same pages.
#include "corpuspages.h"
#include "preview/actionlinks.h"
#include "preview/imgpath.h"
#include "preview/previewtransform.h"
#include "ratioreporter.h"
#include "text/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Built on the first call and kept for the rest of the run. BM_TagActionLinks calls this before
// its loop, so the transform's cost stays out of the tagging time.
const QStringList &transformedPages()
{
    static const QStringList html = [] {
        QStringList out;
        for (const QStringList &page : corpusPages())
            out.append(buildPreviewHtml(page, QStringLiteral("/opt/dravik/")));
        return out;
    }();
    return html;
}

// One iteration goes through the whole corpus, as in BM_TagActionLinks, so the two times can be
// divided directly.
void BM_Transform(benchmark::State &state)
{
    const auto &pages = corpusPages();
    for (auto _ : state)
        for (const QStringList &page : pages)
            benchmark::DoNotOptimize(buildPreviewHtml(page, QStringLiteral("/opt/dravik/")));
}

void BM_TagActionLinks(benchmark::State &state)
{
    const QStringList &pages = transformedPages();
    for (auto _ : state)
        for (const QString &page : pages)
            benchmark::DoNotOptimize(ActionLinks::tagPage(page, 1));
}

// The picture look-up in a folder of 2000 files, each asked in the wrong
// letter case, against the exact name.
struct PictureFolder {
    QTemporaryDir dir;
    QString root;
    PictureFolder()
    {
        root = dir.path() + QLatin1Char('/');
        // QFile creates a file but not its parent folders, so the path must exist before the loop
        // opens anything.
        QDir().mkpath(root + QStringLiteral("img/icon"));
        for (int i = 0; i < 2000; ++i) {
            QFile f(root + QStringLiteral("img/icon/skill%1.png").arg(i));
            // Opening for writing is enough to create the file; it stays empty, and f closes it at
            // the end of each round.
            f.open(QIODevice::WriteOnly);
        }
    }
};

// The 2000 files are created by whichever look-up runs first, ahead of its timed loop, and both
// look-ups share them.
PictureFolder &pictureFolder()
{
    static PictureFolder folder;
    return folder;
}

void BM_PictureLookupWrongCase(benchmark::State &state)
{
    PictureFolder &f = pictureFolder();
    int i = 0;
    // Folder and file name both differ in case: i = 2001 asks for img/ICON/Skill1.png, while the
    // disk holds img/icon/skill1.png. The remainder keeps every request on an existing number.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            resolvePreviewPicture(f.root + QStringLiteral("img/ICON/Skill%1.png").arg(i++ % 2000), f.root));
}

// The path is built inside the loop here too, so that cost weighs equally on both look-ups.
void BM_PictureLookupExact(benchmark::State &state)
{
    PictureFolder &f = pictureFolder();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            resolvePreviewPicture(f.root + QStringLiteral("img/icon/skill%1.png").arg(i++ % 2000), f.root));
}

BENCHMARK(BM_Transform)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TagActionLinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureLookupWrongCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PictureLookupExact)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // These names must match the registered ones, which are the plain function names as no
    // repetitions or manual time add a suffix.
    return runWithRatios(
        argc, argv,
        {{"BM_TagActionLinks", "BM_Transform"}, {"BM_PictureLookupWrongCase", "BM_PictureLookupExact"}});
}
