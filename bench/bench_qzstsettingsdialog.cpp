// Opening the settings dialog on a node of a real project with the installation's full
// settings description (construction, setNode with its copies and its own description tree,
// the first group shown) beside making a plain QTreeWidget filled with one row (label and shown
// value) per setting of the same description; the destruction of both is left out of the
// times; the dialog takes the description tree of the last one closed, or, while that tree is
// in use, copies the description as the first dialog opened does. And switching the dialog
// between two configurations of the node.

#include "benchmain.h"
#include "qzproperty.h"
#include "qzpropertyeditor.h"
#include "qzpropertymap.h"
#include "qzpropertytable.h"
#include "qzstconfiguration.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstsettingsdialog.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"
#include "qzsttestnode.h"
#include "teststudio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString installation() { return QStringLiteral(GRAVIK_INSTALLATION_DIR); }

// The library started over the installation, and a project "P" with Debug and Release bound
// to "Host C", holding the group G with the node A.
struct World
{
    TestStudio host;
    QTemporaryDir dir;
    std::unique_ptr<QZStProject> project;
    QZStNode* node = nullptr;

    World()
    {
        QZStData::initialize(&host, nullptr);
        host.rootDirectory = installation();
        QZStData::preferences()->setUseDefaultTspDir(false);
        QZStData::preferences()->setTspDirList({installation() + QStringLiteral("/targets")});
        QZStConfiguration::initialize(&host, nullptr);
        QZStTargetPackage::initialize(&host, nullptr);
        project = std::make_unique<QZStProject>();
        project->create(dir.path() + QStringLiteral("/P.gvp"));
        QZStTargetPackage* hostC = nullptr;
        for (QZStTargetPackage* tsp : *QZStTargetPackageList::installTargetPackages())
            if (tsp->path == QLatin1String("HostC"))
                hostC = tsp;
        for (const char* name : {"Debug", "Release"}) {
            project->addConfiguration(QLatin1String(name));
            if (hostC)
                project->initialConfiguration(QLatin1String(name))->init(*hostC);
        }
        project->setCurrentConfiguration(QStringLiteral("Debug"));
        auto* group = new QZStTestNode(QStringLiteral("G"), project.get());
        node = new QZStTestNode(QStringLiteral("A"), group);
        node->configuration(QStringLiteral("Debug"))->setProperty(QStringLiteral("cflags"), QStringLiteral("-O2"));
    }
    ~World()
    {
        project.reset();
        QZStTargetPackage::terminate(&host, nullptr);
        QZStConfiguration::terminate(&host, nullptr);
    }
};

World& world()
{
    static World w;
    return w;
}

// Label and shown value of every setting of the description, bound to the node's copy.
struct Rows
{
    QList<QStringList> rows;
    explicit Rows(QZPropertyGroup* group) { collect(group); }
    void collect(QZPropertyGroup* group)
    {
        for (QZProperty* p : group->children()) {
            if (p->isGroup())
                collect(static_cast<QZPropertyGroup*>(p));
            else
                rows << QStringList{p->label(), p->displayValue()};
        }
    }
};

// Opens a dialog on the node, closed out of the time. `copying`: the description tree of the
// last dialog closed is held elsewhere meanwhile, so that each dialog makes a new copy of the
// description, as the first one opened does.
void openSettingsDialog(benchmark::State& state, bool copying)
{
    World& w = world();
    QZPropertyMapGroup* holder = nullptr;
    int rows = 0;
    for (auto _ : state) {
        auto* dialog = new QZStSettingsDialog(w.host.window());
        dialog->setNode(w.node);
        rows = dialog->editor()->table()->rowCount();
        benchmark::DoNotOptimize(rows);
        state.PauseTiming();
        QZStConfiguration::deletePropertyDescriptor(holder);
        delete dialog;
        holder = copying ? QZStConfiguration::createPropertyDescriptor() : nullptr;
        state.ResumeTiming();
    }
    QZStConfiguration::deletePropertyDescriptor(holder);
    state.counters["first_group_rows"] = double(rows);
}

