// The project's menus read back as QMenus: the context menu, the report menu beside the host's
// viewers and the recorded files, the add-child menu, no append menu, the menus of a loaded and
// an unloaded sub-project, the sorting switch, and the Test Trend Monitor window.

#include "projectfiles.h"

#include "modalanswer.h"
#include "qzstatag.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstnodegroup.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzstsubproject.h"
#include "qzsttestnode.h"
#include "qzstviewerwindow.h"
#include "standinfiles.h"
#include "teststudio.h"
#include "teststudioviewer.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace ProjectFiles;

namespace {

// The items of a menu: "-" for a separator, the text otherwise, "(off)" after a disabled one
// and ">" after one holding a submenu.
QStringList items(QMenu* menu)
{
    QStringList out;
    // A null menu reads as an empty list, so a menu that was not made shows up as a failed
    // comparison instead of a crash.
    if (!menu)
        return out;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out << QStringLiteral("-");
            continue;
        }
        QString t = a->text();
        // The submenu mark goes on before the disabled mark, so a disabled item with a submenu
        // would read "Name > (off)". An item listed with "(off)" alone therefore has no submenu
        // either.
        if (a->menu())
            t += QStringLiteral(" >");
        if (!a->isEnabled())
            t += QStringLiteral(" (off)");
        out << t;
    }
    return out;
}

// Finds the first item of this menu with exactly this text, the "&" of the shortcut included;
// submenus are not searched. The menu must not be null, and the result is null when nothing
// matches.
QAction* item(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// A node that runs Step.pl and is always rebuilt, so that a build really starts a script. It goes
// in after the last child its parent has at that moment, and the parent must not be null because
// it is asked for that child.
class Step : public QZStTestNode
{
public:
    Step(const QString& name, QZStData* parent) : QZStTestNode(name, parent, parent->last())
    {
        setPerlScriptAfterChild(QStringLiteral("Step.pl"));
        setForceRebuild(true);
    }
};

// The block of build items as the root project shows it, closing separator included.
// subProjectMenus() replaces entries 3 and 4 by position, so the order matters there too.
const QStringList kBuildItems = {QStringLiteral("&Build"), QStringLiteral("&Rebuild"), QStringLiteral("&Clean"),
                                 QStringLiteral("&Execute Project"), QStringLiteral("&Debug Project"),
                                 QStringLiteral("-")};

} // namespace

class TestQZStProjectMenus : public StandInProjectTest
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around every test function and every data row, so no row
    // sees the project or the viewers of another.
    void init();
    void cleanup();

    void contextMenu();
    void sourceControlOfTheHost();
    void reportMenu_data();
    void reportMenu();
    void addChildMenu();
    void whileTheRootProjectRuns();
    void subProjectMenus();
    void sortingReachesTheObjectView();
    void testTrendMonitorIsMadeOnce();
    void testTrendMonitorWithoutItsViewer_data();
    void testTrendMonitorWithoutItsViewer();
};

void TestQZStProjectMenus::init()
{
    openProject(QStringLiteral("menus"));
    // Batch mode is a static setting that outlives a project, so it is set for each test; the
    // message box tests need it off.
    QZStProject::setModeBatch(false);
}

void TestQZStProjectMenus::cleanup()
{
    // A failed check leaves its test function at once and may leave a dialog open, so dialogs are
    // closed before the project goes away.
    ModalAnswer::closeAllModal();
    closeProject();
}

void TestQZStProjectMenus::contextMenu()
{
    std::unique_ptr<QMenu> menu(_project->popupMenu(nullptr));
    QVERIFY(menu);
    // The whole menu is compared, order and separators included. Source control is off here
    // because the host has none set; the next test sets one.
    QCOMPARE(items(menu.get()), QStringList({QStringLiteral("&View Report >"), QStringLiteral("-")})
                                    + kBuildItems
                                    + QStringList({QStringLiteral("&Settings..."), QStringLiteral("-"),
                                                   QStringLiteral("&Add Child >"), QStringLiteral("-"),
                                                   QStringLiteral("S&ource Control (off)"), QStringLiteral("-"),
                                                   QStringLiteral("Proper&ties")}));
    QVERIFY(!_project->addNextPopupMenu(nullptr));
    QCOMPARE(_project->vcsItems(), QStringList(_project->path()));
}

void TestQZStProjectMenus::sourceControlOfTheHost()
{
    // Set before the menu is requested, since the host's source control decides whether the item
    // is enabled and gets a submenu.
    _studio->sourceControl = QStringLiteral("svn");
    std::unique_ptr<QMenu> menu(_project->popupMenu(nullptr));
    QAction* vcs = item(menu.get(), QStringLiteral("S&ource Control"));
    QVERIFY(vcs);
    QVERIFY(vcs->isEnabled());
    QVERIFY(vcs->menu());
    QCOMPARE(items(vcs->menu()).first(), QStringLiteral("Check In svn"));
}

