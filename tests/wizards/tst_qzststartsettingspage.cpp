// The start settings page and the Advanced Options dialog over real unit-testing activities of
// the calc example, offscreen, edited as a user does: the Test Name's validity, read-only test
// boundaries in Typical mode, the node creation mode switch (written, rebuilt over the other
// list, group and name kept, the replaced model alive until the notification has returned), the
// mask, and the dialog's OK, Cancel and Help.

#include "qzpropertyeditor.h"
#include "qzpropertytable.h"
#include "qzpropertywidget.h"
#include "qzstnodeunittesting.h"
#include "qzststartconfiguration.h"
#include "qzststartsettingspage.h"
#include "qzststartunittesting.h"
#include "propertyeditoredit.h"
#include "screenshot.h"
#include "startactivitytest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// The masks select which settings are shown: with kUnit the activity's group has four rows
// starting with "Tested file", with kJava three starting with "Test driver name" (see
// maskAndNoConfiguration).
const uint kUnit = 0x10000400u;
const uint kJava = 0x10400000u;

QStringList treeLabels(QZPropertyEditor* e)
{
    QStringList out;
    // The iterator visits a parent before its children, so the result is the tree from top to
    // bottom as a flat list. The nesting is lost, and a label that occurs twice is listed twice.
    for (QTreeWidgetItemIterator it(e->tree()); *it; ++it)
        out << (*it)->text(0);
    return out;
}

bool rowEnabled(QZPropertyEditor* e, const QString& label)
{
    // Looks only at the group being shown, so callers select the group first. A missing row gives
    // false like a disabled one; column 1 is the cell whose flags decide.
    const int r = rows(e).indexOf(label);
    return r >= 0 && (e->table()->item(r, 1)->flags() & Qt::ItemIsEnabled);
}

} // namespace

// The page edits working copies: a typed value reaches its activity only when the creation mode is
// switched, the page commits or the dialog is accepted. Most checks therefore compare an activity
// before and after such a step. The fixture owns the activities, and every page or dialog is a
// local of its test, so it is gone before cleanup releases them.
class TestQZStStartSettingsPage : public StartActivityTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void testNameValidity();
    void boundariesReadOnlyInTypicalMode();
    void modeSwitchWritesAndRebuilds();
    void replacedModelLivesUntilTheNotificationReturns();
    void maskAndNoConfiguration();
    void advancedOptions_data();
    void advancedOptions();
    void screenshots();

private:
    // Returns null when the window is not exposed in time, so each caller checks the page before
    // using it.
    std::unique_ptr<QZStStartSettingsPage> newPage(uint mask);

    QZStNodeUnitTesting* _ut = nullptr;
    // One activity over both functions (Single) and one per function (Multiple).
    std::unique_ptr<QZStStartUnitTesting> _single;
    std::unique_ptr<QZStStartUnitTesting> _add;
    std::unique_ptr<QZStStartUnitTesting> _mul;
};

void TestQZStStartSettingsPage::initTestCase()
{
    openExample("calc", QStringList{"calc.c", "calc.h"}, QString());
    QVERIFY(tagNamed(QStringLiteral("calc_add")) && tagNamed(QStringLiteral("calc_mul")));
}

void TestQZStStartSettingsPage::cleanupTestCase()
{
    closeExample();
}

void TestQZStStartSettingsPage::init()
{
    _ut = new QZStNodeUnitTesting(QStringLiteral("T%1").arg(++_nodes), _project, _project->last());
    QZStATag* add = tagNamed(QStringLiteral("calc_add"));
    QZStATag* mul = tagNamed(QStringLiteral("calc_mul"));
    // Only this activity is tied to the node; the two for single functions are created with a null
    // node.
    _single = std::make_unique<QZStStartUnitTesting>(QList<QZStATag*>{add, mul}, _ut, nullptr);
    _add = std::make_unique<QZStStartUnitTesting>(add, nullptr, nullptr);
    _mul = std::make_unique<QZStStartUnitTesting>(mul, nullptr, nullptr);
}

