// A C application of N sources built through the nodes: each source compiled by Source.pl,
// then linked by Application.pl. Beside it, make -j1 running the same gcc commands (the flags
// Source.pl uses, its dependency file included) from a makefile.
//
// Rebuild: everything built again each time (make -B), at 10 and 50 sources.
// Touched: one source touched, then a build (only it is compiled, and the program linked),
// at 50, 200 and 500 sources: the overhead over make stays flat in the size of the tree.
//
// The scripts run through the installation's Perl wrapper, as in the hosts (second argument 1:
// its runner of loaded modules serves them) or through perl itself (0).
//
// One run each is enough: a build takes seconds. Run with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true for medians of interleaved runs. The developer
// traces go to standard error, sent to /dev/null.

#include "benchmain.h"
#include "benchproject.h"
#include "qzstconfiguration.h"
#include "qzstfolder.h"
#include "qzstnodeapplication.h"
#include "qzstnodesource.h"
#include "qzstrootfolder.h"
#include "stdcapture.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    f.write(text);
}

struct Fixture : BenchProject
{
    QZStNodeApplication* app = nullptr;
    const int sources;
    bool built = false;    // both builds done once, for the touched runs

    explicit Fixture(int count) : sources(count)
    {
        StdCapture quiet(2, StdCapture::Discard);
        QDir root(dir.path());
        root.mkpath(QStringLiteral("src"));
        root.mkpath(QStringLiteral("mk"));
        QZStConfiguration* c = project->currentConfiguration();
        c->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
        c->setProperty(QStringLiteral("binaryExt"), QString());
        c->setProperty(QStringLiteral("testProgram"), QStringLiteral("<default>"));
        c->setProperty(QStringLiteral("cflags"), QStringLiteral("-O0 -g"));
        // The installation's gcc package, as a user's project names one (without it every node
        // reports the missing package in the output view).
        c->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostC"));
        c->setProperty(QStringLiteral("targetPathAsRelative"), false);
        c->setProperty(QStringLiteral("executionFlag"), 0xF);
        app = new QZStNodeApplication(QStringLiteral("App"), project.get(), nullptr);
        QByteArray main = "int main(void) { int s = 0;\n";
        QByteArray objects;
        QByteArray rules;
        const QByteArray d = dir.path().toLocal8Bit();
        QZStData* after = nullptr;
        for (int i = 0; i <= sources - 1; ++i) {
            const QByteArray n = QByteArray::number(i);
            const QByteArray text = i == sources - 1 ? main + "return s != 0; }\n"
                                                     : "int f" + n + "(int x) { return x + " + n + "; }\n";
            if (i < sources - 1)
                main += "int f" + n + "(int); s += f" + n + "(1);\n";
            writeFile(root.filePath(QStringLiteral("src/s%1.c").arg(i)), text);
            auto* s = new QZStNodeSource(project->addFile(QStringLiteral("./src/s%1.c").arg(i)), app, after);
            after = s;
            objects += " mk/s" + n + ".o";
            // Source.pl's command: the compiler also writes the list of the headers the source includes.
            const QByteArray o = d + "/mk/s" + n + ".o";
            rules += "mk/s" + n + ".o: src/s" + n + ".c\n\tgcc -O0 -g -fPIC -MMD -MF " + d + "/mk/s" + n + ".d -MT " + o + " -c " + d
                     + "/src/s" + n + ".c -o " + o + "\n";
        }
        // The object view's automatic analysis of changed files (a tags run per file, started by
        // each folder's timer) is no part of a build, and make has none: off, so that it cannot
        // run beside the timed builds.
        QZStFolder* top = project->rootFolder();
        top->setAutomaticFileInformation(false);
        for (QZStData* folder : top->childrenOfClass("QZStFolder", true))
            static_cast<QZStFolder*>(folder)->setAutomaticFileInformation(false);
        writeFile(root.filePath(QStringLiteral("Makefile")),
                  "mk/App:" + objects + "\n\tgcc" + objects + " -o mk/App\n" + rules);
    }
};

