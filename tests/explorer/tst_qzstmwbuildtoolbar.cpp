// The "Build Operations" tool bar and the status-bar watch in TestStudio's main window, on a
// real project whose nodes build through the stand-in scripts: the enabling rule during runs, the
// configuration combo, the options menu's bits, and the watch and LED.

#include "modalanswer.h"
#include "qzdigitalwatch.h"
#include "qzled.h"
#include "qzprocess.h"
#include "qzstbuildoptionwidget.h"
#include "qzstconfiguration.h"
#include "qzstmwbuildtoolbar.h"
#include "qzstprojectstatusbar.h"
#include "qzstproject.h"
#include "qzsttestnode.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QAction>
#include <QComboBox>
#include <QJsonObject>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// A node that runs "Step.pl" for its own step, always; executable when a test says so.
class StepNode : public QZStTestNode
{
public:
    // The optional last argument is the sibling to follow, which puts B behind A in the project.
    StepNode(const QString& name, QZStData* parent, QZStData* after = nullptr) : QZStTestNode(name, parent, after)
    {
        setPerlScriptAfterChild(QStringLiteral("Step.pl"));
        setForceRebuild(true);
    }
    // Off by default, so Execute and Debug stay disabled unless a test turns it on before
    // selecting the node.
    bool executable = false;
    bool isNodeExecutable() override { return executable; }
};

// The base class supplies the project, the studio and the project directory through openProject()
// and closeProject(). Every test gets nodes A and B, a tool bar with no node and a status-bar
// watch, all in a window that is shown.
class TestBuildToolBar : public StandInProjectTest
{
    Q_OBJECT

    StepNode *a = nullptr, *b = nullptr;
    QZStMWBuildToolBar* bar = nullptr;
    // A guarded pointer, because watchAndLed() deletes the object itself. It is then null, and the
    // delete in cleanup() does nothing.
    QPointer<QZStProjectStatusBar> status;

    // "B S C E D": which of Build, Stop, Clean, Execute, Debug and the combo are enabled.
    QString enabling() const
    {
        // Each control keeps its position and gives its letter or a dash, with K for the combo. An
        // idle node that cannot be executed reads "B-C--K", and a running one "-S----".
        QString s;
        s += bar->buildButton()->isEnabled() ? 'B' : '-';
        s += bar->stopAction()->isEnabled() ? 'S' : '-';
        s += bar->cleanAction()->isEnabled() ? 'C' : '-';
        s += bar->executeAction()->isEnabled() ? 'E' : '-';
        s += bar->debugAction()->isEnabled() ? 'D' : '-';
        s += bar->configurationCombo()->isEnabled() ? 'K' : '-';
        return s;
    }
    static QStringList comboTexts(QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }

private slots:
    void init()
    {
        openProject();
        a = new StepNode(QStringLiteral("A"), _project);
        b = new StepNode(QStringLiteral("B"), _project, a);
        a->connectConfigurations();
        b->connectConfigurations();
        // Created without a node; each test chooses one with setNode().
        bar = new QZStMWBuildToolBar(_studio->window(), "build-toolbar");
        _studio->window()->addToolBar(Qt::TopToolBarArea, bar);
        status = new QZStProjectStatusBar(_studio->window()->statusBar());
        _studio->window()->show();
        // Clicks, keyboard focus and the visibility checks need an exposed window.
        QVERIFY(QTest::qWaitForWindowExposed(_studio->window()));
    }
    void cleanup()
    {
        // A dialog left by a failed test is closed first. The bar and the watch follow, before the
        // project closes, since the bar may still refer to one of its nodes.
        ModalAnswer::closeAllModal();
        delete bar;
        delete status.data();
        closeProject();
    }

