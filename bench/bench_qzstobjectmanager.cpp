// The Asset Browser over large object views: By Directory over 10,000 files in 1,000
// directories, and opening a Packages folder of 2,000 packages (1,000 names, each in two files)
// over 2,000 files; beside a QTreeWidget filled with the same folders and items and a plain QMap
// grouping of the paths. One run gives all of them.

#include "benchmain.h"
#include "qzstapackagetag.h"
#include "qzstdatalistlistviewitem.h"
#include "qzstfile.h"
#include "qzstobjectmanager.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "teststudio.h"

#include <QApplication>
#include <QMap>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times the Asset Browser's object view on projects whose file objects are made in memory, beside
// item trees and a path map built directly from the same kind of data. fixture() keeps each View,
// so the three directory benchmarks share one project and its paths. A View calls host() before it
// makes any project data, so the studio is set up first; from then on Qt's messages are dropped
// here, so that printing them does not enter the times. Each object view is local to its benchmark
// and gives the project back with setProject(nullptr), because the project outlives it.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

TestStudio& host()
{
    // Made once and never deleted, so the studio is still there while other statics are destroyed
    // at exit. The message handler is installed last, which leaves messages from the set-up
    // visible.
    static TestStudio* studio = [] {
        auto* s = new TestStudio;
        QZStData::initialize(s, nullptr);
        qInstallMessageHandler(quiet);
        return s;
    }();
    return *studio;
}

QString dirName(int d)
{
    // Ten parts to a module: 237 gives /src/mod23/part7, and 1,000 directories make 100 modules.
    return QStringLiteral("/src/mod%1/part%2").arg(d / 10).arg(d % 10);
}

// A project whose object view holds `files` files spread over `dirs` directories; with
// `packages`, each file holds one package tag (names shared by two files) with one member.
struct View
{
    QTemporaryDir dir;
    std::unique_ptr<QZStProject> project;
    QStringList paths;

    View(int files, int dirs, bool packages)
    {
        host();
        project = std::make_unique<QZStProject>();
        project->create(dir.filePath(QStringLiteral("P.gvp")));
        QZStRootFolder* root = project->rootFolder();
        QZStData* after = nullptr;
        for (int i = 0; i < files; ++i) {
            // Files are dealt out in turn, so neighbours in the list lie in different directories.
            // With 1,000 directories, file 1237 goes to number 237 as /src/mod23/part7/f1237.cpp,
            // and 10,000 files give ten to each. Only the path is made; no source file is written
            // here.
            const QString path = dir.path() + dirName(i % dirs) + QStringLiteral("/f%1.cpp").arg(i);
            paths << path;
            auto* file = new QZStFile(path, root, after);
            after = file;
            if (packages) {
                // With 2,000 files the names repeat after 1,000, so files 0 and 1000 both hold
                // pkg0. `files` must be at least 2 here, or the remainder would divide by zero.
                auto* package = new QZStAPackageTag(QStringLiteral("pkg%1").arg(i % (files / 2)), path, 1, file, nullptr);
                new QZStATag(QStringLiteral("m%1").arg(i), QPixmap(), QString(), 2, package, nullptr);
            }
        }
    }
};

View& fixture(int files, int dirs, bool packages)
{
    auto& all = benchFixtures<int, View>();
    // 10,000 files without packages give 100000, and 2,000 with packages give 20001. `dirs` is not
    // part of the key, so calls with equal `files` and `packages` must pass the same `dirs`.
    const int key = files * 10 + (packages ? 1 : 0);
    auto it = all.find(key);
    if (it == all.end())
        it = all.emplace(key, std::make_unique<View>(files, dirs, packages)).first;
    return *it->second;
}

void BM_ObjectManager_ByDirectory(benchmark::State& state)
{
    View& v = fixture(10000, 1000, false);
    QZStObjectManager view;
    v.project->setSortMethod(QZStProject::Alphabetically);
    view.setProject(v.project.get());
    for (auto _ : state) {
        view.sortAlpha();
        benchmark::DoNotOptimize(view.topLevelItemCount());
    }
    // The project stays in the fixture for later benchmarks, so it is detached before the local
    // view is destroyed.
    view.setProject(nullptr);
}
BENCHMARK(BM_ObjectManager_ByDirectory)->Unit(benchmark::kMillisecond);

