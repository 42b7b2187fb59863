// The Project Browser offscreen, on a real project whose nodes build through the stand-in
// scripts: the three columns, the build-selection clicks, the run-status icons during real runs,
// the Results rows with the host's report viewers, the commands and the one settings dialog.

#include "explorericons.h"
#include "modalanswer.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzprocess.h"
#include "qzstconfiguration.h"
#include "qzstdataproperty.h"
#include "qzstnodetest.h"
#include "qzstpluginids.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstresultlistviewitem.h"
#include "qzstsettingsdialog.h"
#include "qzsttestmanager.h"
#include "qzsttestmanageritem.h"
#include "qzsttestnode.h"
#include "standinfiles.h"
#include "teststudio.h"
#include "teststudioviewer.h"

#include <QHeaderView>
#include <QJsonObject>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A host whose named features give their viewer interface but no information interface.
class PartialStudio : public TestStudio
{
public:
    // Names are matched exactly, case included. The test fills this list after init(), so by
    // default each query goes to TestStudio.
    QStringList withoutInformation;
    void queryFeatureInterface(const QString& feature, const QUuid& iid, QUnknownInterface** out) override
    {
        // The null is written explicitly, so a caller's pointer can't keep an earlier value. A
        // null `out` skips this branch and is left to the base class.
        if (out && iid == IID_QZStPluginInformation && withoutInformation.contains(feature)) {
            *out = nullptr;
            return;
        }
        TestStudio::queryFeatureInterface(feature, iid, out);
    }
};

// A node that runs "Step.pl" for its own step, always.
class StepNode : public QZStTestNode
{
public:
    // `after` is the sibling that the new node follows: B is made with A as `after`, and the rows
    // read A, B.
    StepNode(const QString& name, QZStData* parent, QZStData* after = nullptr) : QZStTestNode(name, parent, after)
    {
        setPerlScriptAfterChild(QStringLiteral("Step.pl"));
        setForceRebuild(true);
    }
};

// A test node without a picture of its own. This kind of node gets a "Results" row while the
// preference is on; step nodes such as Parent list only their children.
class TestNode : public QZStNodeTest
{
public:
    TestNode(const QString& name, QZStData* parent, QZStData* after = nullptr)
        : QZStNodeTest(name, QPixmap(), parent, after)
    {
    }
};

// Each test gets a new host, folder, project and view from init(), and cleanup() takes them down
// again. The node pointers are plain aliases into the project's tree, so a test that deletes nodes
// must set the matching pointers to null.
class TestTestManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<PartialStudio> host;
    // cleanup() does not reset this: a test's folder lasts until the next init() assigns a new
    // one, or until the fixture goes.
    std::unique_ptr<QTemporaryDir> dir;
    QString projectDir;
    // Owned by the fixture and deleted in cleanup(), after the view.
    QZStProject* project = nullptr;
    // project { Parent { A, B }, T (a test node) { t1 } }
    StepNode *parent = nullptr, *a = nullptr, *b = nullptr;
    TestNode* t = nullptr;
    StepNode* t1 = nullptr;
    std::unique_ptr<QZStTestManager> view;
    QString startDir;

    // Finds the row that shows `d`, or null if there is none. The type is tested before the cast
    // because the tree also holds result rows (2001 to 2003), which are of other classes. Look the
    // row up again after anything that may rebuild the tree.
    QZStTestManagerItem* rowOf(QZStData* d)
    {
        for (QTreeWidgetItemIterator it(view.get()); *it; ++it)
            if ((*it)->type() == 1001 && static_cast<QZStDataListViewItem*>(*it)->data() == d)
                return static_cast<QZStTestManagerItem*>(*it);
        return nullptr;
    }
    // A viewport point at the row's middle height. With the two 20-pixel icon columns on the left,
    // x = 30 falls in the build selection, while x = 60 or 100 falls in the text column.
    QPoint at(QTreeWidgetItem* item, int x) { return QPoint(x, view->visualItemRect(item).center().y()); }
    void click(QTreeWidgetItem* item, int x)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at(item, x));
    }
    // Qt's item views treat a double click on a row they have not seen pressed as a plain press.
    // The press and release at the same point therefore come first.
    void doubleClick(QTreeWidgetItem* item)
    {
        const QPoint p = at(item, 60);
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }
    // Direct children only, in row order, so one comparison checks the names and their order.
    static QStringList childTexts(QTreeWidgetItem* item)
    {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }
    QString path(const QString& name) const { return projectDir + QLatin1Char('/') + name; }
    // Looks only at the first child, as the "Results" row stays above the child nodes. Gives null
    // for a null row, a row without children, or a first child of another type.
    QZStResultListViewItem* resultsOf(QTreeWidgetItem* row)
    {
        return row && row->childCount() && row->child(0)->type() == 2001
                   ? static_cast<QZStResultListViewItem*>(row->child(0))
                   : nullptr;
    }
    // Runs `start` and waits until `n` has both signalled its end and left the build chain. The
    // signal alone is not enough, because the caller may go on to clean or build again.
    void buildAndWait(QZStNode* n, const std::function<void()>& start)
    {
        // The spy exists before start() is called, so an end signalled during that call is counted
        // too.
        QSignalSpy finished(n, &QZStNode::buildExecuteFinished);
        start();
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1 && !n->isInChain(), 15000);
    }

