// The driver dialogs of system-testing and unit-testing scripts, used as a user does: check
// trees filled from the real analyses (PreproTagSystemTest.pl, uttags) clicked and toggled with
// the space key, selection paths shown and stored, New/Copy/Remove on real nodes, API files,
// and every real change marking its node modified while an equal value marks nothing.

#include "modalanswer.h"
#include "qzres.h"
#include "qzstconfiguration.h"
#include "qzstnodesource.h"
#include "qzstnodesystemtesting.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstnodeunittestingscript.h"
#include "qzstnodevirtualtester.h"
#include "qzstproject.h"
#include "qzstsettingsdialog.h"
#include "qzstsystemtestingvirtualtesterdialog.h"
#include "qzstsystemtestingvirtualtesterframe.h"
#include "qzstsystemtestingvirtualtestertab.h"
#include "qzsttargetpackage.h"
#include "qzstunittestingvirtualtesterdialog.h"
#include "qzstunittestingvirtualtesterframe.h"
#include "qzstunittestingvirtualtestertab.h"
#include "qzstvirtualtestergeneraltab.h"
#include "qzstvirtualtesterqlvtab.h"
#include "resourcetext.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Three levels of scenarios, two instances, two families.
const char* const kScript = "INSTANCE client, server\n"
                            "FAMILY smoke, nightly\n"
                            "SCENARIO S1 FAMILY smoke\n"
                            "  SCENARIO A\n"
                            "    SCENARIO X\n"
                            "    END\n"
                            "  END\n"
                            "  SCENARIO B\n"
                            "  END\n"
                            "END\n"
                            "SCENARIO S2 FAMILY nightly\n"
                            "END\n";

// Two services for the unit-testing dialog: "add" with the tests "small" and "big", and "mul" with
// "twice". The paths used below, such as "add.small" or "mul.twice", come from these names, so
// renaming a service or a test here breaks the checks in serviceTreeGreysOtherServices.
const char* const kUnitScript = "FAMILY nominal\n"
                                "SERVICE add\n"
                                "  TEST small\n    FAMILY nominal\n    ELEMENT\n    END ELEMENT\n  END TEST\n"
                                "  TEST big\n    FAMILY robust\n    ELEMENT\n    END ELEMENT\n  END TEST\n"
                                "END SERVICE\n"
                                "SERVICE mul\n"
                                "  TEST twice\n    ELEMENT\n    END ELEMENT\n  END TEST\n"
                                "END SERVICE\n";

// Walks down from the top-level items by the text of column 0, one level for each dot-separated
// step: "S1.A.X" takes the top item S1, its child A, then A's child X. Among siblings with the
// same text the first wins, and a name that itself holds a dot cannot be found.
QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& path)
{
    QTreeWidgetItem* item = nullptr;
    for (const QString& step : path.split(QLatin1Char('.'))) {
        QTreeWidgetItem* found = nullptr;
        const int n = item ? item->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < n && !found; ++i) {
            QTreeWidgetItem* c = item ? item->child(i) : tree->topLevelItem(i);
            if (c->text(0) == step)
                found = c;
        }
        // One missing step ends the search with null, so a path is found as a whole or not at all.
        // The tests also use this to ask whether an element is there.
        if (!found)
            return nullptr;
        item = found;
    }
    return item;
}

// The paths of the checked items, every one of them.
QStringList checkedPaths(QTreeWidget* tree)
{
    QStringList paths;
    // The iterator visits a parent before its children and siblings from top to bottom, so the
    // result is in tree order, not in click order: S1, S1.A, S1.A.X, S1.B, S2. The expected lists
    // of the tests are written in that order.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->checkState(0) != Qt::Checked)
            continue;
        QString path = (*it)->text(0);
        // The path is built from the leaf up, each ancestor put in front: X becomes A.X, then
        // S1.A.X. A checked item is listed even when an ancestor is checked too, unlike the
        // driver's stored selection.
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            path = p->text(0) + QLatin1Char('.') + path;
        paths << path;
    }
    return paths;
}

// A click on the item's check box, as the user makes it.
void clickCheck(QZStCheckTree* tree, const QString& path)
{
    QTreeWidgetItem* item = findItem(tree, path);
    // A failed check returns from this helper alone and the calling test goes on, so the message
    // carries the path to show which click was meant.
    QVERIFY2(item, qPrintable(path));
    // The click is given in viewport coordinates. The item is scrolled into view before its check
    // rectangle is asked for, as the rectangle of an item outside the visible part would put the
    // click beside the viewport.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->checkRect(item).center());
}

// Space on the item, as the user presses it.
void spaceOn(QZStCheckTree* tree, const QString& path)
{
    QTreeWidgetItem* item = findItem(tree, path);
    QVERIFY2(item, qPrintable(path));
    tree->setFocus();
    // The key acts on the tree's current item, so the item must become current first. Without this
    // the space would toggle whatever an earlier step left current.
    tree->setCurrentItem(item);
    QTest::keyClick(tree, Qt::Key_Space);
}

} // namespace

// Each test makes a script node with analysedScript or unitScript, opens a frame or dialog on it,
// sends clicks and keys, and compares the widgets with the fields of the node. The base class
// supplies the project, its directory and the studio host. Qt Test finds the private slots by
// itself and feeds the rows of a slot ending in _data to the test of the same name.
class TestQZStVirtualTesterDialogs : public StandInProjectTest
{
    Q_OBJECT
private slots:
    // Runs before each test and before each data row, so every row starts with a newly opened
    // project and a new system node, and no selection leaks from one row into the next.
    void init();
    void cleanup();

    void checksBecomePaths_data();
    void checksBecomePaths();
    void shownSelection_data();
    void shownSelection();
    void selectAllAndNone();
    void noAnalysisGroup();
    void threeDrivers();
    void selectionRoundTrip();
    void emptySelectionShownAsItIs();
    void changesMarkTheDriver();
    void targetPickedAgainKeepsItsSettings();
    void newDriver();
    void copyDriver();
    void removeDriver();
    void removeRefusedWhileRunning();
    void apiFiles();
    void settingsOfTheDriver();
    void menuOpensTheDialog();
    void serviceTreeGreysOtherServices();
    void unitSwitchesAndFamilies();

private:
    // Writes kScript to run.zsy, adds one driver for each name in the order given, and returns
    // when the analysis has ended or the wait has run out. The returned node supplies the tagged
    // data that frameOn hands to the frame.
    QZStNodeSystemTestingScript* analysedScript(const QStringList& testers);
    // A frame on the script, shown, with the testers' names.
    QZStSystemTestingVirtualTesterFrame* frameOn(QZStNodeSystemTestingScript* s);
    // Only writes the file and creates the node. No analysis is started here: a test either
    // triggers it through testerConfiguration or passes a parsed resource to the dialog.
    QZStNodeUnitTestingScript* unitScript();
    // The path is relative to the project directory. Missing directories are created and an
    // existing file is replaced.
    void write(const QString& rel, const QByteArray& text);
    // As after a save: nothing in the project is modified.
    void markSaved();

