// System-testing script nodes and their virtual testers over a real project: the analysis by
// the installation's PreproTagSystemTest.pl and its failures, the consistency of the testers
// with the result, the testers by name, the header list, the new-script skeleton, the elements
// and the environment lines.

#include "menuentries.h"
#include "qunknowninterface.h"
#include "qzres.h"
#include "resourcetext.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodeapplication.h"
#include "qzstnodesource.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstnodeuser.h"
#include "qzstnodevirtualtester.h"
#include "qzstproject.h"
#include "standinfiles.h"
#include "stdcapture.h"
#include "teststudio.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonObject>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <sys/stat.h>
#include <utime.h>

namespace {

// Records built one by one (a braced list of shared pointers trips gcc's flow analysis).
QZStRDVMemberList records(std::initializer_list<std::pair<const char*, int>> items)
{
    QZStRDVMemberList list;
    for (const auto& i : items)
        list.append(QZStRDVMemberPtr::create(QString::fromLatin1(i.first), i.second));
    return list;
}

// Nested on purpose: retry sits inside login, so a tester selects it by the dotted path
// login.retry. The INCLUDE is what gives the dependency checks a second file, and common.zhl is
// looked up beside the script.
const char* const kScript =
    "INCLUDE \"common.zhl\"\n"
    "INSTANCE client, server\n"
    "FAMILY smoke\n"
    "SCENARIO login FAMILY smoke\n"
    "  SCENARIO retry\n"
    "    INSTANCE client\n"
    "      RENDEZVOUS up\n"
    "    END\n"
    "  END\n"
    "END\n";

// A plug-in's kind of script with steps of its own around the children.
class StepScript : public QZStNodeSystemTestingScript
{
public:
    using QZStNodeSystemTestingScript::QZStNodeSystemTestingScript;
    // One entry per call in call order; a bool goes through arg() as a number, so true is logged
    // as "before 1" and false as "after 0".
    QStringList steps;
    void buildBeforeChildren(bool debug) override
    {
        // Logged ahead of the inherited step, so the entry is there whatever that step does.
        steps << QStringLiteral("before %1").arg(debug);
        QZStNodeSystemTestingScript::buildBeforeChildren(debug);
    }
    void buildAfterChildren(bool debug) override
    {
        steps << QStringLiteral("after %1").arg(debug);
        QZStNodeSystemTestingScript::buildAfterChildren(debug);
    }
};

} // namespace

// Fixture shared by the tests below. init() opens a fresh project with one system-testing node,
// most tests hang a script node with tester T1 under it through scriptNode(), and cleanup() closes
// the project again, so no nodes carry over from one test to the next.
class TestQZStNodeSystemTestingScript : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void elementsRoundTrip();
    void analysisFollowsTheScriptAndItsIncludes();
    void startTagWhileAnalysing();
    void failedAnalyses_data();
    void failedAnalyses();
    void testersFollowTheResult_data();
    void testersFollowTheResult();
    void testersByName();
    void removeRefusedWhileBuilding();
    void typedefLines_data();
    void typedefLines();
    void headerAnalysis();
    void newScriptSkeletonAnalyses();
    void outputView();
    void rendezvousLinesOnlyBelowASystemTest();
    void rebuildKeepsOtherConfigurations();
    void menus();
    void derivedKindKeepsTheBuildChain();
    void legacyTester();
    void filesForAViewer();

private:
    // Paths are relative to the project directory. A QVERIFY failing inside this helper only
    // leaves the helper: the calling test is marked failed but runs on.
    void write(const QString& rel, const QByteArray& text);
    // Sets the file's times relative to now. A positive offset makes the file newer than what an
    // earlier analysis saw, without the test having to sleep.
    void touch(const QString& rel, int secondsFromNow);
    // A script node under a system-testing node, with one tester "T1".
    QZStNodeSystemTestingScript* scriptNode(const QString& key = QStringLiteral("./run.zsy"));
    // Runs startTag() and waits for its end; the error output meanwhile.
    QByteArray analyse(QZStNodeSystemTestingScript* s);
    // A scripts directory with one script of that name, beside links to the real ones.
    void replaceScript(const QString& name, const QByteArray& body);

    // Parent of the node made by scriptNode(). It is created inside the project, so no test
    // deletes it, and the pointer is valid only between init() and cleanup().
    QZStNodeSystemTesting* _system = nullptr;
    // Null unless replaceScript() was called. It has to outlive the runs of the test, because the
    // studio's scripts directory then points into it and the directory is deleted with this
    // object.
    std::unique_ptr<QTemporaryDir> _scripts;
};

void TestQZStNodeSystemTestingScript::init()
{
    // Must come first: the system node below takes _project as its parent.
    openProject(QStringLiteral("proj"));
    QZStProject::setModeBatch(true);
    _system = new QZStNodeSystemTesting(QStringLiteral("System"), _project, nullptr);
}

void TestQZStNodeSystemTestingScript::cleanup()
{
    // Dropped before the project closes, so the member never points at a node that is already
    // gone.
    _system = nullptr;
    closeProject();
    // The mode is a static setting of the project class, so it would otherwise stay on for
    // whatever runs next in this process.
    QZStProject::setModeBatch(false);
    _scripts.reset();
}