void TestQZStProjectMenus::reportMenu_data()
{
    QTest::addColumn<QStringList>("viewers");
    QTest::addColumn<QStringList>("recorded");
    QTest::addColumn<QStringList>("expected");
    const QStringList six = {QStringLiteral("Reporter"), QStringLiteral("Memview"), QStringLiteral("Timeview"),
                             QStringLiteral("Covview"),  QStringLiteral("Metview"), QStringLiteral("CRC")};
    // The menu with all six viewers and nothing recorded. Position 0 is "&All", 1 the separator
    // and 2 "Test"; the next row changes a copy by these positions.
    const QStringList allOff = {QStringLiteral("&All (off)"), QStringLiteral("-"), QStringLiteral("Test (off)"),
                                QStringLiteral("Memory Profile (off)"), QStringLiteral("Performance Profile (off)"),
                                QStringLiteral("Code Coverage (off)"), QStringLiteral("Static Metrics (off)"),
                                QStringLiteral("Code Review (off)")};
    QTest::newRow("no files") << six << QStringList() << allOff;
    // One recorded ZRD file enables two items: its own, "Test", and "&All", which needs just one
    // usable entry.
    QStringList oneTest = allOff;
    oneTest[0] = QStringLiteral("&All");
    oneTest[2] = QStringLiteral("Test");
    QTest::newRow("one ZRD file") << six << QStringList{QStringLiteral("ZRD")} << oneTest;
    QTest::newRow("a metrics file") << six << QStringList{QStringLiteral("MET")}
                                    << QStringList({QStringLiteral("&All"), QStringLiteral("-"),
                                                    QStringLiteral("Test (off)"), QStringLiteral("Memory Profile (off)"),
                                                    QStringLiteral("Performance Profile (off)"),
                                                    QStringLiteral("Code Coverage (off)"), QStringLiteral("Static Metrics"),
                                                    QStringLiteral("Code Review (off)")});
    // Viewers outside the six get no item. "&All" stays off although a ZRD file is recorded,
    // because no listed viewer can show it.
    QTest::newRow("none of the six") << QStringList{QStringLiteral("Tracer"), QStringLiteral("Zez")}
                                     << QStringList{QStringLiteral("ZRD")}
                                     << QStringList({QStringLiteral("&All (off)"), QStringLiteral("-")});
    // The viewers are given as CRC, Covview, yet Code Coverage comes before Code Review: the menu
    // keeps its own order, not the host's. Only CRC has a file, so only Code Review is enabled.
    QTest::newRow("two of them, in the menu's order")
        << QStringList{QStringLiteral("CRC"), QStringLiteral("Covview")} << QStringList{QStringLiteral("CRC")}
        << QStringList({QStringLiteral("&All"), QStringLiteral("-"), QStringLiteral("Code Coverage (off)"),
                        QStringLiteral("Code Review")});
}

void TestQZStProjectMenus::reportMenu()
{
    QFETCH(QStringList, viewers);
    QFETCH(QStringList, recorded);
    QFETCH(QStringList, expected);
    _studio->setReportViewers(viewers);
    // Kind "ZRD" is recorded as out.zrd in the project directory. The test writes no such file;
    // recording the name is enough to enable the item.
    for (const QString& kind : recorded)
        _project->addOutFileName(kind, _projectDir + QStringLiteral("/out.") + kind.toLower());
    std::unique_ptr<QMenu> menu(_project->viewPopupMenu(nullptr));
    QVERIFY(menu);
    QCOMPARE(items(menu.get()), expected);
    QCOMPARE(menu->actions().first()->font().weight(), QFont::Bold);
    // toInt() gives 0 for an action without data, so this also fails when the number was never
    // set.
    QCOMPARE(menu->actions().first()->data().toInt(), 1000);

    // The host is set for all nodes at once through a static call. Without one there is no report
    // menu; it is put back afterwards because cleanup still works with the project.
    QZStData::initialize(nullptr, nullptr);
    QVERIFY(!_project->viewPopupMenu(nullptr));
    QZStData::initialize(_studio.get(), nullptr);
}

void TestQZStProjectMenus::addChildMenu()
{
    std::unique_ptr<QMenu> menu(_project->addChildPopupMenu(nullptr));
    QVERIFY(menu);
    const QStringList texts = items(menu.get());
    // Only the last four entries are fixed here; what stands before them is checked just for the
    // group entry.
    QCOMPARE(texts.mid(texts.size() - 4),
             QStringList({QStringLiteral("-"), QStringLiteral("Add New Project..."),
                          QStringLiteral("Add Existing Project..."), QStringLiteral("Import...")}));
    QVERIFY(texts.contains(QStringLiteral("Group...")));
}

