// Output-file lists of 5,000 to 40,000 files: a node reading the log in which its script listed
// them (QZStNode::readLogFile), and its parent group collecting them with the files of the
// group's other children (QZStNode::outFileNames), beside a plain QSet fill of the same paths
// into an ordered list, what one would otherwise write to keep each path once.

#include "benchmain.h"
#include "qzstnodegroup.h"
#include "qzstproject.h"

#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString objectName(int i)
{
    return QStringLiteral("out/module%1/file%2.o").arg(i % 50).arg(i);
}

// A project with the group "Top" holding the group "Node" and, after it, one more child with a
// file of its own.
struct Tree
{
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QZStProject> project;
    QZStNodeGroup* top = nullptr;
    QZStNodeGroup* node = nullptr;

    Tree()
    {
        project = std::make_unique<QZStProject>();
        project->create(dir->filePath(QStringLiteral("p.gvp")));
        project->addConfiguration(QStringLiteral("Debug"));
        project->setCurrentConfiguration(QStringLiteral("Debug"));
        top = new QZStNodeGroup(QStringLiteral("Top"), project.get(), nullptr);
        node = new QZStNodeGroup(QStringLiteral("Node"), top, nullptr);
        auto* other = new QZStNodeGroup(QStringLiteral("Other"), top, node);
        other->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("out/other.o"));
    }

    void writeLog(int files) const
    {
        QFile log(node->logFilename());
        log.open(QIODevice::WriteOnly);
        QByteArray text;
        for (int i = 0; i < files; ++i)
            text += "OBJ " + objectName(i).toLocal8Bit() + '\n';
        log.write(text);
    }
};

void BM_ReadLog(benchmark::State& state)
{
    const int files = int(state.range(0));
    Tree tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree.node->clearOutFileNames();
        tree.writeLog(files);
        state.ResumeTiming();
        tree.node->readLogFile();
    }
    if (tree.node->outFileNameMap().first().size() != files)
        state.SkipWithError("files lost");
    state.SetItemsProcessed(state.iterations() * files);
}

void BM_CollectFromChild(benchmark::State& state)
{
    const int files = int(state.range(0));
    Tree tree;
    tree.writeLog(files);
    tree.node->readLogFile();
    qsizetype collected = 0;
    for (auto _ : state) {
        QStringList list;
        tree.top->outFileNames(QStringLiteral("OBJ"), list);
        collected = list.size();
        benchmark::DoNotOptimize(list.constData());
    }
    if (collected != files + 1)
        state.SkipWithError("files lost");
    state.SetItemsProcessed(state.iterations() * files);
}

// The peer: the absolute paths put into a list once each, membership tested through a QSet.
void BM_QSetFill(benchmark::State& state)
{
    const int files = int(state.range(0));
    const QString dir = QStringLiteral("/tmp/project/");
    QStringList relative;
    for (int i = 0; i < files; ++i)
        relative << objectName(i);
    for (auto _ : state) {
        QStringList list;
        QSet<QString> seen;
        for (const QString& path : std::as_const(relative)) {
            const QString absolute = dir + path;
            if (!seen.contains(absolute)) {
                seen.insert(absolute);
                list << absolute;
            }
        }
        benchmark::DoNotOptimize(list.constData());
    }
    state.SetItemsProcessed(state.iterations() * files);
}

} // namespace

BENCHMARK(BM_ReadLog)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectFromChild)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSetFill)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

GRAVIK_BENCHMARK_MAIN(QGuiApplication)
