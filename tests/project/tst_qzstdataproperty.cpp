// The property panel: the selected object's group in a real property table, edits that reach
// the object, and an empty panel once the object leaves the tree or is destroyed.

#include "qzsttestnode.h"
#include "teststudio.h"

#include "qzproperty.h"
#include "qzpropertytable.h"
#include "qzpropertywidget.h"
#include "qzstdataproperty.h"
#include "qzstproject.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Works a property panel through its real table: a test shows an object with setData, edits cells
// by mouse and keyboard, and compares the object, the rows and the caption. Data goes both ways.
// setData fills the rows from the object, and an edit in a cell writes back to the object that is
// shown. The fixture holds a visible panel with helpers that read rows and open editors, and in
// the tests it is declared after a stack project, so it is destroyed first. The library is
// initialized once, before the tests, with a host that lives as long as the test object.
struct Panel
{
    QZStDataProperty panel;
    Panel()
    {
        panel.resize(420, 300);
        panel.show();
        // Later clicks are aimed at cell coordinates, so the window must be on screen before a
        // test uses them.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
    }
    QZPropertyTable* table() const { return panel.table(); }
    // Gives one "label=value" string per row, in table order. A row that lacks either item is
    // skipped, so the list can be shorter than rowCount().
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < table()->rowCount(); ++r) {
            QTableWidgetItem* name = table()->item(r, 0);
            QTableWidgetItem* value = table()->item(r, 1);
            if (name && value)
                out << name->text() + "=" + value->text();
        }
        return out;
    }
    // The first row with this label wins, and -1 means there is none. With the rows of kNodeRows,
    // "Build State" gives 1.
    int row(const QString& label) const
    {
        for (int r = 0; r < table()->rowCount(); ++r)
            if (table()->item(r, 0) && table()->item(r, 0)->text() == label)
                return r;
        return -1;
    }
    // Clicks the value cell of the row and returns the editor that opens there.
    template <class W> W* edit(const QString& label)
    {
        const int r = row(label);
        if (r < 0)
            return nullptr;
        // An item view takes mouse events on its viewport, and visualRect() is in viewport
        // coordinates, so the click has to go there and not to the table itself.
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                          table()->visualRect(table()->model()->index(r, 1)).center());
        // Null when the click opened no editor of type W. The search covers the whole table, so an
        // editor of the same type that another row has not yet given up would be found as well.
        return table()->findChild<W*>();
    }
    // Object, property group and rows are checked together, because a panel could drop its object
    // and still show stale rows.
    bool empty() const { return !panel.data() && !table()->propertyGroup() && rows().isEmpty(); }
};

// What a node named N shows before anything is changed, in row order.
const QStringList kNodeRows{"Name=N", "Build State=Include for build", "Execute in background=No"};

} // namespace

class TestQZStDataProperty : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void showsTheObjectsGroup();
    void renameThroughTheNameRow();
    void choicesReachTheNode();
    void switchingDisconnectsThePrevious();
    void showingAgainRebuildsTheGroup();
    void leavingTheTreeEmptiesThePanel_data();
    void leavingTheTreeEmptiesThePanel();
    void destroyedTopLevelObjectEmptiesThePanel();

private:
    // A member and not a local of initTestCase(): the library keeps using the host pointer while
    // the later tests run.
    TestStudio _host;
};

void TestQZStDataProperty::initTestCase()
{
    QZStData::initialize(&_host, nullptr);
}

void TestQZStDataProperty::construction()
{
    QWidget parent;
    // Deleted by its parent widget when the test ends, so there is no delete here.
    auto* panel = new QZStDataProperty(&parent, "props", Qt::Tool);
    QCOMPARE(panel->parentWidget(), &parent);
    QCOMPARE(panel->objectName(), QStringLiteral("props"));
    QVERIFY(panel->windowFlags() & Qt::Tool);
    QVERIFY(!panel->data());
    auto* layout = qobject_cast<QVBoxLayout*>(panel->layout());
    QVERIFY(layout);
    // A default QMargins is zero on four sides: the table reaches the edges of the panel.
    QCOMPARE(layout->contentsMargins(), QMargins());
    QCOMPARE(layout->count(), 1);
    QCOMPARE(layout->itemAt(0)->widget(), static_cast<QWidget*>(panel->table()));
    QCOMPARE(panel->table()->parentWidget(), static_cast<QWidget*>(panel));
    QVERIFY(panel->table()->objectName().isEmpty());
    QCOMPARE(panel->table()->rowCount(), 0);

    panel->setData(nullptr);                 // on an empty panel: the table emptied again
    panel->clear();
    QVERIFY(!panel->data());
    QVERIFY(panel->windowTitle().isEmpty());
}

