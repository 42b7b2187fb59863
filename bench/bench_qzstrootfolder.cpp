// The object view at scale, in one run:
// - addFiles of 1,000, 5,000 and 10,000 paths into a new project's view, beside a QSet of the
//   same keys and `sort -u` of the paths;
// - normalize() of a project with 1,000, 5,000 and 10,000 file references;
// - an object-information file of 5,000 files with 40 tags each opened and saved, beside
//   QDomDocument::setContent, `xmllint --noout` and `xmllint --format` of the same file, and
//   QXmlStreamWriter writing the same elements.
// The library runs without a host, as a batch program would, so that no recording host call
// is measured.

#include "benchmain.h"
#include "benchxml.h"
#include "qzstatag.h"
#include "qzstfile.h"
#include "qzstnodegroup.h"
#include "qzstnodesource.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Swallows Qt's messages, so that printing them does not count in the times. The Fixture
// constructor installs it and nothing puts the former handler back.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Must stay a multiple of 50: writeBigInf puts kInfFiles / 50 = 100 files in each of 50 folders,
// and a remainder would be dropped while infCounters still reported it.
const int kInfFiles = 5000;
// Must stay a multiple of 4, since each outer tag brings three inner ones: 40 gives 10 outer and
// 30 inner tags.
const int kTagsPerFile = 40;

// Inputs shared by the benchmarks of this program. The constructor only sets up the library and
// the directory; the path lists and the object-information file are made on demand and kept, so a
// filtered run makes just what it uses.
struct Fixture
{
    std::unique_ptr<QTemporaryDir> dir;
    QString projectDir;
    QString inf;
    // Keyed by the number of paths. Inserting into a std::map leaves references to its other
    // elements valid, so a list handed out by pathsOf survives later calls for other sizes.
    std::map<int, QStringList> paths;
    std::map<int, QString> pathLists;

    Fixture()
    {
        qInstallMessageHandler(quiet);
        QZStData::initialize(nullptr, nullptr);
        QZStProject::setModeBatch(true);
        dir = std::make_unique<QTemporaryDir>();
        // Symbolic links in the temporary path are resolved once here, and the project files and
        // paths below are all built from this one spelling.
        projectDir = QDir(dir->path()).canonicalPath();
    }

    // The object-information file, written at its first use.
    const QString& bigInf()
    {
        if (inf.isEmpty()) {
            // Set before the call, because writeBigInf saves to the path in inf.
            inf = projectDir + QStringLiteral("/big.inf");
            writeBigInf();
        }
        return inf;
    }

    // Sources, headers and scripts spread over a hundred directories.
    const QStringList& pathsOf(int n)
    {
        QStringList& list = paths[n];
        if (list.isEmpty()) {
            static const char* const kinds[] = {".c", ".h", ".cpp", ".zut"};
            // Only names are made, no files. For i = 105 the path is src/d5/file105.h under
            // projectDir: 105 % 100 picks the directory and 105 % 4 = 1 the suffix. As i is part
            // of the name, no path occurs twice.
            for (int i = 0; i < n; ++i)
                list << QStringLiteral("%1/src/d%2/file%3%4").arg(projectDir).arg(i % 100).arg(i).arg(
                            QLatin1String(kinds[i % 4]));
        }
        return list;
    }

    // The paths one a line, for sort.
    QString pathListOf(int n)
    {
        QString& file = pathLists[n];
        if (file.isEmpty()) {
            file = projectDir + QStringLiteral("/paths%1.txt").arg(n);
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            // join() puts nothing after the last path, so the final newline is added by hand. The
            // file is closed when f leaves this block, before a caller can pass its name to sort.
            f.write(pathsOf(n).join(QLatin1Char('\n')).toUtf8() + '\n');
        }
        return file;
    }

