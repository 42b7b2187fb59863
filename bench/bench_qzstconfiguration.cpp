// Reading a key that no configuration of the chain sets but the project's root configuration:
// the lookup walks `depth` inheritance steps up a real node tree. Beside it, the same number of
// lookups in flat QHash tables (the cost if every level were a plain table).

#include "benchmain.h"
#include "qzstconfiguration.h"
#include "qzstnode.h"
#include "qzstproject.h"
#include "qzsttestnode.h"

#include <QGuiApplication>
#include <QHash>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A project with the configuration "Host" and a chain of nodes below it, so that the deepest
// node's configuration is `depth` steps from the root configuration.
struct Chain
{
    std::unique_ptr<QZStProject> project;
    QZStConfiguration* leaf = nullptr;
    explicit Chain(int depth)
    {
        project = std::make_unique<QZStProject>();
        project->create(QStringLiteral("P"));
        project->addConfiguration(QStringLiteral("Host"));
        QZStNode* n = project.get();
        for (int i = 1; i < depth; ++i)
            n = new QZStTestNode(QStringLiteral("n%1").arg(i), n);
        leaf = n->configuration(QStringLiteral("Host"));
    }
};

void BM_ConfigurationInheritedProperty(benchmark::State& state)
{
    Chain chain(int(state.range(0)));
    const QString key = QStringLiteral("kxt_split_size");
    for (auto _ : state)
        benchmark::DoNotOptimize(chain.leaf->property(key));
    state.counters["depth"] = double(state.range(0));
}
BENCHMARK(BM_ConfigurationInheritedProperty)->Arg(1)->Arg(4)->Arg(16)->Arg(64);

void BM_FlatHashLookupTimesDepth(benchmark::State& state)
{
    const int depth = int(state.range(0));
    // Each level a small table of its own; only the last one holds the key.
    std::vector<QHash<QString, QVariant>> levels(size_t(depth) + 1);
    for (int i = 0; i <= depth; ++i)
        levels[size_t(i)].insert(QStringLiteral("name"), QStringLiteral("Host"));
    levels.back().insert(QStringLiteral("kxt_split_size"), 5000);
    const QString key = QStringLiteral("kxt_split_size");
    for (auto _ : state) {
        QVariant v;
        for (const auto& level : levels) {
            const auto it = level.constFind(key);
            if (it != level.constEnd()) {
                v = it.value();
                break;
            }
        }
        benchmark::DoNotOptimize(v);
    }
    state.counters["depth"] = double(depth);
}
BENCHMARK(BM_FlatHashLookupTimesDepth)->Arg(1)->Arg(4)->Arg(16)->Arg(64);

} // namespace

// Project objects carry a pixmap: a GUI application on the offscreen platform.
GRAVIK_BENCHMARK_MAIN(QGuiApplication)