Fixture& fixture(int sources)
{
    std::unique_ptr<Fixture>& f = benchFixtures<int, Fixture>()[sources];
    if (!f)
        f = std::make_unique<Fixture>(sources);
    return *f;
}

// A build (or a rebuild) through the nodes, to its end. False when it failed.
bool buildThroughTheNodes(Fixture& f, bool all)
{
    // The event loop sleeps until the chain ends (the timer only bounds each wait).
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(f.app, &QZStNode::buildExecuteFinished, &loop, &QEventLoop::quit);
    tick.start(20);
    if (all)
        f.app->rebuild();
    else
        f.app->build();
    while (f.app->isInChain())
        loop.exec();
    return f.app->executionResult() == 0;
}

bool make(Fixture& f, const char* flags)
{
    const QByteArray command = "cd '" + f.dir.path().toLocal8Bit() + "' && make " + flags + " -s > /dev/null 2>&1";
    return std::system(command.constData()) == 0;
}

// The source in the middle of the tree made newer than every object (a second ahead, so that
// a file system's coarse times cannot hide it).
void touchOne(Fixture& f)
{
    QFile source(QDir(f.dir.path()).filePath(QStringLiteral("src/s%1.c").arg(f.sources / 2)));
    if (!source.open(QIODevice::ReadWrite)
        || !source.setFileTime(QDateTime::currentDateTime().addSecs(1), QFileDevice::FileModificationTime))
        std::abort();
}

// Both trees built once before the touched runs.
bool builtOnce(Fixture& f)
{
    if (!f.built)
        f.built = buildThroughTheNodes(f, true) && make(f, "-B -j1");
    return f.built;
}

// Times BUILD on the fixture of the benchmark's size. Touched: both trees are built once first,
// and one source is touched (untimed) before each run.
template <typename Build>
void timeBuilds(benchmark::State& state, bool touched, Build build)
{
    Fixture& f = fixture(int(state.range(0)));
    StdCapture quiet(2, StdCapture::Discard);
    // The library's host is the fixture made last: this fixture's host runs its builds, with its perl.
    QZStData::initialize(&f.studio, nullptr);
    f.studio.perl = QStringList{state.range(1) ? QStringLiteral(GRAVIK_INSTALLATION_DIR "/bin/Gravikperl")
                                               : QStringLiteral("/usr/bin/perl")};
    if (touched && !builtOnce(f)) {
        state.SkipWithError("the first build failed");
        return;
    }
    for (auto _ : state) {
        if (touched) {
            state.PauseTiming();
            touchOne(f);
            state.ResumeTiming();
        }
        if (!build(f)) {
            state.SkipWithError("the build failed");
            break;
        }
    }
    state.counters["sources"] = f.sources;
}

void BM_RebuildThroughTheNodes(benchmark::State& state)
{
    timeBuilds(state, false, [](Fixture& f) { return buildThroughTheNodes(f, true); });
}

void BM_RebuildMakeSameCommands(benchmark::State& state)
{
    timeBuilds(state, false, [](Fixture& f) { return make(f, "-B -j1"); });
}

void BM_TouchedThroughTheNodes(benchmark::State& state)
{
    timeBuilds(state, true, [](Fixture& f) { return buildThroughTheNodes(f, false); });
}

void BM_TouchedMakeSameCommands(benchmark::State& state)
{
    timeBuilds(state, true, [](Fixture& f) { return make(f, "-j1"); });
}

} // namespace

BENCHMARK(BM_RebuildThroughTheNodes)->ArgsProduct({{10, 50}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_RebuildMakeSameCommands)->ArgsProduct({{10, 50}, {0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_TouchedThroughTheNodes)->ArgsProduct({{50, 200, 500}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_TouchedMakeSameCommands)->ArgsProduct({{50, 200, 500}, {0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

GRAVIK_BENCHMARK_MAIN(QApplication)