    void contentsWithoutANode()
    {
        QCOMPARE(bar->windowTitle(), QStringLiteral("Build Operations"));
        QCOMPARE(bar->allowedAreas(), Qt::TopToolBarArea);
        QCOMPARE(bar->configurationCombo()->width(), 150);
        QVERIFY(!bar->configurationCombo()->isEditable());
        QCOMPARE(bar->buildButton()->text(), QStringLiteral("Build"));
        // The strings are the object name, the text with its mnemonic and the shortcut in Qt's
        // portable notation, which is what toString() returns by default.
        const QList<QPair<QAction*, QStringList>> actions = {
            {bar->stopAction(), {"Stop_execution", "&Stop", "Ctrl+Esc"}},
            {bar->cleanAction(), {"Clean_parent", "C&lean Parent Node", ""}},
            {bar->executeAction(), {"execute_node", "Execu&te Node", "Ctrl+F5"}},
            {bar->debugAction(), {"debug_node", "&Debug Node", "Ctrl+F6"}}};
        for (const auto& entry : actions) {
            QCOMPARE(entry.first->objectName(), entry.second.at(0));
            QCOMPARE(entry.first->text(), entry.second.at(1));
            QCOMPARE(entry.first->shortcut().toString(), entry.second.at(2));
            QCOMPARE(entry.first->parent(), bar);
        }
        // The actions must be children of the bar with these names, so that other code can look
        // them up.
        QCOMPARE(bar->findChild<QAction*>(QStringLiteral("Stop_execution")), bar->stopAction());
        // Without a node, Build and Clean stay enabled although they have nothing to act on, and
        // the combo is enabled but empty.
        QCOMPARE(enabling(), QStringLiteral("B-C--K"));
        QCOMPARE(bar->configurationCombo()->count(), 0);
        // Commands and the options menu without a node.
        QTest::mouseClick(bar->buildButton(), Qt::LeftButton);
        bar->cleanAction()->trigger();
        // The caller owns the menu. Without a node it is an empty menu, not a null pointer.
        std::unique_ptr<QMenu> menu(bar->getOptionsMenu(_studio->window()));
        QVERIFY(menu->actions().isEmpty());
        // Nothing is compared afterwards; the call only has to return without a node to store the
        // flag in.
        bar->setExtExecFlag(0x3F);
    }

