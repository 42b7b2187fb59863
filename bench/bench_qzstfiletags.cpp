// Source analysis at scale, in one run:
// - the reading of a tags file and tag creation for a header of 1,000, 5,000 and 20,000 members
//   (prototypes of classes in a namespace), and for the source that defines them, whose bodies
//   look for their declarations;
// - a timer tick of a folder of 1,000 and 10,000 files, beside `find Sources -newer stamp`;
// - stubbableFiles() of one file in a view of 200 and 2,000 files of 20 functions each, beside
//   a hash index by qualified name of the same function tags.
// The library runs without a host, as a batch program would, so that no recording host call
// is measured.

#include "benchmain.h"
#include "qzstafunctiontag.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/time.h>

#include <map>
#include <memory>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

void setModified(const QString& path, qint64 secondsAgo)
{
    const qint64 t = QDateTime::currentSecsSinceEpoch() - secondsAgo;
    struct timeval times[2] = {{time_t(t), 0}, {time_t(t), 0}};
    utimes(QFile::encodeName(path).constData(), times);
}

// A project in a temporary directory.
struct Project
{
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    QString root = QDir(dir->path()).canonicalPath();
    std::unique_ptr<QZStProject> project = std::make_unique<QZStProject>();

    Project()
    {
        qInstallMessageHandler(quiet);
        QZStData::initialize(nullptr, nullptr);
        QZStProject::setModeBatch(true);
        project->create(root + QStringLiteral("/P.gvp"));
    }
    QString path(const QString& relative) const { return root + QLatin1Char('/') + relative; }
};

// Members spread over classes of 100 members each, in one namespace.
QByteArray headerTags(int members)
{
    QByteArray out = "!_TAG_FILE_FORMAT\t2\n!_TAG_FILE_SORTED\t0\nns\th.h\t1;\"\tnamespace\n";
    for (int i = 0; i < members; ++i) {
        const QByteArray cls = "C" + QByteArray::number(i / 100);
        if (i % 100 == 0)
            out += cls + "\th.h\t" + QByteArray::number(i + 2) + ";\"\tclass\tnamespace:ns\n";
        out += "m" + QByteArray::number(i) + "\th.h\t" + QByteArray::number(i + 2) + ";\"\tprototype\tclass:ns::" + cls
            + "\taccess:public\tsignature:(int a, char *b)\n";
    }
    return out;
}

QByteArray sourceTags(int members)
{
    QByteArray out = "!_TAG_FILE_FORMAT\t2\n!_TAG_FILE_SORTED\t0\n";
    for (int i = 0; i < members; ++i)
        out += "m" + QByteArray::number(i) + "\ts.cpp\t" + QByteArray::number(i + 1)
            + ";\"\tfunction\tclass:ns::C" + QByteArray::number(i / 100) + "\tsignature:(int a, char *b)\n";
    return out;
}

void BM_ReadHeaderTags(benchmark::State& state)
{
    const int members = int(state.range(0));
    Project p;
    write(p.path("h.h"), "x");
    write(p.path("tags-h"), headerTags(members));
    QZStFile* header = p.project->rootFolder()->addFile(QStringLiteral("h.h"), true);
    for (auto _ : state)
        if (header->readTags(p.path("tags-h")) != QZStFile::Read)
            state.SkipWithError("not read");
    state.SetItemsProcessed(state.iterations() * members);
}
BENCHMARK(BM_ReadHeaderTags)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ReadSourceTags(benchmark::State& state)
{
    const int members = int(state.range(0));
    Project p;
    write(p.path("h.h"), "x");
    write(p.path("s.cpp"), "x");
    write(p.path("tags-h"), headerTags(members));
    write(p.path("tags-s"), sourceTags(members));
    QZStFile* header = p.project->rootFolder()->addFile(QStringLiteral("h.h"), true);
    QZStFile* source = p.project->rootFolder()->addFile(QStringLiteral("s.cpp"), true);
    header->readTags(p.path("tags-h"));
    source->addDependency(QStringLiteral("h.h"));
    for (auto _ : state)
        if (source->readTags(p.path("tags-s")) != QZStFile::Read)
            state.SkipWithError("not read");
    state.SetItemsProcessed(state.iterations() * members);
}
BENCHMARK(BM_ReadSourceTags)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Files of Sources, all analysed, and a stamp older than none of them.
struct TickFixture
{
    Project p;
    QZStFolder* sources = nullptr;
    explicit TickFixture(int files)
    {
        sources = p.project->rootFolder()->sourceFolder();
        QStringList keys;
        for (int i = 0; i < files; ++i) {
            const QString key = QStringLiteral("Sources/f%1.c").arg(i);
            write(p.path(key), "x");
            setModified(p.path(key), 100);
            keys << key;
        }
        for (QZStFile* f : sources->addFiles(keys, true))
            f->setTimeStamp();
        write(p.path("stamp"), "x");
        setModified(p.path("stamp"), 50);
    }
};

