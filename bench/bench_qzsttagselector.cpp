// The tag selector filled by setList with the functions of 200, 1,000 and 2,000 files of 50
// functions each (10,000 tags at 200 files) and read back by getItems, beside a bare
// QTreeWidget filled with the same number of checked two-column rows and read back by a walk
// over its check states. The library runs without a host.

#include "benchmain.h"
#include "qzstafunctiontag.h"
#include "qzstfile.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzsttagselector.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

namespace {

// Drops every Qt message, so that nothing is written while the loops are timed.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

constexpr int kFunctions = 50;

// The directory is declared before the project, so it is destroyed after it: the project's path
// stays valid for as long as the project lives. The list holds plain pointers and deletes none of
// its tags.
struct Tags
{
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QZStProject> project = std::make_unique<QZStProject>();
    QList<QZStTestedTag*> tags;

    explicit Tags(int files)
    {
        qInstallMessageHandler(quiet);
        QZStData::initialize(nullptr, nullptr);
        QZStProject::setModeBatch(true);
        // The canonical path has no symbolic links left in it, even where the temporary directory
        // is reached through one.
        project->create(QDir(dir->path()).canonicalPath() + QStringLiteral("/P.gvp"));
        for (int i = 0; i < files; ++i) {
            const QString name = QStringLiteral("u%1.c").arg(i);
            QZStFile* file = project->rootFolder()->addFile(name, true);
            for (int k = 0; k < kFunctions; ++k)
                tags << new QZStAFunctionTag(QStringLiteral("f%1_%2").arg(i).arg(k), name, k + 1, file, file->last());
        }
    }
};

void BM_TagSelector(benchmark::State& state)
{
    // Built before the loop, so making the files and tags is not timed.
    Tags fx(int(state.range(0)));
    for (auto _ : state) {
        // Made anew in each iteration, so its construction and destruction are timed, as are those
        // of the plain tree below.
        QZStTagSelector selector;
        selector.setList(fx.tags, true);
        QList<QZStTestedTag*> on;
        selector.getItems(on, true);
        if (on.size() != fx.tags.size())
            state.SkipWithError("rows lost");
    }
    state.SetItemsProcessed(state.iterations() * fx.tags.size());
}
BENCHMARK(BM_TagSelector)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_PlainTreeWidget(benchmark::State& state)
{
    Tags fx(int(state.range(0)));
    for (auto _ : state) {
        QTreeWidget list;
        list.setColumnCount(2);
        // Sorting stays off during the fill; otherwise the rows would be sorted as they come in.
        list.setSortingEnabled(false);
        for (QZStTestedTag* tag : fx.tags) {
            auto* item = new QTreeWidgetItem(&list);
            item->setText(0, tag->displayName());
            item->setText(1, tag->fileKey());
            item->setCheckState(0, Qt::Checked);
        }
        list.setSortingEnabled(true);
        list.sortByColumn(1, Qt::AscendingOrder);
        int on = 0;
        for (QTreeWidgetItemIterator it(&list); *it; ++it)
            on += (*it)->checkState(0) == Qt::Checked;
        if (on != fx.tags.size())
            state.SkipWithError("rows lost");
    }
    state.SetItemsProcessed(state.iterations() * fx.tags.size());
}
BENCHMARK(BM_PlainTreeWidget)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

GRAVIK_BENCHMARK_MAIN(QApplication)