void TestQZStNodeSystemTestingScript::write(const QString& rel, const QByteArray& text)
{
    const QString path = _projectDir + QLatin1Char('/') + rel;
    // Creates missing parents, as for "api/lab.h"; mkpath also succeeds when the directory is
    // already there.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    // Truncate replaces earlier content, so a test can write the same file twice without leftovers
    // of a longer text.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

void TestQZStNodeSystemTestingScript::touch(const QString& rel, int secondsFromNow)
{
    const time_t t = time(nullptr) + secondsFromNow;
    // Both the access and the modification time are set, in whole seconds; offsets therefore have
    // to differ by at least a second to be told apart.
    struct utimbuf times = {t, t};
    QCOMPARE(::utime(QFile::encodeName(_projectDir + QLatin1Char('/') + rel).constData(), &times), 0);
}

QZStNodeSystemTestingScript* TestQZStNodeSystemTestingScript::scriptNode(const QString& key)
{
    // The file behind the key need not exist. Tests that only look at nodes, menus or names never
    // write run.zsy.
    auto* s = new QZStNodeSystemTestingScript(_project->addFile(key), _system, nullptr);
    s->appendVT(QStringLiteral("T1"));
    return s;
}

QByteArray TestQZStNodeSystemTestingScript::analyse(QZStNodeSystemTestingScript* s)
{
    // The spy is connected before startTag() because the signal can come from within that call, as
    // it does when the result is still current or when no run can be started.
    QSignalSpy updated(s, &QZStNodeSystemTestingScript::tagUpdated);
    // Descriptor 2 is captured rather than a Qt message handler, so text written straight to the
    // standard error output is included.
    StdCapture err(2);
    s->startTag();
    // The QTRY macros contain a plain return on failure, which would not compile in a function
    // that returns a QByteArray. The lambda gives them a void function; after a timeout the test
    // is marked failed and the captured text is still returned.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 15000); }();
    return err.text();
}

void TestQZStNodeSystemTestingScript::replaceScript(const QString& name, const QByteArray& body)
{
    _scripts = std::make_unique<QTemporaryDir>();
    const QString real = _studio->scriptsDirectory;
    // The perl modules under lib stay reachable through the link. Apart from it, the new directory
    // holds just the one replaced script, so a test using this helper can run no other one.
    QVERIFY(QFile::link(real + QStringLiteral("/lib"), _scripts->filePath(QStringLiteral("lib"))));
    QFile f(_scripts->filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(body);
    // Closed before the directory is put to use, so the complete text is on disk when perl opens
    // it.
    f.close();
    // Later runs look here, so the helper has to be called before the analysis is started.
    _studio->scriptsDirectory = _scripts->path();
}

// The three elements nest and read back, values with quotes, ampersands, angle brackets and
// commas included; external commands in the tester list and below a tester come back too.
void TestQZStNodeSystemTestingScript::elementsRoundTrip()
{
    // The node is filled, written to text and read back. The checks compare the copy with the live
    // nodes instead of literals where values need escaping, so writer and reader are tested
    // together.
    QZStNodeSystemTestingScript* s = scriptNode();
    QCOMPARE(s->settingsMask(), 0x20000u);
    QVERIFY(s->perlScriptAfterChild().isEmpty());
    QZStNodeVirtualTester* t = s->getVT(QStringLiteral("T1"));
    QVERIFY(t);
    t->instance = QStringLiteral("a\"b&c<d,e");
    t->cas_selection = QStringList{QStringLiteral("login.retry")};
    // The second argument is the parent and the third the sibling to follow: this command becomes
    // the tester's first child, while the next one is placed after the tester in the script's own
    // list. The two positions are read back separately below.
    new QZStNodeUser(QStringLiteral("below tester"), t, nullptr);
    new QZStNodeUser(QStringLiteral("in list"), s, t);

    const QString text = s->toString();
    QVERIFY2(text.startsWith(QStringLiteral("<systemtesting_script>\n    <test_script>\n")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("  <filepath>./run.zsy</filepath>\n  <virtual_tester_list>\n    <virtual_tester>\n")));
    // The reader returns a new object tree that the caller owns. The cast on the next line gives
    // null if the element was mapped to another class.
    std::unique_ptr<QZStData> back(QZStData::stringContentToData(text));
    auto* copy = qobject_cast<QZStNodeSystemTestingScript*>(back.get());
    QVERIFY(copy);
    QCOMPARE(copy->fileKey(), QStringLiteral("./run.zsy"));
    QVERIFY(copy->perlScriptAfterChild().isEmpty());
    QZStNodeVirtualTester* t2 = copy->getVT(QStringLiteral("T1"));
    QVERIFY(t2);
    QCOMPARE(t2->instance, t->instance);
    QCOMPARE(t2->cas_selection, t->cas_selection);
    QVERIFY(qobject_cast<QZStNodeUser*>(t2->firstChild()));
    QCOMPARE(t2->firstChild()->name(), QStringLiteral("below tester"));
    QVERIFY(t2->nextSibling() && qobject_cast<QZStNodeUser*>(t2->nextSibling()));
}

// An unchanged script is not analysed again; touching an included file is, with the current
// directory elsewhere (paths resolve against the node's directory).
void TestQZStNodeSystemTestingScript::analysisFollowsTheScriptAndItsIncludes()
{
    // The sequence matters: a full analysis, a request that changes nothing, a touch absorbed by
    // isTaggingNeeded(), and a touch that starts a new run. Each step relies on the time stamp
    // left by the one before.
    write(QStringLiteral("run.zsy"), kScript);
    write(QStringLiteral("common.zhl"), "INSTANCE monitor\n");
    QZStNodeSystemTestingScript* s = scriptNode();
    // A relative path opened against the current directory would now be looked up in the root
    // directory and not be found.
    QDir::setCurrent(QDir::rootPath());
    const QByteArray err = analyse(s);
    QVERIFY2(s->getTaggedData(), err.constData());
    QVERIFY(s->getTaggedData()->search("ZSG_FILE.SCENARIO_TREE"));
    QVERIFY(QFile::exists(_projectDir + QStringLiteral("/run.zsg")));
    // The script has a single INCLUDE, hence exactly one dependency; the script itself is not
    // counted.
    QCOMPARE(s->file()->dependencies().size(), 1);
    QVERIFY(s->file()->dependencies().first().endsWith(QStringLiteral("common.zhl")));

    // Created only now, so the signal of the first analysis is not in its count.
    QSignalSpy updated(s, &QZStNodeSystemTestingScript::tagUpdated);
    s->startTag();
    // Compared without waiting: for a current result the signal is emitted inside startTag()
    // itself, and no process is started.
    QCOMPARE(updated.count(), 1);
    QVERIFY(!s->isAnalysing());

    touch(QStringLiteral("common.zhl"), 100);
    // This call is more than a query. It answers true once and takes over the newer time, so the
    // same question asked again answers false. Calling it before startTag() would use up the
    // reason to analyse.
    QVERIFY(s->isTaggingNeeded());
    // The stamp moved to the included file's time.
    QVERIFY(!s->isTaggingNeeded());
    // Has to be later than the 100 seconds already taken over; the same offset again would hardly
    // count as a change.
    touch(QStringLiteral("common.zhl"), 200);
    // Removes the signal of the unchanged request above, so the count of 1 awaited below belongs
    // to the new run.
    updated.clear();
    s->startTag();
    QVERIFY(s->isAnalysing());
    QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 15000);
    QVERIFY(s->getTaggedData());
}

// A second request while the analysis runs starts nothing; its one end answers both callers.
// A header analysis asked meanwhile ends at once.
void TestQZStNodeSystemTestingScript::startTagWhileAnalysing()
{
    // The scenario has no END, so the analysis fails. Its messages can then be counted to show how
    // many runs took place and how many dialog requests were answered.
    write(QStringLiteral("run.zsy"), "SCENARIO broken\n");
    QZStNodeSystemTestingScript* s = scriptNode();
    QSignalSpy updated(s, &QZStNodeSystemTestingScript::tagUpdated);
    StdCapture err(2);
    // Starts the analysis and remembers that the tester dialog was asked for; the two calls
    // further down arrive while that run is still going.
    s->testerConfiguration();
    QVERIFY(s->isAnalysing());
    s->startTag();
    // Asks for the dialog a second time, yet the refusal is expected only once in the output.
    s->testerConfiguration();
    // The wizard's runs answer at once while the analysis runs.
    QSignalSpy header(s, &QZStNodeSystemTestingScript::analyseHeader);
    s->startAnalyseHeader();
    // No waiting here: the refused request has to send its end signal before the call returns, or
    // a caller waiting for it would hang.
    QCOMPARE(header.count(), 1);
    QVERIFY(_studio->console2Text().contains(QStringLiteral("run.zsy: a script of the node is running")));
    QTRY_VERIFY_WITH_TIMEOUT(!s->isAnalysing(), 15000);
    // Leaves time for a wrongly started second run or a doubled signal to show up; without the
    // pause the counts of 1 could be read too early.
    QTest::qWait(200);
    const QByteArray text = err.text();
    QCOMPARE(updated.count(), 1);
    QCOMPARE(text.count("Abnormally terminated script analysis."), 1);
    QCOMPARE(text.count("Unable to open the virtual tester configuration dialog"), 1);
}

void TestQZStNodeSystemTestingScript::failedAnalyses_data()
{
    // An empty replacement stands for the installation's own script; otherwise it is the perl text
    // that runs in its place. The message is a part of the error output, not the whole of it.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QByteArray>("message");
    // Only instance a is declared, and b is used on the third line of the script. The next row
    // expects exactly that position, run.zsy:3.
    QTest::newRow("syntax error") << QByteArray("INSTANCE a\nSCENARIO s\n  INSTANCE b\n  END\nEND\n") << QByteArray()
                                  << QByteArray("run.zsy\nAbnormally terminated script analysis.\n");
    // The script's own message follows.
    QTest::newRow("syntax error message") << QByteArray("INSTANCE a\nSCENARIO s\n  INSTANCE b\n  END\nEND\n")
                                          << QByteArray() << QByteArray("run.zsy:3: unknown INSTANCE b");
    // The exit code alone must not count as success: the run ends with 0 but writes no run.zsg.
    QTest::newRow("exit 0 without a result") << QByteArray(kScript) << QByteArray("exit 0;\n")
                                             << QByteArray("run.zsy\nNo analysis result\n");
    // Here a result file is written, but its brackets are never closed, so it exists and cannot be
    // parsed. This is told apart from a missing result by its own message.
    QTest::newRow("result that does not parse")
        << QByteArray(kScript) << QByteArray("open my $f, '>', 'run.zsg' or die; print $f \"ZSG_FILE = { x = ( ;\"; exit 0;\n")
        << QByteArray("run.zsy\nBad analysis result\n");
}

// No result, an old result file gone, the testers untouched, and the tester dialog refused.
void TestQZStNodeSystemTestingScript::failedAnalyses()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, replacement);
    QFETCH(QByteArray, message);
    write(QStringLiteral("run.zsy"), script);
    write(QStringLiteral("common.zhl"), "\n");
    // A result from an earlier time that knows only the instance "other". If it were read after
    // the failed run, the tester's instance "client" would be emptied, which the check further
    // down would notice.
    write(QStringLiteral("run.zsg"), "ZSG_FILE = { INSTANCE_LIST = (\"other\"); };\n");
    if (!replacement.isEmpty())
        replaceScript(QStringLiteral("PreproTagSystemTest.pl"), replacement);
    QZStNodeSystemTestingScript* s = scriptNode();
    QZStNodeVirtualTester* t = s->getVT(QStringLiteral("T1"));
    // The value that must survive: the testers are adjusted only to a result that was really
    // obtained.
    t->instance = QStringLiteral("client");
    QSignalSpy updated(s, &QZStNodeSystemTestingScript::tagUpdated);
    StdCapture err(2);
    // Started through the dialog request rather than startTag(), so that the refusal text is
    // produced as well as the analysis message.
    s->testerConfiguration();
    QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 15000);
    const QByteArray text = err.text();
    QVERIFY2(text.contains(message), text.constData());
    QVERIFY(text.contains("Unable to open the virtual tester configuration dialog\n,because the test script analyse has failed."));
    QVERIFY(!s->getTaggedData());
    QCOMPARE(t->instance, QStringLiteral("client"));
    // Limited to the rows with the real script, because a replacement may write run.zsg itself, as
    // the one with the unparsable result does.
    if (replacement.isEmpty())
        QVERIFY(!QFile::exists(_projectDir + QStringLiteral("/run.zsg")));
}

