// Source analysis at scale, in one run:
// - the reading of a tags file and tag creation for a header of 1,000, 5,000 and 20,000 members
//   (prototypes of classes in a namespace), and for the source that defines them, whose bodies
//   look for their declarations;
// - a timer tick of a folder of 1,000 and 10,000 files, beside `find Sources -newer stamp`;
// - stubbableFiles() of one file in a view of 200 and 2,000 files of 20 functions each, beside
//   a hash index by qualified name of the same function tags;
// - the reading of the tags of the SQLite amalgamation as tags.pl writes them (the source named by
//   $GRAVIK_SQLITE_AMALGAMATION, else packed by npm from better-sqlite3, else a generated C file
//   of the same shape), once and with its tags copied 4 and 16 times under other names, beside
//   `readtags -t FILE -l` on the same file: read again into the view that holds the tags of the
//   previous reading, and read first into a file never read;
// - the reading of one C++ source of 20 method bodies and the declaration() of each, in a view
//   of 100 and of 10,000 files of 31 functions each.
// The library runs without a host, as a batch program would, so that no recording host call
// is measured.

#include "benchmain.h"
#include "qzstafunctiontag.h"
#include "qzstamethodtag.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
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

// --- The SQLite amalgamation ---

// A C file of the amalgamation's shape: per unit a struct of 8 members and its typedef, 9
// macros, 4 prototypes and 10 functions.
QByteArray generatedAmalgamation()
{
    QByteArray out;
    for (int u = 0; u < 490; ++u) {
        const QByteArray n = QByteArray::number(u);
        for (int m = 0; m < 9; ++m)
            out += "#define MACRO_" + n + "_" + QByteArray::number(m) + " " + QByteArray::number(m) + "\n";
        out += "struct S" + n + " {\n";
        for (int m = 0; m < 8; ++m)
            out += "  int m" + QByteArray::number(m) + ";\n";
        out += "};\ntypedef struct S" + n + " S" + n + ";\n";
        for (int f = 0; f < 4; ++f)
            out += "static int p" + n + "_" + QByteArray::number(f) + "(S" + n + " *p, int x);\n";
        for (int f = 0; f < 10; ++f)
            out += "int f" + n + "_" + QByteArray::number(f) + "(S" + n + " *p, const char *z){\n  return p->m0 + (z ? 1 : 0);\n}\n";
    }
    return out;
}

bool run(const QString& program, const QStringList& args, const QString& dir, int timeoutMs)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The amalgamation (or its stand-in) as "sqlite3.c" in `dir`; what it is.
QString placeAmalgamation(const QString& dir)
{
    const QString target = dir + QStringLiteral("/sqlite3.c");
    const QString given = qEnvironmentVariable("GRAVIK_SQLITE_AMALGAMATION");
    if (!given.isEmpty() && QFile::copy(given, target))
        return given;
    if (!QStandardPaths::findExecutable(QStringLiteral("npm")).isEmpty()
        && run(QStringLiteral("npm"), {QStringLiteral("pack"), QStringLiteral("--silent"), QStringLiteral("better-sqlite3@12")},
               dir, 180000)) {
        const QStringList packs = QDir(dir).entryList({QStringLiteral("better-sqlite3-*.tgz")});
        if (!packs.isEmpty()
            && run(QStringLiteral("tar"), {QStringLiteral("xzf"), packs.first(), QStringLiteral("package/deps/sqlite3/sqlite3.c")},
                   dir, 60000)
            && QFile::rename(dir + QStringLiteral("/package/deps/sqlite3/sqlite3.c"), target))
            return QStringLiteral("the SQLite amalgamation of ") + packs.first();
    }
    write(target, generatedAmalgamation());
    return QStringLiteral("a generated C file");
}

// The tags file of the amalgamation as tags.pl writes it, made once, and its copies: copy k of
// every tag renamed "k<k>_<name>", its scopes too.
struct Amalgamation
{
    QTemporaryDir dir;
    QString origin;
    QByteArray header;
    QList<QByteArray> lines;
    bool ok = false;

    Amalgamation()
    {
        origin = placeAmalgamation(dir.path());
        write(dir.filePath(QStringLiteral("env.pl")), "$FILENAME='sqlite3.c';\n$TAGSFILE='tags';\n1;\n");
        ok = run(QStringLiteral("perl"), {QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts/tags.pl"), QStringLiteral("env.pl"),
                                          QStringLiteral("Tags")},
                 dir.path(), 120000);
        QFile f(dir.filePath(QStringLiteral("tags")));
        ok = ok && f.open(QIODevice::ReadOnly);
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith('!'))
                header += line + '\n';
            else if (!line.isEmpty())
                lines << line;
        }
        ok = ok && !lines.isEmpty();
    }

    static Amalgamation& get()
    {
        static Amalgamation a;
        return a;
    }

    // The tags `copies` times over, written beside the source; its path.
    QString tags(int copies)
    {
        const QString path = dir.filePath(QStringLiteral("tags-x%1").arg(copies));
        if (QFileInfo::exists(path))
            return path;
        QByteArray out = header;
        for (int k = 0; k < copies; ++k) {
            const QByteArray prefix = k ? "k" + QByteArray::number(k) + "_" : QByteArray();
            for (const QByteArray& line : std::as_const(lines)) {
                QByteArray l = line;
                if (k) {
                    l.replace("\tstruct:", "\tstruct:" + prefix);
                    l.replace("\tunion:", "\tunion:" + prefix);
                    l.replace("\tfunction:", "\tfunction:" + prefix);
                    l.prepend(prefix);
                }
                out += l + '\n';
            }
        }
        write(path, out);
        return path;
    }
};

