// The execution chain of a node over real Perl children, the rebuild question, cleaning inside
// the project directory, and stopping a running script through the installation's stop script.

#include "modalanswer.h"
#include "qzprocess.h"
#include "qzstconfiguration.h"
#include "qzstoutputwidget.h"
#include "qzstproject.h"
#include "qzsttestnode.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace {

// What the nodes of one test did, in order.
QStringList events;

} // namespace

// A node whose build runs `buildScript` and whose own execution step runs `execScript`
// ("Echo.pl", so that the calls tell build from execution) or, without one, ends with
// `execResult` when that is not negative.
class ExecNode : public QZStTestNode
{
public:
    // Tests that need a fixed order pass the previous sibling as `after`, so that the children
    // stand in the order in which they were created.
    ExecNode(const QString& name, QZStData* parent, const QString& execScript = QString(), QZStData* after = nullptr)
        : QZStTestNode(name, parent, after), _execScript(execScript)
    {
    }
    // Answers isNodeExecutable() for this node. A test clears it to get a child that is entered
    // even in a state that would otherwise be skipped.
    bool executable = true;
    int execResult = -1;
    // Opens the inherited _debug to the tests, which read it while a script runs and again after
    // the chain to see when the flag is set and reset.
    bool debugFlag() const { return _debug; }
    bool isNodeExecutable() override { return executable; }
    // Calls the base handler by its qualified name, so the merge of a child's status into this
    // node can be tried alone, without a chain and without a "leave" entry in the events.
    void mergeExecutedChild(QZStNode* child) { QZStNode::executeChildFinishEvent(child); }

protected:
    // The entry is recorded before the base handler runs, so whatever the base sets off for the
    // child comes later in the list.
    void executeChildStartEvent(QZStNode* child) override
    {
        events << QStringLiteral("enter %1").arg(child->name());
        QZStNode::executeChildStartEvent(child);
    }
    void executeChildFinishEvent(QZStNode* child) override
    {
        events << QStringLiteral("leave %1").arg(child->name());
        QZStNode::executeChildFinishEvent(child);
    }
    // The node's own step. Each path ends in abortBuildExecute(), either at once or when the
    // script terminates; here that call is the normal end of the step, and the waiting parent goes
    // on only after it. Without a script the step is over before this method returns, which lets
    // several tests check their results without an event loop.
    void executeAfterChildren(bool debug) override
    {
        events << QStringLiteral("run %1%2").arg(name(), debug ? QStringLiteral(" debug") : QString());
        if (_execScript.isEmpty()) {
            if (execResult >= 0)
                setExecutionResult(execResult);
            abortBuildExecute();
            return;
        }
        QTextStream stream;
        // Without an environment file the script is not started. The step still has to be ended
        // with a failure status, or the chain would wait for a script that never runs.
        if (!createEnvironmentFile(stream)) {
            setExecutionResult(1);
            abortBuildExecute();
            return;
        }
        generateEnv(stream);
        // The handler must disconnect itself, but its connection handle exists only once connect()
        // has returned. Handler and caller therefore share one heap object, which is filled in
        // after the lambda has captured it.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(this, &QZStData::perlScriptTerminated, this, [this, connection] {
            // Disconnected before the step is ended, so that a later script of the same node, for
            // example a build script of the next chain, does not end a step that is not its own.
            QObject::disconnect(*connection);
            abortBuildExecute();
        });
        // Started only after the connection is made, so that even a very early termination reaches
        // the handler.
        executePerlScript(_execScript, directory(), &stream, true, OutputConsole);
    }

private:
    QString _execScript;
};

class TestQZStNodeExecute : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void childrenThenOwnStepInOrder();
    void executionSteps_data();
    void executionSteps();
    void childrenEnteredOrSkipped();
    void childResults_data();
    void childResults();
    void mergeOfExecutedChild_data();
    void mergeOfExecutedChild();
    void debugFlagHandedOn();
    void backgroundChildIsLeftRunning();
    void backgroundNodePrintsDoneAtItsEnd();
    void rebuildQuestion_data();
    void rebuildQuestion();
    void secondChainIsRefused();
    void manyProcesslessChildren();

    void cleanCurrentConfigurationOnly();
    void cleanStaysInsideProject_data();
    void cleanStaysInsideProject();
    void cleanWithoutProject();
    void cleanKeepsTheProjectsFiles();

    void stopDuringBuild();
    void stopDuringExecutionEndsTheChain();
    void secondStopIsIgnored();
    void scriptEndedByTheStopScript();
    void stopScriptOutlivingItsScript();
    void stopScriptCannotStart();

private:
    void waitFinished(QZStNode* n, int count = 1);
    void waitRunning(QZStNode* n);
    QString projectPath(const QString& name) const { return _projectDir + QLatin1Char('/') + name; }
    QStringList environmentFiles() const;
    static void addExecSteps(QZStNode* parent, const QStringList& names);

    // Canonical path of the directory beside the project, set anew by init() for each test and
    // each data row.
    QString _outsideDir;
};

void TestQZStNodeExecute::init()
{
    // The list is global to the file, so without this the entries of the previous test or data row
    // would stand in front of the new ones.
    events.clear();
    openProject(QStringLiteral("project"));
    // A second configuration beside the current one, needed to show that cleaning leaves the
    // records of the other alone.
    _project->addConfiguration(QStringLiteral("Release"));
    // Selects program execution for the whole project. The nodes of most tests set no flag of
    // their own, and without this bit execute() would end with the message that no step is
    // selected.
    _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x10);
    // Beside the project, a directory that no clean may touch.
    QVERIFY(QDir().mkpath(_dir->filePath(QStringLiteral("outside"))));
    // canonicalPath() gives an empty string for a directory that does not exist, so it is taken
    // only after mkpath() has succeeded.
    _outsideDir = QDir(_dir->filePath(QStringLiteral("outside"))).canonicalPath();
    QFile canary(_outsideDir + QStringLiteral("/canary.txt"));
    QVERIFY(canary.open(QIODevice::WriteOnly));
    canary.write("alive\n");
    canary.close();
}

void TestQZStNodeExecute::cleanup()
{
    closeProject();
    // Batch mode is a static setting that outlives the project. It is reset here and not in the
    // test that sets it, because a failing check leaves a test function early.
    QZStProject::setModeBatch(false);
    // Checked after each test, not only those about cleaning, so that any deletion outside the
    // project shows up at the test that caused it.
    QVERIFY(QFile::exists(_outsideDir + QStringLiteral("/canary.txt")));
}

