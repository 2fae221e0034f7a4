// Checking a whole datapack: `dravik-devtools --check FOLDER` against
// `xmllint --html --noout` (libxml2's C parser) over the same pages. Both are
// whole process launches with their output thrown away; xmllint gets the
// pages in batches of 1,000 names, one batch after the other, as xargs would
// run it. The check may use every core. With DRAVIK_CHECK_BASELINE_EXE naming
// another build of the program, the check is also measured against that
// build's check of the same pages.
#include "ratioreporter.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {

QString corpusDir()
{
    return qEnvironmentVariable("DRAVIK_CORPUS", QStringLiteral(DRAVIK_CORPUS_DIR));
}

QStringList corpusFiles()
{
    QStringList files;
    QDirIterator it(corpusDir(), {QStringLiteral("*.htm"), QStringLiteral("*.html")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

// Runs a program to its end with its output thrown away; false if it could not.
bool runQuietly(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForStarted(10000) && process.waitForFinished(600000) &&
           process.exitStatus() == QProcess::NormalExit;
}

void BM_CheckDatapack(benchmark::State &state, const QString &program)
{
    for (auto _ : state) {
        if (!runQuietly(program, {QStringLiteral("--check"), corpusDir()}))
            state.SkipWithError("dravik-devtools --check did not run");
    }
}

void BM_XmllintDatapack(benchmark::State &state, const QStringList *files, const QString *xmllint)
{
    for (auto _ : state) {
        for (qsizetype at = 0; at < files->size(); at += 1000) {
            if (!runQuietly(*xmllint, QStringList{QStringLiteral("--html"), QStringLiteral("--noout")} +
                                          files->mid(at, 1000)))
                state.SkipWithError("xmllint did not run");
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList files = corpusFiles();
    if (files.isEmpty()) {
        std::printf("bench_check: no corpus pages in %s, skipped\n", qPrintable(corpusDir()));
        return 0;
    }
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        std::printf("bench_check: xmllint is not installed (libxml2-utils), skipped\n");
        return 0;
    }
    std::fprintf(stderr, "%lld corpus pages from %s\n", static_cast<long long>(files.size()),
                 qPrintable(corpusDir()));
    benchmark::RegisterBenchmark("check_datapack", BM_CheckDatapack, QStringLiteral(DRAVIK_DEVTOOLS_EXE))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    const QString baseline = qEnvironmentVariable("DRAVIK_CHECK_BASELINE_EXE");
    if (!baseline.isEmpty()) {
        benchmark::RegisterBenchmark("check_datapack_baseline_build", BM_CheckDatapack, baseline)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark("xmllint_datapack", BM_XmllintDatapack, &files, &xmllint)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    const std::string suffix = "/iterations:1/repeats:5/real_time";
    std::vector<std::pair<std::string, std::string>> pairs{
        {"check_datapack" + suffix, "xmllint_datapack" + suffix}};
    if (!baseline.isEmpty())
        pairs.emplace_back("check_datapack" + suffix, "check_datapack_baseline_build" + suffix);
    return runWithRatios(argc, argv, pairs);
}