void BM_TimerTick(benchmark::State& state)
{
    TickFixture fx(int(state.range(0)));
    for (auto _ : state)
        if (!fx.sources->changedFiles().isEmpty())
            state.SkipWithError("files changed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimerTick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FindNewer(benchmark::State& state)
{
    TickFixture fx(int(state.range(0)));
    for (auto _ : state) {
        QProcess find;
        find.setWorkingDirectory(fx.p.root);
        find.start(QStringLiteral("find"), {QStringLiteral("Sources"), QStringLiteral("-type"), QStringLiteral("f"),
                                            QStringLiteral("-newer"), QStringLiteral("stamp")});
        find.waitForFinished(-1);
        if (!find.readAllStandardOutput().isEmpty())
            state.SkipWithError("files changed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindNewer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Pairs of a header and a source, each of 20 functions declared in the one and defined in the
// other; every source depends on its header and the next one's.
struct StubFixture
{
    Project p;
    QZStFile* first = nullptr;
    explicit StubFixture(int files)
    {
        QZStRootFolder* root = p.project->rootFolder();
        for (int i = 0; i < files / 2; ++i) {
            const QString h = QStringLiteral("u%1.h").arg(i);
            const QString c = QStringLiteral("u%1.c").arg(i);
            write(p.path(h), "x");
            write(p.path(c), "x");
            QZStFile* header = root->addFile(h, true);
            QZStFile* source = root->addFile(c, true);
            for (int k = 0; k < 20; ++k) {
                const QString name = QStringLiteral("f%1_%2").arg(i).arg(k);
                auto* d = new QZStAFunctionTag(name, h, k + 1, header, header->last());
                d->setQualifier(0x80);
                auto* b = new QZStAFunctionTag(name, c, k + 1, source, source->last());
                b->setQualifier(0x100);
            }
            source->addDependency(h);
            source->addDependency(QStringLiteral("u%1.h").arg((i + 1) % (files / 2)));
            if (!first)
                first = source;
        }
    }
};

void BM_StubbableFiles(benchmark::State& state)
{
    StubFixture fx(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(fx.first->stubbableFiles());
    state.SetItemsProcessed(state.iterations() * state.range(0) * 20);
}
BENCHMARK(BM_StubbableFiles)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The peer: the same function tags hashed by qualified name, and the 20 lookups of one file.
void BM_QualifiedNameHash(benchmark::State& state)
{
    StubFixture fx(int(state.range(0)));
    QZStRootFolder* root = fx.p.project->rootFolder();
    for (auto _ : state) {
        QHash<QString, QList<QZStATag*>> index;
        for (QZStData* d : root->childrenOfClass("QZStAFunctionTag", true))
            index[static_cast<QZStATag*>(d)->qualifiedName()] << static_cast<QZStATag*>(d);
        for (QZStATag* f : fx.first->functions(true))
            benchmark::DoNotOptimize(index.value(f->qualifiedName()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 20);
}
BENCHMARK(BM_QualifiedNameHash)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

GRAVIK_BENCHMARK_MAIN(QApplication)
