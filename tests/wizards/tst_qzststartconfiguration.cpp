// The start settings model in a property editor, offscreen: the tree and its labels, what each
// family mask shows, the test boundaries switched read-only, the Ada filters, edits that reach
// the activities only at write(), trees released before the model, activities whose test nodes
// share a name, and the path-list property bound to an attribute.

#include "qzpropertyattrpathbox.h"
#include "qzpropertyeditor.h"
#include "qzpropertytable.h"
#include "qzpropertywidget.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodejavatesting.h"
#include "qzstnodeobjecttesting.h"
#include "qzstnodeunittesting.h"
#include "qzstproject.h"
#include "qzststartconfiguration.h"
#include "qzststartjavatesting.h"
#include "qzststartobjecttesting.h"
#include "qzststartunittesting.h"
#include "standinfiles.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// The three masks share the bit 0x10000000 and differ in one further bit: 0x400 for unit, 0x800
// for object and 0x400000 for Java testing. A property that lacks a family's own bit does not hold
// that family's mask.
const uint kUnit = 0x10000400u;
const uint kObject = 0x10000800u;
const uint kJava = 0x10400000u;

// An activity kind the model does not know.
class OtherActivity : public QZStStartUnitTesting
{
    Q_OBJECT
public:
    using QZStStartUnitTesting::QZStStartUnitTesting;
};

// Gives the labels of the direct children in tree order, groups included. Comparing the result
// with an expected list therefore checks the order and the number of entries on that level, not
// just the names.
QStringList labels(const QZPropertyGroup* g)
{
    QStringList out;
    for (const QZProperty* p : g->children())
        out << p->label();
    return out;
}

// Looks at one level and passes over a plain property with the same label, which is also what
// makes the static_cast valid. The result is null when no group matches, for example for a label
// that sits one level deeper.
QZPropertyGroup* child(const QZPropertyGroup* g, const QString& label)
{
    for (QZProperty* p : g->children())
        if (p->isGroup() && p->label() == label)
            return static_cast<QZPropertyGroup*>(p);
    return nullptr;
}

// The first property of that label whose mask holds `mask`.
QZProperty* find(const QZPropertyGroup* g, const QString& label, uint mask)
{
    // Depth first, in child order, so the mask decides between properties that share a label.
    // "Simulated Files" stands twice under "Test Boundaries": kUnit finds the first one, kJava the
    // last.
    for (QZProperty* p : g->children()) {
        if (p->isGroup()) {
            // A group is searched but not itself compared with the label or the mask. A null from
            // inside it only means that the loop goes on with the next sibling.
            if (QZProperty* q = find(static_cast<QZPropertyGroup*>(p), label, mask))
                return q;
        } else if (p->label() == label && p->passes(mask)) {
            return p;
        }
    }
    return nullptr;
}

// Shows a property tree in a real editor window and drives it as a user would. A test first
// selects a group with setEditingPropertyGroup(); rows(), row() and open() then work on the table
// of that group. The tests declare the tree before this object, so the editor is destroyed before
// the tree it displays.
struct Editor
{
    QZPropertyEditor editor{true};
    Editor(QZPropertyGroup* root, uint mask)
    {
        editor.resize(700, 500);
        editor.setMask(mask);
        editor.setPropertyGroup(root);
        editor.show();
        // open() sends a mouse click to a position in the viewport and then looks for a visible
        // widget, so the window has to be exposed before a test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
    }
    // Column 0 holds the labels and column 1 the values. The rows are those the mask lets through
    // for the group being edited.
    QStringList rows() const
    {
        QStringList out;
        QZPropertyTable* t = editor.table();
        for (int r = 0; r < t->rowCount(); ++r)
            out << t->item(r, 0)->text();
        return out;
    }
    // The first row with that label, or -1 when the mask hides it or the group lacks it; open()
    // turns the -1 into null.
    int row(const QString& label) const { return rows().indexOf(label); }
    // Clicks the value cell and returns the editing widget that appears there. Null means either
    // that the row is missing or that the click opened nothing, which is how a read-only row shows
    // itself.
    QZPropertyWidget* open(const QString& label)
    {
        QZPropertyTable* t = editor.table();
        const int r = row(label);
        if (r < 0)
            return nullptr;
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(r, 1)).center());
        // The editor of this row: one of an earlier row may not be gone yet.
        for (QZPropertyWidget* w : t->findChildren<QZPropertyWidget*>())
            if (w->property() && w->property()->label() == label && w->isVisible())
                return w;
        return nullptr;
    }
};

} // namespace