void TestQZStProjectMenus::whileTheRootProjectRuns()
{
    QVERIFY(QDir().mkpath(_projectDir + QStringLiteral("/sub")));
    {
        // The sub-project's file is made by a separate project object that is gone before the path
        // is added, so the sub-project loads from disk.
        QZStProject s;
        QVERIFY(makeProject(s, _projectDir + QStringLiteral("/sub/Sub.gvp")));
    }
    QZStSubProject* sub = _project->addSubProject(_projectDir + QStringLiteral("/sub/Sub.gvp"));
    QVERIFY(sub);
    auto* step = new Step(QStringLiteral("Slow"), _project);
    // Written before the build starts, so the script finds it and sleeps long enough for the menus
    // to be read while it runs.
    writeControl(QJsonObject{{"Slow", QJsonObject{{"sleep", 20}}}});
    step->build();
    // build() returns before the script is up, so the test waits until the script has reported its
    // call.
    QTRY_VERIFY_WITH_TIMEOUT(calledNodes().contains(QStringLiteral("Slow")), 10000);

    std::unique_ptr<QMenu> menu(_project->popupMenu(nullptr));
    QCOMPARE(item(menu.get(), QStringLiteral("&Add Child"))->isEnabled(), false);
    QCOMPARE(item(menu.get(), QStringLiteral("Proper&ties"))->isEnabled(), true);
    QCOMPARE(item(menu.get(), QStringLiteral("&Settings..."))->isEnabled(), true);
    // The running step belongs to the root project, not to the sub-project, and still blocks both
    // loading and unloading it.
    std::unique_ptr<QMenu> subMenu(sub->popupMenu(nullptr));
    QCOMPARE(item(subMenu.get(), QStringLiteral("&Unload"))->isEnabled(), false);
    QCOMPARE(item(subMenu.get(), QStringLiteral("&Load"))->isEnabled(), false);

    // The spy is connected before stop(), so the signal is counted even if it comes during that
    // call.
    QSignalSpy finished(step, &QZStNode::buildExecuteFinished);
    step->stop();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // The first menu shows the state at the time it was made, so a new one is requested once the
    // build has ended.
    menu.reset(_project->popupMenu(nullptr));
    QCOMPARE(item(menu.get(), QStringLiteral("&Add Child"))->isEnabled(), true);
}

void TestQZStProjectMenus::subProjectMenus()
{
    QVERIFY(QDir().mkpath(_projectDir + QStringLiteral("/sub")));
    {
        QZStProject s;
        QVERIFY(makeProject(s, _projectDir + QStringLiteral("/sub/Sub.gvp")));
    }
    // Placed ahead of the sub-project, which is why "Move &Up" is enabled below and "Move &Down"
    // is not. It also serves as the node offered to acceptDrop().
    auto* before = new QZStNodeGroup(QStringLiteral("Before"), _project, nullptr);
    Q_UNUSED(before);
    QZStSubProject* sub = _project->addSubProject(_projectDir + QStringLiteral("/sub/Sub.gvp"));
    QVERIFY(sub);
    const QStringList ownItems = {QStringLiteral("&Load (off)"), QStringLiteral("&Unload"), QStringLiteral("Delete"),
                                  QStringLiteral("-"), QStringLiteral("Move &Up"), QStringLiteral("Move &Down (off)"),
                                  QStringLiteral("-")};
    std::unique_ptr<QMenu> loaded(sub->popupMenu(nullptr));
    QStringList buildItems = kBuildItems;
    buildItems[3] = QStringLiteral("&Execute Sub");
    buildItems[4] = QStringLiteral("&Debug Sub");
    // Skips the first two items and takes the next 13: six build items, then seven of the
    // sub-project's own. The execute and debug texts carry the name Sub instead of "Project".
    QCOMPARE(items(loaded.get()).mid(2, buildItems.size() + ownItems.size()), buildItems + ownItems);
    QVERIFY(item(loaded.get(), QStringLiteral("&Add Child"))->menu());
    std::unique_ptr<QMenu> child(sub->addChildPopupMenu(nullptr));
    QVERIFY(child);

    sub->unload();
    std::unique_ptr<QMenu> unloaded(sub->popupMenu(nullptr));
    // Unloaded, the sub-project loses its build and add-child items, and Load and Unload swap
    // states. Deleting and moving stay possible, since they concern its place in the parent.
    QCOMPARE(items(unloaded.get()),
             QStringList({QStringLiteral("&Load"), QStringLiteral("&Unload (off)"), QStringLiteral("Delete"),
                          QStringLiteral("-"), QStringLiteral("Move &Up"), QStringLiteral("Move &Down (off)"),
                          QStringLiteral("-"), QStringLiteral("Proper&ties")}));
    QVERIFY(!sub->addChildPopupMenu(nullptr));
    QVERIFY(!sub->acceptDrop(before));
    // Runs the item's action as a click would. The load is complete when trigger() returns, so no
    // waiting is needed.
    item(unloaded.get(), QStringLiteral("&Load"))->trigger();
    QVERIFY(sub->isLoaded());
}

