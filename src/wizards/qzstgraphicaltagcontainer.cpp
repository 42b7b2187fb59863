/*
 * Keeps a list of check rows in step with the points of the metrics graph. Ticking a point brings
 * in checked rows for the tags behind it, and unticking takes those rows out. Both find rows by
 * tag through a hash that is rebuilt when its size differs from the row count. A row can stay in
 * the list with its box cleared, so reading the choice means filtering by check state.
 */
#include "qzstgraphicaltagcontainer.h"

#include "qzsttestedtag.h"
#include "qzsttestedtagitem.h"

#include <QFileInfo>
#include <QHeaderView>

QZStGraphicalTagContainer::QZStGraphicalTagContainer(ComponentSelectionMode mode, QWidget* parent,
                                                     const char* name)
    : QTreeWidget(parent), _mode(mode)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (mode == UnitSelection)
        setHeaderLabels({tr("Tested Units"), tr("Filename")});
    else
        setHeaderLabels({tr("Files")});
    setSortingEnabled(false);
    setRootIsDecorated(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    header()->setSectionResizeMode(QHeaderView::Stretch);
}

QZStCheckTestedTagItem* QZStGraphicalTagContainer::rowOf(QZStTestedTag* tag)
{
    // The index follows the rows this container makes; rows taken out by other means (clear())
    // change the count, and it is made again.
    if (_rowOf.size() != topLevelItemCount()) {
        _rowOf.clear();
        for (int i = 0; i < topLevelItemCount(); ++i) {
            auto* row = static_cast<QZStCheckTestedTagItem*>(topLevelItem(i));
            if (!_rowOf.contains(row->tag))
                _rowOf.insert(row->tag, row);
        }
        // Rows sharing a tag leave the index smaller than the list, say 2 entries for 3 rows. The
        // rows are then scanned in order and the first match wins.
        if (_rowOf.size() != topLevelItemCount())
            for (int i = 0; i < topLevelItemCount(); ++i) {
                auto* row = static_cast<QZStCheckTestedTagItem*>(topLevelItem(i));
                if (row->tag == tag)
                    return row;
            }
    }
    return _rowOf.value(tag);
}

void QZStGraphicalTagContainer::removeRow(QZStTestedTag* tag)
{
    QZStCheckTestedTagItem* row = rowOf(tag);
    if (!row)
        return;
    // The index entry goes along with its row, so no pointer to a deleted row stays behind and
    // both counts drop by one together.
    if (_rowOf.value(tag) == row)
        _rowOf.remove(tag);
    delete row;
}

void QZStGraphicalTagContainer::update(bool on, QZStGraphicalTagItem* item)
{
    if (!item)
        return;
    // Rows are found by their tag: two components may bear the same name.
    if (!on) {
        for (QZStCheckTestedTagItem* pageRow : item->assocItems)
            if (pageRow)
                removeRow(pageRow->tag);
        return;
    }
    for (QZStCheckTestedTagItem* pageRow : item->assocItems) {
        if (!pageRow)
            continue;
        QZStCheckTestedTagItem* present = rowOf(pageRow->tag);
        if (present && present->isOn())
            continue;
        // An unchecked row is replaced by a checked one at the end of the list, so ticking its
        // point again also moves it.
        if (present)
            removeRow(pageRow->tag);
        auto* row = new QZStCheckTestedTagItem(this, pageRow->tag, true);
        if (_mode == UnitSelection && pageRow->tag)
            row->setText(1, QFileInfo(pageRow->tag->absolutePath()).fileName());
        // The row is entered only if the index was complete before it: 3 entries and now 4 rows
        // match as 3 + 1. Otherwise the next rowOf call rebuilds the index.
        if (_rowOf.size() + 1 == topLevelItemCount())
            _rowOf.insert(pageRow->tag, row);
    }
}

void QZStGraphicalTagContainer::getItems(QList<QZStTestedTag*>& tags, bool checked)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        getItems(tags, static_cast<QZStCheckTestedTagItem*>(topLevelItem(i)), checked);
}

void QZStGraphicalTagContainer::getItems(QList<QZStTestedTag*>& tags, QZStCheckTestedTagItem* row, bool checked)
{
    if (!row)
        return;
    if (row->isOn() == checked)
        tags << row->tag;
    for (int i = 0; i < row->childCount(); ++i)
        getItems(tags, static_cast<QZStCheckTestedTagItem*>(row->child(i)), checked);
}