    // Created below the project in init and only forgotten in cleanup, not deleted there. The
    // system-testing scripts are created as its children.
    QZStNodeSystemTesting* _system = nullptr;
    // Holds the one frame that frameOn opened last. A new call of frameOn destroys the previous
    // frame, so a pointer returned earlier must not be used after it.
    std::unique_ptr<QZStSystemTestingVirtualTesterFrame> _frame;
    // The frame receives the address of this list, so it is a member and not a local of frameOn,
    // where it would be gone as soon as the function returned.
    QStringList _names;
};

void TestQZStVirtualTesterDialogs::init()
{
    openProject(QStringLiteral("proj"));
    // Batch mode is a static setting of the project class, shared by all projects of the process,
    // so cleanup has to switch it off again.
    QZStProject::setModeBatch(true);
    _system = new QZStNodeSystemTesting(QStringLiteral("System"), _project, nullptr);
}

void TestQZStVirtualTesterDialogs::cleanup()
{
    // The frame works on nodes of the project, so it goes first. Closing the project under a
    // living frame would leave it with pointers to deleted nodes.
    _frame.reset();
    _system = nullptr;
    closeProject();
    QZStProject::setModeBatch(false);
}

void TestQZStVirtualTesterDialogs::write(const QString& rel, const QByteArray& text)
{
    const QString path = _projectDir + QLatin1Char('/') + rel;
    // Creates the directories on the way, such as "api" for "api/api.c", since opening a file for
    // writing does not create them.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file object is closed when it goes out of scope, which flushes the text, so the content
    // can be read from disk as soon as this function has returned.
    f.write(text);
}

void TestQZStVirtualTesterDialogs::markSaved()
{
    // The descendants of the project and those of its root folder are collected separately, and
    // the root folder is added itself because childrenOfClass is asked for what lies below it.
    QList<QZStData*> all = _project->childrenOfClass("QZStData", true);
    if (_project->rootFolder())
        all += _project->rootFolder()->childrenOfClass("QZStData", true) << _project->rootFolder();
    // The project is appended last, so its own flag is cleared after those of all the nodes. The
    // check that follows makes sure a later isModified() can only come from the step under test.
    for (QZStData* d : all << _project)
        d->setModified(false);
    QVERIFY(!_project->isModified());
}

QZStNodeSystemTestingScript* TestQZStVirtualTesterDialogs::analysedScript(const QStringList& testers)
{
    write(QStringLiteral("run.zsy"), kScript);
    auto* s = new QZStNodeSystemTestingScript(_project->addFile(QStringLiteral("./run.zsy")), _system, nullptr);
    for (const QString& t : testers)
        s->appendVT(t);
    // The spy must exist before the analysis starts, or a signal sent early would not be counted
    // and the wait would run into its timeout.
    QSignalSpy updated(s, &QZStNodeSystemTestingScript::tagUpdated);
    s->startTag();
    // The Qt Test macros contain a plain return, which does not compile in a function that returns
    // a pointer, so they are wrapped in a lambda returning void. A failure is recorded, but only
    // the lambda is left: this function goes on and still returns the node.
    [&] { QTRY_COMPARE_WITH_TIMEOUT(updated.count(), 1, 15000); }();
    // The text of the second console is the failure message, so a failed analysis shows its own
    // output in the test log.
    [&] { QVERIFY2(s->getTaggedData(), qPrintable(_studio->console2Text())); }();
    return s;
}

QZStSystemTestingVirtualTesterFrame* TestQZStVirtualTesterDialogs::frameOn(QZStNodeSystemTestingScript* s)
{
    // The names are collected anew from the script's children, in child order, and other kinds of
    // children are skipped. The order matters: the frame lists the drivers in it and starts on the
    // last one.
    _names.clear();
    for (QZStData* c = s->firstChild(); c; c = c->nextSibling())
        if (c->inherits("QZStNodeVirtualTester"))
            _names << c->name();
    _frame = std::make_unique<QZStSystemTestingVirtualTesterFrame>();
    _frame->initialize(s, s->getTaggedData(), &_names);
    _frame->resize(900, 600);
    _frame->show();
    // Clicks and focus need a window that is laid out and on screen, so the frame is returned
    // after the wait for its exposure.
    [&] { QVERIFY(QTest::qWaitForWindowExposed(_frame.get())); }();
    return _frame.get();
}

QZStNodeUnitTestingScript* TestQZStVirtualTesterDialogs::unitScript()
{
    write(QStringLiteral("tests/s.zut"), kUnitScript);
    // The script hangs directly below the project, not below the system node as the system-testing
    // scripts do.
    auto* s = new QZStNodeUnitTestingScript(_project->addFile(QStringLiteral("./tests/s.zut")), _project, nullptr);
    return s;
}

// Clicks and space presses on the check boxes of the real scenario tree become its paths.
void TestQZStVirtualTesterDialogs::checksBecomePaths_data()
{
    QTest::addColumn<QStringList>("clicks");
    // False clicks the check boxes with the mouse, true presses space on the items. Both ways must
    // end in the same kind of paths.
    QTest::addColumn<bool>("space");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("a top element alone") << QStringList{"S1"} << false << QStringList{"S1"};
    QTest::newRow("two children, not their parent") << QStringList{"S1.A", "S1.B"} << false
                                                    << QStringList{"S1.A", "S1.B"};
    QTest::newRow("third level") << QStringList{"S1.A.X"} << true << QStringList{"S1.A.X"};
    // B is checked first and S1 after it. The checked S1 stands for its whole subtree, so S1.B
    // drops out and the stored selection is S1 alone.
    QTest::newRow("a checked parent hides its children") << QStringList{"S1.B", "S1"} << true << QStringList{"S1"};
    QTest::newRow("everything") << QStringList{"S1", "S2"} << true << QStringList{"S1", "S2"};
    // The second click on S2 takes its check away again, which leaves S1.A. The row shows that a
    // click toggles and that unchecking one element keeps the others.
    QTest::newRow("checked then unchecked") << QStringList{"S2", "S1.A", "S2"} << false << QStringList{"S1.A"};
}

