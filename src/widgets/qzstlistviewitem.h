/*
 * Joins a tree item with the class-name interface, so an item can be asked for its class through a
 * QZStNamedClass pointer.
 */
#ifndef QZSTLISTVIEWITEM_H
#define QZSTLISTVIEWITEM_H

#include "gravik_export.h"
#include "qzstnamedclass.h"

#include <QTreeWidgetItem>

// Only pointers to the view are used here, so this declaration is enough.
class QZStListView;

// The item of the host's studio list views.
class GRAVIK_EXPORT QZStListViewItem : public QTreeWidgetItem, public QZStNamedClass
{
public:
    explicit QZStListViewItem(QZStListView* parent);
    explicit QZStListViewItem(QZStListViewItem* parent);
    QZStListViewItem(QZStListViewItem* parent, QZStListViewItem* after);
    QZStListViewItem(QZStListView* parent, QZStListViewItem* after);

    QString className() const override;
};

#endif