void TestQZStDataProperty::showsTheObjectsGroup()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    auto* node = new QZStTestNode(QStringLiteral("N"), &project);
    Panel p;
    p.panel.setData(node);
    QCOMPARE(p.panel.data(), static_cast<QZStData*>(node));
    QCOMPARE(p.panel.windowTitle(), QStringLiteral("N Property"));
    QCOMPARE(p.rows(), kNodeRows);
    QCOMPARE(p.table()->propertyGroup()->name(), QStringLiteral("properties"));

    // An object that may not be renamed: its name row takes no edit.
    node->setRenameable(false);
    // The flag is read when the rows are built, so the same node is shown again to pick it up.
    p.panel.setData(node);
    const int r = p.row("Name");
    QVERIFY(!(p.table()->item(r, 1)->flags() & Qt::ItemIsEnabled));
    // A click on a disabled cell opens no editor, hence the null result.
    QVERIFY(!p.edit<QZPropertyWidget>("Name"));
    node->setRenameable(true);

    // The caption stays when the panel empties.
    p.panel.clear();
    QVERIFY(p.empty());
    QCOMPARE(p.panel.windowTitle(), QStringLiteral("N Property"));
}

void TestQZStDataProperty::renameThroughTheNameRow()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    auto* node = new QZStTestNode(QStringLiteral("N"), &project);
    // Starts with a clear flag, so that isModified() below is the result of the edit and not of
    // building the node.
    node->setModified(false);
    QSignalSpy renamed(node, &QZStData::renamed);
    Panel p;
    p.panel.setData(node);

    auto* editor = p.edit<QZPropertyLineEditWidget>("Name");
    QVERIFY(editor);
    QCOMPARE(editor->lineEdit()->text(), QStringLiteral("N"));
    // Puts the cursor behind the N without selecting it, since a selection would be replaced by
    // the first key. N, then e, w and 1, with the two refused characters dropped, gives New1.
    editor->lineEdit()->end(false);
    QTest::keyClicks(editor->lineEdit(), "ew.,1");   // the name refuses "." and ","
    // The editor is still open here: typing reaches the node at once, not when the edit ends.
    QCOMPARE(node->name(), QStringLiteral("New1"));
    QVERIFY(node->isModified());
    // Typing may signal several times on the way to New1, so the count has just a lower bound and
    // the last signal is the one compared.
    QVERIFY(renamed.count() >= 1);
    QCOMPARE(renamed.last().at(0).toString(), QStringLiteral("New1"));
    QCOMPARE(p.panel.windowTitle(), QStringLiteral("N Property"));

    // Ending the edit shows the new value in the cell; showing the node again, in the caption.
    QTest::mouseClick(p.table()->viewport(), Qt::LeftButton, {},
                      p.table()->visualRect(p.table()->model()->index(p.row("Name"), 0)).center());
    // The editor may be deleted later from the event loop, so this waits for it instead of
    // checking once.
    QTRY_VERIFY(!p.table()->findChild<QZPropertyLineEditWidget*>());
    QCOMPARE(p.table()->item(p.row("Name"), 1)->text(), QStringLiteral("New1"));
    p.panel.setData(node);
    QCOMPARE(p.panel.windowTitle(), QStringLiteral("New1 Property"));
}

void TestQZStDataProperty::choicesReachTheNode()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    auto* node = new QZStTestNode(QStringLiteral("N"), &project);
    node->setModified(false);
    QSignalSpy state(node, &QZStNode::stateChanged);
    Panel p;
    p.panel.setData(node);

    auto* combo = p.edit<QZPropertyComboIntWidget>("Build State");
    QVERIFY(combo);
    combo->comboBox()->setCurrentIndex(2);
    // QComboBox emits textActivated for a user's choice and not for setCurrentIndex(), so the test
    // emits it by hand.
    emit combo->comboBox()->textActivated(combo->comboBox()->currentText());
    QCOMPARE(node->state(), QZStNode::ReportOnly);
    // Setting the index and then activating it must count as one change of state.
    QCOMPARE(state.count(), 1);
    QVERIFY(node->isModified());

    auto* yesNo = p.edit<QZPropertyBoolWidget>("Execute in background");
    QVERIFY(yesNo);
    // Opening the editor of another row ends the first edit. Its cell text is compared after the
    // old editor has gone.
    QTRY_VERIFY(!p.table()->findChild<QZPropertyComboIntWidget*>());
    QCOMPARE(p.table()->item(p.row("Build State"), 1)->text(), QStringLiteral("Provide Report Files Only"));
    // Opening the editor alone must not change the value.
    QVERIFY(!node->background());
    yesNo->comboBox()->setCurrentIndex(1);
    emit yesNo->comboBox()->activated(1);
    QVERIFY(node->background());
}

