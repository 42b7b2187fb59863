/*
 * Turns what the user does in the tree into calls on the project objects behind the rows.
 * Expanding and collapsing pass through itemOpened and itemClosed, which build or drop rows when
 * the row's populated flag shows that this is still to be done. A search walks rows where they
 * exist and objects where a data row is closed, opening branches as it descends. A drag keeps
 * _drag and _dragItem set while it runs, so that move events can redraw its image. Rows come and
 * go with their branches, so those kept between events are held in guarded pointers.
 */
#include "qzstdatalistview.h"

#include "qzlogging.h"
#include "qzstdata.h"
#include "qzstdatalistlistviewitem.h"
#include "qzstdatalistviewitem.h"
#include "qzstdataproperty.h"
#include "qzlistviewitem.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstsortablelistviewitem.h"
#include "qzviewerfinddialog.h"
#include "studiointerface.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QPainter>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>

// The property panel every data view and row shares; null until first needed and after it is deleted.
static QPointer<QZStDataProperty> _pdiag;

QZStDataListView::QZStDataListView(QWidget* parent, const char* name, Qt::WindowFlags f)
    : QZListView(parent, name, f)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setAutoScroll(true);
    // executeItem toggles the row itself; the built-in expansion would add a further toggle to the
    // same double click.
    setExpandsOnDoubleClick(false);
    setDragEnabled(true);
    setDropIndicatorShown(false);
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

// The type number given at construction decides the cast, so a class that uses this number must
// derive from QZStDataListViewItem.
QZStDataListViewItem* QZStDataListView::dataItem(QTreeWidgetItem* item)
{
    return item && item->type() == QZStDataListViewItem::RTTI ? static_cast<QZStDataListViewItem*>(item) : nullptr;
}

