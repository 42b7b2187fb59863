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

QZStCheckTestedTagItem* QZStGraphicalTagContainer::rowOf(QZStTestedTag* tag) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto* row = static_cast<QZStCheckTestedTagItem*>(topLevelItem(i));
        if (row->tag == tag)
            return row;
    }
    return nullptr;
}

void QZStGraphicalTagContainer::update(bool on, QZStGraphicalTagItem* item)
{
    if (!item)
        return;
    // Rows are found by their tag: two components may bear the same name.
    if (!on) {
        for (QZStCheckTestedTagItem* pageRow : item->assocItems)
            if (pageRow)
                delete rowOf(pageRow->tag);
        return;
    }
    QList<QZStTestedTag*> checkedTags, uncheckedTags;
    getItems(checkedTags, true);
    getItems(uncheckedTags, false);
    for (QZStCheckTestedTagItem* pageRow : item->assocItems) {
        if (!pageRow || checkedTags.contains(pageRow->tag))
            continue;
        if (uncheckedTags.contains(pageRow->tag))
            delete rowOf(pageRow->tag);
        auto* row = new QZStCheckTestedTagItem(this, pageRow->tag, true);
        if (_mode == UnitSelection && pageRow->tag)
            row->setText(1, QFileInfo(pageRow->tag->absolutePath()).fileName());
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
