// System-testing nodes in the build chain: the rebuild rule, the script analysis before the
// children, and the run's trace files handed to the virtual testers.

#include "modalanswer.h"
#include "qzstconfiguration.h"
#include "qzstnodecontainer.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstnodetestscript.h"
#include "qzstnodevirtualtester.h"
#include "qzstproject.h"
#include "standinfiles.h"
#include "stdcapture.h"
#include "teststudio.h"
#include "teststudioviewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QtTest>

namespace {

// Both instances meet at the rendezvous "up". The script declares a server as well, although
// scriptNode() adds a tester just for the client.
const char* const kScript =
    "INSTANCE client, server\n"
    "SCENARIO meet\n"
    "  INSTANCE client\n"
    "    RENDEZVOUS up\n"
    "  END\n"
    "  INSTANCE server\n"
    "    RENDEZVOUS up\n"
    "  END\n"
    "END\n";

} // namespace

class TestQZStNodeSystemTestingRun : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rebuildRule_data();
    void rebuildRule();
    void buildWithoutScriptNode();
    void buildStopsWhenTheAnalysisFails();
    void buildAnalysesAnEditedScript();
    void traceFilesGoToTheTesters();
    void traceFilesStayWithoutTesters();
    void liveFollowOpensTheSequenceDiagram();
    void liveFollowOff();
    void liveFollowWithoutStaticFiles();
    void executionThroughTheSupervisionScript();
    void executionEndsWhenTheSupervisionScriptFails_data();
    void executionEndsWhenTheSupervisionScriptFails();
    void executionEndsWhenTheFollowFails();
    void supervisionScriptLeftOutOfTheBuild();
    void directRunStreamsToTheSequenceDiagram();
    void slotsWithTheirNodeGone_data();
    void slotsWithTheirNodeGone();
    void directAndSupervisedRunsGiveTheSameVerdict_data();
    void directAndSupervisedRunsGiveTheSameVerdict();

private:
    // Writes run.zsy into the project directory, the file scriptNode() refers to. A non-zero
    // offset moves its modification time relative to now.
    void writeScript(const QByteArray& text, int secondsFromNow = 0);
    QZStNodeSystemTestingScript* scriptNode();
    int analyses() const;
    void executeAndWait(QZStNode* n, int timeoutMs = 10000);
    QZStNodeTestScript* supervisionNode(const QString& file = QStringLiteral("./sup.zsv"));
    // Created in init() with the project as its parent; cleanup() drops the pointer before the
    // project is closed, so no test sees a stale node.
    QZStNodeSystemTesting* _system = nullptr;
};

// Qt Test calls this before each test function and again for each data row, so rows do not share
// nodes or configuration properties.
void TestQZStNodeSystemTestingRun::init()
{
    openProject(QStringLiteral("proj"));
    _system = new QZStNodeSystemTesting(QStringLiteral("System"), _project, nullptr);
}

void TestQZStNodeSystemTestingRun::cleanup()
{
    _system = nullptr;
    closeProject();
    // Batch mode is set through a static function and would outlive the test that turned it on.
    // Resetting it here also covers tests that stopped early at a failed check.
    QZStProject::setModeBatch(false);
}

void TestQZStNodeSystemTestingRun::writeScript(const QByteArray& text, int secondsFromNow)
{
    const QString path = _projectDir + QStringLiteral("/run.zsy");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    // The time is set on a reopened file, after the text was written and closed, because a later
    // write would move it back to now. ReadWrite opens without truncating, so the text stays.
    if (secondsFromNow) {
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(secondsFromNow), QFileDevice::FileModificationTime));
    }
}

// Each call makes a new script node below the system node, so a test calls it once and keeps the
// pointer. It does not write the file: tests that need its content call writeScript(). The only
// tester added is "client"; tests with two append "server" themselves.
QZStNodeSystemTestingScript* TestQZStNodeSystemTestingRun::scriptNode()
{
    auto* s = new QZStNodeSystemTestingScript(_project->addFile(QStringLiteral("./run.zsy")), _system, nullptr);
    s->appendVT(QStringLiteral("client"));
    return s;
}

