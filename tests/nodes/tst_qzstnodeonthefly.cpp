// The viewers that follow a run of a test node: the splitter of the run's combined output, the
// coverage and trace viewers on its result files, and the memory-profile viewer of a Java run,
// through the recording viewers of the test host and a real splitter on real files.

#include "qzstconfiguration.h"
#include "qzstnodeapplication.h"
#include "qzstnodesource.h"
#include "qzstnodegroup.h"
#include "qzstnodetest.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "standinfiles.h"
#include "stdcapture.h"
#include "teststudio.h"
#include "teststudioviewer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

// Checks how the output of a running test node reaches the viewers that follow it. The test node
// here lets a test choose the run's tools through its flag, and the recording viewers log the
// windows they make and the calls these get. In the direct tests the code itself writes the run's
// combined output to a .zrt file, and a real splitter shares its lines out to the result files,
// which are polled until they match. The last two tests build and run a C and a Java program
// instead. A survey is ended with stopOnTheFlySurvey() before the project closes.
class FollowedNode : public QZStNodeTest
{
    Q_OBJECT
public:
    FollowedNode(const QString& name, QZStData* parent) : QZStNodeTest(name, QPixmap(), parent, nullptr) {}
    // executionFlag() returns this value, so a test has to set it before the call that reads it.
    int flag = 0x10;
    int executionFlag() override { return flag; }
    unsigned int settingsMask() const override { return 0x100; }
    bool mustRebuilt() override { return false; }
};

// The tests share the file helpers below, which take paths relative to the project. Batch mode is
// global to QZStProject, so it is set back around each test.
class TestQZStNodeOnTheFly : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void coverageAndTraceShareOneSplitter();
    void secondRunStartsEmptyAndReusesWindows();
    void closedWindowIsReplaced();
    void splitFileFollowsTheNodeName();
    void messages_data();
    void messages();
    void javaMemoryProfile_data();
    void javaMemoryProfile();
    void javaWithoutHitKeyOnlyResetsTheMode();
    void viewersOfARun_data();
    void viewersOfARun();
    void instrumentedRunIsFollowedLive();
    void javaRunIsSplitByTheMemoryViewer();

private:
    FollowedNode* newNode(const QString& name);
    QString file(const QString& relative) const { return _projectDir + QLatin1Char('/') + relative; }
    void write(const QString& relative, const QByteArray& text, bool append = false);
    QByteArray read(const QString& relative) const;
    // Every result a splitter of node T writes, relative to the project.
    static QStringList results();

    // True once a test has initialized the target packages; cleanup() terminates them only then.
    bool _packages = false;
};

void TestQZStNodeOnTheFly::init()
{
    openProject(QStringLiteral("proj"));
    QZStProject::setModeBatch(false);
}

// Qt Test calls this after a failed test as well, so neither batch mode nor the packages carry
// over to the next one.
void TestQZStNodeOnTheFly::cleanup()
{
    if (_packages)
        QZStTargetPackage::terminate(_studio.get(), nullptr);
    _packages = false;
    QZStProject::setModeBatch(false);
    closeProject();
}

// The result names are given without an extension, which the splitter's side adds: obj/korvexcov
// becomes obj/korvexcov.zcr. The ZCS and ZSF files are only recorded as paths; nothing writes them
// here.
FollowedNode* TestQZStNodeOnTheFly::newNode(const QString& name)
{
    auto* n = new FollowedNode(name, _project);
    QZStConfiguration* c = n->currentConfiguration();
    c->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
    c->setProperty(QStringLiteral("kxc_zcr_name"), QStringLiteral("obj/korvexcov"));
    c->setProperty(QStringLiteral("kxt_zdf_name"), QStringLiteral("obj/tracer"));
    c->setProperty(QStringLiteral("kxa_zmf_name"), QStringLiteral("obj/memvanelt"));
    c->setProperty(QStringLiteral("kxf_zpf_name"), QStringLiteral("obj/perfvanelt"));
    // QFile creates a file but not its directory, and the tests write into obj themselves.
    QDir().mkpath(file(QStringLiteral("obj")));
    n->addOutFileName(QStringLiteral("ZCS"), file(QStringLiteral("obj/a.zcs")));
    n->addOutFileName(QStringLiteral("ZSF"), file(QStringLiteral("obj/a.zsf")));
    return n;
}

// Appending imitates a run whose output grows; otherwise old content is dropped. The file is
// closed on return, so the splitter can see the bytes at once.
void TestQZStNodeOnTheFly::write(const QString& relative, const QByteArray& text, bool append)
{
    QFile f(file(relative));
    QVERIFY(f.open(append ? QIODevice::Append : QIODevice::WriteOnly));
    f.write(text);
}

