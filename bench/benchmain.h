#ifndef BENCHMAIN_H
#define BENCHMAIN_H

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <map>
#include <memory>

// Fixtures made once per argument and shared by the benchmarks of a binary. They are destroyed
// with the application object, while the library's own static data still exists (a static
// map of them would be destroyed after it).
template <typename Key, typename T>
std::map<Key, std::unique_ptr<T>>& benchFixtures()
{
    static auto* fixtures = [] {
        qAddPostRoutine([] { benchFixtures<Key, T>().clear(); });
        return new std::map<Key, std::unique_ptr<T>>;
    }();
    return *fixtures;
}

// main() of a benchmark binary that needs a Qt application object of class App. Windows and
// pixmaps go to the offscreen platform unless QT_QPA_PLATFORM names another.
#define GRAVIK_BENCHMARK_MAIN(App) GRAVIK_BENCHMARK_MAIN_WITH_CHILD(App, nullptr)

// The same main() for a binary that also runs as its own child process: started with
// "--child" as its first argument it returns child(argc, argv) and runs no benchmark.
#define GRAVIK_BENCHMARK_MAIN_WITH_CHILD(App, child)                                               \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        int (*childMain)(int, char**) = child;                                                     \
        if (childMain && argc > 1 && qstrcmp(argv[1], "--child") == 0)                             \
            return childMain(argc, argv);                                                          \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        App app(argc, argv);                                                                       \
        benchmark::Initialize(&argc, argv);                                                        \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                    \
            return 1;                                                                              \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }

#endif
