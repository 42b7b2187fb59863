// Group nodes over real Perl: children built in order with "Group.pl" after them, a failed child
// that does not stop the group nor hide in its result, a stopped child that stops it, and the
// lists of the group's environment file judged by perl.

#include "opendescriptors.h"
#include "qzprocess.h"
#include "qzstconfiguration.h"
#include "qzstnodegroup.h"
#include "qzstproject.h"
#include "qzsttestnode.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A child running "Step.pl" (or nothing), always to be rebuilt.
class Step : public QZStTestNode
{
public:
    // An empty script name gives a step that runs no Perl, which tests use when only the node's
    // data or a fixed result matters.
    Step(const QString& name, QZStData* parent, QZStData* after, const QString& script = QStringLiteral("Step.pl"))
        : QZStTestNode(name, parent, after)
    {
        setPerlScriptAfterChild(script);
        // Without this a step could count as up to date and be skipped, and its script would be
        // missing from the recorded calls.
        setForceRebuild(true);
    }
    // Ends its step with this status when not negative (and it runs no script).
    int fixedResult = -1;
    using QZStData::executeAfterStopProcess;

protected:
    void buildAfterChildren() override
    {
        // The result is set before the base class finishes the step, so that it is in place when
        // the group takes this child into account.
        if (fixedResult >= 0)
            setExecutionResult(fixedResult);
        QZStNode::buildAfterChildren();
    }
};

} // namespace

// The project, the studio and the record of script calls used below come from the base class.
// Every test opens a fresh project in init and closes it in cleanup.
class TestQZStNodeGroup : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void childrenThenGroupScript();
    void childResultsOverGroupScript_data();
    void childResultsOverGroupScript();
    void stoppedChildStopsTheGroup();
    void stopOfTheGroupScript();
    void environmentLists_data();
    void environmentLists();
    void scriptSeesNoBuildStep_data();
    void scriptSeesNoBuildStep();
    void environmentFileNotCreatable();
    void buildThenExecuteRunTheScriptEachOnce();
    void perlThatCannotStartLeavesNothingOpen();

private:
};

void TestQZStNodeGroup::init()
{
    openProject();
}

void TestQZStNodeGroup::cleanup()
{
    closeProject();
}

void TestQZStNodeGroup::childrenThenGroupScript()
{
    auto* g = new QZStNodeGroup(QStringLiteral("Group"), _project, nullptr);
    // The group has no script set, yet the calls below include "Group": it falls back on its own
    // default script.
    QVERIFY(g->perlScriptAfterChild().isEmpty());
    auto* a = new Step(QStringLiteral("A"), g, nullptr);
    new Step(QStringLiteral("B"), g, a);
    g->setForceRebuild(true);

    buildAndWait(g);
    // Each entry names the script and then the node it ran for, in call order, so this also proves
    // that the group's script comes last.
    QCOMPARE(calledScripts(), (QStringList{"Step:A", "Step:B", "Group:Group"}));
    const QJsonObject group = calls().last();
    QCOMPARE(group.value("load").toString(), QStringLiteral("ok"));
    // Both sides are made canonical, because the temporary directory may be reached through a
    // symbolic link.
    QCOMPARE(QDir(group.value("cwd").toString()).canonicalPath(), QDir(_dir->path()).canonicalPath());
    QCOMPARE(g->executionResult(), 0);
    QVERIFY(!g->forceRebuild());
    QVERIFY(_studio->consoleText().endsWith(QStringLiteral("\nDone")));
    // The environment file lives only as long as the script needs it, and the process is back in
    // its starting directory although the script ran in the project's.
    QVERIFY(!QFile::exists(g->environmentFileName()));
    QCOMPARE(QDir::currentPath(), _startDir);
}

void TestQZStNodeGroup::childResultsOverGroupScript_data()
{
    QTest::addColumn<QJsonObject>("control");
    QTest::addColumn<int>("verdictOfB");
    QTest::addColumn<int>("result");

    // The exit status is not passed on as it is: 3 from the child becomes 1 for the group, just
    // like a child killed by a signal. A fixed verdict of 6 does stand, unless the group's own
    // script fails and replaces it with 1.
    QTest::newRow("failed child, the group goes on") << QJsonObject{{"B", QJsonObject{{"exit", 3}}}} << -1 << 1;
    QTest::newRow("killed child, the group goes on") << QJsonObject{{"B", QJsonObject{{"signal", "KILL"}}}} << -1 << 1;
    QTest::newRow("bad verdict stands") << QJsonObject() << 6 << 6;
    QTest::newRow("failing group script") << QJsonObject{{"Group", QJsonObject{{"exit", 1}}}} << -1 << 1;
    QTest::newRow("failing script over a verdict") << QJsonObject{{"Group", QJsonObject{{"exit", 1}}}} << 6 << 1;
}

