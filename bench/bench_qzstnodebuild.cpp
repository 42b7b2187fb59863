// The build chain over many nodes.
//
// Per-node overhead: a rebuild of 200 leaves each running the no-op "Step.pl", beside make -j1
// running the same 200 perl commands (with a copy of a node's environment file) from a Makefile.
//
// Chain cost and stack depth: a rebuild (and an execution) of 10,000 nodes whose steps finish
// at once, flat under one parent and as 100 parents of 100, beside a plain recursive walk over
// the same tree. The counter "stack_bytes" is the deepest stack reached below the caller; 1,000
// flat nodes show that it does not grow with the number of children.
//
// Failing starts: a rebuild of 10,000 and 20,000 nodes below a group (which goes on after a
// failed child) whose perl program does not exist, so each node writes its environment file,
// fails to start and reports it; beside the recursive walk over the same tree.
//
// The chain's developer traces go to standard error, which the benchmarks send to /dev/null.

#include "benchmain.h"
#include "qzprocess.h"
#include "qzstconfiguration.h"
#include "qzstnodegroup.h"
#include "qzstproject.h"
#include "qzsttestnode.h"
#include "stdcapture.h"
#include "teststudio.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::uintptr_t lowestStack = UINTPTR_MAX;

inline void sampleStack()
{
    volatile char probe = 0;
    lowestStack = std::min(lowestStack, reinterpret_cast<std::uintptr_t>(&probe));
}

// A node that is not executed after its build and samples the stack when its own step begins.
class BenchNode : public QZStTestNode
{
public:
    BenchNode(const QString& name, QZStData* parent, QZStData* after = nullptr) : QZStTestNode(name, parent, after) {}
    bool executable = false;
    bool isNodeExecutable() override { return executable; }

protected:
    void buildStartEvent() override { sampleStack(); }
    void executeStartEvent() override { sampleStack(); }
};

// Standard error to /dev/null while it lives.
struct Fixture
{
    QTemporaryDir dir;
    TestStudio studio;
    std::unique_ptr<QZStProject> project;
    BenchNode* top = nullptr;

    Fixture()
    {
        studio.perl = QStringList{QStringLiteral("/usr/bin/perl")};
        QZStData::initialize(&studio, nullptr);
        project = std::make_unique<QZStProject>();
        project->create(dir.path() + QStringLiteral("/Project.gvp"));
        project->addConfiguration(QStringLiteral("Debug"));
        project->setCurrentConfiguration(QStringLiteral("Debug"));
        project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x10);
        top = new BenchNode(QStringLiteral("Top"), project.get());
    }
    ~Fixture()
    {
        project.reset();
        QZProcess::killAll();
        QZStData::initialize(nullptr, nullptr);
    }

    // Runs `start` on the top node and waits for the end of its chain.
    template <typename Start>
    bool run(Start start)
    {
        bool ended = false;
        QEventLoop loop;
        auto c = QObject::connect(top, &QZStNode::buildExecuteFinished, &loop, [&] {
            ended = true;
            loop.quit();
        });
        start(top);
        if (!ended)
            loop.exec();
        QObject::disconnect(c);
        return true;
    }
};

void BM_RebuildLeavesRunningStep(benchmark::State& state)
{
    const int leaves = int(state.range(0));
    Fixture f;
    QZStData* after = nullptr;
    for (int i = 0; i < leaves; ++i) {
        auto* n = new BenchNode(QStringLiteral("Leaf%1").arg(i), f.top, after);
        n->setPerlScriptAfterChild(QStringLiteral("Step.pl"));
        after = n;
    }
    StdCapture quiet(2, StdCapture::Discard);
    for (auto _ : state) {
        f.run([](QZStNode* n) { n->rebuild(); });
        if (f.top->executionResult() != 0) {
            state.SkipWithError("a step failed");
            break;
        }
        state.PauseTiming();
        QZStData::clearMessage(QZStData::OutputConsole);
        QFile::remove(f.dir.filePath(QStringLiteral("standin-calls.jsonl")));
        QDir(f.dir.filePath(QStringLiteral("standin-env"))).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * leaves);
}

// The same perl commands from make, with a node's environment file as written by the library.
void BM_MakeLeavesRunningStep(benchmark::State& state)
{
    const int leaves = int(state.range(0));
    Fixture f;
    auto* n = new BenchNode(QStringLiteral("Leaf0"), f.top);
    n->setPerlScriptAfterChild(QStringLiteral("Step.pl"));
    {
        StdCapture quiet(2, StdCapture::Discard);
        f.run([](QZStNode* top) { top->rebuild(); });
    }
    const QStringList copies = QDir(f.dir.filePath(QStringLiteral("standin-env"))).entryList(QDir::Files);
    if (copies.size() != 1 || !QFile::copy(f.dir.filePath(QStringLiteral("standin-env/") + copies.first()),
                                           f.dir.filePath(QStringLiteral("env.pl")))) {
        state.SkipWithError("no environment file");
        return;
    }
    const QString step = QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts/Step.pl");
    QFile makefile(f.dir.filePath(QStringLiteral("Makefile")));
    makefile.open(QIODevice::WriteOnly);
    QByteArray text = "all:";
    for (int i = 0; i < leaves; ++i)
        text += " leaf" + QByteArray::number(i);
    text += "\n.PHONY: all";
    for (int i = 0; i < leaves; ++i)
        text += " leaf" + QByteArray::number(i);
    text += "\n";
    for (int i = 0; i < leaves; ++i)
        text += "leaf" + QByteArray::number(i) + ":\n\t@/usr/bin/perl " + step.toLocal8Bit() + " env.pl Leaf"
            + QByteArray::number(i) + "\n";
    makefile.write(text);
    makefile.close();
    const QByteArray command = "cd '" + f.dir.path().toLocal8Bit() + "' && make -j1 -s all > /dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0) {
            state.SkipWithError("make failed");
            break;
        }
        state.PauseTiming();
        QFile::remove(f.dir.filePath(QStringLiteral("standin-calls.jsonl")));
        QDir(f.dir.filePath(QStringLiteral("standin-env"))).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * leaves);
}