// The tests share one project with one node per testing kind. Each test builds its own activities,
// general data and model on the stack, declared in that order because the model is given pointers
// to the other two.
class TestQZStStartConfiguration : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void oneActivityTree();
    void familyUnderEachMask_data();
    void familyUnderEachMask();
    void midletOnlyWithTheRestriction();
    void boundariesFollowTheSwitch();
    void earlierTreeReleased();
    void editsReachTheActivitiesAtWrite();
    void sameTestNodeNamesKeepTheirEdits();
    void severalActivities();
    void adaFilters_data();
    void adaFilters();
    void withoutGeneralDataAndUnknownKinds();
    void pathBoxBinding();

private:
    // Made once in initTestCase() and used by the tests through plain pointers, so a test that
    // changes a node or its configuration changes it for the tests after it.
    QZStFile* _c = nullptr;
    QZStFile* _cpp = nullptr;
    QZStFile* _java = nullptr;
    QZStNodeUnitTesting* _ut = nullptr;
    QZStNodeObjectTesting* _ot = nullptr;
    QZStNodeJavaTesting* _jt = nullptr;
};

void TestQZStStartConfiguration::initTestCase()
{
    openProject(QStringLiteral("proj"));
    _c = _project->addFile(QStringLiteral("./src/calc.c"));
    _cpp = _project->addFile(QStringLiteral("./src/account.cpp"));
    _java = _project->addFile(QStringLiteral("./src/Account.java"));
    // Each node gets the one made before it as its last argument, and the twin made in
    // sameTestNodeNamesKeepTheirEdits() is placed after _jt in the same way.
    _ut = new QZStNodeUnitTesting(QStringLiteral("UT"), _project, nullptr);
    _ot = new QZStNodeObjectTesting(QStringLiteral("OT"), _project, _ut);
    _jt = new QZStNodeJavaTesting(QStringLiteral("JT"), _project, _ot);
    // A filled pixmap has a cache key of its own, while null pixmaps all report 0. Without real
    // icons the cacheKey() comparisons in the tree tests would hold even if no icon had been
    // passed on.
    QPixmap icon(8, 8);
    icon.fill(Qt::red);
    _ut->setIcon(icon);
    _ot->setIcon(icon);
}

void TestQZStStartConfiguration::cleanupTestCase()
{
    closeProject();
}

