// 100 C files through the metric computation (an environment file, "Metrics.pl" and its log
// for each file in turn) beside a shell loop running Metrics.pl on the same files with the same
// environment files, written beforehand.

#include "benchmain.h"
#include "benchscriptproject.h"
#include "qzstconfiguration.h"
#include "qzstmetricmng.h"
#include "qzstnodegroup.h"
#include "qzstperlgen.h"
#include "qzstproject.h"
#include "teststudio.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Runs the same metric work two ways on one set of generated sources: through a QZStMetricManager
// driven by an event loop, and through one shell process that starts perl once per file. The
// fixture is built by the first call of fixture(), outside the timed loops, and writes the sources
// before the environment files that name them. Each benchmark reports the number of files as a
// counter.
const int kFiles = 100;

// A C source of ten functions with branches, loops, a switch and calls.
QByteArray sourceText(int n)
{
    QByteArray text = "#include <stdio.h>\n\nstatic int table[16];\n\n";
    for (int f = 0; f < 10; ++f) {
        // The file number is part of the name, so no two generated functions share one: file 3,
        // function 7 gives f3_7.
        const QByteArray name = "f" + QByteArray::number(n) + "_" + QByteArray::number(f);
        text += "int " + name + "(int a, int b)\n{\n    int i, s = 0;\n"
                "    for (i = 0; i < a && i < 16; i++) {\n        if (table[i] > b || i == 3)\n"
                "            s += table[i];\n        else\n            s -= b;\n    }\n"
                "    switch (a % 4) {\n    case 0: s++; break;\n    case 1: s--; break;\n    default: break;\n    }\n"
                "    while (s > 100)\n        s /= 2;\n    printf(\"%d\\n\", s);\n    return s > 0 ? s : -s;\n}\n\n";
    }
    return text;
}

struct Fixture : BenchScriptProject
{
    // Writes the common part of each environment file, and is also handed to the manager, so both
    // sides start from the same settings.
    QZStNode* context = nullptr;
    QStringList files;
    QString work;
    QStringList environments;

    Fixture()
    {
        context = new QZStNodeGroup(QStringLiteral("Sources"), project.get(), nullptr);
        QDir().mkpath(dir->filePath(QStringLiteral("src")));
        for (int n = 0; n < kFiles; ++n) {
            const QString path = dir->filePath(QStringLiteral("src/m%1.c").arg(n));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(sourceText(n));
            files << path;
        }
        work = dir->filePath(QStringLiteral("work"));
        QDir().mkpath(work);
        // The environment files the manager writes, for the loop.
        QDir().mkpath(dir->filePath(QStringLiteral("loop")));
        for (int n = 0; n < kFiles; ++n) {
            const QString env = dir->filePath(QStringLiteral("loop/env%1.pl").arg(n));
            QFile f(env);
            f.open(QIODevice::WriteOnly | QIODevice::Text);
            // Declared after f and so destroyed before it: the stream flushes its buffer while the
            // file is still open.
            QTextStream s(&f);
            context->generateEnv(s);
            // These assignments follow the common part because Perl runs the file from top to
            // bottom and the last value set wins. Each file gets its own log name, and the closing
            // 1; gives the true value Perl expects of a loaded file.
            s << "$METDIR='" << QZStPerlGen::safePath(dir->filePath(QStringLiteral("loop")), nullptr) << "';\n"
              << "$FILENAME='" << QZStPerlGen::safePath(files.at(n), nullptr) << "';\n"
              << "$LOGFILENAME2='" << QZStPerlGen::safePath(dir->filePath(QStringLiteral("loop/log%1").arg(n)), nullptr)
              << "';\n\n1;\n";
            environments << env;
        }
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_MetricManager(benchmark::State& state)
{
    Fixture& f = fixture();
    // The current directory belongs to the whole process and is not set back; the script loop
    // gives its child process a directory of its own.
    QDir::setCurrent(f.work);
    for (auto _ : state) {
        QZStMetricManager manager(f.files, f.context, false, false);
        QEventLoop loop;
        // Queued, so a finish signalled from within start() still ends the loop: a direct quit()
        // before exec() would have no effect and exec() would then wait on.
        QObject::connect(&manager, &QZStMetricManager::computeMetricFinished, &loop, &QEventLoop::quit,
                         Qt::QueuedConnection);
        manager.start();
        loop.exec();
        if (!manager.allComputed || manager.metricFilesMap().size() != kFiles)
            state.SkipWithError("a file was not computed");
    }
    state.counters["files"] = kFiles;
}

void BM_MetricsScriptLoop(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString script = QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts/Metrics.pl");
    for (auto _ : state) {
        QProcess p;
        p.setWorkingDirectory(f.dir->filePath(QStringLiteral("loop")));
        // The argument after the command string becomes $0, so the extra "sh" keeps the first
        // environment file inside "$@". The exit makes the first failing file end the loop with a
        // nonzero code.
        p.start(QStringLiteral("sh"), QStringList{QStringLiteral("-c"),
                                                  QStringLiteral("for e in \"$@\"; do perl %1 \"$e\" '' || exit 1; done")
                                                      .arg(script),
                                                  QStringLiteral("sh")} + f.environments);
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            state.SkipWithError("the loop failed");
    }
    state.counters["files"] = kFiles;
}

// A fixed count, as one pass is long: the script loop alone starts 3 x 100 = 300 perl processes.
BENCHMARK(BM_MetricManager)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MetricsScriptLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

GRAVIK_BENCHMARK_MAIN(QApplication)