int TestQZStNodeSystemTestingRun::analyses() const
{
    // Counts exact entries, so the result is the number of analysis runs since the test began, not
    // just whether one took place.
    return calledScripts().count(QStringLiteral("PreproTagSystemTest:run.zsy"));
}

// Only a built child that is neither an external command nor the supervision script decides,
// and only when a build phase or an execution step is selected; the test node's own program
// plays no part (there is none here).
void TestQZStNodeSystemTestingRun::rebuildRule_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("expected");
    // The empty child name matches no branch in rebuildRule(), so no node is created; the flag has
    // every low bit set, which leaves the missing child as the reason for false.
    QTest::newRow("no children") << QString() << 0x3F << false;
    QTest::newRow("child to rebuild, execution") << "group" << 0x10 << true;
    QTest::newRow("child to rebuild, build phase") << "group" << 0x1 << true;
    // 0x100 lies outside 0x3F (0x3F & 0x100 is 0), so a flag that is merely non-zero does not
    // satisfy the rule.
    QTest::newRow("child to rebuild, other bits only") << "group" << 0x100 << false;
    QTest::newRow("child not built") << "skipped group" << 0x3F << false;
    QTest::newRow("supervision script") << "zsv" << 0x3F << false;
}

void TestQZStNodeSystemTestingRun::rebuildRule()
{
    QFETCH(QString, child);
    QFETCH(int, flag);
    QFETCH(bool, expected);
    _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), flag);
    QZStNode* node = nullptr;
    // "skipped group" also ends in "group", so it gets the same container and is then marked
    // NoBuild; the two kinds of row differ in that state alone.
    if (child.endsWith(QLatin1String("group"))) {
        node = new QZStNodeContainer(QStringLiteral("g"), QPixmap(), _system, nullptr);
        if (child.startsWith(QLatin1String("skipped")))
            node->setState(QZStNode::NoBuild);
    } else if (child == QLatin1String("zsv")) {
        node = new QZStNodeTestScript(_project->addFile(QStringLiteral("./sup.zsv")), _system, nullptr);
    }
    if (node) {
        // Checks first that the child itself asks for a rebuild, also when it is skipped or a
        // supervision script. A false from the system node then comes from its own rule and not
        // from a child that is up to date.
        node->setForceRebuild(true);
        QVERIFY(node->mustRebuilt());
    }
    QCOMPARE(_system->mustRebuilt(), expected);
}

void TestQZStNodeSystemTestingRun::buildWithoutScriptNode()
{
    // 0x3 leaves out 0x10, the bit the rebuild rows call execution. The forced container gives the
    // build a reason to start even though there is no script node.
    _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x3);
    (new QZStNodeContainer(QStringLiteral("g"), QPixmap(), _system, nullptr))->setForceRebuild(true);
    buildAndWait(_system);
    QVERIFY2(_studio->consoleText().contains(QStringLiteral("Unable to find ZSY script node\nBuild by passed.")), qPrintable(_studio->consoleText()));
    QVERIFY(calledScripts().isEmpty());
    // The chain has to be ended on this early way out too; a node still marked as in the chain
    // would look as if its build were running.
    QVERIFY(!_system->isInChain());
}

// No analysis result: the message names the script, status 1, no tester is built. In batch
// mode the analysis's own box goes to standard error.
void TestQZStNodeSystemTestingRun::buildStopsWhenTheAnalysisFails()
{
    QZStProject::setModeBatch(true);
    // The scenario uses instance b while only a is declared, which is what makes the analysis
    // fail.
    writeScript("INSTANCE a\nSCENARIO s\n  INSTANCE b\n  END\nEND\n");
    // With the tester due for a rebuild, the missing "TestScript:client" call below shows that the
    // failed analysis stopped it, not that there was nothing to build.
    scriptNode()->getVT(QStringLiteral("client"))->setForceRebuild(true);
    _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x3);
    buildAndWait(_system);
    QVERIFY2(_studio->consoleText().contains(QStringLiteral("Unable to analyze the script file: ./run.zsy")),
             qPrintable(_studio->consoleText()));
    QCOMPARE(_system->executionResult(), 1);
    QVERIFY(!calledScripts().contains(QStringLiteral("TestScript:client")));
    QVERIFY(!_system->isInChain());
}