void TestQZStStartConfiguration::oneActivityTree()
{
    QZStStartUnitTesting a(_c, _ut, nullptr);
    QZStStartGeneralData general;
    QZStStartConfiguration model(&a, &general);
    // The caller owns the tree that propertyGroup() returns. Being declared after the model, this
    // pointer releases the tree before the model goes.
    std::unique_ptr<QZPropertyGroup> root(model.propertyGroup());
    QCOMPARE(root->name(), QStringLiteral("gensettings"));
    QCOMPARE(root->label(), QStringLiteral("Generation Settings"));
    QCOMPARE(labels(root.get()), (QStringList{"General", "Components Under Test"}));
    QZPropertyGroup* g = child(root.get(), "General");
    QCOMPARE(labels(g), (QStringList{"Test Name", "Test Mode", "Node Creation Mode", "Test Folder"}));
    QCOMPARE(general.testFolder.value(), QStringLiteral("tests/"));
    // A default shows as a value without counting as set. The tests use isSet() to tell such a
    // starting value from one that was entered.
    QVERIFY(!general.testFolder.isSet());
    // The model keeps pointers to properties inside the tree it built, so these must be the very
    // objects in the group and not equal copies.
    QCOMPARE(model.testNameProperty, g->children().at(0));
    QCOMPARE(model.nodeCreationModeProperty, g->children().at(2));
    // 0x10FFFF0F holds the bits of all three family masks, for example 0x10FFFF0F & kJava is
    // 0x10400000 again. That is why the General rows show for each family.
    for (QZProperty* p : g->children())
        QCOMPARE(p->mask(), 0x10FFFF0Fu);
    QCOMPARE(model.testModeProperty->displayValue(), QStringLiteral("Typical Mode"));

    QZPropertyGroup* components = child(root.get(), "Components Under Test");
    // A single activity is headed by this literal placeholder instead of its test node's name;
    // severalActivities() checks the names used when there are more.
    QCOMPARE(labels(components), QStringList{"<Test Name Value>"});
    QZPropertyGroup* activity = child(components, "<Test Name Value>");
    QCOMPARE(activity->openedPixmap().cacheKey(), _ut->icon().cacheKey());
    // Four unit rows, twelve object rows, three Java rows and the "Test Boundaries" group, 20
    // children in all. A row added to a family changes this sum as well as the lists in
    // familyUnderEachMask_data().
    QCOMPARE(activity->children().size(), 4 + 12 + 3 + 1);
    QZPropertyGroup* boundaries = child(activity, "Test Boundaries");
    QCOMPARE(activity->children().last(), boundaries);
    // The first three belong to unit testing, the fourth to object testing and the last to Java
    // testing. The two entries with the same label are separate properties with different masks.
    QCOMPARE(labels(boundaries), (QStringList{"Simulated Files", "Integrated Files", "Additional Files",
                                             "Additional Files or Directories", "Simulated Files"}));
    // The model lists four of the five boundary properties. The one at index 2, "Additional
    // Files", is left out and so stays editable when the boundaries are switched off.
    QCOMPARE(model.boundaryProperties.size(), 4);
    QVERIFY(!model.boundaryProperties.contains(boundaries->children().at(2)));
    auto* addDirs = static_cast<QZPropertyPathBox*>(boundaries->children().at(3));
    QCOMPARE(addDirs->buttonsMode(), QZPathBox::MultiWithMoves);
    QCOMPARE(addDirs->fileDialogMode(), QZFileDialogMode::ExistingFiles);
    QCOMPARE(static_cast<QZPropertyPathBox*>(boundaries->children().at(0))->fileDialogMode(),
             QZFileDialogMode::ExistingFile);
    // The starting values of the kinds are shown.
    QCOMPARE(find(activity, "Tested file", kUnit)->value().toString(), _c->absolutePath());
    QVERIFY(find(activity, "Test script path and file name", kUnit)->displayValue().endsWith(QStringLiteral("/UT.zut")));
    // Every family is there whatever the kind; another kind's settings keep their empty start.
    QCOMPARE(find(activity, "Test Class prefix", kJava)->displayValue(), QString());
    QCOMPARE(find(activity, "Path for included header files", kObject)->displayValue(), QStringLiteral("Relative"));
}

void TestQZStStartConfiguration::familyUnderEachMask_data()
{
    // The rows expected in the activity's group and in its boundaries group for each mask. Order
    // matters, because the lists are compared whole with what the table shows.
    QTest::addColumn<uint>("mask");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("boundaries");
    QTest::newRow("unit") << kUnit
                          << QStringList{"Tested file", "Test script path and file name",
                                         "Test static/private data or functions", "Additional options"}
                          << QStringList{"Simulated Files", "Integrated Files", "Additional Files"};
    QTest::newRow("object") << kObject
                            << QStringList{"Tested files", "Test driver script", "Contract-Check script",
                                           "Test script path and file name", "Test class prefix",
                                           "Contract-Check script path and file name", "Additional options",
                                           "Ignore #line directive", "Test union and struct as if they were a class",
                                           "Test each template instance", "Path for included header files",
                                           "Included Files"}
                            << QStringList{"Additional Files or Directories"};
    QTest::newRow("java") << kJava << QStringList{"Test driver name", "Testing framework", "Test Class prefix"}
                          << QStringList{"Simulated Files"};
}