void TestQZStStartSettingsPage::cleanup()
{
    // The activities go before the node, because _single was created over _ut.
    _single.reset();
    _add.reset();
    _mul.reset();
    delete _ut;
    _ut = nullptr;
}

std::unique_ptr<QZStStartSettingsPage> TestQZStStartSettingsPage::newPage(uint mask)
{
    auto page = std::make_unique<QZStStartSettingsPage>(mask, QStringLiteral("Test Script Generation Settings"),
                                                         nullptr, "settings");
    page->resize(700, 500);
    page->setNodeName(QStringLiteral("Calc"));
    // The page gets plain pointers to activities owned by the fixture. Both lists are handed over
    // at the start because a later mode switch rebuilds the tree from the other one.
    page->setSingleList({_single.get()});
    page->setMultipleList({_add.get(), _mul.get()});
    // Comes after the name and the lists, and starts the page with the single activity, matching
    // the initial creation mode 0.
    page->setNode(QZStStartComponentTestingList{_single.get()});
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    return page;
}

void TestQZStStartSettingsPage::testNameValidity()
{
    auto page = newPage(kUnit);
    QVERIFY(page);
    // Created before any typing, so every notification is recorded; argument 0 of each is the
    // validity.
    QSignalSpy valid(page.get(), &QZStStartSettingsPage::valid);
    QCOMPARE(page->getNodeName(), QStringLiteral("Calc"));
    // setNodeName supplies the name without marking the property as set, so an untouched name can
    // be told from one the user typed.
    QVERIFY(!page->generalData()->testName.isSet());

    auto* name = open<QZPropertyLineEditWidget>(page->propertyEditor(), QStringLiteral("General"),
                                                QStringLiteral("Test Name"));
    QVERIFY(name);
    // With everything selected, one Backspace takes the name from "Calc" to empty in a single
    // edit, which has to report false. The "X" that follows has to report true.
    name->lineEdit()->selectAll();
    QTest::keyClick(name->lineEdit(), Qt::Key_Backspace);
    QVERIFY(!valid.isEmpty());
    QCOMPARE(valid.last().at(0).toBool(), false);
    QCOMPARE(page->getNodeName(), QString());
    QTest::keyClicks(name->lineEdit(), "X");
    QCOMPARE(valid.last().at(0).toBool(), true);
    QCOMPARE(page->getNodeName(), QStringLiteral("X"));
    // Another row's edit says nothing about validity.
    const int before = valid.count();
    QVERIFY(toggle(page->propertyEditor(), QStringLiteral("Test Mode")));
    QCOMPARE(valid.count(), before);
}

void TestQZStStartSettingsPage::boundariesReadOnlyInTypicalMode()
{
    auto page = newPage(kUnit);
    QVERIFY(page);
    QZPropertyEditor* e = page->propertyEditor();
    const QString boundaries = QStringLiteral("Test Boundaries");
    // rows() and rowEnabled() read the table of the group being edited, so the group is selected
    // here and again after each toggle or setNode.
    e->setEditingPropertyGroup(boundaries);
    QCOMPARE(rows(e), (QStringList{"Simulated Files", "Integrated Files", "Additional Files"}));
    // Typical at first: the boundaries are read-only, the additional files are not.
    QVERIFY(!rowEnabled(e, QStringLiteral("Simulated Files")));
    // open() gives no editor for a read-only row, which confirms the disabled state by the way a
    // user would meet it.
    QVERIFY(!open<QZPropertyWidget>(e, boundaries, QStringLiteral("Integrated Files")));
    QVERIFY(open<QZPropertyWidget>(e, boundaries, QStringLiteral("Additional Files")));

    // The mode goes from 0, Typical, to 1, and the boundaries become editable without setNode
    // being called.
    QVERIFY(toggle(e, QStringLiteral("Test Mode")));
    QCOMPARE(page->generalData()->testMode.value(), 1);
    e->setEditingPropertyGroup(boundaries);
    QVERIFY(rowEnabled(e, QStringLiteral("Simulated Files")));
    QVERIFY(open<QZPropertyWidget>(e, boundaries, QStringLiteral("Integrated Files")));

    // A fresh setNode applies the mode in force at once.
    page->setNode(QZStStartComponentTestingList{_single.get()});
    e->setEditingPropertyGroup(boundaries);
    QVERIFY(rowEnabled(e, QStringLiteral("Integrated Files")));

    // Back to 0. The configuration created by the second setNode has to react to the switch as the
    // first one did.
    QVERIFY(toggle(e, QStringLiteral("Test Mode")));
    e->setEditingPropertyGroup(boundaries);
    QVERIFY(!rowEnabled(e, QStringLiteral("Simulated Files")));
    QVERIFY(!rowEnabled(e, QStringLiteral("Integrated Files")));
}

