#ifndef QZLISTVIEWITEM_H
#define QZLISTVIEWITEM_H

#include "gravik_export.h"

#include <QObject>
#include <QTreeWidgetItem>

// A list item that is also a QObject and sorts case-insensitively, in locale order.
class GRAVIK_EXPORT QZListViewItem : public QObject, public QTreeWidgetItem
{
public:
    // `type` is the item type (QTreeWidgetItem::type()) a subclass gives its rows.
    QZListViewItem(QTreeWidget* parent, QString text, int type = Type);
    QZListViewItem(QTreeWidgetItem* parent, QString text, int type = Type);
    QZListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QString text, int type = Type);
    QZListViewItem(QTreeWidget* parent, QTreeWidgetItem* after, QString text, int type = Type);

    // The text a column sorts by.
    virtual QString key(int column, bool ascending) const;
    // < 0, 0 or > 0 as this row sorts before, with or after other in column.
    virtual int compare(const QTreeWidgetItem* other, int column, bool ascending) const;

    bool operator<(const QTreeWidgetItem& other) const override;
};

#endif
