// Sub-projects on disk: the reference in the parent's file, loading and unloading with their
// questions, deleting with or without the file, the configurations a sub-project brings, saving
// through the parent, files that cannot be read or written, projects that would hold
// themselves, running builds, and the two ways of adding one.

#include "projectfiles.h"

#include "modalanswer.h"
#include "qzpathitem.h"
#include "qzstconfiguration.h"
#include "qzstnodegroup.h"
#include "qzstproject.h"
#include "qzstprojectlocationwizard.h"
#include "qzstsubproject.h"
#include "qzsttestnode.h"
#include "qzwizard.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace ProjectFiles;

namespace {

QString cflags(QZStConfiguration* c)
{
    return c ? c->property(QStringLiteral("cflags")).toString() : QStringLiteral("<none>");
}

// Returns null when the project has no sub-project. The tests check the result with QVERIFY before
// they use it, which ends the test instead of crashing the whole run.
QZStSubProject* firstSub(QZStProject* p)
{
    const QList<QZStSubProject*> subs = p->subProjects();
    return subs.isEmpty() ? nullptr : subs.first();
}

// A node running "Step.pl".
class Step : public QZStTestNode
{
public:
    // The parent must not be null: its last() is read here to hand the node a position after the
    // children that are already there.
    Step(const QString& name, QZStData* parent) : QZStTestNode(name, parent, parent->last())
    {
        setPerlScriptAfterChild(QStringLiteral("Step.pl"));
        setForceRebuild(true);
    }
};

// Takes a plain int so that the "answer" column of the data tables, which holds QMessageBox
// buttons cast to int, can be passed straight in.
ModalAnswer::Action button(int b)
{
    return ModalAnswer::clickButton(b);
}

} // namespace

// Each test works on a parent project that init() opens and saves and cleanup() closes.
// Sub-projects are real files placed relative to _projectDir, so most checks compare three things:
// the state of the node in memory, the bytes on disk, and the text shown in a dialog or on a
// console.
class TestQZStProjectSubProjects : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void relativePathIntoASiblingDirectoryRoundTrips();
    void unloadedStaysUnloadedWhenReopened();
    void unloadAnswers_data();
    void unloadAnswers();
    void deleteAnswers_data();
    void deleteAnswers();
    void batchModeTakesTheSafeAnswers();
    void addingReconcilesConfigurations();
    void parentSaveWritesEachLoadedSubProject();
    void failedWriteKeepsTheSubProjectFile();
    void unreadableSubProjectStaysUnloaded_data();
    void unreadableSubProjectStaysUnloaded();
    void projectThatHoldsItselfIsRefused();
    void fileReachedTwiceIsLoadedOnce();
    void changedSubProjectFileIsNotOverwritten();
    void saveAsOntoAProjectOfTheTreeIsRefused_data();
    void saveAsOntoAProjectOfTheTreeIsRefused();
    void runningSubProjectRefusesUnloadAndDelete();
    void doubleClickOfAnUnloadedSubProject();
    void elementWithoutItsFieldsStaysUnloaded();
    void addNewProjectRunsThePanel();
    void addNewProjectAsksAgainWithoutAName();
    void addExistingProjectTakesTheChosenFile();

private:
    // filePath() joins without resolving "..", so path("../lib/Lib.gvp") still contains the two
    // dots. A test that compares such a path with one reported by a project has to run it through
    // QDir::cleanPath() first.
    QString path(const QString& rel) const { return QDir(_projectDir).filePath(rel); }
    // Passed to both QZStConfiguration::initialize() and terminate(), so it has to live as long as
    // the test object. The console texts and call counts are read from _studio, not from here.
    TestStudio _host;
    // A saved project at `rel` with the configurations Release and Debug and groups A, A1, A2, B.
    void makeSub(const QString& rel);
};

// Runs once before the first test and is paired with terminate() in cleanupTestCase(). The
// per-test set-up in init() comes after it.
void TestQZStProjectSubProjects::initTestCase()
{
    QVERIFY(QZStConfiguration::initialize(&_host, nullptr));
}

void TestQZStProjectSubProjects::cleanupTestCase()
{
    QZStConfiguration::terminate(&_host, nullptr);
}

// Batch mode is a static setting shared by all projects, so it is set explicitly before each test.
// The save puts the parent's file on disk, and tests that reopen the parent, or name its path from
// another project, rely on that file.
void TestQZStProjectSubProjects::init()
{
    openProject(QStringLiteral("parent"));
    QZStProject::setModeBatch(false);
    _project->saveProcess();
}

// QtTest calls this after a failed test too. A failing QVERIFY returns from the test at once and
// may leave a dialog open or batch mode on, so both are reset here before the project is closed.
void TestQZStProjectSubProjects::cleanup()
{
    ModalAnswer::closeAllModal();
    QZStProject::setModeBatch(false);
    closeProject();
}

// The directory is created first because opening a file for writing does not create missing
// directories. The project object is local and is gone on return, so a test that adds the path
// starts from the file alone, with no second object holding it.
void TestQZStProjectSubProjects::makeSub(const QString& rel)
{
    QVERIFY(QDir().mkpath(QFileInfo(path(rel)).absolutePath()));
    QZStProject p;
    QVERIFY(makeProject(p, path(rel)));
}