void TestQZStStartSettingsPage::modeSwitchWritesAndRebuilds()
{
    auto page = newPage(kUnit);
    QVERIFY(page);
    QZPropertyEditor* e = page->propertyEditor();
    // In Single mode one group with the placeholder label stands for the activity. In Multiple
    // mode each activity has its own group named after its function, each with its own boundaries.
    QCOMPARE(treeLabels(e), (QStringList{"Generation Settings", "General", "Components Under Test", "<Test Name Value>",
                                        "Test Boundaries"}));
    auto* options = open<QZPropertyLineEditWidget>(e, QStringLiteral("<Test Name Value>"),
                                                   QStringLiteral("Additional options"));
    QVERIFY(options);
    QTest::keyClicks(options->lineEdit(), "-single");
    // The text is so far only in the working copy; the activity itself must not have changed yet.
    QVERIFY(!_single->unitAdditionalOptions.isSet());

    // Single → Multiple: the shown edits reach the single activity first.
    QVERIFY(toggle(e, QStringLiteral("Node Creation Mode")));
    QCOMPARE(_single->unitAdditionalOptions.value(), QStringLiteral("-single"));
    QCOMPARE(page->generalData()->nodeCreationMode.value(), 1);
    // One working copy for each activity of the multiple list, calc_add and calc_mul.
    QCOMPARE(page->startConfiguration()->workingCopies.size(), 2);
    QCOMPARE(treeLabels(e), (QStringList{"Generation Settings", "General", "Components Under Test", "calc_add",
                                        "Test Boundaries", "calc_mul", "Test Boundaries"}));
    // The rebuild replaces the whole tree, so the group has to be selected again both in the
    // editor and as the current item of the tree.
    QCOMPARE(e->editingPropertyGroup(), QStringLiteral("General"));
    QCOMPARE(e->tree()->currentItem()->text(0), QStringLiteral("General"));
    QCOMPARE(page->getNodeName(), QStringLiteral("Calc"));
    // The rebuilt tree's boundaries keep the test mode (Typical: read-only).
    e->setEditingPropertyGroup(QStringLiteral("Test Boundaries"));
    QVERIFY(!rowEnabled(e, QStringLiteral("Simulated Files")));
    QVERIFY(rowEnabled(e, QStringLiteral("Additional Files")));

    options = open<QZPropertyLineEditWidget>(e, QStringLiteral("calc_mul"), QStringLiteral("Additional options"));
    QVERIFY(options);
    QTest::keyClicks(options->lineEdit(), "-mul");
    // Multiple → Single: the multiple activities get their edits, the single one shows its own.
    QVERIFY(toggle(e, QStringLiteral("Node Creation Mode")));
    QCOMPARE(_mul->unitAdditionalOptions.value(), QStringLiteral("-mul"));
    // Nothing was typed for calc_add. Writing back must not mark an untouched property as set,
    // although both copies are written in the same step.
    QVERIFY(!_add->unitAdditionalOptions.isSet());
    QCOMPARE(page->generalData()->nodeCreationMode.value(), 0);
    options = open<QZPropertyLineEditWidget>(e, QStringLiteral("<Test Name Value>"),
                                             QStringLiteral("Additional options"));
    QVERIFY(options);
    // The text typed before the first switch comes back because that switch wrote it to _single,
    // from which the new working copy is filled.
    QCOMPARE(options->lineEdit()->text(), QStringLiteral("-single"));
    page->commit();
    QCOMPARE(page->getNodeName(), QStringLiteral("Calc"));
}

