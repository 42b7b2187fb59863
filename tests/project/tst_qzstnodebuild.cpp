// The build chain of a node over real Perl children: order, merged statuses, stop rules, the
// closing message, the current directory and the refusal of a second chain.

#include "qzprocess.h"
#include "qzstconfiguration.h"
#include "qzstproject.h"
#include "qzsttestnode.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// A node whose build selection, rebuild need and failure rule a test sets.
class BuildNode : public QZStTestNode
{
public:
    // The constructor leaves every node due for a rebuild, so a freshly made tree runs all its
    // steps. The `group` flag only picks the failure rule used in abortBuildOnChildError(), and
    // `after` names the sibling this node follows.
    BuildNode(const QString& name, QZStData* parent, const QString& script = QString(), bool group = false,
              QZStData* after = nullptr)
        : QZStTestNode(name, parent, after), _group(group)
    {
        setPerlScriptAfterChild(script);
        // Without this flag the chain may treat the node as current and skip its script, which is
        // what excludedAndUpToDate() provokes by setting it back to false.
        setForceRebuild(true);
    }
    // A node without script ends its own step with `fixedResult` when it is not negative.
    int fixedResult = -1;
    using QZStNode::buildChildFinishEvent;

protected:
    // With `group` set, only a child that ended with 2 stops the walk. A script that exits with 3
    // is recorded as status 1, so the group goes on to the next child. Without `group` the base
    // class decides.
    bool abortBuildOnChildError(QZStNode* child) override
    {
        return _group ? child->executionResult() == 2 : QZStNode::abortBuildOnChildError(child);
    }
    void buildAfterChildren() override
    {
        // The result has to be in place before the base step runs, because that step carries on
        // from it. Zero counts as a fixed result too; only a negative value leaves the status
        // alone.
        if (fixedResult >= 0)
            setExecutionResult(fixedResult);
        QZStNode::buildAfterChildren();
    }

private:
    bool _group;
};

// Qt Test calls init() and cleanup() around each test function, and again for each data row, so
// every case starts with its own project. The project, the console host and the list of called
// scripts come from the base class.
class TestQZStNodeBuild : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void childrenThenOwnScriptInOrder();
    void stopRules_data();
    void stopRules();
    void mergeOfChildStatus_data();
    void mergeOfChildStatus();
    void ownScriptKeepsChildrenVerdict();
    void excludedAndUpToDate();
    void secondChainIsRefused();
    void runningCommandRefusesAChain();
    void onlyTheFirstOwnerPrintsDone();
    void manyProcesslessChildren();
    void executionFlagRestored_data();
    void executionFlagRestored();
    void withoutConfigurationTheStepFails();

private:
    static void addSteps(QZStNode* parent, const QStringList& names);
};

void TestQZStNodeBuild::init()
{
    openProject();
}

void TestQZStNodeBuild::cleanup()
{
    closeProject();
}

// Children running "Step.pl", in the given tree order.
void TestQZStNodeBuild::addSteps(QZStNode* parent, const QStringList& names)
{
    // Handing the previous node on as `after` places each new child behind the last one, so tree
    // order equals the order of `names`. The order checks of the tests rest on this.
    QZStData* after = nullptr;
    for (const QString& name : names)
        after = new BuildNode(name, parent, QStringLiteral("Step.pl"), false, after);
}