void TestQZStNodeSystemTestingScript::testersFollowTheResult_data()
{
    // The first column is the result text, the next three the tester's values before the update,
    // and the last three those expected after it.
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QStringList>("scenarios");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QString>("instanceAfter");
    QTest::addColumn<QStringList>("scenariosAfter");
    QTest::addColumn<QStringList>("familiesAfter");
    // In SCENARIO_TREE a name may be followed by a list of its children: S1 has S1a and S1b, and
    // S3 has none.
    const QByteArray tree = "ZSG_FILE = { INSTANCE_LIST = (\"I1\", \"I2\"); FAMILY_LIST = (\"F0\", \"F1\");"
                            " SCENARIO_TREE = (\"S1\", (\"S1a\", \"S1b\"), \"S3\"); };";
    // Against the tree above, S1.S1a and S3 exist; S1.S1c fails at the second level and S2 at the
    // first, so the two are pruned and the order of the rest is kept.
    const QStringList s{QStringLiteral("S1.S1a"), QStringLiteral("S1.S1c"), QStringLiteral("S2"), QStringLiteral("S3")};
    const QStringList f{QStringLiteral("F1"), QStringLiteral("F2")};
    QTest::newRow("kept and pruned") << tree << QString("I2") << s << f << QString("I2")
                                     << QStringList{QStringLiteral("S1.S1a"), QStringLiteral("S3")}
                                     << QStringList{QStringLiteral("F1")};
    // I2 is missing from the list, so the instance becomes empty. The result has no family list
    // and no scenario tree, and an absent list leaves the matching selection as it was.
    QTest::newRow("instance no longer declared") << QByteArray("ZSG_FILE = { INSTANCE_LIST = (\"I1\"); };") << QString("I2")
                                                 << s << f << QString() << s << f;
    // The text <all> gets no special treatment: it is looked up like an instance name and emptied
    // when it is not listed.
    QTest::newRow("<all> not declared") << QByteArray("ZSG_FILE = { INSTANCE_LIST = (\"I1\"); };") << QString("<all>")
                                        << QStringList() << QStringList() << QString() << QStringList() << QStringList();
    // A list that is present but empty differs from one that is absent: it declares no families,
    // so the whole selection goes, while the instance stays because no INSTANCE_LIST is given.
    QTest::newRow("empty family list") << QByteArray("ZSG_FILE = { FAMILY_LIST = (); };") << QString("I2") << s << f << QString("I2")
                                       << s << QStringList();
    // S1 is listed without children, so both S1.S1a and S1.S1c are dropped although their first
    // part exists; only S3 remains.
    QTest::newRow("scenario without children")
        << QByteArray("ZSG_FILE = { SCENARIO_TREE = (\"S1\", \"S3\"); };") << QString() << s << f << QString()
        << QStringList{QStringLiteral("S3")} << f;
    // A number among the names makes the list unusable. I2 stays although only I1 is named, and F1
    // stays although it comes after the 3.
    QTest::newRow("malformed lists stop the checks")
        << QByteArray("ZSG_FILE = { INSTANCE_LIST = (1, \"I1\"); FAMILY_LIST = (\"F2\", 3, \"F1\"); };") << QString("I2")
        << s << f << QString("I2") << s << QStringList{QStringLiteral("F1"), QStringLiteral("F2")};
    // A string or a group where a list is expected prunes nothing: I2 and the scenarios are kept.
    QTest::newRow("wrong kinds count as absent")
        << QByteArray("ZSG_FILE = { INSTANCE_LIST = \"I1\"; SCENARIO_TREE = { x = 1; }; };") << QString("I2") << s << f
        << QString("I2")
        << s << f;
}