void TestQZStProjectSubProjects::relativePathIntoASiblingDirectoryRoundTrips()
{
    makeSub(QStringLiteral("../lib/Lib.gvp"));
    // A configuration that the sub-project does not have. After the reopen the sub-project must
    // still list just Debug and Release, which shows that names of the parent are not pushed down
    // into it.
    _project->addConfiguration(QStringLiteral("ParentOnly"));
    const QString subPath = QDir::cleanPath(path(QStringLiteral("../lib/Lib.gvp")));
    QZStSubProject* sub = _project->addSubProject(subPath);
    QVERIFY(sub);
    QVERIFY(sub->isLoaded());
    QVERIFY(!sub->isUnloaded());
    QVERIFY(_project->saveProcess());
    const QByteArray written = contents(_project->path());
    // The reference is stored relative to the parent's directory, not as the absolute path that
    // was passed in: a file in the sibling directory lib becomes "../lib/Lib.gvp".
    QVERIFY2(written.contains("<project_file>../lib/Lib.gvp</project_file>"), written.constData());
    QVERIFY(written.contains("<unload>false</unload>"));
    QCOMPARE(xmllintProblems(_project->path()), QString());

    QZStProject reopened(_project->path());
    QVERIFY(reopened.isLoaded());
    QZStSubProject* again = firstSub(&reopened);
    QVERIFY(again);
    QVERIFY(again->isLoaded());
    QCOMPARE(again->path(), subPath);
    QCOMPARE(again->configurations(), QStringList({QStringLiteral("Debug"), QStringLiteral("Release")}));
    // mid(1) drops the first outline line, leaving the four groups that came from the
    // sub-project's file. Their lists show both configurations and no ParentOnly.
    QCOMPARE(outline(&reopened).mid(1),
             QStringList({QStringLiteral("  A [Debug,Release]"), QStringLiteral("    A1 [Debug,Release]"),
                          QStringLiteral("    A2 [Debug,Release]"), QStringLiteral("  B [Debug,Release]")}));
    // Opening must not count as a change, and saving what was just read must give the same bytes.
    // Otherwise a project would differ on disk after being opened and saved with no edit.
    QVERIFY(!reopened.isModified());
    QVERIFY(reopened.saveProcess());
    QCOMPARE(contents(reopened.path()), written);
}

void TestQZStProjectSubProjects::unloadedStaysUnloadedWhenReopened()
{
    makeSub(QStringLiteral("sub/Sub.gvp"));
    QZStSubProject* sub = _project->addSubProject(path(QStringLiteral("sub/Sub.gvp")));
    QVERIFY(sub);
    // The spy has to exist before unload(), since it records only signals emitted after its
    // construction.
    QSignalSpy unloaded(_project, &QZStProject::unloaded);
    // No answer is prepared here because the sub-project has no changes, so unload() has nothing
    // to ask about.
    sub->unload();
    QCOMPARE(unloaded.count(), 1);
    QVERIFY(sub->isUnloaded());
    QVERIFY(!sub->firstChild());
    QVERIFY(sub->configurations().isEmpty());
    // The unload state belongs to the reference in the parent's file, so unloading changes the
    // parent even though the sub-project's own file is untouched.
    QVERIFY(_project->isModified());
    QVERIFY(_project->saveProcess());
    QVERIFY(contents(_project->path()).contains("<unload>true</unload>"));

    QZStProject reopened(_project->path());
    QZStSubProject* again = firstSub(&reopened);
    QVERIFY(again);
    QVERIFY(again->isUnloaded());
    QVERIFY(!again->isLoaded());
    again->load();
    QVERIFY(again->isLoaded());
    // The file holds four groups but children() counts direct children: A and B. A1 and A2 sit
    // under A.
    QCOMPARE(again->children().size(), 2);
}

// The two expectations are separate because closing and writing are separate outcomes: No gives
// unloaded = true with written = false, so the added group is dropped, while Yes gives true for
// both.
void TestQZStProjectSubProjects::unloadAnswers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("unloaded");
    QTest::addColumn<bool>("written");
    QTest::newRow("Cancel keeps it loaded and changed") << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("No closes it without writing") << int(QMessageBox::No) << true << false;
    QTest::newRow("Yes writes, then closes") << int(QMessageBox::Yes) << true << true;
}