void TestQZStNodeBuild::childrenThenOwnScriptInOrder()
{
    // The parent carries a script of its own, which must run after the scripts of all three
    // children.
    auto* parent = new BuildNode(QStringLiteral("Parent"), _project, QStringLiteral("Step.pl"));
    addSteps(parent, {"A", "B", "C"});
    // Both spies have to exist before the build starts, since they record only signals sent after
    // their creation.
    QSignalSpy started(parent, &QZStNode::buildExecuteStarted);
    QSignalSpy invoked(parent, &QZStNode::buildExecuteInvoked);

    buildAndWait(parent);
    QCOMPARE(calledNodes(), (QStringList{"A", "B", "C", "Parent"}));
    // A chain announces itself once, however many children it walks.
    QCOMPARE(invoked.count(), 1);
    // The own build step, then the execution step that follows a successful build.
    QCOMPARE(started.count(), 2);
    QCOMPARE(parent->executionResult(), 0);
    // Checking the end of the text, not just its presence, also shows that nothing is printed
    // after the closing message.
    QVERIFY(_studio->consoleText().endsWith(QStringLiteral("\nDone")));
    QVERIFY(!QZStNode::isDoneConnected());
    // The current directory belongs to the whole process, so a chain that left it changed would
    // disturb whatever runs next.
    QCOMPARE(QDir::currentPath(), _startDir);
    // A successful step clears the rebuild flag of its node. If one stayed set, the next build
    // would run that script again.
    for (QZStNode* n : parent->children())
        QVERIFY(!n->forceRebuild());
    QVERIFY(!parent->forceRebuild());
}

// The `called` column lists the scripts expected to run. A stop at B means that neither C nor the
// parent's own script starts.
void TestQZStNodeBuild::stopRules_data()
{
    QTest::addColumn<bool>("group");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("called");

    const QStringList all{"A", "B", "C", "Parent"};
    const QStringList upToB{"A", "B"};
    QTest::newRow("plain, failing child") << false << "exit" << upToB;
    QTest::newRow("plain, killed child") << false << "signal" << upToB;
    QTest::newRow("group, failing child goes on") << true << "exit" << all;
}

void TestQZStNodeBuild::stopRules()
{
    QFETCH(bool, group);
    QFETCH(QString, failure);
    QFETCH(QStringList, called);

    // The control entry is either an exit code or a signal name, for example {"B": {"exit": 3}}.
    // Both kinds of failure have to end as status 1.
    const QJsonValue how = failure == "exit" ? QJsonValue(3) : QJsonValue("KILL");
    // The control file must be written before the build, as the scripts look up their behaviour
    // while they run.
    writeControl(QJsonObject{{"B", QJsonObject{{failure, how}}}});
    auto* parent = new BuildNode(QStringLiteral("Parent"), _project, QStringLiteral("Step.pl"), group);
    addSteps(parent, {"A", "B", "C"});

    buildAndWait(parent);
    QCOMPARE(calledNodes(), called);
    // The parent's own script succeeded in the group; the child's failure still stands.
    QCOMPARE(parent->executionResult(), 1);
    // The closing message is kept for a chain that succeeded, so a failed child suppresses it even
    // when the parent's script ran well.
    QVERIFY(!_studio->consoleText().contains(QStringLiteral("Done")));
    QCOMPARE(QDir::currentPath(), _startDir);
}

// The rows describe one ranking. A parent at 1 keeps it, and a parent at 6 keeps it against 0 but
// gives way to 1. In the other rows the child's value is taken over, so 5 with 0 gives 0, and 0
// with 5 gives 5.
void TestQZStNodeBuild::mergeOfChildStatus_data()
{
    QTest::addColumn<int>("parent");
    QTest::addColumn<int>("child");
    QTest::addColumn<int>("merged");

    QTest::newRow("first success") << 5 << 0 << 0;
    QTest::newRow("failure over all") << 6 << 1 << 1;
    QTest::newRow("failure stays") << 1 << 0 << 1;
    QTest::newRow("failure stays over verdict") << 1 << 6 << 1;
    QTest::newRow("verdict over success") << 0 << 6 << 6;
    QTest::newRow("verdict stays") << 6 << 0 << 6;
    QTest::newRow("last value stands") << 0 << 5 << 5;
}

// The merge is called directly, without a chain or a process, so that statuses can be paired
// freely. BuildNode makes the method public for this purpose.
void TestQZStNodeBuild::mergeOfChildStatus()
{
    QFETCH(int, parent);
    QFETCH(int, child);
    QFETCH(int, merged);
    auto* p = new BuildNode(QStringLiteral("P"), _project);
    auto* c = new BuildNode(QStringLiteral("C"), p);
    p->setExecutionResult(parent);
    c->setExecutionResult(child);
    p->buildChildFinishEvent(c);
    QCOMPARE(p->executionResult(), merged);
}

