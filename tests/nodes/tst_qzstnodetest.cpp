// The test node over the installation's real Step.pl: the execution flag of a run, the verdict
// of real report files, the batch report through a recording "Reporter", the program under
// test, the rebuild rule, the element, the viewers that follow a run, and the menus.

#include "menuentries.h"
#include "modalanswer.h"
#include "qzstconfiguration.h"
#include "qzstnodegroup.h"
#include "qzstnodesource.h"
#include "qzstnodetest.h"
#include "qzstnodeuser.h"
#include "qzstproject.h"
#include "standinfiles.h"
#include "teststudio.h"
#include "teststudioviewer.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTextStream>
#include <QtTest>

// A test-node kind that runs "Step.pl" as its script, records when the run asks for the viewers
// that follow it, and writes the flag of the run into its environment.
class StepTestNode : public QZStNodeTest
{
    Q_OBJECT
public:
    StepTestNode(const QString& name, QZStData* parent, QZStData* after = nullptr)
        : QZStNodeTest(name, QPixmap(), parent, after)
    {
        setPerlScriptAfterChild(QStringLiteral("Step.pl"));
    }
    // Unwraps one level before handing over: write() puts a <steptest> element around the output
    // of the base class, so the base constructor gets the first child, normally <test>. The two
    // have to change together or elementRoundTrip() fails.
    StepTestNode(const QDomElement& element, int version, QZStData* parent, QZStData* after = nullptr)
        : QZStNodeTest(element.firstChildElement(), version, parent, after)
    {
        setPerlScriptAfterChild(QStringLiteral("Step.pl"));
    }

    // Names of the follow-up viewers in the order the run asked for them. A second run adds to the
    // list, so a test that runs twice has to clear it in between.
    QStringList followers;
    // File that traceOnTheFly() hands back as the result of the trace; while it is empty the hook
    // adds nothing to the list of the run.
    QString traceResult;
    unsigned mask = 0x100;
    // A negative value means no override. Zero is therefore a usable override, and
    // noExecutionStep() relies on it.
    int flagOverride = -1;

    unsigned int settingsMask() const override { return mask; }
    int executionFlag() override { return flagOverride >= 0 ? flagOverride : QZStNodeTest::executionFlag(); }
    void coverageOnTheFly(QStringList&) override { followers << QStringLiteral("coverage"); }
    // Works through its argument: the caller reads the trace files from the list after the call,
    // and traceFilesRecordedAtTheEnd() then finds them in the node under the kind "ZDF".
    void traceOnTheFly(QStringList& files) override
    {
        followers << QStringLiteral("trace");
        if (!traceResult.isEmpty())
            files << traceResult;
    }
    void memvaneJava(QString*, QString*) override { followers << QStringLiteral("memory"); }
    // The lines of the base class come first, then the flag as executionFlag() gives it while the
    // environment is being written. This shows the temporary value of the run, which is gone again
    // once run() returns. A flag of 272 is written as 0x110.
    void generateEnv(QTextStream& stream) override
    {
        QZStNodeTest::generateEnv(stream);
        stream << "$RUN_FLAG='0x" << QString::number(executionFlag(), 16) << "';\n";
    }
    // The base class writes one level deeper, so its <test> becomes the first child of <steptest>,
    // which is where the element constructor looks for it.
    void write(QTextStream& stream, int indent) override
    {
        indentXML(stream, indent);
        stream << "<steptest>\n";
        QZStNodeTest::write(stream, indent + 1);
        indentXML(stream, indent);
        stream << "</steptest>\n";
    }
};

// Qt Test calls init() and cleanup() around each test function and, for a function with a matching
// _data slot, around each of its rows. No row therefore sees the nodes or the batch mode of the
// row before it.
class TestQZStNodeTest : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void runFlagForTheScriptAlone_data();
    void runFlagForTheScriptAlone();
    void noExecutionStep();
    void runWithoutConfiguration();
    void failedScriptTakesNoVerdict();
    void verdictOfTheReport_data();
    void verdictOfTheReport();
    void batchReportToReporter();
    void reporterWithoutWindow();
    void noBatchReportOutsideBatchMode();
    void viewersThatFollowTheRun_data();
    void viewersThatFollowTheRun();
    void traceFilesRecordedAtTheEnd();

    void programUnderTest_data();
    void programUnderTest();
    void rebuildRule();
    void elementRoundTrip();
    void dropsAndSourceControlFiles();
    void menus();
    void stopEnabledWhileTheScriptRuns();

