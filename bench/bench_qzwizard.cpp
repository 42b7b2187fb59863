// The wizard base's helpers beside what a user would otherwise write or run:
// - generateNodeName in a tree of 20,000 nodes where Test, Test2 ... Test2000 exist, beside
//   collecting the names into a QSet and looking the candidates up there;
// - purgeDirectory of 20,000 files (20 directories of 1,000) beside `rm -rf`, in
//   GRAVIK_BENCH_DIR (default /tmp).
// The wizards' developer traces are off while measuring.

#include "benchmain.h"
#include "qzsttestnode.h"
#include "qzwizard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace {

// Each pair of benchmarks shares its set-up, one tree for the names and one template for the
// purges, so the two sides differ only in the step compared. The expected name "Test2001" is
// written out in both name benchmarks and follows from kTests, so it must change with it.
const int kNodes = 20000;
const int kTests = 2000;
const int kFiles = 20000;
const int kFilesPerDir = 1000;

class BenchWizard : public QZWizard
{
public:
    BenchWizard() : QZWizard(nullptr, "bench", false) {}

protected:
    void help() override {}
    void finish() override {}
    void cancel() override {}
};

// A project tree: 100 groups of 4 sub-groups of nodes, 20,000 nodes in all; Test ... Test2000
// are spread over the groups, in an order unlike their numbers.
struct Tree
{
    Tree() : root(QStringLiteral("project"), nullptr)
    {
        QList<QZStData*> parents;
        int made = 0;
        for (int g = 0; g < 100; ++g) {
            auto* group = new QZStTestNode(QStringLiteral("G%1").arg(g), &root);
            ++made;
            parents << group;
            for (int s = 0; s < 4; ++s) {
                parents << new QZStTestNode(QStringLiteral("G%1S%2").arg(g).arg(s), group);
                ++made;
            }
        }
        // The groups and sub-groups already count as 500 nodes, so this loop adds 19,500 more,
        // dealt to the 500 parents in turn.
        for (int i = 0; made < kNodes; ++i, ++made) {
            const int test = (i * 7919) % (kTests * 5);
            QString name;
            // 7 and kTests share no factor, so (i * 7) % kTests takes each value below 2,000 once
            // and no Test name is missing or doubled: i = 0 gives Test, i = 1 gives Test8, i = 286
            // gives Test3. A gap would make the first free name a lower one.
            if (i < kTests)
                name = (i * 7) % kTests == 0 ? QStringLiteral("Test")
                                             : QStringLiteral("Test%1").arg((i * 7) % kTests + 1);
            else
                name = QStringLiteral("Unit%1").arg(test);
            new QZStTestNode(name, parents.at(i % parents.size()));
        }
    }
    QZStTestNode root;
};

Tree& tree()
{
    // Built on the first call, which both benchmarks make before their timed loop, and never
    // deleted, so no node is destroyed after the application object.
    static Tree* t = new Tree;
    return *t;
}

void quiet()
{
    QLoggingCategory::setFilterRules(QStringLiteral("gravik.wizard.warning=false"));
}

void BM_QZWizardGenerateNodeName(benchmark::State& state)
{
    quiet();
    BenchWizard wizard;
    Tree& t = tree();
    QString name;
    for (auto _ : state) {
        name = wizard.generateNodeName(QStringLiteral("Test"), &t.root);
        benchmark::DoNotOptimize(name);
    }
    if (name != QStringLiteral("Test2001"))
        state.SkipWithError(qPrintable(QStringLiteral("unexpected name ") + name));
}

void collect(QZStData* data, QSet<QString>& names)
{
    for (QZStData* c = data->firstChild(); c; c = c->nextSibling()) {
        // Other kinds of data add no name, but the walk still goes down through them to the nodes
        // below.
        if (qobject_cast<QZStNode*>(c))
            names.insert(c->name());
        collect(c, names);
    }
}

void BM_QSetNodeName(benchmark::State& state)
{
    Tree& t = tree();
    QString name;
    for (auto _ : state) {
        // The set is filled inside the timed loop, because a caller starting from the tree alone
        // would have to pay for that too.
        QSet<QString> names;
        names.reserve(kNodes);
        collect(&t.root, names);
        name = QStringLiteral("Test");
        for (int n = 2; names.contains(name); ++n)
            name = QStringLiteral("Test") + QString::number(n);
        benchmark::DoNotOptimize(name);
    }
    if (name != QStringLiteral("Test2001"))
        state.SkipWithError(qPrintable(QStringLiteral("unexpected name ") + name));
}

QString benchDir()
{
    return qEnvironmentVariable("GRAVIK_BENCH_DIR", QStringLiteral("/tmp"));
}

// 20 directories of 1,000 small files.
bool makeFiles(const QString& dir)
{
    for (int i = 0; i < kFiles; ++i) {
        const QString sub = dir + QStringLiteral("/d%1").arg(i / kFilesPerDir);
        // The directory is made with its first file; file numbers run on across directories, so
        // file 2500 lands in d2.
        if (i % kFilesPerDir == 0 && !QDir().mkpath(sub))
            return false;
        QFile f(sub + QStringLiteral("/file%1.o").arg(i));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write("x");
    }
    return true;
}

template <typename Purge>
void purgeBench(benchmark::State& state, Purge purge)
{
    quiet();
    QTemporaryDir base(benchDir() + QStringLiteral("/gravik-bench-XXXXXX"));
    bool ok = base.isValid();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString dir = base.filePath(QStringLiteral("harness%1").arg(round++));
        ok = makeFiles(dir) && ok;
        state.ResumeTiming();
        // The purge stands before && so that it runs even after an earlier failure; one failed
        // round marks the whole benchmark.
        ok = purge(dir) && ok;
        state.PauseTiming();
        // Checked with the timer stopped, this catches a purge that reports success but leaves the
        // directory behind.
        ok = !QFileInfo::exists(dir) && ok;
        state.ResumeTiming();
    }
    if (!ok)
        state.SkipWithError("purge failed");
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_QZWizardPurgeDirectory(benchmark::State& state)
{
    purgeBench(state, [](const QString& dir) { return QZWizard::purgeDirectory(dir); });
}

void BM_RmRf(benchmark::State& state)
{
    purgeBench(state, [](const QString& dir) {
        return QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir}) == 0;
    });
}

} // namespace

BENCHMARK(BM_QZWizardGenerateNodeName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSetNodeName)->Unit(benchmark::kMillisecond);
// The count is fixed because the library would otherwise choose it from the timed part alone,
// while every round also writes 20,000 files untimed.
BENCHMARK(BM_QZWizardPurgeDirectory)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RmRf)->Unit(benchmark::kMillisecond)->Iterations(5);

GRAVIK_BENCHMARK_MAIN(QApplication)