void TestQZStStartConfiguration::familyUnderEachMask()
{
    QFETCH(uint, mask);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, boundaries);
    // An object-testing activity is used for all three masks on purpose: what is shown follows
    // from the mask alone, not from the kind of the activity.
    QZStStartObjectTesting a(_cpp, _ot, nullptr);
    QZStStartGeneralData general;
    QZStStartConfiguration model(&a, &general);
    std::unique_ptr<QZPropertyGroup> root(model.propertyGroup());
    Editor e(root.get(), mask);
    e.editor.setEditingPropertyGroup(QStringLiteral("General"));
    QCOMPARE(e.rows(), (QStringList{"Test Name", "Test Mode", "Node Creation Mode", "Test Folder"}));
    e.editor.setEditingPropertyGroup(QStringLiteral("<Test Name Value>"));
    // The "Test Boundaries" group is a child here too but not a table row, so of the 20 children
    // 4, 12 or 3 are listed, depending on the mask.
    QCOMPARE(e.rows(), rows);
    e.editor.setEditingPropertyGroup(QStringLiteral("Test Boundaries"));
    QCOMPARE(e.rows(), boundaries);
}

void TestQZStStartConfiguration::midletOnlyWithTheRestriction()
{
    for (bool restricted : {false, true}) {
        QZStStartJavaTesting a(_java, _jt, nullptr);
        a.setj2meRestriction(restricted);
        // The restriction moves the default framework from 1 to 0. Both attributes still count as
        // not set, so this is a changed default and not a choice made by the user.
        QCOMPARE(a.testingFramework.value(), restricted ? 0 : 1);
        QVERIFY(!a.testingFramework.isSet() && !a.j2meRestriction.isSet());
        QZStStartGeneralData general;
        QZStStartConfiguration model(&a, &general);
        std::unique_ptr<QZPropertyGroup> root(model.propertyGroup());
        auto* framework = static_cast<QZPropertyComboInt*>(find(root.get(), "Testing framework", kJava));
        // The restriction also adds a third entry to the list. It has to be set before the model
        // is built here, since the tree is read straight afterwards.
        QCOMPARE(framework->originalList(),
                 restricted ? QStringList({"j2me", "j2se", "MIDlet"}) : QStringList({"j2me", "j2se"}));
        // The second argument of value() is returned for a missing key, so -1 stands for "not
        // offered" and cannot be confused with the entry's own value 2.
        QCOMPARE(framework->content().value(QStringLiteral("MIDlet"), -1), restricted ? 2 : -1);
    }
}

void TestQZStStartConfiguration::boundariesFollowTheSwitch()
{
    QZStStartUnitTesting a(_c, _ut, nullptr);
    QZStStartGeneralData general;
    QZStStartConfiguration model(&a, &general);
    std::unique_ptr<QZPropertyGroup> root(model.propertyGroup());
    // The unit boundary property that the model does not list, kept aside to show that the switch
    // passes it by.
    QZProperty* additional = find(root.get(), "Additional Files", kUnit);
    model.setEnabledTestBoundaries(false);
    for (QZProperty* p : model.boundaryProperties)
        QVERIFY(p->isReadOnly());
    QVERIFY(!additional->isReadOnly());
    {
        Editor e(root.get(), kUnit);
        e.editor.setEditingPropertyGroup(QStringLiteral("Test Boundaries"));
        // Read-only has to reach the table as well as the property: the value cell loses its
        // enabled flag. With kUnit one "Simulated Files" row is shown, so row() cannot pick the
        // Java one.
        QVERIFY(!(e.editor.table()->item(e.row("Simulated Files"), 1)->flags() & Qt::ItemIsEnabled));
        // The click on a read-only row opens no widget and open() gives null, while the same click
        // on "Additional Files" below still opens one.
        QVERIFY(!e.open(QStringLiteral("Integrated Files")));
        QVERIFY(e.open(QStringLiteral("Additional Files")));
    }
    model.setEnabledTestBoundaries(true);
    for (QZProperty* p : model.boundaryProperties)
        QVERIFY(!p->isReadOnly());
}

