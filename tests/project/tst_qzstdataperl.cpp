// The Perl script runner of project objects: real Perl children running the installation's
// stand-in scripts in the object's directory, their output, their end and their environment file.

#include "modalanswer.h"
#include "opendescriptors.h"
#include "qzprocess.h"
#include "qzstdata.h"
#include "qzstproject.h"
#include "qzsttestnode.h"
#include "standinfiles.h"
#include "stdcapture.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <csignal>

// A project object that records which stream each output line came from.
class Runner : public QZStTestData
{
    Q_OBJECT
public:
    Runner(const QString& name, QZStData* parent) : QZStTestData(name, QPixmap(), parent, nullptr) {}


    // Returns false and leaves the stream without a device when the file cannot be opened, as
    // happens while a script of this object is running.
    bool openEnvironment(QTextStream& stream) { return createEnvironmentFile(stream); }
    // Sets the stopped status at once; the end of the process is reported later through
    // perlScriptTerminated.
    void killRunning() { executeAfterStopProcess(); }
    // Null unless a script is running, so a test may use it only between start and end.
    QZProcess* process() const { return _process; }

    // One entry per signal, which can hold several lines. Compare the joined text and not the
    // number of entries.
    QStringList out;
    QStringList err;
    QList<int> stopPids;

public slots:
    // Records the text and then passes it on to the base class, so that it still reaches the
    // console the tests look at.
    void charReceived(const QString& text) override
    {
        out << text;
        QZStData::charReceived(text);
    }
    void charErrorReceived(const QString& text) override
    {
        err << text;
        QZStData::charErrorReceived(text);
    }

protected:
    // Notes the pid and does not call the base class, so a script that is asked to stop here runs
    // on to its own end.
    void launchStopProcess(int pid) override { stopPids << pid; }
};

class TestQZStDataPerl : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void runsScript_data();
    void runsScript();
    void commandLine_data();
    void commandLine();
    void emptyScriptRunsNothing();
    void unableToStart();
    void secondStartWhileRunningIsRefused();
    void batchModeWritesToStandardError();
    void projectFileScriptOnlyFromScriptsDir_data();
    void projectFileScriptOnlyFromScriptsDir();
    void killedScriptKeepsStoppedStatus();
    void stopAsksRunningDescendants();
    void editFileAsksTheHost();
    void relativeAndAbsolutePaths_data();
    void relativeAndAbsolutePaths();

private:
    void writeControl(const QJsonObject& entry);
    QList<QJsonObject> calls() const;
    void runWithEnvironment(Runner* r, const QString& script, bool async);

    std::unique_ptr<TestStudio> _studio;
    std::unique_ptr<QTemporaryDir> _dir;
    // Owns _node and any other Runner created below it, so cleanup deletes just the project.
    QZStProject* _project = nullptr;
    Runner* _node = nullptr;
};

void TestQZStDataPerl::init()
{
    _studio = std::make_unique<TestStudio>();
    QZStData::initialize(_studio.get(), nullptr);
    // Batch mode is static and changes where output and messages go, so it is set before each test
    // and put back after it.
    QZStProject::setModeBatch(false);
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    _project = new QZStProject;
    // Places the project in the temporary directory, which thereby becomes the working directory
    // of the scripts and the place of the environment files.
    _project->create(_dir->path() + QStringLiteral("/Project.gvp"));
    _node = new Runner(QStringLiteral("Node"), _project);
}

void TestQZStDataPerl::cleanup()
{
    delete _project;
    _project = nullptr;
    _node = nullptr;
    // Ends a process still running, for instance when a test stopped early at a failed check.
    QZProcess::killAll();
    QZStProject::setModeBatch(false);
    // The host is unregistered before it is destroyed, so the library keeps no pointer to it.
    QZStData::initialize(nullptr, nullptr);
    _studio.reset();
}

void TestQZStDataPerl::writeControl(const QJsonObject& entry)
{
    QVERIFY(StandInFiles::writeControl(_dir->path(), QJsonObject{{QStringLiteral("*"), entry}}));
}

// One entry per script run, in which the script tells its arguments, its working directory and
// whether it could load the environment file. An empty list means that no script ran.
QList<QJsonObject> TestQZStDataPerl::calls() const
{
    return StandInFiles::calls(_dir->path());
}

