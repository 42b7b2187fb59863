/*
 * Keeps one tree row in step with one project object through the object's signals. Rows for the
 * child objects exist only while _populated is set: setOpen makes them with makeChild and
 * setUpChild, which opens nested rows in turn, and drops them on closing. _childRows maps a child
 * object to its row, so that additions and removals need no scan. When the object is destroyed,
 * the row lets go of it at once and is deleted a little later.
 */
#include "qzstdatalistviewitem.h"

#include "qzstdata.h"
#include "qzstdatalistview.h"
#include "qzstdataproperty.h"
#include "studiointerface.h"

#include <QDropEvent>

static QString nameOf(QZStData* data)
{
    return data ? data->displayName() : QString();
}

QZStDataListViewItem::QZStDataListViewItem(QTreeWidget* parent, QZStData* data)
    : QZListViewItem(parent, nullptr, nameOf(data), RTTI)
{
    init(data);
}

QZStDataListViewItem::QZStDataListViewItem(QTreeWidget* parent, QTreeWidgetItem* after, QZStData* data)
    : QZListViewItem(parent, after, nameOf(data), RTTI)
{
    init(data);
}

QZStDataListViewItem::QZStDataListViewItem(QTreeWidgetItem* parent, QZStData* data)
    : QZListViewItem(parent, nullptr, nameOf(data), RTTI)
{
    init(data);
}

QZStDataListViewItem::QZStDataListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QZStData* data)
    : QZListViewItem(parent, after, nameOf(data), RTTI)
{
    init(data);
}