// A script analysed once is analysed again before a build once it was edited; an unchanged
// one starts no analysis, and the testers are built after the analysis in both cases.
void TestQZStNodeSystemTestingRun::buildAnalysesAnEditedScript()
{
    writeScript(kScript);
    QZStNodeSystemTestingScript* s = scriptNode();
    writeControl({{"client", QJsonObject{{"exit", 0}}}});
    _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x3);
    s->getVT(QStringLiteral("client"))->setForceRebuild(true);
    buildAndWait(_system);
    QVERIFY(s->getTaggedData());
    QCOMPARE(analyses(), 1);
    // Comparing the whole list fixes the order as well: analysis, then the tester, then the system
    // test. A tester built from an old analysis would show up here.
    QCOMPARE(calledScripts(), (QStringList{QStringLiteral("PreproTagSystemTest:run.zsy"),
                                           QStringLiteral("TestScript:client"), QStringLiteral("SystemTest:System")}));

    // Forcing the tester again gives the second build work to do, so a count still at 1 means the
    // analysis was skipped rather than the whole build.
    s->getVT(QStringLiteral("client"))->setForceRebuild(true);
    buildAndWait(_system);
    QCOMPARE(analyses(), 1);

    // The edited file is dated 100 seconds ahead, so it is newer than the first analysis even if
    // both happen within the same second or the file system keeps coarse times.
    writeScript(QByteArray(kScript) + "SCENARIO again\n  INSTANCE client\n  END\nEND\n", 100);
    s->getVT(QStringLiteral("client"))->setForceRebuild(true);
    buildAndWait(_system);
    QCOMPARE(analyses(), 2);
    QVERIFY(s->getTaggedData());
}

// The ZTA entry of the log is handed to both testers as ZDF and is kept by the node under DUM
// instead of ZTA. The ZRD entry is the counter-check: it stays under its own key.
void TestQZStNodeSystemTestingRun::traceFilesGoToTheTesters()
{
    QZStNodeSystemTestingScript* s = scriptNode();
    s->appendVT(QStringLiteral("server"));
    QFile log(_system->logFilename());
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("ZTA:run.zdf\nZRD:run.zrd\n");
    // Closing flushes the text; readLogFile() opens the file by name and could otherwise find it
    // empty.
    log.close();
    _system->readLogFile();

    const QString zdf = _projectDir + QStringLiteral("/run.zdf");
    for (const char* name : {"client", "server"}) {
        QZStNodeVirtualTester* t = s->getVT(QString::fromLatin1(name));
        QStringList files;
        t->outFileNames(QStringLiteral("ZDF"), files);
        QCOMPARE(files, QStringList{zdf});
    }
    // The testers list the absolute path, while the node's own map holds it relative to the
    // project: "./run.zdf" here against the project directory plus "/run.zdf" above.
    const QMap<QString, QStringList> own = _system->outFileNameMap();
    QVERIFY(own.value(_system->outFileNameKey(QStringLiteral("ZTA"))).isEmpty());
    QCOMPARE(own.value(_system->outFileNameKey(QStringLiteral("DUM"))), QStringList{QStringLiteral("./run.zdf")});
    QVERIFY(!own.value(_system->outFileNameKey(QStringLiteral("ZRD"))).isEmpty());
}

// No script node is created, so there is no tester to receive the trace: the entry keeps its ZTA
// key and nothing moves to DUM.
void TestQZStNodeSystemTestingRun::traceFilesStayWithoutTesters()
{
    QFile log(_system->logFilename());
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("ZTA:run.zdf\n");
    log.close();
    _system->readLogFile();
    const QMap<QString, QStringList> own = _system->outFileNameMap();
    QCOMPARE(own.value(_system->outFileNameKey(QStringLiteral("ZTA"))), QStringList{QStringLiteral("./run.zdf")});
    QVERIFY(own.value(_system->outFileNameKey(QStringLiteral("DUM"))).isEmpty());
}

