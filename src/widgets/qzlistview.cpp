/*
 * Extends a tree widget so that three Ctrl key combinations act on whole branches. keyPressEvent()
 * first asks selectedItem() for a row; without one, no key reaches the base class, and with one,
 * unmatched keys go to QTreeWidget. Opening works recursively through setOpenRecursive(), while
 * closing touches one level only.
 */
#include "qzlistview.h"

#include <QKeyEvent>

QZListView::QZListView(QWidget* parent, const char* name, Qt::WindowFlags f)
    : QTreeWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (f)
        setWindowFlags(f);
    // The view emits customContextMenuRequested only under this policy.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Beside all rows the index is invalid, so the item is null and the column -1.
        const QModelIndex index = indexAt(pos);
        showPopupMenu(itemAt(pos), viewport()->mapToGlobal(pos), index.isValid() ? index.column() : -1);
    });
}

QTreeWidgetItem* QZListView::selectedItem() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.size() == 1)
        return selected.first();
    // With several rows selected, the current one decides: if A and B are selected and B is
    // current, the result is B.
    QTreeWidgetItem* current = currentItem();
    return current && current->isSelected() ? current : nullptr;
}

void QZListView::keyPressEvent(QKeyEvent* e)
{
    QTreeWidgetItem* selected = selectedItem();
    if (!selected) {
        e->ignore();
        return;
    }
    const bool control = e->modifiers() & Qt::ControlModifier;
    if (control && e->key() == Qt::Key_Plus) {
        setOpenRecursive(selected);
        selected->setSelected(true);
    } else if (control && e->key() == Qt::Key_Minus) {
        // The item itself stays open, and deeper rows keep their own state for when a child is
        // reopened.
        collapseChildren(selected);
        selected->setSelected(true);
    } else if (control && e->key() == Qt::Key_Asterisk) {
        expandAllNodes();
    } else {
        QTreeWidget::keyPressEvent(e);
    }
}

void QZListView::setOpenRecursive(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (!item->isExpanded())
        item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i)
        setOpenRecursive(item->child(i));
}

void QZListView::collapseChildren(QTreeWidgetItem* item)
{
    if (!item)
        return;
    for (int i = 0; i < item->childCount(); ++i)
        item->child(i)->setExpanded(false);
}

void QZListView::expandAllNodes()
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        setOpenRecursive(topLevelItem(i));
}

void QZListView::showPopupMenu(QTreeWidgetItem*, const QPoint&, int)
{
}
