// The metric computation over real Perl children: the installation's Metrics.pl file after file,
// its signals, map and allComputed, the progress dialog with Abort, stopping, destruction, and
// the manager's own directory, environment file and log.

#include "modalanswer.h"
#include "qzprocess.h"
#include "qzstmetricmng.h"
#include "qzstproject.h"
#include "qzsttestnode.h"
#include "standinfiles.h"
#include "stdcapture.h"
#include "teststudio.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One function with one conditional expression: one unit whose V(g) is 1 + 1 = 2, the figures that
// oneFile looks for in the script's output.
const char* const kSource = "int add(int a, int b)\n{\n    return a > 0 ? a + b : b;\n}\n";

// The processes whose command line holds `text`.
int processesWith(const QByteArray& text)
{
    // Counts by reading the cmdline file of each entry in /proc, so this works on Linux only.
    // Arguments are separated by zero bytes there, so the text has to lie within one argument.
    // Entries that are no process, or whose process has just ended, fail to open and are passed
    // over.
    int found = 0;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile f(it.next() + QStringLiteral("/cmdline"));
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text))
            ++found;
    }
    return found;
}

// Ends a reader blocked on the pipe: a writer opens it and closes it at once.
void releasePipe(const QString& path)
{
    // Without O_NONBLOCK this open would itself wait for a reader. With it the call fails at once
    // when nobody is reading, which is the usual case in cleanup and needs no handling. When a
    // script is waiting, its open succeeds and the close then gives it end of file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

// Each test builds a manager over sources in the project's src directory and lets it start
// Metrics.pl once per file. The script learns its paths from an environment file and reports its
// results in a log, and the manager collects these in a map from source to metric files. The
// current directory is a work directory apart from the project, so that files left behind can be
// found by listing it.
class TestQZStMetricManager : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void oneFile();
    void startThatDoesNothing_data();
    void startThatDoesNothing();
    void failingFileAmongThree();
    void sameFileTwice();
    void settersDuringARun();
    void failedRunKeepsEarlierEntry();
    void autoDelete();
    void abortWhileASourceKeepsTheScriptWaiting();
    void destroyingARunningManagerStopsItsScript();
    void pathsReachTheScriptIntact();
    void directoryTakenAtStart();
    void oldLogIsNotTaken();
    void unwritableEnvironmentFile();
    void manyFilesThatCannotStart_data();
    void manyFilesThatCannotStart();

private:
    // Writes the file into the project's src directory and returns its absolute path. A manager
    // takes that path or one relative to the project, and its map keeps the spelling it was given.
    QString source(const QString& name, const QByteArray& text = kSource);
    // Scripts of a directory of their own: "Metrics.pl" with the given body.
    void fakeMetricsScript(const QByteArray& body);
    // Runs the manager and waits for its end.
    void runToEnd(QZStMetricManager& manager);

    QZStTestNode* _context = nullptr;
    // Canonical path of the directory that is current when a test begins. Managers place their
    // environment file, log and metrics there.
    QString _workDir;
    // Pipes a script may still be blocked on; cleanup releases them.
    QStringList _pipes;
    // Replaced or reset together with its directory on disk, so it has to outlive the runs that
    // use its script.
    std::unique_ptr<QTemporaryDir> _scripts;
};

void TestQZStMetricManager::init()
{
    openProject(QStringLiteral("project"));
    _context = new QZStTestNode(QStringLiteral("Context"), _project);
    _workDir = QDir(_dir->filePath(QStringLiteral("work"))).absolutePath();
    QVERIFY(QDir().mkpath(_workDir));
    // canonicalPath() gives an empty string for a directory that does not exist, so this comes
    // after mkpath. Resolving links matters because the tests compare this text with paths the
    // manager derives from the current directory.
    _workDir = QDir(_workDir).canonicalPath();
    QVERIFY(QDir().mkpath(_projectDir + QStringLiteral("/src")));
    // This has to happen before a test creates its manager, whose files belong to the current
    // directory.
    QDir::setCurrent(_workDir);
}

void TestQZStMetricManager::cleanup()
{
    // Done even when a test stopped half-way, as a failed check returns early. Otherwise a Perl
    // process could stay blocked on its pipe after the test.
    for (const QString& p : std::as_const(_pipes))
        releasePipe(p);
    _pipes.clear();
    _scripts.reset();
    closeProject();
}

