// Project trees of groups read from and written to <group> elements on disk, beside the bare
// DOM parse of the same file (QDomDocument::setContent) and a QXmlStreamWriter writing the same
// elements; and deleting a group of 10,000 nodes with its undo.
//
// Each tree: groups of ten children down to the given number of nodes, every node with the two
// configurations of the project (one setting each) and three output files.

#include "benchmain.h"
#include "benchxml.h"
#include "qzstconfiguration.h"
#include "qzstdatafactory.h"
#include "qzstdataundo.h"
#include "qzstnodegroup.h"
#include "qzstproject.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Installed around tree building, reading and deleting, so that Qt messages logged there are
// dropped instead of being written out during the timed loops.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

struct Tree
{
    // Declared before the project, so it is destroyed after it: the directory still exists while
    // the project is torn down.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QZStProject> project;
    QZStNodeGroup* root = nullptr;
    QString file;
    int nodes = 0;

    // Fills the tree level by level, so only the last parent reached can have fewer than ten
    // children. For 1,000 nodes: 1 root, then 10, then 100 (111 so far), and the remaining 889 go
    // below the first 89 groups of that level, the 89th getting 9. A count of 1 or less leaves the
    // root alone.
    explicit Tree(int count)
    {
        dir = std::make_unique<QTemporaryDir>();
        project = std::make_unique<QZStProject>();
        project->create(dir->path() + QStringLiteral("/P.gvp"));
        project->addConfiguration(QStringLiteral("Debug"));
        project->addConfiguration(QStringLiteral("Release"));
        project->setCurrentConfiguration(QStringLiteral("Debug"));
        root = new QZStNodeGroup(QStringLiteral("Root"), project.get(), nullptr);
        decorate(root);
        nodes = 1;
        QList<QZStNodeGroup*> level{root};
        while (nodes < count) {
            QList<QZStNodeGroup*> next;
            for (QZStNodeGroup* parent : level) {
                QZStData* after = nullptr;
                // The root is already counted, so the names run from N1 to N(count - 1) without
                // repeats, and the count can be reached in the middle of a parent.
                for (int i = 0; i < 10 && nodes < count; ++i, ++nodes) {
                    auto* g = new QZStNodeGroup(QStringLiteral("N%1").arg(nodes), parent, after);
                    decorate(g);
                    after = g;
                    next << g;
                }
                if (nodes >= count)
                    break;
            }
            level = next;
        }
        file = dir->filePath(QStringLiteral("tree.xml"));
        QSaveFile f(file);
        f.open(QIODevice::WriteOnly);
        QTextStream s(&f);
        root->write(s, 0);
        // The text stream has its own buffer; what is still in it at the commit would be missing
        // from the file. The file appears under its name only with the commit.
        s.flush();
        f.commit();
    }

    // Sets the flag on the configurations the node has at this moment, so the project's two must
    // be added before the first call. Node N7 gets out/N7.zrf, out/N7.zcs and out/N7.
    static void decorate(QZStNode* n)
    {
        for (QZStConfiguration* c : n->configurationList())
            c->setProperty(QStringLiteral("executionFlag"), 0x3F);
        n->addOutFileName(QStringLiteral("ZRF"), QStringLiteral("out/%1.zrf").arg(n->name()));
        n->addOutFileName(QStringLiteral("ZCS"), QStringLiteral("out/%1.zcs").arg(n->name()));
        n->addOutFileName(QStringLiteral("EXE"), QStringLiteral("out/%1").arg(n->name()));
    }
};

Tree& tree(int count)
{
    // A reference to the stored pointer, so that the tree made below stays for later calls:
    // benchmarks of one size share one tree and its file, and none of them may change either.
    auto& t = benchFixtures<int, Tree>()[count];
    if (!t) {
        QtMessageHandler old = qInstallMessageHandler(quiet);
        t = std::make_unique<Tree>(count);
        qInstallMessageHandler(old);
    }
    return *t;
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void BM_TreeRead(benchmark::State& state)
{
    Tree& t = tree(int(state.range(0)));
    QtMessageHandler old = qInstallMessageHandler(quiet);
    for (auto _ : state) {
        QFile f(t.file);
        f.open(QIODevice::ReadOnly);
        QDomDocument doc;
        doc.setContent(&f);
        // Owned by the loop body, so each pass also times the deletion of the nodes it read,
        // besides opening and parsing the file.
        std::unique_ptr<QZStData> read(QZStDataFactory::create(doc.documentElement(), 1, t.project.get(), t.root));
        benchmark::DoNotOptimize(read.get());
    }
    qInstallMessageHandler(old);
    state.counters["nodes"] = t.nodes;
    state.counters["bytes"] = double(QFileInfo(t.file).size());
}

void BM_DomSetContent(benchmark::State& state)
{
    Tree& t = tree(int(state.range(0)));
    for (auto _ : state) {
        QFile f(t.file);
        f.open(QIODevice::ReadOnly);
        QDomDocument doc;
        benchmark::DoNotOptimize(doc.setContent(&f));
    }
    state.counters["nodes"] = t.nodes;
}

void BM_TreeWrite(benchmark::State& state)
{
    Tree& t = tree(int(state.range(0)));
    // A file of its own: tree.xml stays as it was for the benchmarks that read it.
    const QString out = t.dir->filePath(QStringLiteral("written.xml"));
    for (auto _ : state) {
        QSaveFile f(out);
        f.open(QIODevice::WriteOnly);
        QTextStream s(&f);
        t.root->write(s, 0);
        s.flush();
        f.commit();
    }
    state.counters["nodes"] = t.nodes;
}

// The same elements and texts, from the parsed file, through QXmlStreamWriter.
void BM_XmlStreamWriterSameElements(benchmark::State& state)
{
    Tree& t = tree(int(state.range(0)));
    QDomDocument doc;
    // Parsed once before the loop, so that only the writing is timed.
    doc.setContent(contents(t.file));
    const QString out = t.dir->filePath(QStringLiteral("streamed.xml"));
    for (auto _ : state) {
        QSaveFile f(out);
        f.open(QIODevice::WriteOnly);
        QXmlStreamWriter w(&f);
        w.setAutoFormatting(true);
        w.setAutoFormattingIndent(2);
        writeSameElements(w, doc.documentElement());
        f.commit();
    }
    state.counters["nodes"] = t.nodes;
}

void BM_DelUndoGroup(benchmark::State& state)
{
    QtMessageHandler old = qInstallMessageHandler(quiet);
    // Not the shared tree: deleting and undoing changes the project, and the other benchmarks rely
    // on the root pointer of theirs.
    Tree t(int(state.range(0)));
    for (auto _ : state) {
        // Asked for again on each pass, so the loop does not depend on the undo bringing back the
        // same object as the root.
        QZStData* group = t.project->firstChild();
        group->del();
        // No event loop runs here, so objects handed to deleteLater() would pile up from pass to
        // pass. Sending the pending deletions before the undo frees them within the timed pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QZStData::undo();
        benchmark::DoNotOptimize(t.project->firstChild());
    }
    // Drops the undo records while the project they came from still exists; the local tree is
    // destroyed on return.
    QZStData::undoManager()->clear();
    qInstallMessageHandler(old);
    state.counters["nodes"] = t.nodes;
}

BENCHMARK(BM_TreeRead)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DomSetContent)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeWrite)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlStreamWriterSameElements)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelUndoGroup)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

// Project objects carry a pixmap: a GUI application on the offscreen platform.
GRAVIK_BENCHMARK_MAIN(QGuiApplication)