void TestQZStProjectSubProjects::unloadAnswers()
{
    QFETCH(int, answer);
    QFETCH(bool, unloaded);
    QFETCH(bool, written);
    makeSub(QStringLiteral("sub/Sub.gvp"));
    // Taken before the sub-project is added, so the later comparison also covers anything that
    // adding it might have written.
    const QByteArray before = contents(path(QStringLiteral("sub/Sub.gvp")));
    QZStSubProject* sub = _project->addSubProject(path(QStringLiteral("sub/Sub.gvp")));
    QVERIFY(sub);
    // The group is created after the last child and then announced through addChild(). The
    // sub-project must report itself modified afterwards, because the question under test is about
    // unsaved changes.
    auto* g = new QZStNodeGroup(QStringLiteral("Added"), sub, sub->last());
    sub->addChild(g, g->previousSibling());
    QVERIFY(sub->isModified());

    // The reply must be set up before unload(), which opens a modal dialog and does not return
    // until that dialog is answered.
    ModalAnswer reply(button(answer));
    sub->unload();
    QVERIFY(reply.answered());
    QVERIFY(reply.dialogText().contains(QStringLiteral("Sub.gvp\nThe project files have been modified.")));
    QCOMPARE(sub->isUnloaded(), unloaded);
    QCOMPARE(sub->isLoaded(), !unloaded);
    if (!unloaded)
        QVERIFY(sub->isModified());
    const QByteArray after = contents(path(QStringLiteral("sub/Sub.gvp")));
    // The two checks complement each other. For Cancel and No the bytes must be identical and lack
    // "Added"; for Yes they must differ and contain it, so a rewrite that loses the new group
    // fails as well.
    QCOMPARE(after == before, !written);
    QCOMPARE(after.contains("<name>Added</name>"), written);
}

// The node and its file are judged separately: No removes the reference from the tree and leaves
// the file, which gives nodeGone = true and fileGone = false.
void TestQZStProjectSubProjects::deleteAnswers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("nodeGone");
    QTest::addColumn<bool>("fileGone");
    QTest::newRow("Cancel does nothing") << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("No keeps the file") << int(QMessageBox::No) << true << false;
    QTest::newRow("Yes removes both") << int(QMessageBox::Yes) << true << true;
}

void TestQZStProjectSubProjects::deleteAnswers()
{
    QFETCH(int, answer);
    QFETCH(bool, nodeGone);
    QFETCH(bool, fileGone);
    makeSub(QStringLiteral("sub/Sub.gvp"));
    // del() may destroy the node. QPointer turns null by itself when that happens, so the later
    // checks can test it without touching freed memory.
    QPointer<QZStSubProject> sub = _project->addSubProject(path(QStringLiteral("sub/Sub.gvp")));
    QVERIFY(sub);
    ModalAnswer reply(button(answer));
    sub->del();
    QVERIFY(reply.answered());
    QVERIFY(reply.dialogText().endsWith(QStringLiteral("Sub.gvp\nRemove the project file from the file system ?")));
    // The removal may complete in the event loop, so the check is repeated for a while. A
    // destroyed node and a node no longer listed by the parent both count as gone. For Cancel the
    // expression is false at once and matches nodeGone = false.
    QTRY_COMPARE(sub.isNull() || !_project->subProjects().contains(sub.data()), nodeGone);
    QCOMPARE(!QFileInfo::exists(path(QStringLiteral("sub/Sub.gvp"))), fileGone);
    // The pointer may be used here because the previous check has shown that the node is still in
    // the tree.
    if (!nodeGone)
        QVERIFY(sub->isLoaded());
}

void TestQZStProjectSubProjects::batchModeTakesTheSafeAnswers()
{
    makeSub(QStringLiteral("sub/Sub.gvp"));
    QPointer<QZStSubProject> sub = _project->addSubProject(path(QStringLiteral("sub/Sub.gvp")));
    QVERIFY(sub);
    // The group is created without addChild(), so the modified flag is set by hand on the next
    // line. unload() needs it to see something worth saving.
    new QZStNodeGroup(QStringLiteral("Added"), sub, sub->last());
    sub->setModified(true);
    QZStProject::setModeBatch(true);
    // Unloading saves the changes; deleting keeps the file.
    sub->unload();
    QVERIFY(sub->isUnloaded());
    QVERIFY(contents(path(QStringLiteral("sub/Sub.gvp"))).contains("<name>Added</name>"));
    // Loaded again so that del() is tried on a loaded sub-project, the case in which the
    // interactive mode asks about the file.
    sub->load();
    sub->del();
    QTRY_VERIFY(_project->subProjects().isEmpty());
    QVERIFY(QFileInfo::exists(path(QStringLiteral("sub/Sub.gvp"))));
}

