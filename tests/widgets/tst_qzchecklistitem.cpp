/*
 * Checks that switching a check list item on also switches on and disables everything below it,
 * and that switching it off clears and frees the subtree again. Each test builds its own small
 * tree in a shown view, then changes it by mouse or by direct calls and looks at the state of
 * every descendant. The tests also separate the two ways in: setOn() changes the item and its
 * subtree, setChildState() the subtree alone.
 */
#include "qzchecklistitem.h"

#include <QTest>
#include <QTreeWidget>

namespace {

// top (a (a1, a2), b)
struct Tree
{
    QTreeWidget view;
    QZCheckListItem* top;
    QZCheckListItem* a;
    QZCheckListItem* a1;
    QZCheckListItem* a2;
    QZCheckListItem* b;
    QZCheckListItem* other;

    Tree()
    {
        top = new QZCheckListItem(&view, "top");
        a = new QZCheckListItem(top, "a");
        a1 = new QZCheckListItem(a, "a1");
        a2 = new QZCheckListItem(a, "a2");
        b = new QZCheckListItem(top, "b");
        other = new QZCheckListItem(&view, "other");
        // visualItemRect() is empty for items under a collapsed parent, so without this the clicks
        // on child items would miss.
        view.expandAll();
        view.show();
    }
    // The descendants of top at both levels. top and other are left out because the tests expect
    // different states from them.
    QList<QZCheckListItem*> below() const { return {a, a1, a2, b}; }
};

void clickCheck(QTreeWidget& view, QTreeWidgetItem* item)
{
    // The check indicator sits at the left of the text.
    const QRect r = view.visualItemRect(item);
    // The rectangle is in viewport coordinates, so the click has to go to the viewport and not to
    // the view itself.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
}

} // namespace

class TestQZCheckListItem : public QObject
{
    Q_OBJECT
private slots:
    void checkingRulesTheSubtree();
    void checkedChildStillPassesOn();
    void setChildStateLeavesTheItem();
};

void TestQZCheckListItem::checkingRulesTheSubtree()
{
    Tree t;
    QCOMPARE(t.top->checkState(0), Qt::Unchecked);
    QVERIFY(t.top->flags() & Qt::ItemIsUserCheckable);

    clickCheck(t.view, t.top);
    QVERIFY(t.top->isOn());
    QVERIFY(!t.top->isDisabled());
    for (QZCheckListItem* i : t.below()) {
        QVERIFY2(i->isOn(), qPrintable(i->text(0)));
        QVERIFY2(i->isDisabled(), qPrintable(i->text(0)));
    }
    // A sibling at top level must not be touched by what happens to top.
    QVERIFY(!t.other->isOn());

    // A locked child cannot be clicked off.
    clickCheck(t.view, t.b);
    QVERIFY(t.b->isOn());

    clickCheck(t.view, t.top);
    QVERIFY(!t.top->isOn());
    for (QZCheckListItem* i : t.below()) {
        QVERIFY2(!i->isOn(), qPrintable(i->text(0)));
        QVERIFY2(!i->isDisabled(), qPrintable(i->text(0)));
    }
    // Freed: the user can check a child alone again.
    clickCheck(t.view, t.b);
    QVERIFY(t.b->isOn());
    QVERIFY(!t.a->isOn());
}

void TestQZCheckListItem::checkedChildStillPassesOn()
{
    Tree t;
    t.a->setOn(true);
    QVERIFY(t.a1->isOn() && t.a1->isDisabled());
    t.a1->setDisabled(false);  // a child freed behind the item's back
    // Now a is on while its child a1 is off and enabled, a mix that setOn() on a does not produce
    // by itself.
    t.a1->setOn(false);
    // The change has to pass through a although its own state stays on. If the walk stopped at
    // items already on, a1 would remain off and unlocked.
    t.top->setOn(true);
    // a was already on: its children are still checked and locked.
    for (QZCheckListItem* i : t.below()) {
        QVERIFY2(i->isOn(), qPrintable(i->text(0)));
        QVERIFY2(i->isDisabled(), qPrintable(i->text(0)));
    }
}

void TestQZCheckListItem::setChildStateLeavesTheItem()
{
    Tree t;
    t.top->setChildState(true);
    // The item itself stays off and enabled while its whole subtree, a1 and a2 included, is on and
    // locked.
    QVERIFY(!t.top->isOn());
    QVERIFY(!t.top->isDisabled());
    for (QZCheckListItem* i : t.below())
        QVERIFY(i->isOn() && i->isDisabled());
    t.top->setChildState(false);
    for (QZCheckListItem* i : t.below())
        QVERIFY(!i->isOn() && !i->isDisabled());
}

QTEST_MAIN(TestQZCheckListItem)
#include "tst_qzchecklistitem.moc"