// A row without an object stays unconnected, and setOpen does nothing on it.
void QZStDataListViewItem::init(QZStData* data)
{
    if (!data)
        return;
    _data = data;
    setFlags(flags() | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    if (!data->icon().isNull())
        setIcon(0, QIcon(data->icon()));
    connect(data, &QZStData::childAdded, this, &QZStDataListViewItem::addDataItem);
    connect(data, &QZStData::childRemoved, this, &QZStDataListViewItem::removeDataItem);
    connect(data, &QZStData::renamed, this, &QZStDataListViewItem::setDataItemName);
    connect(data, &QZStData::iconChanged, this, &QZStDataListViewItem::setDataItemIcon);
    connect(data, &QZStData::editProperties, this, &QZStDataListViewItem::openProperties);
    connect(data, &QZStData::updated, this, &QZStDataListViewItem::refresh);
    connect(data, &QZStData::sortChildrenRequired, this, &QZStDataListViewItem::sortChildren);
    connect(data, &QObject::destroyed, this, &QZStDataListViewItem::del);
}

// A closed row has no child rows even when its object has children, so the indicator has to be
// asked for explicitly.
void QZStDataListViewItem::updateExpandable()
{
    setChildIndicatorPolicy(_data && _data->firstChild() ? QTreeWidgetItem::ShowIndicator
                                                         : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void QZStDataListViewItem::deleteChildItems()
{
    _childRows.clear();
    const QList<QTreeWidgetItem*> children = takeChildren();
    qDeleteAll(children);
}

// Opening the child builds its own rows through setOpen, so a whole branch of open objects comes
// back by recursion. A missing row or one of another type is left as it is.
void QZStDataListViewItem::setUpChild(QTreeWidgetItem* item, QZStData* child)
{
    auto* dataItem = item && item->type() == RTTI ? static_cast<QZStDataListViewItem*>(item) : nullptr;
    if (!dataItem)
        return;
    dataItem->updateExpandable();
    if (child->isOpen())
        dataItem->setOpen(true);
}

QTreeWidgetItem* QZStDataListViewItem::makeChild(QTreeWidgetItem* after, QZStData* child)
{
    QTreeWidgetItem* item = createItem(after, child);
    if (item && item->type() == RTTI && item->parent() == this)
        _childRows.insert(child, static_cast<QZStDataListViewItem*>(item));
    return item;
}

// _populated changes before the row is expanded or collapsed, because the view answers those
// signals with setOpen when the flag disagrees. It also keeps a second setOpen(true) from adding
// the rows twice. Closing tells this object only, not the objects of the rows below.
void QZStDataListViewItem::setOpen(bool open)
{
    if (!_data)
        return;
    if (open) {
        _data->setOpen(true);
        if (!_populated) {
            _populated = true;
            updateExpandable();
            QTreeWidgetItem* after = nullptr;
            for (QZStData* child = _data->firstChild(); child; child = child->nextSibling()) {
                QTreeWidgetItem* item = makeChild(after, child);
                setUpChild(item, child);
                if (item)
                    after = item;
            }
            if (_data->isAlphabeticallySorted())
                QTreeWidgetItem::sortChildren(0, Qt::AscendingOrder);
        }
        if (!isExpanded())
            setExpanded(true);
    } else {
        _data->setOpen(false);
        _populated = false;
        deleteChildItems();
        updateExpandable();
        if (isExpanded())
            setExpanded(false);
    }
}

void QZStDataListViewItem::dropped(QDropEvent* e)
{
    if (_data)
        _data->drop(e);
}

bool QZStDataListViewItem::acceptDrop(const QMimeData*) const
{
    return true;
}

QTreeWidgetItem* QZStDataListViewItem::createItem(QTreeWidgetItem* after, QZStData* data)
{
    return new QZStDataListViewItem(this, after, data);
}

// An entry counts only while its row still sits directly under this one and still shows the same
// object.
QZStDataListViewItem* QZStDataListViewItem::findChildDataItem(QZStData* data) const
{
    if (!data)
        return nullptr;
    QZStDataListViewItem* row = _childRows.value(data);
    return row && row->QTreeWidgetItem::parent() == this && row->data() == data ? row : nullptr;
}

// On an unpopulated row, setOpen builds the rows for all children, the new one included, so
// nothing is inserted here; the row ends up open. Otherwise the new row follows that of the
// previous sibling: B added between A and C goes after A.
void QZStDataListViewItem::addDataItem(QZStData* child)
{
    if (!_data || !child)
        return;
    if (!_populated) {
        setOpen(true);
        return;
    }
    QTreeWidgetItem* after = findChildDataItem(child->previousSibling());
    setUpChild(makeChild(after, child), child);
    updateExpandable();
}

void QZStDataListViewItem::removeDataItem(QZStData* child)
{
    if (!_populated)
        return;
    delete findChildDataItem(child);
    _childRows.remove(child);
    // The object announces the removal while the child is still linked to it.
    const QZStData* first = _data ? _data->firstChild() : nullptr;
    // updateExpandable would still count the child that is leaving. With A alone, removing A
    // leaves nothing: it is first and has no next sibling. With A and B, removing A finds B next,
    // and removing B finds A first.
    const bool others = first && (first != child || child->nextSibling());
    setChildIndicatorPolicy(others ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void QZStDataListViewItem::setDataItemName(const QString& name)
{
    setText(0, name);
}

void QZStDataListViewItem::setDataItemIcon(const QPixmap& pixmap)
{
    setIcon(0, QIcon(pixmap));
}

void QZStDataListViewItem::openProperties()
{
    QZStDataProperty* panel = QZStDataListView::propertyDialog();
    if (StudioInterface* host = QZStData::studioIFace())
        host->raiseWidget(panel);
    panel->setData(_data);
}

// Closing and reopening rebuilds the child rows from the object, in sorted order if the object
// asks for it. The old child rows are deleted, so pointers to them must not be kept across this
// call unless guarded.
void QZStDataListViewItem::refresh()
{
    if (!_data)
        return;
    const bool wasOpen = isOpen();
    setOpen(false);
    setIcon(0, QIcon(_data->icon()));
    setText(0, _data->displayName());
    if (wasOpen)
        setOpen(true);
}

void QZStDataListViewItem::sortChildren()
{
    refresh();
}

void QZStDataListViewItem::del()
{
    // The object is gone: forget it now, so that nothing reaches it before the row goes.
    if (_data)
        disconnect(_data, nullptr, this, nullptr);
    _data = nullptr;
    // Deferred, because this slot runs inside the object's destroyed signal and code further up
    // may still be using the row.
    deleteLater();
}