// A bad verdict of a child is not hidden by the parent's script ending with 0.
void TestQZStNodeBuild::ownScriptKeepsChildrenVerdict()
{
    auto* parent = new BuildNode(QStringLiteral("Parent"), _project, QStringLiteral("Step.pl"));
    // This child has no script, so its status comes from `fixedResult` alone and its name never
    // reaches the list of called scripts.
    auto* child = new BuildNode(QStringLiteral("Test"), parent);
    child->fixedResult = 6;

    buildAndWait(parent);
    QCOMPARE(calledNodes(), QStringList{"Parent"});
    // The child's 6 is merged first, and then the parent's script ends with 0. The 0 must not
    // replace the 6, which also keeps the closing message away.
    QCOMPARE(parent->executionResult(), 6);
    QVERIFY(!_studio->consoleText().contains(QStringLiteral("Done")));
}

void TestQZStNodeBuild::excludedAndUpToDate()
{
    auto* parent = new BuildNode(QStringLiteral("Parent"), _project, QStringLiteral("Step.pl"));
    addSteps(parent, {"Excluded", "Current", "Stale"});
    // The index follows the order given to addSteps(): 0 is Excluded, 1 is Current and 2 is Stale.
    // Excluded is passed over silently, while Current gets a message.
    parent->children().at(0)->setState(QZStNode::ReportOnly);
    parent->children().at(1)->setForceRebuild(false);

    buildAndWait(parent);
    QCOMPARE(calledNodes(), (QStringList{"Stale", "Parent"}));
    const QString text = _studio->consoleText();
    QVERIFY(text.contains(QStringLiteral("Current: is up-to-date\n")));
    QVERIFY(!text.contains(QStringLiteral("Excluded")));
    QCOMPARE(parent->executionResult(), 0);

    // The whole tree is up to date now: one message, no script, no "Done", and the status of
    // the last build stays, as for a child found up to date.
    QVERIFY(!parent->mustRebuilt());
    // The 6 is planted in a child to show that an up-to-date parent does not collect child
    // statuses again: its own 0 must survive the next build.
    parent->children().at(1)->setExecutionResult(6);
    buildAndWait(parent);
    // Comparing the whole text proves that the output of the first build was cleared before the
    // message was written.
    QCOMPARE(_studio->consoleText(), QStringLiteral("Parent: is up-to-date"));
    QCOMPARE(parent->executionResult(), 0);
    // The list of called scripts grows over the whole test, so an unchanged size of 2 means that
    // no script ran in the second build.
    QCOMPARE(calledNodes().size(), 2);
    QVERIFY(!QZStNode::isDoneConnected());
    parent->children().at(1)->build();
    QCOMPARE(parent->children().at(1)->executionResult(), 6);

    // Chosen directly while excluded: cleared and raised console, both signals, no message.
    parent->setState(QZStNode::NoBuild);
    // The forced rebuild rules out the up-to-date path, so the silence that follows can only come
    // from the NoBuild state.
    parent->setForceRebuild(true);
    QSignalSpy invoked(parent, &QZStNode::buildExecuteInvoked);
    // The builds above may have raised the console already, so only the difference to this count
    // is checked.
    const int raised = _studio->callCount(QStringLiteral("raiseWidget"));
    buildAndWait(parent);
    QCOMPARE(invoked.count(), 1);
    QCOMPARE(_studio->callCount(QStringLiteral("raiseWidget")), raised + 1);
    QCOMPARE(_studio->consoleText(), QString());
    QCOMPARE(calledNodes().size(), 2);
}