void TestQZStVirtualTesterDialogs::checksBecomePaths()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, space);
    QFETCH(QStringList, paths);
    QZStNodeSystemTestingScript* s = analysedScript({"T1"});
    QZStSystemTestingVirtualTesterFrame* f = frameOn(s);
    QZStVirtualTesterScenarioTab* tab = f->tab()->scenarioTab();
    // The tab must be the current one, because the tree of a hidden page cannot take clicks or
    // focus.
    f->tab()->setCurrentWidget(tab);
    // The tree is disabled while the switch is off, so it is switched on before the first click.
    tab->setUseVtSelection(true);
    tab->tree()->expandAll();
    // These three checks pin down what the analysis has to deliver: two top elements, two children
    // of S1 and a third level. If one fails, the fault lies in the analysis and not in the
    // clicking below.
    QCOMPARE(tab->tree()->topLevelItemCount(), 2);
    QCOMPARE(findItem(tab->tree(), "S1")->childCount(), 2);
    QVERIFY(findItem(tab->tree(), "S1.A.X"));
    for (const QString& c : clicks)
        space ? spaceOn(tab->tree(), c) : clickCheck(tab->tree(), c);
    // The tab's own answer and the field of the driver are compared separately, so a selection
    // that is right on screen but did not reach the node is noticed.
    QCOMPARE(tab->getSelectedElements(), paths);
    QCOMPARE(s->getVT("T1")->cas_selection, paths);
}

// A stored selection is shown as it is; paths naming no element change nothing.
void TestQZStVirtualTesterDialogs::shownSelection_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("checked");
    // The checks show more than what is stored: checking S1.A also checks X below it, so
    // checkedPaths reports both, although the single path S1.A was given.
    QTest::newRow("a child, its subtree follows") << QStringList{"S1.A"} << QStringList{"S1.A", "S1.A.X"};
    QTest::newRow("two levels down and a top") << QStringList{"S1.A.X", "S2"} << QStringList{"S1.A.X", "S2"};
    QTest::newRow("no such element") << QStringList{"S9", "S1.Q"} << QStringList();
    // S2 and S1.A.X exist, but the paths go one step beyond them. A path that matches only in its
    // first steps must not check the element it got as far as.
    QTest::newRow("below a leaf") << QStringList{"S2.deeper", "S1.A.X.Y"} << QStringList();
    QTest::newRow("empty") << QStringList() << QStringList();
}

void TestQZStVirtualTesterDialogs::shownSelection()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, checked);
    // A list in parentheses after a name holds the children of that name: S1 has A and B, A has X,
    // and S2 has none. This is the tree that kScript describes, here without running an analysis.
    QScopedPointer<QZRes> r(parseResource(
        "ZSG_FILE = { SCENARIO_TREE = (\"S1\", (\"A\", (\"X\"), \"B\"), \"S2\"); };"));
    QVERIFY(r);
    QZStVirtualTesterScenarioTab tab;
    tab.fromResources(r.data());
    // Both top elements are checked first, so the next call must also clear old checks. In the row
    // "empty" nothing is stored, and S1 and S2 would stay checked if the new selection were merely
    // added.
    tab.setSelectedElements({"S1", "S2"});
    tab.setSelectedElements(stored);
    QCOMPARE(checkedPaths(tab.tree()), checked);
    // X is disabled exactly when its parent A is checked. With "S1.A.X" stored, X is checked
    // itself but stays enabled, because no ancestor covers it.
    QCOMPARE(findItem(tab.tree(), "S1.A.X")->isDisabled(), checked.contains("S1.A"));
    QCOMPARE(tab.noneButton()->isEnabled(), !checked.isEmpty());
}

void TestQZStVirtualTesterDialogs::selectAllAndNone()
{
    QZStNodeSystemTestingScript* s = analysedScript({"T1"});
    QZStSystemTestingVirtualTesterFrame* f = frameOn(s);
    QZStVirtualTesterScenarioTab* tab = f->tab()->scenarioTab();
    f->tab()->setCurrentWidget(tab);
    tab->setUseVtSelection(true);
    tab->tree()->expandAll();
    // Shown with nothing checked.
    QVERIFY(tab->allButton()->isEnabled() && !tab->noneButton()->isEnabled());
    clickCheck(tab->tree(), "S1.B");
    // With one of several elements checked neither extreme is reached, so both buttons are
    // enabled. All is disabled once everything is checked and None once nothing is.
    QVERIFY(tab->allButton()->isEnabled() && tab->noneButton()->isEnabled());
    QTest::mouseClick(tab->allButton(), Qt::LeftButton);
    // Although every item is now covered, the driver stores the two top elements alone, since each
    // stands for its subtree.
    QCOMPARE(s->getVT("T1")->cas_selection, (QStringList{"S1", "S2"}));
    QVERIFY(!tab->allButton()->isEnabled());
    QVERIFY(findItem(tab->tree(), "S1.A")->isDisabled() && findItem(tab->tree(), "S1.A.X")->isDisabled());
    clickCheck(tab->tree(), "S2");
    QVERIFY(tab->allButton()->isEnabled());
    // S2 is gone and S1 stays, still as one path and not split into its children.
    QCOMPARE(s->getVT("T1")->cas_selection, QStringList{"S1"});
    QTest::mouseClick(tab->noneButton(), Qt::LeftButton);
    QVERIFY(checkedPaths(tab->tree()).isEmpty());
    // With the check of S1 gone, its children can be chosen one by one again.
    QVERIFY(!findItem(tab->tree(), "S1.A")->isDisabled());
    QVERIFY(s->getVT("T1")->cas_selection.isEmpty());
    QVERIFY(!tab->noneButton()->isEnabled() && tab->allButton()->isEnabled());
    // The switch rules the tree and goes to the driver.
    tab->switchBox()->setFocus();
    QTest::keyClick(tab->switchBox(), Qt::Key_Space);
    QVERIFY(!tab->tree()->isEnabled());
    QVERIFY(!s->getVT("T1")->use_vtselection);
}

// Without ZSG_FILE: empty trees, the single instance "<all>", and the tabs still work.
void TestQZStVirtualTesterDialogs::noAnalysisGroup()
{
    // The resource is valid but has another group name, so the frame gets data in which the trees
    // and instances cannot be found. That differs from passing no data at all.
    QScopedPointer<QZRes> r(parseResource("OTHER = { SCENARIO_TREE = (\"S1\"); };"));
    QVERIFY(r);
    write(QStringLiteral("run.zsy"), kScript);
    // No analysis is started on this node: the parsed resource takes the place of its tagged data
    // in the call of initialize.
    auto* s = new QZStNodeSystemTestingScript(_project->addFile(QStringLiteral("./run.zsy")), _system, nullptr);
    s->appendVT(QStringLiteral("T1"));
    QStringList names{"T1"};
    // The frame is declared after the resource and the names it is initialized with, so it is
    // destroyed before them, and before cleanup closes the project.
    QZStSystemTestingVirtualTesterFrame f;
    f.initialize(s, r.data(), &names);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QComboBox* instances = f.tab()->generalTab()->instanceBox();
    QCOMPARE(instances->count(), 1);
    QCOMPARE(instances->itemText(0), QStringLiteral("<all>"));
    QCOMPARE(f.tab()->scenarioTab()->tree()->topLevelItemCount(), 0);
    QCOMPARE(f.tab()->familyTab()->tree()->topLevelItemCount(), 0);
    f.tab()->setCurrentWidget(f.tab()->familyTab());
    QTest::mouseClick(f.tab()->familyTab()->allButton(), Qt::LeftButton);
    // Choosing all of an empty tree gives an empty selection, so the click must leave nothing in
    // the driver.
    QVERIFY(s->getVT("T1")->fam_selection.isEmpty());
    QCOMPARE(f.tab()->generalTab()->nameLabel()->text(), QStringLiteral("T1"));
}

