// The Project Browser over large projects: setProject on 10,000 flat nodes and on a tree of
// 111,110 nodes (10 per level, 5 levels, every branch open), Ctrl+* over the closed tree, a find
// by name of its last node through closed branches, and additions to an open node; beside a
// QTreeWidget and a QStandardItemModel in a QTreeView filled with the same labels, and a plain
// QRegularExpression loop over the names; the additions also without a view (the project
// model's own share). One run gives all of them.

#include "benchmain.h"
#include "qzstproject.h"
#include "qzsttestmanager.h"
#include "qzsttestnode.h"
#include "teststudio.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTreeView>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// Keeps Qt messages out of the output and out of the timings.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// A project of nodes named after their path ("n3_0_7"), `width` per level, `depth` levels.
struct Tree
{
    // The project is the only handle on the nodes; the names are kept apart so that the plain loop
    // can search them without touching the project. They stand in creation order, each node before
    // its children, so the last one is also the deepest: "n9_9_9_9_9" for width 10 and depth 5.
    std::unique_ptr<QZStProject> project;
    QStringList names;
    QString last;

    Tree(int width, int depth)
    {
        project = std::make_unique<QZStProject>();
        add(project.get(), QStringLiteral("n"), width, depth);
    }
    // Recurses once per level and stops at depth 1. Width 2 and depth 2 give n0, n0_0, n0_1, n1,
    // n1_0, n1_1.
    void add(QZStData* parent, const QString& prefix, int width, int depth)
    {
        // Null for the first child, then the sibling just made, so the nodes keep their numeric
        // order.
        QZStData* after = nullptr;
        for (int i = 0; i < width; ++i) {
            const QString name = prefix + QString::number(i);
            auto* node = new QZStTestNode(name, parent, after);
            names << name;
            last = name;
            if (depth > 1)
                add(node, name + QLatin1Char('_'), width, depth - 1);
            after = node;
        }
    }
    // Every object's open flag (the project's stays set).
    void setOpen(bool open)
    {
        // The flags belong to the project, which several benchmarks share, so each one that
        // depends on them sets them itself before it calls setProject.
        for (QZStData* d : project->childrenOfClass(nullptr, true))
            d->setOpen(open);
    }
};

// The host is declared first and therefore destroyed last, after both trees. It is registered with
// QZStData before any project is made.
struct Fixture
{
    TestStudio host;
    std::unique_ptr<Tree> flat;
    std::unique_ptr<Tree> deep;
    Fixture()
    {
        qInstallMessageHandler(quiet);
        QZStData::initialize(&host, nullptr);
        flat = std::make_unique<Tree>(10000, 1);
        deep = std::make_unique<Tree>(10, 5);
    }
    // Runs before the members are destroyed, so the host is unregistered while it still exists.
    ~Fixture() { QZStData::initialize(nullptr, nullptr); }
};

// Builds both trees on the first call and returns the same object afterwards. Call it before the
// timed loop, or the first iteration pays for the build.
Fixture& fixture()
{
    auto& all = benchFixtures<int, Fixture>();
    if (!all.count(0))
        all[0] = std::make_unique<Fixture>();
    return *all[0];
}

Tree& treeOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? *fixture().flat : *fixture().deep;
}

// A null parent makes top-level items in the view. Each item is attached before its own children
// are made, so the view's model sees every insertion.
void fillWidget(QTreeWidgetItem* parent, QTreeWidget* view, const QString& prefix, int width, int depth)
{
    QTreeWidgetItem* after = nullptr;
    for (int i = 0; i < width; ++i) {
        const QString name = prefix + QString::number(i);
        QTreeWidgetItem* item = parent ? new QTreeWidgetItem(parent, after) : new QTreeWidgetItem(view, after);
        item->setText(0, name);
        if (depth > 1)
            fillWidget(item, view, name + QLatin1Char('_'), width, depth - 1);
        after = item;
    }
}

// Each item joins its parent before it gets children, so every row is inserted into a live model.
// The parent takes ownership of the item.
void fillModel(QStandardItem* parent, const QString& prefix, int width, int depth)
{
    for (int i = 0; i < width; ++i) {
        const QString name = prefix + QString::number(i);
        auto* item = new QStandardItem(name);
        parent->appendRow(item);
        if (depth > 1)
            fillModel(item, name + QLatin1Char('_'), width, depth - 1);
    }
}

