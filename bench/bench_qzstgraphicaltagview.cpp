// Laying out 2,000 points of the metrics graph (with merging), beside drawing 2,000 rectangles
// with QPainter into an image of the same size.
// Opening the Metrics Diagram on 2,500 to 10,000 ticked units (the graph and its list of chosen
// rows), beside a QHash of the same tags filled and probed once per unit: both should grow
// linearly.

#include "benchmain.h"
#include "qzstafunctiontag.h"
#include "qzstfile.h"
#include "qzstgraphicaltagcontainer.h"
#include "qzstgraphicaltagselectiondlg.h"
#include "qzstgraphicaltagselector.h"
#include "qzstgraphicaltagview.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzsttestedtagitem.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

namespace {

struct Points
{
    QTreeWidget list;
    QList<QZStCheckTestedTagItem*> rows;
    std::unique_ptr<QZStGraphicalTagView> view;

    Points()
    {
        QRandomGenerator random(45);
        for (int i = 0; i < 2000; ++i) {
            auto* row = new QZStCheckTestedTagItem(&list, nullptr, i % 3 == 0);
            row->setText(0, QStringLiteral("unit%1").arg(i));
            row->setText(1, QString::number(random.bounded(400)).rightJustified(10));
            row->setText(2, QString::number(random.bounded(60)).rightJustified(10));
            rows << row;
        }
        view = std::make_unique<QZStGraphicalTagView>(FileSelection);
        view->setItems(rows, 1, 2);
        view->resize(800, 600);
        view->show();
        QCoreApplication::processEvents();
    }
};

Points& points()
{
    static Points* p = [] {
        auto* made = new Points;
        qAddPostRoutine([] { delete &points(); });
        return made;
    }();
    return *p;
}

void BM_LayOut2000Points(benchmark::State& state)
{
    Points& p = points();
    for (auto _ : state) {
        p.view->moveItems(p.view->items, 1, 2);
        benchmark::DoNotOptimize(p.view->managers.size());
    }
    state.counters["visible"] = double(p.view->managers.size());
}
BENCHMARK(BM_LayOut2000Points)->Unit(benchmark::kMillisecond);

void BM_Paint2000Rects(benchmark::State& state)
{
    Points& p = points();
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        for (QZStGraphicalTagItem* box : p.view->items)
            painter.drawRect(QRect(box->pos(), QSize(13, 13)));
    }
}
BENCHMARK(BM_Paint2000Rects)->Unit(benchmark::kMillisecond);

// Ticked unit rows of one source, as step 2 of the Component Testing Wizard lists them: the
// most that a run asks for, made once.
struct TickedUnits
{
    static constexpr int kMost = 10000;
    QTemporaryDir dir;
    std::unique_ptr<QZStProject> project;
    QTreeWidget list;
    QList<QZStCheckTestedTagItem*> rows;

    TickedUnits()
    {
        project = std::make_unique<QZStProject>();
        project->create(dir.filePath(QStringLiteral("Project.gvp")));
        const QString source = dir.filePath(QStringLiteral("many.c"));
        QZStFile* file = project->rootFolder()->addFile(source, true);
        QRandomGenerator random(61);
        for (int i = 0; i < kMost; ++i) {
            auto* tag = new QZStAFunctionTag(QStringLiteral("f%1").arg(i), source, 1 + 2 * i, file, nullptr);
            auto* row = new QZStCheckTestedTagItem(&list, tag, true);
            row->setText(0, tag->name());
            row->setText(1, QString::number(random.bounded(400)).rightJustified(10));
            row->setText(2, QString::number(random.bounded(60)).rightJustified(10));
            row->setText(3, QString::number(random.bounded(8)).rightJustified(10));
            rows << row;
        }
    }
};

TickedUnits& tickedUnits()
{
    static TickedUnits* t = [] {
        auto* made = new TickedUnits;
        qAddPostRoutine([] { delete &tickedUnits(); });
        return made;
    }();
    return *t;
}

// The page's Metrics Diagram button: the dialog made and given the ticked rows (each ticked
// point adds its row to the list of chosen units).
void BM_MetricsDiagramTickedUnits(benchmark::State& state)
{
    const int units = int(state.range(0));
    const QList<QZStCheckTestedTagItem*> rows = tickedUnits().rows.mid(0, units);
    for (auto _ : state) {
        auto dialog = std::make_unique<QZStGraphicalTagSelectionDlg>(1, UnitSelection);
        dialog->selector->view->setItems(rows, UnitSelection + 2, UnitSelection + 1);
        state.PauseTiming();
        const bool listed = dialog->selector->container->topLevelItemCount() == units;
        // Closed after the events the opening posted, as a shown dialog is.
        QCoreApplication::processEvents();
        dialog.reset();
        if (!listed) {
            state.SkipWithError("the list does not hold every ticked unit");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["units"] = units;
}
BENCHMARK(BM_MetricsDiagramTickedUnits)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The peer: a hash of the same tags, filled and probed once per unit.
void BM_TagHashTickedUnits(benchmark::State& state)
{
    const int units = int(state.range(0));
    const QList<QZStCheckTestedTagItem*> rows = tickedUnits().rows.mid(0, units);
    for (auto _ : state) {
        QHash<QZStTestedTag*, QZStCheckTestedTagItem*> index;
        for (QZStCheckTestedTagItem* row : rows) {
            benchmark::DoNotOptimize(index.contains(row->tag));
            index.insert(row->tag, row);
        }
        benchmark::DoNotOptimize(index.size());
    }
    state.counters["units"] = units;
}
BENCHMARK(BM_TagHashTickedUnits)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

GRAVIK_BENCHMARK_MAIN(QApplication)
