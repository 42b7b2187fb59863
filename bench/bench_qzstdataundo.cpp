// del() and undo() of a whole group of `n` child nodes: the snapshot written at deletion, the
// deletion itself, and the tree read back from the snapshot through the object factory. Beside
// it, QDomDocument::setContent of the same snapshot text, the bare parse that undo cannot avoid.

#include "qzstdataundo.h"
#include "qzsttestbox.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QGuiApplication>
#include <QtPlugin>

#include <benchmark/benchmark.h>

#include <memory>

Q_IMPORT_PLUGIN(QZStTestBoxPlugin)

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QZStData* makeGroup(QZStData* root, int n)
{
    auto* group = new QZStTestBox(QStringLiteral("Group"), root);
    for (int i = 0; i < n; ++i)
        new QZStTestBox(QStringLiteral("node%1").arg(i), group);
    return group;
}

void BM_DelUndoGroup(benchmark::State& state)
{
    const int n = int(state.range(0));
    auto root = std::make_unique<QZStTestBox>(QStringLiteral("Root"), nullptr);
    makeGroup(root.get(), n);
    for (auto _ : state) {
        root->firstChild()->del();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QZStData::undo();
        if (!root->firstChild() || root->firstChild()->childrenOfClass(nullptr, false).size() != n) {
            state.SkipWithError("undo did not restore the group");
            break;
        }
    }
    QZStData::undoManager()->clear();
    state.counters["nodes"] = double(n);
}
BENCHMARK(BM_DelUndoGroup)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DomParseOfSnapshot(benchmark::State& state)
{
    const int n = int(state.range(0));
    auto root = std::make_unique<QZStTestBox>(QStringLiteral("Root"), nullptr);
    const QString text = makeGroup(root.get(), n)->toString();
    for (auto _ : state) {
        QDomDocument document;
        if (!document.setContent(text)) {
            state.SkipWithError("snapshot is not XML");
            break;
        }
        benchmark::DoNotOptimize(document);
    }
    state.counters["nodes"] = double(n);
}
BENCHMARK(BM_DomParseOfSnapshot)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

// Project objects carry a pixmap: a GUI application on the offscreen platform.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
