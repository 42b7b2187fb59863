// A node's Perl script printing 200,000 lines on standard output and 20,000 on standard error:
// through the runner into the host's consoles, through the runner in batch mode (lines copied to
// standard error, here /dev/null), beside the same script run by the shell into /dev/null and
// beside a bare QProcess reading both pipes.

#include "benchmain.h"
#include "qzprocess.h"
#include "qzstdata.h"
#include "qzstproject.h"
#include "qzsttestnode.h"
#include "stdcapture.h"
#include "teststudio.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Measures what it costs to take in the 220,000 lines of a Perl script by four routes: the node's
// runner with consoles, the runner in batch mode, the shell with output discarded, and a bare
// QProcess. A fixture sets up a temporary project, a host and a control file that asks for the
// line counts below. The two runner benchmarks go through its run method, while the other two
// start perl themselves on the same script. A shared report turns the counts into line and byte
// rates.
const long outLines = 200000;
const long errLines = 20000;
const long lineWidth = 72;

// Makes createEnvironmentFile callable from the fixture, which is not a node itself.
class BenchNode : public QZStTestData
{
public:
    BenchNode(const QString& name, QZStData* parent) : QZStTestData(name, QPixmap(), parent, nullptr) {}
    bool openEnvironment(QTextStream& stream) { return createEnvironmentFile(stream); }
};

// Members are destroyed in reverse order, so the directory, declared first, outlasts the host and
// the project that use it.
struct Fixture
{
    QTemporaryDir dir;
    TestStudio studio;
    std::unique_ptr<QZStProject> project;
    BenchNode* node = nullptr;

    Fixture()
    {
        // The counts are filled in from the constants, giving 200,000 lines for stdout and 20,000
        // for stderr. BM_BareQProcess checks against the same constants.
        QFile control(dir.filePath(QStringLiteral("standin-control.json")));
        control.open(QIODevice::WriteOnly);
        control.write(QStringLiteral("{\"*\": {\"bulk\": [{\"lines\": %1, \"stream\": \"stdout\"},"
                                     " {\"lines\": %2, \"stream\": \"stderr\"}]}}")
                          .arg(outLines)
                          .arg(errLines)
                          .toUtf8());
        // Flushes the text to disk before a script is started.
        control.close();
        // The host is registered before the project and its node are created.
        QZStData::initialize(&studio, nullptr);
        project = std::make_unique<QZStProject>();
        project->create(dir.path() + QStringLiteral("/Project.gvp"));
        node = new BenchNode(QStringLiteral("Node"), project.get());
    }
    ~Fixture()
    {
        // The project goes first, while the host is still registered; the pointer is then cleared
        // before the host itself is destroyed as a member.
        project.reset();
        QZStData::initialize(nullptr, nullptr);
    }
    // Runs the script once through the node: the environment is opened, filled by generateEnv and
    // then passed on, in that order. A nonzero result marks the benchmark as skipped and returns
    // false, and the caller must then leave its loop.
    bool run(benchmark::State& state)
    {
        QTextStream stream;
        node->openEnvironment(stream);
        node->generateEnv(stream);
        node->executePerlScript(QStringLiteral("Echo.pl"), node->directory(), &stream, false,
                                QZStData::OutputConsole);
        if (node->executionResult() == 0)
            return true;
        state.SkipWithError("script failed");
        return false;
    }
    // Full path for the benchmarks that start perl directly; run passes the bare script name
    // instead. The installation directory has to be a string literal macro, since it is joined at
    // compile time.
    QString echo() const { return QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts/Echo.pl"); }
};

void report(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * (outLines + errLines));
    // The width leaves out the newline, hence the + 1: 220,000 lines of 73 bytes are 16,060,000
    // bytes per iteration.
    state.SetBytesProcessed(state.iterations() * (outLines + errLines) * (lineWidth + 1));
}

void BM_RunnerIntoConsoles(benchmark::State& state)
{
    Fixture f;
    // The mode is static and another benchmark changes it, so it is set here explicitly.
    QZStProject::setModeBatch(false);
    for (auto _ : state) {
        if (!f.run(state))
            break;
        // The lines are on screen once the console has written its queue.
        benchmark::DoNotOptimize(f.studio.consoleText().size());
        // Emptying the console is left out of the timing; without it the text would grow with each
        // pass.
        state.PauseTiming();
        QZStData::clearMessage(QZStData::OutputConsole);
        state.ResumeTiming();
    }
    report(state);
}

void BM_RunnerBatchMode(benchmark::State& state)
{
    Fixture f;
    QZStProject::setModeBatch(true);
    {
        // Discards file descriptor 2, where the runner copies the lines in batch mode. The inner
        // block ends the capture before the mode is reset and the results are reported.
        StdCapture quiet(2, StdCapture::Discard);
        for (auto _ : state)
            if (!f.run(state))
                break;
    }
    QZStProject::setModeBatch(false);
    report(state);
}

void BM_PerlEchoDevNull(benchmark::State& state)
{
    Fixture f;
    // Standard output is redirected first, so 2>&1 sends the errors to /dev/null as well. The cd
    // gives the script the same working directory as in BM_BareQProcess.
    const QByteArray command = "cd '" + f.dir.path().toLocal8Bit() + "' && /usr/bin/perl '" + f.echo().toLocal8Bit()
        + "' Node > /dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0) {
            state.SkipWithError("script failed");
            break;
        }
    }
    report(state);
}

void BM_BareQProcess(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        QProcess p;
        // Counting newlines works however the pipes split the data, since a line cut across two
        // chunks still has one newline. Both pipes are drained, as a full one would block the
        // script.
        long lines = 0;
        QObject::connect(&p, &QProcess::readyReadStandardOutput, [&] { lines += p.readAllStandardOutput().count('\n'); });
        QObject::connect(&p, &QProcess::readyReadStandardError, [&] { lines += p.readAllStandardError().count('\n'); });
        QEventLoop loop;
        // Connected before the start, so the end of the process cannot be missed.
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        p.setWorkingDirectory(f.dir.path());
        p.start(QStringLiteral("/usr/bin/perl"), QStringList{f.echo(), QStringLiteral("Node")});
        loop.exec();
        if (lines != outLines + errLines) {
            state.SkipWithError("lines lost");
            break;
        }
    }
    report(state);
}

} // namespace

// Rates use wall-clock time, because the CPU time of this process leaves out the work of the perl
// child.
BENCHMARK(BM_RunnerIntoConsoles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RunnerBatchMode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PerlEchoDevNull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareQProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

GRAVIK_BENCHMARK_MAIN(QApplication)