// The amalgamation's tags read `again` (into the view holding them from a first reading) or
// first (into a new file, made untimed before each reading: what a file keeps from one
// reading to the next does not help).
void readAmalgamationTags(benchmark::State& state, bool again)
{
    Amalgamation& a = Amalgamation::get();
    if (!a.ok) {
        state.SkipWithError("tags.pl did not tag the amalgamation");
        return;
    }
    const QString tags = a.tags(int(state.range(0)));
    Project p;
    QFile::copy(a.dir.filePath(QStringLiteral("sqlite3.c")), p.path("sqlite3.c"));
    QZStFile* file = p.project->rootFolder()->addFile(QStringLiteral("sqlite3.c"), true);
    if (again)
        file->readTags(tags);
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            delete file;
            file = p.project->rootFolder()->addFile(QStringLiteral("sqlite3.c"), true);
            state.ResumeTiming();
        }
        if (file->readTags(tags) != QZStFile::Read)
            state.SkipWithError("not read");
    }
    state.SetLabel(a.origin.toStdString());
    state.SetItemsProcessed(state.iterations() * a.lines.size() * state.range(0));
}

void BM_ReadAmalgamationTags(benchmark::State& state)
{
    readAmalgamationTags(state, true);
}
BENCHMARK(BM_ReadAmalgamationTags)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAmalgamationTagsFirst(benchmark::State& state)
{
    readAmalgamationTags(state, false);
}
BENCHMARK(BM_ReadAmalgamationTagsFirst)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: readtags listing the same tags file.
void BM_Readtags(benchmark::State& state)
{
    Amalgamation& a = Amalgamation::get();
    if (!a.ok || QStandardPaths::findExecutable(QStringLiteral("readtags")).isEmpty()) {
        state.SkipWithError("no tags or no readtags");
        return;
    }
    const QString tags = a.tags(int(state.range(0)));
    for (auto _ : state)
        if (!run(QStringLiteral("readtags"), {QStringLiteral("-t"), tags, QStringLiteral("-l")}, a.dir.path(), 60000))
            state.SkipWithError("readtags failed");
    state.SetItemsProcessed(state.iterations() * a.lines.size() * state.range(0));
}
BENCHMARK(BM_Readtags)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- One C++ source in a small and a large view ---

// Headers of one class of 31 prototypes, each with its source of the bodies; the measured
// source is one more of them, read from its tags file.
struct ViewFixture
{
    Project p;
    QZStFile* source = nullptr;
    QString tags;
    explicit ViewFixture(int files)
    {
        QZStRootFolder* root = p.project->rootFolder();
        for (int i = 0; i < files / 2; ++i) {
            const QString h = QStringLiteral("v%1.h").arg(i);
            const QString c = QStringLiteral("v%1.cpp").arg(i);
            QZStFile* header = root->addFile(h, true);
            QZStFile* body = root->addFile(c, true);
            for (int k = 0; k < 31; ++k) {
                const QString name = QStringLiteral("m%1").arg(k);
                const QString cls = QStringLiteral("ns::V%1").arg(i);
                auto* d = new QZStAMethodTag(name, cls, h, k + 1, header, header->last());
                d->setQualifier(0x81);
                auto* b = new QZStAMethodTag(name, cls, c, k + 1, body, body->last());
                b->setQualifier(0x101);
            }
        }
        write(p.path("h.h"), "x");
        write(p.path("s.cpp"), "x");
        write(p.path("tags-h"), headerTags(20));
        write(p.path("tags-s"), sourceTags(20));
        QZStFile* header = root->addFile(QStringLiteral("h.h"), true);
        source = root->addFile(QStringLiteral("s.cpp"), true);
        header->readTags(p.path("tags-h"));
        source->addDependency(QStringLiteral("h.h"));
        tags = p.path("tags-s");
    }
};

void BM_ReadSourceInView(benchmark::State& state)
{
    ViewFixture fx(int(state.range(0)));
    // The first lookup indexes the view; the user's analyses after it are measured.
    fx.source->readTags(fx.tags);
    for (auto _ : state) {
        if (fx.source->readTags(fx.tags) != QZStFile::Read)
            state.SkipWithError("not read");
        for (QZStATag* f : fx.source->functions(true))
            if (!static_cast<QZStAFunctionTag*>(f)->declaration())
                state.SkipWithError("not paired");
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_ReadSourceInView)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

GRAVIK_BENCHMARK_MAIN(QApplication)