private:
    // Gives a node that needs no build, with the flag set in its own configuration rather than
    // inherited from the project.
    StepTestNode* newNode(const QString& name, int flag);
    // Null for a node that has no project above it, as runWithoutConfiguration() checks; the
    // callers here pass nodes made by newNode().
    QZStConfiguration* conf(QZStNode* n) { return n->currentConfiguration(); }
    // Runs (or debugs) the node and waits for the end of its chain.
    void run(StepTestNode* n, bool debug = false);
    // The environment file the last script of the node saw, as the stand-in copied it.
    QString lastEnvironment() const;
    QString file(const QString& relative) const { return _projectDir + QLatin1Char('/') + relative; }
    // Creates the file and its directories if needed and sets its modification time the given
    // number of seconds into the past.
    void touch(const QString& relative, int secondsAgo = 0);
};

void TestQZStNodeTest::init()
{
    openProject(QStringLiteral("proj"));
    QZStProject::setModeBatch(false);
}

void TestQZStNodeTest::cleanup()
{
    // Batch mode is static, so it outlives the project. Qt Test calls cleanup() after a failed
    // check too, so a test that stops halfway does not leave the mode on for the next one.
    QZStProject::setModeBatch(false);
    closeProject();
}

void TestQZStNodeTest::touch(const QString& relative, int secondsAgo)
{
    QFile f(file(relative));
    QDir().mkpath(QFileInfo(f).absolutePath());
    // Append keeps the content of a file that exists already, so a second call changes nothing but
    // its time. A failed check here ends this helper, not the test that called it.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
    // QFile sets times through an open handle, so this has to come before the file is closed by
    // the destructor. With secondsAgo 100 the file looks 100 seconds old.
    f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
}

// The default flag source, the object directory and the program are fixed here; a test that needs
// other values overwrites the properties afterwards. The empty extension keeps names free of a
// platform suffix.
StepTestNode* TestQZStNodeTest::newNode(const QString& name, int flag)
{
    auto* n = new StepTestNode(name, _project, nullptr);
    QZStConfiguration* c = n->currentConfiguration();
    c->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
    c->setProperty(QStringLiteral("binaryExt"), QString());
    c->setProperty(QStringLiteral("testProgram"), QStringLiteral("bin/prog"));
    c->setProperty(QStringLiteral("executionFlag"), flag);
    // The program exists and nothing was compiled: the node is up to date.
    touch(QStringLiteral("bin/prog"));
    return n;
}

void TestQZStNodeTest::run(StepTestNode* n, bool debug)
{
    // The spy has to exist before the run starts, because a run that ends early can emit the
    // signal inside execute().
    QSignalSpy finished(n, &QZStNode::buildExecuteFinished);
    if (debug)
        n->debug();
    else
        n->execute();
    // Both conditions are needed: the signal alone does not prove that the node has left its
    // chain, and the callers read results or start a second run right after this. The macro runs
    // the event loop while it waits, for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1 && !n->isInChain(), 10000);
}