private slots:
    void initTestCase()
    {
        // cleanup() returns here after each test, so a change of the current folder can't carry
        // over into the next.
        startDir = QDir::currentPath();
        // The stop cases read the manager's traces.
        QLoggingCategory::setFilterRules(QStringLiteral("gravik.explorer.debug=true"));
    }
    void init()
    {
        host = std::make_unique<PartialStudio>();
        host->captionText = QStringLiteral("Gravik");
        // Comes before anything that uses the shared data: the preferences are read right after
        // it, and the project and its nodes are made later.
        QZStData::initialize(host.get(), nullptr);
        QVERIFY(QZStData::preferences());
        // Set before the view is filled, so T starts with its "Results" row.
        QZStData::preferences()->setTestNode(true);
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // Symbolic links in the temporary path are resolved once here, giving the paths made from
        // it a single spelling to compare.
        projectDir = QDir(dir->path()).canonicalPath();
        project = new QZStProject;
        project->create(projectDir + QStringLiteral("/Project.gvp"));
        project->addConfiguration(QStringLiteral("Debug"));
        project->setCurrentConfiguration(QStringLiteral("Debug"));
        parent = new StepNode(QStringLiteral("Parent"), project);
        a = new StepNode(QStringLiteral("A"), parent);
        b = new StepNode(QStringLiteral("B"), parent, a);
        t = new TestNode(QStringLiteral("T"), project, parent);
        t1 = new StepNode(QStringLiteral("t1"), t);
        // Done before the view reads the project, so both rows start expanded. visualItemRect() is
        // empty for a row under a closed one, so clicks on A and B depend on this.
        for (QZStData* d : {static_cast<QZStData*>(parent), static_cast<QZStData*>(t)})
            d->setOpen(true);
        view = std::make_unique<QZStTestManager>();
        view->resize(400, 500);
        view->setProject(project);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }
    // The order matters: open dialogs go first, then the view, whose rows refer to nodes, then the
    // project. The host is withdrawn from QZStData before it is destroyed, so the shared data does
    // not keep a pointer to a deleted host.
    void cleanup()
    {
        ModalAnswer::closeAllModal();
        QZStTestManagerItem::closeSettingsDialog();
        view.reset();
        delete project;
        project = nullptr;
        QZProcess::killAll();
        QZStData::initialize(nullptr, nullptr);
        host.reset();
        QDir::setCurrent(startDir);
    }

    void columnsOrderAndFirstIcons()
    {
        QCOMPARE(view->columnCount(), 3);
        QVERIFY(view->header()->isHidden());
        // logicalIndex() turns a place on screen into a column number. From the left come the run
        // status (1), the build selection (2) and the text (0).
        QCOMPARE(view->header()->logicalIndex(0), 1);
        QCOMPARE(view->header()->logicalIndex(1), 2);
        QCOMPARE(view->header()->logicalIndex(2), 0);
        // These widths carry the click positions of the other tests: the run status covers x = 0
        // to 19 and the build selection x = 20 to 39.
        QCOMPARE(view->header()->sectionSize(1), 20);
        QCOMPARE(view->header()->sectionSize(2), 20);
        QCOMPARE(view->headerItem()->text(0), QStringLiteral("Items"));
        QVERIFY(!view->isSortingEnabled());
        // The project row on top, open and selected; nodes in insertion order.
        QCOMPARE(view->topLevelItemCount(), 1);
        QTreeWidgetItem* top = view->topLevelItem(0);
        QVERIFY(top->isExpanded());
        QCOMPARE(view->currentItem(), top);
        QCOMPARE(view->selectedNode(), project);
        QCOMPARE(childTexts(top), QStringList({"Parent", "T"}));
        QCOMPARE(childTexts(rowOf(parent)), QStringList({"A", "B"}));
        QCOMPARE(iconName(rowOf(a), 1), QStringLiteral("white"));
        QCOMPARE(iconName(rowOf(a), 2), QStringLiteral("build"));
        // Changed on the node, not by a click: the row has to follow the node by itself.
        b->setState(QZStNode::ReportOnly);
        QCOMPARE(iconName(rowOf(b), 2), QStringLiteral("report"));
    }

    void clicksOnTheBuildSelectionIconCycle()
    {
        QZStTestManagerItem* row = rowOf(a);
        QSignalSpy changed(view.get(), &QZStTestManager::nodeChanged);
        const QList<QZStNode::State> expected = {QZStNode::NoBuild, QZStNode::ReportOnly, QZStNode::Build};
        const QStringList icons = {"nobuild", "report", "build"};
        for (int i = 0; i < 3; ++i) {
            // The clicks land at x = 30, 26 and 34, the middle and the two outermost pixels that
            // still count as the icon. Three clicks bring the node from Build through NoBuild and
            // ReportOnly back to Build.
            click(row, i == 1 ? 26 : (i == 2 ? 34 : 30));
            QCOMPARE(a->state(), expected.at(i));
            QCOMPARE(iconName(row, 2), icons.at(i));
            QCOMPARE(changed.count(), i + 1);
            QCOMPARE(changed.last().at(0).value<QZStNode*>(), a);
        }
        // The clicks selected nothing; the property panel follows the node.
        QCOMPARE(view->currentItem(), view->topLevelItem(0));
        QCOMPARE(QZStDataListView::propertyDialog()->data(), a);
        // Just beside the zone a click selects the row.
        for (int x : {25, 35}) {
            // The selection goes back to the project row each time, so the click has a change to
            // make. The spy is cleared after that, leaving only the signal of the click itself to
            // count.
            view->setCurrentItem(view->topLevelItem(0));
            changed.clear();
            click(row, x);
            QCOMPARE(a->state(), QZStNode::Build);
            QCOMPARE(view->currentItem(), row);
            QCOMPARE(changed.count(), 1);
            QCOMPARE(changed.last().at(0).value<QZStNode*>(), a);
        }
    }

    // The icons seen at each signal of a real build: white at the request, waiting during the
    // node's own step, then the verdict.
    void runStatusIconsFollowARealBuild()
    {
        QVERIFY(StandInFiles::writeControl(projectDir, QJsonObject{{"B", QJsonObject{{"exit", 3}}}}));
        // A carries an old success when the build is requested, yet its row must show white at
        // that moment.
        a->setExecutionResult(0);
        rowOf(a)->clearBuildState();
        QStringList seen;
        // Reads the icon at the moment of the signal. Qt calls directly connected slots in the
        // order of connection, so those the view connected in init() have run before these.
        const auto record = [&](const QString& what, QZStNode* n) {
            seen << what + ":" + n->name() + "=" + iconName(rowOf(n), 1);
        };
        connect(parent, &QZStNode::buildExecuteInvoked, this, [&] { record("invoked", a); record("invoked", b); });
        for (QZStNode* n : {static_cast<QZStNode*>(a), static_cast<QZStNode*>(b)}) {
            // `n` is captured by value because it is the loop variable; a reference would not
            // outlive its turn of the loop.
            connect(n, &QZStNode::buildExecuteStarted, this, [&, n] { record("started", n); });
            connect(n, &QZStNode::buildExecuteFinished, this, [&, n] { record("finished", n); });
        }
        view->setCurrentItem(rowOf(parent));
        buildAndWait(parent, [&] { view->build(); });
        // Keeps the first of equal entries, so a signal repeated with the same icon does not
        // matter, while a different icon at the same signal would still show.
        seen.removeDuplicates();
        QCOMPARE(seen, QStringList({"invoked:A=white", "invoked:B=white", "started:A=waiting", "finished:A=good",
                                    "started:B=waiting", "finished:B=bad"}));
        // A succeeded and B ended with exit code 3, so one failing child is enough to mark the
        // parent bad.
        QCOMPARE(iconName(rowOf(parent), 1), QStringLiteral("bad"));
        // Cleaning the node whitens it and its open rows again.
        QSignalSpy cleaned(parent, &QZStNode::nodeCleaned);
        // Acts on the selected row, which is still Parent.
        view->clean();
        QTRY_COMPARE_WITH_TIMEOUT(cleaned.count(), 1, 15000);
        QCOMPARE(iconName(rowOf(parent), 1), QStringLiteral("white"));
        QCOMPARE(iconName(rowOf(a), 1), QStringLiteral("white"));
    }

    void runStatusTable_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("icon");
        QTest::newRow("success") << 0 << "good";
        QTest::newRow("failure") << 1 << "bad";
        QTest::newRow("stopped") << 2 << "stopped";
        QTest::newRow("running") << 4 << "waiting";
        QTest::newRow("not run") << 5 << "white";
        QTest::newRow("verdict not ok") << 6 << "ko";
        // "good" is not the icon of 42 or of -1: it is what runStatusTable() set just before, and
        // an unknown status must leave it alone.
        QTest::newRow("outside the table: stays") << 42 << "good";
        QTest::newRow("negative: stays") << -1 << "good";
    }
    void runStatusTable()
    {
        QFETCH(int, status);
        QFETCH(QString, icon);
        // Brings the row to "good" first, then applies the status under test. No build runs; the
        // finished signal is emitted by hand, and the row reads the result stored in the node.
        a->setExecutionResult(0);
        emit a->buildExecuteFinished();
        a->setExecutionResult(status);
        emit a->buildExecuteFinished();
        QCOMPARE(iconName(rowOf(a), 1), icon);
    }

    void resultsRowsListTheViewersReports()
    {
        TestStudioViewer* tracer = host->addReportViewer(QStringLiteral("Tracer"), {"*.tdf"});
        // One string holds two patterns, separated by a semicolon.
        TestStudioViewer* reporter = host->addReportViewer(QStringLiteral("Reporter"), {"*.zrd;*.rpt"});
        host->addReportViewer(QStringLiteral("Zez"), {"*.zez"});
        host->addReportViewer(QStringLiteral("Blind"), {"*"});
        host->withoutInformation << QStringLiteral("Blind");
        host->addReportViewer(QStringLiteral("Odd"), {"*.odd"});
        Q_UNUSED(tracer);
        for (const char* f : {"T.zrd", "T.ZRD.old", "notes.RPT", "t.tdf"})
            t->addOutFileName(QStringLiteral("RES"), path(QString::fromLatin1(f)));
        // The same path under a second key, to check that it is listed once.
        t->addOutFileName(QStringLiteral("ZRD"), path("T.zrd"));

        QZStTestManagerItem* row = rowOf(t);
        QZStResultListViewItem* results = resultsOf(row);
        QVERIFY(results);
        QCOMPARE(childTexts(row), QStringList({"Results", "t1"}));
        // The row offers to open although it has no children yet: they are made when it is
        // expanded.
        QCOMPARE(results->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        QCOMPARE(results->childCount(), 0);
        // Opened by the user: the kinds in the reverse of the host's order, no "Zez", none for a
        // viewer without an information interface, the plug-in's own name off the table.
        results->setExpanded(true);
        // The host got Tracer, Reporter, Zez, Blind, Odd. Reversed, without Zez and Blind, that
        // leaves Odd, Reporter and Tracer, the last two shown as "Test" and "Runtime Trace".
        QCOMPARE(childTexts(results), QStringList({"Odd", "Test", "Runtime Trace"}));
        auto* test = static_cast<QZStViewerResultListViewItem*>(results->child(1));
        QCOMPARE(test->type(), 2002);
        test->setExpanded(true);
        // Case-insensitive, anywhere in the path, each path once at its first place.
        QCOMPARE(childTexts(test), QStringList({"T.zrd", "T.ZRD.old", "notes.RPT"}));
        QCOMPARE(test->child(0)->type(), 2003);
        QCOMPARE(test->vcsItems(), QStringList({path("T.zrd"), path("T.ZRD.old"), path("notes.RPT")}));
        QCOMPARE(static_cast<QZStFileResultListViewItem*>(test->child(2))->vcsItems(),
                 QStringList{path("notes.RPT")});

        // A new run's files show at the next opening.
        t->addOutFileName(QStringLiteral("RES"), path("second.zrd"));
        // Closing the row deletes its children, so pointers taken from child() before this must
        // not be used afterwards.
        test->setExpanded(false);
        QCOMPARE(test->childCount(), 0);
        test->setExpanded(true);
        // second.zrd was added last but comes before notes.RPT: the files are grouped by pattern,
        // *.zrd before *.rpt, and keep their order within a group.
        QCOMPARE(childTexts(test), QStringList({"T.zrd", "T.ZRD.old", "second.zrd", "notes.RPT"}));

        // A double click on a report kind opens its report; on a file, nothing.
        view->setCurrentItem(test);
        QCOMPARE(view->selectedNode(), t);
        doubleClick(test->child(0));
        QCOMPARE(reporter->created, 0);
        doubleClick(test);
        QTRY_COMPARE(reporter->created, 1);
        // The double click opened the report without folding the row, as it would by default in a
        // tree.
        QVERIFY(test->isExpanded());
    }

    void resultsMenusAndSourceControl()
    {
        host->addReportViewer(QStringLiteral("Reporter"), {"*.zrd"});
        QZStResultListViewItem* results = resultsOf(rowOf(t));
        results->setExpanded(true);
        // Each call makes a new menu as a child of the view. The test deletes it itself, so that
        // the later search for menus under the view starts from none.
        QPointer<QMenu> menu = results->popupMenu(view.get());
        QCOMPARE(menu->parent(), view.get());
        QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("&View All Reports"));
        QVERIFY(actions.at(0)->font().bold());
        QVERIFY(actions.at(1)->isSeparator());
        QCOMPARE(actions.at(2)->text(), QStringLiteral("S&ource Control"));
        QVERIFY(!actions.at(2)->isEnabled());
        delete menu;
        // With a setting the entry opens the host's submenu.
        host->sourceControl = QStringLiteral("svn");
        auto* kind = static_cast<QZStViewerResultListViewItem*>(results->child(0));
        menu = kind->popupMenu(view.get());
        actions = menu->actions();
        QCOMPARE(actions.at(0)->text(), QStringLiteral("&View Report"));
        QVERIFY(actions.at(2)->isEnabled());
        QVERIFY(actions.at(2)->menu());
        delete menu;

        // The browser shows result menus without waiting, and lets them go once closed.
        view->viewPopupMenu(results, view->viewport()->mapToGlobal(at(results, 60)), 1);
        QVERIFY(view->findChildren<QMenu*>().isEmpty());
        view->viewPopupMenu(results, view->viewport()->mapToGlobal(at(results, 60)), 0);
        // Direct children only, so a submenu nested inside the shown menu would not be counted.
        const QList<QMenu*> shown = view->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first()->isVisible());
        menu = shown.first();
        menu->close();
        // The QPointer turns null when the menu is destroyed, which may need the event loop that
        // this macro runs.
        QTRY_VERIFY(!menu);
    }

    void resultsRowStaysOnTopAndFollowsThePreference()
    {
        QZStTestManagerItem* row = rowOf(t);
        // A new first child goes below "Results".
        t->addChild(new StepNode(QStringLiteral("t0"), nullptr), nullptr);
        QCOMPARE(childTexts(row), QStringList({"Results", "t0", "t1"}));
        // Without result rows, a new first child is first.
        QZStData::preferences()->setTestNode(false);
        // Setting the preference is not enough in this test: the signal is what makes the view
        // rebuild its rows. Row pointers are fetched again after it.
        emit QZStData::preferences()->updated();
        row = rowOf(t);
        QCOMPARE(childTexts(row), QStringList({"t0", "t1"}));
        t->addChild(new StepNode(QStringLiteral("tA"), nullptr), nullptr);
        QCOMPARE(childTexts(row), QStringList({"tA", "t0", "t1"}));
        QZStData::preferences()->setTestNode(true);
        emit QZStData::preferences()->updated();
        QCOMPARE(childTexts(rowOf(t)), QStringList({"Results", "tA", "t0", "t1"}));
        // Open flags came back from the objects.
        QVERIFY(rowOf(parent)->isExpanded());
    }

    void nodeDeletedUnderItsResultsRow()
    {
        TestStudioViewer* reporter = host->addReportViewer(QStringLiteral("Reporter"), {"*.zrd"});
        t->addOutFileName(QStringLiteral("RES"), path("T.zrd"));
        // The result rows are QObjects, so QPointer can tell when they are destroyed.
        QPointer<QZStResultListViewItem> results = resultsOf(rowOf(t));
        results->setExpanded(true);
        QPointer<QZStResultListViewItem> kind = static_cast<QZStResultListViewItem*>(results->child(0));
        kind->setExpanded(true);
        view->setCurrentItem(kind);
        // Deleted with its parent's signals blocked: the rows stay until the event loop runs.
        project->deleteChildren();
        // These nodes are gone now; the null pointers keep the rest of the test from using them.
        parent = a = b = t1 = nullptr;
        t = nullptr;
        QVERIFY(results);
        // Before the rows go: no node, nothing listed, nothing opened.
        QVERIFY(!view->selectedNode());
        QVERIFY(results->vcsItems().isEmpty());
        // Closing and opening forces the row to list its files again, now without a node to ask.
        kind->setOpen(false);
        kind->setOpen(true);
        QCOMPARE(kind->childCount(), 0);
        kind->viewReport();
        results->viewReport();
        view->doubleClickAction(kind);
        QCOMPARE(reporter->created, 0);
        QTRY_VERIFY(!results);
        // The kind row is a child of the results row and goes with it.
        QVERIFY(!kind);
    }

    void commandsOnTheParentAndTheProject()
    {
        // No parent: nothing.
        view->setCurrentItem(view->topLevelItem(0));
        QSignalSpy projectInvoked(project, &QZStNode::buildExecuteInvoked);
        view->buildParent();
        QCOMPARE(projectInvoked.count(), 0);
        view->setCurrentItem(rowOf(a));
        QSignalSpy parentCleaned(parent, &QZStNode::nodeCleaned);
        QSignalSpy aCleaned(a, &QZStNode::nodeCleaned);
        view->cleanParent();
        QTRY_COMPARE_WITH_TIMEOUT(parentCleaned.count(), 1, 15000);
        // Cleaning the parent of the selected node reaches that node too, as one of the parent's
        // children.
        QCOMPARE(aCleaned.count(), 1);
        buildAndWait(parent, [&] { view->buildParent(); });
        QCOMPARE(a->executionResult(), 0);
        // Without a project: nothing, and only the first trace.
        view->setProject(nullptr);
        QCOMPARE(view->topLevelItemCount(), 0);
        // QtTest fails the test if an announced message does not arrive, so this also checks that
        // stop() was entered.
        QTest::ignoreMessage(QtDebugMsg, "QZStTestManager::stop() called");
        view->stop();
        view->build();
        view->buildAll();
        view->showSettings();
        QVERIFY(!QZStTestManagerItem::settingsDialog());
    }

    void stopActsOnTheWholeProject()
    {
        // Stop acts on the whole project, whatever is selected.
        QVERIFY(StandInFiles::writeControl(projectDir, QJsonObject{{"B", QJsonObject{{"sleep", 20}}}}));
        // t1 lies outside Parent, the branch being built, so a stop limited to the selection would
        // not end B.
        view->setCurrentItem(rowOf(t1));
        QSignalSpy finished(parent, &QZStNode::buildExecuteFinished);
        QSignalSpy bStarted(b, &QZStNode::buildExecuteStarted);
        parent->build();
        QTRY_COMPARE_WITH_TIMEOUT(bStarted.count(), 1, 10000);
        // Runs the event loop a little longer, so that B's step is under way when the stop comes.
        QTest::qWait(300);
        QTest::ignoreMessage(QtDebugMsg, "QZStTestManager::stop() called");
        // The second trace comes only with a project loaded; the test without one expects just the
        // first.
        QTest::ignoreMessage(QtDebugMsg, "QZStTestManager::stop() called 2");
        view->stop();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        // 2 is the status that runStatusTable() pairs with the "stopped" icon.
        QCOMPARE(b->executionResult(), 2);
        QCOMPARE(iconName(rowOf(b), 1), QStringLiteral("stopped"));
    }

    void oneSettingsDialogFollowsTheSelection()
    {
        view->setCurrentItem(rowOf(a));
        view->showSettings();
        // The dialog deletes itself on closing, so it is held by a QPointer.
        QPointer<QZStSettingsDialog> dialog = QZStTestManagerItem::settingsDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(dialog->node(), a);
        // x = 100 is in the text column, so this click selects B and leaves its build state alone.
        click(rowOf(b), 100);
        QCOMPARE(dialog->node(), b);
        // The node's own request reaches the same dialog.
        emit parent->editSettings();
        QCOMPARE(QZStTestManagerItem::settingsDialog(), dialog.data());
        QCOMPARE(dialog->node(), parent);
        // A node deleted while the dialog shows it.
        delete parent;
        // A and B were deleted along with Parent. The dialog stays open with no node.
        parent = a = b = nullptr;
        QVERIFY(!dialog->node());
        // The user closes it: it goes.
        dialog->close();
        QTRY_VERIFY(!dialog);
        QVERIFY(!QZStTestManagerItem::settingsDialog());
        // A project unloaded closes a new one and empties the view.
        view->setCurrentItem(rowOf(t));
        view->showSettings();
        dialog = QZStTestManagerItem::settingsDialog();
        QVERIFY(dialog);
        emit project->unloaded(project);
        // Checked without waiting: unlike a close by the user, an unload must have destroyed the
        // dialog by the time the signal returns. The project object itself still exists, and
        // cleanup() deletes it.
        QVERIFY(!dialog);
        QCOMPARE(view->topLevelItemCount(), 0);
    }
};

// Supplies main() with a QApplication. The moc output is included after it because the Q_OBJECT
// class is declared in this source file, not in a header.
QTEST_MAIN(TestTestManager)
#include "tst_qzsttestmanager.moc"