    // 5,000 files in 50 folders, each with 10 tags holding 3 tags.
    void writeBigInf()
    {
        // Needed only to build the tree; what remains afterwards is the saved file.
        QZStProject project;
        project.create(projectDir + QStringLiteral("/big.gvp"));
        QZStRootFolder* root = project.rootFolder();
        QZStFolder* sources = root->sourceFolder();
        // afterFolder, like afterFile, afterTag and afterInner below, holds the sibling made just
        // before and is handed to the next constructor. Each starts as null for a new parent, so a
        // sibling from another parent is never passed.
        QZStData* afterFolder = nullptr;
        for (int d = 0; d < 50; ++d) {
            auto* folder = new QZStFolder(QStringLiteral("Dir%1").arg(d), sources, afterFolder);
            folder->setFilters(QStringLiteral("./src/d%1/*").arg(d));
            afterFolder = folder;
            QZStData* afterFile = nullptr;
            for (int i = 0; i < kInfFiles / 50; ++i) {
                auto* file = new QZStFile(QStringLiteral("./src/d%1/file%2.c").arg(d).arg(i), folder, afterFile);
                file->addDependency(QStringLiteral("inc/common.h"));
                afterFile = file;
                QZStData* afterTag = nullptr;
                for (int t = 0; t < kTagsPerFile / 4; ++t) {
                    // The numbers stay distinct within a file: for t = 2 the outer tag gets 21 and
                    // its inner tags 22, 23 and 24. Names do repeat, method0 to method2 occurring
                    // under each outer tag.
                    auto* outer = new QZStATag(QStringLiteral("Class%1").arg(t), QPixmap(), QString(), 10 * t + 1,
                                               file, afterTag);
                    afterTag = outer;
                    QZStData* afterInner = nullptr;
                    for (int m = 0; m < 3; ++m) {
                        auto* inner = new QZStATag(QStringLiteral("method%1").arg(m), QPixmap(), QString(),
                                                   10 * t + 2 + m, outer, afterInner);
                        inner->setSignature(QStringLiteral("(int a, const char* b)"));
                        inner->setQualifier(0x100);
                        afterInner = inner;
                    }
                }
            }
        }
        root->save(inf);
    }
};

Fixture& fixture()
{
    // Built at the first call, thus inside a running benchmark and not during static
    // initialization, when no application object exists yet. Its temporary directory goes at
    // program exit.
    static Fixture f;
    return f;
}

void BM_AddFiles(benchmark::State& state)
{
    Fixture& f = fixture();
    const QStringList& paths = f.pathsOf(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // A new project for each round: adding to the previous one would meet paths it already
        // holds. Creating and destroying it are kept out of the time.
        auto project = std::make_unique<QZStProject>();
        project->create(f.projectDir + QStringLiteral("/add.gvp"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(project->addFiles(paths));
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = double(paths.size());
}

// The keys the view would hold, made and gathered in a hash set.
void BM_QSetOfKeys(benchmark::State& state)
{
    Fixture& f = fixture();
    const QStringList& paths = f.pathsOf(int(state.range(0)));
    // Keys are relative to the project directory: src/d5/file105.h under it becomes
    // ./src/d5/file105.h.
    const QDir base(f.projectDir);
    for (auto _ : state) {
        QSet<QString> keys;
        for (const QString& p : paths)
            keys.insert(QStringLiteral("./") + QDir::cleanPath(base.relativeFilePath(p)));
        benchmark::DoNotOptimize(keys.size());
    }
    state.counters["files"] = double(paths.size());
}

void BM_SortUnique(benchmark::State& state)
{
    Fixture& f = fixture();
    // Written before the loop, so the time covers only the process that sorts it.
    const QString list = f.pathListOf(int(state.range(0)));
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("sort"),
                {QStringLiteral("-u"), QStringLiteral("-o"), QStringLiteral("/dev/null"), list});
        // waitForFinished also returns false if sort could not be started, so a missing program is
        // reported as a failure as well.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            state.SkipWithError("sort failed");
    }
    state.counters["files"] = double(state.range(0));
}

// The file list rebuilt from source nodes in groups of twenty.
void BM_Normalize(benchmark::State& state)
{
    Fixture& f = fixture();
    const int n = int(state.range(0));
    QZStProject project;
    project.create(f.projectDir + QStringLiteral("/refs.gvp"));
    QZStData* afterGroup = nullptr;
    QZStNodeGroup* group = nullptr;
    QZStData* after = nullptr;
    for (int i = 0; i < n; ++i) {
        // Opens a group at 0, 20, 40 and so on, so group is set before the first source needs it;
        // 1,000 references give 50 groups. after is cleared because the last source belongs to the
        // group before.
        if (i % 20 == 0) {
            group = new QZStNodeGroup(QStringLiteral("G%1").arg(i), &project, afterGroup);
            afterGroup = group;
            after = nullptr;
        }
        auto* source = new QZStNodeSource(nullptr, group, after);
        // Each source gets a key of its own, so n sources refer to n different files.
        source->changeFileKey(QStringLiteral("./src/d%1/file%2.c").arg(i % 100).arg(i));
        after = source;
    }
    QZStRootFolder* root = project.rootFolder();
    for (auto _ : state)
        root->normalize();
    // Counts what the root folder holds after the runs instead of repeating n, so files lost or
    // doubled would show in the result.
    state.counters["files"] = double(root->files().size());
}

void infCounters(benchmark::State& state)
{
    state.counters["files"] = kInfFiles;
    state.counters["tags"] = kInfFiles * kTagsPerFile;
    state.counters["bytes"] = double(QFileInfo(fixture().bigInf()).size());
}

void BM_InfOpen(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<QZStProject>();
        // The same project path as writeBigInf used when it made the file.
        project->create(f.projectDir + QStringLiteral("/big.gvp"));
        state.ResumeTiming();
        project->rootFolder()->open(f.bigInf());
        // Without this check a refused file would pass for a very fast read.
        if (!project->rootFolder()->isOpened())
            state.SkipWithError("the file was not read");
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    infCounters(state);
}

void BM_InfSave(benchmark::State& state)
{
    Fixture& f = fixture();
    QZStProject project;
    project.create(f.projectDir + QStringLiteral("/big.gvp"));
    // Read once before the loop; each round then writes the same tree over the same output file.
    project.rootFolder()->open(f.bigInf());
    const QString out = f.projectDir + QStringLiteral("/saved.inf");
    for (auto _ : state)
        if (!project.rootFolder()->save(out))
            state.SkipWithError("the file was not written");
    infCounters(state);
}

void BM_InfDomSetContent(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // Opening and reading the file belong to the time, and so does destroying the document at
        // the end of each round, which BM_InfOpen leaves out for its project.
        QFile file(f.bigInf());
        file.open(QIODevice::ReadOnly);
        QDomDocument doc;
        benchmark::DoNotOptimize(doc.setContent(&file));
    }
    infCounters(state);
}