// The window gets the node, the static files and the live mode, in order; a second follow
// replaces the window and the channel; a closed window gives the environment no channel.
void TestQZStNodeSystemTestingRun::liveFollowOpensTheSequenceDiagram()
{
    _studio->installRecordingViewers();
    _project->currentConfiguration()->setProperty(QStringLiteral("st_dynfol"), true);
    QZStNodeSystemTestingScript* s = scriptNode();
    // Registers just the name of a static diagram; the test writes no such file. Without a name
    // the follow fails, as liveFollowWithoutStaticFiles() shows.
    s->getVT(QStringLiteral("client"))->addOutFileName(QStringLiteral("ZSD"), QStringLiteral("./client.zsd"));
    QCOMPARE(_system->connectedZDFChannel(), -1);
    // Shown and focused only inside a visible, active workspace.
    _studio->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(_studio->window()));
    _studio->window()->activateWindow();
    QVERIFY(_system->execDynamicFollow());
    TestStudioViewer* tracer = _studio->recordingViewer(QStringLiteral("Tracer"));
    QCOMPARE(tracer->windows.size(), 1);
    // Focus arrives through the event loop, after execDynamicFollow() has returned. Waiting for it
    // first makes the list of calls complete before it is compared.
    QTRY_VERIFY_WITH_TIMEOUT(tracer->windows.first()->calls().contains(QStringLiteral("focus")), 3000);
    QStringList kinds;
    // An entry is the call's name followed by its arguments, so the text before the first blank is
    // the name: "setMode 4" gives "setMode".
    for (const QString& line : tracer->windows.first()->calls())
        kinds << line.section(QLatin1Char(' '), 0, 0);
    QCOMPARE(kinds, (QStringList{"setNode", "setFiles", "setMode", "show", "focus"}));
    // The fixed positions 1 and 2 can be used because the comparison above has already ended the
    // test if the number or order of calls differs.
    const QStringList lines = tracer->windows.first()->calls();
    QVERIFY2(lines.at(1).contains(_projectDir + QStringLiteral("/client.zsd")) && lines.at(1).endsWith(QLatin1String(" 4")),
             qPrintable(lines.at(1)));
    QCOMPARE(lines.at(2), QStringLiteral("setMode 4"));
    const int first = _system->connectedZDFChannel();
    QVERIFY(first >= 0);
    QVERIFY(_studio->isTraceChannelOpen(first));

    QVERIFY(_system->execDynamicFollow());
    QCOMPARE(tracer->windows.size(), 2);
    // The list keeps an entry for a window that was deleted, and its guarded pointer turns null.
    // The size therefore counts the windows opened, 2 by now, and not those still alive.
    QVERIFY(tracer->windows.first().isNull());
    QVERIFY(!_studio->isTraceChannelOpen(first));
    const int second = _system->connectedZDFChannel();
    QVERIFY(second >= 0 && second != first);
    // Deleting the window stands for the user closing it. The channel number must fall back to -1,
    // the value it had before the first follow.
    delete tracer->windows.last().data();
    QCOMPARE(_system->connectedZDFChannel(), -1);
}

// The option is not set, so the follow returns true without opening a channel. True means that the
// execution may go on, not that a diagram is shown.
void TestQZStNodeSystemTestingRun::liveFollowOff()
{
    QVERIFY(_system->execDynamicFollow());
    QCOMPARE(_studio->callCount(QStringLiteral("openTraceChannel")), 0);
}