// Three names: three rows in order, the last current and shown with its own switches; choosing
// another driver shows that driver's switches.
void TestQZStVirtualTesterDialogs::threeDrivers()
{
    QZStNodeSystemTestingScript* s = analysedScript({"T1", "T2", "T3"});
    // T1 and T3 get opposite values: T3 has the scenario switch off and the family switch on, T1
    // the other way round. If the frame kept one driver's switches on show for another, the checks
    // below would see it.
    s->getVT("T3")->use_vtselection = false;
    s->getVT("T3")->instance = QStringLiteral("server");
    s->getVT("T1")->use_vtfamselection = false;
    // The fields were set directly on the nodes. Clearing the flags now makes the isModified()
    // check further down speak for the frame alone.
    markSaved();
    QZStSystemTestingVirtualTesterFrame* f = frameOn(s);
    QTreeWidget* list = f->driverList();
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("T1"));
    QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("T3"));
    QCOMPARE(f->currentVT(), s->getVT("T3"));
    QCOMPARE(f->tab()->generalTab()->nameLabel()->text(), QStringLiteral("T3"));
    QCOMPARE(f->tab()->generalTab()->instanceBox()->currentText(), QStringLiteral("server"));
    QVERIFY(!f->tab()->useVtSelection());
    QVERIFY(f->tab()->useVtFamilySelection());
    QVERIFY(f->copyButton()->isEnabled() && f->removeButton()->isEnabled() && f->tab()->isEnabled());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(0)).center());
    QCOMPARE(f->currentVT(), s->getVT("T1"));
    QVERIFY(f->tab()->useVtSelection());
    QVERIFY(!f->tab()->useVtFamilySelection());
    // T1 has no instance set, which the box shows as its first entry "<all>" and not as the
    // "server" left over from T3.
    QCOMPARE(f->tab()->generalTab()->instanceBox()->currentText(), QStringLiteral("<all>"));
    // Showing drivers wrote nothing.
    QVERIFY(!s->isModified());

    // An empty list and a null list are told apart from a frame with drivers in the same way: the
    // tab is disabled because there is no driver to edit. With null the frame itself still stays
    // enabled.
    QStringList none;
    QZStSystemTestingVirtualTesterFrame empty;
    empty.initialize(s, s->getTaggedData(), &none);
    QCOMPARE(empty.driverList()->topLevelItemCount(), 0);
    QVERIFY(!empty.copyButton()->isEnabled() && !empty.removeButton()->isEnabled() && !empty.tab()->isEnabled());
    QZStSystemTestingVirtualTesterFrame null;
    null.initialize(s, s->getTaggedData(), nullptr);
    QVERIFY(null.isEnabled() && !null.tab()->isEnabled());
}

// Clicks become the driver's paths, the project file keeps them, and a dialog opened again
// shows the same checks.
void TestQZStVirtualTesterDialogs::selectionRoundTrip()
{
    QZStNodeSystemTestingScript* s = analysedScript({"T1"});
    QZStSystemTestingVirtualTesterFrame* f = frameOn(s);
    f->tab()->setCurrentWidget(f->tab()->scenarioTab());
    f->tab()->scenarioTab()->tree()->expandAll();
    clickCheck(f->tab()->scenarioTab()->tree(), "S1.A.X");
    clickCheck(f->tab()->scenarioTab()->tree(), "S2");
    // The families are on another page, which must be current before its tree can be clicked.
    f->tab()->setCurrentWidget(f->tab()->familyTab());
    clickCheck(f->tab()->familyTab()->tree(), "nightly");
    QZStNodeVirtualTester* t = s->getVT("T1");
    QCOMPARE(t->cas_selection, (QStringList{"S1.A.X", "S2"}));
    QCOMPARE(t->fam_selection, QStringList{"nightly"});

    // The driver is written as XML and a second node is built from that element, which shows that
    // both selections survive storing without a project file being saved and loaded. The copy
    // lives on the stack and has no parent.
    QDomDocument doc;
    QVERIFY(doc.setContent(t->toString()));
    QZStNodeVirtualTester copy(doc.documentElement(), 1, nullptr, nullptr);
    QCOMPARE(copy.cas_selection, t->cas_selection);
    QCOMPARE(copy.fam_selection, t->fam_selection);

    // The old frame is destroyed before the flags are cleared, so anything it might write on
    // closing does not count against the frame opened next.
    _frame.reset();
    markSaved();
    QZStSystemTestingVirtualTesterFrame* again = frameOn(s);
    QCOMPARE(checkedPaths(again->tab()->scenarioTab()->tree()), (QStringList{"S1.A.X", "S2"}));
    QCOMPARE(checkedPaths(again->tab()->familyTab()->tree()), QStringList{"nightly"});
    QVERIFY(!s->isModified());
}

// An empty selection shows nothing checked, each time, and stays empty (the first display does
// not select everything).
void TestQZStVirtualTesterDialogs::emptySelectionShownAsItIs()
{
    QZStNodeSystemTestingScript* s = analysedScript({"T1", "T2"});
    markSaved();
    // The second round builds a new frame on the same nodes, so a selection filled in by the first
    // display would show up at the latest there.
    for (int round = 0; round < 2; ++round) {
        QZStSystemTestingVirtualTesterFrame* f = frameOn(s);
        QVERIFY(checkedPaths(f->tab()->scenarioTab()->tree()).isEmpty());
        QTreeWidget* list = f->driverList();
        // On opening, T2 is current as the last driver. The click brings up T1, so the first
        // display of both drivers is covered in each round.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->topLevelItem(0)).center());
        QCOMPARE(f->currentVT(), s->getVT("T1"));
        QVERIFY(checkedPaths(f->tab()->scenarioTab()->tree()).isEmpty());
        QVERIFY(s->getVT("T1")->cas_selection.isEmpty());
        QVERIFY(s->getVT("T2")->cas_selection.isEmpty());
        _frame.reset();
    }
    QVERIFY(!s->isModified());
}