// The group's script ending with 0 hides neither a failure nor a bad verdict of a child.
void TestQZStNodeGroup::childResultsOverGroupScript()
{
    QFETCH(QJsonObject, control);
    QFETCH(int, verdictOfB);
    QFETCH(int, result);
    writeControl(control);
    auto* g = new QZStNodeGroup(QStringLiteral("Group"), _project, nullptr);
    auto* a = new Step(QStringLiteral("A"), g, nullptr);
    // A step with a fixed verdict gets no script, so that no exit status can replace the verdict.
    auto* b = new Step(QStringLiteral("B"), g, a, verdictOfB >= 0 ? QString() : QStringLiteral("Step.pl"));
    b->fixedResult = verdictOfB;
    new Step(QStringLiteral("C"), g, b);
    g->setForceRebuild(true);

    buildAndWait(g);
    QStringList expected{"Step:A", "Step:B", "Step:C", "Group:Group"};
    // That step leaves no call behind, so its entry is dropped. C and the group's script must
    // still run after B in every row.
    if (verdictOfB >= 0)
        expected.removeAll(QStringLiteral("Step:B"));
    QCOMPARE(calledScripts(), expected);
    QCOMPARE(g->executionResult(), result);
    QVERIFY(!_studio->consoleText().contains(QStringLiteral("Done")));
    // After a result other than 0 the group stays marked for rebuilding, whereas a successful
    // build clears the mark.
    QVERIFY(g->forceRebuild());
}

void TestQZStNodeGroup::stoppedChildStopsTheGroup()
{
    // The sleep keeps this step running long enough for the test to stop it halfway.
    writeControl(QJsonObject{{"Slow", QJsonObject{{"sleep", 5}}}});
    auto* g = new QZStNodeGroup(QStringLiteral("Group"), _project, nullptr);
    auto* a = new Step(QStringLiteral("A"), g, nullptr);
    auto* slow = new Step(QStringLiteral("Slow"), g, a);
    new Step(QStringLiteral("C"), g, slow);
    g->setForceRebuild(true);

    QSignalSpy finished(g, &QZStNode::buildExecuteFinished);
    g->build();
    // Waits until the script has recorded its own start, so the stop meets a running process and
    // not one still being launched.
    QTRY_VERIFY_WITH_TIMEOUT(calledScripts().contains(QStringLiteral("Step:Slow")), 10000);
    // While the script runs the result reads 3. Stopping the step turns it into 2, and the group
    // takes over that 2.
    QCOMPARE(slow->executionResult(), 3);
    slow->executeAfterStopProcess();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(slow->executionResult(), 2);
    QCOMPARE(g->executionResult(), 2);
    // Neither C nor the group's script was started after the stop.
    QCOMPARE(calledScripts(), (QStringList{"Step:A", "Step:Slow"}));
    QCOMPARE(QDir::currentPath(), _startDir);
}

// The stop script is told the script that the group runs, "Group.pl".
void TestQZStNodeGroup::stopOfTheGroupScript()
{
    // Sleeps longer than the ten seconds the test waits for the end, so the group can finish in
    // time only by being stopped.
    writeControl(QJsonObject{{"Group", QJsonObject{{"sleep", 30}}}});
    auto* g = new QZStNodeGroup(QStringLiteral("Group"), _project, nullptr);
    new Step(QStringLiteral("A"), g, nullptr);
    g->setForceRebuild(true);

    QSignalSpy finished(g, &QZStNode::buildExecuteFinished);
    g->build();
    QTRY_VERIFY_WITH_TIMEOUT(calledScripts().contains(QStringLiteral("Group:Group")), 10000);
    g->stop();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(calledScripts(), (QStringList{"Step:A", "Group:Group", "Stop:Group"}));
    const QJsonArray argv = calls().last().value(QStringLiteral("argv")).toArray();
    QCOMPARE(argv.size(), 3);
    // The second argument is the process number of the script to stop. Call 0 was step A, so call
    // 1 is the group's script, which recorded its own number.
    QCOMPARE(argv.at(1).toString(), QString::number(calls().at(1).value(QStringLiteral("pid")).toInteger()));
    QCOMPARE(argv.at(2).toString(), QStringLiteral("Group.pl"));
    QCOMPARE(g->executionResult(), 2);
}

void TestQZStNodeGroup::environmentLists_data()
{
    QTest::addColumn<bool>("coverage");
    QTest::newRow("without code coverage") << false;
    QTest::newRow("with code coverage") << true;
}