// In batch mode the missing static files are told on standard error, without a box to wait for.
void TestQZStNodeSystemTestingRun::liveFollowWithoutStaticFiles()
{
    QZStProject::setModeBatch(true);
    _studio->installRecordingViewers();
    _project->currentConfiguration()->setProperty(QStringLiteral("st_dynfol"), true);
    // The node brings a tester, but no ZSD name is added to it, which is the case under test.
    scriptNode();
    writeControl(QJsonObject{{"*", QJsonObject{}}});
    // Descriptor 2 is standard error. The capture has to exist before the call, or the message
    // would already be gone.
    StdCapture err(2);
    QVERIFY(!_system->execDynamicFollow());
    QVERIFY2(err.text().contains("Cannot view dynamic sequence diagram."), err.text().constData());
    QCOMPARE(_studio->recordingViewer(QStringLiteral("Tracer"))->created, 0);
}


void TestQZStNodeSystemTestingRun::executeAndWait(QZStNode* n, int timeoutMs)
{
    // The spy is connected before execute(), since an execution that fails early can report its
    // end before execute() returns. The wait then runs the event loop until exactly one end was
    // reported.
    QSignalSpy finished(n, &QZStNode::buildExecuteFinished);
    n->execute();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, timeoutMs);
    QVERIFY(!n->isInChain());
}

QZStNodeTestScript* TestQZStNodeSystemTestingRun::supervisionNode(const QString& file)
{
    QFile f(_projectDir + QLatin1Char('/') + QFileInfo(file).fileName());
    if (f.open(QIODevice::WriteOnly))
        f.write("# supervision\n");
    return new QZStNodeTestScript(_project->addFile(file), _system, nullptr);
}

// The supervision script runs first with the execution step only; SystemTest.pl then
// post-processes its results without the execution step; the configuration keeps its own
// flag, or inherits again when it had none.
void TestQZStNodeSystemTestingRun::executionThroughTheSupervisionScript()
{
    QZStNodeTestScript* zsv = supervisionNode();
    writeControl(QJsonObject{{"*", QJsonObject{{"exit", 0}, {"record", QJsonArray{"$KXS_POSTPRO_ONLY"}}}}});
    QZStConfiguration* c = _project->currentConfiguration();
    c->setProperty(QStringLiteral("executionFlag"), 0x3F);
    executeAndWait(_system);
    QCOMPARE(calledScripts(), (QStringList{"TestScript:sup.zsv", "SystemTest:System"}));
    const QList<QJsonObject> all = calls();
    QCOMPARE(all.at(0).value("vars").toObject().value("STAGE").toString(), QStringLiteral("e"));
    QCOMPARE(all.at(1).value("vars").toObject().value("STAGE").toString(), QStringLiteral("r"));
    QCOMPARE(all.at(1).value("vars").toObject().value("KXS_POSTPRO_ONLY").toVariant().toString(), QStringLiteral("1"));
    // The two steps ran with different stages, yet the configuration must show the full 0x3F
    // again, or the next build would silently leave steps out.
    QCOMPARE(c->property(QStringLiteral("executionFlag")).toInt(), 0x3F);
    QCOMPARE(zsv->executionResult(), 0);
    QCOMPARE(_system->executionResult(), 0);
}

// A failed or stopped supervision script ends the execution with its status; SystemTest.pl
// does not run.
void TestQZStNodeSystemTestingRun::executionEndsWhenTheSupervisionScriptFails_data()
{
    QTest::addColumn<QJsonObject>("behaviour");
    QTest::addColumn<int>("status");
    QTest::newRow("failed") << QJsonObject{{"exit", 1}} << 1;
    // The -1 is no expected result but a mark: the test then takes the status from the supervision
    // node.
    QTest::newRow("killed") << QJsonObject{{"signal", "KILL"}} << -1;
}

void TestQZStNodeSystemTestingRun::executionEndsWhenTheSupervisionScriptFails()
{
    QFETCH(QJsonObject, behaviour);
    QFETCH(int, status);
    QZStNodeTestScript* zsv = supervisionNode();
    writeControl(QJsonObject{{"sup.zsv", behaviour}});
    _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x3F);
    executeAndWait(_system);
    QCOMPARE(calledScripts(), QStringList{"TestScript:sup.zsv"});
    // For the killed row the exact status is left open between 1 and 2, but both nodes must agree:
    // if the script's node reports 2, the system node must report 2 as well.
    if (status < 0)
        status = zsv->executionResult();
    QVERIFY(status == 1 || status == 2);
    QCOMPARE(_system->executionResult(), status);
}