// The checks of each tester against a result, through updateVirtualTesters.
void TestQZStNodeSystemTestingScript::testersFollowTheResult()
{
    QFETCH(QByteArray, result);
    QFETCH(QString, instance);
    QFETCH(QStringList, scenarios);
    QFETCH(QStringList, families);
    QZStNodeSystemTestingScript* s = scriptNode();
    QZStNodeVirtualTester* t = s->getVT(QStringLiteral("T1"));
    t->instance = instance;
    t->cas_selection = scenarios;
    t->fam_selection = families;
    // An external command next to the tester; the returned names must hold T1 alone.
    new QZStNodeUser(QStringLiteral("cmd"), s, t);
    std::unique_ptr<QZRes> tree(parseResource(result));
    QVERIFY(tree);
    // The list is allocated for the caller, who has to delete it. The resource tree stays with the
    // test, and the changes are made directly in the tester nodes.
    std::unique_ptr<QStringList> names(s->updateVirtualTesters(tree.get()));
    QCOMPARE(*names, QStringList{QStringLiteral("T1")});
    QTEST(t->instance, "instanceAfter");
    QTEST(t->cas_selection, "scenariosAfter");
    QTEST(t->fam_selection, "familiesAfter");
}

// Testers appended, copied (with fresh identities below them) and removed by name.
void TestQZStNodeSystemTestingScript::testersByName()
{
    QZStNodeSystemTestingScript* s = scriptNode();
    QZStNodeVirtualTester* t1 = s->getVT(QStringLiteral("T1"));
    QCOMPARE(t1->name(), QStringLiteral("T1"));
    QCOMPARE(t1->fileKey(), QStringLiteral("./run.zsy"));
    QCOMPARE(t1->settingsMask(), 0x8000u);
    QVERIFY(!t1->isRenameable());
    t1->instance = QStringLiteral("client");
    // Given as absolute paths, stored as keys relative to the project. The files end up in reverse
    // order, with b.h as first child and a.c after it.
    t1->addFiles({_projectDir + QStringLiteral("/api/a.c"), _projectDir + QStringLiteral("/api/b.h")});
    auto* b = qobject_cast<QZStNodeSource*>(t1->firstChild());
    QVERIFY(b);
    QCOMPARE(b->fileKey(), QStringLiteral("./api/b.h"));
    // The header is listed but takes no part in the build, whereas the C file is built and marked
    // as an integrated source.
    QCOMPARE(b->state(), QZStNode::NoBuild);
    auto* a = qobject_cast<QZStNodeSource*>(b->nextSibling());
    QVERIFY(a && a->integratedSource() && a->state() == QZStNode::Build);

    // An unknown source name gives null and creates no T2.
    QVERIFY(!s->copyVT(QStringLiteral("nobody"), QStringLiteral("T2")));
    QZStNodeVirtualTester* t2 = s->copyVT(QStringLiteral("T1"), QStringLiteral("T2"));
    QVERIFY(t2);
    QCOMPARE(t2->previousSibling(), t1);
    QCOMPARE(t2->instance, QStringLiteral("client"));
    QCOMPARE(t2->children().size(), 2);
    // Identities must be unique in the whole project. Had a copied child kept its original's quid,
    // the set would be smaller than the list.
    QSet<unsigned> quids;
    const QList<QZStData*> all = _project->childrenOfClass(nullptr, true);
    for (QZStData* d : all)
        quids.insert(d->quid());
    QCOMPARE(quids.size(), all.size());

    // Appending goes to the end, after the copy T2, not next to the first tester.
    QZStNodeVirtualTester* t3 = s->appendVT(QStringLiteral("T3"));
    QCOMPARE(t3->previousSibling(), t2);
    QCOMPARE(s->getVT(QStringLiteral("T3")), t3);
    QVERIFY(s->removeVT(QStringLiteral("T2")));
    QVERIFY(!s->getVT(QStringLiteral("T2")));
    QVERIFY(!s->removeVT(QStringLiteral("T2")));
    // After the removal the neighbours are linked to each other: T1 is followed directly by T3.
    QCOMPARE(t1->nextSibling(), t3);
}

