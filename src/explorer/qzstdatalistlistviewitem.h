#ifndef QZSTDATALISTLISTVIEWITEM_H
#define QZSTDATALISTLISTVIEWITEM_H

#include "gravik_export.h"
#include "qzstsortablelistviewitem.h"

#include <QList>
#include <QPixmap>
#include <QPointer>

class QZStData;

// A folder of the Asset Browser that shows a list of project objects. Its children exist only
// while it is open: opening makes a data row per listed object, closing deletes them. The
// listed objects are guarded: those destroyed since the folder was built are skipped.
class GRAVIK_EXPORT QZStDataListListViewItem : public QZStSortableListViewItem
{
    Q_OBJECT
public:
    enum { RTTI = 1002 };

    // Placed first at the top of `parent`.
    QZStDataListListViewItem(QTreeWidget* parent, QZStData* data, const QList<QZStData*>& list, const QString& name);
    // Placed first among the children of `parent`.
    QZStDataListListViewItem(QTreeWidgetItem* parent, QZStData* data, const QList<QZStData*>& list,
                             const QString& name);
    // Placed just after `after` (first when that is null or no sibling).
    QZStDataListListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QZStData* data,
                             const QList<QZStData*>& list, const QString& name);
    QZStDataListListViewItem(QTreeWidget* parent, QTreeWidgetItem* after, QZStData* data,
                             const QList<QZStData*>& list, const QString& name);
    ~QZStDataListListViewItem() override;

    int rtti() const override { return RTTI; }
    QMenu* popupMenu(QWidget* parent) override;
    void setAlphabeticallySorted(bool sorted) override;
    virtual void setOpen(bool open);
    bool isOpen() const { return isExpanded(); }

    // The object the folder stands for; null for a fixed folder and once the object is gone.
    QZStData* data() const { return _data; }
    using QTreeWidgetItem::data;
    // The listed objects that still exist, in display order.
    QList<QZStData*> list() const;
    // Whether a listed object still exists.
    bool hasItems() const;
    // Whether the rows of the list exist (opened and not closed since).
    bool isPopulated() const { return _populated; }

public slots:
    void sortChildren() override;

    // Marks the folder expandable exactly when its list is not empty.
    void updateExpandable();

protected:
    void init(QZStData* data, const QList<QZStData*>& list);
    void deleteChildItems();
    // Opens or closes the row itself and shows the matching image.
    void showOpen(bool open);

    QPixmap _openPixmap;
    QPixmap _closedPixmap;
    QPointer<QZStData> _data;
    QList<QPointer<QZStData>> _list;
    bool _populated = false;
};

#endif