QString TestQZStMetricManager::source(const QString& name, const QByteArray& text)
{
    const QString path = _projectDir + QStringLiteral("/src/") + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text);
    return path;
}

void TestQZStMetricManager::fakeMetricsScript(const QByteArray& body)
{
    // Assigning a new directory removes that of an earlier call.
    _scripts = std::make_unique<QTemporaryDir>();
    QFile f(_scripts->filePath(QStringLiteral("Metrics.pl")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(body);
    f.close();
    // From here on the studio's scripts come from this directory, which holds nothing but
    // Metrics.pl. A test that wants the real script again has to set the installation's directory
    // back.
    _studio->scriptsDirectory = _scripts->path();
}

void TestQZStMetricManager::runToEnd(QZStMetricManager& manager)
{
    // The spy is connected before start(), because a run whose files cannot start ends inside that
    // call. It is new for every run, so the same manager can be run several times and the count
    // still begins at 0.
    QSignalSpy finished(&manager, &QZStMetricManager::computeMetricFinished);
    manager.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
}

void TestQZStMetricManager::oneFile()
{
    source(QStringLiteral("a.c"));
    // The last two arguments switch on the progress dialog with its Abort button and the deletion
    // of the manager at the end of its run.
    QZStMetricManager manager(QStringList{QStringLiteral("src/a.c")}, _context, false, false);
    QCOMPARE(manager.name(), QString());
    QVERIFY(!manager.parent());
    QVERIFY(!manager.project());
    // The flag is true before anything has run and turns false with the first file that fails. On
    // its own it does not show that a run took place.
    QVERIFY(manager.allComputed);
    QVERIFY(!manager.inProgress());
    QSignalSpy started(&manager, &QZStMetricManager::computeMetricStarted);
    QSignalSpy finished(&manager, &QZStMetricManager::computeMetricFinished);
    QSignalSpy scripts(&manager, &QZStData::perlScriptStarted);
    manager.start();
    // The started signal comes inside start(). The finished signal needs the event loop here,
    // since the script has to end first.
    QCOMPARE(started.count(), 1);
    QVERIFY(manager.inProgress());
    QCOMPARE(finished.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QVERIFY(!manager.inProgress());
    QCOMPARE(scripts.count(), 1);
    QVERIFY(manager.allComputed);
    const QMap<QString, QStringList> map = manager.metricFilesMap();
    // The key is the path as it was passed in, not the absolute one.
    QCOMPARE(map.keys(), QStringList{QStringLiteral("src/a.c")});
    QCOMPARE(map.value(QStringLiteral("src/a.c")).size(), 1);
    const QString met = map.value(QStringLiteral("src/a.c")).first();
    // The metric file goes into a "metrics" directory below the work directory, and its name
    // begins with that of the source.
    QVERIFY2(met.startsWith(_workDir + QStringLiteral("/metrics/a.c.")), qPrintable(met));
    QVERIFY(QFileInfo(met).isFile());
    QVERIFY(_studio->console2Text().contains(QStringLiteral("Metrics.pl: %1/src/a.c: 1 units, V(g) sum 2").arg(_projectDir)));
    // The environment file and the log are gone; no dialog was made.
    QVERIFY(!QFile::exists(manager.environmentFileName()));
    QVERIFY(!QFile::exists(manager.logFilename()));
    QVERIFY(manager.findChildren<QProgressDialog*>().isEmpty());
    QVERIFY(!_studio->window()->findChild<QProgressDialog*>());
}

void TestQZStMetricManager::startThatDoesNothing_data()
{
    QTest::addColumn<QString>("why");
    QTest::newRow("empty list") << "empty";
    QTest::newRow("no context node") << "context";
    QTest::newRow("already running") << "running";
}

void TestQZStMetricManager::startThatDoesNothing()
{
    QFETCH(QString, why);
    source(QStringLiteral("a.c"));
    const QStringList files = why == QLatin1String("empty") ? QStringList() : QStringList{QStringLiteral("src/a.c")};
    QZStMetricManager manager(files, why == QLatin1String("context") ? nullptr : _context, false, false);
    QSignalSpy started(&manager, &QZStMetricManager::computeMetricStarted);
    QSignalSpy finished(&manager, &QZStMetricManager::computeMetricFinished);
    if (why == QLatin1String("running")) {
        // This first start is the one that counts; clearing the spy leaves only signals from the
        // second start to be seen.
        manager.start();
        QCOMPARE(started.count(), 1);
        started.clear();
    }
    manager.start();
    QCOMPARE(started.count(), 0);
    if (why == QLatin1String("running")) {
        // The refused start neither ends the run nor adds a second one, so exactly one finish
        // arrives.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QCOMPARE(manager.metricFilesMap().size(), 1);
        return;
    }
    QVERIFY(!manager.inProgress());
    // Gives a finish that was queued instead of emitted at once the time to arrive.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 0);
    QVERIFY(manager.allComputed);
}

void TestQZStMetricManager::failingFileAmongThree()
{
    const QString a = source(QStringLiteral("a.c"));
    source(QStringLiteral("notes.txt"), "no source\n");
    // The manager is created before b.c is written: the list is not checked against the disk until
    // a file's turn comes.
    QZStMetricManager manager(QStringList{a, QStringLiteral("src/notes.txt"), QStringLiteral("src/b.c")}, _context,
                              false, false);
    source(QStringLiteral("b.c"));
    // One script at a time.
    int running = 0;
    int most = 0;
    int runs = 0;
    connect(&manager, &QZStData::perlScriptStarted, this, [&]() {
        // Starting adds one and terminating takes one away, so a maximum of 1 shows that no two
        // scripts overlapped.
        most = qMax(most, ++running);
        ++runs;
    });
    connect(&manager, &QZStData::perlScriptTerminated, this, [&]() { --running; });
    runToEnd(manager);
    // The failure of the second file does not end the run; the third still gets its script.
    QCOMPARE(runs, 3);
    QCOMPARE(most, 1);
    QVERIFY(!manager.allComputed);
    const QMap<QString, QStringList> map = manager.metricFilesMap();
    // A QMap is ordered by key, and the absolute path comes first because "/" sorts before "s".
    // The failed file has no entry at all.
    QCOMPARE(map.keys(), (QStringList{a, QStringLiteral("src/b.c")}));
    QCOMPARE(map.value(a).size(), 1);
    QCOMPARE(map.value(QStringLiteral("src/b.c")).size(), 1);
    QVERIFY(_studio->console2Text().contains(QStringLiteral("unknown source language")));
    // The failed file's log stays as the script left it; nothing else is left behind.
    QCOMPARE(QDir(_workDir).entryList(QDir::Files), QStringList());
}

void TestQZStMetricManager::sameFileTwice()
{
    source(QStringLiteral("a.c"));
    QZStMetricManager manager(QStringList{QStringLiteral("src/a.c"), QStringLiteral("src/a.c")}, _context, false, false);
    QSignalSpy scripts(&manager, &QZStData::perlScriptStarted);
    runToEnd(manager);
    QCOMPARE(scripts.count(), 2);
    QCOMPARE(manager.metricFilesMap().size(), 1);
    // The second result replaces the first. If it were appended, the list would hold two names.
    QCOMPARE(manager.metricFilesMap().value(QStringLiteral("src/a.c")).size(), 1);
    QCOMPARE(_studio->console2Text().count(QStringLiteral("Metrics.pl: ")), 2);
}

void TestQZStMetricManager::settersDuringARun()
{
    source(QStringLiteral("a.c"));
    source(QStringLiteral("b.c"));
    QZStMetricManager manager(QStringList{QStringLiteral("src/a.c")}, _context, false, false);
    QSignalSpy finished(&manager, &QZStMetricManager::computeMetricFinished);
    manager.start();
    // While a run is going on these three calls are ignored, not postponed. The second run further
    // down shows it: still a.c, no dialog, and the manager still exists.
    manager.setFileList(QStringList{QStringLiteral("src/b.c")});
    manager.setCancelEnabled(true);
    manager.setAutoDeleteEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    // Carries out any pending deleteLater() now. The manager lives on the stack, so a deletion
    // that had been scheduled would show up here and not at some later point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(manager.metricFilesMap().keys(), QStringList{QStringLiteral("src/a.c")});
    QVERIFY(manager.findChildren<QProgressDialog*>().isEmpty());
    // Afterwards too: the same list, no dialog.
    manager.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 20000);
    QCOMPARE(manager.metricFilesMap().keys(), QStringList{QStringLiteral("src/a.c")});
    QVERIFY(!_studio->window()->findChild<QProgressDialog*>());
}

void TestQZStMetricManager::failedRunKeepsEarlierEntry()
{
    source(QStringLiteral("a.c"));
    QZStMetricManager manager(QStringList{QStringLiteral("src/a.c")}, _context, false, false);
    runToEnd(manager);
    const QStringList first = manager.metricFilesMap().value(QStringLiteral("src/a.c"));
    QCOMPARE(first.size(), 1);
    // A script that ends with an exit code other than 0 counts as a failed file.
    fakeMetricsScript("exit 1;\n");
    runToEnd(manager);
    QVERIFY(!manager.allComputed);
    // A failure leaves the result of the earlier run in the map, so an entry alone does not prove
    // that the latest run succeeded. allComputed has to be looked at as well.
    QCOMPARE(manager.metricFilesMap().value(QStringLiteral("src/a.c")), first);
    // Nothing makes it true again, not even a run that succeeds.
    _studio->scriptsDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR) + QStringLiteral("/scripts");
    runToEnd(manager);
    // The flag stays false for the life of the manager. Whoever wants a fresh verdict needs a new
    // manager.
    QVERIFY(!manager.allComputed);
    QCOMPARE(manager.metricFilesMap().value(QStringLiteral("src/a.c")), first);
}

void TestQZStMetricManager::autoDelete()
{
    source(QStringLiteral("a.c"));
    // The QPointer turns null when the manager deletes itself, which is what the wait below looks
    // for.
    QPointer<QZStMetricManager> manager = new QZStMetricManager(QStringList{QStringLiteral("src/a.c")}, _context, false, true);
    bool computed = false;
    QStringList files;
    // The values are copied inside the slot because the manager is gone soon after the signal.
    connect(manager, &QZStMetricManager::computeMetricFinished, this, [&]() {
        // Still usable by the receivers of the signal.
        computed = manager->allComputed;
        files = manager->metricFilesMap().value(QStringLiteral("src/a.c"));
    });
    manager->start();
    QTRY_VERIFY_WITH_TIMEOUT(!manager, 20000);
    QVERIFY(computed);
    QCOMPARE(files.size(), 1);
}

void TestQZStMetricManager::abortWhileASourceKeepsTheScriptWaiting()
{
    source(QStringLiteral("a.c"));
    const QString pipe = _projectDir + QStringLiteral("/src/pipe.c");
    // A pipe in place of a source: the script blocks when it opens it, which gives a run that
    // lasts for as long as the test needs.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Noted at once, so that cleanup frees the script even if a check below fails.
    _pipes << pipe;
    source(QStringLiteral("c.c"));
    QZStMetricManager manager(QStringList{QStringLiteral("src/a.c"), QStringLiteral("src/pipe.c"), QStringLiteral("src/c.c")},
                              _context, true, false);
    QSignalSpy finished(&manager, &QZStMetricManager::computeMetricFinished);
    QSignalSpy scripts(&manager, &QZStData::perlScriptStarted);
    manager.start();
    // The dialog is there as soon as start() returns, as a child of the studio's window. Its
    // maximum is the number of files.
    auto* dialog = _studio->window()->findChild<QProgressDialog*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->parentWidget(), static_cast<QWidget*>(_studio->window()));
    QCOMPARE(dialog->maximum(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(dialog->labelText(), QStringLiteral("Compute Metric for File:pipe.c"), 20000);
    // The value is the position of the current file counted from 1, so the second of three files
    // shows 2. The label has the file's name without its directory.
    QCOMPARE(dialog->value(), 2);
    QCOMPARE(scripts.count(), 2);
    // The script waits for the pipe's writer: the run goes on until Abort.
    QTest::qWait(300);
    QVERIFY(manager.inProgress());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(manager.metricFilesMap().keys(), QStringList{QStringLiteral("src/a.c")});

    // Presses Abort in the modal dialog as a user would.
    ModalAnswer answer(ModalAnswer::clickButtonText(QStringLiteral("Abort")));
    QTRY_VERIFY(answer.answered());
    QCOMPARE(answer.dialogClass(), QStringLiteral("QProgressDialog"));
    // The run counts as finished as soon as Abort is pressed, without waiting for the script to
    // end. The script and its environment file may still be there for a moment, hence the waits
    // further down.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!manager.inProgress());
    QVERIFY(!dialog->isVisible());
    // Aborting is no failure: the flag stays true although two of the three files have no result.
    // A caller has to compare the map with its list to notice.
    QVERIFY(manager.allComputed);
    QCOMPARE(manager.metricFilesMap().keys(), QStringList{QStringLiteral("src/a.c")});
    // The stop script ends the waiting script; the third file never runs.
    const QByteArray environment = QFile::encodeName(manager.environmentFileName());
    // The environment file's path is an argument of the script, so it tells this process from any
    // other Perl on the machine.
    QTRY_COMPARE_WITH_TIMEOUT(processesWith(environment), 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(manager.environmentFileName()), 20000);
    QCOMPARE(manager.executionResult(), 2);
    QCOMPARE(scripts.count(), 2);
    // The late end of the stopped script must not report the run as finished a second time.
    QCOMPARE(finished.count(), 1);
    QVERIFY(StandInFiles::calledScripts(_projectDir).contains(QStringLiteral("Stop:Context")));
}

void TestQZStMetricManager::destroyingARunningManagerStopsItsScript()
{
    const QString pipe = _projectDir + QStringLiteral("/src/pipe.c");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    _pipes << pipe;
    auto* manager = new QZStMetricManager(QStringList{pipe}, _context, true, false);
    int finishedInDestructor = 0;
    // The destructor emits the finished signal for a run still going on, so a connected receiver
    // is called while the object is being destroyed.
    connect(manager, &QZStMetricManager::computeMetricFinished, this, [&]() { ++finishedInDestructor; });
    QSignalSpy scripts(manager, &QZStData::perlScriptStarted);
    manager->start();
    QCOMPARE(scripts.count(), 1);
    // Taken now because the manager can no longer be asked after the delete.
    const QString environmentFile = manager->environmentFileName();
    const QByteArray environment = QFile::encodeName(environmentFile);
    // The delete has to meet a process that is really running, so the test waits until it shows up
    // in /proc.
    QTRY_COMPARE_WITH_TIMEOUT(processesWith(environment), 1, 20000);
    QTest::qWait(200);
    QCOMPARE(finishedInDestructor, 0);
    delete manager;
    QCOMPARE(finishedInDestructor, 1);
    QTRY_COMPARE_WITH_TIMEOUT(processesWith(environment), 0, 20000);
    // The file must be gone although no manager is left that could react to the end of the script.
    QVERIFY(!QFile::exists(environmentFile));
    QVERIFY(!_studio->window()->findChild<QProgressDialog*>());
}

// Perl reads back exactly the paths of the environment file, whatever they hold.
void TestQZStMetricManager::pathsReachTheScriptIntact()
{
    // This script loads the environment file as Perl code and writes every variable in hex, so
    // quotes and backslashes in a value cannot disturb the output. Its MET line in the log is how
    // a script names a metric file to the manager.
    fakeMetricsScript(
        "do $ARGV[0] or die \"cannot load $ARGV[0]\";\n"
        "my %v = (METDIR => $METDIR, FILENAME => $FILENAME, LOGFILENAME2 => $LOGFILENAME2,\n"
        "         PROJECT_PATH => $PROJECT_PATH, ARGC => scalar @ARGV, NAME => $ARGV[1]);\n"
        "open my $fh, '>', \"$METDIR/seen.txt\" or die;\n"
        "print $fh join('', map { \"$_=\" . unpack('H*', $v{$_}) . \"\\n\" } sort keys %v);\n"
        "close $fh;\n"
        "open my $log, '>>', $LOGFILENAME2 or die;\n"
        "print $log \"MET $METDIR/odd.met\\n\";\n"
        "exit 0;\n");
    // Quotes of both kinds and backslashes, one of them at the very end, where it would escape the
    // closing quote of a Perl string if it were not doubled.
    const QString odd = QStringLiteral("it's a \"q\" \\back\\ \\' end\\");
    // No such source exists. The script above does not open it; it just passes its name back.
    QZStMetricManager manager(QStringList{QStringLiteral("src/") + odd}, _context, false, false);
    runToEnd(manager);
    QVERIFY(manager.allComputed);
    QFile seen(_workDir + QStringLiteral("/seen.txt"));
    QVERIFY(seen.open(QIODevice::ReadOnly));
    QMap<QString, QString> values;
    for (const QByteArray& line : seen.readAll().split('\n')) {
        // Splitting leaves an empty piece after the last newline; it has no "=" and is skipped.
        const int eq = line.indexOf('=');
        if (eq > 0)
            values.insert(QString::fromLatin1(line.left(eq)), QString::fromUtf8(QByteArray::fromHex(line.mid(eq + 1))));
    }
    QCOMPARE(values.value(QStringLiteral("METDIR")), _workDir);
    QCOMPARE(values.value(QStringLiteral("FILENAME")), _projectDir + QStringLiteral("/src/") + odd);
    QCOMPARE(values.value(QStringLiteral("LOGFILENAME2")), manager.logFilename());
    QCOMPARE(values.value(QStringLiteral("PROJECT_PATH")), _projectDir);
    // The two arguments are the environment file and the manager's name, which is empty here but
    // is still passed.
    QCOMPARE(values.value(QStringLiteral("ARGC")), QStringLiteral("2"));
    QCOMPARE(values.value(QStringLiteral("NAME")), QString());
    QCOMPARE(manager.metricFilesMap().value(QStringLiteral("src/") + odd), QStringList{_workDir + QStringLiteral("/odd.met")});

    // And the real script measures such a file.
    _studio->scriptsDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR) + QStringLiteral("/scripts");
    // Now the file exists, and its ".c" ending lets the real script recognise the language.
    const QString real = source(odd + QStringLiteral(".c"));
    QZStMetricManager measured(QStringList{real}, _context, false, false);
    runToEnd(measured);
    QVERIFY(measured.allComputed);
    QCOMPARE(measured.metricFilesMap().value(real).size(), 1);
    QVERIFY(_studio->console2Text().contains(QStringLiteral("Metrics.pl: %1: 1 units").arg(real)));
}

// A build that makes another directory current while the scripts run moves nothing.
void TestQZStMetricManager::directoryTakenAtStart()
{
    source(QStringLiteral("a.c"));
    source(QStringLiteral("b.c"));
    const QString elsewhere = QDir(_dir->filePath(QStringLiteral("elsewhere"))).absolutePath();
    QVERIFY(QDir().mkpath(elsewhere));
    QZStMetricManager manager(QStringList{QStringLiteral("src/a.c"), QStringLiteral("src/b.c")}, _context, false, false);
    // The directory is changed when a script starts and again on its error output, so the second
    // file begins with another directory current than the first did.
    connect(&manager, &QZStData::perlScriptStarted, this, [&]() { QDir::setCurrent(elsewhere); });
    connect(&manager, &QZStData::charErrorReceived, this, [&]() { QDir::setCurrent(elsewhere); });
    runToEnd(manager);
    // Shows that the switch really took place; without it the checks below would prove nothing.
    // The next test's init sets the directory again.
    QCOMPARE(QDir::currentPath(), QDir(elsewhere).canonicalPath());
    QVERIFY(manager.allComputed);
    QCOMPARE(manager.directory(), _workDir);
    const QMap<QString, QStringList> map = manager.metricFilesMap();
    QCOMPARE(map.size(), 2);
    for (const QStringList& files : map) {
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith(_workDir + QStringLiteral("/metrics/")));
        QVERIFY(QFile::exists(files.first()));
    }
    QCOMPARE(QDir(_workDir).entryList(QDir::Files), QStringList());
    // A relative path used after the switch would have left a file here.
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A log that an earlier run left is deleted before the script starts.
void TestQZStMetricManager::oldLogIsNotTaken()
{
    fakeMetricsScript("exit 0;\n");
    QZStMetricManager manager(QStringList{QStringLiteral("src/a.c")}, _context, false, false);
    // The log's name is known before the run, so a leftover can be placed exactly where the script
    // would write.
    QFile log(manager.logFilename());
    QVERIFY(log.open(QIODevice::WriteOnly));
    // If this line were still read, the map would list /x.met for a source that produced nothing.
    log.write("MET /x.met\n");
    log.close();
    runToEnd(manager);
    QVERIFY(manager.allComputed);
    // A script that succeeds without naming a metric file still gets an entry, with an empty list.
    // The key is checked separately because value() also gives an empty list for a key that is
    // absent.
    QVERIFY(manager.metricFilesMap().contains(QStringLiteral("src/a.c")));
    QCOMPARE(manager.metricFilesMap().value(QStringLiteral("src/a.c")), QStringList());
}

void TestQZStMetricManager::unwritableEnvironmentFile()
{
    source(QStringLiteral("a.c"));
    source(QStringLiteral("b.c"));
    QZStMetricManager manager(QStringList{QStringLiteral("src/a.c"), QStringLiteral("src/b.c")}, _context, true, false);
    // A directory where the environment file goes.
    QVERIFY(QDir().mkpath(manager.environmentFileName()));
    QSignalSpy scripts(&manager, &QZStData::perlScriptStarted);
    runToEnd(manager);
    QVERIFY(!manager.allComputed);
    // Without its environment file a script has no paths to work with, so none is started.
    QCOMPARE(scripts.count(), 0);
    QVERIFY(manager.metricFilesMap().isEmpty());
    // Two messages, one per file: the first failure does not stop the second file from being
    // tried.
    QCOMPARE(_studio->console2Text().count(QStringLiteral("Unable to open the file: %1").arg(manager.environmentFileName())), 2);
    // The dialog outlives the run and is merely hidden, so a search of the window still finds it.
    QVERIFY(!_studio->window()->findChild<QProgressDialog*>()->isVisible());
}

// Files that end inside their own start do not nest: the stack stays flat over a long list,
// whether the environment file cannot be written (20,000 files) or Perl cannot start (300).
void TestQZStMetricManager::manyFilesThatCannotStart_data()
{
    QTest::addColumn<bool>("noPerl");
    QTest::addColumn<int>("count");
    // The long list needs no processes, which keeps it quick. The other row attempts to start a
    // process for every file and is therefore much shorter.
    QTest::newRow("environment file cannot be written") << false << 20000;
    QTest::newRow("Perl cannot start") << true << 300;
}

void TestQZStMetricManager::manyFilesThatCannotStart()
{
    QFETCH(bool, noPerl);
    QFETCH(int, count);
    QStringList files;
    // None of these sources is created, since no script gets far enough to open one.
    for (int i = 0; i < count; ++i)
        files << QStringLiteral("src/f%1.c").arg(i);
    QZStMetricManager manager(files, _context, false, false);
    if (noPerl)
        _studio->perl = QStringList{_projectDir + QStringLiteral("/no-such-perl")};
    else
        QVERIFY(QDir().mkpath(manager.environmentFileName()));
    QSignalSpy finished(&manager, &QZStMetricManager::computeMetricFinished);
    // A local of this frame serves as the reference point for measuring the stack.
    int here = 0;
    qptrdiff deepest = 0;
    auto depth = [&]() {
        int there = 0;
        // The stack grows downwards on the usual platforms, so the distance from "here" to a local
        // of the slot rises with every nested call. The largest distance is kept.
        deepest = qMax(deepest, reinterpret_cast<char*>(&here) - reinterpret_cast<char*>(&there));
    };
    connect(&manager, &QZStData::perlScriptTerminated, this, depth);
    connect(&manager, &QZStMetricManager::computeMetricFinished, this, depth);
    {
        // Holds back the warnings that hundreds of failing starts would otherwise print, for the
        // length of this block.
        WarningCapture quiet;
        manager.start();
    }
    // Checked without running the event loop: the whole list is worked through inside start().
    QCOMPARE(finished.count(), 1);
    QVERIFY(!manager.inProgress());
    QVERIFY(!manager.allComputed);
    QVERIFY(manager.metricFilesMap().isEmpty());
    // 64 KiB over 20,000 files is about 3 bytes each, so even the smallest stack frame kept per
    // file would go far beyond the limit.
    QVERIFY2(deepest < 64 * 1024, qPrintable(QString::number(deepest)));
    const QString message = noPerl ? QStringLiteral("no-such-perl: unable to start the command")
                                   : QStringLiteral("Unable to open the file: ");
    // Every file reports its own failure, so none was dropped from the list on the way.
    QCOMPARE(_studio->console2Text().count(message), count);
}

// The progress dialogs need the application object created by this main, and the signals of the
// child processes are delivered through its event loop.
QTEST_MAIN(TestQZStMetricManager)
#include "tst_qzstmetricmng.moc"