// The lists as perl reads them from the file the group wrote for "Group.pl".
void TestQZStNodeGroup::environmentLists()
{
    QFETCH(bool, coverage);
    if (coverage)
        _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x210);
    auto* g = new QZStNodeGroup(QStringLiteral("Group"), _project, nullptr);
    auto* unit = new Step(QStringLiteral("Unit1"), g, nullptr, QString());
    // The quote and the backslash in these names are special inside a Perl string, so they test
    // the quoting of the lists.
    auto* quote = new Step(QStringLiteral("O'Brien"), g, unit, QString());
    auto* excluded = new Step(QStringLiteral("Back\\slash"), g, quote, QString());
    auto* empty = new QZStNodeGroup(QStringLiteral("Empty"), g, excluded);
    empty->setForceRebuild(true);
    // A child that is not built still appears among the node names, but its output file
    // "hidden.zrf" must stay out of the file list.
    excluded->setState(QZStNode::NoBuild);
    unit->addOutFileName(QStringLiteral("ZCS"), _dir->filePath(QStringLiteral("Unit1.zcs")));
    // A relative name is expected back as an absolute path below the project directory.
    unit->addOutFileName(QStringLiteral("ZRF"), QStringLiteral("rel/it's.zrf"));
    quote->addOutFileName(QStringLiteral("ZCR"), QStringLiteral("C:\\res\\q.zcr"));
    excluded->addOutFileName(QStringLiteral("ZRF"), QStringLiteral("hidden.zrf"));
    g->setForceRebuild(true);

    buildAndWait(g);
    const QList<QJsonObject> all = calls();
    QCOMPARE(all.size(), 2); // the empty group runs its own script
    const QJsonObject vars = all.last().value("vars").toObject();
    QCOMPARE(all.last().value("node").toString(), QStringLiteral("Group"));
    // A variable that perl did not report yields an empty list instead of an error.
    auto list = [&](const char* name) {
        QStringList out;
        for (const QJsonValue& v : vars.value(QLatin1String(name)).toArray())
            out << v.toString();
        return out;
    };
    QCOMPARE(list("NODENAMES"), (QStringList{"Unit1", "O'Brien", "Back\\slash", "Empty"}));
    QCOMPARE(list("RODFILES"), QStringList{_dir->filePath(QStringLiteral("rel/it's.zrf"))});
    if (coverage) {
        QCOMPARE(list("FDCFILES"), QStringList{_dir->filePath(QStringLiteral("Unit1.zcs"))});
        QCOMPARE(list("TIOFILES").size(), 1);
        // Only the end is compared, since whether a path with a drive letter counts as absolute
        // depends on the platform.
        QVERIFY(list("TIOFILES").first().endsWith(QStringLiteral("C:\\res\\q.zcr")));
    }
    // The original environment file is gone after the build, so the text is read from the copy the
    // script kept.
    QFile groupEnv(all.last().value("env_copy").toString());
    QVERIFY(groupEnv.open(QIODevice::ReadOnly));
    const QString groupText = QString::fromLocal8Bit(groupEnv.readAll());
    // The common part has its own coverage list; the group adds its two only under coverage.
    QCOMPARE(groupText.count(QStringLiteral("\n@FDCFILES=(")), coverage ? 2 : 1);
    QCOMPARE(groupText.count(QStringLiteral("\n@TIOFILES=(")), coverage ? 1 : 0);
    // In single quotes Perl needs both characters escaped: O'Brien is written as O\'Brien and
    // Back\slash with two backslashes. The closing "1;" gives the file a true value when Perl
    // loads it.
    QVERIFY(groupText.endsWith(QStringLiteral("\n@NODENAMES=('Unit1','O\\'Brien','Back\\\\slash','Empty');\n\n1;\n")));
    // The empty group's own lists are empty, and written as such.
    const QString copy = all.first().value("env_copy").toString();
    QFile f(copy);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(f.readAll());
    QVERIFY(text.contains(QStringLiteral("\n@NODENAMES=();\n")));
    QVERIFY(text.contains(QStringLiteral("\n@RODFILES=();\n")));
    QCOMPARE(text.count(QStringLiteral("\n@FDCFILES=();\n")), coverage ? 2 : 1);
    QCOMPARE(text.count(QStringLiteral("\n@TIOFILES=();\n")), coverage ? 1 : 0);
}

void TestQZStNodeGroup::scriptSeesNoBuildStep_data()
{
    QTest::addColumn<bool>("own");
    QTest::newRow("inherited") << false;
    QTest::newRow("own value") << true;
}