// The direct run with the live sequence diagram asked for but no static diagram: the
// execution ends with status 1 before SystemTest.pl.
void TestQZStNodeSystemTestingRun::executionEndsWhenTheFollowFails()
{
    QZStProject::setModeBatch(true);
    _project->currentConfiguration()->setProperty(QStringLiteral("st_dynfol"), true);
    // Selects the execution bit alone and adds no supervision script, so the run takes the direct
    // way, where the follow comes before SystemTest.pl.
    _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x10);
    scriptNode();
    writeControl(QJsonObject{{"*", QJsonObject{}}});
    StdCapture err(2);
    executeAndWait(_system);
    QVERIFY(calledScripts().isEmpty());
    QCOMPARE(_system->executionResult(), 1);
}

// A supervision script whose build selection is not 0 is not run: SystemTest.pl deploys
// directly.
void TestQZStNodeSystemTestingRun::supervisionScriptLeftOutOfTheBuild()
{
    QZStNodeTestScript* zsv = supervisionNode();
    // The node and its file exist, so the state is the one thing that keeps the script from
    // running; without this line the case equals executionThroughTheSupervisionScript().
    zsv->setState(QZStNode::NoBuild);
    writeControl(QJsonObject{{"*", QJsonObject{}}});
    _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x10);
    executeAndWait(_system);
    QVERIFY2(calledScripts() == QStringList{"SystemTest:System"}, qPrintable(_studio->consoleText()));
}

// A direct run followed live: SystemTest.pl starts the tester occurrence, its trace records
// reach the sequence diagram through the host's channel while the run goes on, the verdict is
// ok, and the trace file goes to the tester as ZDF and stays with the node as DUM.
void TestQZStNodeSystemTestingRun::directRunStreamsToTheSequenceDiagram()
{
    _studio->installRecordingViewers();
    QZStConfiguration* c = _project->currentConfiguration();
    c->setProperty(QStringLiteral("st_dynfol"), true);
    c->setProperty(QStringLiteral("executionFlag"), 0x10);
    c->setProperty(QStringLiteral("outdir"), QStringLiteral("out"));
    QVERIFY(QDir(_projectDir).mkpath(QStringLiteral("out")));
    // A small Perl program takes the place of the built tester "client" in the output directory.
    // It connects to the host and port given in GRAVIK_RDV, names itself with its occurrence id
    // and sends one trace record.
    QFile program(_projectDir + QStringLiteral("/out/client"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("#!/usr/bin/perl\nuse IO::Socket::INET;\nmy ($h, $p) = split /:/, $ENV{GRAVIK_RDV};\n"
                  "my $s = IO::Socket::INET->new(PeerAddr => $h, PeerPort => $p) or die;\n$s->autoflush(1);\n"
                  "print $s \"HELLO client#$ENV{GRAVIK_OCC_ID}\\nTRACE hello\\n\";\nexit 0;\n");
    program.close();
    // A newly written file has no execute permission, and the deployment could not start it.
    QVERIFY(program.setPermissions(program.permissions() | QFileDevice::ExeOwner));
    QZStNodeSystemTestingScript* s = scriptNode();
    QZStNodeVirtualTester* client = s->getVT(QStringLiteral("client"));
    // The live follow needs a static diagram name; without it the execution would end with status
    // 1 before the tester starts.
    client->addOutFileName(QStringLiteral("ZSD"), QStringLiteral("./client.zsd"));
    // One row deploys one occurrence of the tester on the local machine. The list holds the raw
    // pointer and the test does not delete the row.
    auto* row = new QZStDeploymentData;
    row->vtNodeName = QStringLiteral("client");
    row->instance = QStringLiteral("client");
    row->number = 1;
    row->hostIp = QStringLiteral("127.0.0.1");
    _system->deploymentList().append(row);
    _studio->window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(_studio->window()));

    executeAndWait(_system);
    TestStudioViewer* tracer = _studio->recordingViewer(QStringLiteral("Tracer"));
    QCOMPARE(tracer->windows.size(), 1);
    QVERIFY(tracer->windows.first());
    const QStringList seen = tracer->windows.first()->calls();
    // Joins both ends of the path: the program sent "TRACE hello" as client#0, and the window
    // received it as "client#0 hello".
    QVERIFY2(seen.join(QLatin1Char('|')).contains(QStringLiteral("client#0 hello")), qPrintable(seen.join(QLatin1Char('|'))));
    QVERIFY2(_system->executionResult() == 0, qPrintable(_studio->consoleText()));
    QStringList zdf;
    client->outFileNames(QStringLiteral("ZDF"), zdf);
    QCOMPARE(zdf.size(), 1);
    QVERIFY(zdf.first().endsWith(QLatin1String("/System.zdf")) && QFile::exists(zdf.first()));
    QStringList kept;
    QStringList handed;
    _system->outFileNames(QStringLiteral("DUM"), kept);
    _system->outFileNames(QStringLiteral("ZTA"), handed);
    // Kept beside the trace: the run's result files, recorded for Clean and for nothing else.
    const QString base = zdf.first().chopped(4);
    QCOMPARE(kept, QStringList({base + QStringLiteral(".zri"), base + QStringLiteral(".ztc")}) + zdf);
    QVERIFY(handed.isEmpty());
    QStringList results;
    _system->outFileNames(QStringLiteral("ZRI"), results);
    _system->outFileNames(QStringLiteral("ZTC"), results);
    QVERIFY(results.isEmpty());
}

// The script node or the supervision node gone when its end is reported: a console line,
// status 1, the chain ends.
void TestQZStNodeSystemTestingRun::slotsWithTheirNodeGone_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("text");
    QTest::newRow("analysis") << QByteArray("zsyAnalyseTerminated") << "System: the system-testing script node is gone";
    QTest::newRow("supervision") << QByteArray("zsvExecutionTerminated") << "System: the supervision script node is gone";
}

