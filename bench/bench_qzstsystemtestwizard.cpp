// The System Testing Wizard's new-script road over 100 interface headers: the header analysis,
// the generation of the script and its messaging API, and the script analysis, each run through
// the script node as the wizard runs them; beside it the three scripts started by hand on the
// same environment files. Then the test boundaries widget filled with 5,000 items of 500 files,
// beside the same stubbableFiles() calls in a loop. The developer traces go to /dev/null.

#include "benchmain.h"
#include "benchproject.h"
#include "qzstclusterselector.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstrootfolder.h"
#include "qzsttestedtag.h"
#include "stdcapture.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Stops the program when the file cannot be opened, since the fixtures cannot go on without it.
// The file is closed on return, so a script started afterwards reads the full text.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(text);
}

// Waits for `signal` of `sender`, at most a minute.
template <class T, class Signal>
void waitFor(T* sender, Signal signal)
{
    // Callers start the job first and connect here afterwards, so the signal has to come from the
    // event loop later on. One emitted during the start would be missed, and the wait would last
    // the full minute.
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, &QEventLoop::quit);
    // After a timeout the function returns just as it does after the signal; the caller has to
    // check the result of the job itself.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Project with 100 headers and one script node, used by both script benchmarks. The constructor
// runs the three jobs once, which also leaves the environment files that the hand runs need.
struct ScriptFixture : BenchProject
{
    QZStNodeSystemTesting* system = nullptr;
    QZStNodeSystemTestingScript* script = nullptr;
    // Copies of the environment files of the header analysis, the generation and the tagging.
    QString envHeaders, envGenerate, envTag;

    ScriptFixture()
    {
        // Discards what is written to descriptor 2, standard error, until the constructor ends.
        StdCapture quiet(2, StdCapture::Discard);
        QDir(dir.path()).mkpath(QStringLiteral("api"));
        QStringList headers;
        for (int i = 0; i < 100; ++i) {
            const QString h = dir.filePath(QStringLiteral("api/msg%1.h").arg(i));
            // A single arg() call fills all the %1 places, so header 7 declares msg7_t and
            // count7_t and no type name occurs twice.
            writeFile(h, QStringLiteral("typedef struct {\n    int id;\n    char text[8];\n} msg%1_t;\n"
                                        "typedef int count%1_t;\n")
                             .arg(i)
                             .toLatin1());
            headers << h;
        }
        writeFile(dir.filePath(QStringLiteral("new.zsy")), QByteArray());
        system = new QZStNodeSystemTesting(QStringLiteral("System"), project.get(), nullptr);
        script = new QZStNodeSystemTestingScript(project->addFile(dir.filePath(QStringLiteral("new.zsy"))), system,
                                                 nullptr);
        // Has to be set before the first analysis below, which is to work on these headers.
        script->currentConfiguration()->setProperty(QStringLiteral("st_interface_files"), headers);
        // One pass through the node keeps each job's environment file for the runs by hand.
        envHeaders = keepEnvironment([this] { script->startAnalyseHeader(); }, "env_headers.pl",
                                     &QZStNodeSystemTestingScript::analyseHeader);
        envGenerate = keepEnvironment([this] { generate(); }, "env_generate.pl",
                                      &QZStNodeSystemTestingScript::generateNew);
        envTag = keepEnvironment([this] { script->startTag(); }, "env_tag.pl", &QZStNodeSystemTestingScript::tagUpdated);
    }