// `nodes` nodes below the top: flat (range 1 = 0), or 100 parents sharing them (range 1 = 1).
void makeTree(BenchNode* top, int nodes, bool twoLevels, bool executable)
{
    top->executable = executable;
    if (!twoLevels) {
        QZStData* after = nullptr;
        for (int i = 0; i < nodes; ++i) {
            auto* n = new BenchNode(QStringLiteral("N%1").arg(i), top, after);
            n->executable = executable;
            after = n;
        }
        return;
    }
    QZStData* afterParent = nullptr;
    for (int p = 0; p < 100; ++p) {
        auto* parent = new BenchNode(QStringLiteral("P%1").arg(p), top, afterParent);
        parent->executable = executable;
        afterParent = parent;
        QZStData* after = nullptr;
        for (int i = 0; i < nodes / 100 - 1; ++i) {
            auto* n = new BenchNode(QStringLiteral("P%1N%2").arg(p).arg(i), parent, after);
            n->executable = executable;
            after = n;
        }
    }
}

void reportStack(benchmark::State& state, std::uintptr_t base)
{
    state.counters["stack_bytes"] = double(base > lowestStack ? base - lowestStack : 0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RebuildProcessless(benchmark::State& state)
{
    Fixture f;
    makeTree(f.top, int(state.range(0)), state.range(1) != 0, false);
    StdCapture quiet(2, StdCapture::Discard);
    volatile char base = 0;
    lowestStack = UINTPTR_MAX;
    for (auto _ : state)
        f.run([](QZStNode* n) { n->rebuild(); });
    reportStack(state, reinterpret_cast<std::uintptr_t>(&base));
}

void BM_ExecuteProcessless(benchmark::State& state)
{
    Fixture f;
    makeTree(f.top, int(state.range(0)), state.range(1) != 0, true);
    StdCapture quiet(2, StdCapture::Discard);
    volatile char base = 0;
    lowestStack = UINTPTR_MAX;
    for (auto _ : state)
        f.run([](QZStNode* n) { n->execute(); });
    reportStack(state, reinterpret_cast<std::uintptr_t>(&base));
}

// The peer: a recursive walk that marks each node, merges its children's statuses and samples
// the stack at each node, as the chain's own step does.
int walk(QZStNode* n)
{
    n->setForceRebuild(true);
    int result = 5;
    for (QZStNode* child : n->children()) {
        const int c = walk(child);
        if (c == 1 || (c == 6 && result != 1))
            result = c;
        else if (result != 1 && result != 6)
            result = c;
    }
    sampleStack();
    n->setExecutionResult(result);
    n->setForceRebuild(false);
    return result;
}

void BM_RecursiveWalk(benchmark::State& state)
{
    Fixture f;
    makeTree(f.top, int(state.range(0)), state.range(1) != 0, false);
    volatile char base = 0;
    lowestStack = UINTPTR_MAX;
    for (auto _ : state)
        benchmark::DoNotOptimize(walk(f.top));
    reportStack(state, reinterpret_cast<std::uintptr_t>(&base));
}

void BM_RebuildPerlCannotStart(benchmark::State& state)
{
    const int nodes = int(state.range(0));
    Fixture f;
    f.studio.perl = QStringList{f.dir.filePath(QStringLiteral("no-such-perl"))};
    auto* group = new QZStNodeGroup(QStringLiteral("G"), f.top, nullptr);
    BenchNode* last = nullptr;
    for (int i = 0; i < nodes; ++i) {
        last = new BenchNode(QStringLiteral("N%1").arg(i), group, last);
        last->setPerlScriptAfterChild(QStringLiteral("Step.pl"));
    }
    StdCapture quiet(2, StdCapture::Discard);
    for (auto _ : state) {
        f.run([](QZStNode* n) { n->rebuild(); });
        if (last->executionResult() != 1) {
            state.SkipWithError("the last node did not fail to start");
            break;
        }
        state.PauseTiming();
        QZStData::clearMessage(QZStData::OutputConsole);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * nodes);
}

} // namespace

BENCHMARK(BM_RebuildLeavesRunningStep)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_MakeLeavesRunningStep)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_RebuildProcessless)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ExecuteProcessless)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RebuildPerlCannotStart)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecursiveWalk)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

GRAVIK_BENCHMARK_MAIN(QApplication)