// The steps have to come in this order: open the file, fill it, then hand the stream to
// executePerlScript, which closes it. A failed QVERIFY leaves just this helper, and the calling
// test goes on.
void TestQZStDataPerl::runWithEnvironment(Runner* r, const QString& script, bool async)
{
    QTextStream stream;
    QVERIFY(r->openEnvironment(stream));
    r->generateEnv(stream);
    r->executePerlScript(script, r->directory(), &stream, async, QZStData::OutputConsole);
    // The stream is a local variable and an asynchronous script outlives this call, so the device
    // must be released by the time executePerlScript returns.
    QVERIFY(!stream.device());
}

void TestQZStDataPerl::runsScript_data()
{
    QTest::addColumn<QJsonObject>("control");
    QTest::addColumn<bool>("async");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("out");
    QTest::addColumn<QStringList>("err");
    QTest::addColumn<QString>("said");   // the library's line on the console, if any

    const QJsonObject both{{"stdout", QJsonArray{"one", "two", "three"}}, {"stderr", QJsonArray{"e1", "e2"}}};
    const QStringList out{"one\n", "two\n", "three\n"};
    const QStringList err{"e1\n", "e2\n"};
    // A copy, so that the added exit code does not leak into the success rows.
    QJsonObject failing = both;
    failing.insert("exit", 3);
    QJsonObject killed = both;
    killed.insert("signal", "KILL");

    // Three endings in two modes give six rows; the expected output and status do not depend on
    // the mode.
    for (bool async : {true, false}) {
        const char* mode = async ? "async" : "sync";
        QTest::addRow("success %s", mode) << both << async << 0 << out << err << QString();
        // The exit code itself is not passed on: 3 comes out as the failure status 1 and cannot be
        // mistaken for the 3 of a running script.
        QTest::addRow("exit 3 %s", mode) << failing << async << 1 << out << err << QString();
        // Output written before the signal must still arrive. SIGKILL is 9, so the line reads
        // "Step.pl: killed by signal 9".
        QTest::addRow("self-kill %s", mode) << killed << async << 1 << out << err
                                            << QStringLiteral("Step.pl: killed by signal %1").arg(SIGKILL);
    }
}

void TestQZStDataPerl::runsScript()
{
    QFETCH(QJsonObject, control);
    QFETCH(bool, async);
    QFETCH(int, status);
    QFETCH(QStringList, out);
    QFETCH(QStringList, err);
    QFETCH(QString, said);

    writeControl(control);
    // The spies must exist before the start, because a synchronous run emits both signals before
    // it returns.
    QSignalSpy started(_node, &QZStData::perlScriptStarted);
    QSignalSpy ended(_node, &QZStData::perlScriptTerminated);
    const QString envFile = _node->environmentFileName();
    // The quid keeps the files of different objects apart: a quid of 5 would give
    // environment_node5.pl.
    QCOMPARE(envFile, _dir->path() + QDir::separator() + "environment_node" + QString::number(_node->quid()) + ".pl");

    runWithEnvironment(_node, QStringLiteral("Step.pl"), async);
    QCOMPARE(started.count(), 1);
    // The asynchronous call returns with the script still running, so the running state can be
    // seen here; waiting then lets the event loop deliver output and end. A synchronous run is
    // already over.
    if (async) {
        QCOMPARE(_node->executionResult(), 3);
        QVERIFY(_node->isRunning());
        // The project runs nothing itself; it counts as running because an object below it does.
        QVERIFY(_project->isRunning());
        QVERIFY(ended.wait(5000));
    }
    QCOMPARE(ended.count(), 1);
    QCOMPARE(_node->executionResult(), status);
    QVERIFY(!_node->isRunning());
    QVERIFY(!_project->isRunning());
    QVERIFY(!_node->process());
    // The environment file lives only as long as the run, so its contents are checked further down
    // through a copy made by the script.
    QVERIFY(!QFile::exists(envFile));

    // Lines arrive in order on each stream, several to a signal when they are there together.
    QCOMPARE(_node->out.join(QString()), out.join(QString()));
    QCOMPARE(_node->err.join(QString()), err.join(QString()));
    const QString console = _studio->consoleText();
    QVERIFY2(console.contains("one\ntwo\nthree\n"), qPrintable(console));
    // The error lines are looked for one at a time, which leaves open where they fall among the
    // output lines.
    QVERIFY2(console.contains("e1") && console.contains("e2"), qPrintable(console));
    if (said.isEmpty())
        QVERIFY2(!console.contains("killed by signal"), qPrintable(console));
    else
        QVERIFY2(console.contains(said), qPrintable(console));

    const QList<QJsonObject> c = calls();
    QCOMPARE(c.size(), 1);
    QCOMPARE(c[0]["script"].toString(), QStringLiteral("Step"));
    QCOMPARE(c[0]["load"].toString(), QStringLiteral("ok"));
    // Both sides are made canonical because the temporary directory may be reached through a
    // symbolic link.
    QCOMPARE(QDir(c[0]["cwd"].toString()).canonicalPath(), QDir(_dir->path()).canonicalPath());
    // The environment file comes first and the object's name second.
    QCOMPARE(c[0]["argv"].toArray(), (QJsonArray{envFile, "Node"}));
    // The copy the script made is the file the runner closed: what generateEnv wrote, then the
    // closing true value.
    QFile copy(c[0]["env_copy"].toString());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    const QByteArray env = copy.readAll();
    QVERIFY2(env.endsWith("\n1;\n"), env.right(200).constData());
}

