// Writing the environment file of a leaf node at depth 2, 8 and 32 (every setting read up the
// configuration chain), beside writing the same lines precomputed (the cost of the stream alone),
// and beside perl loading the file (the cost the scripts pay for it).

#include "qzstconfiguration.h"
#include "qzstnode.h"
#include "qzstperlgen.h"
#include "qzstproject.h"
#include "qzsttestnode.h"
#include "qzsttargetpackage.h"
#include "teststudio.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A project with a single chain of nested nodes below it. The object holds only the project; leaf
// is a raw pointer into that tree and must not be used once the Chain is gone.
struct Chain
{
    std::unique_ptr<QZStProject> project;
    QZStNode* leaf = nullptr;
    explicit Chain(int depth)
    {
        project = std::make_unique<QZStProject>();
        project->create(QDir::tempPath() + QStringLiteral("/P.gvp"));
        project->addConfiguration(QStringLiteral("Host"));
        project->setCurrentConfiguration(QStringLiteral("Host"));
        project->initialConfiguration(QStringLiteral("Host"))->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostC"));
        QZStNode* n = project.get();
        // The project counts as the first level: depth 8 makes n1 to n7 below it, and depth 1
        // would leave the project itself as the leaf.
        for (int i = 1; i < depth; ++i)
            n = new QZStTestNode(QStringLiteral("n%1").arg(i), n);
        leaf = n;
        // The one setting made on the leaf itself; targetPath above is set only on the project.
        // After C++ unescaping the value is -DX='a\b' -I/inc, so it holds a quote and a backslash,
        // both special inside a Perl single-quoted string.
        leaf->currentConfiguration()->setProperty(QStringLiteral("cppFlags"), QStringLiteral("-DX='a\\b' -I/inc"));
    }
};

QString envText(QZStNode* node)
{
    QString text;
    QTextStream ts(&text);
    QZStPerlGen::generateEnv(ts, node);
    ts.flush();
    return text;
}

void BM_GenerateEnv(benchmark::State& state)
{
    // Built before the loop, so that only the generation is timed.
    Chain chain(int(state.range(0)));
    for (auto _ : state) {
        QString text;
        QTextStream ts(&text);
        QZStPerlGen::generateEnv(ts, chain.leaf);
        ts.flush();
        benchmark::DoNotOptimize(text);
    }
    state.counters["depth"] = double(state.range(0));
}
BENCHMARK(BM_GenerateEnv)->Arg(2)->Arg(8)->Arg(32);

void BM_WritePrecomputedLines(benchmark::State& state)
{
    Chain chain(int(state.range(0)));
    // Empty parts are kept, so blank lines of the generated text are written again too.
    const QStringList lines = envText(chain.leaf).split(QLatin1Char('\n'));
    for (auto _ : state) {
        QString text;
        QTextStream ts(&text);
        for (const QString& line : lines)
            ts << line << '\n';
        ts.flush();
        benchmark::DoNotOptimize(text);
    }
    state.counters["depth"] = double(state.range(0));
}
BENCHMARK(BM_WritePrecomputedLines)->Arg(2)->Arg(8)->Arg(32);

void BM_PerlLoadsFile(benchmark::State& state)
{
    Chain chain(8);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("env.pl"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    // Perl's do returns the value of the last statement evaluated. The closing 1 makes that true,
    // so "or exit 97" is reached only when the file fails to load.
    f.write(envText(chain.leaf).toUtf8() + "\n1;\n");
    // Flushes the text to disk before another process reads it.
    f.close();
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("perl"), {QStringLiteral("-e"), QStringLiteral("do $ARGV[0] or exit 97"), file});
        p.waitForFinished();
        if (p.exitCode() != 0)
            state.SkipWithError("perl could not load the file");
    }
}
BENCHMARK(BM_PerlLoadsFile)->Unit(benchmark::kMillisecond);

// The interpreter's start alone: what BM_PerlLoadsFile takes beyond this is the loading of the
// file.
void BM_PerlStartsEmpty(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("perl"), {QStringLiteral("-e"), QStringLiteral("1")});
        p.waitForFinished();
    }
}
BENCHMARK(BM_PerlStartsEmpty)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the application object, which picks its platform plugin on construction;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestStudio host;
    // The host has to be registered before a benchmark builds its first Chain.
    QZStData::initialize(&host, nullptr);
    QZStConfiguration::initialize(&host, nullptr);
    QZStTargetPackage::initialize(&host, nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QZStConfiguration::terminate(&host, nullptr);
    // Replaces the pointer to host, which is a local of main and ends with it.
    QZStData::initialize(nullptr, nullptr);
    return 0;
}