void TestQZStNodeExecute::waitFinished(QZStNode* n, int count)
{
    QSignalSpy finished(n, &QZStNode::buildExecuteFinished);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count() >= count || !n->isInChain(), true, 10000);
}

// Until the node's script runs and has recorded its call.
void TestQZStNodeExecute::waitRunning(QZStNode* n)
{
    // Status 3 means that the script is running. It is set at the start of the process, before the
    // script has had time to write its record, hence the second wait.
    QTRY_COMPARE_WITH_TIMEOUT(n->executionResult(), 3, 10000);
    // Asks for exactly one recorded call of the node, so this helper fits only a node whose first
    // script is running. The filter matches substrings: ":Slow" would also count a node called
    // "Slower".
    QTRY_VERIFY_WITH_TIMEOUT(calledScripts().filter(QLatin1Char(':') + n->name()).size() == 1, 10000);
}

QStringList TestQZStNodeExecute::environmentFiles() const
{
    // Matches by prefix, so it finds the environment file of any node. After a chain has ended,
    // normally or by a stop, the tests expect an empty list.
    return QDir(_projectDir).entryList({QStringLiteral("environment_node*")}, QDir::Files);
}

void TestQZStNodeExecute::addExecSteps(QZStNode* parent, const QStringList& names)
{
    // Each new child is placed behind the one before it; the order of `names` is thus the order in
    // which the walk enters them.
    QZStData* after = nullptr;
    for (const QString& name : names)
        after = new ExecNode(name, parent, QStringLiteral("Echo.pl"), after);
}

void TestQZStNodeExecute::childrenThenOwnStepInOrder()
{
    auto* parent = new ExecNode(QStringLiteral("Parent"), _project, QStringLiteral("Echo.pl"));
    addExecSteps(parent, {"A", "B", "C"});
    QSignalSpy invoked(parent, &QZStNode::buildExecuteInvoked);
    QSignalSpy started(parent, &QZStNode::buildExecuteStarted);
    QSignalSpy finished(parent, &QZStNode::buildExecuteFinished);
    // Text put there in advance, so that the check further down can tell a cleared console from
    // one that was only appended to.
    _studio->console()->append(QStringLiteral("old text"));

    parent->execute();
    QVERIFY(parent->isInChain());
    // execute() has already entered A, but the parent's own start is not signalled while its
    // children are still being worked through.
    QCOMPARE(started.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(calledScripts(), (QStringList{"Echo:A", "Echo:B", "Echo:C", "Echo:Parent"}));
    // Three entries for each child, and only "run" for the parent: as the top of the chain it has
    // no parent that enters or leaves it.
    QCOMPARE(events, (QStringList{"enter A", "run A", "leave A", "enter B", "run B", "leave B", "enter C", "run C",
                                  "leave C", "run Parent"}));
    QCOMPARE(invoked.count(), 1);
    QCOMPARE(started.count(), 1);
    QCOMPARE(parent->executionResult(), 0);
    QVERIFY(!parent->isInChain());
    // The studio is told once for the whole chain, not once for each of the four nodes.
    QCOMPARE(_studio->callCount(QStringLiteral("buildStarting")), 1);
    QVERIFY(_studio->callCount(QStringLiteral("raiseWidget")) >= 1);
    // Cleared at the start; no closing message on this path.
    QVERIFY(!_studio->consoleText().contains(QStringLiteral("old text")));
    QVERIFY(!_studio->consoleText().contains(QStringLiteral("Done")));
    QCOMPARE(QDir::currentPath(), _startDir);
    QVERIFY(environmentFiles().isEmpty());
    for (const QJsonObject& c : calls())
        QCOMPARE(c.value(QStringLiteral("load")).toString(), QStringLiteral("ok"));
}

void TestQZStNodeExecute::executionSteps_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("runs");
    // Only the bits 0x10 and 0x20 select a step. 0x0F & 0x30 is 0, so nothing runs although the
    // flag is not zero.
    QTest::newRow("none") << 0x0F << false;
    QTest::newRow("program execution") << 0x10 << true;
    QTest::newRow("report generation") << 0x20 << true;
    // 0x130 is 0x100 + 0x20 + 0x10. The additional bit must not hide the two step bits: 0x130 &
    // 0x30 is still 0x30.
    QTest::newRow("both and debug") << 0x130 << true;
}

void TestQZStNodeExecute::executionSteps()
{
    QFETCH(int, flag);
    QFETCH(bool, runs);
    auto* n = new ExecNode(QStringLiteral("Node"), _project, QStringLiteral("Echo.pl"));
    addExecSteps(n, {"Child"});
    n->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), flag);
    // A leftover status from an earlier run. If it were still there after execute(), the entry
    // into the chain would not have reset it to 5.
    n->setExecutionResult(6);
    QSignalSpy finished(n, &QZStNode::buildExecuteFinished);

    n->execute();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    const QString message = QStringLiteral("Node: no execution step is selected\n");
    if (runs) {
        QCOMPARE(calledScripts(), (QStringList{"Echo:Child", "Echo:Node"}));
        QVERIFY(!_studio->consoleText().contains(message.trimmed()));
    } else {
        // The child is not run either: without a selected step on the node the walk over its
        // children does not begin.
        QVERIFY(calledScripts().isEmpty());
        QCOMPARE(_studio->consoleText(), message.trimmed());
        // The entry's status stands: nothing ran.
        QCOMPARE(n->executionResult(), 5);
    }
    QCOMPARE(QDir::currentPath(), _startDir);
}

// An executable child in state 1 or 2 is skipped; a child that is not executable is entered
// whatever its state.
void TestQZStNodeExecute::childrenEnteredOrSkipped()
{
    // No node here has a script, so the whole chain is over when execute() returns and the signal
    // can be counted without waiting.
    auto* parent = new ExecNode(QStringLiteral("Parent"), _project);
    QZStData* after = nullptr;
    const QList<QPair<QString, QZStNode::State>> kids{{"Built", QZStNode::Build},
                                                      {"NoBuild", QZStNode::NoBuild},
                                                      {"ReportOnly", QZStNode::ReportOnly},
                                                      {"Source", QZStNode::NoBuild}};
    for (const auto& k : kids) {
        auto* c = new ExecNode(k.first, parent, QString(), after);
        c->setState(k.second);
        // "Source" has the same state as "NoBuild", so the different treatment of the two can only
        // come from isNodeExecutable().
        c->executable = k.first != QLatin1String("Source");
        after = c;
    }
    QSignalSpy finished(parent, &QZStNode::buildExecuteFinished);
    parent->execute();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(events, (QStringList{"enter Built", "run Built", "leave Built", "enter Source", "run Source",
                                  "leave Source", "run Parent"}));
}