// Calls the slots by name without a build or execution before them. No script or supervision node
// was ever added, so the lookup inside the slot finds none, as it would after a deletion.
void TestQZStNodeSystemTestingRun::slotsWithTheirNodeGone()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, text);
    QSignalSpy finished(_system, &QZStNode::buildExecuteFinished);
    // The node lives in the test's thread, so the slot runs at once and the checks below need no
    // waiting.
    QVERIFY(QMetaObject::invokeMethod(_system, slot.constData()));
    QVERIFY2(_studio->consoleText().contains(text), qPrintable(_studio->consoleText()));
    QCOMPARE(_system->executionResult(), 1);
    QCOMPARE(finished.count(), 1);
    QVERIFY(calledScripts().isEmpty());
}

// The installation's own scripts, no stand-in: the build analyses the script, gcc builds both
// testers and the deployment runs directly; then the same deployment runs through its
// generated supervision script and the post-processing of its results. Both give the same
// verdict, and the supervised run's trace file goes to the testers.
void TestQZStNodeSystemTestingRun::directAndSupervisedRunsGiveTheSameVerdict_data()
{
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("status");
    // The script calls api_add(2, 3), which returns 5: "== 5" holds and the run ends with 0, while
    // "== 6" fails and both ways of running must report the same non-zero status.
    QTest::newRow("passing") << QByteArray("5") << 0;
    QTest::newRow("failing call") << QByteArray("6") << 6;
}