void TestQZStProjectSubProjects::addingReconcilesConfigurations()
{
    // The parent: Debug and Release, Release current; group P.
    _project->addConfiguration(QStringLiteral("Release"));
    _project->initialConfiguration(QStringLiteral("Release"))->setProperty(QStringLiteral("cflags"), QStringLiteral("-O2"));
    _project->setCurrentConfiguration(QStringLiteral("Release"));
    // P exists before the sub-project is added, so the checks below can tell whether a
    // configuration that arrives later also reaches nodes already in the parent.
    auto* p = new QZStNodeGroup(QStringLiteral("P"), _project, nullptr);
    // The sub-project: Release and Test, with values of its own in both.
    {
        // The scope destroys this project before its file is added to the parent. The parent then
        // works from what was saved, not from a project still open elsewhere.
        QVERIFY(QDir().mkpath(path(QStringLiteral("sub"))));
        QZStProject s;
        s.create(path(QStringLiteral("sub/Sub.gvp")));
        s.addConfiguration(QStringLiteral("Release"));
        s.addConfiguration(QStringLiteral("Test"));
        s.setCurrentConfiguration(QStringLiteral("Test"));
        // The values are chosen so that their source can be told apart. Release is -O2 in the
        // parent and -O3 here, Test exists only here with -t, and the parent's Debug has no
        // counterpart. The merged list is Debug, Release, Test.
        s.initialConfiguration(QStringLiteral("Release"))->setProperty(QStringLiteral("cflags"), QStringLiteral("-O3"));
        s.initialConfiguration(QStringLiteral("Test"))->setProperty(QStringLiteral("cflags"), QStringLiteral("-t"));
        // Set through configuration() and not initialConfiguration(), so this is a value of the
        // project node itself. It has to arrive at the parent project's Test configuration but
        // must not show up as an own property of P's.
        s.configuration(QStringLiteral("Test"))->setProperty(QStringLiteral("ldflags"), QStringLiteral("-node"));
        new QZStNodeGroup(QStringLiteral("S"), &s, nullptr);
        QVERIFY(s.saveProcess());
    }
    QZStSubProject* sub = _project->addSubProject(path(QStringLiteral("sub/Sub.gvp")));
    QVERIFY(sub);
    QVERIFY(!sub->isOpen());
    QCOMPARE(_project->configurations(),
             QStringList({QStringLiteral("Debug"), QStringLiteral("Release"), QStringLiteral("Test")}));
    // The shared name keeps the parent's values; the new one comes from the sub-project.
    QCOMPARE(cflags(_project->initialConfiguration(QStringLiteral("Release"))), QStringLiteral("-O2"));
    QCOMPARE(cflags(_project->initialConfiguration(QStringLiteral("Test"))), QStringLiteral("-t"));
    QCOMPARE(_project->configuration(QStringLiteral("Test"))->property(QStringLiteral("ldflags")).toString(),
             QStringLiteral("-node"));
    QVERIFY(p->configuration(QStringLiteral("Test")));
    QVERIFY(!p->configuration(QStringLiteral("Test"))->hasProperty(QStringLiteral("ldflags")));
    // Names only the parent has stay out of the sub-project, which follows the parent's choice.
    QVERIFY(!sub->configuration(QStringLiteral("Debug")));
    // The sub-project was saved with Test as its current configuration. Inside the parent it
    // reports Release, and so does its first child, so the choice reaches the nodes below it.
    QCOMPARE(sub->currentConfigurationName(), QStringLiteral("Release"));
    QCOMPARE(QZStNode::toNode(sub->firstChild())->currentConfigurationName(), QStringLiteral("Release"));
    // Inside the parent the sub-project's settings follow the parent's chain.
    QCOMPARE(cflags(sub->configuration(QStringLiteral("Release"))), QStringLiteral("-O2"));
}

void TestQZStProjectSubProjects::parentSaveWritesEachLoadedSubProject()
{
    makeSub(QStringLiteral("a/A.gvp"));
    makeSub(QStringLiteral("b/B.gvp"));
    QZStSubProject* a = _project->addSubProject(path(QStringLiteral("a/A.gvp")));
    // One sub-project sits inside a group of the parent: it is saved too.
    auto* holder = new QZStNodeGroup(QStringLiteral("Holder"), _project, _project->last());
    // Built directly with the group as its parent, since addSubProject() on the project would not
    // place it under Holder. The save then has to look deeper than the project's direct children.
    auto* b = new QZStSubProject(path(QStringLiteral("b/B.gvp")), holder, nullptr);
    // The casts give both list elements one type, which a braced list in a range-for needs.
    // QZStProject is enough for the calls made in the loop.
    for (QZStProject* s : {static_cast<QZStProject*>(a), static_cast<QZStProject*>(b)}) {
        auto* g = new QZStNodeGroup(QStringLiteral("New"), s, s->last());
        s->addChild(g, g->previousSibling());
    }
    QVERIFY(_project->isModified());
    // A single save of the parent must write three files: its own, A.gvp and B.gvp. All three
    // modified flags have to be cleared by it.
    QVERIFY(_project->saveProcess());
    QVERIFY(contents(path(QStringLiteral("a/A.gvp"))).contains("<name>New</name>"));
    QVERIFY(contents(path(QStringLiteral("b/B.gvp"))).contains("<name>New</name>"));
    QVERIFY(!a->isModified());
    QVERIFY(!b->isModified());
    QVERIFY(!_project->isModified());
    // The sub-project's nodes are in its own file, not in the parent's.
    QVERIFY(!contents(_project->path()).contains("<name>New</name>"));
}