void TestQZStStartConfiguration::earlierTreeReleased()
{
    QZStStartUnitTesting a(_c, _ut, nullptr);
    QZStStartGeneralData general;
    QZStStartConfiguration model(&a, &general);
    auto* first = model.propertyGroup();
    std::unique_ptr<QZPropertyGroup> second(model.propertyGroup());
    // The model built both trees, so it must hold no pointer into this one once it is gone.
    // Otherwise the two switch calls below would write to deleted properties.
    delete first;
    model.setEnabledTestBoundaries(true);
    model.setEnabledTestBoundaries(false);
    // Four and not eight: the list covers the second tree alone, and building that tree did not
    // add to the entries of the first.
    QCOMPARE(model.boundaryProperties.size(), 4);
    // One property from each family, to show that the last switch call reached the whole of the
    // surviving tree.
    QCOMPARE(find(second.get(), "Simulated Files", kUnit)->isReadOnly(), true);
    QCOMPARE(find(second.get(), "Additional Files or Directories", kObject)->isReadOnly(), true);
    QCOMPARE(find(second.get(), "Simulated Files", kJava)->isReadOnly(), true);
    QCOMPARE(model.testNameProperty, find(second.get(), "Test Name", kUnit));
}

void TestQZStStartConfiguration::editsReachTheActivitiesAtWrite()
{
    QZStStartUnitTesting a(_c, _ut, nullptr);
    QZStStartGeneralData general;
    QZStStartConfiguration model(&a, &general);
    std::unique_ptr<QZPropertyGroup> root(model.propertyGroup());
    Editor e(root.get(), kUnit);
    QSignalSpy changed(&e.editor, &QZPropertyEditor::propertyChanged);

    e.editor.setEditingPropertyGroup(QStringLiteral("General"));
    // The cast gives null both when open() found nothing and when the row has another kind of
    // widget, so one check covers the two cases.
    auto* name = qobject_cast<QZPropertyLineEditWidget*>(e.open(QStringLiteral("Test Name")));
    QVERIFY(name);
    QTest::keyClicks(name->lineEdit(), "Calc");
    // The general data at once.
    QCOMPARE(general.testName.value(), QStringLiteral("Calc"));
    QVERIFY(general.testName.isSet());
    // The signal carries the property that was edited, and the model's own pointer identifies it
    // without a search by label.
    QCOMPARE(changed.last().at(0).value<QZProperty*>(), model.testNameProperty);

    e.editor.setEditingPropertyGroup(QStringLiteral("<Test Name Value>"));
    auto* options = qobject_cast<QZPropertyLineEditWidget*>(e.open(QStringLiteral("Additional options")));
    QVERIFY(options);
    // Not resetable: the attribute has no fallback, so no reset button.
    QVERIFY(!options->resetButton());
    QTest::keyClicks(options->lineEdit(), "-no_probe");
    // The typed text has gone to the model's working copy. The activity keeps both its empty value
    // and its not-set state until write() is called.
    QVERIFY(a.unitAdditionalOptions.value().isEmpty());
    QVERIFY(!a.unitAdditionalOptions.isSet());
    model.write();
    QCOMPARE(a.unitAdditionalOptions.value(), QStringLiteral("-no_probe"));
    QVERIFY(a.unitAdditionalOptions.isSet());
    // The settings the user did not touch stay defaults, and building a tree changed nothing.
    QVERIFY(!a.scriptFile.isSet());
    // The second tree is built after write(), so the comparison below would fail if building put
    // starting values back into the activity.
    std::unique_ptr<QZPropertyGroup> again(model.propertyGroup());
    QCOMPARE(a.unitAdditionalOptions.value(), QStringLiteral("-no_probe"));
}

