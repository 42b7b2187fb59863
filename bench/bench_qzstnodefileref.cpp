// The rebuild decision over many file references: a group of 5,000 source nodes, each with its
// object file recorded and 20 dependencies in the project's file entry, every file on disk and
// up to date. Beside it, "make -q" on a makefile of the same targets and prerequisites (each
// object depends on its source and the same 20 headers), as a user would ask make.
//
// The headers are shared: source i depends on headers i to i + 19 of 200, as sources of one
// program share their headers. The developer traces go to standard error, sent to /dev/null.

#include "benchmain.h"
#include "benchproject.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodegroup.h"
#include "qzstnodesource.h"
#include "stdcapture.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kSources = 5000;
constexpr int kDependencies = 20;
constexpr int kHeaders = 200;

void writeFile(const QString& path, int secondsAgo)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    f.write("x\n");
    f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
}

QString header(int i, int j)
{
    return QStringLiteral("inc/h%1.h").arg((i + j) % kHeaders);
}

// The project, its files on disk and the makefile, made once for the binary.
struct Fixture : BenchProject
{
    QZStNodeGroup* group = nullptr;

    Fixture()
    {
        StdCapture quiet(2, StdCapture::Discard);
        QDir root(dir.path());
        root.mkpath(QStringLiteral("src"));
        root.mkpath(QStringLiteral("inc"));
        root.mkpath(QStringLiteral("obj"));
        for (int h = 0; h < kHeaders; ++h)
            writeFile(root.filePath(QStringLiteral("inc/h%1.h").arg(h)), 100);

        group = new QZStNodeGroup(QStringLiteral("Sources"), project.get(), nullptr);

        QByteArray makefile = "all:";
        QByteArray rules;
        QZStData* after = nullptr;
        for (int i = 0; i < kSources; ++i) {
            const QString source = QStringLiteral("src/s%1.c").arg(i);
            const QString object = QStringLiteral("obj/s%1.o").arg(i);
            writeFile(root.filePath(source), 100);
            writeFile(root.filePath(object), 10);
            QZStFile* entry = project->addFile(QStringLiteral("./") + source);
            QByteArray rule = object.toLatin1() + ": " + source.toLatin1();
            for (int j = 0; j < kDependencies; ++j) {
                entry->addDependency(root.filePath(header(i, j)));
                rule += ' ' + header(i, j).toLatin1();
            }
            rules += rule + "\n\t@:\n";
            makefile += ' ' + object.toLatin1();
            auto* node = new QZStNodeSource(entry, group, after);
            node->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("./") + object);
            after = node;
        }
        makefile += "\n\t@:\n" + rules;
        QFile mk(root.filePath(QStringLiteral("Makefile")));
        if (!mk.open(QIODevice::WriteOnly))
            std::abort();
        mk.write(makefile);
        mk.close();
        // "all" is a file newer than every object, so that make finds everything up to date.
        writeFile(root.filePath(QStringLiteral("all")), 0);
    }
};

Fixture& fixture()
{
    std::unique_ptr<Fixture>& f = benchFixtures<int, Fixture>()[kSources];
    if (!f)
        f = std::make_unique<Fixture>();
    return *f;
}

void BM_MustRebuiltUpToDate(benchmark::State& state)
{
    Fixture& f = fixture();
    StdCapture quiet(2, StdCapture::Discard);
    for (auto _ : state) {
        const bool rebuild = f.group->mustRebuilt();
        if (rebuild) {
            state.SkipWithError("the sources are not up to date");
            break;
        }
        benchmark::DoNotOptimize(rebuild);
    }
    state.counters["sources"] = kSources;
}

void BM_MakeQuestionUpToDate(benchmark::State& state)
{
    Fixture& f = fixture();
    const QByteArray command = "cd '" + f.dir.path().toLocal8Bit() + "' && make -q -f Makefile all > /dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0) {
            state.SkipWithError("make -q finds the targets out of date");
            break;
        }
    }
    state.counters["sources"] = kSources;
}

} // namespace

BENCHMARK(BM_MustRebuiltUpToDate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MakeQuestionUpToDate)->Unit(benchmark::kMillisecond)->UseRealTime();

GRAVIK_BENCHMARK_MAIN(QApplication)
