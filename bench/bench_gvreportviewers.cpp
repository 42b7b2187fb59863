// The report viewers opening large result files (a 1M-record trace, a 1M-line coverage result,
// a 20 MB test report), beside what a reader of the same files needs at least: the file read
// whole and split into lines, or parsed into a DOM document.

#include "benchmain.h"
#include "gvrecordparsers.h"
#include "gvreportmodel.h"
#include "gvreportwindow.h"
#include "gvzrdparser.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Generates the three result files in one shared fixture and times reading them in pairs: a
// GvReportWindow given a file's parser and headers against a plain reader of the same bytes. The
// first benchmark to ask files() for a path pays for writing all three, and later ones reuse them.
// The viewers go through open() and the line-based baselines through readAndSplit(), while the DOM
// baseline has a loop of its own. The paths are initialised from the directory, so it has to stay
// the first member.
struct Files
{
    QTemporaryDir dir;
    QString trace = dir.filePath("big.zdf");
    QString coverage = dir.filePath("big.zcr");
    QString zrd = dir.filePath("big.zrd");

    Files()
    {
        QFile t(trace);
        t.open(QIODevice::WriteOnly);
        QByteArray text = "ST 1\n";
        // One header line and 250,000 rounds of four lines make 1,000,001 lines, with only 50
        // different names in f.
        for (int i = 0; i < 250000; ++i) { // four records each
            const QByteArray f = "function_" + QByteArray::number(i % 50);
            text += "CI main 1 0x1000\nCI " + f + " 2 0x2000\nMR " + f + " 2\nMR main 1\n";
        }
        t.write(text);
        QFile c(coverage);
        c.open(QIODevice::WriteOnly);
        text = "DT 0 2026-12-28\n";
        // Counting from 1 leaves room for the DT line: 1 + 999,999 = 1,000,000 lines, over 5,000
        // function names.
        for (int i = 1; i < 1000000; ++i)
            text += "FT function_" + QByteArray::number(i % 5000) + "\n";
        c.write(text);
        QFile z(zrd);
        z.open(QIODevice::WriteOnly);
        text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZROD:NODE xmlns:ZROD=\"urn:gravik:zrd:1\" state=\"failed\" "
               "kind=\"unittest\" name=\"big\">\n";
        // The size is tested before a test is added, so the text ends less than one test above 20
        // * 1024 * 1024 = 20,971,520 bytes. test_0, test_7, test_14 and so on are failed, in
        // keeping with the failed root.
        for (int i = 0; text.size() < 20 * 1024 * 1024; ++i) {
            text += "  <ZROD:TEST name=\"test_" + QByteArray::number(i) + "\" state=\"" + (i % 7 ? "ok" : "failed") + "\">\n";
            for (int v = 0; v < 4; ++v)
                text += "    <ZROD:VAR name=\"v" + QByteArray::number(v) + "\" expected=\"" + QByteArray::number(i)
                        + "\" obtained=\"" + QByteArray::number(i) + "\" state=\"ok\"/>\n";
            text += "  </ZROD:TEST>\n";
        }
        z.write(text + "</ZROD:NODE>\n");
    }
};

Files& files()
{
    auto& all = benchFixtures<int, Files>();
    auto& f = all[0];
    if (!f)
        f = std::make_unique<Files>();
    return *f;
}

void open(benchmark::State& state, const QString& path, GvParser parser, const QStringList& headers)
{
    for (auto _ : state) {
        // A new window for each iteration: its construction and destruction are timed with the
        // load, and no iteration inherits rows from the one before.
        GvReportWindow window(parser, headers);
        window.setFile(path);
        benchmark::DoNotOptimize(window.model()->rowCount());
    }
}

void readAndSplit(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // The final newline yields an empty last piece, so the trace gives 1,000,002 pieces.
        const QList<QByteArray> lines = f.readAll().split('\n');
        benchmark::DoNotOptimize(lines.size());
    }
}

// files() is evaluated as an argument, before the loop in open() starts, so writing the files is
// not timed here.
void BM_TraceViewer(benchmark::State& state) { open(state, files().trace, gvParseTrace, gvTraceHeaders); }
void BM_TraceReadSplit(benchmark::State& state) { readAndSplit(state, files().trace); }
void BM_CoverageViewer(benchmark::State& state) { open(state, files().coverage, gvParseCoverage, gvCoverageHeaders); }
void BM_CoverageReadSplit(benchmark::State& state) { readAndSplit(state, files().coverage); }
void BM_ReporterViewer(benchmark::State& state) { open(state, files().zrd, gvParseZrd, gvZrdHeaders); }
void BM_ZrdDomDocument(benchmark::State& state)
{
    for (auto _ : state) {
        QFile f(files().zrd);
        f.open(QIODevice::ReadOnly);
        QDomDocument doc;
        benchmark::DoNotOptimize(doc.setContent(f.readAll()));
    }
}

} // namespace

BENCHMARK(BM_TraceViewer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceReadSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverageViewer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverageReadSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReporterViewer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZrdDomDocument)->Unit(benchmark::kMillisecond);

GRAVIK_BENCHMARK_MAIN(QApplication)