    // Runs one job and keeps a copy of its environment file under a name of its own, so that a
    // later job cannot change it. Returns the path of the copy.
    template <class Signal>
    QString keepEnvironment(const std::function<void()>& start, const char* name, Signal signal)
    {
        QEventLoop loop;
        // Connected before the start, so the connection is in place however soon the job ends.
        QObject::connect(script, signal, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        start();
        const QString kept = dir.filePath(QString::fromLatin1(name));
        // QFile::copy() does not overwrite, so an old copy has to go first.
        QFile::remove(kept);
        // Copied between the start and the event loop: the file is written by then, and the end of
        // the job has not been handled yet.
        QFile::copy(script->environmentFileName(), kept);
        loop.exec();
        return kept;
    }

    // The generation writes only an empty script and API files that are not there.
    void resetGenerated()
    {
        writeFile(dir.filePath(QStringLiteral("new.zsy")), QByteArray());
        // These names follow from the new_api name and the api directory passed in generate();
        // change them together.
        QFile::remove(dir.filePath(QStringLiteral("api/new_api.h")));
        QFile::remove(dir.filePath(QStringLiteral("api/new_api.c")));
    }
    // Resets first, because a second generation would otherwise find its files in place and write
    // nothing.
    void generate()
    {
        resetGenerated();
        QStringList none;
        script->startGenerateNew(QStringLiteral("msg0_t"), QStringLiteral("new_api"), dir.filePath(QStringLiteral("api")),
                                 none, true);
    }
};

// The fixture is made at the first call and stored through the reference under key 0, so both
// script benchmarks get the same one.
ScriptFixture& scriptFixture()
{
    std::unique_ptr<ScriptFixture>& f = benchFixtures<int, ScriptFixture>()[0];
    if (!f)
        f = std::make_unique<ScriptFixture>();
    return *f;
}

void BM_NewScriptThroughTheScriptNode(benchmark::State& state)
{
    ScriptFixture& f = scriptFixture();
    StdCapture quiet(2, StdCapture::Discard);
    for (auto _ : state) {
        f.script->startAnalyseHeader();
        waitFor(f.script, &QZStNodeSystemTestingScript::analyseHeader);
        // The reset inside generate() is part of the time; the hand run does its reset inside the
        // timed loop as well.
        f.generate();
        waitFor(f.script, &QZStNodeSystemTestingScript::generateNew);
        // The analysis runs for a script changed since the last one.
        f.script->setTaggedData(nullptr);
        f.script->startTag();
        waitFor(f.script, &QZStNodeSystemTestingScript::tagUpdated);
        // One check after the three jobs. A job that ran into the timeout of waitFor() gives no
        // error of its own at that point.
        if (f.script->executionResult() != 0 || !f.script->getTaggedData()) {
            state.SkipWithError("a job failed");
            break;
        }
    }
}

void BM_SameThreeScriptsByHand(benchmark::State& state)
{
    ScriptFixture& f = scriptFixture();
    const QString scripts = f.studio.scriptsDir();
    // The scripts get the bare name new.zsy, so they have to run in the directory of the script
    // file.
    const QString cwd = f.script->directory();
    auto run = [&](const char* name, const QString& env) {
        QProcess p;
        p.setWorkingDirectory(cwd);
        p.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(QStringLiteral("perl"), {scripts + QLatin1Char('/') + QLatin1String(name), env, QStringLiteral("new.zsy")});
        // Not started, not finished within a minute and a non-zero exit code all count as failure.
        return p.waitForFinished(60000) && p.exitCode() == 0;
    };
    for (auto _ : state) {
        f.resetGenerated();
        // The scripts run in the order of the node's jobs, and the || chain stops at the first
        // that fails.
        if (!run("typedefsList.pl", f.envHeaders) || !run("StartSystemTesting.pl", f.envGenerate) ||
            !run("PreproTagSystemTest.pl", f.envTag)) {
            state.SkipWithError("a script failed");
            break;
        }
    }
}

// 500 C files of ten functions each, tagged by tags.pl.
struct TagFixture : BenchProject
{
    // The tags are child objects of the project's files; this list points to them and does not own
    // them.
    QList<QZStTestedTag*> tags;