void TestQZStProjectSubProjects::failedWriteKeepsTheSubProjectFile()
{
    makeSub(QStringLiteral("sub/Sub.gvp"));
    QZStSubProject* sub = _project->addSubProject(path(QStringLiteral("sub/Sub.gvp")));
    QVERIFY(sub);
    const QByteArray before = contents(sub->path());
    // Forty more groups make the new content far larger than the old file plus 100 bytes, so the
    // write runs into the limit after it has started instead of failing on opening the file.
    for (int i = 0; i < 40; ++i)
        new QZStNodeGroup(QStringLiteral("Group%1").arg(i), sub, sub->last());
    sub->setModified(true);
    {
        // The block confines the limit to the save, so that it does not affect the checks and the
        // clean-up that follow.
        FileSizeLimit limit(before.size() + 100);
        sub->save();
    }
    // The old bytes must survive a write that breaks off part-way, so the save may not truncate
    // the existing file first. The modified flag must stay set too, or the unsaved groups would
    // later be dropped without a question.
    QCOMPARE(contents(sub->path()), before);
    QVERIFY(sub->isModified());
    QVERIFY(_studio->console2Text().contains(QStringLiteral("Unable to write the project\n") + sub->path()));
}

// Three ways to fail: elements left unclosed, well-formed XML with another root element, and no
// file at all. An empty byte array marks the last case, and the test removes the file for it
// instead of writing.
void TestQZStProjectSubProjects::unreadableSubProjectStaysUnloaded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not well formed") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE project>\n<project><group>");
    QTest::newRow("no project") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE project>\n<objects/>\n");
    QTest::newRow("missing") << QByteArray();
}

void TestQZStProjectSubProjects::unreadableSubProjectStaysUnloaded()
{
    QFETCH(QByteArray, bytes);
    makeSub(QStringLiteral("sub/Sub.gvp"));
    // The parent is saved while the sub-project is still readable, so its file names the
    // sub-project as loaded. The damage comes afterwards, and the failure therefore happens while
    // the parent is being opened.
    QVERIFY(_project->addSubProject(path(QStringLiteral("sub/Sub.gvp"))));
    QVERIFY(_project->saveProcess());
    if (bytes.isEmpty())
        QVERIFY(QFile::remove(path(QStringLiteral("sub/Sub.gvp"))));
    else
        QVERIFY(write(path(QStringLiteral("sub/Sub.gvp")), bytes));

    // Switched on before the open because this test prepares no answers for dialogs.
    QZStProject::setModeBatch(true);
    QZStProject reopened(_project->path());
    QVERIFY(reopened.isLoaded());
    QZStSubProject* sub = firstSub(&reopened);
    QVERIFY(sub);
    QVERIFY(sub->isUnloaded());
    QVERIFY(!sub->isLoaded());
    // One unreadable sub-project must not spoil the parent, which stays loaded and valid and can
    // still be saved.
    QVERIFY(reopened.isValid());
    // Neither a direct save nor the parent's save may write for an unloaded sub-project. Its node
    // is empty in memory, so writing would replace the damaged file with an empty project, or
    // create the missing one.
    sub->save();
    QVERIFY(reopened.saveProcess());
    if (bytes.isEmpty())
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("sub/Sub.gvp"))));
    else
        QCOMPARE(contents(path(QStringLiteral("sub/Sub.gvp"))), bytes);
}

void TestQZStProjectSubProjects::projectThatHoldsItselfIsRefused()
{
    // Adding the project's own file.
    ModalAnswer reply(button(QMessageBox::Ok));
    QVERIFY(!_project->addSubProject(_project->path()));
    QVERIFY(reply.answered());
    QVERIFY(!_project->firstChild());

    // A sub-project whose file names its parent again: loading stops there.
    makeSub(QStringLiteral("sub/Sub.gvp"));
    {
        // Opened on its own, this project is the root of its own tree, so naming the parent's file
        // does not yet close a loop. The loop parent, Sub, parent arises when Sub is added to
        // _project below.
        QZStProject s(path(QStringLiteral("sub/Sub.gvp")));
        QVERIFY(s.addSubProject(_project->path()));
        QVERIFY(s.saveProcess());
    }
    QZStSubProject* sub = _project->addSubProject(path(QStringLiteral("sub/Sub.gvp")));
    QVERIFY(sub);
    QZStSubProject* inner = firstSub(sub);
    QVERIFY(inner);
    QVERIFY(inner->isUnloaded());
    QVERIFY(!inner->firstChild());
    QVERIFY(_studio->console2Text().contains(QStringLiteral("it stays unloaded")));
    // An explicit load() must be refused as well. Loading would bring in the parent's file again,
    // which holds Sub, which names the parent, without end.
    inner->load();
    QVERIFY(inner->isUnloaded());
}