void TestQZStDataPerl::commandLine_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("environment");

    // A relative name is found only in the scripts directory, not in the working directory.
    QTest::newRow("relative, no environment") << "Echo.pl" << false;
    // An absolute path is run as given, unless the caller marks the script as coming from the
    // project file.
    QTest::newRow("absolute, environment") << QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts/Echo.pl") << true;
}

void TestQZStDataPerl::commandLine()
{
    QFETCH(QString, script);
    QFETCH(bool, environment);

    _studio->scriptsDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts");
    if (environment) {
        runWithEnvironment(_node, script, false);
    } else {
        // A null stream means a run without an environment, so no such file may appear.
        _node->executePerlScript(script, _node->directory(), nullptr, false, QZStData::OutputConsole);
        QVERIFY(!QFile::exists(_node->environmentFileName()));
    }
    QCOMPARE(_node->executionResult(), 0);
    const QList<QJsonObject> c = calls();
    QCOMPARE(c.size(), 1);
    QCOMPARE(c[0]["script"].toString(), QStringLiteral("Echo"));
    QCOMPARE(c[0]["load"].toString(), environment ? QStringLiteral("ok") : QStringLiteral("none"));
    QJsonArray argv;
    // Without an environment the file's argument is left out, not passed empty, so the name moves
    // up to first place.
    if (environment)
        argv << _node->environmentFileName();
    argv << "Node";
    QCOMPARE(c[0]["argv"].toArray(), argv);
}

void TestQZStDataPerl::emptyScriptRunsNothing()
{
    QSignalSpy started(_node, &QZStData::perlScriptStarted);
    QSignalSpy ended(_node, &QZStData::perlScriptTerminated);
    _node->executePerlScript(QString(), _node->directory(), nullptr, true, QZStData::OutputConsole);
    QCOMPARE(_node->executionResult(), 5);
    // Neither signal may come: nothing was started, so nothing has ended either. A sum of zero
    // covers both.
    QCOMPARE(started.count() + ended.count(), 0);
    QVERIFY(!_node->process());
}

void TestQZStDataPerl::unableToStart()
{
    _studio->perl = QStringList{_dir->filePath(QStringLiteral("no-such-perl"))};
    QSignalSpy ended(_node, &QZStData::perlScriptTerminated);
    // Compared after the failed start to show that no pipe and no environment file is left open.
    const QStringList descriptors = openDescriptors();
    runWithEnvironment(_node, QStringLiteral("Step.pl"), true);
    // No waiting although the start is asynchronous: a command that cannot be started is reported
    // before the call returns.
    QCOMPARE(ended.count(), 1);
    QCOMPARE(_node->executionResult(), 1);
    QVERIFY(!_node->process());
    QCOMPARE(openDescriptors(), descriptors);
    QVERIFY2(_studio->consoleText().contains(_studio->perl.first() + ": unable to start the command"),
             qPrintable(_studio->consoleText()));
    // No stray environment file after a failed start.
    QVERIFY(!QFile::exists(_node->environmentFileName()));
    QVERIFY(calls().isEmpty());

    // Without a host the Perl command is one empty program name.
    QZStData::initialize(nullptr, nullptr);
    // With no host there is no console, so the message arrives as a Qt warning. The program name
    // is empty, which is why the text looked for begins with the colon.
    WarningCapture warnings;
    _node->executePerlScript(QStringLiteral("Step.pl"), _node->directory(), nullptr, true, QZStData::OutputConsole);
    QCOMPARE(ended.count(), 2);
    QCOMPARE(_node->executionResult(), 1);
    QVERIFY2(warnings.messages().join('|').contains(QStringLiteral(": unable to start the command")),
             qPrintable(warnings.messages().join('|')));
}