void TestQZStStartSettingsPage::replacedModelLivesUntilTheNotificationReturns()
{
    auto page = newPage(kUnit);
    QVERIFY(page);
    QZPropertyEditor* e = page->propertyEditor();
    // QPointer watches the configuration without owning it and turns null when it is destroyed.
    // oldMode is a plain pointer into that configuration and may be used only while `old` is not
    // null.
    QPointer<QZStStartConfiguration> old = page->startConfiguration();
    QZProperty* oldMode = old->nodeCreationModeProperty;
    // Runs after the page's own reaction, still inside the notification.
    bool aliveInside = false;
    QString labelInside;
    // Direct connections run in the order they were made, so this slot comes after the one the
    // page connected earlier. Reading the label there would touch freed memory if the page deleted
    // the old model inside its own slot. The page as context ends the connection together with the
    // page.
    connect(e, &QZPropertyEditor::propertyChanged, page.get(), [&](QZProperty* p) {
        if (p == oldMode) {
            aliveInside = !old.isNull();
            labelInside = p->label();
        }
    });
    QVERIFY(toggle(e, QStringLiteral("Node Creation Mode")));
    QVERIFY(aliveInside);
    QCOMPARE(labelInside, QStringLiteral("Node Creation Mode"));
    QVERIFY(page->startConfiguration() != old.data());
    // Released once the event loop runs again; the page's own model stays.
    QTRY_VERIFY(old.isNull());
    QVERIFY(page->startConfiguration());
    QCOMPARE(page->getNodeName(), QStringLiteral("Calc"));

    // A page deleted with a release still pending frees everything at once.
    QVERIFY(toggle(e, QStringLiteral("Node Creation Mode")));
    // Now watches the configuration on display, while the one just replaced may still wait for its
    // release. Deleting the page right away has to end the watched one without another turn of the
    // event loop.
    old = page->startConfiguration();
    page.reset();
    QVERIFY(old.isNull());
}

void TestQZStStartSettingsPage::maskAndNoConfiguration()
{
    // No activity is ever given to this page. The mask starts with all bits set, the name is
    // empty, and commit and setModified have to return without a configuration to work on.
    QZStStartSettingsPage empty(QStringLiteral("Settings"), nullptr, "empty");
    QCOMPARE(empty.mask(), 0xFFFFFFFFu);
    QCOMPARE(empty.getNodeName(), QString());
    empty.commit();
    empty.setModified(nullptr);

    auto page = newPage(kJava);
    QVERIFY(page);
    QZPropertyEditor* e = page->propertyEditor();
    e->setEditingPropertyGroup(QStringLiteral("<Test Name Value>"));
    QCOMPARE(rows(e), (QStringList{"Test driver name", "Testing framework", "Test Class prefix"}));
    // A new mask alone leaves the shown rows as they are; it takes effect with the next setNode,
    // which then shows the four kUnit rows and keeps the selected group.
    page->setMask(kUnit);
    QCOMPARE(rows(e), (QStringList{"Test driver name", "Testing framework", "Test Class prefix"}));
    page->setNode(QZStStartComponentTestingList{_single.get()});
    QCOMPARE(e->editingPropertyGroup(), QStringLiteral("<Test Name Value>"));
    QCOMPARE(rows(e), (QStringList{"Tested file", "Test script path and file name",
                                  "Test static/private data or functions", "Additional options"}));

    // No activity: the editor empties, the previous configuration still answers.
    QZStStartConfiguration* kept = page->startConfiguration();
    // The cast picks the overload for one activity, as setNode also accepts a list.
    page->setNode(static_cast<QZStStartComponentTesting*>(nullptr));
    QCOMPARE(e->tree()->topLevelItemCount(), 0);
    QCOMPARE(page->startConfiguration(), kept);
    QCOMPARE(page->getNodeName(), QStringLiteral("Calc"));

    // A fresh general data: the old one serves the shown configuration until it is replaced.
    page->clearGenData();
    QCOMPARE(page->getNodeName(), QStringLiteral("Calc"));
    QCOMPARE(page->generalData()->testName.value(), QString());
    QCOMPARE(page->generalData()->nodeCreationMode.value(), 0);
    page->setNodeName(QStringLiteral("Other"));
    page->setNode(_single.get());
    QCOMPARE(page->getNodeName(), QStringLiteral("Other"));
}