void TestQZStStartConfiguration::sameTestNodeNamesKeepTheirEdits()
{
    // Same name as _ut but another node, which makes a lookup by node name ambiguous.
    auto* twin = new QZStNodeUnitTesting(QStringLiteral("UT"), _project, _jt);
    QZStStartUnitTesting a(_c, _ut, nullptr);
    QZStStartUnitTesting b(_c, twin, nullptr);
    QZStStartConfiguration model(QZStStartComponentTestingList{&a, &b}, nullptr);
    // One working copy per activity, in the order of the list, but a single entry by test node
    // because both names are "UT". If write() went through the names, one of the two edits would
    // be lost or land in the wrong activity.
    QCOMPARE(model.workingCopies.size(), 2);
    QCOMPARE(model.activitiesByTestNode.size(), 1);
    model.workingCopies.at(0)->unitAdditionalOptions = QStringLiteral("first");
    model.workingCopies.at(1)->unitAdditionalOptions = QStringLiteral("second");
    model.write();
    QCOMPARE(a.unitAdditionalOptions.value(), QStringLiteral("first"));
    QCOMPARE(b.unitAdditionalOptions.value(), QStringLiteral("second"));
    delete twin;
}

void TestQZStStartConfiguration::severalActivities()
{
    QZStStartUnitTesting a(_c, _ut, nullptr);
    QZStStartObjectTesting b(_cpp, _ot, nullptr);
    // A null test node is allowed; the group is then headed by the file name.
    QZStStartJavaTesting c(_java, nullptr, nullptr);
    QZStStartGeneralData general;
    QZStStartConfiguration model(QZStStartComponentTestingList{&a, &b, &c}, &general);
    std::unique_ptr<QZPropertyGroup> root(model.propertyGroup());
    QZPropertyGroup* components = child(root.get(), "Components Under Test");
    // Without a test node the component it was made for heads the group.
    QCOMPARE(labels(components), (QStringList{"UT", "OT", "Account.java"}));
    QCOMPARE(child(components, "OT")->closedPixmap().cacheKey(), _ot->icon().cacheKey());
    // Three activities with four switchable properties each, whatever their kind, since each
    // activity's group holds the boundaries of all families.
    QCOMPARE(model.boundaryProperties.size(), 12);
}

void TestQZStStartConfiguration::adaFilters_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("ada");
    QTest::newRow("ada") << "ADA" << true;
    QTest::newRow("c") << "C" << false;
}

void TestQZStStartConfiguration::adaFilters()
{
    QFETCH(QString, language);
    QFETCH(bool, ada);
    QZStConfiguration* conf = _ut->currentConfiguration();
    QVERIFY(conf);
    // The language is read from the configuration of the test node, not from the tested file: _c
    // is a C file in both rows, yet the first row expects the Ada filter.
    conf->setProperty(QStringLiteral("sourceLanguage"), language);
    QZStStartUnitTesting a(_c, _ut, nullptr);
    QZStStartGeneralData general;
    QZStStartConfiguration model(&a, &general);
    std::unique_ptr<QZPropertyGroup> root(model.propertyGroup());
    const QStringList adaFilter = QZStFile::fileTypeFilter(QZStFile::AdaFiles);
    const QStringList cFilter = QZStFile::fileTypeFilter(QZStFile::CAndHeaderFiles);
    const QStringList all = QZStFile::fileTypeFilter(QZStFile::NoKnownType);
    // The language's own filter comes first and the one for all files last. The order counts, as
    // the lists are compared whole.
    const QStringList expected = (ada ? adaFilter : cFilter) + all;
    QCOMPARE(static_cast<QZPropertyPathItem*>(find(root.get(), "Tested file", kUnit))->extensions(), expected);
    for (const char* label : {"Simulated Files", "Integrated Files", "Additional Files"})
        QCOMPARE(static_cast<QZPropertyPathBox*>(find(root.get(), label, kUnit))->extensions(), expected);
    // The object-testing row keeps its C++ filter in both data rows, although the node's language
    // is Ada in the first.
    QCOMPARE(static_cast<QZPropertyPathBox*>(find(root.get(), "Tested files", kObject))->extensions(),
             QZStFile::fileTypeFilter(QZStFile::CppAndHeaderFiles) + all);
    // The node is shared, so the language goes back to C for the tests that follow.
    conf->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("C"));
}