int widthOf(const benchmark::State& state)
{
    // Must agree, together with depthOf, with the sizes the fixture gives its trees, or the
    // widgets would be filled with another number of rows: 10 + 100 + 1,000 + 10,000 + 100,000 =
    // 111,110 for the deep one.
    return state.range(0) == 0 ? 10000 : 10;
}

int depthOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? 1 : 5;
}

void BM_Browser_SetProject(benchmark::State& state)
{
    Tree& tree = treeOf(state);
    tree.setOpen(true);
    QZStTestManager view;
    for (auto _ : state) {
        view.setProject(tree.project.get());
        state.PauseTiming();
        // Taking the project out again, untimed, makes the next iteration fill an empty view.
        view.setProject(nullptr);
        state.ResumeTiming();
    }
    state.counters["nodes"] = tree.names.size();
}
BENCHMARK(BM_Browser_SetProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Filled with the same labels; with a second argument of 1 every branch is then opened, which is
// what the browser shows after setProject on an open tree or after Ctrl+* on a closed one.
void BM_QTreeWidget_Fill(benchmark::State& state)
{
    QTreeWidget view;
    view.setColumnCount(3);
    for (auto _ : state) {
        // Stands for the project's own row, which the browser shows above the nodes.
        auto* top = new QTreeWidgetItem(&view);
        top->setText(0, QStringLiteral("project"));
        fillWidget(top, &view, QStringLiteral("n"), widthOf(state), depthOf(state));
        if (state.range(1))
            view.expandAll();
        state.PauseTiming();
        view.clear();
        state.ResumeTiming();
    }
}
// Four runs: the first argument picks the flat or the deep shape, the second whether the branches
// are opened.
BENCHMARK(BM_QTreeWidget_Fill)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_StandardModel_Fill(benchmark::State& state)
{
    QStandardItemModel model;
    // Declared after the model, so the view is destroyed first and never outlives what it shows.
    QTreeView view;
    view.setModel(&model);
    for (auto _ : state) {
        auto* top = new QStandardItem(QStringLiteral("project"));
        model.appendRow(top);
        fillModel(top, QStringLiteral("n"), widthOf(state), depthOf(state));
        if (state.range(1))
            view.expandAll();
        state.PauseTiming();
        // Deletes the top item and everything below it, as the model owns them.
        model.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StandardModel_Fill)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void sendCtrlStar(QWidget* view)
{
    // sendEvent delivers at once and does not take the event over, so it can live on the stack and
    // the key has been handled when the call returns. No event loop or focus is needed.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Asterisk, Qt::ControlModifier, QStringLiteral("*"));
    QApplication::sendEvent(view, &press);
}

void BM_Browser_CtrlStar(benchmark::State& state)
{
    Tree& tree = *fixture().deep;
    QZStTestManager view;
    for (auto _ : state) {
        state.PauseTiming();
        // The branches are closed before setProject, so that the view starts out closed in every
        // iteration, whatever the previous one left open.
        tree.setOpen(false);
        view.setProject(tree.project.get());
        // The key goes to the current item, here the project's row, so the whole tree lies below
        // it.
        view.setCurrentItem(view.topLevelItem(0));
        state.ResumeTiming();
        sendCtrlStar(&view);
        state.PauseTiming();
        view.setProject(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Browser_CtrlStar)->Unit(benchmark::kMillisecond);

void BM_QTreeWidget_ExpandAll(benchmark::State& state)
{
    QTreeWidget view;
    auto* top = new QTreeWidgetItem(&view);
    // Filled once, outside the loop; only the expansion is timed, and collapsing restores the
    // start state untimed.
    fillWidget(top, &view, QStringLiteral("n"), 10, 5);
    for (auto _ : state) {
        view.expandAll();
        state.PauseTiming();
        view.collapseAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QTreeWidget_ExpandAll)->Unit(benchmark::kMillisecond);

void BM_StandardModel_ExpandAll(benchmark::State& state)
{
    QStandardItemModel model;
    auto* top = new QStandardItem(QStringLiteral("project"));
    model.appendRow(top);
    fillModel(top, QStringLiteral("n"), 10, 5);
    QTreeView view;
    // Attached after the fill, so that building the rows does not involve the view.
    view.setModel(&model);
    for (auto _ : state) {
        view.expandAll();
        state.PauseTiming();
        view.collapseAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StandardModel_ExpandAll)->Unit(benchmark::kMillisecond);

// The last node by name, through closed branches: only the path to it opens.
void BM_Browser_FindLast(benchmark::State& state)
{
    Tree& tree = *fixture().deep;
    QZStTestManager view;
    for (auto _ : state) {
        state.PauseTiming();
        tree.setOpen(false);
        view.setProject(tree.project.get());
        view.setCurrentItem(view.topLevelItem(0));
        state.ResumeTiming();
        // The anchors ask for the whole name. Names consist of letters, digits and underscores, so
        // nothing in them needs escaping.
        view.find(QLatin1Char('^') + tree.last + QLatin1Char('$'));
        if (!view.currentItem() || view.currentItem()->text(0) != tree.last)
            state.SkipWithError("the last node was not found");
        state.PauseTiming();
        view.setProject(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Browser_FindLast)->Unit(benchmark::kMillisecond);

void BM_RegularExpression_Loop(benchmark::State& state)
{
    const Tree& tree = *fixture().deep;
    // Compiled once, outside the loop. The match sits at the last index, 111,109, so each
    // iteration tests every name.
    const QRegularExpression re(QLatin1Char('^') + tree.last + QLatin1Char('$'));
    for (auto _ : state) {
        int found = -1;
        for (int i = 0; i < tree.names.size(); ++i)
            if (re.match(tree.names.at(i)).hasMatch()) {
                found = i;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_RegularExpression_Loop)->Unit(benchmark::kMillisecond);

// `count` additions at the end of an open node's children, one childAdded each; with `shown`
// the project is in a browser, else no view follows it (the project model's own share).
void addChildren(benchmark::State& state, bool shown)
{
    // Called for its side effect: QZStData must be initialized before the projects below are made.
    // The two trees are not used here.
    fixture();
    const int count = int(state.range(0));
    QZStTestManager view;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<QZStProject>();
        if (shown)
            view.setProject(project.get());
        state.ResumeTiming();
        QZStData* after = nullptr;
        for (int i = 0; i < count; ++i) {
            // Made without a parent, so that addChild is the call that attaches it, behind the
            // node added before it.
            auto* node = new QZStTestNode(QStringLiteral("a") + QString::number(i), nullptr);
            project->addChild(node, after);
            after = node;
        }
        state.PauseTiming();
        // Tested only when shown, since without a project there is no row to ask for its children.
        if (shown && view.topLevelItem(0)->childCount() != count)
            state.SkipWithError("rows missing");
        // The view lets go of the project before it is destroyed on the next line.
        view.setProject(nullptr);
        project.reset();
        state.ResumeTiming();
    }
    // The counts double from run to run, so a linear cost doubles too while a quadratic one grows
    // fourfold; the complexity fit reads this value.
    state.SetComplexityN(count);
}

void BM_Browser_AddChild(benchmark::State& state)
{
    addChildren(state, true);
}
BENCHMARK(BM_Browser_AddChild)->Arg(1250)->Arg(2500)->Arg(5000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_Project_AddChild(benchmark::State& state)
{
    addChildren(state, false);
}
BENCHMARK(BM_Project_AddChild)->Arg(1250)->Arg(2500)->Arg(5000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_QTreeWidget_AddChild(benchmark::State& state)
{
    const int count = int(state.range(0));
    QTreeWidget view;
    for (auto _ : state) {
        auto* top = new QTreeWidgetItem(&view);
        // Opened before it has children, so the rows arrive in an open branch as they do in the
        // browser.
        top->setExpanded(true);
        QTreeWidgetItem* after = nullptr;
        for (int i = 0; i < count; ++i) {
            // The old value of the variable is passed to the constructor before the new item
            // replaces it, so each row follows the previous one.
            after = new QTreeWidgetItem(top, after);
            after->setText(0, QStringLiteral("a") + QString::number(i));
        }
        state.PauseTiming();
        view.clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_QTreeWidget_AddChild)->Arg(1250)->Arg(2500)->Arg(5000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_StandardModel_AddChild(benchmark::State& state)
{
    const int count = int(state.range(0));
    QStandardItemModel model;
    QTreeView view;
    view.setModel(&model);
    for (auto _ : state) {
        auto* top = new QStandardItem(QStringLiteral("project"));
        model.appendRow(top);
        // The item has a valid index only once it is in the model, hence after appendRow.
        view.expand(top->index());
        for (int i = 0; i < count; ++i)
            top->appendRow(new QStandardItem(QStringLiteral("a") + QString::number(i)));
        state.PauseTiming();
        model.clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_StandardModel_AddChild)->Arg(1250)->Arg(2500)->Arg(5000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

GRAVIK_BENCHMARK_MAIN(QApplication)