void TestQZStStartSettingsPage::advancedOptions_data()
{
    // Holds the object name of the push button, by which the test finds it in the dialog.
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << QStringLiteral("ok") << true << int(QDialog::Accepted);
    QTest::newRow("Cancel") << QStringLiteral("cancel") << false << int(QDialog::Rejected);
}

void TestQZStStartSettingsPage::advancedOptions()
{
    QFETCH(QString, button);
    QFETCH(bool, written);
    QFETCH(int, result);
    QZStAdvancedDialog dialog(kUnit, nullptr, "advanced", false);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Advanced Options"));
    dialog.resize(600, 450);
    // The dialog takes the activity directly, without the general data the page has, so its tree
    // has no "General" group.
    dialog.setNode(_single.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QZPropertyEditor* e = dialog.propertyEditor();
    // The activity's own settings alone.
    QCOMPARE(treeLabels(e), (QStringList{"Generation Settings", "Components Under Test", "<Test Name Value>",
                                        "Test Boundaries"}));
    auto* options = open<QZPropertyLineEditWidget>(e, QStringLiteral("<Test Name Value>"),
                                                   QStringLiteral("Additional options"));
    QVERIFY(options);
    QTest::keyClicks(options->lineEdit(), "-no_probe");
    QVERIFY(!_single->unitAdditionalOptions.isSet());

    // Forgets calls recorded earlier, so the count of one belongs to this click on Help. The click
    // must neither close the dialog nor write the pending text.
    _studio->clearCalls();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("help")), Qt::LeftButton);
    QCOMPARE(_studio->callCount(QStringLiteral("openUrl")), 1);
    QCOMPARE(_studio->lastArguments(QStringLiteral("openUrl")),
             (QStringList{QStringLiteral("help://#advanced-options"), QStringLiteral("3"), QStringLiteral("1")}));
    QVERIFY(dialog.isVisible());

    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), result);
    // With OK the property is set to "-no_probe"; with Cancel it stays unset and its value empty,
    // because the typed text is dropped with the working copy.
    QCOMPARE(_single->unitAdditionalOptions.isSet(), written);
    QCOMPARE(_single->unitAdditionalOptions.value(), written ? QStringLiteral("-no_probe") : QString());

    // A list: a new configuration over both activities, opened at the first group.
    dialog.setNode(QZStStartComponentTestingList{_add.get(), _mul.get()});
    QCOMPARE(dialog.startConfiguration()->workingCopies.size(), 2);
    QVERIFY(treeLabels(e).contains(QStringLiteral("calc_mul")));
    QVERIFY(!treeLabels(e).contains(QStringLiteral("General")));
}

void TestQZStStartSettingsPage::screenshots()
{
    auto page = newPage(kUnit);
    QVERIFY(page);
    // Selected explicitly so that the picture shows the rows of a known group; a null result from
    // saveScreenshot fails the test.
    page->propertyEditor()->setEditingPropertyGroup(QStringLiteral("General"));
    QVERIFY(!saveScreenshot(page.get(), QStringLiteral("page-start-settings"), QSize(640, 480)).isNull());
    QZStAdvancedDialog dialog(kUnit, nullptr, "advanced", false);
    dialog.setNode(_single.get());
    dialog.propertyEditor()->setEditingPropertyGroup(QStringLiteral("<Test Name Value>"));
    QVERIFY(!saveScreenshot(&dialog, QStringLiteral("advanced-options"), QSize(640, 480)).isNull());
}

QTEST_MAIN(TestQZStStartSettingsPage)
#include "tst_qzststartsettingspage.moc"