// A tester whose build runs is not removed; its chain ends normally.
void TestQZStNodeSystemTestingScript::removeRefusedWhileBuilding()
{
    write(QStringLiteral("run.zsy"), kScript);
    QZStNodeSystemTestingScript* s = scriptNode();
    QZStNodeVirtualTester* t = s->getVT(QStringLiteral("T1"));
    // The one-second sleep keeps T1's run going long enough for the removal to be tried in the
    // middle of it.
    writeControl({{"T1", QJsonObject{{"sleep", 1}, {"exit", 0}}}});
    _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x3F);
    t->setForceRebuild(true);
    QSignalSpy finished(t, &QZStNode::buildExecuteFinished);
    t->build();
    // Waits for the run itself, because build() may return before the process is up; removing
    // earlier would not test the refusal.
    QTRY_VERIFY_WITH_TIMEOUT(t->isRunning(), 10000);
    QVERIFY(!s->removeVT(QStringLiteral("T1")));
    QVERIFY(_studio->consoleText().contains(QStringLiteral("T1: a build is running, stop it first")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    QCOMPARE(t->executionResult(), 0);
    // The same call succeeds once the build has ended, so the refusal depends on the running build
    // alone.
    QVERIFY(s->removeVT(QStringLiteral("T1")));
}

void TestQZStNodeSystemTestingScript::typedefLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("one") << QByteArray("point_t,api.h,12,20\n") << QStringList{"point_t|api.h"} << QList<int>{12, 20};
    // A line number that cannot be read becomes -1, and the entry is kept with its other values.
    QTest::newRow("not a number") << QByteArray("T,f.h,x,20") << QStringList{"T|f.h"} << QList<int>{-1, 20};
    // Without the empty fields the line reads T, f.h, 1, 2, extra. The first four are used, and
    // neither the fifth nor the line ending disturbs them.
    QTest::newRow("empty fields dropped") << QByteArray(",T,,f.h,1,2,extra\r\n") << QStringList{"T|f.h"}
                                          << QList<int>{1, 2};
    // Four fields are needed. The first line has two, the second none and the third three, so only
    // V is left.
    QTest::newRow("short lines skipped") << QByteArray("T,f.h\n\nU,g.h,3\nV,h.h,4,5\n") << QStringList{"V|h.h"}
                                         << QList<int>{4, 5};
}

void TestQZStNodeSystemTestingScript::typedefLines()
{
    QFETCH(QByteArray, text);
    QBuffer buffer(&text);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const TypedefNodeList list = QZStNodeSystemTestingScript::readTypedefs(&buffer);
    QStringList types;
    QList<int> lines;
    for (const TypedefNode& n : list) {
        types << n.typeName + QLatin1Char('|') + n.fileName;
        // Two numbers per entry in one flat list, start before end, matching the order in the data
        // rows.
        lines << n.startLine << n.endLine;
    }
    QTEST(types, "types");
    QTEST(lines, "lines");
}