QString TestQZStNodeTest::lastEnvironment() const
{
    // The last recorded call counts, so after two runs this is the environment of the second. No
    // call and an unreadable copy both give an empty string, which makes the caller's contains()
    // checks fail.
    const QList<QJsonObject> all = calls();
    if (all.isEmpty())
        return QString();
    QFile f(all.last().value(QStringLiteral("env_copy")).toString());
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// --- The run ---

void TestQZStNodeTest::runFlagForTheScriptAlone_data()
{
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QString>("seen");
    QTest::addColumn<QString>("stage");
    // Starting from 0x1F, the run drops the low four bits and leaves 0x10; a debug run adds 0x100,
    // which gives 0x110. In the last row the start value has no 0x100, so the script sees plain
    // 0x10.
    QTest::newRow("debug run, own value") << true << true << "0x110" << "e";
    QTest::newRow("debug run, inherited value") << false << true << "0x110" << "e";
    QTest::newRow("normal run keeps the debug bit as it was") << true << false << "0x10" << "e";
}

// The script sees the flag without the build phases (and with the debug bit for a debug run);
// the configuration holds what it held before.
void TestQZStNodeTest::runFlagForTheScriptAlone()
{
    QFETCH(bool, own);
    QFETCH(bool, debug);
    QFETCH(QString, seen);
    QFETCH(QString, stage);
    StepTestNode* n = newNode(QStringLiteral("T"), 0x1F);
    QZStConfiguration* c = conf(n);
    // Moves the same value up to the configuration of the project, so the node inherits 0x1F
    // instead of holding it.
    if (!own) {
        c->unsetProperty(QStringLiteral("executionFlag"));
        _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x1F);
    }
    run(n, debug);
    QCOMPARE(n->executionResult(), 0);
    QCOMPARE(calledScripts(), QStringList{"Step:T"});
    const QString env = lastEnvironment();
    QVERIFY2(env.contains(QStringLiteral("$RUN_FLAG='%1';").arg(seen)), qPrintable(env));
    QVERIFY(env.contains(QStringLiteral("$STAGE='%1';").arg(stage)));
    QVERIFY(env.contains(debug ? QStringLiteral("$EXECMODE='DEBUG';") : QStringLiteral("$EXECMODE='NORMAL';")));
    // An inherited flag has to be inherited again after the run. Writing the old value back into
    // the node would still give 0x1F below, but would cut the node off from later changes in the
    // project, and this check catches that.
    QCOMPARE(c->hasProperty(QStringLiteral("executionFlag")), own);
    QCOMPARE(n->executionFlag(), 0x1F);
    // The process-wide current directory has to be back where it was, whatever directory the
    // script ran in.
    QCOMPARE(QDir::currentPath(), _startDir);
}

void TestQZStNodeTest::noExecutionStep()
{
    StepTestNode* n = newNode(QStringLiteral("T"), 0x1F);
    // The configuration still holds 0x1F; the override alone makes the run see no step. run()
    // still waits for the finished signal, so a node with nothing to do must emit it as well.
    n->flagOverride = 0;
    run(n);
    QVERIFY(_studio->consoleText().contains(QStringLiteral("T: no execution step is selected")));
    QVERIFY(calls().isEmpty());
}

// The flag of the run lives in the configuration: a node without one ends the run.
void TestQZStNodeTest::runWithoutConfiguration()
{
    // A null parent means there is no project to take a configuration from.
    StepTestNode n(QStringLiteral("Lonely"), nullptr);
    // Gives the run an execution step, so that the missing configuration ends it and not the case
    // tested in noExecutionStep().
    n.flagOverride = 0x10;
    QVERIFY(!n.currentConfiguration());
    // Has to be in place before execute(), since a modal message box blocks that call until a
    // button is clicked. answered() later proves that the box did appear.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::No));
    QSignalSpy finished(&n, &QZStNode::buildExecuteFinished);
    n.execute();
    QVERIFY(answer.answered());
    // Checked without waiting: this run ends inside execute(), and the signal must come exactly
    // once.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(n.executionResult(), 1);
    QVERIFY(_studio->consoleText().contains(QStringLiteral("Lonely: no configuration")));
    QVERIFY(calls().isEmpty());
}

void TestQZStNodeTest::failedScriptTakesNoVerdict()
{
    StepTestNode* n = newNode(QStringLiteral("T"), 0x30);
    // The report says "failed" and the script also exits with 3. A verdict taken from the report
    // would give 6, so the result 1 shows that the failed script decided the outcome.
    writeControl({{"T", QJsonObject{{"report", "failed"}, {"exit", 3}}}});
    run(n);
    QCOMPARE(n->executionResult(), 1);
    // The log was not read: no report is recorded.
    QVERIFY(n->outFileName(QStringLiteral("ZRD")).isEmpty());
}

