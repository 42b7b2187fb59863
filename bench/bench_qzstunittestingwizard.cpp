// The Component Testing Wizard at scale, in one run:
// - step 1's Next over 200 C files (the tagging of every file, then step 2 filled with its file
//   and unit rows) beside tags.pl run by hand on the same files, one after the other, each with
//   the variable file the library writes;
// - the generation of 100 activities (the Generate button of step 2 over 100 checked functions)
//   beside the same 100 StartUnitTesting.pl runs from a plain loop over their variable files.
// - step 2's Next (the test node of each ticked unit named and made) with 2,500 to 10,000 ticked
//   units of one file, beside a QSet of the same names filled once and probed once per unit.
// The script runs take seconds: one iteration each.

#include "benchmain.h"
#include "benchscriptproject.h"
#include "qzcommonwizardpages.h"
#include "qzpathbox.h"
#include "qzstcomponentselectionpage.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodegroup.h"
#include "qzstnodeunittesting.h"
#include "qzstproject.h"
#include "qzststartsettingspage.h"
#include "qzststartunittesting.h"
#include "qzstunittestingwizard.h"
#include "teststudio.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextStream>
#include <QToolButton>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kFiles = 200;
constexpr int kFunctions = 100;

struct Fixture : BenchCSources
{
    QString many;
    QStringList variables;

    Fixture() : BenchCSources(kFiles)
    {
        QByteArray c;
        for (int n = 0; n < kFunctions; ++n)
            c += "int g" + QByteArray::number(n) + "(int a, int b)\n{\n    return a + b * " + QByteArray::number(n)
                + ";\n}\n";
        many = dir->filePath(QStringLiteral("src/many.c"));
        benchWriteFile(many, c);
    }

    // A source of `functions` two-line functions, written once.
    QString unitsFile(int functions)
    {
        const QString path = dir->filePath(QStringLiteral("src/units%1.c").arg(functions));
        if (!QFile::exists(path)) {
            QByteArray c;
            for (int n = 0; n < functions; ++n)
                c += "int u" + QByteArray::number(n) + "(int a)\n{ return a; }\n";
            benchWriteFile(path, c);
        }
        return path;
    }

    // The wizard on step 1 with `files`, no metrics, Next enabled.
    std::unique_ptr<QZStUnitTestingWizard> wizardOnStep1(const QStringList& files)
    {
        std::unique_ptr<QZStUnitTestingWizard> w(new QZStUnitTestingWizard(project.get(), nullptr, "bench"));
        w->setModal(false);
        w->show();
        w->filesPathBox()->setList(files);
        w->metricsBox()->setChecked(false);
        w->setNextEnabled(w->filesPage(), true);
        return w;
    }

    std::unique_ptr<QZStUnitTestingWizard> wizardOnStep2(const QStringList& files)
    {
        std::unique_ptr<QZStUnitTestingWizard> w = wizardOnStep1(files);
        w->nextButton()->click();
        benchWaitForPage(w.get(), w->selectionPage());
        return w;
    }

    void removeScripts()
    {
        for (const QString& name : QDir(dir->path()).entryList({QStringLiteral("*.zut")}, QDir::Files))
            QFile::remove(dir->filePath(name));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_WizardStep1Next(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.touchSources();
        std::unique_ptr<QZStUnitTestingWizard> w = f.wizardOnStep1(f.sources);
        state.ResumeTiming();
        w->nextButton()->click();
        benchWaitForPage(w.get(), w->selectionPage());
        state.PauseTiming();
        const int units = w->selectionPage()->unitListView->topLevelItemCount();
        state.counters["units"] = units;
        if (units != 2 * kFiles) {
            fprintf(stderr, "step 2 lists %d units, %d files\n", units,
                    w->selectionPage()->fileListView->topLevelItemCount());
            state.SkipWithError("step 2 does not list every unit");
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

void BM_WizardGenerate100(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.removeScripts();
        std::unique_ptr<QZStUnitTestingWizard> w = f.wizardOnStep2({f.many});
        w->selectionPage()->selectAllButton()->click();
        state.ResumeTiming();
        w->generateButton()->click();
        state.PauseTiming();
        if (w->activities().size() != kFunctions
            || w->resultPage()->statusText->text() != QLatin1String("Script generation passed")) {
            fprintf(stderr, "%d activities: %s\n", int(w->activities().size()),
                    qPrintable(w->resultPage()->logText->toPlainText().left(2000)));
            state.SkipWithError("the generation failed");
            break;
        }
        // The variable files of the hand-run loop: what these activities wrote.
        if (f.variables.isEmpty()) {
            int i = 0;
            for (QZStStartComponentTesting* a : w->activities()) {
                const QString path = f.dir->filePath(QStringLiteral("hand-%1.pl").arg(i++));
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    std::abort();
                QTextStream s(&file);
                static_cast<QZStStartUnitTesting*>(a)->startGenerateEnv(s, true);
                s << "\n1;\n";
                f.variables << path;
            }
        }
        w->cancelButton()->click();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["activities"] = kFunctions;
}

void BM_StartUnitTestingLoop(benchmark::State& state)
{
    Fixture& f = fixture();
    if (f.variables.isEmpty()) {
        state.SkipWithError("run after BM_WizardGenerate100");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        f.removeScripts();
        state.ResumeTiming();
        for (const QString& vars : f.variables) {
            QProcess p;
            p.setWorkingDirectory(f.dir->path());
            p.start(QStringLiteral("perl"),
                    {QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts/StartUnitTesting.pl"), vars, QStringLiteral("x")});
            if (!p.waitForFinished(600000) || p.exitCode() != 0) {
                state.SkipWithError("the script failed");
                return;
            }
        }
    }
    state.counters["activities"] = kFunctions;
}

// Step 2's Next with every unit of one file ticked: a test node per unit, each with its name.
void BM_WizardStep2NextTickedUnits(benchmark::State& state)
{
    Fixture& f = fixture();
    const int units = int(state.range(0));
    const QString source = f.unitsFile(units);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QZStUnitTestingWizard> w = f.wizardOnStep2({source});
        w->selectionPage()->selectAllButton()->click();
        state.ResumeTiming();
        w->nextButton()->click();
        benchWaitForPage(w.get(), w->settingsPage());
        state.PauseTiming();
        // The group node and, in it, the node of each unit.
        const int nodes = int(w->group()->childrenOfClass("QZStNode", true).size());
        if (nodes < units) {
            fprintf(stderr, "%d nodes for %d units\n", nodes, units);
            state.SkipWithError("step 2 did not make a node per unit");
            break;
        }
        w->cancelButton()->click();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["units"] = units;
}

// The peer: the names in a set filled once and probed once per unit.
void BM_NameSetTickedUnits(benchmark::State& state)
{
    const int units = int(state.range(0));
    QStringList bases;
    for (int n = 0; n < units; ++n)
        bases << QStringLiteral("u%1").arg(n);
    for (auto _ : state) {
        QSet<QString> names;
        for (const QString& base : std::as_const(bases)) {
            benchmark::DoNotOptimize(names.contains(base));
            names.insert(base);
        }
        benchmark::DoNotOptimize(names.size());
    }
    state.counters["units"] = units;
}

} // namespace

BENCHMARK(BM_WizardStep2NextTickedUnits)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(3);
BENCHMARK(BM_NameSetTickedUnits)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WizardStep1Next)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TagsPlByHand)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WizardGenerate100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartUnitTestingLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

GRAVIK_BENCHMARK_MAIN(QApplication)
