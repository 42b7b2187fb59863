#ifndef QZSTDATALISTVIEWITEM_H
#define QZSTDATALISTVIEWITEM_H

#include "gravik_export.h"
#include "qzlistviewitem.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>

class QDropEvent;
class QMimeData;
class QZStData;

// The row of one project object. It follows the object's signals, and creates the rows of the
// object's children only while its branch is open: closing deletes them.
class GRAVIK_EXPORT QZStDataListViewItem : public QZListViewItem
{
    Q_OBJECT
public:
    enum { RTTI = 1001 };

    QZStDataListViewItem(QTreeWidget* parent, QZStData* data);
    QZStDataListViewItem(QTreeWidget* parent, QTreeWidgetItem* after, QZStData* data);
    QZStDataListViewItem(QTreeWidgetItem* parent, QZStData* data);
    QZStDataListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QZStData* data);

    // The shown object; null without one, and from the moment the object is destroyed.
    QZStData* data() const { return _data; }
    using QTreeWidgetItem::data;

    virtual void setOpen(bool open);
    bool isOpen() const { return isExpanded(); }
    virtual int rtti() const { return RTTI; }
    virtual void dropped(QDropEvent* e);
    virtual bool acceptDrop(const QMimeData* source) const;
    // Creates the row of `data` as a child of this row, after `after` or first.
    virtual QTreeWidgetItem* createItem(QTreeWidgetItem* after, QZStData* data);

    // The direct child row of type 1001 that shows `data`, or null; a hash lookup.
    QZStDataListViewItem* findChildDataItem(QZStData* data) const;
    // Whether the children's rows exist (the branch was opened and not closed since).
    bool isPopulated() const { return _populated; }

public slots:
    void addDataItem(QZStData* child);
    void removeDataItem(QZStData* child);
    void setDataItemName(const QString& name);
    void setDataItemIcon(const QPixmap& pixmap);
    void openProperties();
    void refresh();
    virtual void sortChildren();
    void del();

protected:
    // Marks the row expandable when the object has children.
    void updateExpandable();
    // Deletes every child row, of any type.
    void deleteChildItems();

private:
    void init(QZStData* data);
    void setUpChild(QTreeWidgetItem* item, QZStData* child);
    // createItem, and the new data row recorded under its object.
    QTreeWidgetItem* makeChild(QTreeWidgetItem* after, QZStData* child);

    QPointer<QZStData> _data;
    bool _populated = false;
    // The data rows of the children by object. Rows deleted by other means (a destroyed object's
    // row goes later, a cleared view) are guarded, and an entry counts only while its row still
    // shows that object under this row.
    QHash<QZStData*, QPointer<QZStDataListViewItem>> _childRows;
};

#endif
