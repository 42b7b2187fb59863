#ifndef QZSTSORTABLELISTVIEWITEM_H
#define QZSTSORTABLELISTVIEWITEM_H

#include "gravik_export.h"
#include "qzlistviewitem.h"

class QMenu;
class QWidget;

// Base of the explorer rows whose children can be kept in alphabetical order. It holds the
// choice and offers "Sort Alphabetically"; subclasses reorder their children in sortChildren().
class GRAVIK_EXPORT QZStSortableListViewItem : public QZListViewItem
{
    Q_OBJECT
public:
    enum { RTTI = 1010 };

    // `type` is the item type of a subclass's rows.
    QZStSortableListViewItem(QTreeWidget* view, QString text, int type = RTTI);
    QZStSortableListViewItem(QTreeWidgetItem* parent, QString text, int type = RTTI);
    QZStSortableListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QString text, int type = RTTI);
    QZStSortableListViewItem(QTreeWidget* view, QTreeWidgetItem* after, QString text, int type = RTTI);

    virtual int rtti() const { return RTTI; }
    // A new menu, owned by the caller, with the checkable "Sort Alphabetically" entry.
    virtual QMenu* popupMenu(QWidget* parent);
    virtual bool isAlphabeticallySorted() const { return alphabeticallySorted; }
    virtual void setAlphabeticallySorted(bool sorted) { alphabeticallySorted = sorted; }

public slots:
    virtual void sortChildren() = 0;
    void init() { alphabeticallySorted = false; }

protected:
    bool alphabeticallySorted = false;
};

#endif