void TestQZStNodeBuild::secondChainIsRefused()
{
    // The half second of sleep keeps the first chain open while the three further requests are
    // made below.
    writeControl(QJsonObject{{"Slow", QJsonObject{{"sleep", 0.5}}}});
    auto* parent = new BuildNode(QStringLiteral("Parent"), _project, QStringLiteral("Step.pl"));
    auto* slow = new BuildNode(QStringLiteral("Slow"), parent, QStringLiteral("Step.pl"));
    QSignalSpy invoked(parent, &QZStNode::buildExecuteInvoked);
    QSignalSpy finished(parent, &QZStNode::buildExecuteFinished);
    QSignalSpy parentRefused(parent, &QZStNode::buildExecuteRefused);
    QSignalSpy slowRefused(slow, &QZStNode::buildExecuteRefused);

    // build() returns while the script is still running, so the requests that follow meet a live
    // chain.
    parent->build();
    QVERIFY(parent->isInChain());
    parent->build();
    parent->rebuild();
    slow->build(); // inside the running chain
    QCOMPARE(invoked.count(), 1);
    // The parent refuses build() and rebuild(), which makes two signals. The request on the child
    // counts for the child alone.
    QCOMPARE(parentRefused.count(), 2);
    QCOMPARE(slowRefused.count(), 1);
    const QString console = _studio->consoleText();
    QVERIFY2(console.contains(QStringLiteral("Parent: not started, a build is running")), qPrintable(console));
    QVERIFY2(console.contains(QStringLiteral("Slow: not started, a build is running")), qPrintable(console));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // The extra wait gives a chain that was queued instead of refused the time to show up as a
    // second finish signal.
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(calledNodes(), (QStringList{"Slow", "Parent"}));
    QCOMPARE(parent->executionResult(), 0);
}

// A node whose command runs outside a chain (a background command) refuses a chain on itself and
// on its ancestors: said with the reason, signalled, the earlier status kept.
void TestQZStNodeBuild::runningCommandRefusesAChain()
{
    writeControl(QJsonObject{{"Cmd", QJsonObject{{"sleep", 0.5}}}});
    auto* parent = new BuildNode(QStringLiteral("Parent"), _project, QStringLiteral("Step.pl"));
    auto* cmd = new BuildNode(QStringLiteral("Cmd"), parent, QStringLiteral("Step.pl"));
    // A known status is set first, so that the check after the refusal can tell whether it was
    // touched.
    parent->setExecutionResult(0);
    QSignalSpy invoked(parent, &QZStNode::buildExecuteInvoked);
    QSignalSpy parentRefused(parent, &QZStNode::buildExecuteRefused);
    QSignalSpy cmdRefused(cmd, &QZStNode::buildExecuteRefused);

    // The script is started directly on the node, so the node is running without being part of a
    // chain.
    cmd->executePerlScript(QStringLiteral("Step.pl"), cmd->directory(), nullptr, true, QZStData::OutputConsole);
    QVERIFY(cmd->isRunning());
    // The parent is idle itself and refuses because of its child, so its message names Cmd. The
    // child's own refusal needs no name.
    parent->execute();
    cmd->build();
    QCOMPARE(invoked.count(), 0);
    QCOMPARE(parentRefused.count(), 1);
    QCOMPARE(cmdRefused.count(), 1);
    QCOMPARE(parent->executionResult(), 0);
    const QString console = _studio->consoleText();
    QVERIFY2(console.contains(QStringLiteral("Parent: not started, the command of Cmd is still running")),
             qPrintable(console));
    QVERIFY2(console.contains(QStringLiteral("Cmd: not started, the command is still running")), qPrintable(console));
    // The process has to end before cleanup() closes the project that holds its node.
    QTRY_VERIFY_WITH_TIMEOUT(!cmd->isRunning(), 10000);
}

void TestQZStNodeBuild::onlyTheFirstOwnerPrintsDone()
{
    // The sleep holds the first chain open while the second one starts, so the two overlap and
    // only one can own the closing message.
    writeControl(QJsonObject{{"First", QJsonObject{{"sleep", 0.3}}}});
    auto* first = new BuildNode(QStringLiteral("First"), _project, QStringLiteral("Step.pl"));
    auto* second = new BuildNode(QStringLiteral("Second"), _project, QStringLiteral("Step.pl"));
    QSignalSpy firstEnd(first, &QZStNode::buildExecuteFinished);
    QSignalSpy secondEnd(second, &QZStNode::buildExecuteFinished);

    first->build();
    second->build();
    // Either chain may end first, so the two counts are added up instead of being awaited in a
    // fixed order.
    QTRY_COMPARE_WITH_TIMEOUT(firstEnd.count() + secondEnd.count(), 2, 10000);
    QCOMPARE(_studio->consoleText().count(QStringLiteral("Done")), 1);
    QVERIFY(!QZStNode::isDoneConnected());

    // A destroyed owner gives the connection up.
    writeControl(QJsonObject{{"*", QJsonObject{{"sleep", 2}}}});
    // The finished build cleared the flag, and without setting it again the node would be up to
    // date and start no script.
    second->setForceRebuild(true);
    second->build();
    QVERIFY(QZStNode::isDoneConnected());
    // The node is deleted while its chain is still running, so its destruction alone has to
    // release the connection.
    delete second;
    QVERIFY(!QZStNode::isDoneConnected());
}