// Top holds B and C, both hold D: D is loaded once (under B), C's reference stays unloaded with
// its stored state, so a change made under B's D survives the save and the next open. D added
// a second time is refused.
void TestQZStProjectSubProjects::fileReachedTwiceIsLoadedOnce()
{
    makeSub(QStringLiteral("d/D.gvp"));
    for (const QString& name : {QStringLiteral("b/B.gvp"), QStringLiteral("c/C.gvp")}) {
        makeSub(name);
        // B and C are each opened alone, so neither sees that the other holds D. The double
        // reference becomes visible when both are added to _project.
        QZStProject p(path(name));
        QVERIFY(p.addSubProject(path(QStringLiteral("d/D.gvp"))));
        QVERIFY(p.saveProcess());
    }
    // The order decides which reference wins: B is added first and loads D, so D is already in the
    // tree when C arrives.
    QZStSubProject* b = _project->addSubProject(path(QStringLiteral("b/B.gvp")));
    QZStSubProject* c = _project->addSubProject(path(QStringLiteral("c/C.gvp")));
    QVERIFY(b && c);
    QZStSubProject* dUnderB = firstSub(b);
    QZStSubProject* dUnderC = firstSub(c);
    QVERIFY(dUnderB && dUnderC);
    QVERIFY(dUnderB->isLoaded());
    QVERIFY(!dUnderC->isLoaded());
    QVERIFY(_studio->console2Text().contains(path(QStringLiteral("d/D.gvp"))
                                             + "\nThe project file is already loaded in the project tree: this "
                                               "reference stays unloaded."));
    {
        ModalAnswer reply(button(QMessageBox::Ok));
        QVERIFY(!c->addSubProject(path(QStringLiteral("d/D.gvp"))));
        QVERIFY(reply.answered());
        QVERIFY(reply.dialogText().contains(QStringLiteral("already in the project tree")));
    }
    QZStData* a = dUnderB->findNode(QStringLiteral("A"));
    QVERIFY(a);
    a->setRenameable(true);
    a->setName(QStringLiteral("RenamedUnderB"));
    // The flag is set explicitly so that the parent's save writes D.gvp with the new name.
    dUnderB->setModified(true);
    QVERIFY(_project->saveProcess());
    QVERIFY(contents(path(QStringLiteral("d/D.gvp"))).contains("<name>RenamedUnderB</name>"));
    // C's file still names D as loaded, as it was read.
    QVERIFY(contents(path(QStringLiteral("c/C.gvp"))).contains("<unload>false</unload>"));

    QZStProject reopened(_project->path());
    QVERIFY(reopened.isLoaded());
    QVERIFY(contents(path(QStringLiteral("d/D.gvp"))).contains("<name>RenamedUnderB</name>"));
    // A second save after the reopen checks that C's unloaded reference does not write an older
    // state of D over the renamed one.
    QVERIFY(reopened.saveProcess());
    QVERIFY(contents(path(QStringLiteral("d/D.gvp"))).contains("<name>RenamedUnderB</name>"));
}

// A sub-project's file replaced by another program: the parent's save writes its own file and
// leaves that one alone, in batch mode with the line.
void TestQZStProjectSubProjects::changedSubProjectFileIsNotOverwritten()
{
    makeSub(QStringLiteral("sub/Sub.gvp"));
    QZStSubProject* sub = _project->addSubProject(path(QStringLiteral("sub/Sub.gvp")));
    QVERIFY(sub);
    QVERIFY(_project->saveProcess());
    QByteArray theirs = contents(sub->path());
    // The added comment keeps the XML well formed, so the file stays readable and the refusal must
    // come from the change on disk, not from a parse error.
    theirs.replace("</project>", "<!-- edited by another program -->\n</project>");
    QVERIFY(write(sub->path(), theirs));
    // Without a change of its own the sub-project would have nothing to write. The group makes
    // both sides differ from the state last saved.
    auto* g = new QZStNodeGroup(QStringLiteral("Mine"), sub, sub->last());
    sub->addChild(g, g->previousSibling());
    QZStProject::setModeBatch(true);
    _project->saveProcess();
    QZStProject::setModeBatch(false);
    QVERIFY(_studio->consoleText().contains(QStringLiteral("Sub.gvp was changed on disk since it was opened")));
    QCOMPARE(contents(sub->path()), theirs);
    // The group "Mine" was not written, so the sub-project has to stay modified and the change can
    // still be saved later.
    QVERIFY(sub->isModified());
}

// Save As onto the file of another project of the tree (loaded or not, at any depth): refused,
// nothing written.
void TestQZStProjectSubProjects::saveAsOntoAProjectOfTheTreeIsRefused_data()
{
    QTest::addColumn<bool>("unloaded");
    QTest::newRow("loaded sub-project") << false;
    QTest::newRow("unloaded sub-project") << true;
}

void TestQZStProjectSubProjects::saveAsOntoAProjectOfTheTreeIsRefused()
{
    QFETCH(bool, unloaded);
    makeSub(QStringLiteral("sub/Sub.gvp"));
    QZStSubProject* sub = _project->addSubProject(path(QStringLiteral("sub/Sub.gvp")));
    QVERIFY(sub);
    // There are no unsaved changes at this point, so unload() asks nothing. The save after it
    // stores the reference in the state under test.
    if (unloaded)
        sub->unload();
    QVERIFY(_project->saveProcess());
    // An unsaved change in the parent. It makes the last check meaningful, since a refused Save As
    // must leave the project modified.
    auto* g = new QZStNodeGroup(QStringLiteral("Later"), _project, _project->last());
    _project->addChild(g, g->previousSibling());
    const QByteArray top = contents(_project->path());
    const QByteArray subBytes = contents(sub->path());
    // Copied beforehand because a successful saveAs() would move the project to another path, and
    // the checks must look at the original file.
    const QString topPath = _project->path();
    ModalAnswer reply(button(QMessageBox::Ok));
    // The name is given without its extension: "sub/Sub" and "gvp" together mean sub/Sub.gvp, the
    // file the sub-project refers to.
    QVERIFY(!_project->saveAs(path(QStringLiteral("sub/Sub")), QStringLiteral("gvp")));
    QVERIFY(reply.answered());
    QVERIFY(reply.dialogText().contains(QStringLiteral("This file is the one of another project of the tree")));
    QCOMPARE(contents(topPath), top);
    QCOMPARE(contents(path(QStringLiteral("sub/Sub.gvp"))), subBytes);
    QCOMPARE(_project->path(), topPath);
    QVERIFY(_project->isModified());
}