// A status of 6 stands for a report that failed or could not be judged, 0 for one that passed. The
// last column tells whether the console must also name the file as unreadable.
void TestQZStNodeTest::verdictOfTheReport_data()
{
    QTest::addColumn<QJsonValue>("report");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("ok") << QJsonValue("ok") << 0 << false;
    QTest::newRow("failed") << QJsonValue("failed") << 6 << false;
    // The state is compared with regard to case: "OK" is not "ok" and counts as failed, just as a
    // missing state does in the next row.
    QTest::newRow("OK in capitals") << QJsonValue("OK") << 6 << false;
    QTest::newRow("no state") << QJsonValue(QJsonObject{{"depth", 0}}) << 6 << false;
    QTest::newRow("failed after a sibling") << QJsonValue(QJsonObject{{"state", "failed"}, {"depth", 1}}) << 6
                                            << false;
    // The nested rows matter because a report without a verdict element passes with 0. A search
    // that missed the element behind its siblings would turn this failure into a pass.
    QTest::newRow("failed deeper, after siblings")
        << QJsonValue(QJsonObject{{"state", "failed"}, {"depth", 3}}) << 6 << false;
    QTest::newRow("ok after a sibling") << QJsonValue(QJsonObject{{"state", "ok"}, {"depth", 1}}) << 0 << false;
    QTest::newRow("no verdict element") << QJsonValue(QJsonObject{{"raw", "<report><summary/></report>"}}) << 0
                                        << false;
    QTest::newRow("not XML") << QJsonValue(QJsonObject{{"raw", "ZROD:NODE state=ok"}}) << 6 << true;
    QTest::newRow("empty") << QJsonValue(QJsonObject{{"raw", ""}}) << 6 << true;
    // The null value makes the test log a report that is never written, so the file name is known
    // but reading it fails.
    QTest::newRow("recorded but missing") << QJsonValue() << 6 << true;
}

void TestQZStNodeTest::verdictOfTheReport()
{
    QFETCH(QJsonValue, report);
    QFETCH(int, status);
    QFETCH(bool, unreadable);
    StepTestNode* n = newNode(QStringLiteral("T"), 0x30);
    if (report.isNull())
        writeControl({{"T", QJsonObject{{"log", QJsonArray{QJsonArray{"ZRD", "obj/T.zrd"}}}}}});
    else
        writeControl({{"T", QJsonObject{{"report", report}}}});
    run(n);
    // The log names the report relative to the project, and the node returns it as an absolute
    // path.
    QCOMPARE(n->outFileName(QStringLiteral("ZRD")), file(QStringLiteral("obj/T.zrd")));
    QCOMPARE(n->executionResult(), status);
    // The comparison works both ways: the message must appear for unreadable reports and must be
    // absent for readable ones, including those that fail.
    QCOMPARE(_studio->consoleText().contains(
                 QStringLiteral("T: unable to read the test report %1").arg(file(QStringLiteral("obj/T.zrd")))),
             unreadable);
}

void TestQZStNodeTest::batchReportToReporter()
{
    _studio->installRecordingViewers();
    TestStudioViewer* reporter = _studio->recordingViewer(QStringLiteral("Reporter"));
    QZStProject::setModeBatch(true);
    auto* group = new QZStNodeGroup(QStringLiteral("Tests"), _project, nullptr);
    StepTestNode* n = newNode(QStringLiteral("T"), 0x30);
    // newNode() puts the node directly under the project; adding it to the group gives the path
    // "Project.Tests.T" that the viewer is expected to receive.
    group->addChild(n, nullptr);
    writeControl({{"T", QJsonObject{{"report", "ok"}}}});
    run(n);
    QCOMPARE(n->executionResult(), 0);
    // One entry means that the viewer was asked once, and the empty list of opened files that it
    // was not used the ordinary way.
    QCOMPARE(reporter->flags, QList<bool>{false});
    QCOMPARE(reporter->opened, QStringList());
    QCOMPARE(reporter->windows.size(), 1);
    // The lists are compared whole, so the order counts: the window learns its node before it gets
    // the files.
    QCOMPARE(*reporter->windowCalls.first(),
             (QStringList{QStringLiteral("setNode 0 Project.Tests.T"),
                          QStringLiteral("setFiles %1 |  5").arg(file(QStringLiteral("obj/T.zrd")))}));
    QVERIFY(_studio->windows().isEmpty());
    // Nobody shows it: it is gone once the run is over.
    QTRY_VERIFY(reporter->windows.first().isNull());
}

