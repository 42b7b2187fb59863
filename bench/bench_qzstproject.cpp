// Opening and saving a generated project of 20,000 nodes (groups of source nodes, every node with
// the project's two configurations, one setting each), beside the bare DOM parse of the same file
// (QDomDocument::setContent), xmllint --noout on it, and QXmlStreamWriter writing the same
// elements. One run gives all five.

#include "benchbigproject.h"
#include "benchmain.h"
#include "benchxml.h"
#include "qzstconfiguration.h"
#include "qzstproject.h"
#include "teststudio.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

const int kNodes = 20000;

struct Fixture
{
    TestStudio host;
    std::unique_ptr<QTemporaryDir> dir;
    QString file;
    int nodes = 0;

    Fixture()
    {
        qInstallMessageHandler(quiet);
        host.installDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
        host.rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
        QZStData::initialize(&host, nullptr);
        QZStConfiguration::initialize(&host, nullptr);
        QZStProject::setModeBatch(true);
        dir = std::make_unique<QTemporaryDir>();
        file = dir->filePath(QStringLiteral("big.gvp"));
        nodes = writeBigProject(file, kNodes);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void counters(benchmark::State& state)
{
    state.counters["nodes"] = fixture().nodes;
    state.counters["bytes"] = double(QFileInfo(fixture().file).size());
}

void BM_ProjectOpen(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        auto project = std::make_unique<QZStProject>();
        project->open(f.file);
        if (!project->isLoaded())
            state.SkipWithError("the project was refused");
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    counters(state);
}

void BM_DomSetContent(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        QFile file(f.file);
        file.open(QIODevice::ReadOnly);
        QDomDocument doc;
        benchmark::DoNotOptimize(doc.setContent(&file));
    }
    counters(state);
}

void BM_XmllintNoout(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        if (!xmllintNoout({f.file}))
            state.SkipWithError("xmllint failed");
    counters(state);
}

void BM_ProjectSave(benchmark::State& state)
{
    Fixture& f = fixture();
    QZStProject project;
    project.open(f.file);
    project.saveAs(f.dir->filePath(QStringLiteral("saved.gvp")), QStringLiteral("gvp"));
    for (auto _ : state)
        benchmark::DoNotOptimize(project.saveProcess());
    counters(state);
}

// The elements and texts of the parsed file through QXmlStreamWriter, into a file saved the
// same way.
void BM_XmlStreamWriterSameElements(benchmark::State& state)
{
    Fixture& f = fixture();
    QDomDocument doc;
    {
        QFile file(f.file);
        file.open(QIODevice::ReadOnly);
        doc.setContent(&file);
    }
    const QString out = f.dir->filePath(QStringLiteral("streamed.gvp"));
    for (auto _ : state) {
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
    counters(state);
}

BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DomSetContent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmllintNoout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlStreamWriterSameElements)->Unit(benchmark::kMillisecond);

} // namespace

// Project objects carry a pixmap and the wait cursor shows while a project is saved.
GRAVIK_BENCHMARK_MAIN(QApplication)
