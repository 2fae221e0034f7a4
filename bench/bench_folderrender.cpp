// A folder of pages rendered to pictures (--render DIR -o OUTDIR): pages per
// second against one bare QWebEngineView that loads the same pages one after
// another and grabs each, in the same process. The ratio printed is the bare
// view's time over the folder render's, i.e. the folder render's pages per
// second over the bare view's: above 1 the folder render is faster. Each side
// runs three times and is taken at its median (one run of either varies by a
// fifth on a busy machine).
#include "benchenvironment.h"
#include "common/programfolder.h"
#include "preview/folderrender.h"
#include "preview/previewhost.h"
#include "preview/previewtransform.h"
#include "ratioreporter.h"
#include "text/textfile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineView>

namespace {

constexpr int kPages = 200;

QTemporaryDir *g_pages = nullptr;
QStringList g_pageList;

// kPages corpus pages spread over the whole corpus (or, without the corpus,
// variations of one page), copied into a folder of their own.
bool makePages()
{
    const QString corpus = qEnvironmentVariable("DRAVIK_CORPUS", QStringLiteral(DRAVIK_CORPUS_DIR));
    QStringList all;
    QDirIterator it(corpus, {"*.htm", "*.html"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        all.append(it.next());
    all.sort();
    for (int i = 0; i < kPages; ++i) {
        const QString name = QStringLiteral("p%1/page%2.htm").arg(i % 4).arg(i, 3, 10, QLatin1Char('0'));
        const QString path = g_pages->filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!all.isEmpty()) {
            if (!QFile::copy(all.at(qsizetype(i) * all.size() / kPages), path))
                return false;
        } else {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write(
                QStringLiteral("<html><body><center>Page %1<br><img src=\"l2ui.SquareGray\" width=265 "
                               "height=1><br><button value=\"Close\" action=\"bypass -h npc_close\" width=75 "
                               "height=21 back=\"l2ui_ct1.button_df\" fore=\"l2ui_ct1.button_df\"></center>"
                               "</body></html>")
                    .arg(i)
                    .toUtf8());
        }
        g_pageList.append(path);
    }
    std::fprintf(stderr, "%d pages (%s)\n", kPages, all.isEmpty() ? "made up" : qPrintable(corpus));
    return true;
}

void BM_RenderFolder(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir out;
        FolderRender render(g_pages->path(), out.path(), PageRenderer::Chat);
        QEventLoop loop;
        QObject::connect(&render, &FolderRender::finished, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        QString error;
        if (!render.start(&error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        loop.exec();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (render.failures() > 0) {
            state.SkipWithError("pages failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}

// Both sides start from nothing: the view is made in the measured time, as
// the folder render makes its browsers.
void BM_Baseline_BareView(benchmark::State &state)
{
    const QUrl base = QUrl::fromLocalFile(ProgramFolder::path());
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QWebEngineView view;
        view.resize(298, 362);
        view.show();
        bool loaded = false;
        QObject::connect(&view, &QWebEngineView::loadFinished, [&loaded](bool) { loaded = true; });
        for (const QString &path : g_pageList) {
            const QString html = buildPreviewHtml(TextFile::read(path).content.lines, ProgramFolder::path());
            loaded = false;
            view.setHtml(html, base);
            while (!loaded)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            benchmark::DoNotOptimize(view.grab().toImage());
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}

// The browser engine's own start (its helper processes) is paid once, before
// either side is timed: whichever ran first would pay it otherwise.
void startBrowserEngine()
{
    QWebEngineView view;
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&loaded](bool) { loaded = true; });
    view.setHtml(QStringLiteral("<html><body>start</body></html>"));
    view.show();
    while (!loaded)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

} // namespace

int main(int argc, char **argv)
{
    BenchEnvironment::prepareDisplay();
    // The engine as the command sets it up (the bare view has one page
    // either way).
    prepareRenderEngine();
    PreviewHost::registerSchemes();
    QApplication app(argc, argv);
    QTemporaryDir pages;
    g_pages = &pages;
    if (!makePages()) {
        std::fprintf(stderr, "cannot copy the pages\n");
        return 1;
    }
    startBrowserEngine();
    benchmark::RegisterBenchmark("BM_RenderFolder", BM_RenderFolder)
        ->UseManualTime()
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Baseline_BareView", BM_Baseline_BareView)
        ->UseManualTime()
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
    return runWithRatios(
        argc, argv,
        {{"BM_Baseline_BareView/repeats:3/manual_time", "BM_RenderFolder/repeats:3/manual_time"}});
}
