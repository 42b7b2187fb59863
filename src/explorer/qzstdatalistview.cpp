#include "qzstdatalistview.h"

#include "qzstdata.h"
#include "qzstdatalistviewitem.h"
#include "qzstdataproperty.h"
#include "studiointerface.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include "qzstsortablelistviewitem.h"

// The property panel every data view and row shares; null until first needed and after it is deleted.
static QPointer<QZStDataProperty> _pdiag;

QZStDataListView::QZStDataListView(QWidget* parent, const char* name, Qt::WindowFlags f)
    : QZListView(parent, name, f)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setAutoScroll(true);
    setExpandsOnDoubleClick(false);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = indexAt(pos);
        viewPopupMenu(itemAt(pos), viewport()->mapToGlobal(pos), index.isValid() ? index.column() : -1);
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { executeItem(item); });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { selectChanged(current); });
    connect(this, &QTreeWidget::itemExpanded, this, &QZStDataListView::itemOpened);
    connect(this, &QTreeWidget::itemCollapsed, this, &QZStDataListView::itemClosed);
}

QZStDataListView::~QZStDataListView() = default;

QZStDataListViewItem* QZStDataListView::dataItem(QTreeWidgetItem* item)
{
    return item && item->type() == QZStDataListViewItem::RTTI ? static_cast<QZStDataListViewItem*>(item) : nullptr;
}

QZStData* QZStDataListView::selectedData() const
{
    QZStDataListViewItem* item = dataItem(selectedItem());
    return item ? item->data() : nullptr;
}

void QZStDataListView::cut()
{
    if (QZStData* data = selectedData(); data && data->isDeletable())
        data->cut();
}

void QZStDataListView::copy()
{
    if (QZStData* data = selectedData())
        data->copy();
}

void QZStDataListView::paste()
{
    if (QZStData* data = selectedData())
        data->paste();
}

void QZStDataListView::del()
{
    if (QZStData* data = selectedData(); data && data->isDeletable())
        data->del();
}

void QZStDataListView::undo()
{
    QZStData::undo();
}

void QZStDataListView::redo()
{
    QZStData::redo();
}

void QZStDataListView::buildTree()
{
}

QZStDataProperty* QZStDataListView::propertyDialog()
{
    if (!_pdiag) {
        _pdiag = new QZStDataProperty(nullptr, "property-panel");
        if (StudioInterface* host = QZStData::studioIFace())
            host->addMessageTab(_pdiag, QCoreApplication::translate("QZStDataListView", "Properties",
                                                                    "Title of the message viewer tab"),
                                2);
    }
    return _pdiag;
}

void QZStDataListView::closeProperties()
{
    if (!_pdiag)
        return;
    _pdiag->setData(nullptr);
    _pdiag->close();
    delete _pdiag.data();
    _pdiag = nullptr;
}

void QZStDataListView::viewPopupMenu(QTreeWidgetItem* item, const QPoint& point, int column)
{
    if (!item || column != 0)
        return;
    QMenu* menu = nullptr;
    if (QZStDataListViewItem* d = dataItem(item)) {
        if (d->data())
            menu = d->data()->popupMenu(this);
    } else if (item->type() == QZStSortableListViewItem::RTTI) {
        menu = static_cast<QZStSortableListViewItem*>(item)->popupMenu(this);
    }
    if (!menu)
        return;
    menu->exec(point);
    delete menu;
}

void QZStDataListView::executeItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    QZStDataListViewItem* d = dataItem(item);
    if (d)
        d->setOpen(!d->isOpen());
    else
        item->setExpanded(!item->isExpanded());
    if (d && d->data())
        d->data()->doubleClickAction();
}

void QZStDataListView::selectChanged(QTreeWidgetItem* item)
{
    QZStDataListViewItem* d = dataItem(item);
    if (d && _pdiag)
        _pdiag->setData(d->data());
}

void QZStDataListView::itemOpened(QTreeWidgetItem* item)
{
    if (QZStDataListViewItem* d = dataItem(item); d && !d->isPopulated())
        d->setOpen(true);
}

void QZStDataListView::itemClosed(QTreeWidgetItem* item)
{
    if (QZStDataListViewItem* d = dataItem(item); d && d->isPopulated())
        d->setOpen(false);
}

void QZStDataListView::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The row is reported first (executeItem toggles it), then toggled back.
    const QPersistentModelIndex index = indexAt(e->position().toPoint());
    QZListView::mouseDoubleClickEvent(e);
    QTreeWidgetItem* item = index.isValid() && e->button() == Qt::LeftButton ? itemFromIndex(index) : nullptr;
    if (!item || (item->childCount() == 0 && item->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator))
        return;
    if (QZStDataListViewItem* d = dataItem(item))
        d->setOpen(!d->isOpen());
    else
        item->setExpanded(!item->isExpanded());
}
