// Opening and saving a 10 MB document the way the editor does (TextFile::read:
// code page decoding and line splitting; TextFile::write: encoding and an
// atomic replacement through a temporary file) against reading and writing
// the same bytes with plain QFile calls.
#include "ratioreporter.h"
#include "text/textfile.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr qsizetype kDocumentBytes = 10 * 1000 * 1000;

// Lines of a dialog page, some with characters of the code page's upper half,
// repeated up to 10 MB.
QStringList documentLines()
{
    const QStringList pattern = {
        QStringLiteral("<html><body>"),
        QStringLiteral("<table width=\"270\"><tr><td align=\"center\"><font color=\"LEVEL\">Gatekeeper</font>"
                       "</td></tr></table><br>"),
        QStringLiteral("Welcome, traveller. The caf\u00e9 by the gate is open \u2013 \u00bfwhere to?<br1>"),
        QStringLiteral("<a action=\"bypass -h npc_%objectId%_Chat 1\">\"I want to go somewhere.\"</a><br>"),
        QStringLiteral("<img src=\"L2UI.SquareGray\" width=270 height=1><br>"),
        QString(),
        QStringLiteral("</body></html>"),
    };
    QStringList lines;
    qsizetype bytes = 0;
    for (int i = 0; bytes < kDocumentBytes; ++i) {
        const QString &line = pattern.at(i % pattern.size());
        lines.append(line);
        bytes += line.size() + 2;
    }
    return lines;
}

struct Fixture {
    QTemporaryDir dir;
    QStringList lines = documentLines();
    QByteArray bytes = TextFile::encode(lines);
    QString source = dir.filePath(QStringLiteral("page.htm"));
    QString target = dir.filePath(QStringLiteral("saved.htm"));

    Fixture()
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_Open_TextFile(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        const TextFile::ReadResult r = TextFile::read(f.source);
        if (!r.ok || r.content.lines.size() != f.lines.size())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r.content.lines.constData());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void BM_Open_QFile(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QFile file(f.source);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("open failed");
        const QByteArray bytes = file.readAll();
        if (bytes.size() != f.bytes.size())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void BM_Save_TextFile(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QString error;
        if (!TextFile::write(f.target, f.lines, &error))
            state.SkipWithError(qPrintable(error));
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

void BM_Save_QFile(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QFile file(f.target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(f.bytes) != f.bytes.size())
            state.SkipWithError("write failed");
        file.close();
    }
    state.SetBytesProcessed(state.iterations() * f.bytes.size());
}

} // namespace

BENCHMARK(BM_Open_TextFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_QFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_TextFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_QFile)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWithRatios(argc, argv,
                         {{"BM_Open_TextFile", "BM_Open_QFile"}, {"BM_Save_TextFile", "BM_Save_QFile"}});
}
