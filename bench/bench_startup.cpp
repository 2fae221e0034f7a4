// Start-up to the first loaded preview: `dravik-devtools
// --quit-after-first-preview` (main window, editor, preview panel and window,
// the basic page shown in the preview window, as the default settings have
// it) against startup_minimal, which starts Qt WebEngine and loads the same
// page into one QWebEngineView. Both are whole process launches, each given
// fresh, empty settings and cache folders.
#include "app/documenttemplates.h"
#include "preview/previewtransform.h"
#include "ratioreporter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

constexpr int kRepetitions = 7;
// The name Google Benchmark gives the median of the repetitions.
const std::string kSuffix = "/iterations:1/repeats:7/real_time";

struct Launch {
    QString program;
    QStringList arguments;
};

// Runs the program to its end in an environment of its own; empty when it
// ended normally, else why not.
QString runOnce(const Launch &launch)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        env.insert(QLatin1StringView(name), home.path());
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(launch.program, launch.arguments);
    if (!process.waitForStarted(10000))
        return process.errorString();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("no preview within a minute");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return QStringLiteral("ended with code %1:\n").arg(process.exitCode()) +
               QString::fromLocal8Bit(process.readAll());
    }
    return QString();
}

void BM_Launch(benchmark::State &state, const Launch *launch)
{
    for (auto _ : state) {
        const QString error = runOnce(*launch);
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(launch->program + QStringLiteral(": ") + error));
            break;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication app(argc, argv);

    const QString editor = QStringLiteral(DRAVIK_DEVTOOLS_EXE);
    QTemporaryDir work;
    const QString page = work.filePath(QStringLiteral("basic.htm"));
    {
        // The page the editor's panel shows first: the basic template through
        // the transform, with the editor's program folder.
        const QString folder = QFileInfo(editor).absolutePath() + QLatin1Char('/');
        QFile file(page);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(buildPreviewHtml(basicTemplate(), folder).toUtf8()) < 0)
            return 1;
    }
    static const Launch devtools{editor, {QStringLiteral("--quit-after-first-preview")}};
    static const Launch minimal{QStringLiteral(STARTUP_MINIMAL_EXE), {page}};

    // One launch of each first, so that both are timed with warm file caches.
    for (const Launch *l : {&devtools, &minimal}) {
        const QString error = runOnce(*l);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(l->program), qPrintable(error));
            return 1;
        }
    }

    benchmark::RegisterBenchmark("BM_Startup_Devtools", BM_Launch, &devtools)
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Startup_MinimalWebEngine", BM_Launch, &minimal)
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    // Launch times vary with what else the machine does: the medians are
    // compared.
    return runWithRatios(argc, argv,
                         {{"BM_Startup_Devtools" + kSuffix, "BM_Startup_MinimalWebEngine" + kSuffix}});
}
