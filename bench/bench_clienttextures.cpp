// A preview refresh of a page with 30 textures of the user's client, read
// from its texture packages, against the same refresh with the same pictures
// served from a textures folder of PNG files. Each refresh names the
// pictures afresh (a new query behind each name), so that the browser asks
// the program for every one of them, as for a page it has not shown before;
// the client's textures have been decoded once, before the measurement, as
// they are after the first preview that shows them.
#include "benchenvironment.h"
#include "client/clientfiles.h"
#include "common/programfolder.h"
#include "preview/previewhost.h"
#include "preview/previewoptions.h"
#include "preview/previewtransform.h"
#include "ratioreporter.h"
#include "testclientfolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QWebEngineScript>

#include <cstdio>
#include <vector>

namespace {

constexpr int kTimeoutMs = 30000;
constexpr int kTextures = 30;

struct Bench {
    PreviewHost *host = nullptr;
    std::shared_ptr<const ClientFiles> client;
    QString texturesFolder;
    int serial = 0;
} g;

// Icons, a few buttons and frames, two large backgrounds: as a shop or a
// community board page has them.
QSize textureSize(int i)
{
    if (i < 20)
        return {32, 32};
    if (i < 28)
        return {128, 64};
    return {256, 256};
}

QString textureName(int i)
{
    return QStringLiteral("Bench_Texture%1").arg(i, 2, 10, QLatin1Char('0'));
}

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

// The widths of the page's pictures once all have arrived, else "".
QString pictureWidths()
{
    QString widths;
    bool answered = false;
    g.host->page()->runJavaScript(
        QStringLiteral("(function () { var i = document.images; for (var n = 0; n < i.length; ++n)"
                       " if (!i[n].complete) return ''; return Array.prototype.map.call(i, function (p)"
                       " { return p.naturalWidth; }).join(','); })()"),
        QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
            widths = v.toString();
            answered = true;
        });
    waitUntil([&] { return answered; });
    return widths;
}

// One refresh: the page with new addresses for its pictures, up to every
// picture drawn. Answers the widths of the pictures, "" on a time-out.
QString refresh()
{
    const int serial = ++g.serial;
    QStringList lines{QStringLiteral("<html><body>Refresh %1<br>").arg(serial)};
    for (int i = 0; i < kTextures; ++i) {
        const QSize size = textureSize(i);
        lines.append(QStringLiteral("<img src=\"L2UI_CT1.%1?%2\" width=%3 height=%4>")
                         .arg(textureName(i))
                         .arg(serial)
                         .arg(size.width())
                         .arg(size.height()));
    }
    lines.append(QStringLiteral("</body></html>"));
    bool complete = false;
    const auto connection =
        QObject::connect(g.host, &PreviewHost::documentComplete, [&complete] { complete = true; });
    g.host->showHtml(buildPreviewHtml(lines, ProgramFolder::path()));
    QString widths;
    waitUntil([&] {
        if (!complete)
            return false;
        widths = pictureWidths();
        return !widths.isEmpty();
    });
    QObject::disconnect(connection);
    return widths;
}

QString expectedWidths()
{
    QStringList widths;
    for (int i = 0; i < kTextures; ++i)
        widths.append(QString::number(textureSize(i).width()));
    return widths.join(u',');
}

void measure(benchmark::State &state, bool fromClient)
{
    PreviewOptions::setClient(fromClient ? g.client : nullptr);
    PreviewOptions::setClientTexturesFolder(fromClient ? QString() : g.texturesFolder);
    // Once outside the measurement: the textures are decoded, and every
    // picture is the texture itself (not the placeholder of a missing one).
    if (refresh() != expectedWidths()) {
        state.SkipWithError("the page's pictures did not all arrive");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (refresh().isEmpty()) {
            state.SkipWithError("a refresh did not finish");
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}

void BM_Refresh_ClientTextures(benchmark::State &state)
{
    measure(state, true);
}

void BM_Baseline_TexturesFolder(benchmark::State &state)
{
    measure(state, false);
}

} // namespace

int main(int argc, char **argv)
{
    BenchEnvironment::prepareDisplay();
    PreviewHost::registerSchemes();
    QApplication app(argc, argv);
    BenchEnvironment::nameProgram();

    // The client and the textures folder hold the same pictures.
    QTemporaryDir work;
    QList<TestClientFolder::Texture> textures;
    for (int i = 0; i < kTextures; ++i) {
        const QSize size = textureSize(i);
        textures.append({QStringLiteral("L2UI_CT1"), i % 2 ? QStringLiteral("Bench") : QString(),
                         textureName(i), TestClientFolder::picture(size.width(), size.height(), i)});
    }
    const QString clientFolder = work.filePath(QStringLiteral("client"));
    g.texturesFolder = work.filePath(QStringLiteral("textures"));
    if (!TestClientFolder::write(clientFolder, textures) ||
        !QDir().mkpath(g.texturesFolder + QStringLiteral("/L2UI_CT1"))) {
        std::fprintf(stderr, "cannot write the client\n");
        return 1;
    }
    for (const TestClientFolder::Texture &t : textures) {
        if (!t.image.save(g.texturesFolder + QStringLiteral("/L2UI_CT1/") + t.name +
                          QStringLiteral(".png"))) {
            std::fprintf(stderr, "cannot write the textures folder\n");
            return 1;
        }
    }
    g.client = std::make_shared<const ClientFiles>(clientFolder);

    PreviewHost host;
    host.resize(800, 600);
    host.show();
    g.host = &host;
    bool first = false;
    QObject::connect(&host, &PreviewHost::documentComplete, [&first](PreviewHost *h) {
        if (h->url().scheme() == QLatin1StringView("dravik"))
            first = true;
    });
    host.showHtml(QStringLiteral("<html><body>first</body></html>"));
    if (!waitUntil([&] { return first; })) {
        std::fprintf(stderr, "the first page did not load\n");
        return 1;
    }

    // A refresh waits on the browser's processes, which other work on the
    // machine slows: the two are measured in turns, six times two seconds
    // each, and compared at their medians.
    benchmark::RegisterBenchmark("BM_Refresh_ClientTextures", BM_Refresh_ClientTextures)
        ->UseManualTime()
        ->MinTime(2.0)
        ->Repetitions(6)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Baseline_TexturesFolder", BM_Baseline_TexturesFolder)
        ->UseManualTime()
        ->MinTime(2.0)
        ->Repetitions(6)
        ->Unit(benchmark::kMillisecond);
    std::vector<char *> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.push_back(interleave);
    int count = int(arguments.size());
    const int code = runWithRatios(count, arguments.data(),
                                   {{"BM_Refresh_ClientTextures/min_time:2.000/repeats:6/manual_time",
                                     "BM_Baseline_TexturesFolder/min_time:2.000/repeats:6/manual_time"}});
    PreviewOptions::setClient(nullptr);
    g = Bench();
    return code;
}