void TestQZStProjectSubProjects::runningSubProjectRefusesUnloadAndDelete()
{
    makeSub(QStringLiteral("sub/Sub.gvp"));
    QPointer<QZStSubProject> sub = _project->addSubProject(path(QStringLiteral("sub/Sub.gvp")));
    QVERIFY(sub);
    auto* step = new Step(QStringLiteral("Slow"), sub);
    StandInFiles::writeControl(sub->directoryAttribute().value(), QJsonObject{{"Slow", QJsonObject{{"sleep", 20}}}});
    step->build();
    // Waits until the script has recorded its call, so the build is known to be running before the
    // menu, del() and unload() are tried.
    QTRY_VERIFY_WITH_TIMEOUT(StandInFiles::calledNodes(sub->directoryAttribute().value()).contains(QStringLiteral("Slow")),
                             10000);
    {
        // The unique_ptr deletes the menu at the end of the block, also when a check inside
        // returns early.
        std::unique_ptr<QMenu> menu(sub->popupMenu(nullptr));
        bool found = false;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Delete")) {
                found = true;
                QVERIFY(!a->isEnabled());
            }
        QVERIFY(found);
    }
    // Prepared only to prove that it is not needed: both calls must refuse before they put a
    // question. If a dialog did appear, it would be answered with Yes and the check on answered()
    // would fail.
    ModalAnswer reply(button(QMessageBox::Yes), 1500);
    sub->del();
    sub->unload();
    // Lets the event loop run, so that a dialog or a removal that was merely delayed would show up
    // before the checks.
    QTest::qWait(300);
    QVERIFY(!reply.answered());
    QVERIFY(sub);
    QVERIFY(sub->isLoaded());
    QVERIFY(QFileInfo::exists(path(QStringLiteral("sub/Sub.gvp"))));
    QVERIFY(_studio->consoleText().contains(QStringLiteral("Sub: a build is running, stop it first")));
    // The spy is created before stop() so that the signal cannot be missed. Waiting for it keeps
    // cleanup() from closing the project while the build is still ending.
    QSignalSpy finished(step, &QZStNode::buildExecuteFinished);
    step->stop();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
}

void TestQZStProjectSubProjects::doubleClickOfAnUnloadedSubProject()
{
    makeSub(QStringLiteral("sub/Sub.gvp"));
    QZStSubProject* sub = _project->addSubProject(path(QStringLiteral("sub/Sub.gvp")));
    sub->unload();
    // With a viewer registered, the double click has something it could open. The refusal then
    // comes from the unloaded state and not from the lack of a viewer.
    _studio->addReportViewer(QStringLiteral("Reporter"), {QStringLiteral("*.zrd")});
    // Resets the recorded calls, so the count of 0 below speaks for the double click alone and not
    // for the set-up.
    _studio->clearCalls();
    sub->doubleClickAction();
    QVERIFY(_studio->consoleText().contains(
        QStringLiteral("Opening of Generic Project Node Reports Sub FAILED.\nPlease load it first.")));
    QCOMPARE(_studio->callCount(QStringLiteral("queryFeatureInterface")), 0);
    QVERIFY(_studio->windows().isEmpty());
}

void TestQZStProjectSubProjects::elementWithoutItsFieldsStaysUnloaded()
{
    makeSub(QStringLiteral("sub/Sub.gvp"));
    QVERIFY(_project->addSubProject(path(QStringLiteral("sub/Sub.gvp"))));
    QVERIFY(_project->saveProcess());
    const QByteArray saved = contents(_project->path());
    QByteArray withoutUnload = saved;
    withoutUnload.replace("<unload>false</unload>", "");
    QByteArray withoutFile = saved;
    withoutFile.replace(QByteArray("<project_file>./sub/Sub.gvp</project_file>"), QByteArray());
    // replace() leaves the bytes as they are when the text is not found. These two checks catch
    // that case, for instance if the "./" prefix of the stored path changed, before the damaged
    // variants are tried.
    QVERIFY(withoutUnload != saved);
    QVERIFY(withoutFile != saved);
    // Each pass writes one variant and opens it afresh. A missing <unload> must not be taken as
    // "loaded", although the file it names can be read, and a missing path leaves nothing to load.
    for (const QByteArray& bytes : {withoutUnload, withoutFile}) {
        QVERIFY(write(_project->path(), bytes));
        QZStProject::setModeBatch(true);
        QZStProject reopened(_project->path());
        QVERIFY(reopened.isLoaded());
        QZStSubProject* sub = firstSub(&reopened);
        QVERIFY(sub);
        QVERIFY(sub->isUnloaded());
        QVERIFY(!sub->isLoaded());
    }
}