    TagFixture()
    {
        StdCapture quiet(2, StdCapture::Discard);
        QList<QZStFile*> files;
        for (int i = 0; i < 500; ++i) {
            QByteArray text = "#include \"common.h\"\n";
            // File 3, function 7 becomes int f3_7(int x) { return common(x) + 7; }. Each function
            // calls common(), which is defined in another file.
            for (int j = 0; j < 10; ++j)
                text += QStringLiteral("int f%1_%2(int x) { return common(x) + %2; }\n").arg(i).arg(j).toLatin1();
            const QString key = QStringLiteral("s%1.c").arg(i);
            writeFile(dir.filePath(key), text);
            files << project->rootFolder()->addFile(key, true);
        }
        writeFile(dir.filePath(QStringLiteral("common.h")), "int common(int x);\n");
        writeFile(dir.filePath(QStringLiteral("common.c")), "#include \"common.h\"\nint common(int x) { return x; }\n");
        project->rootFolder()->addFile(QStringLiteral("common.h"), true);
        QZStFile* common = project->rootFolder()->addFile(QStringLiteral("common.c"), true);
        // Puts common.c into the first batch. The 501 files make 63 batches, the last with five
        // files.
        files.prepend(common);
        // Eight taggings at a time.
        for (int at = 0; at < files.size(); at += 8) {
            int pending = 0;
            QEventLoop loop;
            for (int k = at; k < qMin(at + 8, int(files.size())); ++k) {
                // Counted up before the tagging starts, so a file that finishes at once still
                // brings the count back to zero correctly.
                ++pending;
                // loop is the context object and is destroyed at the end of the batch, so a later
                // signal of the same file cannot touch this batch's counter.
                QObject::connect(files.at(k), &QZStFile::taggingTerminated, &loop, [&] {
                    if (--pending == 0)
                        loop.quit();
                });
                files.at(k)->taggingInformation(true);
            }
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            // If the whole batch ended during the starts, quit() came before exec() and had no
            // effect; entering the loop would then wait out the minute.
            if (pending)
                loop.exec();
        }
        // common.c is left out so that the list holds just the tags of the 500 generated files.
        for (QZStFile* file : std::as_const(files))
            if (file != common)
                tags += file->findChildren<QZStTestedTag*>(QString(), Qt::FindChildrenRecursively);
    }
};

TagFixture& tagFixture()
{
    std::unique_ptr<TagFixture>& f = benchFixtures<int, TagFixture>()[0];
    if (!f)
        f = std::make_unique<TagFixture>();
    return *f;
}

void BM_BoundariesWidgetFilled(benchmark::State& state)
{
    TagFixture& f = tagFixture();
    // 500 files with ten functions each give at least 5,000 tags. Fewer means that a tagging
    // failed or ran out of time, and the figure would not be comparable.
    if (f.tags.size() < 5000) {
        state.SkipWithError("the files were not tagged");
        return;
    }
    for (auto _ : state) {
        // A new widget per iteration, so setItems() fills an empty one; creating and destroying it
        // are timed too.
        QZStClusterSelector w(1);
        w.setItems(f.tags);
        benchmark::DoNotOptimize(w.listView()->topLevelItemCount());
    }
    state.counters["items"] = double(f.tags.size());
}

void BM_SameStubbableFilesLoop(benchmark::State& state)
{
    TagFixture& f = tagFixture();
    for (auto _ : state) {
        QHash<QZStFile*, QStringList> perFile;
        QStringList all;
        for (QZStTestedTag* tag : std::as_const(f.tags)) {
            QZStFile* file = tag->file();
            auto it = perFile.find(file);
            // stubbableFiles() is called for the first tag of a file and its answer reused for the
            // others: 500 calls for 5,000 tags with ten per file.
            if (it == perFile.end())
                it = perFile.insert(file, tag->stubbableFiles());
            // Collects the names without duplicates in the order they are first met. contains()
            // searches the list from the front, so the cost grows with its length.
            for (const QString& s : std::as_const(*it))
                if (!all.contains(s))
                    all << s;
        }
        benchmark::DoNotOptimize(all.size());
    }
}

} // namespace

// Wall-clock time, because the scripts run in processes of their own and their work would not show
// in this one's processor time.
BENCHMARK(BM_NewScriptThroughTheScriptNode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SameThreeScriptsByHand)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoundariesWidgetFilled)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SameStubbableFilesLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

GRAVIK_BENCHMARK_MAIN(QApplication)
