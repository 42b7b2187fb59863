/*
 * Builds the sortable explorer rows and their menu: the constructors differ only in where the row
 * is put in the tree, and the menu's entry shows the sort choice and calls the subclass's
 * sortChildren().
 */
#include "qzstsortablelistviewitem.h"

#include "qzstdata.h"

#include <QAction>
#include <QMenu>

QZStSortableListViewItem::QZStSortableListViewItem(QTreeWidget* view, QString text, int type)
    : QZListViewItem(view, text, type)
{
    init();
}

QZStSortableListViewItem::QZStSortableListViewItem(QTreeWidgetItem* parent, QString text, int type)
    : QZListViewItem(parent, text, type)
{
    init();
}

QZStSortableListViewItem::QZStSortableListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QString text, int type)
    : QZListViewItem(parent, after, text, type)
{
    init();
}

QZStSortableListViewItem::QZStSortableListViewItem(QTreeWidget* view, QTreeWidgetItem* after, QString text, int type)
    : QZListViewItem(view, after, text, type)
{
    init();
}

QMenu* QZStSortableListViewItem::popupMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QAction* sort = menu->addAction(QIcon(QZStData::pixmap(QStringLiteral("sort_asc_xpm"))),
                                    tr("Sort Alphabetically", "Menu Item Text"));
    sort->setCheckable(true);
    sort->setChecked(isAlphabeticallySorted());
    sort->setEnabled(childCount() > 0);
    // setChecked() above emits toggled(), not triggered(), so showing the current choice does not
    // sort; the children are reordered just when the entry is chosen.
    QObject::connect(sort, &QAction::triggered, this, &QZStSortableListViewItem::sortChildren);
    return menu;
}
