// The Project Browser, the build tool bar and the status-bar watch in TestStudio's main window on
// a work copy of the example project calc, built by gcc through the installation's scripts:
// clicks on the rows and the Build button, the run-status icons of each node during the run, the
// watch, another node selected during a run, and the failing configuration (-DCALC_BUG).

#include "explorericons.h"
#include "modalanswer.h"
#include "qzled.h"
#include "qzprocess.h"
#include "qzstconfiguration.h"
#include "qzstmwbuildtoolbar.h"
#include "qzstprojectstatusbar.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "qzsttestmanager.h"
#include "installationhost.h"
#include "teststudio.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The two tests drive a browser, a build tool bar and a status bar, all placed by initTestCase()
// in the host's window around one shared project. Qt Test runs the private slots in the order they
// are declared, and the order matters here: the second test starts from the icons that the first
// run left. Each test records icons through recordIcons(), starts a build, waits in
// waitForTheEnd() and then reads rows and controls back. The node pointers are looked up once and
// are used only until cleanupTestCase() deletes the project.
class TestProjectBrowserCalc : public QObject
{
    Q_OBJECT

    TestStudio host;
    QTemporaryDir dir;
    QString startDir;
    QZStProject* project = nullptr;
    QZStTestManager* view = nullptr;
    QZStMWBuildToolBar* bar = nullptr;
    QZStProjectStatusBar* status = nullptr;
    QZStNode *demo = nullptr, *calc = nullptr, *calcTest = nullptr, *calcUnit = nullptr;

    // The first node with this name wins, so a second one with the same name would go unseen. Null
    // means no match; initTestCase() checks its four lookups before any test uses them.
    QZStNode* node(const QString& name)
    {
        for (QZStData* d : project->childrenOfClass("QZStNode", true))
            if (d->name() == name)
                return QZStNode::toNode(d);
        return nullptr;
    }
    // The row type is tested before the cast because static_cast checks nothing at run time.
    // Returns null when the node has no row.
    QTreeWidgetItem* rowOf(QZStData* d)
    {
        for (QTreeWidgetItemIterator it(view); *it; ++it)
            if ((*it)->type() == 1001 && static_cast<QZStDataListViewItem*>(*it)->data() == d)
                return *it;
        return nullptr;
    }
    // A failed check in here returns from this helper only: the failure is recorded, but the
    // calling test goes on with its next line.
    void clickRow(QZStData* d)
    {
        QTreeWidgetItem* row = rowOf(d);
        QVERIFY(row);
        // visualItemRect() gives viewport coordinates, so a row scrolled out of sight would have
        // its centre outside the area that can be clicked.
        view->scrollToItem(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(100, view->visualItemRect(row).center().y()));
        QCOMPARE(view->currentItem(), row);
    }
    // Packs four enabled states into fixed positions, so one comparison covers them all: "B-CK"
    // means Build, Clean and the combo are enabled and Stop is not.
    QString enabling() const
    {
        QString s;
        s += bar->buildButton()->isEnabled() ? 'B' : '-';
        s += bar->stopAction()->isEnabled() ? 'S' : '-';
        s += bar->cleanAction()->isEnabled() ? 'C' : '-';
        s += bar->configurationCombo()->isEnabled() ? 'K' : '-';
        return s;
    }
    // Each node's icon at each of its signals, as "Node:signal=icon".
    void recordIcons(const QList<QZStNode*>& nodes)
    {
        // The lambdas hold the list by shared pointer. Connections made by an earlier call stay
        // alive, but go on writing to their own old list and not to the one that _seen holds now.
        auto seen = std::make_shared<QStringList>();
        for (QZStNode* n : nodes) {
            const auto record = [this, seen, n](const char* what) {
                // A node without a row adds nothing, so a lost row shows up later as a missing
                // entry.
                if (QTreeWidgetItem* row = rowOf(n))
                    *seen << n->name() + ":" + what + "=" + iconName(row, 1);
            };
            // A request reaches the requested node only: every row below it then shows white.
            connect(nodes.first(), &QZStNode::buildExecuteInvoked, this, [record] { record("requested"); });
            connect(n, &QZStNode::buildExecuteStarted, this, [record] { record("started"); });
            connect(n, &QZStNode::buildExecuteFinished, this, [record] { record("finished"); });
        }
        _seen = seen;
    }
    std::shared_ptr<QStringList> _seen;
    // Keeps the event loop running for up to 60 seconds until the node has left the chain and the
    // project has stopped; either condition alone could hold while the other does not.
    void waitForTheEnd(QZStNode* n)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!n->isInChain() && !project->isRunning(), 60000);
    }