void TestQZStNodeTest::reporterWithoutWindow()
{
    _studio->installRecordingViewers();
    TestStudioViewer* reporter = _studio->recordingViewer(QStringLiteral("Reporter"));
    // Makes the viewer refuse to produce a window. The verdict comes from the report, so the
    // result is still 6 and the refusal shows up as a message in the second console.
    reporter->fail = true;
    QZStProject::setModeBatch(true);
    StepTestNode* n = newNode(QStringLiteral("T"), 0x30);
    writeControl({{"T", QJsonObject{{"report", "failed"}}}});
    run(n);
    QCOMPARE(reporter->flags.size(), 1);
    QCOMPARE(n->executionResult(), 6);
    QVERIFY2(_studio->console2Text().contains(QStringLiteral("T: the viewer \"Reporter\" made no window")),
             qPrintable(_studio->console2Text()));
}

void TestQZStNodeTest::noBatchReportOutsideBatchMode()
{
    _studio->installRecordingViewers();
    StepTestNode* n = newNode(QStringLiteral("T"), 0x30);
    writeControl({{"T", QJsonObject{{"report", "ok"}}}});
    run(n);
    QCOMPARE(n->executionResult(), 0);
    // The verdict is read as in batch mode; what is missing is the request to the viewer.
    QVERIFY(_studio->recordingViewer(QStringLiteral("Reporter"))->flags.isEmpty());
}

// The rows change one condition at a time. Against "coverage and trace", "report only" has 0x20 in
// place of 0x10 and gets no viewer, "trace switched off" loses just the trace, and "Ada" loses
// both. The memory viewer follows the 0x810 run for Java but not for C.
void TestQZStNodeTest::viewersThatFollowTheRun_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("language");
    QTest::addColumn<unsigned>("mask");
    QTest::addColumn<bool>("traceOff");
    QTest::addColumn<QStringList>("followers");
    QTest::newRow("report only") << 0x620 << 1 << 0x100u << false << QStringList();
    QTest::newRow("coverage and trace") << 0x610 << 1 << 0x100u << false << QStringList{"coverage", "trace"};
    QTest::newRow("trace switched off") << 0x610 << 1 << 0x100u << true << QStringList{"coverage"};
    QTest::newRow("Ada") << 0x610 << 4 << 0x100u << false << QStringList();
    QTest::newRow("Java testing without the tool bits") << 0x10 << 8 << 0x400000u << false
                                                        << QStringList{"coverage", "trace"};
    QTest::newRow("Java memory profile") << 0x810 << 8 << 0x100u << false << QStringList{"memory"};
    QTest::newRow("memory profile of C") << 0x810 << 1 << 0x100u << false << QStringList();
}

void TestQZStNodeTest::viewersThatFollowTheRun()
{
    QFETCH(int, flag);
    QFETCH(int, language);
    QFETCH(unsigned, mask);
    QFETCH(bool, traceOff);
    QFETCH(QStringList, followers);
    // The index is the number that languageType() returns for the name, for example 4 for "ADA95"
    // and 8 for "JAVA". The empty places are numbers that no row uses.
    static const char* const languages[] = {"", "C", "CPP", "", "ADA95", "", "", "", "JAVA"};
    StepTestNode* n = newNode(QStringLiteral("T"), flag);
    n->mask = mask;
    QZStConfiguration* c = conf(n);
    c->setProperty(QStringLiteral("sourceLanguage"), QString::fromLatin1(languages[language]));
    QCOMPARE(int(c->languageType()), language);
    c->setProperty(QStringLiteral("kxc_onthefly"), 1);
    // The property works against its name: true switches the trace off, which is why traceOff goes
    // in unchanged.
    c->setProperty(QStringLiteral("kxt_on_fly"), traceOff);
    // Without this a Java node would look for a jar, which newNode() does not create, and would no
    // longer count as up to date. The check on the called scripts expects the step script alone.
    c->setProperty(QStringLiteral("javaBuildJarFile"), false);
    run(n);
    QCOMPARE(n->followers, followers);
    QCOMPARE(calledScripts(), QStringList{"Step:T"});
}

