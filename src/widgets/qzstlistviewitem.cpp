/*
 * The constructors append the item last under its view or parent item, or directly behind a given
 * sibling; className() returns a fixed name that subclasses inherit unless they override it.
 */
#include "qzstlistviewitem.h"

#include "qzstlistview.h"

QZStListViewItem::QZStListViewItem(QZStListView* parent)
    : QTreeWidgetItem(parent)
{
}

QZStListViewItem::QZStListViewItem(QZStListViewItem* parent)
    : QTreeWidgetItem(parent)
{
}

QZStListViewItem::QZStListViewItem(QZStListViewItem* parent, QZStListViewItem* after)
    : QTreeWidgetItem(parent, after)
{
}

QZStListViewItem::QZStListViewItem(QZStListView* parent, QZStListViewItem* after)
    : QTreeWidgetItem(parent, after)
{
}

QString QZStListViewItem::className() const
{
    return QStringLiteral("QZStListViewItem");
}