// The same folders (the directories' components) and file items, made directly.
void BM_QTreeWidget_ByDirectory(benchmark::State& state)
{
    View& v = fixture(10000, 1000, false);
    QTreeWidget view;
    for (auto _ : state) {
        // Deleting the items of the previous iteration is part of the measured time.
        view.clear();
        auto* top = new QTreeWidgetItem(&view, {QStringLiteral("P")});
        top->setExpanded(true);
        QHash<QString, QTreeWidgetItem*> folders;
        for (const QString& path : std::as_const(v.paths)) {
            // For /src/mod23/part7/f1237.cpp the item f1237.cpp goes into part7, which goes into
            // mod23 below the top item; the components before these get no items.
            const int slash = path.lastIndexOf(QLatin1Char('/'));
            const QString directory = path.left(slash);
            QTreeWidgetItem*& folder = folders[directory];
            if (!folder) {
                const int up = directory.lastIndexOf(QLatin1Char('/'));
                const QString parentDir = directory.left(up);
                QTreeWidgetItem*& parent = folders[parentDir];
                if (!parent)
                    parent = new QTreeWidgetItem(top, {parentDir.mid(parentDir.lastIndexOf(QLatin1Char('/')) + 1)});
                folder = new QTreeWidgetItem(parent, {directory.mid(up + 1)});
            }
            new QTreeWidgetItem(folder, {path.mid(slash + 1)});
        }
        benchmark::DoNotOptimize(view.topLevelItemCount());
    }
}
BENCHMARK(BM_QTreeWidget_ByDirectory)->Unit(benchmark::kMillisecond);

void BM_QMap_GroupPaths(benchmark::State& state)
{
    View& v = fixture(10000, 1000, false);
    for (auto _ : state) {
        // Grouping alone, with no items made: 1,000 directory keys, kept sorted by the map, with
        // ten file names each.
        QMap<QString, QStringList> groups;
        for (const QString& path : std::as_const(v.paths)) {
            const int slash = path.lastIndexOf(QLatin1Char('/'));
            groups[path.left(slash)].append(path.mid(slash + 1));
        }
        benchmark::DoNotOptimize(groups.size());
    }
}
BENCHMARK(BM_QMap_GroupPaths)->Unit(benchmark::kMillisecond);

void BM_ObjectManager_OpenPackages(benchmark::State& state)
{
    View& v = fixture(2000, 100, true);
    QZStObjectManager view;
    v.project->setSortMethod(QZStProject::ByType);
    view.setProject(v.project.get());
    QTreeWidgetItem* projectItem = view.topLevelItem(0);
    // The Packages folder is found by its position, the fourth child of the project item when
    // sorted by type. The size check after it catches a changed order; an error set before the
    // loop keeps the loop from running. The list holds every tag, so names shared by two files
    // count twice.
    auto* packages = static_cast<QZStDataListListViewItem*>(projectItem->child(3));
    if (packages->list().size() != 2000)
        state.SkipWithError("the Packages folder does not list 2,000 packages");
    for (auto _ : state) {
        packages->setOpen(true);
        benchmark::DoNotOptimize(packages->childCount());
        state.PauseTiming();
        // Closing the folder, untimed, lets every iteration open it from the closed state.
        packages->setOpen(false);
        host().clearCalls();
        state.ResumeTiming();
    }
    view.setProject(nullptr);
}
BENCHMARK(BM_ObjectManager_OpenPackages)->Unit(benchmark::kMillisecond);

// 1,000 folders of two member items each, made directly.
void BM_QTreeWidget_Packages(benchmark::State& state)
{
    QTreeWidget view;
    for (auto _ : state) {
        view.clear();
        auto* top = new QTreeWidgetItem(&view, {QStringLiteral("Packages")});
        top->setExpanded(true);
        for (int p = 0; p < 1000; ++p) {
            auto* folder = new QTreeWidgetItem(top, {QStringLiteral("pkg%1").arg(p)});
            // The folders are given no child items; this policy makes the tree show the expand
            // arrow on them all the same.
            folder->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        benchmark::DoNotOptimize(top->childCount());
    }
}
BENCHMARK(BM_QTreeWidget_Packages)->Unit(benchmark::kMillisecond);

} // namespace

GRAVIK_BENCHMARK_MAIN(QApplication)