void TestQZStNodeExecute::childResults_data()
{
    QTest::addColumn<QJsonObject>("control");
    QTest::addColumn<int>("parentResult");

    // 5 is the status the parent gets on entry. Children that end with 0 do not replace it, so
    // success below leaves it at 5 and not at 0.
    QTest::newRow("all succeed") << QJsonObject() << 5;
    // The exit code itself is not handed up: B ends with 4, counts as a failure, and the parent
    // takes 1. C is still run after it.
    QTest::newRow("a failing child does not stop the walk") << QJsonObject{{"B", QJsonObject{{"exit", 4}}}} << 1;
    QTest::newRow("a killed child is a failure") << QJsonObject{{"B", QJsonObject{{"signal", "KILL"}}}} << 1;
}

// The parent's own step runs nothing: the status it ends with is what its children left.
void TestQZStNodeExecute::childResults()
{
    QFETCH(QJsonObject, control);
    QFETCH(int, parentResult);
    writeControl(control);
    auto* parent = new ExecNode(QStringLiteral("Parent"), _project);
    addExecSteps(parent, {"A", "B", "C"});
    QSignalSpy finished(parent, &QZStNode::buildExecuteFinished);
    parent->execute();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(calledScripts(), (QStringList{"Echo:A", "Echo:B", "Echo:C"}));
    QCOMPARE(parent->executionResult(), parentResult);
}

void TestQZStNodeExecute::mergeOfExecutedChild_data()
{
    QTest::addColumn<int>("parent");
    QTest::addColumn<int>("child");
    QTest::addColumn<int>("merged");

    // In these rows 0 is success, 1 failure and 6 a verdict. A failure replaces both others, a
    // verdict replaces only success, and a child with 5 or 3 leaves the parent as it is.
    QTest::newRow("build status stays on success") << 0 << 0 << 0;
    QTest::newRow("failure over success") << 0 << 1 << 1;
    QTest::newRow("failure over verdict") << 6 << 1 << 1;
    QTest::newRow("verdict over success") << 0 << 6 << 6;
    QTest::newRow("failure stays over verdict") << 1 << 6 << 1;
    QTest::newRow("other values are not taken") << 0 << 5 << 0;
    QTest::newRow("a running child is not taken") << 0 << 3 << 0;
}

void TestQZStNodeExecute::mergeOfExecutedChild()
{
    QFETCH(int, parent);
    QFETCH(int, child);
    QFETCH(int, merged);
    auto* p = new ExecNode(QStringLiteral("P"), _project);
    auto* c = new ExecNode(QStringLiteral("C"), p);
    // Both statuses are set by hand and no chain is started, so the result depends on nothing but
    // the merge.
    p->setExecutionResult(parent);
    c->setExecutionResult(child);
    p->mergeExecutedChild(c);
    QCOMPARE(p->executionResult(), merged);
}

void TestQZStNodeExecute::debugFlagHandedOn()
{
    // A has to run long enough for its flag to be seen while its script is still under way.
    writeControl(QJsonObject{{"A", QJsonObject{{"sleep", 0.2}}}});
    auto* parent = new ExecNode(QStringLiteral("Parent"), _project);
    addExecSteps(parent, {"A", "B"});
    auto* a = static_cast<ExecNode*>(parent->children().at(0));
    auto* b = static_cast<ExecNode*>(parent->children().at(1));
    QSignalSpy finished(parent, &QZStNode::buildExecuteFinished);

    parent->debug();
    // The flag is handed to a child when the walk enters it, not to all children at the start: A
    // runs already and has it, B has not been reached.
    QVERIFY(a->debugFlag());
    QVERIFY(!b->debugFlag());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(events, (QStringList{"enter A", "run A debug", "leave A", "enter B", "run B debug", "leave B",
                                  "run Parent debug"}));
    // Both flags are gone once the chain has ended, so a later run starts from a clean state.
    QVERIFY(!a->debugFlag());
    QVERIFY(!b->debugFlag());

    // Execute after Debug hands false on.
    events.clear();
    parent->execute();
    // The spy goes on counting from the first run, so the end of the second one is signal number
    // two.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
    QCOMPARE(events.filter(QStringLiteral("debug")), QStringList());
}

// A background child is started and left: the parent goes on at once, its _debug is reset, and
// the parent's chain ends before the child's.
void TestQZStNodeExecute::backgroundChildIsLeftRunning()
{
    // The server must outlast both the client and the parent's own step, or the order of the two
    // ends checked below would say nothing.
    writeControl(QJsonObject{{"Server", QJsonObject{{"sleep", 0.6}}}});
    auto* parent = new ExecNode(QStringLiteral("Parent"), _project, QStringLiteral("Echo.pl"));
    addExecSteps(parent, {"Server", "Client"});
    auto* server = static_cast<ExecNode*>(parent->children().at(0));
    server->setBackground(true);
    QSignalSpy parentEnd(parent, &QZStNode::buildExecuteFinished);
    QSignalSpy serverEnd(server, &QZStNode::buildExecuteFinished);

    parent->debug();
    // The server's script is running when debug() returns, yet its flag is already reset: the
    // parent leaves a background child right after starting it.
    QCOMPARE(server->executionResult(), 3);
    QVERIFY(!server->debugFlag());
    // Only the first four entries are compared. They show that the client is entered without
    // waiting for the server, and what the client adds afterwards is of no interest here.
    QCOMPARE(events.mid(0, 4), (QStringList{"enter Server", "run Server debug", "leave Server", "enter Client"}));
    QTRY_COMPARE_WITH_TIMEOUT(parentEnd.count(), 1, 10000);
    QCOMPARE(serverEnd.count(), 0);
    QVERIFY(server->isInChain());
    // Server and Client run at once: only Client before Parent is certain; on a loaded machine the
    // server's script may record its call after the parent's.
    QTRY_COMPARE_WITH_TIMEOUT(calledScripts().size(), 3, 10000);
    const QStringList calledNodes = calledScripts();
    QVERIFY(calledNodes.contains(QStringLiteral("Echo:Server")));
    QVERIFY(calledNodes.indexOf(QStringLiteral("Echo:Client")) >= 0);
    QVERIFY(calledNodes.indexOf(QStringLiteral("Echo:Client")) < calledNodes.indexOf(QStringLiteral("Echo:Parent")));
    QTRY_COMPARE_WITH_TIMEOUT(serverEnd.count(), 1, 10000);
    QCOMPARE(server->executionResult(), 0);
    QVERIFY(environmentFiles().isEmpty());
}