// Children that end without a process resume the walk without deepening the stack.
void TestQZStNodeBuild::manyProcesslessChildren()
{
    auto* group = new BuildNode(QStringLiteral("Group"), _project, QString(), true);
    // With a recursive walk the stack would grow by some frames for each child. At 20000 children
    // such growth would be likely to overflow it.
    for (int i = 0; i < 20000; ++i)
        new BuildNode(QStringLiteral("N%1").arg(i), group);
    QSignalSpy finished(group, &QZStNode::buildExecuteFinished);
    // The message handler is global. It is muted for this one build and put back straight
    // afterwards, so that later messages are seen again.
    QtMessageHandler old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    group->build();
    qInstallMessageHandler(old);
    // No event loop runs between build() and this check, so the whole walk must have finished
    // inside the call.
    QCOMPARE(finished.count(), 1);
    // No child has a script or a fixed result, so nothing replaces the 5 that the merge passes on.
    QCOMPARE(group->executionResult(), 5);
    QVERIFY(!group->isInChain());
    QVERIFY(!group->children().last()->forceRebuild());
    QCOMPARE(QDir::currentPath(), _startDir);
}

void TestQZStNodeBuild::executionFlagRestored_data()
{
    QTest::addColumn<bool>("own");
    QTest::newRow("inherited") << false;
    QTest::newRow("own value") << true;
}

// The script's environment sees no execution step; the configuration keeps what it had.
void TestQZStNodeBuild::executionFlagRestored()
{
    QFETCH(bool, own);
    const QString key = QStringLiteral("executionFlag");
    // The project holds 0x33. The node either inherits this value or, in the second row, covers it
    // with its own 0x31.
    _project->currentConfiguration()->setProperty(key, 0x33);
    auto* n = new BuildNode(QStringLiteral("Node"), _project, QStringLiteral("Step.pl"));
    if (own)
        n->currentConfiguration()->setProperty(key, 0x31);
    buildAndWait(n);
    QCOMPARE(n->executionResult(), 0);
    // An inherited value must not be left behind as a copy in the node, since it would then hide
    // later changes made in the project.
    QCOMPARE(n->currentConfiguration()->hasProperty(key), own);
    QCOMPARE(n->executionFlag(), own ? 0x31 : 0x33);
}

void TestQZStNodeBuild::withoutConfigurationTheStepFails()
{
    // This project gets no configuration, so a node below it has none to inherit. It is a local
    // object beside the one the fixture manages.
    QZStProject bare;
    bare.create(_dir->path() + QStringLiteral("/Bare.gvp"));
    auto* n = new BuildNode(QStringLiteral("Lone"), &bare, QStringLiteral("Step.pl"));
    QVERIFY(!n->currentConfiguration());
    buildAndWait(n);
    QCOMPARE(n->executionResult(), 1);
    // The step fails before any script is started, so the failure does not come from a process.
    QVERIFY(calledNodes().isEmpty());
    QVERIFY(_studio->consoleText().contains(QStringLiteral("Lone: the node has no configuration")));
    QCOMPARE(QDir::currentPath(), _startDir);
}

// The macro supplies main(). The moc output is included below it because the class with Q_OBJECT
// is declared in this source file and not in a header.
QTEST_MAIN(TestQZStNodeBuild)
#include "tst_qzstnodebuild.moc"