// typedefsList.pl over a real header; a stale list is not read after an exit 0 without one;
// the end signals come also when no run can start.
void TestQZStNodeSystemTestingScript::headerAnalysis()
{
    write(QStringLiteral("api/lab.h"), "typedef struct {\n  int x;\n} point_t;\n");
    // The header directory is given relative to the project, while the file name in the result
    // comes back as an absolute path.
    _project->currentConfiguration()->setProperty(QStringLiteral("ge_incdir"), QStringList{QStringLiteral("api")});
    QZStNodeSystemTestingScript* s = scriptNode();
    QSignalSpy done(s, &QZStNodeSystemTestingScript::analyseHeader);
    s->startAnalyseHeader();
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 15000);
    const auto list = done.at(0).at(0).value<TypedefNodeList>();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).typeName, QStringLiteral("point_t"));
    QCOMPARE(list.at(0).fileName, _projectDir + QStringLiteral("/api/lab.h"));
    QCOMPARE(list.at(0).startLine, 1);
    QCOMPARE(list.at(0).endLine, 3);

    // From here on the run named run.zsy just exits with 0. The list of the first run must not be
    // taken for its result, so point_t may not appear again.
    writeControl({{"run.zsy", QJsonObject{{"exit", 0}}}});
    StdCapture err(2);
    s->startAnalyseHeader();
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 15000);
    QVERIFY(done.at(1).at(0).value<TypedefNodeList>().isEmpty());
    QVERIFY(err.text().contains("run.zsy\nNo analysis result\n"));

    // An environment file that cannot be written still ends each run with its signal.
    QVERIFY(QDir().mkpath(s->environmentFileName()));
    // A directory now occupies the name of the environment file, so it cannot be opened for
    // writing. The end signal is sent within the call, which is why the counts here are compared
    // without waiting.
    s->startAnalyseHeader();
    QCOMPARE(done.count(), 3);
    QVERIFY(done.at(2).at(0).value<TypedefNodeList>().isEmpty());
    QSignalSpy generated(s, &QZStNodeSystemTestingScript::generateNew);
    QStringList none;
    s->startGenerateNew(QStringLiteral("T"), QStringLiteral("lab"), QString(), none, false);
    QCOMPARE(generated.count(), 1);
    QSignalSpy updated(s, &QZStNodeSystemTestingScript::tagUpdated);
    s->startTag();
    // The same holds for the analysis: one signal, and the node is not left in the analysing
    // state, which would block later requests.
    QCOMPARE(updated.count(), 1);
    QVERIFY(!s->isAnalysing());
    QVERIFY(_studio->console2Text().contains(QStringLiteral("Unable to open the file: ")));
}

// The wizard's skeleton for the script's own key analyses cleanly.
void TestQZStNodeSystemTestingScript::newScriptSkeletonAnalyses()
{
    write(QStringLiteral("api/lab.h"), "int connect(void);\n");
    // The file new.zsy does not exist yet; the key tells the generator where to put it.
    QZStNodeSystemTestingScript* s = scriptNode(QStringLiteral("./new.zsy"));
    QSignalSpy generated(s, &QZStNodeSystemTestingScript::generateNew);
    QStringList user;
    s->startGenerateNew(QStringLiteral("point_t"), QStringLiteral("lab"), _projectDir + QStringLiteral("/api"), user,
                        true);
    QTRY_COMPARE_WITH_TIMEOUT(generated.count(), 1, 15000);
    // On failure the console text is shown, since the generator's messages are not in the captured
    // error output at this point.
    QVERIFY2(QFile::exists(_projectDir + QStringLiteral("/new.zsy")), qPrintable(_studio->consoleText()));
    const QByteArray err = analyse(s);
    QVERIFY2(s->getTaggedData(), err.constData());
    QZRes* instances = s->getTaggedData()->search("ZSG_FILE.INSTANCE_LIST");
    // toResList() gives null when the value is not a list, so it is tested before counting. The
    // skeleton declares exactly one instance.
    QVERIFY(instances && instances->toResList() && instances->toResList()->count() == 1);
}

// Output reaches the view while it lives, the console once it is gone.
void TestQZStNodeSystemTestingScript::outputView()
{
    QZStNodeSystemTestingScript* s = scriptNode();
    // init() switched batch mode on; the view is tested in interactive mode, and cleanup() sets
    // the mode back.
    QZStProject::setModeBatch(false);
    auto* view = new QTextEdit;
    s->outputView = view;
    s->charReceived(QStringLiteral("to the view"));
    QCOMPARE(view->toPlainText(), QStringLiteral("to the view"));
    // The node is not told about the deletion. The next charReceived() has to notice by itself
    // that the view is gone and go to the console.
    delete view;
    s->charReceived(QStringLiteral("to the console\n"));
    QVERIFY(_studio->consoleText().contains(QStringLiteral("to the console")));
}

