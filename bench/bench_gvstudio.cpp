// gvstudio as a user meets it, as whole processes on the offscreen platform, beside gvdemo's
// batch runs of the same work: start-up with calc open until the explorer shows (the script
// quits at once), and a build of calc started from the window (F8) beside gvdemo's batch build.

#include "benchmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Work
{
    QTemporaryDir dir;
    QString calc;
    QString openScript, buildScript, demoOpen, demoBuild;
    Work()
    {
        calc = dir.filePath(QStringLiteral("calc"));
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral(GRAVIK_SOURCE_DIR "/examples/calc"), calc});
        const auto write = [this](const char* name, const char* text) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            f.open(QIODevice::WriteOnly);
            f.write(text);
            return f.fileName();
        };
        openScript = write("open.gvui", "answer Discard\nquit\n");
        buildScript = write("build.gvui", "select calc.Demo\nkey F8\nwait-idle 120\nexpect-status Demo 0\nanswer Discard\nquit\n");
        demoOpen = write("open.gvs", "# open only\n");
        demoBuild = write("build.gvs", "rebuild Demo\n");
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

void runProcess(benchmark::State& state, const QString& program, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work().dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), work().dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work().calc);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, args);
        p.waitForFinished(300000);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
}

void BM_StartupCalc_gvstudio(benchmark::State& state)
{
    runProcess(state, QStringLiteral(GVSTUDIO_PATH),
               {QStringLiteral("--script"), work().openScript, QStringLiteral("calc.gvp")});
}

void BM_StartupCalc_gvdemoBatch(benchmark::State& state)
{
    runProcess(state, QStringLiteral(GVDEMO_PATH),
               {QStringLiteral("--batch"), QStringLiteral("--script"), work().demoOpen, QStringLiteral("calc.gvp")});
}

void BM_BuildCalc_gvstudio(benchmark::State& state)
{
    runProcess(state, QStringLiteral(GVSTUDIO_PATH),
               {QStringLiteral("--script"), work().buildScript, QStringLiteral("calc.gvp")});
}

void BM_BuildCalc_gvdemoBatch(benchmark::State& state)
{
    runProcess(state, QStringLiteral(GVDEMO_PATH),
               {QStringLiteral("--batch"), QStringLiteral("--script"), work().demoBuild, QStringLiteral("calc.gvp")});
}

} // namespace

BENCHMARK(BM_StartupCalc_gvstudio)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupCalc_gvdemoBatch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BuildCalc_gvstudio)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildCalc_gvdemoBatch)->Unit(benchmark::kMillisecond)->Iterations(3);

GRAVIK_BENCHMARK_MAIN(QApplication)
