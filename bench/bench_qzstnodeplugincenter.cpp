// The node plug-in registry over a folder of 40 modules (20 test-node modules of three node
// kinds each, 20 viewers) and 100 other files, each step in a fresh process (this binary run
// with "--child"):
// - creating the registry, with the folder alone as library path and after Qt's default paths;
// - beside it, a plain loop of QPluginLoader::metaData() and instance() over the same files,
//   and a loop of dlopen() and dlsym() of the plug-in's instance function;
// - 100,000 queryComponentInterface() calls (each released) on a registry made so.
// The time of each benchmark is the child's own measure of its step; "process_ms" is the whole
// child, start to end, and BM_EmptyProcess the same for a child that does nothing.

#include "benchmain.h"
#include "qzstnodeplugincenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QPluginLoader>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <dlfcn.h>
#include <memory>

namespace {

const int kModules = 20;
const int kOtherFiles = 100;
const int kQueries = 100000;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The folder, made once per run.
const QString& folder()
{
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        for (int i = 0; i < kModules; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            QFile::copy(QStringLiteral(GRAVIK_BENCH_NODE_MODULE), dir->filePath("libbenchnode" + n + ".so"));
            QFile::copy(QStringLiteral(GRAVIK_BENCH_VIEWER_MODULE), dir->filePath("libbenchviewer" + n + ".so"));
        }
        for (int i = 0; i < kOtherFiles; ++i) {
            QFile f(dir->filePath(QStringLiteral("notes%1.txt").arg(i, 3, 10, QLatin1Char('0'))));
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray(512, 'x'));
        }
    }
    static const QString path = dir->path();
    return path;
}

QStringList libraries(const QString& dir)
{
    QStringList out;
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& e : entries)
        if (QLibrary::isLibrary(e.filePath()))
            out << e.filePath();
    return out;
}

// The child: one step, its own time in nanoseconds on standard output.
int child(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const QString dir = QString::fromLocal8Bit(argv[3]);
    const bool alone = argc > 4 && qstrcmp(argv[4], "alone") == 0;
    if (mode.startsWith(QLatin1String("registry")) || mode == QLatin1String("queries")) {
        if (alone)
            QCoreApplication::setLibraryPaths({dir});
        else
            QCoreApplication::addLibraryPath(dir);
    }
    QElapsedTimer timer;
    timer.start();
    long long nanoseconds = 0;
    if (mode == QLatin1String("registry")) {
        QZStNodePluginCenter::nodePluginCenter();
        nanoseconds = timer.nsecsElapsed();
    } else if (mode == QLatin1String("queries")) {
        QZStNodePluginCenter* center = QZStNodePluginCenter::nodePluginCenter();
        const QStringList names = center->featureList(IID_QZStTestNode);
        if (names.isEmpty())
            return 1;
        timer.restart();
        for (int i = 0; i < kQueries; ++i) {
            QUnknownInterface* iface = nullptr;
            center->queryComponentInterface(names.at(i % names.size()), IID_QZStTestNode, &iface);
            if (!iface)
                return 1;
            iface->release();
        }
        nanoseconds = timer.nsecsElapsed();
    } else if (mode == QLatin1String("qpluginloader")) {
        for (const QString& file : libraries(dir)) {
            QPluginLoader loader(file);
            if (!loader.metaData().isEmpty())
                loader.instance();
        }
        nanoseconds = timer.nsecsElapsed();
    } else if (mode == QLatin1String("dlopen")) {
        for (const QString& file : libraries(dir)) {
            void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!handle)
                continue;
            using Instance = QObject* (*)();
            if (auto instance = reinterpret_cast<Instance>(dlsym(handle, "qt_plugin_instance")))
                instance();
        }
        nanoseconds = timer.nsecsElapsed();
    }
    std::printf("%lld\n", nanoseconds);
    return 0;
}

// Runs the child once per iteration; its own measure is the iteration's time, or with
// `wholeProcess` the child's time from start to end.
void runChild(benchmark::State& state, const QStringList& arguments, bool wholeProcess = false)
{
    double processMs = 0;
    for (auto _ : state) {
        QProcess process;
        QElapsedTimer wall;
        wall.start();
        process.start(QCoreApplication::applicationFilePath(), QStringList{"--child"} + arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("the child failed");
            return;
        }
        const qint64 wallNs = wall.nsecsElapsed();
        processMs += wallNs / 1e6;
        const long long ns = process.readAllStandardOutput().trimmed().toLongLong();
        state.SetIterationTime((wholeProcess ? wallNs : ns) / 1e9);
    }
    state.counters["process_ms"] = benchmark::Counter(processMs / double(state.iterations()));
}

void BM_RegistryCreation(benchmark::State& state)
{
    runChild(state, {"registry", folder(), state.range(0) ? "alone" : "default"});
    state.SetLabel(state.range(0) ? "folder alone" : "default paths and the folder");
}
BENCHMARK(BM_RegistryCreation)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_QPluginLoaderLoop(benchmark::State& state)
{
    runChild(state, {"qpluginloader", folder()});
}
BENCHMARK(BM_QPluginLoaderLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DlopenLoop(benchmark::State& state)
{
    runChild(state, {"dlopen", folder()});
}
BENCHMARK(BM_DlopenLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EmptyProcess(benchmark::State& state)
{
    runChild(state, {"none", folder()}, true);
}
BENCHMARK(BM_EmptyProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Queries100k(benchmark::State& state)
{
    runChild(state, {"queries", folder(), state.range(0) ? "alone" : "default"});
    state.SetLabel(state.range(0) ? "folder alone" : "default paths and the folder");
}
BENCHMARK(BM_Queries100k)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

GRAVIK_BENCHMARK_MAIN_WITH_CHILD(QCoreApplication, child)