// The rendezvous lines come from a system-testing node above; elsewhere there are none.
void TestQZStNodeSystemTestingScript::rendezvousLinesOnlyBelowASystemTest()
{
    // Collects what a node writes to the environment file as a string. The flush is needed because
    // QTextStream buffers, and text could otherwise be returned incomplete.
    auto env = [](QZStNode* n) {
        QString text;
        QTextStream stream(&text);
        n->generateEnv(stream);
        stream.flush();
        return text;
    };
    QZStNodeSystemTestingScript* s = scriptNode();
    // Set on the system node only; the script and its tester have to find the records by looking
    // up their parents.
    _system->setRdvList(records({{"up", 2}}));
    const QString rdv = QStringLiteral("@VT_RDV_CONF=(\n             [\n               'up',\n               2,\n"
                                       "             ]\n\n);\n");
    QVERIFY(env(s).endsWith(rdv));
    QZStNodeVirtualTester* t = s->getVT(QStringLiteral("T1"));
    // The apostrophe would end the single-quoted perl string early, so it must come out as it\'s.
    t->instance = QStringLiteral("it's");
    QVERIFY(env(t).endsWith(QStringLiteral("## Virtual Tester Properties\n$VT_INSTANCE='it\\'s';\n") + rdv));

    // An application node has no rendezvous records, so nodes below it must leave the lines out
    // altogether rather than write an empty list.
    auto* app = new QZStNodeApplication(QStringLiteral("App"), _project, nullptr);
    auto* elsewhere = new QZStNodeSystemTestingScript(_project->addFile(QStringLiteral("./other.zsy")), app, nullptr);
    QZStNodeVirtualTester* stray = elsewhere->appendVT(QStringLiteral("T"));
    QVERIFY(!env(elsewhere).contains(QStringLiteral("@VT_RDV_CONF")));
    // An empty instance is written as a bare 0, not as an empty string. Matching the end of the
    // text also shows that nothing follows it.
    QVERIFY(env(stray).endsWith(QStringLiteral("$VT_INSTANCE=0;\n")));
}

// A rebuild forgets the records of the current configuration only.
void TestQZStNodeSystemTestingScript::rebuildKeepsOtherConfigurations()
{
    write(QStringLiteral("run.zsy"), kScript);
    _project->addConfiguration(QStringLiteral("Release"));
    QZStNodeSystemTestingScript* s = scriptNode();
    QZStNodeVirtualTester* t = s->getVT(QStringLiteral("T1"));
    writeControl({{"T1", QJsonObject{{"exit", 0}}}});
    // Output file records are filed under the configuration that is current at the time, so the
    // switches decide where each of the two lands.
    _project->setCurrentConfiguration(QStringLiteral("Release"));
    t->addOutFileName(QStringLiteral("ZRD"), QStringLiteral("./release.zrd"));
    _project->setCurrentConfiguration(QStringLiteral("Debug"));
    t->addOutFileName(QStringLiteral("ZRD"), QStringLiteral("./debug.zrd"));
    _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x3F);
    t->setForceRebuild(true);
    buildAndWait(t);
    // Asked while Debug is current: its record was forgotten by the rebuild, and the run that only
    // exits with 0 brought no new one.
    QVERIFY(!t->outFileNameContains(QStringLiteral("ZRD")));
    _project->setCurrentConfiguration(QStringLiteral("Release"));
    QStringList files;
    t->outFileNames(QStringLiteral("ZRD"), files);
    // The record is kept as a project-relative key and comes back as an absolute path.
    QCOMPARE(files, QStringList{_projectDir + QStringLiteral("/release.zrd")});
}

// A derived kind overrides the two steps; the build goes through the inherited chain as
// before, and the system node makes no deployment frame of its own.
void TestQZStNodeSystemTestingScript::derivedKindKeepsTheBuildChain()
{
    write(QStringLiteral("run.zsy"), kScript);
    auto* s = new StepScript(_project->addFile(QStringLiteral("./run.zsy")), _system, nullptr);
    s->appendVT(QStringLiteral("T1"));
    // Called through the base type, so the entries appear only if the two methods are really
    // virtual.
    QZStNodeSystemTestingScript* base = s;
    base->buildBeforeChildren(true);
    base->buildAfterChildren(false);
    QCOMPARE(s->steps, (QStringList{"before 1", "after 0"}));

    // Empties the log of the direct calls, so that the check after the build speaks for the build
    // alone.
    s->steps.clear();
    writeControl({{"T1", QJsonObject{{"exit", 0}}}});
    s->setForceRebuild(true);
    buildAndWait(s);
    QCOMPARE(s->executionResult(), 0);
    QVERIFY(s->getVT(QStringLiteral("T1")));
    // The steps are not called by this build, although it succeeds: the result comes from the
    // inherited chain.
    QVERIFY(s->steps.isEmpty());

    QWidget parent;
    QVERIFY(!_system->getDeploymentFrm(&parent));
    // Besides returning null, the call must not leave a half-made widget behind in the parent.
    QVERIFY(parent.children().isEmpty());
}