void TestQZStNodeTest::traceFilesRecordedAtTheEnd()
{
    // With 0x410 the trace follows the run and coverage does not, so the list of followers has a
    // single entry.
    StepTestNode* n = newNode(QStringLiteral("T"), 0x410);
    QZStConfiguration* c = conf(n);
    c->setProperty(QStringLiteral("kxt_on_fly"), false);
    n->traceResult = file(QStringLiteral("obj/T.zdf"));
    run(n);
    QCOMPARE(n->followers, QStringList{"trace"});
    QStringList zdf;
    n->outFileNames(QStringLiteral("ZDF"), zdf);
    QCOMPARE(zdf, QStringList{file(QStringLiteral("obj/T.zdf"))});

    // Switched off at the end of the next run: nothing more is recorded.
    n->clearOutFileNames();
    // Clears what the first run left, while traceResult stays set. An empty list after the second
    // run thus means that the trace was not asked for, not that it had nothing to give.
    n->followers.clear();
    c->setProperty(QStringLiteral("kxt_on_fly"), true);
    run(n);
    QVERIFY(n->followers.isEmpty());
    zdf.clear();
    n->outFileNames(QStringLiteral("ZDF"), zdf);
    QVERIFY(zdf.isEmpty());
}

// --- Program, rebuild, element ---

void TestQZStNodeTest::programUnderTest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("testProgram");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");
    // The default name is built from the object directory, the node name made file-safe and the
    // extension: "my test" with "exe" becomes obj/my_test.exe. Without an extension no dot is
    // added.
    QTest::newRow("default with extension") << "my test" << "<default>" << "exe" << "obj/my_test.exe";
    QTest::newRow("default without extension") << "my test" << "<default>" << "" << "obj/my_test";
    QTest::newRow("file-safe name") << "a:b*c" << "<default>" << "" << "obj/a_b_c";
    // A named program is taken as it stands: the extension "exe" is set but not appended.
    QTest::newRow("named program") << "my test" << "bin/prog" << "exe" << "bin/prog";
}

void TestQZStNodeTest::programUnderTest()
{
    QFETCH(QString, name);
    QFETCH(QString, testProgram);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    StepTestNode* n = newNode(name, 0x30);
    QZStConfiguration* c = conf(n);
    c->setProperty(QStringLiteral("testProgram"), testProgram);
    c->setProperty(QStringLiteral("binaryExt"), extension);
    QCOMPARE(n->binaryTester(), file(expected));

    StepTestNode lonely(QStringLiteral("Lonely"), nullptr);
    // Without a configuration there is no directory and no name to build from, so the result is a
    // null string.
    QVERIFY(lonely.binaryTester().isNull());
}

void TestQZStNodeTest::rebuildRule()
{
    StepTestNode* n = newNode(QStringLiteral("T"), 0x30);
    // The program is made 100 seconds old, but with no object recorded there is nothing it could
    // be older than.
    touch(QStringLiteral("bin/prog"), 100);
    QVERIFY(!n->mustRebuilt());
    // The object is 10 seconds old against 100 for the program, so the program is stale as soon as
    // the object is recorded.
    touch(QStringLiteral("obj/a.o"), 10);
    n->addOutFileName(QStringLiteral("OBJ"), file(QStringLiteral("obj/a.o")));
    QVERIFY(n->mustRebuilt());
    // Stale, but no build phase or execution step is selected.
    conf(n)->setProperty(QStringLiteral("executionFlag"), 0x400);
    QVERIFY(!n->mustRebuilt());
    // A missing program asks for a rebuild even with the flag 0x400, under which a stale one did
    // not.
    QFile::remove(file(QStringLiteral("bin/prog")));
    QVERIFY(n->mustRebuilt());
    // A Java program that is not built as a jar is not looked for.
    conf(n)->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("JAVA"));
    conf(n)->setProperty(QStringLiteral("javaJarFileName"), QStringLiteral("bin/prog.jar"));
    conf(n)->setProperty(QStringLiteral("javaBuildJarFile"), false);
    QVERIFY(!n->mustRebuilt());
    // The jar bin/prog.jar was never created, so wanting it is enough to ask for a rebuild.
    conf(n)->setProperty(QStringLiteral("javaBuildJarFile"), true);
    QVERIFY(n->mustRebuilt());
}