// A real change marks the driver (and so the project) modified; the same value marks nothing.
void TestQZStVirtualTesterDialogs::changesMarkTheDriver()
{
    QZStNodeSystemTestingScript* s = analysedScript({"T1"});
    markSaved();
    QZStSystemTestingVirtualTesterFrame* f = frameOn(s);
    QZStNodeVirtualTester* t = s->getVT("T1");
    QComboBox* instances = f->tab()->generalTab()->instanceBox();
    // The entries are "<all>" and the two instances of kScript, so index 1 is "client" and one
    // Key_Down from "<all>" reaches it.
    QCOMPARE(instances->count(), 3);
    QCOMPARE(instances->itemText(1), QStringLiteral("client"));
    f->setInstance(QString());  // the stored value: nothing
    f->setSelectedScenarios(QStringList());
    f->setUseVTSelection(t->use_vtselection);
    f->setUseVTFamilySelection(t->use_vtfamselection);
    f->setSelectedFamilies(t->fam_selection);
    QVERIFY(!_project->isModified());
    instances->setFocus();
    QTest::keyClick(instances, Qt::Key_Down);
    QCOMPARE(t->instance, QStringLiteral("client"));
    QVERIFY(t->isModified());
    QVERIFY(_project->isModified());
    // The flags are cleared again so that the next check sees only the repeated choice. The signal
    // is emitted directly for it, because another key press would move on to a different entry.
    markSaved();
    // The same entry again marks nothing.
    emit instances->textActivated(QStringLiteral("client"));
    QVERIFY(!_project->isModified());
}