void BM_OpenSettingsDialog(benchmark::State& state)
{
    openSettingsDialog(state, false);
}
BENCHMARK(BM_OpenSettingsDialog)->Unit(benchmark::kMicrosecond);

void BM_OpenSettingsDialogCopyingTheDescription(benchmark::State& state)
{
    openSettingsDialog(state, true);
}
BENCHMARK(BM_OpenSettingsDialogCopyingTheDescription)->Unit(benchmark::kMicrosecond);

void BM_PlainTreeWidgetOfEverySetting(benchmark::State& state)
{
    World& w = world();
    QZPropertyMapGroup* tree = QZStConfiguration::createPropertyDescriptor();
    tree->setPropertyStore(w.node->configuration(QStringLiteral("Debug")));
    const Rows rows(tree);
    for (auto _ : state) {
        auto* view = new QTreeWidget;
        view->setColumnCount(2);
        QList<QTreeWidgetItem*> items;
        items.reserve(rows.rows.size());
        for (const QStringList& row : rows.rows)
            items << new QTreeWidgetItem(row);
        view->addTopLevelItems(items);
        benchmark::DoNotOptimize(view->topLevelItemCount());
        state.PauseTiming();
        delete view;
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows.rows.size());
    tree->setPropertyStore(nullptr);
    QZStConfiguration::deletePropertyDescriptor(tree);
}
BENCHMARK(BM_PlainTreeWidgetOfEverySetting)->Unit(benchmark::kMicrosecond);

void BM_ChangeConfiguration(benchmark::State& state)
{
    World& w = world();
    QZStSettingsDialog dialog(w.host.window());
    dialog.setNode(w.node);
    const QString names[2] = {QStringLiteral("Release"), QStringLiteral("Debug")};
    int i = 0;
    for (auto _ : state) {
        QMetaObject::invokeMethod(&dialog, "changeConfiguration", Qt::DirectConnection, Q_ARG(QString, names[i]));
        i ^= 1;
        benchmark::DoNotOptimize(dialog.currentCopy());
    }
}
BENCHMARK(BM_ChangeConfiguration)->Unit(benchmark::kMicrosecond);

// A new description tree: a copy of the one read last from the unchanged file (0), beside
// reading the file each time (1: two copies of the file in turn, so that none is read twice in
// a row), and the tree given back last handed out again (2).
void BM_CreatePropertyDescriptor(benchmark::State& state)
{
    World& w = world();
    QTemporaryDir roots;
    const QString file = QStringLiteral("/Common/lib/gravikprojectsettings.properties");
    QStringList paths;
    if (state.range(0) == 1) {
        for (const char* name : {"a", "b"}) {
            const QString root = roots.path() + QLatin1Char('/') + QLatin1String(name);
            QDir().mkpath(root + QStringLiteral("/Common/lib"));
            QFile::copy(installation() + file, root + file);
            paths << root;
        }
    } else {
        paths << installation();
    }
    // Holds the tree given back, so that the next one is a copy.
    QZPropertyMapGroup* holder = nullptr;
    int i = 0;
    for (auto _ : state) {
        w.host.rootDirectory = paths.at(i);
        i = (i + 1) % paths.size();
        QZPropertyMapGroup* tree = QZStConfiguration::createPropertyDescriptor();
        benchmark::DoNotOptimize(tree);
        state.PauseTiming();
        QZStConfiguration::deletePropertyDescriptor(holder);
        QZStConfiguration::deletePropertyDescriptor(tree);
        holder = state.range(0) == 0 ? QZStConfiguration::createPropertyDescriptor() : nullptr;
        state.ResumeTiming();
    }
    QZStConfiguration::deletePropertyDescriptor(holder);
    w.host.rootDirectory = installation();
    static const char* const labels[] = {"copy of the last read", "file read each time", "tree given back"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_CreatePropertyDescriptor)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

GRAVIK_BENCHMARK_MAIN(QApplication)