// A file that does not exist yet reads as empty, so a test can poll for a result before the
// splitter has made it.
QByteArray TestQZStNodeOnTheFly::read(const QString& relative) const
{
    QFile f(file(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first four follow the names set by newNode(); the last two have fixed names in the
// intermediate directory.
QStringList TestQZStNodeOnTheFly::results()
{
    return {QStringLiteral("obj/korvexcov.zcr"), QStringLiteral("obj/tracer.zdf"),
            QStringLiteral("obj/memvanelt.zmf"), QStringLiteral("obj/perfvanelt.zpf"),
            QStringLiteral("obj/kxlout.zri"),    QStringLiteral("obj/kxlendtest.txt")};
}

void TestQZStNodeOnTheFly::coverageAndTraceShareOneSplitter()
{
    _studio->installRecordingViewers();
    FollowedNode* n = newNode(QStringLiteral("T"));
    QStringList coverage;
    QStringList trace;
    // Each call hands back the path of the result its viewer follows.
    n->coverageOnTheFly(coverage);
    n->traceOnTheFly(trace);
    const QString zcr = file(QStringLiteral("obj/korvexcov.zcr"));
    const QString zdf = file(QStringLiteral("obj/tracer.zdf"));
    QCOMPARE(coverage, QStringList{zcr});
    QCOMPARE(trace, QStringList{zdf});

    TestStudioViewer* covview = _studio->recordingViewer(QStringLiteral("Covview"));
    TestStudioViewer* tracer = _studio->recordingViewer(QStringLiteral("Tracer"));
    // The coverage viewer is asked to open the static file and the result, in that order. The
    // trace viewer opens nothing and gets its files through its window alone.
    QCOMPARE(covview->opened, (QStringList{file(QStringLiteral("obj/a.zcs")), zcr}));
    QCOMPARE(tracer->opened, QStringList());
    // Only calls whose names begin with "set" are compared, and their order counts. The coverage
    // window gets its files before its node, the trace window its node before its files.
    const QStringList cov = covview->windowCalls.first()->filter(QRegularExpression(QStringLiteral("^set")));
    QCOMPARE(cov, (QStringList{QStringLiteral("setFiles %1 | %2 0").arg(file(QStringLiteral("obj/a.zcs")), zcr),
                               QStringLiteral("setNode 0 Project.T")}));
    const QStringList tra = tracer->windowCalls.first()->filter(QRegularExpression(QStringLiteral("^set")));
    QCOMPARE(tra, (QStringList{QStringLiteral("setNode 0 Project.T"),
                               QStringLiteral("setFiles %1 | %2 2").arg(file(QStringLiteral("obj/a.zsf")), zdf),
                               QStringLiteral("setMode 2")}));
    QCOMPARE(_studio->windows().size(), 2);
    // The split file is named after the node and lies in the intermediate directory: node T gives
    // obj/T.zrt.
    QCOMPARE(n->outFileName(QStringLiteral("ZRT")), file(QStringLiteral("obj/T.zrt")));

    // One splitter follows the run's output into both results while it grows.
    write(QStringLiteral("obj/T.zrt"), "SF 1 2\n");
    // The second write adds to the first. The SF line belongs to the trace, the NT and CO lines to
    // the coverage, so each result must hold its own lines and none of the other's.
    write(QStringLiteral("obj/T.zrt"), "NT 3\nCO 4\n", true);
    // The splitter works while the event loop runs, so the result is polled for up to five
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(read(QStringLiteral("obj/tracer.zdf")), QByteArray("SF 1 2\n"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(read(QStringLiteral("obj/korvexcov.zcr")), QByteArray("NT 3\nCO 4\n"), 5000);
    n->stopOnTheFlySurvey();
}

void TestQZStNodeOnTheFly::secondRunStartsEmptyAndReusesWindows()
{
    _studio->installRecordingViewers();
    FollowedNode* n = newNode(QStringLiteral("T"));
    QStringList files;
    n->coverageOnTheFly(files);
    n->traceOnTheFly(files);
    // The first survey has to end before its files are overwritten, or its splitter would still be
    // reading them.
    n->stopOnTheFlySurvey();
    // The last run left its output and every result behind.
    write(QStringLiteral("obj/T.zrt"), "PU 1\n");
    for (const QString& r : results())
        write(r, "old\n");

    QStringList coverage;
    QStringList trace;
    n->coverageOnTheFly(coverage);
    n->traceOnTheFly(trace);
    // Starting the survey removes the old split file, so the line PU 1 cannot be split a second
    // time.
    QVERIFY(!QFile::exists(file(QStringLiteral("obj/T.zrt"))));
    for (const QString& r : results())
        QVERIFY2(!QFile::exists(file(r)), qPrintable(r));
    // The count stays at 1: the second run finds the windows still open and uses them again.
    QCOMPARE(_studio->recordingViewer(QStringLiteral("Covview"))->created, 1);
    QCOMPARE(_studio->recordingViewer(QStringLiteral("Tracer"))->created, 1);
    // The window that is used again is given its files once more, once for each run.
    QCOMPARE(_studio->recordingViewer(QStringLiteral("Covview"))->windowCalls.first()->filter(QStringLiteral("setFiles")).size(), 2);

    // Lines of the new run reach empty results.
    write(QStringLiteral("obj/T.zrt"), "PU 2\n");
    // The exact comparison also shows that neither "old" nor "PU 1" is left in the memory result.
    QTRY_COMPARE_WITH_TIMEOUT(read(QStringLiteral("obj/memvanelt.zmf")), QByteArray("PU 2\n"), 5000);
    n->stopOnTheFlySurvey();
}

void TestQZStNodeOnTheFly::closedWindowIsReplaced()
{
    _studio->installRecordingViewers();
    FollowedNode* n = newNode(QStringLiteral("T"));
    QStringList files;
    n->coverageOnTheFly(files);
    TestStudioViewer* covview = _studio->recordingViewer(QStringLiteral("Covview"));
    // This stands for a user closing the window. The viewer's list keeps its entry, so the
    // replacement is found at the end.
    delete covview->windows.first().data();
    n->stopOnTheFlySurvey();
    files.clear();
    n->coverageOnTheFly(files);
    // A second window is made because the node cannot use the deleted one.
    QCOMPARE(covview->created, 2);
    QVERIFY(!covview->windows.last().isNull());
    n->stopOnTheFlySurvey();
}

void TestQZStNodeOnTheFly::splitFileFollowsTheNodeName()
{
    _studio->installRecordingViewers();
    FollowedNode* n = newNode(QStringLiteral("T"));
    // The survey can be started without any viewer; the splitter alone is enough for this test.
    QVERIFY(n->startOnTheFlySurvey());
    n->stopOnTheFlySurvey();
    // The slash and the space cannot stay in the file name and both become underscores, so "a/b c"
    // gives a_b_c.
    n->setName(QStringLiteral("a/b c"));
    write(QStringLiteral("obj/a_b_c.zrt"), "leftover\n");
    QVERIFY(n->startOnTheFlySurvey());
    QVERIFY(!QFile::exists(file(QStringLiteral("obj/a_b_c.zrt"))));
    QStringList recorded;
    n->outFileNames(QStringLiteral("ZRT"), recorded);
    // The path of the earlier name T is gone from the node: the new one replaces it and is not
    // added beside it.
    QCOMPARE(recorded, QStringList{file(QStringLiteral("obj/a_b_c.zrt"))});
    // The splitter reads that path.
    write(QStringLiteral("obj/a_b_c.zrt"), "PU 3\n");
    QTRY_COMPARE_WITH_TIMEOUT(read(QStringLiteral("obj/memvanelt.zmf")), QByteArray("PU 3\n"), 5000);
    n->stopOnTheFlySurvey();
}

// Three faults are tried: no viewer installed, no static file recorded on the node, and a viewer
// that fails to give a window. The memory viewer has no row for the static file.
void TestQZStNodeOnTheFly::messages_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("no coverage viewer") << "Covview" << "no viewer" << "Unable to load this viewer.";
    QTest::newRow("no trace viewer") << "Tracer" << "no viewer" << "Unable to load this viewer.";
    QTest::newRow("no memory viewer") << "Memview" << "no viewer" << "Unable to load this viewer.";
    QTest::newRow("no zcs") << "Covview" << "no static" << "Cannot view coverage information. \nNo zcs file generated.";
    QTest::newRow("no zsf") << "Tracer" << "no static" << "Cannot view sequence diagram. \nNo zsf file generated.";
    QTest::newRow("no coverage window") << "Covview" << "null window" << "Unable to create this viewer.";
    QTest::newRow("no trace window") << "Tracer" << "null window" << "Unable to create this viewer.";
    QTest::newRow("no memory window") << "Memview" << "null window" << "Unable to create this viewer.";
}

void TestQZStNodeOnTheFly::messages()
{
    QFETCH(QString, viewer);
    QFETCH(QString, fault);
    QFETCH(QString, message);
    // In batch mode a message is written out instead of opening a box that would hold up the test.
    QZStProject::setModeBatch(true);
    if (fault != QLatin1String("no viewer")) {
        _studio->installRecordingViewers();
        // Only a null window is forced through the viewer; for a missing static file the viewer
        // itself works.
        _studio->recordingViewer(viewer)->fail = fault == QLatin1String("null window");
    }
    // A node made directly, not by newNode(), has no ZCS or ZSF file recorded, which is the fault
    // wanted in the "no static" rows.
    FollowedNode* n = fault == QLatin1String("no static") ? new FollowedNode(QStringLiteral("T"), _project)
                                                         : newNode(QStringLiteral("T"));
    n->currentConfiguration()->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
    n->currentConfiguration()->setProperty(QStringLiteral("javaHitKey"), true);
    n->currentConfiguration()->setProperty(QStringLiteral("javaZsfFileName"), QStringLiteral("<default>"));
    n->currentConfiguration()->setProperty(QStringLiteral("javaZmfFileName"), QStringLiteral("<default>"));
    // The capture must start before the viewers are asked for, or the message would be missed.
    StdCapture err(2);
    QStringList files;
    if (viewer == QLatin1String("Covview"))
        n->coverageOnTheFly(files);
    else if (viewer == QLatin1String("Tracer"))
        n->traceOnTheFly(files);
    else
        n->memvaneJava(nullptr, nullptr);
    // Batch mode: the message goes to standard error, and the run would go on.
    const QString text = QString::fromLocal8Bit(err.text());
    QVERIFY2(text.contains(QStringLiteral("Error:%1\n").arg(message)), qPrintable(text));
    // One fault gives one message, not one for each step that could not go on.
    QCOMPARE(text.count(QStringLiteral("Error:")), 1);
    QVERIFY(_studio->windows().isEmpty());
    n->stopOnTheFlySurvey();
}

// "<default>" names the trace file after the node, obj/T.zxf, while "jtrace" gives obj/jtrace.zxf.
// The mode is 2 for memory profiling alone and 3 once coverage or performance is added.
void TestQZStNodeOnTheFly::javaMemoryProfile_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("zsfName");
    QTest::addColumn<QString>("zxf");
    QTest::addColumn<int>("mode");
    QTest::newRow("memory alone") << 0x810 << "<default>" << "obj/T.zxf" << 2;
    QTest::newRow("with coverage") << 0xA10 << "<default>" << "obj/T.zxf" << 3;
    QTest::newRow("with performance, named trace file") << 0x1810 << "jtrace" << "obj/jtrace.zxf" << 3;
}

void TestQZStNodeOnTheFly::javaMemoryProfile()
{
    QFETCH(int, flag);
    QFETCH(QString, zsfName);
    QFETCH(QString, zxf);
    QFETCH(int, mode);
    _studio->installRecordingViewers();
    FollowedNode* n = newNode(QStringLiteral("T"));
    n->flag = flag;
    QZStConfiguration* c = n->currentConfiguration();
    c->setProperty(QStringLiteral("javaHitKey"), true);
    c->setProperty(QStringLiteral("javaZsfFileName"), zsfName);
    c->setProperty(QStringLiteral("javaZmfFileName"), QStringLiteral("<default>"));
    c->setProperty(QStringLiteral("javaBootClasspath"), QStringList{QStringLiteral("/boot.jar")});
    c->setProperty(QStringLiteral("javaClasspath"), QStringList{QStringLiteral("/a.jar"), QStringLiteral("/b")});
    c->setProperty(QStringLiteral("javaStudioPortNb"), 4711);
    // A file left by an earlier run must be gone after the call, before the new run writes its
    // own.
    write(QStringLiteral("obj/T.zjt"), "YY\n");
    QString zsf;
    QString zmf;
    // The two paths come back through the pointers; other tests pass null for both when they have
    // no use for them.
    n->memvaneJava(&zsf, &zmf);
    QVERIFY(!QFile::exists(file(QStringLiteral("obj/T.zjt"))));
    QCOMPARE(zsf, file(zxf));
    QCOMPARE(zmf, file(QStringLiteral("obj/memvanelt.zmf")));
    TestStudioViewer* memview = _studio->recordingViewer(QStringLiteral("Memview"));
    QCOMPARE(memview->opened, QStringList());
    const QStringList calls = memview->windowCalls.first()->filter(QRegularExpression(QStringLiteral("^set")));
    // One list carries the trace file, the memory file, the runtime's output file, then the boot
    // classpath and the classpath in that order. The second list is empty, which leaves two spaces
    // before the 0.
    QCOMPARE(calls, (QStringList{QStringLiteral("setFiles %1,%2,%3,/boot.jar,/a.jar,/b |  0")
                                     .arg(zsf, zmf, file(QStringLiteral("obj/T.zjt"))),
                                 QStringLiteral("setMode %1").arg(mode), QStringLiteral("setChannel 4711"),
                                 QStringLiteral("setNode 0 Project.T")}));
    QCOMPARE(_studio->windows().size(), 1);
}

void TestQZStNodeOnTheFly::javaWithoutHitKeyOnlyResetsTheMode()
{
    _studio->installRecordingViewers();
    FollowedNode* n = newNode(QStringLiteral("T"));
    n->flag = 0x810;
    QZStConfiguration* c = n->currentConfiguration();
    c->setProperty(QStringLiteral("javaHitKey"), true);
    c->setProperty(QStringLiteral("javaZsfFileName"), QStringLiteral("<default>"));
    c->setProperty(QStringLiteral("javaZmfFileName"), QStringLiteral("<default>"));
    // The first call, with the hit key on, makes the window that the second call is expected to
    // find.
    n->memvaneJava(nullptr, nullptr);
    TestStudioViewer* memview = _studio->recordingViewer(QStringLiteral("Memview"));
    // Emptying the log leaves only what the second call does to the same window.
    memview->windowCalls.first()->clear();
    c->setProperty(QStringLiteral("javaHitKey"), false);
    write(QStringLiteral("obj/T.zjt"), "YY\n");
    write(QStringLiteral("obj/memvanelt.zmf"), "kept\n");
    n->memvaneJava(nullptr, nullptr);
    QCOMPARE(memview->created, 1);
    // No files, channel or node are set again; the window only hears that its mode is now 0.
    QCOMPARE(memview->windowCalls.first()->filter(QRegularExpression(QStringLiteral("^set"))),
             QStringList{QStringLiteral("setMode 0")});
    // The runtime's old output is removed even so, but the memory result of the earlier run is
    // left as it was.
    QVERIFY(!QFile::exists(file(QStringLiteral("obj/T.zjt"))));
    QCOMPARE(read(QStringLiteral("obj/memvanelt.zmf")), QByteArray("kept\n"));
}

// The two switches run in opposite directions: 1 makes the coverage followed, while true keeps the
// trace from being followed. The viewers are listed in the fixed order Covview, Tracer, Memview.
void TestQZStNodeOnTheFly::viewersOfARun_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("coverageOnTheFly");
    QTest::addColumn<bool>("traceNotOnTheFly");
    QTest::addColumn<QString>("viewers");
    QTest::newRow("C, coverage and trace") << "C" << 0x610 << 1 << false << "Covview,Tracer";
    // All the tools are asked for here and none is shown, so the language alone decides.
    QTest::newRow("Ada gets none") << "ADA" << 0x1E10 << 1 << false << "";
    QTest::newRow("coverage not followed") << "C" << 0x610 << 0 << false << "Tracer";
    QTest::newRow("trace not followed") << "C" << 0x610 << 1 << true << "Covview";
    // The tools are those of the first row, but the bit 0x10 is replaced by 0x20, and without the
    // execution step no viewer opens.
    QTest::newRow("tools without the execution step") << "C" << 0x620 << 1 << false << "";
    QTest::newRow("Java memory profiling") << "JAVA" << 0x810 << 0 << true << "Memview";
    // The flag is the same as in the Java row; only the language differs.
    QTest::newRow("memory profiling of C has no viewer") << "C" << 0x810 << 0 << true << "";
}

// Which viewers a run of a node starts, by its configuration, through the node's execution.
void TestQZStNodeOnTheFly::viewersOfARun()
{
    QFETCH(QString, language);
    QFETCH(int, flag);
    QFETCH(int, coverageOnTheFly);
    QFETCH(bool, traceNotOnTheFly);
    QFETCH(QString, viewers);
    _studio->installRecordingViewers();
    FollowedNode* n = newNode(QStringLiteral("T"));
    n->flag = flag;
    QZStConfiguration* c = n->currentConfiguration();
    c->setProperty(QStringLiteral("sourceLanguage"), language);
    c->setProperty(QStringLiteral("kxc_onthefly"), coverageOnTheFly);
    c->setProperty(QStringLiteral("kxt_on_fly"), traceNotOnTheFly);
    // Set in each row, so that Java memory profiling can open its window and the C rows show that
    // the key alone opens none.
    c->setProperty(QStringLiteral("javaHitKey"), true);
    // The spy has to exist before execute(), or a signal sent early would be lost.
    QSignalSpy finished(n, &QZStNode::buildExecuteFinished);
    n->execute();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
    QStringList opened;
    // A viewer counts as opened once it has made a window, whatever calls that window got.
    for (const char* feature : {"Covview", "Tracer", "Memview"})
        if (!_studio->recordingViewer(QString::fromLatin1(feature))->windowCalls.isEmpty())
            opened << QString::fromLatin1(feature);
    QCOMPARE(opened.join(QLatin1Char(',')), viewers);
    // The windows shown by the studio must match those the viewers made, so none is made twice or
    // left out.
    QCOMPARE(_studio->windows().size(), int(opened.size()));
    n->stopOnTheFlySurvey();
}

// A C program built and run through an application node with every runtime-analysis tool: the
// viewers are opened before the script starts, the results grow while the program waits, and
// every record of the run is there by its end.
void TestQZStNodeOnTheFly::instrumentedRunIsFollowedLive()
{
    _studio->installRecordingViewers();
    // A message would end the run's wait: in batch mode it goes to standard error.
    QZStProject::setModeBatch(true);
    StdCapture err(2);
    // The installed target packages, for the tools they allow.
    QVERIFY(QZStTargetPackage::initialize(_studio.get(), nullptr));
    _packages = true;
    QZStConfiguration* c = _project->currentConfiguration();
    c->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostC"));
    // The target path is a package name here, not a path below the project.
    c->setProperty(QStringLiteral("targetPathAsRelative"), false);
    c->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
    c->setProperty(QStringLiteral("outdir"), QStringLiteral("out"));
    c->setProperty(QStringLiteral("binaryExt"), QString());
    c->setProperty(QStringLiteral("testProgram"), QStringLiteral("<default>"));
    c->setProperty(QStringLiteral("executionFlag"), 0x1E3F);
    c->setProperty(QStringLiteral("kxc_onthefly"), 1);
    c->setProperty(QStringLiteral("kxt_on_fly"), false);
    QDir().mkpath(file(QStringLiteral("src")));
    QDir().mkpath(file(QStringLiteral("out")));
    // area(3) gives 9 and finish(9) returns 0, so the program ends successfully. Its loop waits
    // for the file "release" for at most 600 times 50 ms, about 30 seconds, so it ends by itself
    // if the test stops early. The name is relative, which needs the run to start in the project
    // directory.
    write(QStringLiteral("src/prog.c"),
          "#include <stdlib.h>\n#include <unistd.h>\n"
          "static int square(int x) { return x * x; }\n"
          "int area(int n) { int *p = malloc(sizeof *p); *p = square(n); n = *p; free(p); return n; }\n"
          "int finish(int a) { return a == 9 ? 0 : 1; }\n"
          "int main(void)\n{\n    int a = area(3);\n"
          "    for (int i = 0; i < 600 && access(\"release\", F_OK) != 0; ++i)\n        usleep(50000);\n"
          "    return finish(a);\n}\n");
    auto* app = new QZStNodeApplication(QStringLiteral("Calc Test"), _project, nullptr);
    new QZStNodeSource(_project->addFile(QStringLiteral("./src/prog.c")), app, nullptr);

    QSignalSpy finished(app, &QZStNode::buildExecuteFinished);
    app->build();
    // No result names are set in this test, so they come from the node's name, with the space as
    // an underscore, in the output directory.
    const QString zcr = QStringLiteral("out/Calc_Test.zcr");
    const QString zdf = QStringLiteral("out/Calc_Test.zdf");
    // The program waits for "release": what it did so far is in the results already.
    QTRY_VERIFY2_WITH_TIMEOUT(read(zcr).contains("FT area\n"),
                              qPrintable(_studio->consoleText() + err.text().right(2000)), 30000);
    // The call of area is over before the program begins to wait, so its records can be seen while
    // the run is still going on.
    QTRY_VERIFY_WITH_TIMEOUT(read(zdf).contains("CI area 1 "), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(read(QStringLiteral("out/Calc_Test.zmf")).contains("\nPU "), 5000);
    // The run must still be waiting at this point, or the checks above would say nothing about
    // following it live.
    QCOMPARE(finished.count(), 0);
    // finish() is called only after the wait, so its record would mean that the program had gone
    // on.
    QVERIFY(!read(zcr).contains("FT finish"));
    // The end file appears only when the splitter has reached the end of the run.
    QVERIFY(!QFile::exists(file(QStringLiteral("obj/kxlendtest.txt"))));

    // When the node says the run finished, the splitter has read the split file to its end: a
    // host may close the project then.
    QByteArray endOfTest;
    // Filled inside the slot, so both texts show the files as they were when the signal was sent
    // and not some time later.
    QByteArray traceAtEnd;
    connect(app, &QZStNode::buildExecuteFinished, this, [&] {
        endOfTest = read(QStringLiteral("obj/kxlendtest.txt"));
        traceAtEnd = read(zdf);
    });
    // An empty file is enough, since the program only asks whether it exists.
    write(QStringLiteral("release"), "");
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QVERIFY2(app->executionResult() == 0, qPrintable(_studio->consoleText()));
    QVERIFY2(endOfTest.startsWith("t end "), endOfTest.constData());
    // The last records are the returns of finish and main; having them at the signal shows that no
    // output was left unread.
    QVERIFY2(traceAtEnd.endsWith("MR finish 1\nMR main 0\n"), traceAtEnd.right(200).constData());
    // The functions are listed in the order they were entered: main, then area, square called by
    // area, and finish after the wait.
    const QByteArray coverage = read(zcr);
    // The live function entries, then gcov's records of the source (compiled with --coverage).
    QVERIFY2(QRegularExpression(QStringLiteral("^DT \"\\w{3} \\w{3} [ \\d]\\d [\\d:]{8} \\d{4}\"\nFT main\nFT area\n"
                                               "FT square\nFT finish\nCO \"[^\n]*/prog\\.c\"\n(.+\n)*TB \\d+ \\d+\n"))
                 .match(QString::fromLatin1(coverage))
                 .hasMatch(),
             coverage.constData());
    QVERIFY(read(zdf).endsWith("MR finish 1\nMR main 0\n"));
    QVERIFY(read(QStringLiteral("out/Calc_Test.zpf")).contains("QF finish "));
    QVERIFY(read(QStringLiteral("out/Calc_Test.zmf")).endsWith("PS 1 1 0 4\n"));

    // The viewers got the static files of the build and the results of the splitter.
    const QString zcs = file(QStringLiteral("obj/prog.zcs"));
    const QString zsf = file(QStringLiteral("obj/prog.zsf"));
    // The calls are the same as in the test that feeds the splitter by hand. The node's name keeps
    // its space here, while the files have an underscore.
    const QStringList cov = _studio->recordingViewer(QStringLiteral("Covview"))
                                ->windowCalls.first()
                                ->filter(QRegularExpression(QStringLiteral("^set")));
    QCOMPARE(cov, (QStringList{QStringLiteral("setFiles %1 | %2 0").arg(zcs, file(zcr)),
                               QStringLiteral("setNode 0 Project.Calc Test")}));
    const QStringList tra = _studio->recordingViewer(QStringLiteral("Tracer"))
                                ->windowCalls.first()
                                ->filter(QRegularExpression(QStringLiteral("^set")));
    QCOMPARE(tra, (QStringList{QStringLiteral("setNode 0 Project.Calc Test"),
                               QStringLiteral("setFiles %1 | %2 2").arg(zsf, file(zdf)), QStringLiteral("setMode 2")}));
    QStringList recorded;
    app->outFileNames(QStringLiteral("ZDF"), recorded);
    // The path is recorded once, although both the viewer and the build deal with it.
    QCOMPARE(recorded, QStringList{file(zdf)});
    QCOMPARE(app->outFileName(QStringLiteral("ZRT")), file(QStringLiteral("obj/Calc_Test.zrt")));
    // The library split the run: the node records the result files its splitter filled, for the
    // viewers of the Results rows.
    QCOMPARE(app->outFileName(QStringLiteral("ZCR")), file(zcr));
    QCOMPARE(app->outFileName(QStringLiteral("ZMF")), file(QStringLiteral("out/Calc_Test.zmf")));
    QCOMPARE(app->outFileName(QStringLiteral("ZPF")), file(QStringLiteral("out/Calc_Test.zpf")));
    app->stopOnTheFlySurvey();
    // The capture has run since the start of the test, so this covers the build, the run and the
    // splitting.
    const QByteArray messages = err.text();
    QVERIFY2(!messages.contains("Error:"), messages.right(2000).constData());
}

// A Java program built and run through an application node with memory profiling: the
// memory-profile viewer splits the runtime's output while the run goes on.
void TestQZStNodeOnTheFly::javaRunIsSplitByTheMemoryViewer()
{
    _studio->installRecordingViewers();
    // As in the C test, a message goes to standard error, where the last check looks for it.
    QZStProject::setModeBatch(true);
    StdCapture err(2);
    // The installed target packages, for the tools they allow.
    QVERIFY(QZStTargetPackage::initialize(_studio.get(), nullptr));
    _packages = true;
    QZStConfiguration* c = _project->currentConfiguration();
    c->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostJava"));
    c->setProperty(QStringLiteral("targetPathAsRelative"), false);
    c->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("JAVA"));
    c->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
    c->setProperty(QStringLiteral("outdir"), QStringLiteral("out"));
    c->setProperty(QStringLiteral("binaryExt"), QStringLiteral("jar"));
    c->setProperty(QStringLiteral("javaJarFileName"), QStringLiteral("<default>"));
    c->setProperty(QStringLiteral("javaMainClass"), QStringLiteral("demo.Hello"));
    c->setProperty(QStringLiteral("javaZsfFileName"), QStringLiteral("<default>"));
    c->setProperty(QStringLiteral("javaZmfFileName"), QStringLiteral("<default>"));
    c->setProperty(QStringLiteral("javaHitKey"), true);
    c->setProperty(QStringLiteral("javaStudioPortNb"), 4711);
    // The source directory on the classpath appears again as the fourth entry of the window's
    // files.
    c->setProperty(QStringLiteral("javaClasspath"), QStringList{file(QStringLiteral("src"))});
    c->setProperty(QStringLiteral("executionFlag"), 0x83F);
    QDir().mkpath(file(QStringLiteral("src/demo")));
    QDir().mkpath(file(QStringLiteral("out")));
    // The program holds on to 64 arrays of 65536 bytes, 4 MiB together, so there is memory in use
    // for the snapshots to record.
    write(QStringLiteral("src/demo/Hello.java"),
          "package demo;\npublic class Hello {\n    public static void main(String[] a) {\n"
          "        byte[][] keep = new byte[64][];\n        for (int i = 0; i < keep.length; ++i)\n"
          "            keep[i] = new byte[1 << 16];\n        System.out.println(\"kept \" + keep.length);\n    }\n}\n");
    auto* app = new QZStNodeApplication(QStringLiteral("Hello App"), _project, nullptr);
    new QZStNodeSource(_project->addFile(QStringLiteral("./src/demo/Hello.java")), app, nullptr);

    QSignalSpy finished(app, &QZStNode::buildExecuteFinished);
    app->build();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QVERIFY2(app->executionResult() == 0, qPrintable(_studio->consoleText()));
    TestStudioViewer* memview = _studio->recordingViewer(QStringLiteral("Memview"));
    QCOMPARE(memview->windowCalls.size(), 1);
    // The shared pointer keeps the log alive and shows calls that are still being added while the
    // test polls.
    const std::shared_ptr<QStringList> calls = memview->windowCalls.first();
    // The viewer may still be splitting when the node reports its end. The result files are
    // complete only after this call, so they are not read before it.
    QTRY_VERIFY2_WITH_TIMEOUT(calls->contains(QStringLiteral("JAVA_Split_end")), qPrintable(calls->join('\n')), 10000);

    // The trace and the runtime's output lie in the intermediate directory, the memory result in
    // the output directory.
    const QString zxf = file(QStringLiteral("obj/Hello_App.zxf"));
    const QString zmf = file(QStringLiteral("out/Hello_App.zmf"));
    const QString zjt = file(QStringLiteral("obj/Hello_App.zjt"));
    QCOMPARE(calls->filter(QRegularExpression(QStringLiteral("^set"))),
             (QStringList{QStringLiteral("setFiles %1,%2,%3,%4 |  0").arg(zxf, zmf, zjt, file(QStringLiteral("src"))),
                          QStringLiteral("setMode 2"), QStringLiteral("setChannel 4711"),
                          QStringLiteral("setNode 0 Project.Hello App")}));
    // The trace block found its source; the snapshots are in the memory file, without their end
    // records.
    QCOMPARE(read(QStringLiteral("obj/Hello_App.zxf")),
             QStringLiteral("DB \"main\"\nSO \"%1\" 0 \"txt\"\nIN \"File\" \"Hello.java\"\n"
                            "IN \"Class\" \"demo.Hello\"\nLK 1\nED\n")
                 .arg(file(QStringLiteral("src/demo/Hello.java")))
                 .toLocal8Bit());
    const QByteArray memory = read(QStringLiteral("out/Hello_App.zmf"));
    // The first record must be the snapshot named start, so nothing else may come before it in the
    // file.
    QVERIFY2(memory.startsWith("PC 1 \"start\" "), memory.constData());
    QVERIFY(memory.contains("\"end\""));
    QVERIFY(!memory.contains("XX") && !memory.contains("YY"));
    const QByteArray messages = err.text();
    QVERIFY2(!messages.contains("Error:"), messages.right(2000).constData());
}

// The .moc file has to be included below because the classes with Q_OBJECT are defined in this
// source file and not in a header.
QTEST_MAIN(TestQZStNodeOnTheFly)
#include "tst_qzstnodeonthefly.moc"