// Picking another target initialises the driver's settings from it; picking the current target
// again, or one that is not installed, changes nothing.
void TestQZStVirtualTesterDialogs::targetPickedAgainKeepsItsSettings()
{
    // The installation's target packages, as the host loads them at start-up.
    QVERIFY(QZStTargetPackage::initialize(_studio.get(), nullptr));
    // Unloads the target packages in its destructor, so this also happens when a failed check
    // returns from the test early. Otherwise the packages would stay loaded for the tests that
    // follow.
    struct Unload
    {
        TestStudio* host;
        ~Unload() { QZStTargetPackage::terminate(host, nullptr); }
    } unload{_studio.get()};
    QZStNodeSystemTestingScript* s = analysedScript({"T1"});
    QZStSystemTestingVirtualTesterFrame* f = frameOn(s);
    QZStNodeVirtualTester* t = s->getVT("T1");
    QComboBox* targets = f->tab()->generalTab()->targetBox();
    const QStringList installed = QZStNode::getTSPnames();
    QVERIFY(!installed.isEmpty());
    QCOMPARE(targets->count(), installed.size());
    QVERIFY(t->currentConfiguration());
    // Takes the last installed target unless that is the current one, and then the first. With A
    // and B installed, B is taken while A is current and A while B is. With one target alone both
    // are the same, and the comparison further down fails.
    const QString other = installed.value(installed.size() - 1) == t->getcurrentTSP() ? installed.first()
                                                                                       : installed.last();
    markSaved();
    QVERIFY(other != t->getcurrentTSP());
    {
        targets->setFocus();
        // The sign gives the direction: from index 0 to 2 it is 2, two presses of Down, and from 2
        // to 0 it is -2, two presses of Up. Entries in between are picked on the way, and the last
        // press lands on the wanted target.
        const int steps = targets->findText(other) - targets->currentIndex();
        for (int i = 0; i < qAbs(steps); ++i)
            QTest::keyClick(targets, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(t->getcurrentTSP(), other);
        QVERIFY(t->isModified());
    }
    // "mine" serves as a marker in the settings. If picking the same or an unknown target
    // initialised the configuration again, the value would be overwritten and the comparison below
    // would fail.
    t->currentConfiguration()->setProperty(QStringLiteral("intdir"), QStringLiteral("mine"));
    markSaved();
    emit targets->textActivated(t->getcurrentTSP());
    f->setTsp(QStringLiteral("no such target"));
    QCOMPARE(t->currentConfiguration()->property(QStringLiteral("intdir")).toString(), QStringLiteral("mine"));
    QVERIFY(!t->isModified());
}

void TestQZStVirtualTesterDialogs::newDriver()
{
    QZStNodeSystemTestingScript* s = analysedScript({"Main Driver"});
    QZStSystemTestingVirtualTesterFrame* f = frameOn(s);
    write(QStringLiteral("api/api.c"), "int api;\n");
    write(QStringLiteral("api/api.h"), "extern int api;\n");
    // Set before the click on New, as these files are to be attached to the driver that is created
    // there.
    f->setDefaultApi({_projectDir + "/api/api.c", _projectDir + "/api/api.h"});
    markSaved();
    // Case and blanks, then a dot, then a comma: the input dialog comes back each time.
    ModalAnswerChain answers({ModalAnswer::inputText(QStringLiteral("  main   DRIVER ")),
                              ModalAnswer::inputText(QStringLiteral("a.b")), ModalAnswer::inputText(QStringLiteral("a,b")),
                              ModalAnswer::inputText(QStringLiteral("  Second  one "))});
    QTest::mouseClick(f->newButton(), Qt::LeftButton);
    // Three names are refused and the fourth is taken. The first equals "Main Driver" once case
    // and surplus blanks are ignored, and the last is stored as "Second one", its outer blanks
    // removed and the inner ones reduced to one.
    QCOMPARE(answers.answered(), 4);
    QVERIFY(!answers.timedOut());
    QVERIFY(answers.seen().value(0).startsWith(QStringLiteral("QInputDialog|Create Virtual Tester Driver")));
    QCOMPARE(s->childrenOfClass("QZStNodeVirtualTester", false).size(), 2);
    QZStNodeVirtualTester* added = s->getVT("Second one");
    QVERIFY(added);
    QCOMPARE(f->driverList()->topLevelItem(1)->text(0), QStringLiteral("Second one"));
    QCOMPARE(f->currentVT(), added);
    QCOMPARE(f->tab()->generalTab()->nameLabel()->text(), QStringLiteral("Second one"));
    // The default API files, integrated, the header not built, in reverse order.
    QStringList listed;
    for (int i = 0; i < f->tab()->generalTab()->apiList()->topLevelItemCount(); ++i)
        listed << f->tab()->generalTab()->apiList()->topLevelItem(i)->text(0);
    QCOMPARE(listed, (QStringList{"api.h", "api.c"}));
    // Each added file becomes the first child, so api.h, given second, comes first and api.c is
    // its next sibling.
    auto* header = static_cast<QZStNodeSource*>(added->firstChild());
    QCOMPARE(header->mode(), QZStNodeSource::Integrated);
    QCOMPARE(header->state(), QZStNode::NoBuild);
    QCOMPARE(static_cast<QZStNodeSource*>(header->nextSibling())->state(), QZStNode::Build);
    QVERIFY(s->isModified());

    // Cancel ends it, without a driver; addVT itself refuses a taken name.
    ModalAnswer cancel(ModalAnswer::reject());
    // The answer is set up before the click, because the click does not return until the modal
    // dialog is closed.
    QTest::mouseClick(f->newButton(), Qt::LeftButton);
    QVERIFY(cancel.answered());
    // The name differs from "Second one" in case alone, so it counts as taken. Called directly,
    // addVT reports this through its result, and the number of drivers must stay at two.
    QVERIFY(!f->addVT(QStringLiteral("second ONE")));
    QCOMPARE(s->childrenOfClass("QZStNodeVirtualTester", false).size(), 2);
    QVERIFY(f->addVT(QStringLiteral("Third")));
    QCOMPARE(f->driverList()->topLevelItem(2)->text(0), QStringLiteral("Third"));
}

void TestQZStVirtualTesterDialogs::copyDriver()
{
    QZStNodeSystemTestingScript* s = analysedScript({"T1"});
    // A value other than the default, so that finding "client" in the copy proves the settings
    // were taken over and not newly initialised.
    s->getVT("T1")->instance = QStringLiteral("client");
    QZStSystemTestingVirtualTesterFrame* f = frameOn(s);
    QString initial;
    // The first answer reads the name the dialog proposes and accepts it unchanged. That name, T1,
    // is taken, as is "t1", and "T1.copy" holds a dot, so the dialog returns three times before
    // "T1 copy" is accepted.
    ModalAnswerChain answers({[&](QWidget* w) {
                                  auto* input = qobject_cast<QInputDialog*>(w);
                                  initial = input ? input->textValue() : QString();
                                  if (input)
                                      input->accept();
                              },
                              ModalAnswer::inputText(QStringLiteral("t1")),
                              ModalAnswer::inputText(QStringLiteral("T1.copy")),
                              ModalAnswer::inputText(QStringLiteral("T1 copy"))});
    QTest::mouseClick(f->copyButton(), Qt::LeftButton);
    QCOMPARE(answers.answered(), 4);
    QCOMPARE(initial, QStringLiteral("T1"));
    QVERIFY(answers.seen().value(0).startsWith(QStringLiteral("QInputDialog|Test Selection")));
    QZStNodeVirtualTester* copy = s->getVT("T1 copy");
    QVERIFY(copy);
    QCOMPARE(copy->instance, QStringLiteral("client"));
    QCOMPARE(f->driverList()->topLevelItemCount(), 2);
    QCOMPARE(f->currentVT(), copy);
}

void TestQZStVirtualTesterDialogs::removeDriver()
{
    QZStNodeSystemTestingScript* s = analysedScript({"T1"});
    QZStSystemTestingVirtualTesterFrame* f = frameOn(s);
    // Moves away from the first page, so that index 0 after the removal shows that the tab was
    // reset and had not simply stayed there.
    f->tab()->setCurrentIndex(2);
    {
        // The block ends the first answer before the second is set up, so that the two cannot
        // compete for the same message box.
        ModalAnswer cancel(ModalAnswer::clickButton(QMessageBox::Cancel));
        QTest::mouseClick(f->removeButton(), Qt::LeftButton);
        QVERIFY(cancel.answered());
        QCOMPARE(cancel.dialogText(), QStringLiteral("The virtual tester driver T1 will be removed. Are you sure?"));
    }
    QVERIFY(s->getVT("T1"));
    QCOMPARE(f->driverList()->topLevelItemCount(), 1);
    // Clears the flags so that the modified script at the end can come only from the removal.
    markSaved();
    ModalAnswer ok(ModalAnswer::clickButton(QMessageBox::Ok));
    QTest::mouseClick(f->removeButton(), Qt::LeftButton);
    QVERIFY(ok.answered());
    QVERIFY(!s->getVT("T1"));
    QCOMPARE(f->driverList()->topLevelItemCount(), 0);
    QVERIFY(!f->currentVT());
    QVERIFY(!f->copyButton()->isEnabled() && !f->removeButton()->isEnabled() && !f->tab()->isEnabled());
    QCOMPARE(f->tab()->currentIndex(), 0);
    QVERIFY(s->isModified());
    // The setters do nothing without a driver.
    f->setInstance(QStringLiteral("client"));
}

// removeVT refuses a running driver: its row stays.
void TestQZStVirtualTesterDialogs::removeRefusedWhileRunning()
{
    QZStNodeSystemTestingScript* s = analysedScript({"T1"});
    QZStSystemTestingVirtualTesterFrame* f = frameOn(s);
    QZStNodeVirtualTester* t = s->getVT("T1");
    write(QStringLiteral("a.h"), "extern int a;\n");
    QZStVirtualTesterGeneralTab* g = f->tab()->generalTab();
    // Attached before the build starts, so that there is a file whose deletion can be tried while
    // the driver is running.
    QVERIFY(g->addApiSourcetoNode(_projectDir + "/a.h"));
    g->updateApiList();
    // The removal must be tried while T1 is still at work, so its run is given a sleep and then an
    // exit with 0.
    writeControl({{"T1", QJsonObject{{"sleep", 1}, {"exit", 0}}}});
    _project->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x3F);
    t->setForceRebuild(true);
    // Connected before the build starts, so that its end is counted even if it comes early.
    QSignalSpy finished(t, &QZStNode::buildExecuteFinished);
    t->build();
    QTRY_VERIFY_WITH_TIMEOUT(t->isRunning(), 10000);
    // The question is answered with Ok, so the row stays because the removal was refused and not
    // because the user cancelled.
    ModalAnswer ok(ModalAnswer::clickButton(QMessageBox::Ok));
    QTest::mouseClick(f->removeButton(), Qt::LeftButton);
    QVERIFY(ok.answered());
    QCOMPARE(f->driverList()->topLevelItemCount(), 1);
    QCOMPARE(f->currentVT(), t);
    // Nor is an API file of the running driver deleted.
    QTest::mouseClick(g->apiList()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      g->apiList()->visualItemRect(g->apiList()->topLevelItem(0)).center());
    QTest::mouseClick(g->removeButton(), Qt::LeftButton);
    QVERIFY(_studio->consoleText().contains(QStringLiteral("a.h: a build is running, stop it first")));
    QCOMPARE(t->childrenOfClass("QZStNodeSource", false).size(), 1);
    QCOMPARE(g->apiList()->topLevelItemCount(), 1);
    // Waits for the end of the build, so that cleanup does not close the project while the driver
    // is still running.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
}

