/*
 * Checks a tree view's keyboard handling and sorting and the item classes used with it. Control
 * with plus, minus or asterisk opens or closes branches, other keys reach the base view, and
 * without a selection keys are swallowed. The key tests each build a fresh Tree, whose two top
 * level branches show whether a key affected one branch or the whole tree. The remaining tests
 * fill their own views to cover order, item placement, deletion and copying between views.
 */
#include "qzlistview.h"
#include "qzlistviewitem.h"
#include "qzstlistview.h"
#include "qzstlistviewitem.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// root
//   a (b1, b2 (c1))
//   d
struct Tree
{
    QZListView view;
    // The view owns the items through their parents and deletes them with itself; these pointers
    // only give the tests access to them.
    QTreeWidgetItem* root;
    QTreeWidgetItem* a;
    QTreeWidgetItem* b2;
    QTreeWidgetItem* c1;
    QTreeWidgetItem* other;

    Tree()
    {
        view.setColumnCount(1);
        root = new QTreeWidgetItem(&view, {"root"});
        a = new QTreeWidgetItem(root, {"a"});
        new QTreeWidgetItem(a, {"b1"});
        b2 = new QTreeWidgetItem(a, {"b2"});
        c1 = new QTreeWidgetItem(b2, {"c1"});
        other = new QTreeWidgetItem(&view, {"other"});
        // The child gives the second branch something to open, so the tests can see whether a key
        // reaches beyond root.
        new QTreeWidgetItem(other, {"o1"});
        view.show();
        view.setFocus();
    }
};

// Stub view whose copySelection() and canPaste() go through the inherited clipboard member, so
// that a copy made in one view can be observed from another. The remaining actions are empty.
class StudioView : public QZStListView
{
public:
    void refresh() override {}
    bool canCopy() const override { return true; }
    bool canPaste() const override { return !clipboard.isEmpty(); }
    void copySelection() override { clipboard << QStringLiteral("copied"); }
    void cutSelection() override {}
    void pasteClipboard() override {}
    void deleteSelection() override {}
};

} // namespace

class TestQZListView : public QObject
{
    Q_OBJECT
private slots:
    void keysWithoutSelectionAreSwallowed();
    void ctrlPlusOpensBranch();
    void ctrlMinusClosesChildrenOnly();
    void ctrlAsteriskOpensAll();
    void otherKeysReachTheView();
    void caseInsensitiveSorting();
    void itemConstructors();
    void studioItemsAndClipboard();
};