void TestQZStNodeTest::elementRoundTrip()
{
    StepTestNode* n = newNode(QStringLiteral("T"), 0x30);
    new QZStNodeUser(QStringLiteral("Cmd"), n, nullptr);
    // Placed after the first child, so the text holds two children of different kinds and their
    // order is part of the comparison.
    new QZStNodeGroup(QStringLiteral("G"), n, n->firstChild());
    const QString text = n->toString();
    QVERIFY(text.startsWith(QStringLiteral("<steptest>\n  <test>\n    <node>\n")));
    QVERIFY(text.contains(QStringLiteral("\n    <test_child>\n      <user>\n")));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    // The error text is static and may hold messages from earlier reads, so it is emptied before
    // the read that must leave it empty.
    QZStData::_lastErrorString.clear();
    StepTestNode read(doc.documentElement(), 1, nullptr);
    QVERIFY2(QZStData::_lastErrorString.isEmpty(), qPrintable(QZStData::_lastErrorString));
    QCOMPARE(read.name(), QStringLiteral("T"));
    // Comparing the written text again covers the children and their order, which the name alone
    // would not.
    QCOMPARE(read.toString(), text);

    // Another element than <test>: the node part only, and the reason.
    QVERIFY(doc.setContent(QStringLiteral("<steptest><tset><node><data><name>X</name></data></node>"
                                          "<test_child><user><node><data><name>C</name></data></node></user>"
                                          "</test_child></tset></steptest>")));
    StepTestNode wrong(doc.documentElement(), 1, nullptr);
    QCOMPARE(wrong.name(), QStringLiteral("X"));
    // The child in the text is well formed; it is missing because the reader gives up on the wrong
    // tag before it comes to the children.
    QVERIFY(!wrong.firstChild());
    QVERIFY(QZStData::_lastErrorString.contains(QStringLiteral("Wait for tag test and read tset")));
}

void TestQZStNodeTest::dropsAndSourceControlFiles()
{
    auto* outer = new QZStNodeGroup(QStringLiteral("Outer"), _project, nullptr);
    StepTestNode* n = newNode(QStringLiteral("T"), 0x30);
    outer->addChild(n, nullptr);
    auto* source = new QZStNodeSource(nullptr, _project, nullptr);
    QZStNodeUser user(QStringLiteral("Cmd"), nullptr, nullptr);
    QZStNodeGroup group(QStringLiteral("G"), nullptr, nullptr);
    StepTestNode other(QStringLiteral("Other"), nullptr);
    QVERIFY(n->acceptDrop(source));
    QVERIFY(n->acceptDrop(&user));
    QVERIFY(n->acceptDrop(&group));
    QVERIFY(!n->acceptDrop(&other));
    // A group is otherwise welcome, as the check above shows. This one is refused because it
    // contains the node, and the drop would make the tree a loop.
    QVERIFY(!n->acceptDrop(outer));
    QVERIFY(!n->acceptDrop(nullptr));

    for (const char* kind : {"ZRD", "OBJ", "ZSF", "CRC"})
        n->addOutFileName(QString::fromLatin1(kind), file(QStringLiteral("obj/t.") + QString::fromLatin1(kind)));
    // The object file is left out, and the order is fixed by the node: ZSF, ZRD, CRC, although ZRD
    // was added first.
    QCOMPARE(n->vcsItems(), (QStringList{file("obj/t.ZSF"), file("obj/t.ZRD"), file("obj/t.CRC")}));
}