// Files from the file dialog become integrated source children, listed in reverse dialog
// order; Remove deletes the first of that name through the undoable deletion.
void TestQZStVirtualTesterDialogs::apiFiles()
{
    QZStNodeSystemTestingScript* s = analysedScript({"T1"});
    QZStSystemTestingVirtualTesterFrame* f = frameOn(s);
    QZStVirtualTesterGeneralTab* g = f->tab()->generalTab();
    QZStNodeVirtualTester* t = s->getVT("T1");
    write(QStringLiteral("a.c"), "int a;\n");
    write(QStringLiteral("b.h"), "extern int a;\n");
    markSaved();
    QStringList chosen;
    {
        // The header is chosen as a user does: through the second filter.
        ModalAnswer files([this](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            if (!fd)
                return;
            fd->selectNameFilter(QStringLiteral("All Files (*)"));
            // The names typed are matched against the listing: wait until it shows the header.
            auto* view = fd->findChild<QAbstractItemView*>(QStringLiteral("listView"));
            // The wait ends after five seconds at the latest, so a header that is not listed leads
            // to a failed check further down and not to a test that hangs.
            QElapsedTimer clock;
            clock.start();
            // Searches the names in the directory shown by the view. With a valid root index the
            // search starts at the first entry below it, else at the first entry of the model. The
            // short waits in the loop process events, which lets the listing fill.
            while (view && clock.elapsed() < 5000
                   && view->model()->match(view->rootIndex().isValid() ? view->model()->index(0, 0, view->rootIndex())
                                                                       : view->model()->index(0, 0),
                                           Qt::DisplayRole, QStringLiteral("b.h"), 1, Qt::MatchExactly)
                          .isEmpty())
                QTest::qWait(20);
            ModalAnswer::fileDialogs({_projectDir + "/a.c", _projectDir + "/b.h"})(w);
        });
        QTest::mouseClick(g->addButton(), Qt::LeftButton);
        QVERIFY(files.answered());
        QCOMPARE(files.dialogTitle(), QStringLiteral("Choose sources files to attach"));
    }
    // Both files, in child order (each became the first child: the order of the default API
    // files shows it).
    QStringList listed;
    for (int i = 0; i < g->apiList()->topLevelItemCount(); ++i)
        listed << g->apiList()->topLevelItem(i)->text(0);
    // Compared in sorted order, so this check asks which files were attached and leaves their
    // order open.
    QStringList sorted = listed;
    sorted.sort();
    QCOMPARE(sorted, (QStringList{"a.c", "b.h"}));
    chosen = listed;
    // The rows of the list and the source children have the same order, so the row of a name is
    // also the index of its node.
    auto* header = static_cast<QZStNodeSource*>(t->childrenOfClass("QZStNodeSource", false).value(listed.indexOf("b.h")));
    auto* source = static_cast<QZStNodeSource*>(t->childrenOfClass("QZStNodeSource", false).value(listed.indexOf("a.c")));
    QCOMPARE(header->state(), QZStNode::NoBuild);
    QCOMPARE(source->state(), QZStNode::Build);
    QCOMPARE(header->mode(), QZStNodeSource::Integrated);
    QVERIFY(t->isModified());
    // A second a.c: Remove takes the first one.
    QVERIFY(g->addApiSourcetoNode(_projectDir + "/a.c"));
    QVERIFY(!g->addApiSourcetoNode(QString()));
    g->updateApiList();
    QCOMPARE(g->apiList()->topLevelItemCount(), 3);
    // Guarded pointers turn null when their object is deleted, which lets the test see which of
    // the three children went. The a.c added last is the first child here.
    QPointer<QZStData> first = t->firstChild();
    QPointer<QZStData> last = t->firstChild()->nextSibling()->nextSibling();
    QVERIFY(!g->removeButton()->isEnabled());
    // Remove is enabled by choosing a row, so the first one is clicked.
    QTest::mouseClick(g->apiList()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      g->apiList()->visualItemRect(g->apiList()->topLevelItem(0)).center());
    QVERIFY(g->removeButton()->isEnabled());
    QTest::mouseClick(g->removeButton(), Qt::LeftButton);
    QCOMPARE(g->apiList()->topLevelItemCount(), 2);
    // The node is deleted through a deferred event, which is not delivered while the test function
    // runs on. It is sent here by hand, otherwise the pointer to the first child would not be null
    // yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(last);
    // With the newer a.c gone, the first child is again the one that led the list after the file
    // dialog.
    QCOMPARE(t->firstChild()->name(), chosen.first());
    // The deletion is undoable.
    QVERIFY(QZStData::isUndoAvailable());
    // Brings the removed file back, so the count returns from two to three.
    QZStData::undo();
    QCOMPARE(t->childrenOfClass("QZStNodeSource", false).size(), 3);
    // Cancelling the file dialog changes nothing.
    ModalAnswer cancel(ModalAnswer::reject());
    QTest::mouseClick(g->addButton(), Qt::LeftButton);
    QVERIFY(cancel.answered());
    QCOMPARE(t->childrenOfClass("QZStNodeSource", false).size(), 3);
}

void TestQZStVirtualTesterDialogs::settingsOfTheDriver()
{
    QZStNodeSystemTestingScript* s = analysedScript({"T1"});
    QZStSystemTestingVirtualTesterFrame* f = frameOn(s);
    // The handler only notes the node, and the comparison follows once the dialog is closed. A
    // check failing inside the handler would leave just the handler, with the dialog still open.
    QZStNode* shown = nullptr;
    ModalAnswer answer([&](QWidget* w) {
        if (auto* d = qobject_cast<QZStSettingsDialog*>(w))
            shown = d->node();
        ModalAnswer::reject()(w);
    });
    QTest::mouseClick(f->tab()->generalTab()->settingsButton(), Qt::LeftButton);
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogClass(), QStringLiteral("QZStSettingsDialog"));
    QCOMPARE(shown, s->getVT("T1"));
}