void TestQZListView::keysWithoutSelectionAreSwallowed()
{
    Tree t;
    // NoUpdate makes root current without selecting it. A current item alone is not enough for the
    // view to act on a key, not even on Down.
    t.view.setCurrentItem(t.root, 0, QItemSelectionModel::NoUpdate);
    t.view.clearSelection();
    QTest::keyClick(&t.view, Qt::Key_Down);
    QCOMPARE(t.view.currentItem(), t.root);
    QTest::keyClick(&t.view, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(!t.root->isExpanded());
    QTest::keyClick(&t.view, Qt::Key_Asterisk, Qt::ControlModifier);
    // Ctrl+Asterisk would open this branch too if it were obeyed, so its closed state shows that
    // the key was swallowed.
    QVERIFY(!t.other->isExpanded());
}

void TestQZListView::ctrlPlusOpensBranch()
{
    Tree t;
    // Without a selection command setCurrentItem() also selects the item, which the view needs
    // before it handles keys.
    t.view.setCurrentItem(t.root);
    QTest::keyClick(&t.view, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(t.root->isExpanded());
    QVERIFY(t.a->isExpanded());
    QVERIFY(t.b2->isExpanded());
    QVERIFY(!t.other->isExpanded());
    QVERIFY(t.root->isSelected());
    // The keypad plus counts as well.
    QZListView& v = t.view;
    // Root stays current and selected through the collapse, so the key can be sent again directly.
    // Checking b2, the deepest item with a child, shows that the whole branch was opened.
    v.collapseAll();
    QTest::keyClick(&v, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QVERIFY(t.b2->isExpanded());
}

void TestQZListView::ctrlMinusClosesChildrenOnly()
{
    Tree t;
    // With everything open, each level has a state to lose. Only a, the direct child of root,
    // closes; opening it again would show b2 still expanded.
    t.view.expandAll();
    t.view.setCurrentItem(t.root);
    QTest::keyClick(&t.view, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(t.root->isExpanded());   // the item keeps its state
    QVERIFY(!t.a->isExpanded());     // its children close
    QVERIFY(t.b2->isExpanded());     // grandchildren keep theirs
    QVERIFY(t.root->isSelected());
}

void TestQZListView::ctrlAsteriskOpensAll()
{
    Tree t;
    t.view.setCurrentItem(t.c1->parent()->parent());  // a, hidden under the closed root
    // The key opens the whole tree whichever branch the selected item is in: root above a and the
    // separate branch beside it open as well.
    QTest::keyClick(&t.view, Qt::Key_Asterisk, Qt::ControlModifier);
    QVERIFY(t.root->isExpanded());
    QVERIFY(t.a->isExpanded());
    QVERIFY(t.b2->isExpanded());
    QVERIFY(t.other->isExpanded());
}

void TestQZListView::otherKeysReachTheView()
{
    Tree t;
    t.view.setCurrentItem(t.root);
    // All branches start closed, so the next visible row below root is the other top level item
    // and not a.
    QTest::keyClick(&t.view, Qt::Key_Down);
    QCOMPARE(t.view.currentItem(), t.other);
    // Plus without Control is the view's own key (expand).
    t.view.setCurrentItem(t.root);
    // The base view opens just the current item, so a stays closed; with Control it would have
    // been opened too.
    QTest::keyClick(&t.view, Qt::Key_Plus);
    QVERIFY(t.root->isExpanded());
    QVERIFY(!t.a->isExpanded());
}

void TestQZListView::caseInsensitiveSorting()
{
    QZListView view;
    // Comparing character codes would put all capitals ahead of "alpha2". Without regard to case
    // "Alpha" precedes "alpha2" as its prefix, "alpha2" precedes "apple" because l comes before p,
    // and "beta" precedes "Bravo".
    for (const char* text : {"beta", "Alpha", "alpha2", "Charlie", "Bravo", "apple"})
        new QZListViewItem(&view, QString::fromLatin1(text));
    view.setSortingEnabled(true);
    view.sortByColumn(0, Qt::AscendingOrder);
    QStringList order;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        order << view.topLevelItem(i)->text(0);
    QCOMPARE(order, (QStringList{"Alpha", "alpha2", "apple", "beta", "Bravo", "Charlie"}));

    view.sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(view.topLevelItem(0)->text(0), QStringLiteral("Charlie"));
    auto* x = static_cast<QZListViewItem*>(view.topLevelItem(0));
    // The cast picks one of the overloaded constructors for the null parent. The item belongs to
    // no view, so it lives on the stack and is compared directly.
    QZListViewItem lower(static_cast<QTreeWidget*>(nullptr), QStringLiteral("charlie"));
    // Zero means equal, as "Charlie" and "charlie" differ in case alone.
    QCOMPARE(x->compare(&lower, 0, true), 0);
}

void TestQZListView::itemConstructors()
{
    QZListView view;
    auto* first = new QZListViewItem(&view, QStringLiteral("first"));
    auto* last = new QZListViewItem(&view, QStringLiteral("last"));
    // The second argument is the sibling to insert after: first, last becomes first, middle, last,
    // and last moves from index 1 to 2. The child constructors below work the same way.
    auto* middle = new QZListViewItem(&view, first, QStringLiteral("middle"));
    QCOMPARE(view.indexOfTopLevelItem(middle), 1);
    QCOMPARE(view.indexOfTopLevelItem(last), 2);
    auto* c1 = new QZListViewItem(first, QStringLiteral("c1"));
    auto* c3 = new QZListViewItem(first, QStringLiteral("c3"));
    auto* c2 = new QZListViewItem(first, c1, QStringLiteral("c2"));
    QCOMPARE(first->indexOfChild(c2), 1);
    QCOMPARE(first->indexOfChild(c3), 2);
    // The item is a tree item and a QObject at once, and both bases have a parent(). The cast
    // selects the QObject one, which stays null because the tree alone owns the item.
    QVERIFY(static_cast<QObject*>(c2)->parent() == nullptr);  // the QObject part has no parent
    QVERIFY(c2->objectName().isEmpty());
    // Deleting an item removes it from the view.
    QSignalSpy destroyed(c2, &QObject::destroyed);
    // Deleting the item directly is allowed: its tree item destructor takes it out of its parent,
    // leaving c1 and c3.
    delete c2;
    QCOMPARE(destroyed.count(), 1);
    QCOMPARE(first->childCount(), 2);
}

void TestQZListView::studioItemsAndClipboard()
{
    StudioView view;
    auto* top = new QZStListViewItem(&view);
    auto* second = new QZStListViewItem(&view, top);
    auto* child = new QZStListViewItem(top);
    auto* child2 = new QZStListViewItem(top, child);
    QCOMPARE(view.indexOfTopLevelItem(second), 1);
    QCOMPARE(top->indexOfChild(child2), 1);
    // The item converts to this base without a cast, and the name is read through the base
    // pointer.
    const QZStNamedClass* named = child;
    QCOMPARE(named->className(), QStringLiteral("QZStListViewItem"));

    StudioView another;
    QVERIFY(!another.canPaste());
    view.copySelection();
    QVERIFY(another.canPaste());  // one clipboard for every studio view
    // The clipboard is static and outlives both views, so it is emptied here to leave nothing for
    // code that runs later.
    QZStListView::clipboard.clear();
}

QTEST_MAIN(TestQZListView)
#include "tst_qzlistview.moc"