private slots:
    void initTestCase()
    {
        startDir = QDir::currentPath();
        QVERIFY(startOnInstallation(host));

        QVERIFY(dir.isValid());
        const QString work = dir.filePath(QStringLiteral("calc"));
        // The target does not exist yet, so cp creates the copy under that very name; into an
        // existing directory it would copy one level deeper.
        QCOMPARE(QProcess::execute(QStringLiteral("cp"),
                                   {QStringLiteral("-r"), QStringLiteral(GRAVIK_SOURCE_DIR "/examples/calc"), work}),
                 0);
        project = new QZStProject;
        project->open(work + QStringLiteral("/calc.gvp"));
        QVERIFY(project->isLoaded());
        demo = node(QStringLiteral("Demo"));
        calc = node(QStringLiteral("Calc"));
        calcTest = node(QStringLiteral("CalcTest"));
        calcUnit = node(QStringLiteral("CalcUnit"));
        QVERIFY(demo && calc && calcTest && calcUnit);

        QMainWindow* window = host.window();
        auto* dock = new QDockWidget(QStringLiteral("Project"), window);
        view = new QZStTestManager(dock);
        dock->setWidget(view);
        window->addDockWidget(Qt::LeftDockWidgetArea, dock);
        bar = new QZStMWBuildToolBar(window, "build-toolbar");
        window->addToolBar(Qt::TopToolBarArea, bar);
        status = new QZStProjectStatusBar(window->statusBar());
        // Connected before setProject(), so that a node change caused by loading the project
        // already reaches the bar.
        connect(view, &QZStTestManager::nodeChanged, bar, &QZStMWBuildToolBar::setNode);
        view->setProject(project);
        window->resize(900, 700);
        window->show();
        // The simulated clicks rely on row positions, which need a window that is shown and laid
        // out.
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanupTestCase()
    {
        ModalAnswer::closeAllModal();
        // The widgets go before the project whose nodes they show. If initTestCase() stopped early
        // the pointers are still null, and deleting null does nothing.
        delete bar;
        delete status;
        delete view;
        delete project;
        QZProcess::killAll();
        QZStProject::setModeBatch(false);
        QZStTargetPackage::terminate(&host, nullptr);
        QZStConfiguration::terminate(&host, nullptr);
        QZStData::initialize(nullptr, nullptr);
        QDir::setCurrent(startDir);
    }

    void buildFromTheToolBar()
    {
        for (QZStData* d : {static_cast<QZStData*>(demo), static_cast<QZStData*>(calc),
                            static_cast<QZStData*>(calcTest), static_cast<QZStData*>(calcUnit)})
            QCOMPARE(iconName(rowOf(d), 1), QStringLiteral("white"));
        clickRow(demo);
        QCOMPARE(bar->node(), demo);
        // Recording starts after the row is clicked and before Build is pressed, so that the
        // request itself is caught.
        recordIcons({demo, calc, calcTest, calcUnit});
        // Calc is selected while CalcTest builds: Calc's own state (it is not running), the combo
        // locked only while the project itself counts as running.
        QString duringRun;
        bool rootRunning = false;
        const QMetaObject::Connection c = connect(calcTest, &QZStNode::buildExecuteStarted, this, [&] {
            // Only the first start is kept; a later one would overwrite the state with that of
            // another moment.
            if (duringRun.isEmpty()) {
                clickRow(calc);
                duringRun = enabling();
                rootRunning = project->isRunning();
            }
        });
        QTest::mouseClick(bar->buildButton(), Qt::LeftButton);
        // No event loop runs between the click and these checks, so the watch and the buttons must
        // have changed within the click itself.
        QVERIFY(status->isRunning());
        QVERIFY(status->led()->isBlinking());
        QCOMPARE(enabling(), QStringLiteral("-S--"));
        waitForTheEnd(demo);
        // The lambda refers to local variables of this test. Left connected, it would write to
        // them after they are gone when CalcTest builds in the next test.
        disconnect(c);
        QVERIFY2(demo->executionResult() == 0, qPrintable(host.consoleText()));
        // With the project running the expected text is "B-C-", otherwise "B-CK".
        QCOMPARE(duringRun, QStringLiteral("B-C") + QLatin1Char(rootRunning ? '-' : 'K'));
        // The run's end stopped the watch; the bar follows Calc.
        QVERIFY(!status->isRunning());
        QVERIFY(!status->led()->isLit());
        QCOMPARE(bar->node(), calc);
        QCOMPARE(enabling(), QStringLiteral("B-CK"));
        const QStringList seen = *_seen;
        for (QZStNode* n : {demo, calc, calcTest, calcUnit}) {
            // The caret and the colon keep the names apart: "^Calc:" does not match an entry such
            // as "CalcTest:started=waiting".
            QStringList own = seen.filter(QRegularExpression(QLatin1Char('^') + n->name() + QLatin1Char(':')));
            own.removeDuplicates();
            // At least two entries are demanded before first() and last() are used, as neither may
            // be called on an empty list.
            QVERIFY2(own.size() >= 2, qPrintable(seen.join(QLatin1Char(' '))));
            QCOMPARE(own.first(), n->name() + QStringLiteral(":requested=white"));
            QVERIFY2(own.contains(n->name() + QStringLiteral(":started=waiting")), qPrintable(own.join(' ')));
            QCOMPARE(own.last(), n->name() + QStringLiteral(":finished=good"));
            QCOMPARE(iconName(rowOf(n), 1), QStringLiteral("good"));
        }
    }

    // calc_add off by one: the verdicts of the tests and of the group are not ok.
    void failingConfigurationFromTheBrowser()
    {
        demo->currentConfiguration()->setProperty(QStringLiteral("tcflags"), QStringLiteral("CALC_BUG"));
        demo->settingsCommited();
        clickRow(demo);
        // Starts a new list, so the entries checked below come from this run alone.
        recordIcons({demo, calcTest});
        view->build();
        QVERIFY(status->isRunning());
        waitForTheEnd(demo);
        // 6 is also the status number whose pixmap iconName() reports as "ko".
        QCOMPARE(demo->executionResult(), 6);
        QCOMPARE(calcTest->executionResult(), 6);
        QCOMPARE(iconName(rowOf(demo), 1), QStringLiteral("ko"));
        QCOMPARE(iconName(rowOf(calcTest), 1), QStringLiteral("ko"));
        QCOMPARE(iconName(rowOf(calc), 1), QStringLiteral("good"));
        // The good icons of the first run went white at the request.
        QVERIFY(_seen->contains(QStringLiteral("CalcTest:requested=white")));
        QVERIFY(_seen->contains(QStringLiteral("CalcTest:started=waiting")));
        QVERIFY(!status->isRunning());
        // Cleaning from the bar whitens the rows again.
        QSignalSpy cleaned(demo, &QZStNode::nodeCleaned);
        bar->cleanAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(cleaned.count() >= 1, 30000);
        QCOMPARE(iconName(rowOf(demo), 1), QStringLiteral("white"));
        QCOMPARE(iconName(rowOf(calcTest), 1), QStringLiteral("white"));
    }
};

QTEST_MAIN(TestProjectBrowserCalc)
#include "tst_projectbrowsercalc.moc"