void TestQZStDataProperty::switchingDisconnectsThePrevious()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    auto* a = new QZStTestNode(QStringLiteral("A"), &project);
    auto* b = new QZStTestNode(QStringLiteral("B"), &project, a);
    Panel p;
    p.panel.setData(a);
    // No clear() in between: setData itself has to let go of the first object.
    p.panel.setData(b);
    QCOMPARE(p.panel.windowTitle(), QStringLiteral("B Property"));
    a->setModified(false);
    b->setModified(false);
    QSignalSpy renamedA(a, &QZStData::renamed);

    auto* editor = p.edit<QZPropertyLineEditWidget>("Name");
    QVERIFY(editor);
    editor->lineEdit()->end(false);
    QTest::keyClicks(editor->lineEdit(), "2");
    // The edit goes to B alone. A connection left from A would show up in A's name, flag or signal
    // count below.
    QCOMPARE(b->name(), QStringLiteral("B2"));
    QVERIFY(b->isModified());
    QCOMPARE(a->name(), QStringLiteral("A"));
    QVERIFY(!a->isModified());
    QCOMPARE(renamedA.count(), 0);

    // A leaving the tree no longer concerns the panel.
    a->remove();
    QCOMPARE(p.panel.data(), static_cast<QZStData*>(b));
    QCOMPARE(p.rows().size(), 3);
    // Leaving the tree and being destroyed are separate events, and neither may empty a panel that
    // shows B.
    delete a;
    QCOMPARE(p.panel.data(), static_cast<QZStData*>(b));
}

void TestQZStDataProperty::showingAgainRebuildsTheGroup()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    auto* node = new QZStTestNode(QStringLiteral("N"), &project);
    Panel p;
    p.panel.setData(node);
    // These setters go round the table, so the open rows keep the old values until the node is
    // shown again.
    node->setName(QStringLiteral("Elsewhere"));
    node->setState(QZStNode::NoBuild);
    QCOMPARE(p.rows().first(), QStringLiteral("Name=N"));   // not followed while shown
    // The same pointer as before: setData may not return early for it, or the rows would stay
    // stale.
    p.panel.setData(node);
    QCOMPARE(p.rows(), QStringList({"Name=Elsewhere", "Build State=Exclude for build",
                                    "Execute in background=No"}));
    QCOMPARE(p.panel.windowTitle(), QStringLiteral("Elsewhere Property"));
}

void TestQZStDataProperty::leavingTheTreeEmptiesThePanel_data()
{
    QTest::addColumn<bool>("destroy");
    QTest::addColumn<bool>("editing");
    QTest::newRow("removed, kept") << false << false;
    QTest::newRow("deleted") << true << false;
    // The hardest case: an editor is open on a property of the node that is being destroyed.
    QTest::newRow("deleted while its name is edited") << true << true;
}

void TestQZStDataProperty::leavingTheTreeEmptiesThePanel()
{
    QFETCH(bool, destroy);
    QFETCH(bool, editing);
    QZStProject project;
    project.create(QStringLiteral("P"));
    // The node sits below a group, so that the group is still there to be shown after the node has
    // gone.
    auto* group = new QZStTestNode(QStringLiteral("G"), &project);
    auto* node = new QZStTestNode(QStringLiteral("N"), group);
    Panel p;
    p.panel.setData(node);
    if (editing)
        QVERIFY(p.edit<QZPropertyLineEditWidget>("Name"));

    if (destroy)
        delete node;
    else
        node->remove();
    // Checked without waiting: the panel must be empty as soon as the call returns. The open
    // editor may go later, so the next check waits.
    QVERIFY(p.empty());
    QTRY_VERIFY(!p.table()->findChild<QZPropertyWidget*>());
    QCOMPARE(p.panel.windowTitle(), QStringLiteral("N Property"));

    if (!destroy) {
        // Nothing of the removed node is still connected to the panel.
        node->setModified(false);
        QSignalSpy renamed(node, &QZStData::renamed);
        emit p.table()->propertyChanged(nullptr);
        QVERIFY(!node->isModified());
        // The panel let go of this node when it was removed, so its destruction must change
        // nothing.
        delete node;
        QVERIFY(p.empty());
    }

    // The panel takes another object as before.
    p.panel.setData(group);
    QCOMPARE(p.rows().first(), QStringLiteral("Name=G"));
    delete group;
    QVERIFY(p.empty());
}

void TestQZStDataProperty::destroyedTopLevelObjectEmptiesThePanel()
{
    // A project has no parent: it leaves no tree and emits no removed() when it goes.
    auto* project = new QZStProject;
    project->create(QStringLiteral("P"));
    // The name row opens an editor just for an object that may be renamed, and the edit below
    // needs one.
    project->setRenameable(true);
    QSignalSpy removed(project, &QZStData::removed);
    Panel p;
    p.panel.setData(project);
    QVERIFY(p.edit<QZPropertyLineEditWidget>("Name"));
    QVERIFY(!p.rows().isEmpty());
    delete project;
    // The spy keeps its list after the project is gone. With no removed() signal, the panel has to
    // learn of the end from the destruction itself.
    QCOMPARE(removed.count(), 0);
    QVERIFY(p.empty());
    QTRY_VERIFY(!p.table()->findChild<QZPropertyWidget*>());
    // Clearing once more must not touch the project, which no longer exists.
    p.panel.clear();
    QVERIFY(p.empty());

    // A panel destroyed while it shows an object leaves the object working.
    QZStProject other;
    other.create(QStringLiteral("O"));
    other.setRenameable(true);
    {
        QZStDataProperty panel;
        panel.setData(&other);
    }
    other.setName(QStringLiteral("O2"));
    QCOMPARE(other.name(), QStringLiteral("O2"));
}

QTEST_MAIN(TestQZStDataProperty)
#include "tst_qzstdataproperty.moc"
