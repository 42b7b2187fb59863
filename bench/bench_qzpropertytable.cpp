// Filling the property table with 500 properties, beside a QTableWidget of plain items.

#include "benchmain.h"
#include "qzpropertymap.h"
#include "qzpropertystore.h"
#include "qzpropertytable.h"

#include <QApplication>
#include <QTableWidget>

#include <benchmark/benchmark.h>

namespace {

// Times filling a two-column table with 500 rows in two ways, so that the cost of the property
// table can be read against plain Qt items. The first benchmark builds a group of alternating text
// and integer properties with their values in a store, then hands the same group to one table
// again in each timed pass. The second creates fresh label and value items for a QTableWidget of
// the same size. Both read cell (499, 1) at the end of a pass and report 500 items per iteration,
// so their rates compare directly.
void BM_PropertyTableFill(benchmark::State& state)
{
    QZPropertyMapGroup root(QStringLiteral("root"));
    QZPropertyStore store;
    for (int p = 0; p < 500; ++p) {
        const QString name = QStringLiteral("p%1").arg(p);
        // The cast gives both branches of the conditional a common pointer type; two unrelated
        // derived pointers would not compile. Odd numbers become integers and even ones text, so
        // p7 holds 7 and p8 holds "value 8", the same split as in the plain table.
        QZProperty* prop = p % 2 ? static_cast<QZProperty*>(new QZPropertyMapInt(name))
                                 : new QZPropertyMapLineEdit(name);
        prop->setLabel(QStringLiteral("Property %1").arg(p));
        root.addChild(prop);
        if (p % 2)
            store.setProperty(name, p);
        else
            store.setProperty(name, QStringLiteral("value %1").arg(p));
    }
    root.setPropertyStore(&store);
    QZPropertyTable table;
    table.resize(400, 600);
    for (auto _ : state) {
        table.setPropertyGroup(&root);
        benchmark::DoNotOptimize(table.item(499, 1));
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_PropertyTableFill)->Unit(benchmark::kMicrosecond);

void BM_PlainTableWidgetFill(benchmark::State& state)
{
    QTableWidget table;
    table.setColumnCount(2);
    table.resize(400, 600);
    for (auto _ : state) {
        // Deletes the items of the previous pass, so that cost is timed too. The row count stays
        // at 500 after the first pass.
        table.clearContents();
        table.setRowCount(500);
        for (int r = 0; r < 500; ++r) {
            table.setItem(r, 0, new QTableWidgetItem(QStringLiteral("Property %1").arg(r)));
            table.setItem(r, 1, new QTableWidgetItem(r % 2 ? QString::number(r) : QStringLiteral("value %1").arg(r)));
        }
        table.setCurrentCell(0, 0);
        benchmark::DoNotOptimize(table.item(499, 1));
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_PlainTableWidgetFill)->Unit(benchmark::kMicrosecond);

} // namespace

GRAVIK_BENCHMARK_MAIN(QApplication)