void TestQZStProjectSubProjects::addNewProjectRunsThePanel()
{
    const QString location = path(QStringLiteral("created"));
    // Runs while addNewProject() is blocked in its modal dialog. It fills in the panel and accepts
    // the dialog, which lets that call go on.
    ModalAnswerChain answers({[location](QWidget* w) {
        auto* panel = w->findChild<QZStProjectLocationWizard*>();
        QVERIFY(panel);
        panel->setName(QStringLiteral("Fresh"));
        panel->setLocation(location);
        qobject_cast<QDialog*>(w)->accept();
    }});
    _project->addNewProject();
    QCOMPARE(answers.answered(), 1);
    QVERIFY(answers.seen().first().contains(QStringLiteral("|Add New Project|")));
    QZStSubProject* sub = firstSub(_project);
    QVERIFY(sub);
    // The name is used for the directory and again for the file: location "created" and name
    // "Fresh" give created/Fresh/Fresh.gvp.
    const QString file = location + QStringLiteral("/Fresh/Fresh.gvp");
    QCOMPARE(sub->path(), file);
    QVERIFY(QFileInfo(location + QStringLiteral("/Fresh")).isDir());
    // Adding creates the directory but not the file. The new project lives in memory until the
    // parent's save writes it, which is why the file is checked again after saveProcess().
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(sub->isLoaded());
    QVERIFY(!sub->firstChild());
    QVERIFY(sub->configurations().isEmpty());
    QVERIFY(_project->saveProcess());
    QVERIFY(QFileInfo::exists(file));
    QZStProject reopened(file);
    QVERIFY(reopened.isLoaded());
}

void TestQZStProjectSubProjects::addNewProjectAsksAgainWithoutAName()
{
    const QString location = path(QStringLiteral("refused"));
    // Builds one handler per name. Both values are captured by copy because the chain calls the
    // handler later, when the parameter of this lambda no longer exists.
    auto named = [location](const QString& name) {
        return [location, name](QWidget* w) {
            auto* panel = w->findChild<QZStProjectLocationWizard*>();
            QVERIFY(panel);
            panel->setName(name);
            panel->setLocation(location);
            qobject_cast<QDialog*>(w)->accept();
        };
    };
    // The panel returns after each refusal, so panels and messages alternate: an empty name, "a/b"
    // and ".." each cost two answers, and rejecting the fourth panel makes seven. In seen(),
    // panels have the indices 0, 2, 4, 6 and messages 1, 3, 5.
    ModalAnswerChain answers({named(QString()), button(QMessageBox::Ok), named(QStringLiteral("a/b")),
                              button(QMessageBox::Ok), named(QStringLiteral("..")), button(QMessageBox::Ok),
                              ModalAnswer::reject()});
    _project->addNewProject();
    QCOMPARE(answers.answered(), 7);
    QVERIFY(answers.seen().at(1).endsWith(QStringLiteral("|You must enter a name and a location for the project.")));
    QVERIFY(answers.seen().at(3).endsWith(
        QStringLiteral("|a/b\n\nThis name cannot be used for a project directory.\nPlease enter another name.")));
    QVERIFY(answers.seen().at(5).contains(QStringLiteral("|..\n\nThis name cannot be used")));
    QVERIFY(answers.seen().at(6).contains(QStringLiteral("|Add New Project|")));
    // No refused name may leave traces: the location directory does not exist and the parent has
    // no new child.
    QVERIFY(!QFileInfo::exists(location));
    QVERIFY(!_project->firstChild());
}

void TestQZStProjectSubProjects::addExistingProjectTakesTheChosenFile()
{
    makeSub(QStringLiteral("sub/Sub.gvp"));
    {
        // The answer picks the file in the dialog that addExistingProject() opens, so it has to be
        // in place before the call.
        ModalAnswer pick(ModalAnswer::fileDialog(path(QStringLiteral("sub/Sub.gvp"))));
        _project->addExistingProject();
        QVERIFY(pick.answered());
        QCOMPARE(pick.dialogTitle(), QStringLiteral("Select A Project File"));
    }
    QZStSubProject* sub = firstSub(_project);
    QVERIFY(sub);
    QCOMPARE(sub->path(), path(QStringLiteral("sub/Sub.gvp")));
    QCOMPARE(sub->children().size(), 2);
    {
        ModalAnswer cancel(ModalAnswer::reject());
        _project->addExistingProject();
        QVERIFY(cancel.answered());
    }
    // Still the one from the first round: rejecting the file dialog neither adds a node nor
    // removes the existing one.
    QCOMPARE(_project->subProjects().size(), 1);
}

// The class with Q_OBJECT is defined in this .cpp file, so the generated .moc has to be included
// after it for its meta-object code to be compiled.
QTEST_MAIN(TestQZStProjectSubProjects)
#include "project_subprojects.moc"