    // The combo shows the configuration the node's runs use, not a name that begins alike.
    void comboShowsTheCurrentConfiguration_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QString>("shown");
        // The sorted list puts "Test2" first, because capitals sort before small letters. A search
        // that ignores case and accepts a prefix would stop there instead of at "test".
        QTest::newRow("exact name among a longer one") << QStringList{"Test2", "test"} << "test" << QStringList{}
                                                       << "test";
        // "Debug" is removed while it is current. "Debug2" begins alike but must not be taken for
        // it, so the first entry, "Alpha", is shown.
        QTest::newRow("stale name: the fallback") << QStringList{"Alpha", "Debug2"} << "Debug"
                                                  << QStringList{"Debug"} << "Alpha";
        QTest::newRow("no configuration left") << QStringList{} << "Debug" << QStringList{"Debug"} << "";
    }
    void comboShowsTheCurrentConfiguration()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, current);
        QFETCH(QStringList, removed);
        QFETCH(QString, shown);
        StepNode node(QStringLiteral("N"), nullptr);
        // In the first row "test" is added twice, and the combo is still expected to list it once.
        for (const QString& n : names + QStringList{current})
            node.addConfiguration(n);
        node.setCurrentConfiguration(current);
        // Done after the current name is set, which leaves the node naming a configuration it no
        // longer has.
        for (const QString& n : removed)
            node.removeConfiguration(n);
        bar->setNode(&node);
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(comboTexts(bar->configurationCombo()), sorted);
        QCOMPARE(bar->configurationCombo()->currentText(), shown);
        // The node lives on the stack, so the bar must let go of it before the function returns.
        bar->setNode(nullptr);
    }

    void pickingAConfigurationChangesTheWholeProject()
    {
        _project->addConfiguration(QStringLiteral("Release"));
        // Adding a configuration changes the project. Saving it gives a clean start, so the later
        // modified flag can only come from the pick.
        _project->save();
        QVERIFY(!_project->isModified());
        bar->setNode(b);
        QComboBox* combo = bar->configurationCombo();
        QCOMPARE(comboTexts(combo), QStringList({"Debug", "Release"}));
        QCOMPARE(combo->currentText(), QStringLiteral("Debug"));
        combo->setFocus();
        // Moves from "Debug" to "Release" as a user would. Setting the index in code would not
        // send the combo's signals for user choices.
        QTest::keyClick(combo, Qt::Key_Down);
        // The bar shows only B, yet the project and the sibling A must change too.
        for (QZStNode* n : {static_cast<QZStNode*>(_project), static_cast<QZStNode*>(a), static_cast<QZStNode*>(b)})
            QCOMPARE(n->currentConfigurationName(), QStringLiteral("Release"));
        QVERIFY(_project->isModified());
        QCOMPARE(combo->currentText(), QStringLiteral("Release"));
        // The list follows configurations added to the node.
        _project->addConfiguration(QStringLiteral("Alpha"));
        QCOMPARE(comboTexts(combo), QStringList({"Alpha", "Debug", "Release"}));
        // "Alpha" goes in at the front and moves "Release" from index 1 to 2, so the selection has
        // to follow the name and not the index.
        QCOMPARE(combo->currentText(), QStringLiteral("Release"));
    }

    // A tick in "&Options" stores the new entry bits and keeps every other bit.
    void optionsKeepTheBitsNoEntryShows()
    {
        QZStConfiguration* conf = b->currentConfiguration();
        conf->setProperty(QStringLiteral("executionFlag"), 0x203F);
        bar->setNode(b);
        QMenu* menu = bar->getOptionsMenu(_studio->window());
        auto* widget = menu->findChild<QZStBuildOptionWidget*>();
        QVERIFY(widget);
        QCOMPARE(menu->focusProxy(), widget);
        // The widget reports only the bits its entries stand for. Of 0x203F it shows 0x3F and
        // leaves out 0x2000.
        QCOMPARE(widget->flag(), 0x3F);
        menu->popup(QPoint(10, 10));
        // popup() returns at once, unlike exec(), so the test waits until the menu is really
        // there.
        QTRY_VERIFY(widget->isVisible());
        QTreeWidgetItem* coverage = widget->item(QZStBuildOptionWidget::CodeCoverage);
        QVERIFY(!coverage->isDisabled());
        QTreeWidget* list = coverage->treeWidget();
        list->setFocus();
        list->setCurrentItem(coverage);
        // Space toggles the check box of the current item, which is why focus and current item are
        // set first.
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(coverage->checkState(0), Qt::Checked);
        // The tick adds 0x200 to 0x203F, giving 0x223F. Had the widget's own flag been stored
        // alone, 0x2000 would be lost.
        QCOMPARE(conf->property(QStringLiteral("executionFlag")).toInt(), 0x223F);
        menu->close();
        // getOptionsMenu() leaves the menu to its caller, and closing it does not delete it.
        delete menu;
    }

    void enablingFollowsRunsAndTheWatch()
    {
        // Written before the run starts. The sleep outlasts every step below, so the run ends
        // through Stop and not by itself.
        QVERIFY(StandInFiles::writeControl(_projectDir, QJsonObject{{"A", QJsonObject{{"sleep", 20}}}}));
        b->executable = true;
        bar->setNode(a);
        QCOMPARE(enabling(), QStringLiteral("B-C--K"));
        // The spies must exist before the click, since the first signal is sent while the click is
        // handled.
        QSignalSpy invoked(a, &QZStNode::buildExecuteInvoked);
        QSignalSpy finished(a, &QZStNode::buildExecuteFinished);
        QTest::mouseClick(bar->buildButton(), Qt::LeftButton);
        QCOMPARE(invoked.count(), 1);
        // The controls switch as soon as the run is requested, before the script is known to run.
        QCOMPARE(enabling(), QStringLiteral("-S----"));
        QVERIFY(status->isRunning());
        QVERIFY(status->watch()->isRunning());
        QVERIFY(status->led()->isBlinking());
        // Another node selected during the run: its own state; an executable idle node may run.
        QTRY_VERIFY_WITH_TIMEOUT(a->isRunning(), 10000);
        bar->setNode(b);
        // B is idle, so all its commands are available, but the combo stays locked while another
        // node of the project runs.
        QCOMPARE(enabling(), QStringLiteral("B-CED-"));
        // Back to the running node: Stop stops it; the watch stops, the enabling follows.
        bar->setNode(a);
        QCOMPARE(enabling(), QStringLiteral("-S----"));
        bar->setNode(b);
        QTest::qWait(200);
        // Selected away and back once more, so Stop must still act on a run that was started
        // before the bar changed nodes.
        bar->setNode(a);
        bar->stopAction()->trigger();
        // The signal alone is not enough: the node must also have left the chain before its result
        // and the controls are final.
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1 && !a->isInChain(), 10000);
        QCOMPARE(a->executionResult(), 2);
        QVERIFY(!status->isRunning());
        QVERIFY(!status->watch()->isRunning());
        QVERIFY(!status->led()->isLit());
        QCOMPARE(enabling(), QStringLiteral("B-C--K"));
    }

    void runEndingAfterAnotherNodeWasSelected()
    {
        // Long enough for B to be selected while A still runs, and short enough for A to end on
        // its own.
        QVERIFY(StandInFiles::writeControl(_projectDir, QJsonObject{{"A", QJsonObject{{"sleep", 0.5}}}}));
        bar->setNode(a);
        QSignalSpy finished(a, &QZStNode::buildExecuteFinished);
        QTest::mouseClick(bar->buildButton(), Qt::LeftButton);
        QVERIFY(status->isRunning());
        bar->setNode(b);
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1 && !a->isInChain(), 10000);
        // The watch belongs to the run and not to the selected node, so it must stop although the
        // bar now shows B.
        QVERIFY(!status->isRunning());
        QCOMPARE(enabling(), QStringLiteral("B-C--K"));
        // The ended run left no connection behind: B's next request starts the watch once.
        emit a->buildExecuteFinished();
        QVERIFY(!status->isRunning());
    }

    void watchAndLed()
    {
        QStatusBar* statusBar = _studio->window()->statusBar();
        QCOMPARE(QZStProjectStatusBar::projectStatusBar(), status.data());
        QCOMPARE(status->parent(), statusBar);
        QCOMPARE(status->watch()->parentWidget(), statusBar);
        QCOMPARE(status->watch()->height(), 19);
        QCOMPARE(status->watch()->whatsThis(), QStringLiteral("This watch indicates when the application is busy."));
        QCOMPARE(status->led()->whatsThis(), QStringLiteral("This green LED flashes during run-time."));
        QVERIFY(status->watch()->isVisible());
        QVERIFY(!status->isRunning());
        status->start();
        QTRY_VERIFY_WITH_TIMEOUT(status->watch()->elapsed() >= 1, 3000);
        // A second start counts from zero again.
        status->start();
        // Compared at once, before a second can pass, so only a real restart gives zero.
        QCOMPARE(status->watch()->elapsed(), 0);
        QVERIFY(status->led()->isBlinking());
        QTRY_VERIFY_WITH_TIMEOUT(status->watch()->elapsed() >= 1, 3000);
        status->stop();
        // Read after the stop and after at least one counted second, so the text to be kept is not
        // that of a fresh start.
        const QString shown = status->watch()->text();
        QVERIFY(!status->led()->isLit());
        QVERIFY(!status->led()->isBlinking());
        // A stop while idle changes nothing.
        status->stop();
        // Gives a timer that was left running the time to change the text or light the LED.
        QTest::qWait(600);
        QCOMPARE(status->watch()->text(), shown);
        QVERIFY(!status->led()->isLit());
        // Gone: no instance, and the tool bar's runs skip it.
        QPointer<QZDigitalWatch> watch = status->watch();
        // Takes the watch with it, although the watch is a child of the status bar.
        delete status.data();
        QVERIFY(!QZStProjectStatusBar::projectStatusBar());
        QVERIFY(!watch);
        bar->setNode(a);
        QSignalSpy finished(a, &QZStNode::buildExecuteFinished);
        QTest::mouseClick(bar->buildButton(), Qt::LeftButton);
        // The run must start and finish normally with no watch to start or stop.
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1 && !a->isInChain(), 10000);
        QCOMPARE(enabling(), QStringLiteral("B-C--K"));
    }
};

// Supplies main() with a QApplication for the window and its widgets.
QTEST_MAIN(TestBuildToolBar)
#include "tst_qzstmwbuildtoolbar.moc"