// Built directly, a background node ends its build early for a waiting parent; the closing
// message waits for the end of its execution.
void TestQZStNodeExecute::backgroundNodePrintsDoneAtItsEnd()
{
    writeControl(QJsonObject{{"Server", QJsonObject{{"sleep", 0.2}}}});
    auto* server = new ExecNode(QStringLiteral("Server"), _project, QStringLiteral("Echo.pl"));
    // The build script and the echo script have different names, so the recorded calls show which
    // phase of the node each one belongs to.
    server->setPerlScriptAfterChild(QStringLiteral("Step.pl"));
    server->setForceRebuild(true);
    server->setBackground(true);
    QSignalSpy finished(server, &QZStNode::buildExecuteFinished);

    server->build();
    // The first signal reports the end of the build. The node is still in its chain at that
    // moment, because its execution follows, and the closing message stays connected.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QVERIFY(server->isInChain());
    QVERIFY(!_studio->consoleText().contains(QStringLiteral("Done")));
    QVERIFY(QZStNode::isDoneConnected());
    // The second signal reports the end of the execution. Only then is "Done" printed as the last
    // line and its connection removed.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
    QCOMPARE(calledScripts(), (QStringList{"Step:Server", "Echo:Server"}));
    QVERIFY(_studio->consoleText().endsWith(QStringLiteral("\nDone")));
    QVERIFY(!QZStNode::isDoneConnected());
}

void TestQZStNodeExecute::rebuildQuestion_data()
{
    QTest::addColumn<bool>("batch");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<int>("execExit");
    QTest::addColumn<QStringList>("calledNodes");
    QTest::addColumn<bool>("done");

    // A rebuild builds and runs the child before it builds the node. The execution that follows
    // walks over the children again, which is why "Echo:Child" appears twice and "Step:Child"
    // once.
    const QStringList rebuilt{"Step:Child", "Echo:Child", "Step:Node", "Echo:Child", "Echo:Node"};
    const QStringList executed{"Echo:Child", "Echo:Node"};
    QTest::newRow("yes: rebuild, then execute") << false << int(QMessageBox::Yes) << false << 0 << rebuilt << true;
    QTest::newRow("yes under debug") << false << int(QMessageBox::Yes) << true << 0 << rebuilt << true;
    // The exit code 3 concerns the execution only. All scripts are still called, but the closing
    // message is left out.
    QTest::newRow("yes, failing execution") << false << int(QMessageBox::Yes) << false << 3 << rebuilt << false;
    // Nothing is built, and since a plain execution prints no closing message, "Done" is not
    // expected although all goes well.
    QTest::newRow("no: the old build runs") << false << int(QMessageBox::No) << false << 0 << executed << false;
    QTest::newRow("cancel") << false << int(QMessageBox::Cancel) << false << 0 << QStringList() << false;
    // In batch mode no dialog may appear, and the node is rebuilt as if the answer were yes. The
    // answer -1 marks that there is none to give.
    QTest::newRow("batch: no question") << true << -1 << false << 0 << rebuilt << true;
}