void TestQZStNodeGroup::scriptSeesNoBuildStep()
{
    QFETCH(bool, own);
    const QString key = QStringLiteral("executionFlag");
    // The two rows differ in a single bit, 0x13F against 0x11F, and the stage seen by the script
    // changes from "er" to "e" with it.
    _project->currentConfiguration()->setProperty(key, 0x13F);
    auto* g = new QZStNodeGroup(QStringLiteral("Group"), _project, nullptr);
    if (own)
        g->currentConfiguration()->setProperty(key, 0x11F);
    g->setForceRebuild(true);

    buildAndWait(g);
    QCOMPARE(g->executionResult(), 0);
    const QList<QJsonObject> all = calls();
    QCOMPARE(all.size(), 1);
    const QJsonObject vars = all.first().value("vars").toObject();
    QCOMPARE(vars.value("STAGE").toString(), own ? QStringLiteral("e") : QStringLiteral("er"));
    QCOMPARE(vars.value("EXECMODE").toString(), QStringLiteral("DEBUG"));
    // The build must leave no trace in the configuration: a group that inherited the flag still
    // has no property of its own, and one with its own value keeps it.
    QCOMPARE(g->currentConfiguration()->hasProperty(key), own);
    QCOMPARE(g->executionFlag(), own ? 0x11F : 0x13F);
}

void TestQZStNodeGroup::environmentFileNotCreatable()
{
    auto* g = new QZStNodeGroup(QStringLiteral("Group"), _project, nullptr);
    g->setForceRebuild(true);
    // A directory in the way of the environment file.
    QVERIFY(QDir().mkpath(g->environmentFileName()));
    buildAndWait(g);
    // Without its environment file the script is not started at all. The step fails with 1 and the
    // working directory is still restored.
    QCOMPARE(g->executionResult(), 1);
    QVERIFY(calls().isEmpty());
    QVERIFY(_studio->console2Text().contains(QStringLiteral("Unable to open the file")));
    QCOMPARE(QDir::currentPath(), _startDir);
}

void TestQZStNodeGroup::buildThenExecuteRunTheScriptEachOnce()
{
    auto* g = new QZStNodeGroup(QStringLiteral("Group"), _project, nullptr);
    new Step(QStringLiteral("A"), g, nullptr);
    g->setForceRebuild(true);
    buildAndWait(g);
    QCOMPARE(calledScripts(), (QStringList{"Step:A", "Group:Group"}));

    // Created after the first build, so it counts only the end of the execution.
    QSignalSpy finished(g, &QZStNode::buildExecuteFinished);
    g->execute();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // Executing the group adds one more run of its own script and does not run the child again.
    QCOMPARE(calledScripts(), (QStringList{"Step:A", "Group:Group", "Group:Group"}));
    QCOMPARE(g->executionResult(), 0);
    QVERIFY(!g->isInChain());
    QCOMPARE(QDir::currentPath(), _startDir);
}

// Every child and the group fail to start their script and the group goes on; the failed starts
// leave no descriptor or environment file behind, however often the group is rebuilt.
void TestQZStNodeGroup::perlThatCannotStartLeavesNothingOpen()
{
    _studio->perl = QStringList{_dir->filePath(QStringLiteral("no-such-perl"))};
    auto* g = new QZStNodeGroup(QStringLiteral("Group"), _project, nullptr);
    QList<Step*> steps;
    for (int i = 0; i < 3; ++i)
        steps << new Step(QStringLiteral("S%1").arg(i), g, steps.isEmpty() ? nullptr : steps.last());
    // Taken before the first build, so every round is measured against the same starting state and
    // a descriptor left open in any of them shows up.
    const QStringList descriptors = openDescriptors();
    for (int round = 0; round < 3; ++round) {
        g->setForceRebuild(true);
        for (Step* s : steps)
            s->setForceRebuild(true);
        buildAndWait(g);
        QCOMPARE(g->executionResult(), 1);
        for (Step* s : steps) {
            QCOMPARE(s->executionResult(), 1);
            QVERIFY(!QFile::exists(s->environmentFileName()));
        }
        // Three steps and the group make four failed starts. The number is the same in each round,
        // so the console text must hold the current build only.
        QCOMPARE(_studio->consoleText().count(_studio->perl.first() + QStringLiteral(": unable to start the command")),
                 qsizetype(4));
        QCOMPARE(openDescriptors(), descriptors);
    }
    QVERIFY(calls().isEmpty());
}

QTEST_MAIN(TestQZStNodeGroup)
#include "tst_qzstnodegroup.moc"