void TestQZStDataPerl::secondStartWhileRunningIsRefused()
{
    // Keeps the first script alive for half a second, long enough for the refused attempts below.
    writeControl(QJsonObject{{"sleep", 0.5}});
    QSignalSpy ended(_node, &QZStData::perlScriptTerminated);
    runWithEnvironment(_node, QStringLiteral("Step.pl"), true);
    QVERIFY(_node->process());

    // The running script's environment file is not rewritten.
    QTextStream second;
    QVERIFY(!_node->openEnvironment(second));
    QVERIFY(!second.device());
    QVERIFY(_studio->console2Text().contains("Unable to open the file: " + _node->environmentFileName()));

    // A stream opened elsewhere is closed and released by the refused start.
    QTextStream other;
    // QTextStream does not own a device given to setDevice. The start takes over closing and
    // deleting it, even when it is refused, and the QPointer shows that it did.
    auto* file = new QFile(_dir->filePath(QStringLiteral("other.pl")));
    QVERIFY(file->open(QIODevice::WriteOnly));
    QPointer<QFile> watch(file);
    other.setDevice(file);
    _node->executePerlScript(QStringLiteral("Step.pl"), _node->directory(), &other, true, QZStData::OutputConsole);
    QVERIFY(!other.device());
    QVERIFY(watch.isNull());

    QVERIFY(ended.wait(5000));
    // The refused start emits no end of its own and leaves the running script alone: one end,
    // status 0 and a single recorded call.
    QCOMPARE(ended.count(), 1);
    QCOMPARE(_node->executionResult(), 0);
    QCOMPARE(calls().size(), 1);
}

void TestQZStDataPerl::batchModeWritesToStandardError()
{
    writeControl(QJsonObject{{"stdout", QJsonArray{"out line"}}, {"stderr", QJsonArray{"err line"}}});
    QZStProject::setModeBatch(true);
    QByteArray captured;
    {
        // Descriptor 2 is standard error. The capture is confined to this block so that messages
        // of the checks below go to the usual place again.
        StdCapture err(2);
        runWithEnvironment(_node, QStringLiteral("Step.pl"), false);
        captured = err.text();
    }
    QCOMPARE(_node->executionResult(), 0);
    // Both streams of the script end up on standard error in batch mode, its ordinary output
    // included.
    QVERIFY2(captured.contains("out line\n"), captured.constData());
    QVERIFY2(captured.contains("err line\n"), captured.constData());
    QVERIFY(!_studio->consoleText().contains("out line"));
}

void TestQZStDataPerl::projectFileScriptOnlyFromScriptsDir_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("runs");

    QTest::newRow("plain name") << "Step.pl" << true;
    QTest::newRow("parent reference") << "../scripts/Step.pl" << false;
    QTest::newRow("sub directory") << "lib/Step.pl" << false;
    // Refused although the file does lie in the scripts directory: a script named by the project
    // file has to be a plain file name.
    QTest::newRow("absolute") << QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts/Step.pl") << false;
    QTest::newRow("dot dot") << ".." << false;
}

void TestQZStDataPerl::projectFileScriptOnlyFromScriptsDir()
{
    QFETCH(QString, script);
    QFETCH(bool, runs);

    QSignalSpy ended(_node, &QZStData::perlScriptTerminated);
    QTextStream stream;
    QVERIFY(_node->openEnvironment(stream));
    // The last argument marks the name as coming from the project file, which brings in the strict
    // check.
    _node->executePerlScript(script, _node->directory(), &stream, false, QZStData::OutputConsole, nullptr, true);
    QVERIFY(!stream.device());
    // A refusal here is reported like a failed run, with one end signal and status 1, and it still
    // closes the stream and removes the environment file.
    QCOMPARE(ended.count(), 1);
    QCOMPARE(_node->executionResult(), runs ? 0 : 1);
    QCOMPARE(calls().size(), runs ? 1 : 0);
    QVERIFY(!QFile::exists(_node->environmentFileName()));
    if (!runs)
        QVERIFY(_studio->consoleText().contains("Node: the script " + script + " is not a script of the installation"));
}

void TestQZStDataPerl::killedScriptKeepsStoppedStatus()
{
    writeControl(QJsonObject{{"sleep", 5}});
    QSignalSpy ended(_node, &QZStData::perlScriptTerminated);
    runWithEnvironment(_node, QStringLiteral("Step.pl"), true);
    // Waits until the script has recorded its call, so that the kill hits a script that is really
    // running and not one still starting.
    QTRY_COMPARE_WITH_TIMEOUT(calls().size(), 1, 5000);

    _node->killRunning();
    QCOMPARE(_node->executionResult(), 2);
    QVERIFY(ended.wait(5000));
    // The killed process reports its end only now. That must not turn the 2 into the 1 which a
    // script killed by a signal otherwise gets.
    QCOMPARE(_node->executionResult(), 2);
    QVERIFY(!QFile::exists(_node->environmentFileName()));
}

