// A C application of 50 sources built through the nodes: each source compiled by Source.pl,
// then linked by Application.pl, everything rebuilt each time. Beside it, "make -B -j1" running
// the same gcc commands (the flags Source.pl uses) from a makefile. One run each is enough: a
// build takes seconds. The developer traces go to standard error, sent to /dev/null.

#include "benchmain.h"
#include "benchproject.h"
#include "qzstconfiguration.h"
#include "qzstnodeapplication.h"
#include "qzstnodesource.h"
#include "stdcapture.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kSources = 50;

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

    Fixture()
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
        c->setProperty(QStringLiteral("executionFlag"), 0xF);
        app = new QZStNodeApplication(QStringLiteral("App"), project.get(), nullptr);
        QByteArray main = "int main(void) { int s = 0;\n";
        QByteArray objects;
        QByteArray rules;
        const QByteArray d = dir.path().toLocal8Bit();
        QZStData* after = nullptr;
        for (int i = 0; i <= kSources - 1; ++i) {
            const QByteArray n = QByteArray::number(i);
            const QByteArray text = i == kSources - 1 ? main + "return s != 0; }\n"
                                                      : "int f" + n + "(int x) { return x + " + n + "; }\n";
            if (i < kSources - 1)
                main += "int f" + n + "(int); s += f" + n + "(1);\n";
            writeFile(root.filePath(QStringLiteral("src/s%1.c").arg(i)), text);
            auto* s = new QZStNodeSource(project->addFile(QStringLiteral("./src/s%1.c").arg(i)), app, after);
            after = s;
            objects += " mk/s" + n + ".o";
            rules += "mk/s" + n + ".o: src/s" + n + ".c\n\tgcc -O0 -g -fPIC -c " + d + "/src/s" + n + ".c -o " + d + "/mk/s" + n
                     + ".o\n";
        }
        writeFile(root.filePath(QStringLiteral("Makefile")),
                  "mk/App:" + objects + "\n\tgcc" + objects + " -o mk/App\n" + rules);
    }
};

Fixture& fixture()
{
    std::unique_ptr<Fixture>& f = benchFixtures<int, Fixture>()[kSources];
    if (!f)
        f = std::make_unique<Fixture>();
    return *f;
}

void BM_BuildThroughTheNodes(benchmark::State& state)
{
    Fixture& f = fixture();
    StdCapture quiet(2, StdCapture::Discard);
    for (auto _ : state) {
        // The event loop sleeps until the chain ends (the timer only bounds each wait).
        QEventLoop loop;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(f.app, &QZStNode::buildExecuteFinished, &loop, &QEventLoop::quit);
        tick.start(20);
        f.app->rebuild();
        while (f.app->isInChain())
            loop.exec();
        if (f.app->executionResult() != 0) {
            state.SkipWithError("the build failed");
            break;
        }
    }
    state.counters["sources"] = kSources;
}

void BM_MakeSameCommands(benchmark::State& state)
{
    Fixture& f = fixture();
    const QByteArray command = "cd '" + f.dir.path().toLocal8Bit() + "' && make -B -j1 -s > /dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0) {
            state.SkipWithError("make failed");
            break;
        }
    }
    state.counters["sources"] = kSources;
}

} // namespace

BENCHMARK(BM_BuildThroughTheNodes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_MakeSameCommands)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

GRAVIK_BENCHMARK_MAIN(QApplication)
