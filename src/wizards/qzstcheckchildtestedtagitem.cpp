/*
 * Couples the check boxes of class rows and method rows, and decides which checked rows are units
 * to test. A write of the check state, by click or by code, enters setData() and becomes a
 * setOn(), which writes the row and its relatives through setOwnState(). isUnitUnderTest() then
 * judges from the resulting states: a class by its method rows, a method by its class.
 */
#include "qzstcheckchildtestedtagitem.h"

#include "qzstaclasstag.h"
#include "qzstamethodtag.h"
#include "qzsttestedtag.h"

QZStCheckChildTestedTagItem::QZStCheckChildTestedTagItem(QTreeWidget* view, QZStTestedTag* tag, bool on)
    : QZStCheckTestedTagItem(view, tag, on)
{
}

QZStCheckChildTestedTagItem::QZStCheckChildTestedTagItem(QTreeWidgetItem* parent, QZStTestedTag* tag, bool on)
    : QZStCheckTestedTagItem(parent, tag, on)
{
}

void QZStCheckChildTestedTagItem::setOwnState(bool on)
{
    // The qualified call bypasses the virtual setData(), so a relative is set without starting its
    // own coupling.
    QTreeWidgetItem::setData(0, Qt::CheckStateRole, on ? Qt::Checked : Qt::Unchecked);
}

void QZStCheckChildTestedTagItem::setData(int column, int role, const QVariant& value)
{
    if (column != 0 || role != Qt::CheckStateRole || _coupling) {
        QZStCheckTestedTagItem::setData(column, role, value);
        return;
    }
    // A partially checked value counts as unchecked.
    setOn(value.toInt() == Qt::Checked);
}

void QZStCheckChildTestedTagItem::setOn(bool on)
{
    _coupling = true;
    setOwnState(on);
    if (qobject_cast<QZStAClassTag*>(tag)) {
        for (int i = 0; i < childCount(); ++i) {
            QTreeWidgetItem* c = child(i);
            if (auto* item = dynamic_cast<QZStCheckChildTestedTagItem*>(c))
                item->setOwnState(on);
            else
                c->QTreeWidgetItem::setData(0, Qt::CheckStateRole, on ? Qt::Checked : Qt::Unchecked);
        }
    } else if (qobject_cast<QZStAMethodTag*>(tag) && on) {
        if (auto* p = dynamic_cast<QZStCheckChildTestedTagItem*>(parent())) {
            if (!p->isOn())
                p->setOwnState(true);
        }
    }
    _coupling = false;
}

bool QZStCheckChildTestedTagItem::isUnitUnderTest()
{
    if (qobject_cast<QZStAClassTag*>(tag)) {
        int checked = 0;
        const int n = childCount();
        for (int i = 0; i < n; ++i)
            if (child(i)->checkState(0) == Qt::Checked)
                ++checked;
        // With three methods, 0 or 3 checked make the class the unit, while 1 or 2 leave that to
        // the methods. A class without method rows counts 0 and is a unit.
        return checked == 0 || checked == n;
    }
    if (qobject_cast<QZStAMethodTag*>(tag)) {
        if (auto* p = dynamic_cast<QZStCheckChildTestedTagItem*>(parent()))
            return !p->isUnitUnderTest();
    }
    return true;
}

void QZStCheckChildTestedTagItem::buildChilds(bool on)
{
    if (!tag)
        return;
    for (QZStData* c = tag->firstChild(); c; c = c->nextSibling()) {
        auto* child = qobject_cast<QZStTestedTag*>(c);
        // A child skipped here takes its whole subtree with it.
        if (!child || !child->isDirectlyTestable())
            continue;
        auto* item = new QZStCheckChildTestedTagItem(this, child, on);
        item->setChildIndicatorPolicy(child->firstChild() ? QTreeWidgetItem::ShowIndicator
                                                          : QTreeWidgetItem::DontShowIndicator);
        item->buildChilds(on);
    }
}
