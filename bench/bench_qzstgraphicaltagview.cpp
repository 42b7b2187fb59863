// Laying out 2,000 points of the metrics graph (with merging), beside drawing 2,000 rectangles
// with QPainter into an image of the same size.

#include "benchmain.h"
#include "qzstgraphicaltagview.h"
#include "qzsttestedtagitem.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTreeWidget>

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

} // namespace

GRAVIK_BENCHMARK_MAIN(QApplication)
