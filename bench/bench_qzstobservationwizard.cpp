// The Runtime Analysis Wizard at scale, in one run:
// - the first Next over 200 C files (the tagging of every file, the source nodes, then the tag
//   selector filled) beside tags.pl run by hand on the same files, each with its variable file;
// - the summary over 10,000 unchecked tags beside the same qualified names deduplicated with a
//   QSet; the whole Next of the name page (the selection applied again, the summary laid out by
//   the rich-text box) for reference.
// The script runs take seconds: one iteration each.

#include "benchmain.h"
#include "benchscriptproject.h"
#include "qzcommonwizardpages.h"
#include "qzpathbox.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodeapplication.h"
#include "qzstobservationwizard.h"
#include "qzstproject.h"
#include "qzsttagselector.h"
#include "qzsttestedtag.h"
#include "teststudio.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kFiles = 200;
constexpr int kTags = 10000;

struct Fixture : BenchCSources
{
    QString many;

    Fixture() : BenchCSources(kFiles)
    {
        QByteArray c;
        for (int n = 0; n < kTags; ++n)
            c += "int g" + QByteArray::number(n) + "(int a) { return a + " + QByteArray::number(n) + "; }\n";
        QDir().mkpath(dir->filePath(QStringLiteral("big")));
        many = dir->filePath(QStringLiteral("big/many.c"));
        benchWriteFile(many, c);
    }

    std::unique_ptr<QZStObservationWizard> wizard()
    {
        std::unique_ptr<QZStObservationWizard> w(new QZStObservationWizard(project.get(), nullptr, "bench"));
        w->setModal(false);
        w->show();
        return w;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

int selectorRows(QZStObservationWizard* w)
{
    return w->selector()->listView()->topLevelItemCount();
}

void BM_WizardFirstNext(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.touchSources();
        auto w = f.wizard();
        w->filesPathBox()->setList(f.sources);
        w->setNextEnabled(w->filesPage(), true);
        state.ResumeTiming();
        w->nextButton()->click();
        benchWaitForPage(w.get(), w->selectionPage());
        state.PauseTiming();
        const int rows = selectorRows(w.get());
        state.counters["rows"] = rows;
        if (rows != 2 * kFiles) {
            fprintf(stderr, "the selector lists %d rows\n", rows);
            state.SkipWithError("the selector does not list every function");
            break;
        }
        w->cancelButton()->click();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = kFiles;
}

void BM_TagsPlByHand(benchmark::State& state)
{
    fixture().tagsPlByHand(state);
}

// The wizard on its name page with every one of the 10,000 rows unchecked and stored.
std::unique_ptr<QZStObservationWizard> namePageWithEverythingUnchecked(Fixture& f)
{
    auto w = f.wizard();
    w->filesPathBox()->setList({f.many});
    w->setNextEnabled(w->filesPage(), true);
    w->nextButton()->click();
    benchWaitForPage(w.get(), w->selectionPage());
    w->selector()->setOnItems(false);
    w->nextButton()->click();
    w->namePage()->nameEdit->setText(QStringLiteral("Bench"));
    return w;
}

void BM_WizardSummary10000(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = namePageWithEverythingUnchecked(f);
        if (selectorRows(w.get()) != kTags) {
            fprintf(stderr, "the selector lists %d rows\n", selectorRows(w.get()));
            state.SkipWithError("the selector does not list every function");
            break;
        }
        state.ResumeTiming();
        const QString summary = w->buildSummary();
        state.PauseTiming();
        if (!summary.contains(QStringLiteral("<dd>g9999<br>"))) {
            state.SkipWithError("no summary");
            break;
        }
        w->cancelButton()->click();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["tags"] = kTags;
}

// The whole Next of the name page, for reference: the selection applied again, the summary
// built and laid out by the rich-text box.
void BM_WizardNamePageNext10000(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = namePageWithEverythingUnchecked(f);
        state.ResumeTiming();
        w->nextButton()->click();
        state.PauseTiming();
        if (w->currentPage() != w->summaryPage()) {
            state.SkipWithError("no summary page");
            break;
        }
        w->cancelButton()->click();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["tags"] = kTags;
}

void BM_QSetOfNames10000(benchmark::State& state)
{
    Fixture& f = fixture();
    auto w = namePageWithEverythingUnchecked(f);
    QList<QZStTestedTag*> tags;
    w->selector()->getItems(tags, false);
    for (auto _ : state) {
        QSet<QString> seen;
        QStringList names;
        for (QZStTestedTag* t : std::as_const(tags)) {
            const QString name = t->qualifiedName();
            if (!seen.contains(name)) {
                seen.insert(name);
                names << name;
            }
        }
        benchmark::DoNotOptimize(names);
    }
    w->cancelButton()->click();
    state.counters["tags"] = int(tags.size());
}

} // namespace

BENCHMARK(BM_WizardFirstNext)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TagsPlByHand)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WizardSummary10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WizardNamePageNext10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_QSetOfNames10000)->Unit(benchmark::kMillisecond)->Iterations(1);

GRAVIK_BENCHMARK_MAIN(QApplication)