// Shared by the two benchmarks below, which differ only in the option placed before the file name.
void xmllint(benchmark::State& state, const QStringList& arguments)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        QProcess p;
        // --format prints the whole document; sent to the null device, it is not piped into this
        // process and buffered here.
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("xmllint"), arguments + QStringList{f.bigInf()});
        if (!p.waitForFinished(300000) || p.exitCode() != 0)
            state.SkipWithError("xmllint failed");
    }
    infCounters(state);
}

void BM_InfXmllintNoout(benchmark::State& state)
{
    xmllint(state, {QStringLiteral("--noout")});
}

void BM_InfXmllintFormat(benchmark::State& state)
{
    xmllint(state, {QStringLiteral("--format")});
}

void BM_InfXmlStreamWriterSameElements(benchmark::State& state)
{
    Fixture& f = fixture();
    // Parsed once before the loop, so that only the writing is timed.
    QDomDocument doc;
    {
        QFile file(f.bigInf());
        file.open(QIODevice::ReadOnly);
        doc.setContent(&file);
    }
    const QString out = f.projectDir + QStringLiteral("/streamed.inf");
    for (auto _ : state) {
        // QSaveFile writes to a temporary file and puts it in place on commit(); without that call
        // the output would be discarded. The writer is declared after the file and so is destroyed
        // before it.
        QSaveFile file(out);
        file.open(QIODevice::WriteOnly);
        QXmlStreamWriter w(&file);
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(2);
        w.writeStartDocument();
        writeSameElements(w, doc.documentElement());
        w.writeEndDocument();
        file.commit();
    }
    infCounters(state);
}

BENCHMARK(BM_AddFiles)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSetOfKeys)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
// Sorting happens in a child process, whose work the CPU time of this one does not include; hence
// wall-clock time here and for the two xmllint runs.
BENCHMARK(BM_SortUnique)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Normalize)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
// A fixed three rounds, the same for each benchmark on the object-information file.
BENCHMARK(BM_InfOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InfDomSetContent)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InfXmllintNoout)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_InfSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InfXmllintFormat)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_InfXmlStreamWriterSameElements)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Project objects carry a pixmap.
GRAVIK_BENCHMARK_MAIN(QApplication)
