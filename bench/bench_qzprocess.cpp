// Child output read line by line: QZProcess beside a plain QProcess splitting
// readAllStandardOutput and beside popen with getline, on a child writing 10^6 lines of 40 bytes.
// Command-line splitting on 100 B to 64 KB lines beside QProcess::splitCommand.

#include "benchmain.h"
#include "qzprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// Measures two jobs: collecting the line output of a child process, and splitting command lines
// into arguments. The three reading benchmarks start the same helper program with the same line
// count and length, count what arrives, and leave it to report() to reject a wrong total and set
// the rates. The splitting benchmarks share a generated line whose size comes from the benchmark
// range.
const char* const helper = GRAVIK_HELPER_CHILDHELPER;
const long lineCount = 1000000;
const long lineLength = 40;

QStringList helperArgs()
{
    return { QString::number(lineCount), QString::number(lineLength) };
}

// The readers reset their counter in every iteration, so the total checked is that of the last
// one. An iteration counts as 1,000,000 lines and 40,000,000 bytes.
void report(benchmark::State& state, long lines)
{
    if (lines != lineCount)
        state.SkipWithError("lines lost");
    state.SetItemsProcessed(state.iterations() * lineCount);
    state.SetBytesProcessed(state.iterations() * lineCount * lineLength);
}

void BM_QZProcessLines(benchmark::State& state)
{
    long lines = 0;
    for (auto _ : state) {
        QZProcess p;
        lines = 0;
        // Lives outside the lambda because the numbering runs on from one signal to the next.
        long expected = 0;
        bool ordered = true;
        QObject::connect(&p, &QZProcess::stdoutReceived, [&](const QString& text) {
            // Check the order by the number that starts every line.
            qsizetype start = 0;
            // Takes the text as whole lines that end in a newline, since the next start is derived
            // from the newline found. For "0:aa\n1:bb\n" it reads 0, moves to index 5 and reads 1.
            while (start < text.size()) {
                const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
                const qsizetype colon = text.indexOf(QLatin1Char(':'), start);
                if (QStringView(text).mid(start, colon - start).toLong() != expected)
                    ordered = false;
                ++expected;
                ++lines;
                start = end + 1;
            }
        });
        bool normal = false;
        int status = -1;
        p.start(QStringList{ QString::fromLocal8Bit(helper), "lines" } + helperArgs(), QDir::current(), normal,
                status);
        // Read straight after start(), with no event loop run here, so all output must have been
        // delivered by the time that call returns.
        if (!ordered)
            state.SkipWithError("lines reordered");
    }
    report(state, lines);
}

void BM_QProcessReadAll(benchmark::State& state)
{
    long lines = 0;
    for (auto _ : state) {
        QProcess p;
        QByteArray pending;
        lines = 0;
        QObject::connect(&p, &QProcess::readyReadStandardOutput, [&] {
            pending += p.readAllStandardOutput();
            // A chunk can end in the middle of a line. With "12:ab\n13:c" the last newline is at
            // 5, "12:ab" is split off as one line, and "13:c" waits for the next chunk. Leaving
            // the last newline out of the split avoids an extra empty part.
            const qsizetype last = pending.lastIndexOf('\n');
            if (last < 0)
                return;
            const QList<QByteArray> parts = pending.left(last).split('\n');
            // Decodes every line, because the QZProcess benchmark receives its text as QString
            // too.
            for (const QByteArray& line : parts)
                benchmark::DoNotOptimize(QString::fromLocal8Bit(line));
            lines += parts.size();
            pending.remove(0, last + 1);
        });
        QEventLoop loop;
        // Connected before the start, so that the end of the child cannot be missed.
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        p.start(QString::fromLocal8Bit(helper), QStringList{ "lines" } + helperArgs());
        loop.exec();
    }
    report(state, lines);
}

void BM_PopenGetline(benchmark::State& state)
{
    long lines = 0;
    const std::string command = std::string(helper) + " lines " + std::to_string(lineCount) + " "
        + std::to_string(lineLength);
    for (auto _ : state) {
        // popen runs the command through a shell, whose start is part of the measured time.
        FILE* f = ::popen(command.c_str(), "r");
        char* line = nullptr;
        size_t size = 0;
        lines = 0;
        // getline reuses and grows one buffer over all lines, so a single free after the loop is
        // enough.
        while (::getline(&line, &size, f) > 0)
            ++lines;
        std::free(line);
        ::pclose(f);
    }
    report(state, lines);
}

// Repeats a round of four pieces, 64 characters long, covering plain words, both kinds of quotes
// and a tab. The cut is made at the exact length and can fall inside a quote: 100 characters are
// one round, the 20 of the first piece and 16 of the quoted argument, whose closing quote is lost.
QString commandLine(long bytes)
{
    QString line;
    int i = 0;
    while (line.size() < bytes) {
        switch (i++ % 4) {
        case 0: line += QStringLiteral("/usr/local/bin/tool "); break;
        case 1: line += QStringLiteral("\"a quoted argument\" "); break;
        case 2: line += QStringLiteral("--opt='single quoted' "); break;
        default: line += QStringLiteral("x\t"); break;
        }
    }
    line.truncate(bytes);
    return line;
}

void BM_CommandLineToArgs(benchmark::State& state)
{
    const QString line = commandLine(state.range(0));
    QStringList args;
    for (auto _ : state) {
        QZProcess::commandLineToArgs(line, args);
        benchmark::DoNotOptimize(args);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_SplitCommand(benchmark::State& state)
{
    const QString line = commandLine(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(QProcess::splitCommand(line));
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_QZProcessLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QProcessReadAll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PopenGetline)->Unit(benchmark::kMillisecond)->UseRealTime();
// The sizes run 100, 256, 1024, 4096, 16384 and 65536; the times are then fitted to linear growth.
BENCHMARK(BM_CommandLineToArgs)->RangeMultiplier(4)->Range(100, 64 << 10)->Complexity(benchmark::oN);
BENCHMARK(BM_SplitCommand)->RangeMultiplier(4)->Range(100, 64 << 10)->Complexity(benchmark::oN);

// The event loop and the process signals need an application object, hence the class named here.
GRAVIK_BENCHMARK_MAIN(QCoreApplication)