void TestQZStStartConfiguration::withoutGeneralDataAndUnknownKinds()
{
    QZStStartUnitTesting a(_c, _ut, nullptr);
    OtherActivity other(_c, _ot, nullptr);
    QZStStartConfiguration model(QZStStartComponentTestingList{&a, &other}, nullptr);
    // OtherActivity derives from the unit-testing activity, so a cast to that class would accept
    // it. The model still makes no working copy for it, which means that a subclass is not enough
    // to count as a known kind. It is counted by test node all the same, hence 1 and 2.
    QCOMPARE(model.workingCopies.size(), 1);
    QCOMPARE(model.activitiesByTestNode.size(), 2);
    std::unique_ptr<QZPropertyGroup> root(model.propertyGroup());
    // Without general data the tree has no groups at all and the model's property pointers stay
    // null, so code using them has to check first.
    QCOMPARE(root->count(), 0);
    QVERIFY(!model.testNameProperty);
    // There is no tree to edit through, so the working copy is changed directly. write() must
    // carry this over and leave the unknown activity alone.
    model.workingCopies.first()->insertTestedFile = true;
    other.insertTestedFile.init(false, false);
    model.write();
    QVERIFY(a.insertTestedFile.value());
    QVERIFY(!other.insertTestedFile.isSet());

    // The other way round: with general data but no activities both groups are there, and the
    // components group is just empty.
    QZStStartConfiguration empty(QZStStartComponentTestingList{}, new QZStStartGeneralData);
    std::unique_ptr<QZPropertyGroup> tree(empty.propertyGroup());
    QCOMPARE(labels(tree.get()), (QStringList{"General", "Components Under Test"}));
    QCOMPARE(child(tree.get(), "Components Under Test")->count(), 0);
    delete empty.editedGeneralData;
}

void TestQZStStartConfiguration::pathBoxBinding()
{
    QZStAttribute<QStringList> inherited;
    inherited = QStringList{QStringLiteral("/base.c")};
    QZStAttribute<QStringList> own;
    // This attribute starts with neither a value nor a link. The property over it can be reset
    // once there is something to fall back to, which is what setLink() provides.
    QZPropertyAttrPathBox lone(QStringLiteral("lone"), &own);
    QVERIFY(!lone.isResetable());
    QVERIFY(own.setLink(&inherited));
    QZPropertyAttrPathBox box(QStringLiteral("box"), &own);
    QVERIFY(box.isResetable());
    QVERIFY(!box.isOverriden());
    // Nothing has been set on the attribute itself, so the property reads the list through the
    // link.
    QCOMPARE(box.value().toStringList(), QStringList{QStringLiteral("/base.c")});
    box.setValue(QStringList{QStringLiteral("/a.c"), QStringLiteral("/b.c")});
    QVERIFY(box.isOverriden());
    // The property writes through to the bound attribute at once, without a write() step as in the
    // start model.
    QCOMPARE(own.value(), (QStringList{"/a.c", "/b.c"}));
    QCOMPARE(box.displayValue(), QStringLiteral("/a.c,/b.c"));
    // Resetting drops the override and not the stored list: value() goes back to "/base.c" while
    // ownValue() still gives the two paths.
    box.reset();
    QVERIFY(!box.isOverriden());
    QCOMPARE(box.value().toStringList(), QStringList{QStringLiteral("/base.c")});
    // The list stays, only inheriting again.
    QCOMPARE(own.ownValue(), (QStringList{"/a.c", "/b.c"}));
}

QTEST_MAIN(TestQZStStartConfiguration)
#include "tst_qzststartconfiguration.moc"