// "&Virtual Tester Driver Configuration..." opens the dialog on an up-to-date analysis; a change
// closed with Escape stays marked. Help opens the dialog's address.
void TestQZStVirtualTesterDialogs::menuOpensTheDialog()
{
    QZStNodeSystemTestingScript* s = analysedScript({"T1", "T2"});
    markSaved();
    QStringList rows;
    ModalAnswer answer([&](QWidget* w) {
        auto* d = qobject_cast<QZStSystemTestingVirtualTesterDialog*>(w);
        if (!d)
            return;
        for (int i = 0; i < d->frame()->driverList()->topLevelItemCount(); ++i)
            rows << d->frame()->driverList()->topLevelItem(i)->text(0);
        // T2 is current because the frame starts on the last driver, so the choice goes to T2 and
        // not to T1.
        emit d->frame()->tab()->generalTab()->instanceBox()->textActivated(QStringLiteral("server"));
        QTest::mouseClick(d->helpButton(), Qt::LeftButton);
        // Help is clicked before Escape, as the dialog must still be open for it. Escape closes
        // the dialog, and the change made above must survive that.
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // The slot is called by name through the meta-object, and the dialog may come up later than
    // this call, so the test waits for the answer and does not expect it on return.
    QMetaObject::invokeMethod(s, "testerConfiguration");
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 15000);
    QVERIFY(!answer.timedOut());
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Test Selection"));
    QCOMPARE(rows, (QStringList{"T1", "T2"}));
    QCOMPARE(s->getVT("T2")->instance, QStringLiteral("server"));
    QVERIFY(_project->isModified());
    QCOMPARE(_studio->lastArguments(QStringLiteral("openUrl")),
             (QStringList{"help://#st-vt-configuration", "3", "1"}));
    // Waits until no modal dialog is left, so that none reaches into cleanup or the next test.
    QTRY_VERIFY(!ModalAnswer::currentModal());
}

// The real uttags analysis: a test below one service greys every other service; the node holds
// the paths and is marked and forced to rebuild at once.
void TestQZStVirtualTesterDialogs::serviceTreeGreysOtherServices()
{
    QZStNodeUnitTestingScript* s = unitScript();
    s->cas_selection = QStringList{"mul"};
    markSaved();
    // Starts from false, so that a forced rebuild at the end can come only from the clicks in the
    // dialog.
    s->setForceRebuild(false);
    bool greyed = false;
    bool freed = false;
    QStringList afterClick;
    QStringList shown;
    ModalAnswer answer([&](QWidget* w) {
        auto* d = qobject_cast<QZStUnitTestingVirtualTesterDialog*>(w);
        if (!d)
            return;
        QZStVirtualTesterServiceTab* tab = d->frame()->tab()->serviceTab();
        tab->tree()->expandAll();
        shown = checkedPaths(tab->tree());
        // "mul" is still checked from the stored selection when add.small is clicked. The node
        // must then hold add.small alone: the other service is unchecked and disabled, while
        // add.big in the same service stays free.
        clickCheck(tab->tree(), "add.small");
        afterClick = s->cas_selection;
        greyed = findItem(tab->tree(), "mul")->isDisabled() && findItem(tab->tree(), "mul")->checkState(0) == Qt::Unchecked
                 && !findItem(tab->tree(), "add.big")->isDisabled();
        // Takes the only check away again. No service is chosen any more, so "mul" is enabled
        // again and the node's selection ends up empty.
        spaceOn(tab->tree(), "add.small");
        freed = !findItem(tab->tree(), "mul")->isDisabled();
        QTest::mouseClick(d->closeButton(), Qt::LeftButton);
    });
    QMetaObject::invokeMethod(s, "testerConfiguration");
    QTRY_VERIFY_WITH_TIMEOUT(answer.answered(), 15000);
    QVERIFY(!answer.timedOut());
    // "mul" alone was stored. Its test "twice" is shown checked as well, because a checked service
    // covers the tests below it.
    QCOMPARE(shown, (QStringList{"mul", "mul.twice"}));
    QCOMPARE(afterClick, QStringList{"add.small"});
    QVERIFY(greyed);
    QVERIFY(freed);
    QVERIFY(s->cas_selection.isEmpty());
    QVERIFY(s->isModified());
    QVERIFY(s->forceRebuild());
}

// The unit-testing switches and families go to the script as they are clicked; the dialog's
// help opens its address.
void TestQZStVirtualTesterDialogs::unitSwitchesAndFamilies()
{
    QZStNodeUnitTestingScript* s = unitScript();
    // Parsed data replaces the analysis, so the dialog can be initialized at once.
    QScopedPointer<QZRes> r(parseResource("ZSG_FILE = { FAMILY_LIST = (\"nominal\", \"robust\"); "
                                          "SERVICE_TREE = (\"add\", (\"small\"), \"mul\"); };"));
    QVERIFY(r);
    s->fam_selection = QStringList{"robust"};
    // Holds a test of one service together with another whole service, which the tree does not
    // show side by side. It lets the checks below tell what is displayed from what stays stored.
    s->cas_selection = QStringList{"add.small", "mul"};
    s->use_vtfamselection = false;
    markSaved();
    QZStUnitTestingVirtualTesterDialog d;
    // Before initialize the dialog has no script to write to and is disabled.
    QVERIFY(!d.isEnabled());
    d.initialize(s, r.data());
    QVERIFY(d.isEnabled());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // A stored test below a service: shown with the other services greyed, the node left alone.
    QZStVirtualTesterServiceTab* shown = d.frame()->tab()->serviceTab();
    QCOMPARE(checkedPaths(shown->tree()), QStringList{"add.small"});
    QVERIFY(findItem(shown->tree(), "mul")->isDisabled());
    // Showing the selection left out "mul", but nobody has clicked yet, so the stored list must
    // still hold both paths.
    QCOMPARE(s->cas_selection, (QStringList{"add.small", "mul"}));
    QZStVirtualTesterFamilyTab* families = d.frame()->tab()->familyTab();
    d.frame()->tab()->setCurrentWidget(families);
    QCOMPARE(checkedPaths(families->tree()), QStringList{"robust"});
    // The stored family stays visible while the switch is off. The tree merely takes no input, so
    // the switch has to be clicked before "nominal" can be.
    QVERIFY(!families->useVtSelection() && !families->tree()->isEnabled());
    QVERIFY(!s->isModified());
    QTest::mouseClick(families->switchBox(), Qt::LeftButton);
    QVERIFY(s->use_vtfamselection);
    QVERIFY(s->isModified() && s->forceRebuild());
    clickCheck(families->tree(), "nominal");
    // "nominal" comes first although it was clicked after "robust" was stored, because the paths
    // follow the order of the tree.
    QCOMPARE(s->fam_selection, (QStringList{"nominal", "robust"}));
    QZStVirtualTesterServiceTab* services = d.frame()->tab()->serviceTab();
    d.frame()->tab()->setCurrentWidget(services);
    QTest::mouseClick(services->switchBox(), Qt::LeftButton);
    // One click turned the switch off, and the script has the new value at once, before the dialog
    // is closed.
    QVERIFY(!s->use_vtselection);
    QTest::mouseClick(d.helpButton(), Qt::LeftButton);
    QCOMPARE(_studio->lastArguments(QStringLiteral("openUrl")),
             (QStringList{"help://#ut-vt-service-family", "3", "1"}));
}

// Supplies main() with the application object that the widgets need. The moc output is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestQZStVirtualTesterDialogs)
#include "tst_qzstvirtualtesterdialogs.moc"