void TestQZStDataPerl::stopAsksRunningDescendants()
{
    writeControl(QJsonObject{{"sleep", 0.3}});
    auto* second = new Runner(QStringLiteral("Second"), _project);
    runWithEnvironment(_node, QStringLiteral("Step.pl"), true);
    const int pid = _node->process()->pid();
    QVERIFY(pid > 0);

    // Stopping the project reaches down to the objects below it, but only the one with a running
    // process is asked to stop.
    _project->stop();
    QCOMPARE(_node->stopPids, QList<int>{pid});
    QVERIFY(second->stopPids.isEmpty());

    // A node with status 3 but no process of its own stops nothing.
    second->setExecutionResult(3);
    second->stop();
    QVERIFY(second->stopPids.isEmpty());
    QCOMPARE(_node->stopPids.size(), 1);
    // Takes the artificial running status back, so that this object no longer passes for a running
    // one.
    second->setExecutionResult(5);

    QSignalSpy ended(_node, &QZStData::perlScriptTerminated);
    // The stop was merely noted by the Runner, so the script ends by itself after its 0.3 seconds.
    QVERIFY(ended.wait(5000));
}

void TestQZStDataPerl::editFileAsksTheHost()
{
    const QString file = _dir->filePath(QStringLiteral("a.c"));
    QFile f(file);
    // The file has to exist, as editFile looks for it before it asks the host; it may be empty.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QZStData::editFile(file, 7);
    QCOMPARE(_studio->lastArguments("openUrl"), (QStringList{file + ":7", "0", "1"}));

    const QString missing = _dir->filePath(QStringLiteral("missing.c"));
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    QZStData::editFile(missing, 3);
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogTitle(), _studio->captionText);
    QCOMPARE(answer.dialogText(), missing + "\n\nFile not found.");
    // Still one call, from the file that exists: the missing one was not handed to the host.
    QCOMPARE(_studio->callCount("openUrl"), 1);

    // No dialog in batch mode.
    QZStProject::setModeBatch(true);
    ModalAnswer none(ModalAnswer::accept(), 300);
    {
        StdCapture err(2);
        QZStData::editFile(missing, 3);
    }
    // Waits longer than the 300 given to the answerer, so that a dialog arriving late would be
    // noticed too.
    QTest::qWait(400);
    QVERIFY(!none.answered());
}

void TestQZStDataPerl::relativeAndAbsolutePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("absolute");

    // The @ stands for the project directory, which is known only once the test runs.
    QTest::newRow("relative") << "src/a.c" << "./src/a.c" << "@/src/a.c";
    QTest::newRow("parent") << "../lib/b.c" << "../lib/b.c" << "@/../lib/b.c";
    QTest::newRow("below the project") << "@/src/c.c" << "./src/c.c" << "@/src/c.c";
    // The path is cleaned as well as made relative: src/.. cancels out and ./a.c remains.
    QTest::newRow("dot dot inside") << "./src/../a.c" << "./a.c" << "@/a.c";
}

void TestQZStDataPerl::relativeAndAbsolutePaths()
{
    QFETCH(QString, path);
    QFETCH(QString, relative);
    QFETCH(QString, absolute);

    const QString dir = _dir->path();
    path.replace('@', dir);
    absolute.replace('@', dir);
    QCOMPARE(_node->determineRelativePathFile(path), relative);
    // The expected path is cleaned too: with the project in /tmp/p, the parent row gives
    // /tmp/p/../lib/b.c, which becomes /tmp/lib/b.c.
    QCOMPARE(_node->determineAbsolutePathFile(path), QDir::cleanPath(absolute));

    // The list is changed in place, and equal entries both stay.
    QStringList list{path, path};
    _node->determineRelativePathFiles(list);
    QCOMPARE(list, (QStringList{relative, relative}));

    // An object outside any project has no directory to relate to, so the path comes back
    // unchanged.
    Runner loose(QStringLiteral("Loose"), nullptr);
    QCOMPARE(loose.determineRelativePathFile(path), path);
}

QTEST_MAIN(TestQZStDataPerl)
#include "tst_qzstdataperl.moc"
