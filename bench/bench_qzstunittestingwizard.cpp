// The Component Testing Wizard at scale, in one run:
// - step 1's Next over 200 C files (the tagging of every file, then step 2 filled with its file
//   and unit rows) beside tags.pl run by hand on the same files, one after the other, each with
//   the variable file the library writes;
// - the generation of 100 activities (the Generate button of step 2 over 100 checked functions)
//   beside the same 100 StartUnitTesting.pl runs from a plain loop over their variable files.
// The script runs take seconds: one iteration each.

#include "benchmain.h"
#include "qzcommonwizardpages.h"
#include "qzpathbox.h"
#include "qzstcomponentselectionpage.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodeunittesting.h"
#include "qzstproject.h"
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

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        std::abort();
}

struct Fixture
{
    TestStudio host;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QZStProject> project;
    QStringList sources;
    QString many;
    QStringList variables;
    int touch = 0;

    Fixture()
    {
        qInstallMessageHandler(quiet);
        host.installDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
        host.rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
        host.scriptsDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts");
        QZStData::initialize(&host, nullptr);
        QZStConfiguration::initialize(&host, nullptr);
        dir = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(dir->path());
        project = std::make_unique<QZStProject>();
        project->create(dir->filePath(QStringLiteral("bench.gvp")));
        project->addConfiguration(QStringLiteral("Debug"));
        project->setCurrentConfiguration(QStringLiteral("Debug"));
        project->currentConfiguration()->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
        project->currentConfiguration()->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("C"));
        QDir().mkpath(dir->filePath(QStringLiteral("src")));
        for (int i = 0; i < kFiles; ++i) {
            const QByteArray n = QByteArray::number(i);
            const QString path = dir->filePath(QStringLiteral("src/f%1.c").arg(i));
            writeFile(path, "int a" + n + "(int x)\n{\n    return x + " + n + ";\n}\n\nint b" + n
                                + "(int x, int y)\n{\n    return x * y + " + n + ";\n}\n");
            sources << path;
        }
        QByteArray c;
        for (int n = 0; n < kFunctions; ++n)
            c += "int g" + QByteArray::number(n) + "(int a, int b)\n{\n    return a + b * " + QByteArray::number(n)
                + ";\n}\n";
        many = dir->filePath(QStringLiteral("src/many.c"));
        writeFile(many, c);
    }

    ~Fixture()
    {
        project.reset();
        QZStConfiguration::initialize(nullptr, nullptr);
        QZStData::initialize(nullptr, nullptr);
    }

    // Every source changed on disk, so that the next analysis tags it again.
    void touchSources()
    {
        ++touch;
        for (const QString& path : sources) {
            QFile f(path);
            if (!f.open(QIODevice::ReadWrite)
                || !f.setFileTime(QDateTime::currentDateTime().addSecs(touch), QFileDevice::FileModificationTime))
                std::abort();
        }
    }

    std::unique_ptr<QZStUnitTestingWizard> wizardOnStep2(const QStringList& files)
    {
        std::unique_ptr<QZStUnitTestingWizard> w(new QZStUnitTestingWizard(project.get(), nullptr, "bench"));
        w->setModal(false);
        w->show();
        w->filesPathBox()->setList(files);
        w->metricsBox()->setChecked(false);
        w->setNextEnabled(w->filesPage(), true);
        w->nextButton()->click();
        while (w->currentPage() != w->selectionPage())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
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
        std::unique_ptr<QZStUnitTestingWizard> w(new QZStUnitTestingWizard(f.project.get(), nullptr, "bench"));
        w->setModal(false);
        w->show();
        w->filesPathBox()->setList(f.sources);
        w->metricsBox()->setChecked(false);
        w->setNextEnabled(w->filesPage(), true);
        state.ResumeTiming();
        w->nextButton()->click();
        while (w->currentPage() != w->selectionPage())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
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
    Fixture& f = fixture();
    const QString env = f.dir->filePath(QStringLiteral("tags-env.pl"));
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            {
                QFile file(env);
                if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    std::abort();
                QTextStream s(&file);
                f.project->generateEnv(s);
                s << "$FILENAME='./src/f" << i << ".c';\n1;\n";
            }
            QProcess p;
            p.setWorkingDirectory(f.dir->path());
            p.start(QStringLiteral("perl"), {QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts/tags.pl"), env,
                                             QStringLiteral("f%1.c").arg(i)});
            if (!p.waitForFinished(60000) || p.exitCode() != 0) {
                state.SkipWithError("tags.pl failed");
                return;
            }
        }
    }
    state.counters["files"] = kFiles;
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

} // namespace

BENCHMARK(BM_WizardStep1Next)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TagsPlByHand)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WizardGenerate100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartUnitTestingLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

GRAVIK_BENCHMARK_MAIN(QApplication)