void TestQZStNodeSystemTestingRun::directAndSupervisedRunsGiveTheSameVerdict()
{
    QFETCH(QByteArray, expected);
    QFETCH(int, status);
    QFile api(_projectDir + QStringLiteral("/api.h"));
    QVERIFY(api.open(QIODevice::WriteOnly));
    api.write("static int api_add(int a, int b) { return a + b; }\n");
    api.close();
    writeScript("INCLUDE \"api.h\"\nINSTANCE client, server\nSCENARIO meet\n  INSTANCE client\n    CALL api_add(2, 3) == "
                + expected + "\n    RENDEZVOUS up\n  END\n  INSTANCE server\n    RENDEZVOUS up\n  END\nEND\n");
    QZStConfiguration* c = _project->currentConfiguration();
    c->setProperty(QStringLiteral("executionFlag"), 0x3F);
    c->setProperty(QStringLiteral("intdir"), QStringLiteral("out"));
    c->setProperty(QStringLiteral("outdir"), QStringLiteral("out"));
    QVERIFY(QDir(_projectDir).mkpath(QStringLiteral("out")));
    QZStNodeSystemTestingScript* s = scriptNode();
    s->appendVT(QStringLiteral("server"));
    int occurrence = 0;
    for (const char* name : {"client", "server"}) {
        // The tester and its deployment row carry the same instance name; occurrence ids are
        // counted up, 0 for the client and 1 for the server.
        s->getVT(QString::fromLatin1(name))->instance = QString::fromLatin1(name);
        auto* row = new QZStDeploymentData;
        row->vtNodeName = row->instance = QString::fromLatin1(name);
        row->number = 1;
        row->occId = occurrence++;
        row->hostIp = QStringLiteral("127.0.0.1");
        _system->deploymentList().append(row);
    }
    QZStRDVMemberList meeting;
    // "up" is expected to be reached by 2 members, the client and the server. The trace line
    // checked at the end carries the same number.
    meeting.append(QZStRDVMemberPtr::create(QStringLiteral("up"), 2));
    _system->setRdvList(meeting);

    QSignalSpy built(_system, &QZStNode::buildExecuteFinished);
    _system->build();
    // The long limit covers an analysis, two compiler runs and the deployment, all done by real
    // programs.
    QTRY_COMPARE_WITH_TIMEOUT(built.count(), 1, 60000);
    QVERIFY2(_system->executionResult() == status, qPrintable(_studio->consoleText()));
    for (const char* name : {"client", "server"})
        QVERIFY2(QFileInfo(_projectDir + QStringLiteral("/out/") + QLatin1String(name)).isExecutable(), qPrintable(_studio->consoleText()));

    // The answer must be prepared before deploymentScript(), whose modal dialog blocks until it is
    // closed. The name typed, "sup", returns in the names of the result files, sup.zri and
    // sup.zdf.
    ModalAnswer answer(ModalAnswer::inputText(QStringLiteral("sup")));
    _system->deploymentScript();
    QVERIFY(answer.answered());
    // From here on the system node has a supervision script, so the next execution goes through it
    // instead of deploying directly.
    QVERIFY2(_system->zsvNode(), qPrintable(_studio->consoleText()));
    executeAndWait(_system, 60000);
    QVERIFY2(_system->executionResult() == status, qPrintable(_studio->consoleText()));
    QStringList results;
    _system->zsvNode()->outFileNames(QStringLiteral("ZRI"), results);
    QCOMPARE(results, QStringList{_projectDir + QStringLiteral("/out/sup.zri")});
    QStringList zdf;
    s->getVT(QStringLiteral("server"))->outFileNames(QStringLiteral("ZDF"), zdf);
    const QString supervised = _projectDir + QStringLiteral("/out/sup.zdf");
    // Asks for presence and not equality, since the direct run before may have left its own trace
    // in the tester's list.
    QVERIFY2(zdf.contains(supervised), qPrintable(zdf.join(QLatin1Char(' '))));
    QFile trace(supervised);
    QVERIFY(trace.open(QIODevice::ReadOnly));
    QVERIFY(trace.readAll().contains("RDV up 2\n"));
    QCOMPARE(c->property(QStringLiteral("executionFlag")).toInt(), 0x3F);
}

// The class has Q_OBJECT in a .cpp file, so its moc output is included here, after the class
// definition it depends on.
QTEST_MAIN(TestQZStNodeSystemTestingRun)
#include "tst_qzstnodesystemtestingrun.moc"
