// gvstudio as a user meets it, as whole processes on the offscreen platform, beside gvdemo's
// batch runs of the same work:
// - start-up until the explorer shows (the script quits at once), with calc and with a generated
//   project of 20,000 nodes, beside gvdemo opening the same project in batch;
// - a build of calc's group Demo from the Build Operations tool bar beside gvdemo's batch
//   `build Demo`, and Demo's Rebuild from the Build menu beside gvdemo's `rebuild Demo`.
// Every build iteration starts from a fresh copy of calc, made outside the timing. A run of each
// program before the first timing fills gvstudio's plug-in probe cache, as on a user's machine.
// Run with --benchmark_repetitions=N --benchmark_enable_random_interleaving=true for medians of
// interleaved runs.

#include "benchbigproject.h"
#include "benchmain.h"
#include "qzstconfiguration.h"
#include "qzstproject.h"
#include "teststudio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const int kBigNodes = 20000;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

struct Work
{
    QTemporaryDir dir;
    QString pristine, calc, fresh, big;
    QString openScript, toolBarBuild, menuRebuild, demoOpen, demoBuild, demoRebuild;

    Work()
    {
        pristine = dir.filePath(QStringLiteral("pristine/calc"));
        calc = dir.filePath(QStringLiteral("open/calc"));
        fresh = dir.filePath(QStringLiteral("build/calc"));
        QDir().mkpath(dir.filePath(QStringLiteral("pristine")));
        QDir().mkpath(dir.filePath(QStringLiteral("open")));
        QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
        copy(QStringLiteral(GRAVIK_SOURCE_DIR "/examples/calc"), pristine);
        copy(pristine, calc);
        const auto write = [this](const char* name, const char* text) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            f.open(QIODevice::WriteOnly);
            f.write(text);
            return f.fileName();
        };
        openScript = write("open.gvui", "answer Discard\nquit\n");
        toolBarBuild = write("build.gvui", "select calc.Demo\nclick Build\nwait-idle 120\n"
                                           "expect-status calc.Demo 0\nanswer Discard\nquit\n");
        menuRebuild = write("rebuild.gvui", "select calc.Demo\nmenu \"Build/Rebuild\"\nwait-idle 120\n"
                                            "expect-status calc.Demo 0\nanswer Discard\nquit\n");
        demoOpen = write("open.gvs", "# open only\n");
        demoBuild = write("build.gvs", "build Demo\n");
        demoRebuild = write("rebuild.gvs", "rebuild Demo\n");
    }

    static bool copy(const QString& from, const QString& to)
    {
        return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), from, to}) == 0;
    }

    // A fresh copy of calc in `fresh`.
    bool renew()
    {
        QDir(fresh).removeRecursively();
        QDir().mkpath(QFileInfo(fresh).path());
        return copy(pristine, fresh);
    }

    // The project of kBigNodes nodes, made on first use through the library with a recording host.
    const QString& bigProject()
    {
        if (big.isEmpty()) {
            qInstallMessageHandler(quiet);
            TestStudio host;
            host.installDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
            host.rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
            QZStData::initialize(&host, nullptr);
            QZStConfiguration::initialize(&host, nullptr);
            QDir().mkpath(dir.filePath(QStringLiteral("big")));
            big = dir.filePath(QStringLiteral("big/big.gvp"));
            writeBigProject(big, kBigNodes);
            QZStConfiguration::terminate(&host, nullptr);
            QZStData::initialize(nullptr, nullptr);
            qInstallMessageHandler(nullptr);
        }
        return big;
    }
};

Work& work()
{
    auto& all = benchFixtures<int, Work>();
    auto& w = all[0];
    if (!w)
        w = std::make_unique<Work>();
    return *w;
}

bool runOnce(const QString& program, const QStringList& args, const QString& directory)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work().dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), work().dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // gvdemo's work copies go under the fixture, away from other runs' /tmp/gvdemo-$USER.
    env.insert(QStringLiteral("TMPDIR"), work().dir.filePath(QStringLiteral("tmp")));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(directory);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args);
    p.waitForFinished(300000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The program on `project` in `directory`, after one untimed run; `fresh` remakes the copy of
// calc before every run.
void runProcess(benchmark::State& state, const QString& program, const QStringList& args,
                const QString& directory, bool fresh = false)
{
    if ((fresh && !work().renew()) || !runOnce(program, args, directory)) {
        state.SkipWithError("the program failed");
        return;
    }
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            const bool renewed = work().renew();
            state.ResumeTiming();
            if (!renewed) {
                state.SkipWithError("calc cannot be copied");
                break;
            }
        }
        if (!runOnce(program, args, directory)) {
            state.SkipWithError("the program failed");
            break;
        }
    }
}

QStringList studio(const QString& script, const QString& project)
{
    return {QStringLiteral("--script"), script, project};
}

QStringList demo(const QString& script, const QString& project)
{
    return {QStringLiteral("--batch"), QStringLiteral("--script"), script, project};
}

const QString kGvstudio = QStringLiteral(GVSTUDIO_PATH);
const QString kGvdemo = QStringLiteral(GVDEMO_PATH);
const QString kCalc = QStringLiteral("calc.gvp");

void BM_StartupCalc_gvstudio(benchmark::State& state)
{
    runProcess(state, kGvstudio, studio(work().openScript, kCalc), work().calc);
}

void BM_StartupCalc_gvdemoBatch(benchmark::State& state)
{
    runProcess(state, kGvdemo, demo(work().demoOpen, kCalc), work().calc);
}

void BM_Startup20000_gvstudio(benchmark::State& state)
{
    const QString big = work().bigProject();
    runProcess(state, kGvstudio, studio(work().openScript, big), QFileInfo(big).path());
}

void BM_Startup20000_gvdemoBatch(benchmark::State& state)
{
    const QString big = work().bigProject();
    runProcess(state, kGvdemo, demo(work().demoOpen, big), QFileInfo(big).path());
}

void BM_BuildDemo_gvstudioToolBar(benchmark::State& state)
{
    runProcess(state, kGvstudio, studio(work().toolBarBuild, kCalc), work().fresh, true);
}

void BM_BuildDemo_gvdemoBatch(benchmark::State& state)
{
    runProcess(state, kGvdemo, demo(work().demoBuild, kCalc), work().fresh, true);
}

void BM_RebuildDemo_gvstudioMenu(benchmark::State& state)
{
    runProcess(state, kGvstudio, studio(work().menuRebuild, kCalc), work().fresh, true);
}

void BM_RebuildDemo_gvdemoBatch(benchmark::State& state)
{
    runProcess(state, kGvdemo, demo(work().demoRebuild, kCalc), work().fresh, true);
}

} // namespace

BENCHMARK(BM_StartupCalc_gvstudio)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_StartupCalc_gvdemoBatch)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Startup20000_gvstudio)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Startup20000_gvdemoBatch)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BuildDemo_gvstudioToolBar)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BuildDemo_gvdemoBatch)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RebuildDemo_gvstudioMenu)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RebuildDemo_gvdemoBatch)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

GRAVIK_BENCHMARK_MAIN(QApplication)