QZStDataListListViewItem* QZStDataListView::folderItem(QTreeWidgetItem* item)
{
    return item && item->type() == QZStDataListListViewItem::RTTI ? static_cast<QZStDataListListViewItem*>(item)
                                                                  : nullptr;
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

// The panel is created without a parent and then offered to the host. If someone else deletes it,
// the guarded pointer turns null and the next call makes a new one.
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

// The menu is deleted here, so popupMenu has to return one made for this call. `item` is not used
// after exec, because a menu action can remove the row. Folders build their own menu; a data row
// gets its menu from its object and has none once that is gone.
void QZStDataListView::viewPopupMenu(QTreeWidgetItem* item, const QPoint& point, int column)
{
    if (!item || column != 0)
        return;
    QMenu* menu = nullptr;
    if (QZStDataListViewItem* d = dataItem(item)) {
        if (d->data())
            menu = d->data()->popupMenu(this);
    } else if (auto* sortable = dynamic_cast<QZStSortableListViewItem*>(item)) {
        menu = sortable->popupMenu(this);
    }
    if (!menu)
        return;
    menu->exec(point);
    delete menu;
}

// A data row is toggled through setOpen, which also tells its object. Other rows are just expanded
// or collapsed, and for a folder the resulting signal reaches itemOpened or itemClosed, which
// handle its rows.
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

// An existing panel follows the selection, but none is created for it. Selecting a folder leaves
// the panel on its previous object.
void QZStDataListView::selectChanged(QTreeWidgetItem* item)
{
    QZStDataListViewItem* d = dataItem(item);
    if (d && _pdiag)
        _pdiag->setData(d->data());
}

// Reached by a click on the indicator as well as by setExpanded from code. The isPopulated test
// ends the circle: setOpen sets the flag before it expands the row, so the signal that follows
// finds nothing left to do. itemClosed works the same way in reverse.
void QZStDataListView::itemOpened(QTreeWidgetItem* item)
{
    if (QZStDataListViewItem* d = dataItem(item); d && !d->isPopulated())
        d->setOpen(true);
    else if (QZStDataListListViewItem* f = folderItem(item); f && !f->isPopulated())
        f->setOpen(true);
}

void QZStDataListView::itemClosed(QTreeWidgetItem* item)
{
    if (QZStDataListViewItem* d = dataItem(item); d && d->isPopulated())
        d->setOpen(false);
    else if (QZStDataListListViewItem* f = folderItem(item); f && f->isPopulated())
        f->setOpen(false);
}

// For a closed branch, the base call leads to executeItem, which opens it and runs the object's
// double click action; the second toggle here then closes it again. The index is persistent
// because that action can remove rows, and it turns invalid if this row is among them.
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

// With the dialog, each search request goes on from the previous match. Clearing _lastMatch at the
// end does not restart the next find at the top: the match is still selected, and a search that
// begins at the selection does not return that row itself.
void QZStDataListView::find(const QString& text)
{
    StudioInterface* host = QZStData::studioIFace();
    QWidget* owner = host && host->mainWindow() ? static_cast<QWidget*>(host->mainWindow()) : this;
    QZViewerFindDialog dialog(owner, "testmanager-find-dlg", true);
    dialog.setRegExp(_lastExpression);
    if (!text.isNull()) {
        _lastExpression.setPattern(text);
        findDialogSearch(_lastExpression);
    } else {
        const auto signal = QOverload<const QRegularExpression&>::of(&QZViewerFindDialog::search);
        const QMetaObject::Connection c = connect(&dialog, signal, this,
                                                  QOverload<const QRegularExpression&>::of(
                                                      &QZStDataListView::findDialogSearch));
        dialog.exec();
        _lastExpression = dialog.regExp();
        disconnect(c);
    }
    _lastMatch = nullptr;
}

// The walk starts at the last match if its row still exists, else at the selection, else at the
// first row. It does not wrap around: at the end of the tree a message appears.
void QZStDataListView::findDialogSearch(const QRegularExpression& re)
{
    QTreeWidgetItem* start = _lastMatch.data();
    bool includeStart = false;
    if (!start)
        start = selectedItem();
    if (!start) {
        start = topLevelItem(0);
        includeStart = true;
    }
    if (!start) {
        qCDebug(gravikExplorerLog, "QZStDataListView::findDialogSearch Find cancelled because nowhere to begin");
        return;
    }
    const QPointer<QZListViewItem> previous = _lastMatch;
    QTreeWidgetItem* found = findDialogSearch(start, re, includeStart);
    _lastMatch = dynamic_cast<QZListViewItem*>(found);
    if (found) {
        clearSelection();
        setCurrentItem(found);
        found->setSelected(true);
        scrollToItem(found);
        return;
    }
    StudioInterface* host = QZStData::studioIFace();
    QWidget* owner = host && host->mainWindow() ? static_cast<QWidget*>(host->mainWindow()) : this;
    QMessageBox::information(owner, host ? host->caption() : QString(),
                             tr("Search finished.", "Message Box Information text"), QMessageBox::Ok);
    // The failed search has set _lastMatch to null. Putting the old match back lets the next
    // request start from the same place; the copy is guarded too, in case that row has gone.
    _lastMatch = previous;
}

QTreeWidgetItem* QZStDataListView::nextSiblingOf(QTreeWidgetItem* item) const
{
    QTreeWidgetItem* parent = item->parent();
    const int index = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
    const int count = parent ? parent->childCount() : topLevelItemCount();
    if (index < 0 || index + 1 >= count)
        return nullptr;
    return parent ? parent->child(index + 1) : topLevelItem(index + 1);
}

// Goes down first, then right, then up until an ancestor has a next sibling. With A holding A1 and
// A2, followed by B, the order is A, A1, A2, B, null. A closed branch has no child rows and is
// stepped over.
QTreeWidgetItem* QZStDataListView::nextInPreorder(QTreeWidgetItem* item) const
{
    if (item->childCount() > 0)
        return item->child(0);
    for (; item; item = item->parent()) {
        if (QTreeWidgetItem* next = nextSiblingOf(item))
            return next;
    }
    return nullptr;
}

// A match deep in closed branches is reached one level per step. Say A holds B, B holds C, and C
// matches: at A, findData finds C and A is opened, but searchBranch sees only B's row and returns
// null. The walk moves down to B, finds C again, opens B, and now searchBranch returns C's row.
QTreeWidgetItem* QZStDataListView::findDialogSearch(QTreeWidgetItem* start, const QRegularExpression& re,
                                                    bool includeStart)
{
    for (QTreeWidgetItem* item = start; item; item = nextInPreorder(item)) {
        QZStDataListViewItem* d = dataItem(item);
        QZStData* data = d ? d->data() : nullptr;
        if (item == start && !item->isExpanded()) {
            // A closed start: only what lies below it is searched.
            if (data && data->firstChild()) {
                if (QZStData* match = findData(data->firstChild(), re)) {
                    d->setOpen(true);
                    if (QTreeWidgetItem* found = searchBranch(item, match))
                        return found;
                }
            }
            continue;
        }
        const bool self = contains(item->text(0), re) != 0;
        if (item->isExpanded()) {
            if (item == start && !includeStart)
                continue;
            if (self)
                return item;
            continue;
        }
        // A closed list folder has no rows. Expanding it makes itemOpened build them, so that
        // nextInPreorder can continue into them.
        if (item->type() == 1002)
            item->setExpanded(true);
        if (!data || !data->firstChild()) {
            if (self)
                return item;
            continue;
        }
        QZStData* match = findData(data->firstChild(), re);
        if (!match) {
            if (self)
                return item;
            continue;
        }
        d->setOpen(true);
        if (self)
            return item;
        if (QTreeWidgetItem* found = searchBranch(item, match))
            return found;
    }
    return nullptr;
}

// Works on the objects, so a branch can be tested without making rows for it. An object's own name
// is tested before those below it, and both before its next sibling.
QZStData* QZStDataListView::findData(QZStData* data, const QRegularExpression& re)
{
    for (QZStData* o = data; o; o = o->nextSibling()) {
        if (contains(o->displayName(), re) != 0)
            return o;
        if (o->firstChild()) {
            if (QZStData* found = findData(o->firstChild(), re))
                return found;
        }
    }
    return nullptr;
}

// Sees existing rows only. Null can thus mean that the object lies under a row that is still
// closed, and the caller then walks on into the branch it has just opened.
QTreeWidgetItem* QZStDataListView::searchBranch(QTreeWidgetItem* item, QZStData* data)
{
    for (QTreeWidgetItem* i = item; i; i = nextSiblingOf(i)) {
        if (i->childCount() > 0) {
            if (QTreeWidgetItem* found = searchBranch(i->child(0), data))
                return found;
        }
        if (QZStDataListViewItem* d = dataItem(i); d && d->data() == data)
            return i;
    }
    return nullptr;
}

// Matches do not overlap: "ana" is counted once in "banana", "a" three times. The callers ask only
// whether the count is zero, so an invalid expression ends as a search without a match.
int QZStDataListView::contains(const QString& text, const QRegularExpression& re)
{
    if (!re.isValid())
        return 0;
    int count = 0;
    for (QRegularExpressionMatchIterator it = re.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

// The choice between copy and move is fixed at the press; pressing or releasing Control later in
// the drag does not change it.
void QZStDataListView::mousePressEvent(QMouseEvent* e)
{
    _copy = e->modifiers() & Qt::ControlModifier;
    QZListView::mousePressEvent(e);
}

// Clears up after a dragObject call that no startDrag followed; startDrag deletes its own drag.
void QZStDataListView::mouseReleaseEvent(QMouseEvent* e)
{
    QZListView::mouseReleaseEvent(e);
    if (_drag)
        _drag->deleteLater();
    _drag = nullptr;
    _dragItem = nullptr;
}

QDrag* QZStDataListView::dragObject()
{
    QZStData* data = selectedData();
    if (!data)
        return nullptr;
    _dragItem = dataItem(selectedItem());
    QMimeData* mime = data->dragObject(_copy, viewport());
    qCDebug(gravikExplorerLog, "QZStDataListView::dragObject = pixval = %s, %d", qPrintable(data->name()), data->icon().isNull() ? 1 : 0);
    if (!mime)
        return nullptr;
    if (_drag)
        _drag->deleteLater();
    _drag = new QDrag(this);
    _drag->setMimeData(mime);
    _drag->setPixmap(dragObjectPixmap(_dragItem, true));
    return _drag;
}

// exec returns when the drag is over. Until then _drag and _dragItem must stay set, because
// dragMoveEvent reads them to update the image.
void QZStDataListView::startDrag(Qt::DropActions)
{
    QDrag* drag = dragObject();
    if (!drag)
        return;
    drag->exec(_copy ? Qt::CopyAction : Qt::MoveAction);
    delete drag;
    _dragItem = nullptr;
}

// Without this the view would get no move events for the drag, and those are where a target row is
// looked up.
void QZStDataListView::dragEnterEvent(QDragEnterEvent* e)
{
    e->acceptProposedAction();
}

void QZStDataListView::dragMoveEvent(QDragMoveEvent* e)
{
    QZStDataListViewItem* target = dataItem(itemAt(e->position().toPoint()));
    if (!target || !target->data()) {
        e->ignore();
        return;
    }
    // The row accepts any data; the object decides at the drop.
    e->acceptProposedAction();
    // A drag that began outside this view has no _drag here, and its image is left alone.
    if (!_drag || !_dragItem || !_dragItem->data())
        return;
    QZStData* dragged = _dragItem->data();
    qCDebug(gravikExplorerLog, "QZStDataListView::contentsDragMoveEvent (%s) = %s", dragged->metaObject()->className(),
            qPrintable(_dragItem->text(0)));
    qCDebug(gravikExplorerLog, "QZStDataListView::contentsDragMoveEvent drop on (%s) = %s", target->data()->metaObject()->className(),
            qPrintable(target->text(0)));
    // The answer changes the image only; the move event has already been accepted above.
    const bool allowed = target->data()->acceptDrop(dragged);
    qCDebug(gravikExplorerLog, allowed ? "QZStDataListView::contentsDragMoveEvent = CAN DROP"
                                       : "QZStDataListView::contentsDragMoveEvent CANNOT DROP");
    _drag->setPixmap(dragObjectPixmap(_dragItem, allowed));
}

void QZStDataListView::dropEvent(QDropEvent* e)
{
    // A drop on the empty area is ignored.
    QZStDataListViewItem* target = dataItem(itemAt(e->position().toPoint()));
    if (!target || !target->acceptDrop(e->mimeData())) {
        e->ignore();
        return;
    }
    // Accepted before the object receives the event, so the object's drop can still change the
    // outcome.
    e->acceptProposedAction();
    target->dropped(e);
}

QPixmap QZStDataListView::dragObjectPixmap(QTreeWidgetItem* item, bool allowed)
{
    const QPixmap forbidden = GETPIX("forbidden_xpm", forbidden_xpm);
    if (!item)
        return QPixmap();
    const QFontMetrics fm(font());
    const QIcon icon = item->icon(0);
    const int iconSide = icon.isNull() ? 0 : iconSize().width() > 0 ? iconSize().width() : 16;
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // The three margins lie before the icon, between icon and text, and after the text. A 50 pixel
    // text with a 16 pixel icon and margins of 3 gives 50 + 16 + 9 = 75: the icon starts at 3 and
    // the text at 22.
    const int width = qMax(1, fm.horizontalAdvance(item->text(0)) + iconSide + 3 * margin);
    int height = qMax(visualItemRect(item).height(), fm.height() + 2);
    if (!allowed && height < 22)
        height = 22;
    QPixmap pixmap(width, height);
    pixmap.fill(palette().color(QPalette::Base));
    QPainter p(&pixmap);
    int x = margin;
    if (iconSide) {
        icon.paint(&p, QRect(x, (height - iconSide) / 2, iconSide, iconSide));
        x += iconSide + margin;
    }
    p.setPen(palette().color(QPalette::Text));
    p.setFont(font());
    p.drawText(QRect(x, 0, width - x, height), Qt::AlignLeft | Qt::AlignVCenter, item->text(0));
    // Drawn last so that it covers the text. It is centred: at width 75 it starts at 26, and at
    // width 12 it starts at -5 and overhangs on both sides.
    if (!allowed)
        p.drawPixmap(QRect((width - 22) / 2, 0, 22, height), forbidden);
    return pixmap;
}
