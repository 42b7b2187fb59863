/*
 * Ties a folder's rows to its open state: setOpen tells the folder's object, builds or deletes the
 * rows, then has showOpen expand or collapse the folder. That expansion makes the tree report back
 * to the view, which opens or closes a folder whose _populated disagrees, so the flag has to
 * change before showOpen runs. The indicator depends on whether a listed object is still alive,
 * not on the length of the list.
 */
#include "qzstdatalistlistviewitem.h"

#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstdata.h"
#include "qzstdatalistviewitem.h"

#include <QAction>
#include <QMenu>

static QString textOf(QZStData* data, const QString& name)
{
    return data ? data->displayName() : name;
}

QZStDataListListViewItem::QZStDataListListViewItem(QTreeWidget* parent, QZStData* data, const QList<QZStData*>& list,
                                                   const QString& name)
    : QZStSortableListViewItem(parent, nullptr, textOf(data, name), RTTI)
{
    init(data, list);
}

QZStDataListListViewItem::QZStDataListListViewItem(QTreeWidgetItem* parent, QZStData* data,
                                                   const QList<QZStData*>& list, const QString& name)
    : QZStSortableListViewItem(parent, nullptr, textOf(data, name), RTTI)
{
    init(data, list);
}

QZStDataListListViewItem::QZStDataListListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QZStData* data,
                                                   const QList<QZStData*>& list, const QString& name)
    : QZStSortableListViewItem(parent, after, textOf(data, name), RTTI)
{
    init(data, list);
}

QZStDataListListViewItem::QZStDataListListViewItem(QTreeWidget* parent, QTreeWidgetItem* after, QZStData* data,
                                                   const QList<QZStData*>& list, const QString& name)
    : QZStSortableListViewItem(parent, after, textOf(data, name), RTTI)
{
    init(data, list);
}

QZStDataListListViewItem::~QZStDataListListViewItem()
{
    _list.clear();
}

// Each pointer is copied into a QPointer, so an object deleted later reads as null here and does
// not dangle. A folder with an object uses one image for both states; a fixed folder has two.
void QZStDataListListViewItem::init(QZStData* data, const QList<QZStData*>& list)
{
    _data = data;
    _list.clear();
    _list.reserve(list.size());
    for (QZStData* object : list)
        _list.append(object);
    if (data) {
        _closedPixmap = data->icon();
        _openPixmap = data->icon();
    } else {
        _closedPixmap = GETPIX("folderclosed_xpm", folderclosed_xpm);
        _openPixmap = GETPIX("folderopened_xpm", folderopened_xpm);
    }
    setIcon(0, QIcon(isExpanded() ? _openPixmap : _closedPixmap));
}

QList<QZStData*> QZStDataListListViewItem::list() const
{
    QList<QZStData*> live;
    live.reserve(_list.size());
    for (const QPointer<QZStData>& object : _list)
        if (object)
            live.append(object.data());
    return live;
}

bool QZStDataListListViewItem::hasItems() const
{
    for (const QPointer<QZStData>& object : _list)
        if (object)
            return true;
    return false;
}

void QZStDataListListViewItem::updateExpandable()
{
    setChildIndicatorPolicy(hasItems() ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
}

void QZStDataListListViewItem::deleteChildItems()
{
    const QList<QTreeWidgetItem*> children = takeChildren();
    qDeleteAll(children);
}

// The image follows `open` only while the folder shows an indicator, so an empty folder keeps the
// one it has. setOpen therefore runs updateExpandable before this.
void QZStDataListListViewItem::showOpen(bool open)
{
    if (isExpanded() != open)
        setExpanded(open);
    if (childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator)
        setIcon(0, QIcon(open ? _openPixmap : _closedPixmap));
}

// Opening expects a folder without rows: itemOpened checks isPopulated and sortChildren closes
// first. Closing calls setOpen(false) on the folder's own object, not on the listed ones; those
// are asked through isOpen when their rows are built again.
void QZStDataListListViewItem::setOpen(bool open)
{
    if (open) {
        if (_data)
            _data->setOpen(true);
        updateExpandable();
        _populated = true;
        QTreeWidgetItem* after = nullptr;
        for (QZStData* object : list()) {
            auto* item = new QZStDataListViewItem(this, after, object);
            after = item;
            item->setChildIndicatorPolicy(object->firstChild() ? QTreeWidgetItem::ShowIndicator
                                                               : QTreeWidgetItem::DontShowIndicatorWhenChildless);
            if (object->isOpen())
                item->setOpen(true);
        }
        // The base class has to be named: the slot sortChildren() of this class hides the overload
        // that takes a column and an order.
        if (isAlphabeticallySorted())
            QTreeWidgetItem::sortChildren(0, Qt::AscendingOrder);
    } else {
        if (_data)
            _data->setOpen(false);
        _populated = false;
        deleteChildItems();
        updateExpandable();
    }
    showOpen(open);
}

QMenu* QZStDataListListViewItem::popupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QAction* sort = menu->addAction(QIcon(QZStData::pixmap(QStringLiteral("sort_asc_xpm"))),
                                    tr("Sort Alphabetically", "Menu Item Text"));
    sort->setCheckable(true);
    sort->setChecked(isAlphabeticallySorted());
    sort->setEnabled(hasItems());
    QObject::connect(sort, &QAction::triggered, this, &QZStDataListListViewItem::sortChildren);
    return menu;
}

// A folder with a living object passes the choice to that object alone. Otherwise each listed
// object that still exists receives it.
void QZStDataListListViewItem::setAlphabeticallySorted(bool sorted)
{
    QZStSortableListViewItem::setAlphabeticallySorted(sorted);
    if (_data) {
        _data->setAlphabeticallySorted(sorted, true);
        return;
    }
    for (QZStData* object : list())
        object->setAlphabeticallySorted(sorted, true);
}

// Sorting reorders the rows in place, so switching it off needs a rebuild from the list to bring
// the list order back. The open state is read before the first setOpen, which collapses the
// folder.
void QZStDataListListViewItem::sortChildren()
{
    setAlphabeticallySorted(!isAlphabeticallySorted());
    const bool wasOpen = isOpen();
    setOpen(false);
    setOpen(wasOpen);
    if (QTreeWidget* view = treeWidget())
        view->viewport()->update();
}
