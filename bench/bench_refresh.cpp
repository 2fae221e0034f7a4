// The preview refresh: from the refresh tick to the page loaded in every
// browser the user sees (the panel beside the editor, shown, and the NPC
// chat page of the preview window; the board page, hidden behind it, loads
// nothing), after a change typed into the editor, against loading the same
// page into one bare QWebEngineView.
#include "app/codeeditor.h"
#include "app/mainwindow.h"
#include "benchenvironment.h"
#include "common/programfolder.h"
#include "preview/previewhost.h"
#include "preview/previewtransform.h"
#include "preview/previewwindow.h"
#include "ratioreporter.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>


namespace {

constexpr int kTimeoutMs = 30000;

MainWindow *g_main = nullptr;

// Runs the event loop until done() holds; false after the time-out.
template <typename Done> bool waitUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > kTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

QList<PreviewHost *> previewHosts()
{
    return {g_main->previewHost(), g_main->previewWindow()->chatBrowser()};
}

void BM_Refresh_VisibleBrowsers(benchmark::State &state)
{
    QSet<PreviewHost *> complete;
    QList<QMetaObject::Connection> connections;
    for (PreviewHost *host : previewHosts())
        connections << QObject::connect(host, &PreviewHost::documentComplete,
                                        [&complete](PreviewHost *h) { complete.insert(h); });
    for (auto _ : state) {
        // A keystroke in the body line; the editor's change handling runs as
        // it does for the user, and marks the preview outdated.
        g_main->editor()->insertAt(QStringLiteral("x"), 3, 10);
        complete.clear();
        QElapsedTimer clock;
        clock.start();
        g_main->refreshPreview();
        if (!waitUntil([&] { return complete.size() == previewHosts().size(); })) {
            state.SkipWithError("not every browser reported the page as loaded");
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    for (const auto &c : connections)
        QObject::disconnect(c);
}

void BM_Baseline_BareView(benchmark::State &state)
{
    const QString html = buildPreviewHtml(g_main->editor()->documentLines(), ProgramFolder::path());
    QWebEngineView view;
    view.resize(600, 500);
    view.show();
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&loaded](bool) { loaded = true; });
    // A first load outside the measurement, as the editor's hosts had theirs.
    view.setHtml(html);
    if (!waitUntil([&] { return loaded; })) {
        state.SkipWithError("the bare view never loaded");
        return;
    }
    for (auto _ : state) {
        loaded = false;
        QElapsedTimer clock;
        clock.start();
        view.setHtml(html);
        if (!waitUntil([&] { return loaded; })) {
            state.SkipWithError("the bare view did not load the page");
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}

} // namespace

int main(int argc, char **argv)
{
    BenchEnvironment::prepareDisplay();
    // One renderer process for all the preview browsers, as the editor's
    // main() sets it up.
    if (!qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
             .contains(QLatin1String("--renderer-process-limit")))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                (qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --renderer-process-limit=1").trimmed());
    const auto settings = BenchEnvironment::privateSettings();

    PreviewHost::registerSchemes();
    QApplication app(argc, argv);
    BenchEnvironment::nameProgram();

    MainWindow main;
    g_main = &main;
    // The first preview is loading already; wait for it in both hosts, the
    // panel beside the editor shown too.
    QSet<PreviewHost *> first;
    for (PreviewHost *host : previewHosts())
        QObject::connect(host, &PreviewHost::documentComplete, [&first](PreviewHost *h) {
            if (h->url().scheme() == QLatin1StringView("dravik"))
                first.insert(h);
        });
    main.show();
    if (!main.action(QStringLiteral("showPreviewInEditor"))->isChecked())
        main.action(QStringLiteral("showPreviewInEditor"))->trigger();
    if (!waitUntil([&] { return first.size() == previewHosts().size(); })) {
        std::fprintf(stderr, "the first preview did not load in every browser shown\n");
        return 1;
    }

    benchmark::RegisterBenchmark("BM_Refresh_VisibleBrowsers", BM_Refresh_VisibleBrowsers)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Baseline_BareView", BM_Baseline_BareView)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    const int code = runWithRatios(
        argc, argv, {{"BM_Refresh_VisibleBrowsers/manual_time", "BM_Baseline_BareView/manual_time"}});
    g_main = nullptr;
    return code;
}
