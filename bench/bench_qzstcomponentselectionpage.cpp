// Filling the metric cells of the component selection page for one source of 500 functions
// from its metric file (in the form Metrics.pl writes), beside one metric query over the same
// file with the same 1,500 lookups and no page. A third run builds one query per row, as a
// page without its kept query would, for the first 50 rows only (a tenth of the fill).

#include "benchmain.h"
#include "qmetquery.h"
#include "qzstafunctiontag.h"
#include "qzstcomponentselectionpage.h"
#include "qzstfile.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzsttestedtagitem.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

const int kUnits = 500;

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<QZStProject> project;
    QString source;
    QStringList metricFiles;
    QList<int> lines;
    std::unique_ptr<QZStComponentSelectionPage> page;
    QList<QZStCheckTestedTagItem*> rows;

    Fixture()
    {
        source = dir.filePath(QStringLiteral("big.c"));
        QByteArray code;
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Metrics.pl 1.00, C, " + source.toUtf8() +
                         " -->\n<FILE Name=\"big.c\" Dir=\"" + dir.path().toUtf8() +
                         "\" Line=\"1\">\n <METRICS><METRIC Key=\"Lines\" Value=\"2000\"/>"
                         "<METRIC Key=\"Src1\" Value=\"2000\"/><METRIC Key=\"Src2\" Value=\"0\"/></METRICS>\n <ITEMS>\n";
        for (int i = 0; i < kUnits; ++i) {
            const int line = 1 + 4 * i;
            lines << line;
            code += "int f" + QByteArray::number(i) + "(int a)\n{\n    return a;\n}\n";
            xml += "  <FUNCTION Name=\"f" + QByteArray::number(i) + "\" Line=\"" + QByteArray::number(line) +
                   "\">\n   <METRICS><METRIC Key=\"VG\" Value=\"" + QByteArray::number(1 + i % 17) +
                   "\"/><METRIC Key=\"Statements\" Value=\"" + QByteArray::number(1 + i % 40) +
                   "\"/><METRIC Key=\"NestedLevel\" Value=\"" + QByteArray::number(i % 4) +
                   "\"/><METRIC Key=\"EXTCOMPCALL\" Value=\"0\"/><METRIC Key=\"EXTVARUSE\" Value=\"0\"/>"
                   "<METRIC Key=\"UnitLines\" Value=\"4\"/></METRICS>\n  </FUNCTION>\n";
        }
        xml += " </ITEMS>\n</FILE>\n";
        write(source, code);
        metricFiles << dir.filePath(QStringLiteral("big.c.00000000.met"));
        write(metricFiles.first(), xml);

        project = std::make_unique<QZStProject>();
        project->create(dir.filePath(QStringLiteral("Project.gvp")));
        QZStFile* file = project->rootFolder()->addFile(source, true);
        page = std::make_unique<QZStComponentSelectionPage>(QStringLiteral("Choose"), 1, true);
        for (int i = 0; i < kUnits; ++i) {
            auto* tag = new QZStAFunctionTag(QStringLiteral("f%1").arg(i), source, lines.at(i), file, nullptr);
            auto* row = new QZStCheckTestedTagItem(page->unitListView, tag, false);
            rows << row;
        }
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
};

Fixture& fixture()
{
    static Fixture* f = [] {
        auto* made = new Fixture;
        qAddPostRoutine([] { delete &fixture(); });
        return made;
    }();
    return *f;
}

// The wizard's fill: every row, then updatePage (which also drops the kept query).
void BM_PageFill500Units(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        for (QZStCheckTestedTagItem* row : f.rows)
            f.page->fillUnitMetricColumn(row, f.metricFiles);
        f.page->updatePage(1, true, true);
    }
    if (f.rows.last()->text(2).trimmed().isEmpty() || f.rows.first()->text(2).trimmed() == QLatin1String("-"))
        state.SkipWithError("cells not filled");
}
BENCHMARK(BM_PageFill500Units)->Unit(benchmark::kMillisecond);

// The peer: one query, the same three lookups per unit.
void BM_OneQuery500Lookups(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        QMetQuery query(f.metricFiles);
        for (int line : f.lines) {
            benchmark::DoNotOptimize(query.getVgValue(f.source, line));
            benchmark::DoNotOptimize(query.getStatementsValue(f.source, line));
            benchmark::DoNotOptimize(query.getNestedValue(f.source, line));
        }
    }
}
BENCHMARK(BM_OneQuery500Lookups)->Unit(benchmark::kMillisecond);

// One query per row, as a page that keeps no query would fill: 50 rows.
void BM_QueryPerRow50Units(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        for (int line : f.lines.mid(0, 50)) {
            QMetQuery query(f.metricFiles);
            benchmark::DoNotOptimize(query.getVgValue(f.source, line));
            benchmark::DoNotOptimize(query.getStatementsValue(f.source, line));
            benchmark::DoNotOptimize(query.getNestedValue(f.source, line));
        }
    }
}
BENCHMARK(BM_QueryPerRow50Units)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

GRAVIK_BENCHMARK_MAIN(QApplication)