// The script node's and the tester's menus, read offscreen.
void TestQZStNodeSystemTestingScript::menus()
{
    QZStNodeSystemTestingScript* s = scriptNode();
    QMenu local;
    s->localActionMenuItems(&local);
    const QStringList texts = menuTexts(&local);
    // Only the last two entries are compared; what comes before them is inherited and not the
    // subject here.
    QCOMPARE(texts.mid(texts.size() - 2),
             (QStringList{QStringLiteral("&Virtual Tester Driver Configuration..."), QStringLiteral("-")}));
    // The menus returned by these methods belong to the caller, hence the unique pointers; with a
    // null parent nothing else would delete them.
    std::unique_ptr<QMenu> child(s->addChildPopupMenu(nullptr));
    QCOMPARE(menuTexts(child.get()), QStringList{QStringLiteral("External command...")});
    QAction* add = menuEntry(child.get(), QStringLiteral("External command..."));
    QVERIFY(add);
    add->trigger();
    // The new command goes in front of T1. The Move Up and Move Down checks at the end rely on
    // this order.
    QVERIFY(qobject_cast<QZStNodeUser*>(s->firstChild()));

    QZStNodeVirtualTester* t = s->getVT(QStringLiteral("T1"));
    QMenu testerLocal;
    t->localActionMenuItems(&testerLocal);
    QCOMPARE(menuTexts(&testerLocal), (QStringList{QStringLiteral("&Build"), QStringLiteral("&Rebuild"),
                                                   QStringLiteral("&Clean"), QStringLiteral("-")}));
    std::unique_ptr<QMenu> testerChild(t->addChildPopupMenu(nullptr));
    QCOMPARE(menuTexts(testerChild.get()), (QStringList{QStringLiteral("Source Files..."), QStringLiteral("-"),
                                                        QStringLiteral("External command...")}));
    std::unique_ptr<QMenu> next(t->addNextPopupMenu(nullptr));
    QCOMPARE(menuTexts(next.get()), QStringList{QStringLiteral("External command...")});

    // Reports: only the host's viewers, enabled by the tester's records of their kind.
    _studio->setReportViewers({QStringLiteral("Tracer"), QStringLiteral("Covview")});
    // Only a ZDF record is added, so the trace entry is enabled and the coverage entry is not; All
    // is enabled as soon as one report can be shown.
    t->addOutFileName(QStringLiteral("ZDF"), QStringLiteral("./run.zdf"));
    std::unique_ptr<QMenu> view(t->viewPopupMenu(nullptr));
    QCOMPARE(menuTexts(view.get()), (QStringList{QStringLiteral("&All"), QStringLiteral("-"),
                                                 QStringLiteral("Code Coverage"), QStringLiteral("Runtime Trace")}));
    QVERIFY(menuEntry(view.get(), QStringLiteral("&All"))->isEnabled());
    QVERIFY(!menuEntry(view.get(), QStringLiteral("Code Coverage"))->isEnabled());
    QVERIFY(menuEntry(view.get(), QStringLiteral("Runtime Trace"))->isEnabled());
    std::unique_ptr<QMenu> context(t->popupMenu(nullptr));
    QCOMPARE(menuTexts(context.get()),
             (QStringList{QStringLiteral("&View Report"), QStringLiteral("-"), QStringLiteral("&Build"),
                          QStringLiteral("&Rebuild"), QStringLiteral("&Clean"), QStringLiteral("-"),
                          QStringLiteral("&Settings..."), QStringLiteral("-"), QStringLiteral("&Add Child"),
                          QStringLiteral("A&ppend"), QStringLiteral("Move &Up"), QStringLiteral("Move &Down"),
                          QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("Proper&ties")}));
    // The external command added above comes first.
    QVERIFY(menuEntry(context.get(), QStringLiteral("Move &Up"))->isEnabled());
    // T1 is the last child of the script, so there is nothing to move below.
    QVERIFY(!menuEntry(context.get(), QStringLiteral("Move &Down"))->isEnabled());
}

// A tester of a legacy resource-format project brings its instance; one of another kind, none.
void TestQZStNodeSystemTestingScript::legacyTester()
{
    std::unique_ptr<QZRes> res(parseResource("t = { name = \"T\"; key = \"./run.zsy\"; instance = \"I1\"; };"));
    QVERIFY(res);
    // Built without a parent, so the test owns it.
    std::unique_ptr<QZStNodeVirtualTester> t(new QZStNodeVirtualTester(res.get(), nullptr, nullptr));
    QCOMPARE(t->instance, QStringLiteral("I1"));
    // A number instead of a string is passed over without failing the construction; the instance
    // simply stays empty.
    std::unique_ptr<QZRes> other(parseResource("t = { name = \"T\"; instance = 3; };"));
    QVERIFY(other);
    std::unique_ptr<QZStNodeVirtualTester> u(new QZStNodeVirtualTester(other.get(), nullptr, nullptr));
    QVERIFY(u->instance.isEmpty());
}

// A viewer gets the tester's files of its first matching filter entry, never the static
// sequence diagrams.
void TestQZStNodeSystemTestingScript::filesForAViewer()
{
    QZStNodeSystemTestingScript* s = scriptNode();
    QZStNodeVirtualTester* t = s->getVT(QStringLiteral("T1"));
    // The first filter entry matches none of the tester's files, so the second is used. Its
    // pattern covers both zdf and zsd, yet the zsd file must not be handed over.
    _studio->addReportViewer(QStringLiteral("Tracer"), {QStringLiteral("*.tio"), QStringLiteral("*.zdf;*.zsd")});
    t->addOutFileName(QStringLiteral("ZDF"), QStringLiteral("./run.zdf"));
    t->addOutFileName(QStringLiteral("ZSD"), QStringLiteral("./run.zsd"));
    QStringList files;
    QUnknownInterface* iface = nullptr;
    t->outFileNameForViewer(QStringLiteral("Tracer"), files, &iface);
    QVERIFY(iface);
    // A returned interface carries a reference that the caller has to release; the check for zero
    // held references below depends on it.
    iface->release();
    QCOMPARE(files, QStringList{_projectDir + QStringLiteral("/run.zdf")});
    QCOMPARE(t->outFileName(QStringLiteral("ZSD")), _projectDir + QStringLiteral("/run.zsd"));
    // The interface is optional: with null the files are still found and no reference stays held.
    // The list has one entry as before, so repeated calls do not pile up duplicates.
    t->outFileNameForViewer(QStringLiteral("Tracer"), files, nullptr);
    QCOMPARE(files.size(), 1);
    QCOMPARE(_studio->referencesHeld(QStringLiteral("Tracer")), 0L);
    // No viewer of this name was registered; the list still has its single entry.
    t->outFileNameForViewer(QStringLiteral("Memview"), files, nullptr);
    QCOMPARE(files.size(), 1);
}

// Provides main() with an application object, which the widget and menu tests need. The moc output
// is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestQZStNodeSystemTestingScript)
#include "tst_qzstnodesystemtestingscript.moc"
