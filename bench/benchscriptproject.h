// The base of benchmark fixtures that run the installation's scripts: the recording host on the
// installation, the library's messages silenced, and a project "bench.gvp" in a temporary
// directory with its configuration "Debug" current. BenchCSources adds the generated C files
// the tagging benchmarks share, and tags.pl run by hand on each of them.
#pragma once

#include "qzstconfiguration.h"
#include "qzstproject.h"
#include "qzwizardshell.h"
#include "teststudio.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

inline void benchQuiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Writes the whole text or aborts the benchmark binary.
inline void benchWriteFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        std::abort();
}

// Runs the events until the wizard shows `page` (its analysis runs in child processes).
inline void benchWaitForPage(QZWizardShell* wizard, QWidget* page)
{
    while (wizard->currentPage() != page)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

struct BenchScriptProject
{
    TestStudio host;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QZStProject> project;

    // With `enter`, the temporary directory is made current before the project is created.
    explicit BenchScriptProject(bool enter = false)
    {
        qInstallMessageHandler(benchQuiet);
        host.installDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
        host.rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
        host.scriptsDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts");
        QZStData::initialize(&host, nullptr);
        QZStConfiguration::initialize(&host, nullptr);
        dir = std::make_unique<QTemporaryDir>();
        if (enter)
            QDir::setCurrent(dir->path());
        project = std::make_unique<QZStProject>();
        project->create(dir->filePath(QStringLiteral("bench.gvp")));
        project->addConfiguration(QStringLiteral("Debug"));
        project->setCurrentConfiguration(QStringLiteral("Debug"));
    }
    ~BenchScriptProject()
    {
        project.reset();
        QZStConfiguration::initialize(nullptr, nullptr);
        QZStData::initialize(nullptr, nullptr);
    }
    BenchScriptProject(const BenchScriptProject&) = delete;
    BenchScriptProject& operator=(const BenchScriptProject&) = delete;
};

// The project, current, in C with "obj" as its intermediate directory, and `files` C files
// "src/f<i>.c" of two functions each ("a<i>" and "b<i>"), listed in `sources`.
struct BenchCSources : BenchScriptProject
{
    QStringList sources;
    int touch = 0;

    explicit BenchCSources(int files) : BenchScriptProject(true)
    {
        project->currentConfiguration()->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
        project->currentConfiguration()->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("C"));
        QDir().mkpath(dir->filePath(QStringLiteral("src")));
        for (int i = 0; i < files; ++i) {
            const QByteArray n = QByteArray::number(i);
            const QString path = dir->filePath(QStringLiteral("src/f%1.c").arg(i));
            benchWriteFile(path, "int a" + n + "(int x)\n{\n    return x + " + n + ";\n}\n\nint b" + n
                                     + "(int x, int y)\n{\n    return x * y + " + n + ";\n}\n");
            sources << path;
        }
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

    // The peer of the tagging: tags.pl run by hand on every source in turn, each with the
    // project's variable file.
    void tagsPlByHand(benchmark::State& state)
    {
        const QString env = dir->filePath(QStringLiteral("tags-env.pl"));
        for (auto _ : state) {
            for (int i = 0; i < sources.size(); ++i) {
                {
                    QFile file(env);
                    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                        std::abort();
                    QTextStream s(&file);
                    project->generateEnv(s);
                    s << "$FILENAME='./src/f" << i << ".c';\n1;\n";
                }
                QProcess p;
                p.setWorkingDirectory(dir->path());
                p.start(QStringLiteral("perl"), {QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts/tags.pl"), env,
                                                 QStringLiteral("f%1.c").arg(i)});
                if (!p.waitForFinished(60000) || p.exitCode() != 0) {
                    state.SkipWithError("tags.pl failed");
                    return;
                }
            }
        }
        state.counters["files"] = static_cast<double>(sources.size());
    }
};