void TestQZStProjectMenus::sortingReachesTheObjectView()
{
    QZStRootFolder* root = _project->rootFolder();
    QVERIFY(root);
    QZStFile* file = _project->addFile(_projectDir + QStringLiteral("/a.c"));
    QVERIFY(file);
    auto* group = new QZStNodeGroup(QStringLiteral("G"), _project, nullptr);
    // With false as second argument only the project takes the setting. With true it is passed on
    // to the files and folders of the object view, but not to node groups or to the root folder
    // itself.
    _project->setAlphabeticallySorted(true, false);
    QVERIFY(_project->isAlphabeticallySorted());
    QVERIFY(!file->isAlphabeticallySorted());
    _project->setAlphabeticallySorted(true, true);
    QVERIFY(file->isAlphabeticallySorted());
    for (QZStData* d : root->childrenOfClass("QZStFolder", true))
        QVERIFY(d->isAlphabeticallySorted());
    QVERIFY(!group->isAlphabeticallySorted());
    QVERIFY(!root->isAlphabeticallySorted());
}

void TestQZStProjectMenus::testTrendMonitorIsMadeOnce()
{
    TestStudioViewer* zez = _studio->addReportViewer(QStringLiteral("Zez"), {QStringLiteral("*.zrd")});
    // Counted before the calls, so the check below measures only what testTrendMonitor() adds.
    const int added = _studio->callCount(QStringLiteral("addWindow"));
    _project->testTrendMonitor();
    _project->testTrendMonitor();
    QCOMPARE(zez->created, 1);
    QCOMPARE(zez->opened, QStringList());
    // A QPointer becomes null when the window is deleted, so it never dangles after the delete
    // below.
    QPointer<QZStViewerWindow> window = _studio->workspaceWidget()->findChild<QZStViewerWindow*>();
    QVERIFY(window);
    QVERIFY(!window->isHidden());
    // Given to the host as its other viewers are, at each call: the host brings it forward.
    QCOMPARE(_studio->callCount(QStringLiteral("addWindow")), added + 2);
    // With its window gone, the project must notice and make a second one, so the viewer's count
    // goes from 1 to 2.
    delete window.data();
    _project->testTrendMonitor();
    QCOMPARE(zez->created, 2);
    QVERIFY(!_studio->workspaceWidget()->findChild<QZStViewerWindow*>()->isHidden());
}

void TestQZStProjectMenus::testTrendMonitorWithoutItsViewer_data()
{
    // Both rows must end in the same message: no viewer of that name, or a viewer that fails to
    // make its window.
    QTest::addColumn<bool>("installed");
    QTest::newRow("no viewer Zez") << false;
    QTest::newRow("a viewer that makes no window") << true;
}

void TestQZStProjectMenus::testTrendMonitorWithoutItsViewer()
{
    QFETCH(bool, installed);
    TestStudioViewer* zez = installed ? _studio->addReportViewer(QStringLiteral("Zez")) : nullptr;
    if (zez)
        zez->fail = true;
    {
        // Must exist before the call, because the message box blocks inside testTrendMonitor()
        // until something clicks Ok.
        ModalAnswer reply(ModalAnswer::clickButton(QMessageBox::Ok));
        _project->testTrendMonitor();
        QVERIFY(reply.answered());
        QCOMPARE(reply.dialogText(), QStringLiteral("Unable to load the Test Trend Monitor"));
        QCOMPARE(reply.dialogTitle(), QStringLiteral("Test Studio"));
    }
    QVERIFY(!_studio->workspaceWidget()->findChild<QZStViewerWindow*>());
    // Nothing was kept: the next call asks the host again.
    if (zez) {
        zez->fail = false;
        _project->testTrendMonitor();
        // The failed attempt does not count as a created window, so the count is 1 after the one
        // that succeeds.
        QCOMPARE(zez->created, 1);
    }
}

QTEST_MAIN(TestQZStProjectMenus)
#include "project_menus.moc"