void TestQZStNodeExecute::rebuildQuestion()
{
    QFETCH(bool, batch);
    QFETCH(int, answer);
    QFETCH(bool, debug);
    QFETCH(int, execExit);
    QFETCH(QStringList, calledNodes);
    QFETCH(bool, done);

    QZStProject::setModeBatch(batch);
    auto* node = new ExecNode(QStringLiteral("Node"), _project, QStringLiteral("Echo.pl"));
    auto* child = new ExecNode(QStringLiteral("Child"), node, QStringLiteral("Echo.pl"));
    auto* grandchild = new ExecNode(QStringLiteral("Grandchild"), child);
    // A node that takes no part in the build. Its mark, set below, shows how far the answer "no"
    // reaches into the subtree.
    grandchild->setState(QZStNode::NoBuild);
    // The Step.pl build scripts of a changed node and child; the Echo.pl run fails as asked.
    for (ExecNode* n : {node, child}) {
        n->setPerlScriptAfterChild(QStringLiteral("Step.pl"));
        n->setForceRebuild(true);
    }
    grandchild->setForceRebuild(true);
    // An output left over from an earlier build. Whether it still exists at the end tells if the
    // node was cleaned before the run.
    QFile old(projectPath(QStringLiteral("old.o")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    node->addOutFileName(QStringLiteral("OBJ"), old.fileName());
    QSignalSpy finished(node, &QZStNode::buildExecuteFinished);
    QSignalSpy cleaned(node, &QZStNode::nodeCleaned);

    // Has to be in place before the chain starts, because the question is asked inside execute()
    // or debug(). In batch mode it stands by with Cancel, so that an unexpected dialog is closed
    // and then noticed through answered().
    ModalAnswer box(ModalAnswer::clickButton(answer >= 0 ? answer : int(QMessageBox::Cancel)));
    // Only the node's execution step fails: its build, which clears the mark, succeeded.
    if (execExit)
        QObject::connect(node, &QZStNode::buildExecuteStarted, node, [this, node, execExit] {
            // The start signal comes for the build as well as for the execution. The control works
            // by node name and would make Step.pl fail too, so it is written only once the mark is
            // gone, which means that the build has succeeded.
            if (!node->forceRebuild())
                writeControl(QJsonObject{{"Node", QJsonObject{{"exit", execExit}}}});
        });
    if (debug)
        node->debug();
    else
        node->execute();
    QCOMPARE(box.answered(), !batch);
    if (!batch) {
        QCOMPARE(box.dialogTitle(), QStringLiteral("Node execution"));
        QCOMPARE(box.dialogText(), QStringLiteral("You have changed settings, compilation flags or source file "
                                                  "content.\nDo you want to rebuild the node?"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!node->isInChain() && finished.count() >= 1, 10000);
    // Leaves time for a surplus script to record its call before the list is compared exactly.
    QTest::qWait(50);
    QCOMPARE(calledScripts(), calledNodes);
    QCOMPARE(_studio->consoleText().contains(QStringLiteral("Done")), done);
    QVERIFY(!QZStNode::isDoneConnected());

    const bool rebuilt = calledNodes.contains(QStringLiteral("Step:Node"));
    // A rebuild deletes the recorded files first.
    QCOMPARE(QFile::exists(old.fileName()), !rebuilt);
    QCOMPARE(cleaned.count(), rebuilt ? 1 : 0);
    if (rebuilt) {
        // The choice between debug and execute has to survive the rebuild that is put in between.
        QCOMPARE(events.contains(QStringLiteral("run Node debug")), debug);
        QCOMPARE(node->executionResult(), execExit ? 1 : 0);
    }
    // With "no" the old build is accepted: the marks of the node and of its child are dropped,
    // while the grandchild, which is not built, keeps its own.
    if (answer == int(QMessageBox::No)) {
        QVERIFY(!node->forceRebuild());
        QVERIFY(!child->forceRebuild());
        QVERIFY(grandchild->forceRebuild());
    }
    // Cancel still reports one end, so whoever waits for the signal is not left waiting. The node
    // stays marked for a rebuild.
    if (answer == int(QMessageBox::Cancel)) {
        QCOMPARE(finished.count(), 1);
        QCOMPARE(node->executionResult(), 5);
        QVERIFY(node->forceRebuild());
    }
    QCOMPARE(QDir::currentPath(), _startDir);
}

void TestQZStNodeExecute::secondChainIsRefused()
{
    // Keeps the chain open while all the calls below are made.
    writeControl(QJsonObject{{"Slow", QJsonObject{{"sleep", 0.3}}}});
    auto* parent = new ExecNode(QStringLiteral("Parent"), _project);
    auto* slow = new ExecNode(QStringLiteral("Slow"), parent, QStringLiteral("Echo.pl"));
    // A recorded output of the running node. It would disappear if one of the two clean() calls
    // were carried out during the chain.
    QFile recorded(projectPath(QStringLiteral("kept.o")));
    QVERIFY(recorded.open(QIODevice::WriteOnly));
    recorded.close();
    slow->addOutFileName(QStringLiteral("OBJ"), recorded.fileName());
    QSignalSpy invoked(parent, &QZStNode::buildExecuteInvoked);
    QSignalSpy finished(parent, &QZStNode::buildExecuteFinished);

    parent->execute();
    QVERIFY(parent->isInChain());
    parent->execute();
    parent->debug();
    parent->build();
    slow->execute(); // inside the running chain
    slow->clean();
    parent->clean();
    // A refused call sends no signal of its own; only the first execute() is counted.
    QCOMPARE(invoked.count(), 1);
    QVERIFY(QFile::exists(recorded.fileName()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // A refused call must not be kept for later either. The pause would let a delayed second chain
    // show itself.
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(calledScripts(), QStringList{"Echo:Slow"});
}

// Children that end without a process, and background children, resume the walk without
// deepening the stack.
void TestQZStNodeExecute::manyProcesslessChildren()
{
    // Plain nodes and not ExecNode objects, so nothing is written to the events for the 20000
    // children.
    auto* group = new QZStTestNode(QStringLiteral("Group"), _project);
    QZStData* after = nullptr;
    // So many children that a walk which resumed itself by a nested call for each of them would
    // exhaust the stack.
    for (int i = 0; i < 20000; ++i) {
        auto* n = new QZStTestNode(QStringLiteral("N%1").arg(i), group, after);
        // Even numbers are ordinary children and odd ones run in the background, so both ways of
        // resuming the walk alternate. The last child, N19999, is a background one.
        n->setBackground(i % 2);
        after = n;
    }
    QSignalSpy finished(group, &QZStNode::buildExecuteFinished);
    QSignalSpy lastEnd(group->children().last(), &QZStNode::buildExecuteFinished);
    // Silences Qt's messages during the large run. The lambda captures nothing because a message
    // handler is a plain function pointer. The old handler is put back before the checks.
    QtMessageHandler old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    group->execute();
    qInstallMessageHandler(old);
    // No process is involved, so the group and even its last background child have ended when
    // execute() returns.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(lastEnd.count(), 1);
    QVERIFY(!group->isInChain());
    QCOMPARE(QDir::currentPath(), _startDir);
}

void TestQZStNodeExecute::cleanCurrentConfigurationOnly()
{
    auto* group = new ExecNode(QStringLiteral("Group"), _project);
    auto* a = new ExecNode(QStringLiteral("A"), group);
    auto* b = new ExecNode(QStringLiteral("B"), a);
    auto makeFile = [this](const QString& name) {
        QFile f(projectPath(name));
        // QVERIFY returns without a value and cannot be used in a lambda that returns a string, so
        // a failure is reported as an empty name.
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        return f.fileName();
    };
    for (ExecNode* n : {group, a, b}) {
        // Output files are recorded for the configuration that is current at the time. Debug is
        // chosen last and so remains current, which makes it the one that clean() works on.
        n->setCurrentConfiguration(QStringLiteral("Release"));
        n->addOutFileName(QStringLiteral("OBJ"), makeFile(n->name() + QStringLiteral("-release.o")));
        n->setCurrentConfiguration(QStringLiteral("Debug"));
        n->addOutFileName(QStringLiteral("OBJ"), makeFile(n->name() + QStringLiteral("-debug.o")));
        n->addOutFileName(QStringLiteral("DUM"), makeFile(n->name() + QStringLiteral("-dummy")));
        // Success and "not modified" are set beforehand, so that the status 5 and the modified
        // mark found after cleaning must come from clean().
        n->setExecutionResult(0);
        n->setModified(false);
    }
    QStringList order;
    for (ExecNode* n : {group, a, b})
        connect(n, &QZStNode::nodeCleaned, this, [&order, n] { order << n->name(); });
    QSignalSpy invoked(group, &QZStNode::buildExecuteInvoked);
    QSignalSpy finished(group, &QZStNode::buildExecuteFinished);

    group->clean();
    // Children are cleaned before their parent, from the deepest upwards, while the console shows
    // a single message for the node on which clean() was called.
    QCOMPARE(order, (QStringList{"B", "A", "Group"}));
    QCOMPARE(_studio->consoleText(), QStringLiteral("Group: Cleaning..."));
    // Cleaning is not a chain: it is complete on return and sends neither of the two chain
    // signals.
    QCOMPARE(invoked.count() + finished.count(), 0);
    QVERIFY(calledScripts().isEmpty());
    for (ExecNode* n : {group, a, b}) {
        QVERIFY(!QFile::exists(projectPath(n->name() + QStringLiteral("-debug.o"))));
        QVERIFY(!QFile::exists(projectPath(n->name() + QStringLiteral("-dummy"))));
        QVERIFY(QFile::exists(projectPath(n->name() + QStringLiteral("-release.o"))));
        QCOMPARE(n->executionResult(), 5);
        QVERIFY(n->isModified());
        QVERIFY(!n->outFileNameContains(QStringLiteral("OBJ")));
        QStringList files;
        n->listOutFileNames(files);
        QVERIFY(files.isEmpty());
    }
    // The other configuration keeps its records.
    group->setCurrentConfiguration(QStringLiteral("Release"));
    // Only the group was switched, yet A and B are expected to answer with their Release records
    // as well: the choice reaches the whole subtree.
    for (ExecNode* n : {group, a, b}) {
        QStringList files;
        n->outFileNames(QStringLiteral("OBJ"), files);
        QVERIFY(!files.isEmpty());
        QCOMPARE(files.first(), projectPath(n->name() + QStringLiteral("-release.o")));
    }
}

void TestQZStNodeExecute::cleanStaysInsideProject_data()
{
    QTest::addColumn<QString>("recorded");
    // Names in both lists are relative to the project directory, so "../outside/canary.txt" is the
    // file beside it.
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<QStringList>("kept");

    // Paths as a script log or a project file may give them, relative to the project.
    QTest::newRow("file inside") << "./inside.o" << QStringList{"inside.o"} << QStringList{"sub/deep.o"};
    QTest::newRow("directory inside") << "./sub" << QStringList{"sub", "sub/deep.o"} << QStringList{"inside.o"};
    // The directory is deleted with its content, but "out" is removed as a link and not entered,
    // so the canary behind it survives.
    QTest::newRow("directory holding a link out") << "./escape" << QStringList{"escape", "escape/out"}
                                                  << QStringList{"../outside/canary.txt"};
    QTest::newRow("the project directory") << "." << QStringList() << QStringList{"inside.o", "sub/deep.o"};
    // Names the project directory without looking like it; a comparison of the bare text would
    // take it for something below "sub".
    QTest::newRow("the project directory, spelled long") << "./sub/.." << QStringList()
                                                         << QStringList{"inside.o", "sub"};
    // The parent directory holds both the project and the directory beside it, so deleting it
    // would take everything.
    QTest::newRow("an ancestor") << ".." << QStringList() << QStringList{"inside.o", "../outside/canary.txt"};
    QTest::newRow("the directory beside") << "../outside" << QStringList() << QStringList{"../outside/canary.txt"};
    QTest::newRow("a file beside") << "../outside/canary.txt" << QStringList()
                                   << QStringList{"../outside/canary.txt"};
    QTest::newRow("a link to the directory beside") << "./link" << QStringList{"link"}
                                                    << QStringList{"../outside/canary.txt"};
    // The path begins inside the project but leads to the canary outside. It is refused as a
    // whole, and the link on the way stays too.
    QTest::newRow("through the link") << "./link/canary.txt" << QStringList() << QStringList{"link"};
    // The link itself lies inside and may go. Its target is covered by the check of the canary
    // that follows in every row.
    QTest::newRow("a link to the file beside") << "./filelink" << QStringList{"filelink"} << QStringList();
    QTest::newRow("a link to the project") << "./self" << QStringList{"self"} << QStringList{"inside.o"};
    // The detour over the link ends inside the project again, so the file is deleted, and the link
    // it was reached through is left alone.
    QTest::newRow("through a link to the project") << "./self/inside.o" << QStringList{"inside.o"}
                                                   << QStringList{"self"};
}

// Clean never removes anything outside the project directory, nor the directory itself, and
// links lead no deletion out of it.
void TestQZStNodeExecute::cleanStaysInsideProject()
{
    QFETCH(QString, recorded);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, kept);

    QVERIFY(QDir(_projectDir).mkpath(QStringLiteral("sub")));
    QVERIFY(QDir(_projectDir).mkpath(QStringLiteral("escape")));
    for (const char* name : {"inside.o", "sub/deep.o"}) {
        QFile f(projectPath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString canary = _outsideDir + QStringLiteral("/canary.txt");
    // The first argument is the target and the second the new link. "escape/out" needs its
    // directory, which was made above.
    QVERIFY(QFile::link(_outsideDir, projectPath(QStringLiteral("link"))));
    QVERIFY(QFile::link(_outsideDir, projectPath(QStringLiteral("escape/out"))));
    QVERIFY(QFile::link(canary, projectPath(QStringLiteral("filelink"))));
    QVERIFY(QFile::link(_projectDir, projectPath(QStringLiteral("self"))));

    auto* node = new ExecNode(QStringLiteral("Node"), _project);
    node->setOutFileNames(node->outFileNameKey(QStringLiteral("OBJ")), {recorded});
    node->clean();

    auto exists = [this](const QString& name) {
        // exists() follows a link and is false when the target is gone. Asking for the link as
        // well keeps a dangling one from passing as deleted.
        const QFileInfo fi(projectPath(name));
        return fi.exists() || fi.isSymLink();
    };
    for (const QString& name : gone)
        QVERIFY2(!exists(name), qPrintable(name));
    for (const QString& name : kept)
        QVERIFY2(exists(name), qPrintable(name));
    QVERIFY(QFile::exists(canary));
    QVERIFY(QDir(_projectDir).exists());
    // The record goes whether the file was deleted or kept.
    QVERIFY(!node->outFileNameContains(QStringLiteral("OBJ")));
}

// Without a project the node's directory, the current one, is the boundary.
void TestQZStNodeExecute::cleanWithoutProject()
{
    // Has to come before clean(): the relative entries below and the boundary itself both depend
    // on the current directory.
    QVERIFY(QDir::setCurrent(_projectDir));
    QFile inside(projectPath(QStringLiteral("lone.o")));
    QVERIFY(inside.open(QIODevice::WriteOnly));
    inside.close();
    QZStTestNode lone(QStringLiteral("Lone"), nullptr);
    // One entry inside the boundary and three that must be refused: a relative path out, an
    // absolute path out, and the boundary directory itself.
    lone.setOutFileNames(lone.outFileNameKey(QStringLiteral("OBJ")),
                         {QStringLiteral("lone.o"), QStringLiteral("../outside"), _outsideDir + "/canary.txt",
                          QStringLiteral(".")});
    lone.clean();
    QVERIFY(!inside.exists());
    QVERIFY(QFile::exists(_outsideDir + QStringLiteral("/canary.txt")));
    QVERIFY(QDir(_projectDir).exists());
    // The refused entries are dropped from the record together with the deleted one.
    QVERIFY(lone.outFileNameMap().isEmpty());
}

// A recorded path that the project lists as one of its files stays.
void TestQZStNodeExecute::cleanKeepsTheProjectsFiles()
{
    QVERIFY(QDir(_projectDir).mkpath(QStringLiteral("src")));
    for (const char* name : {"src/main.c", "main.o"}) {
        QFile f(projectPath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // addFile() is given the path relative to the project, whereas the output record below holds
    // the absolute path of the same file. The two have to be recognised as one.
    QVERIFY(_project->addFile(_project->determineRelativePathFile(projectPath(QStringLiteral("src/main.c")))));
    auto* node = new ExecNode(QStringLiteral("Node"), _project);
    node->addOutFileName(QStringLiteral("OBJ"),
                         {projectPath(QStringLiteral("src/main.c")), projectPath(QStringLiteral("main.o"))});
    node->clean();
    // Membership in the project decides, not the kind of record: both files are recorded as
    // objects, but only the one that the project does not list is deleted.
    QVERIFY(QFile::exists(projectPath(QStringLiteral("src/main.c"))));
    QVERIFY(!QFile::exists(projectPath(QStringLiteral("main.o"))));
    QVERIFY(node->outFileNameMap().isEmpty());
}

namespace {

// True while `pid` names a live process (a zombie counts as ended).
bool processAlive(qint64 pid)
{
    // Signal 0 delivers nothing and only checks that the process exists. An error other than
    // ESRCH, such as a missing permission, still means that there is one.
    if (::kill(pid_t(pid), 0) != 0)
        return errno != ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // The process may end between the two looks; its entry is then gone and it counts as ended.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The state follows the command name, which stands in parentheses and may itself contain
    // spaces or a ')', so the last one is searched. In "123 (sh) Z 1" it is at index 7, and the
    // state is at 7 + 2 = 9.
    const int close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) != "Z";
}

} // namespace

// Stop during a build: "Stop.pl" runs with the environment file, the pid and the node's script,
// then the script and its own child end, the statuses become 2, no later child runs, no
// environment file is left and no "Done" is printed.
void TestQZStNodeExecute::stopDuringBuild()
{
    const QString pidFile = projectPath(QStringLiteral("grandchild.pid"));
    // The shell writes its pid to a temporary name and renames the file, so the test cannot read a
    // half-written number. With exec the sleep takes over the shell's process, and the recorded
    // pid is that of the sleeping program.
    writeControl(QJsonObject{
        {"Slow", QJsonObject{{"run", QJsonObject{{"program", "/bin/sh"},
                                                 {"args", QJsonArray{"-c", "echo $$ > grandchild.pid.part && "
                                                                           "mv grandchild.pid.part grandchild.pid "
                                                                           "&& exec sleep 60"}}}}}}});
    auto* parent = new ExecNode(QStringLiteral("Parent"), _project);
    parent->setPerlScriptAfterChild(QStringLiteral("Step.pl"));
    parent->setForceRebuild(true);
    QZStData* after = nullptr;
    for (const char* name : {"Slow", "Later"}) {
        auto* n = new ExecNode(name, parent, QString(), after);
        n->setPerlScriptAfterChild(QStringLiteral("Step.pl"));
        n->setForceRebuild(true);
        after = n;
    }
    auto* slow = parent->children().first();
    QSignalSpy finished(parent, &QZStNode::buildExecuteFinished);

    parent->build();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 10000);
    QFile f(pidFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const qint64 grandchild = f.readAll().trimmed().toLongLong();
    QVERIFY(grandchild > 0);
    QVERIFY(processAlive(grandchild));
    // Read while the script runs, because the name is needed for the comparison of the arguments
    // after the file itself has been removed.
    const QString envFile = slow->environmentFileName();
    QVERIFY(QFile::exists(envFile));
    // Makes sure that the build script has recorded its call first; the checks below rely on call
    // 0 being the build script and call 1 the stop script.
    waitRunning(slow);

    // Stop is called on the top of the chain and finds its way to the child whose script is
    // running.
    parent->stop();
    QVERIFY(slow->isStopping());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QVERIFY(!slow->isStopping());
    QCOMPARE(slow->executionResult(), 2);
    QCOMPARE(parent->executionResult(), 2);
    // Neither "Step:Later" nor "Step:Parent" may follow: the stop ends the waiting builds as well.
    QCOMPARE(calledScripts(), (QStringList{"Step:Slow", "Stop:Slow"}));
    const QJsonObject step = calls().at(0);
    const QJsonObject stop = calls().at(1);
    QCOMPARE(stop.value(QStringLiteral("argv")).toArray(),
             (QJsonArray{envFile, QString::number(step.value(QStringLiteral("pid")).toInteger()), "Step.pl"}));
    QCOMPARE(stop.value(QStringLiteral("load")).toString(), QStringLiteral("ok"));
    QCOMPARE(stop.value(QStringLiteral("cwd")).toString(), _projectDir);
    // Polled, since the script's own child may disappear slightly later than the end of the chain
    // is reported.
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(grandchild), 5000);
    QVERIFY(!processAlive(step.value(QStringLiteral("pid")).toInteger()));
    QVERIFY(environmentFiles().isEmpty());
    QVERIFY(!_studio->consoleText().contains(QStringLiteral("Done")));
    QVERIFY(!QZStNode::isDoneConnected());
    QCOMPARE(QDir::currentPath(), _startDir);
}

// Stop in an execution chain ends the whole chain: every waiting node takes 2.
void TestQZStNodeExecute::stopDuringExecutionEndsTheChain()
{
    writeControl(QJsonObject{{"Slow", QJsonObject{{"sleep", 60}}}});
    auto* top = new ExecNode(QStringLiteral("Top"), _project, QStringLiteral("Echo.pl"));
    auto* parent = new ExecNode(QStringLiteral("Parent"), top, QStringLiteral("Echo.pl"));
    // Placed behind Parent, so it would be the next node after Parent's subtree. No pointer is
    // kept, as the test only checks that its script is not called.
    new ExecNode(QStringLiteral("Next"), top, QStringLiteral("Echo.pl"), parent);
    addExecSteps(parent, {"Slow", "Later"});
    auto* slow = parent->children().first();
    QSignalSpy finished(top, &QZStNode::buildExecuteFinished);

    top->execute();
    waitRunning(slow);
    top->stop();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // Later, Parent, Next and Top all have a script of their own, and none of them is called after
    // the stop.
    QCOMPARE(calledScripts(), (QStringList{"Echo:Slow", "Stop:Slow"}));
    // The stop script is told the script that runs, also when the node has no build script.
    QCOMPARE(calls().at(1).value(QStringLiteral("argv")).toArray().last().toString(), QStringLiteral("Echo.pl"));
    QCOMPARE(slow->executionResult(), 2);
    QCOMPARE(parent->executionResult(), 2);
    QCOMPARE(top->executionResult(), 2);
    QVERIFY(!top->isInChain() && !parent->isInChain() && !slow->isInChain());
    QVERIFY(environmentFiles().isEmpty());
    QCOMPARE(QDir::currentPath(), _startDir);
}

// A second Stop while the stop script runs is ignored.
void TestQZStNodeExecute::secondStopIsIgnored()
{
    // The inner "stop" entry applies to the stop script: its 0.3 seconds are the time in which the
    // further calls of stop() have to fall.
    writeControl(QJsonObject{{"Slow", QJsonObject{{"sleep", 60}, {"stop", QJsonObject{{"sleep", 0.3}}}}}});
    auto* slow = new ExecNode(QStringLiteral("Slow"), _project, QStringLiteral("Echo.pl"));
    QSignalSpy finished(slow, &QZStNode::buildExecuteFinished);
    slow->execute();
    waitRunning(slow);

    slow->stop();
    QTRY_COMPARE_WITH_TIMEOUT(calls().size(), 2, 10000); // the stop script is under way
    QVERIFY(slow->isStopping());
    slow->stop();
    slow->stop();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // Gives a second stop script, had one been started, the time to record its call.
    QTest::qWait(100);
    QCOMPARE(calledScripts(), (QStringList{"Echo:Slow", "Stop:Slow"}));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(slow->executionResult(), 2);
    QVERIFY(!slow->isStopping());
}

// A stop script that ends the script itself: the end is a stop, not a failure.
void TestQZStNodeExecute::scriptEndedByTheStopScript()
{
    writeControl(QJsonObject{{"Slow", QJsonObject{{"sleep", 60}}}});
    auto* parent = new ExecNode(QStringLiteral("Parent"), _project);
    addExecSteps(parent, {"Slow", "Later"});
    auto* slow = parent->children().first();
    QSignalSpy finished(parent, &QZStNode::buildExecuteFinished);
    parent->execute();
    waitRunning(slow);
    // The pid is known only when the script runs, so the control is written a second time, before
    // stop() starts the script that reads the new part.
    const QString pid = QString::number(calls().first().value(QStringLiteral("pid")).toInteger());
    const QJsonObject killScript{{"program", "/bin/kill"}, {"args", QJsonArray{"-KILL", pid}}};
    // After killing the script the stop script lives on for 0.6 seconds. In this interval the node
    // has left its chain but is still stopping.
    const QJsonObject stop{{"run", killScript}, {"sleep", 0.6}};
    writeControl(QJsonObject{{"Slow", QJsonObject{{"sleep", 60}, {"stop", stop}}}});
    slow->stop();
    QTRY_COMPARE_WITH_TIMEOUT(slow->isInChain(), false, 10000);
    QVERIFY(slow->isStopping());
    // A script killed by a signal otherwise counts as a failure with status 1; during a stop the
    // same end gives 2.
    QCOMPARE(slow->executionResult(), 2);
    // Until its stop script ends, the node takes no new chain.
    slow->execute();
    QVERIFY(!slow->isInChain());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(parent->executionResult(), 2);
    QCOMPARE(calledScripts(), (QStringList{"Echo:Slow", "Stop:Slow"}));
    QTRY_VERIFY_WITH_TIMEOUT(!slow->isStopping(), 10000);
}

// The script ends before its stop script does: until the stop script ends no chain enters the
// node's subtree, and its end leaves a later run of the node alone.
void TestQZStNodeExecute::stopScriptOutlivingItsScript()
{
    // Long enough that the stop script starts while the script runs, even on a loaded machine.
    writeControl(QJsonObject{{"Slow", QJsonObject{{"sleep", 1.0}, {"stop", QJsonObject{{"sleep", 3.0}}}}}});
    auto* parent = new ExecNode(QStringLiteral("Parent"), _project);
    addExecSteps(parent, {"Slow"});
    auto* slow = parent->children().first();
    QSignalSpy finished(parent, &QZStNode::buildExecuteFinished);
    parent->execute();
    waitRunning(slow);
    parent->stop();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(calledScripts(), (QStringList{"Echo:Slow", "Stop:Slow"}), 10000);
    QVERIFY(slow->isStopping());
    // The status is 2 although the stop script is still asleep: the end of the script during a
    // stop is enough to settle it.
    QCOMPARE(slow->executionResult(), 2);
    QCOMPARE(parent->executionResult(), 2);

    parent->execute();
    QVERIFY(!parent->isInChain());
    QVERIFY2(_studio->consoleText().contains(QStringLiteral("Parent: not started, the stop script of Slow still runs")),
             qPrintable(_studio->consoleText()));
    // Rebuild is refused in the same way as execute, because the walk would enter the node that is
    // still stopping.
    parent->rebuild();
    QVERIFY(!parent->isInChain());
    QCOMPARE(finished.count(), 1);

    // Four seconds outlast the rest of the stop script's three, so the stop script ends in the
    // middle of this run.
    writeControl(QJsonObject{{"Slow", QJsonObject{{"sleep", 4.0}}}});
    // Started directly on the node, since a chain would be refused. This is the later run that the
    // end of the old stop script must not touch.
    slow->executePerlScript(QStringLiteral("Echo.pl"), slow->directory(), nullptr, true, QZStData::OutputConsole);
    QCOMPARE(slow->executionResult(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(!slow->isStopping(), 10000);
    QTest::qWait(100);
    // Still running after the stop script has ended: the run was neither killed nor marked as
    // stopped, and it goes on to its normal end with 0.
    QCOMPARE(slow->executionResult(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(slow->executionResult(), 0, 10000);
    QCOMPARE(calledScripts(), (QStringList{"Echo:Slow", "Stop:Slow", "Echo:Slow"}));
}

// A stop script that cannot start is reported; the script goes on running.
void TestQZStNodeExecute::stopScriptCannotStart()
{
    writeControl(QJsonObject{{"Slow", QJsonObject{{"sleep", 60}}}});
    auto* slow = new ExecNode(QStringLiteral("Slow"), _project, QStringLiteral("Echo.pl"));
    QSignalSpy finished(slow, &QZStNode::buildExecuteFinished);
    slow->execute();
    waitRunning(slow);

    // Kept so that a working stop is possible at the end; otherwise the script would go on
    // sleeping for its 60 seconds.
    const QStringList perl = _studio->perl;
    _studio->perl = QStringList{_dir->filePath(QStringLiteral("no-such-perl"))};
    slow->stop();
    // Checked without waiting, as the failed start is reported before stop() returns. The node
    // also leaves the stopping state at once, which is what allows another attempt.
    QVERIFY(_studio->consoleText().contains(_studio->perl.first() + QStringLiteral(": unable to start the command")));
    QVERIFY(!slow->isStopping());
    // Time in which a script hit by the failed stop would end; status 3 and no end signal show
    // that it was left alone.
    QTest::qWait(200);
    QCOMPARE(slow->executionResult(), 3);
    QCOMPARE(finished.count(), 0);

    _studio->perl = perl;
    slow->stop();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(slow->executionResult(), 2);
}

QTEST_MAIN(TestQZStNodeExecute)
#include "tst_qzstnodeexecute.moc"
