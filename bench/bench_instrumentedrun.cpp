// One run of a C program that makes 333,333 calls of an instrumented function (with tracing and
// performance profiling on, three records a call: about 1M records), compiled with gcc:
// - plain: the program without hooks or runtime;
// - instrumented with nothing following: the program with the runtime of the HostC package,
//   then the split of its output by Instrument.pm (what Application.pl does);
// - followed live: the same program while QZSTSplitSurvey follows its output (poll 250 ms);
//   the counter lag_ms is the time from the program's end to its end-of-test line in the
//   result files.
// Files go to a temporary directory under GRAVIK_BENCH_DIR (default /tmp).

#include "benchmain.h"
#include "qzstsplitsurvey.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times a small C program bare, instrumented with its output split afterwards, and instrumented
// with its output split while it runs. A single Programs object writes the source, builds both
// executables and owns the temporary directory that holds them and their output; each benchmark
// checks its ok flag before its loop. env() names the raw output file, and the same path goes to
// the Perl split or to QZSTSplitSurvey, which ties a run to its split. clean() comes before each
// instrumented run, because the runs share their file names.
const char* const program = R"C(
#include <stdio.h>
int step(int i) { return i % 7; }
int main(void)
{
    long sum = 0;
    for (int i = 0; i < 333333; ++i)
        sum += step(i);
    printf("%ld\n", sum);
    return 0;
}
)C";

// Listed so that clean() can remove them; the last one is also the file BM_FollowedLive waits for.
const char* const results[] = {"kxlout.zri", "memvanelt.zmf", "perfvanelt.zpf",
                               "korvexcov.zcr", "tracer.zdf", "kxlendtest.txt"};

// Waits without a time limit and gives true only for a normal exit with code 0, so a program that
// cannot start counts as failed. With an empty env the child inherits this process's environment.
bool run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment())
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The programs, built once.
struct Programs {
    std::unique_ptr<QTemporaryDir> dir;
    QString plain;
    QString instrumented;
    QString zrt;
    // Stays false if the source cannot be written or if one of the three gcc runs fails; the &&
    // chain stops at the first failure.
    bool ok = false;

    Programs()
    {
        // Applies to the whole process, not only to the build of the programs.
        QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
        dir = std::make_unique<QTemporaryDir>(qEnvironmentVariable("GRAVIK_BENCH_DIR", QStringLiteral("/tmp"))
                                              + QStringLiteral("/gravik-bench-XXXXXX"));
        const QString d = dir->path();
        QFile src(d + QStringLiteral("/prog.c"));
        if (!src.open(QIODevice::WriteOnly) || src.write(program) < 0)
            return;
        // Writes out the buffered source before gcc reads it.
        src.close();
        plain = d + QStringLiteral("/plain");
        instrumented = d + QStringLiteral("/instrumented");
        zrt = d + QStringLiteral("/prog.zrt");
        const QString runtime = QStringLiteral(GRAVIK_INSTALLATION_DIR "/targets/HostC/runtime/gvrt.c");
        ok = run(QStringLiteral("gcc"), {QStringLiteral("-O2"), src.fileName(), QStringLiteral("-o"), plain})
            && run(QStringLiteral("gcc"), {QStringLiteral("-O2"), QStringLiteral("-c"), QStringLiteral("-fPIC"), runtime,
                                           QStringLiteral("-o"), d + QStringLiteral("/gvrt.o")})
            && run(QStringLiteral("gcc"),
                   {QStringLiteral("-O2"), QStringLiteral("-finstrument-functions"), src.fileName(),
                    QStringLiteral("-rdynamic"), QStringLiteral("-Wl,--wrap=malloc,--wrap=free"),
                    d + QStringLiteral("/gvrt.o"), QStringLiteral("-ldl"), QStringLiteral("-o"), instrumented});
    }

    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("GRAVIK_ZRT"), zrt);
        e.insert(QStringLiteral("GRAVIK_RT_TOOLS"), QStringLiteral("0x1600"));
        return e;
    }

    // A kxlendtest.txt left from an earlier run would end the wait in BM_FollowedLive at the first
    // poll after the child's exit and give a lag that is too short.
    void clean() const
    {
        QFile::remove(zrt);
        for (const char* r : results)
            QFile::remove(dir->filePath(QString::fromLatin1(r)));
    }
};

Programs& programs()
{
    static Programs p;
    return p;
}

void BM_Plain(benchmark::State& state)
{
    Programs& p = programs();
    if (!p.ok) {
        state.SkipWithError("gcc could not build the programs");
        return;
    }
    for (auto _ : state) {
        if (!run(p.plain, {}))
            state.SkipWithError("the program failed");
    }
}

void BM_InstrumentedSplitAfterwards(benchmark::State& state)
{
    Programs& p = programs();
    if (!p.ok) {
        state.SkipWithError("gcc could not build the programs");
        return;
    }
    // Passed to perl without a shell, so $ARGV[0] arrives unexpanded and stands for p.zrt, the
    // argument that follows the script text.
    const QString split = QStringLiteral("Instrument::split_output($ARGV[0])");
    for (auto _ : state) {
        p.clean();
        if (!run(p.instrumented, {}, p.env())
            || !run(QStringLiteral("perl"), {QStringLiteral("-I" GRAVIK_INSTALLATION_DIR "/scripts/lib"),
                                             QStringLiteral("-MInstrument"), QStringLiteral("-e"), split, p.zrt}))
            state.SkipWithError("the run or the split failed");
    }
}

void BM_FollowedLive(benchmark::State& state)
{
    Programs& p = programs();
    if (!p.ok) {
        state.SkipWithError("gcc could not build the programs");
        return;
    }
    const QString endFile = p.dir->filePath(QStringLiteral("kxlendtest.txt"));
    double lagSum = 0;
    double lagMax = 0;
    for (auto _ : state) {
        p.clean();
        QZSTSplitSurvey splitter(p.zrt, QString(), QString(), QString(), QString(), nullptr, nullptr, nullptr);
        // The follower is in place before the child starts, on a path that clean() has just
        // removed.
        splitter.splitExistingLines();
        QProcess child;
        child.setProcessEnvironment(p.env());
        child.setStandardOutputFile(QProcess::nullDevice());
        QEventLoop loop;
        // Invalid until the child's finished signal starts it, so the poll below cannot end the
        // loop while the program is running.
        QElapsedTimer sinceEnd;
        QObject::connect(&child, &QProcess::finished, &loop, [&] { sinceEnd.start(); });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (sinceEnd.isValid() && QFileInfo(endFile).size() > 0)
                loop.quit();
        });
        poll.start(2);
        child.start(p.instrumented, {});
        // An event loop rather than a blocking wait, since the finished signal and the timers are
        // delivered through it.
        loop.exec();
        const double lag = double(sinceEnd.elapsed());
        lagSum += lag;
        lagMax = std::max(lagMax, lag);
    }
    // Lags of 100, 200 and 240 ms in three iterations would give lag_ms 180 and max_lag_ms 240.
    state.counters["lag_ms"] = lagSum / double(state.iterations());
    state.counters["max_lag_ms"] = lagMax;
}

} // namespace

// Real time, because the work is done in child processes, whose CPU time is not this process's
// own.
BENCHMARK(BM_Plain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_InstrumentedSplitAfterwards)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FollowedLive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

GRAVIK_BENCHMARK_MAIN(QCoreApplication)