void TestQZStNodeTest::menus()
{
    StepTestNode* n = newNode(QStringLiteral("T"), 0x30);
    // The sibling after the node is what enables "Move &Down"; with none before it, "Move &Up"
    // stays disabled.
    new StepTestNode(QStringLiteral("Second"), _project, n);
    _studio->addReportViewer(QStringLiteral("Reporter"), {QStringLiteral("*.zrd")});
    QWidget parent;
    {
        // The pointer deletes the menu at the end of the block, before the widget that is its
        // parent, and the next block builds a new one from the changed state.
        std::unique_ptr<QMenu> menu(n->popupMenu(&parent));
        QVERIFY(menu);
        QCOMPARE(menuTexts(menu.get()).mid(0, 2), (QStringList{"&View Report", "-"}));
        QVERIFY(menuEntry(menu.get(), "Stop T") && !menuEntry(menu.get(), "Stop T")->isEnabled());
        QVERIFY(!menuEntry(menu.get(), "Move &Up")->isEnabled());
        QVERIFY(menuEntry(menu.get(), "Move &Down")->isEnabled());
        QVERIFY(!menuEntry(menu.get(), "S&ource Control")->isEnabled());
        QVERIFY(menuEntry(menu.get(), "A&ppend")->isEnabled());
        QVERIFY(menuEntry(menu.get(), "&Add Child")->isEnabled());
        QCOMPARE(menuTexts(menuEntry(menu.get(), "&Add Child")->menu()),
                 (QStringList{"Add a New File...", "-", "Group...", "Files...", "Reference...", "-",
                              "External command..."}));
        const QStringList all = menuTexts(menu.get());
        QCOMPARE(all.mid(all.size() - 5), (QStringList{"S&ource Control", "-", "Delete", "-", "Proper&ties"}));
        QVERIFY(!menuEntry(menuEntry(menu.get(), "&View Report")->menu(), "Runtime Trace"));
    }

    // "Runtime Trace" only with "Tracer", enabled only with a trace result.
    _studio->addReportViewer(QStringLiteral("Tracer"), {QStringLiteral("*.zdf")});
    _studio->addReportViewer(QStringLiteral("Gvx"), {QStringLiteral("*.gvx")});
    // With a source control named, the entry that was disabled above turns into a submenu.
    _studio->sourceControl = QStringLiteral("git");
    {
        std::unique_ptr<QMenu> menu(n->popupMenu(&parent));
        QMenu* view = menuEntry(menu.get(), "&View Report")->menu();
        QAction* trace = menuEntry(view, "Runtime Trace");
        QVERIFY(trace && !trace->isEnabled());
        // The action carries the id of its viewer as data, which lets one handler serve several
        // viewers.
        QCOMPARE(trace->data().toInt(), QZStData::getViewerIdByName(QStringLiteral("Tracer")));
        QVERIFY(menuEntry(view, "Graphic") && !menuEntry(view, "Graphic")->isEnabled());
        QVERIFY(menuEntry(menu.get(), "S&ource Control")->menu());
    }
    // Recording the file name is enough to enable the entry; the test does not create the file.
    n->addOutFileName(QStringLiteral("ZDF"), file(QStringLiteral("obj/T.zdf")));
    {
        std::unique_ptr<QMenu> menu(n->popupMenu(&parent));
        QVERIFY(menuEntry(menuEntry(menu.get(), "&View Report")->menu(), "Runtime Trace")->isEnabled());
    }

    // Without a host: no report menu, no append menu, no local actions.
    QZStData::initialize(nullptr, nullptr);
    std::unique_ptr<QMenu> bare(n->popupMenu(&parent));
    QVERIFY(!menuEntry(bare.get(), "&View Report"));
    QVERIFY(!menuEntry(bare.get(), "A&ppend"));
    QVERIFY(!menuEntry(bare.get(), "Stop T"));
    QVERIFY(menuEntry(bare.get(), "&Add Child"));
    QZStData::initialize(_studio.get(), nullptr);
}

void TestQZStNodeTest::stopEnabledWhileTheScriptRuns()
{
    StepTestNode* n = newNode(QStringLiteral("T"), 0x10);
    // Keeps the script busy long enough to look at the menu. The test calls execute() itself,
    // because run() would wait for the end.
    writeControl({{"T", QJsonObject{{"sleep", 5}}}});
    QSignalSpy finished(n, &QZStNode::buildExecuteFinished);
    n->execute();
    QTRY_VERIFY(n->isRunning());
    QWidget parent;
    std::unique_ptr<QMenu> menu(n->popupMenu(&parent));
    QAction* stop = menuEntry(menu.get(), "Stop T");
    QVERIFY(stop && stop->isEnabled());
    // The tree must not change under a running script, so the entries that add nodes are disabled
    // while "Stop" is enabled.
    QVERIFY(!menuEntry(menu.get(), "&Add Child")->isEnabled());
    QVERIFY(!menuEntry(menu.get(), "A&ppend")->isEnabled());
    stop->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() == 1 && !n->isInChain(), 10000);
    // A stopped run ends with 2, which tells it apart from a failed script (1) and a failed report
    // (6). The signal must still come exactly once.
    QCOMPARE(n->executionResult(), 2);
}

// Provides main() with the application object that the menus and message boxes need. The moc
// include after it is required because the classes with Q_OBJECT are declared in this source file.
QTEST_MAIN(TestQZStNodeTest)
#include "tst_qzstnodetest.moc"
