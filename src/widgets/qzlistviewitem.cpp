/*
 * Tree rows that sort by lower-cased text in locale order. QTreeWidget sorts through operator<,
 * which looks up the view's sort column and direction and hands them to compare(); that takes this
 * row's text from key(), so a subclass can change the order by overriding either.
 */
#include "qzlistviewitem.h"

#include <QHeaderView>

QZListViewItem::QZListViewItem(QTreeWidget* parent, QString text, int type)
    : QTreeWidgetItem(parent, type)
{
    setText(0, text);
}

QZListViewItem::QZListViewItem(QTreeWidgetItem* parent, QString text, int type)
    : QTreeWidgetItem(parent, type)
{
    setText(0, text);
}

QZListViewItem::QZListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QString text, int type)
    : QTreeWidgetItem(parent, after, type)
{
    setText(0, text);
}

QZListViewItem::QZListViewItem(QTreeWidget* parent, QTreeWidgetItem* after, QString text, int type)
    : QTreeWidgetItem(parent, after, type)
{
    setText(0, text);
}

QString QZListViewItem::key(int column, bool) const
{
    return text(column);
}

int QZListViewItem::compare(const QTreeWidgetItem* other, int column, bool ascending) const
{
    const QString mine = key(column, ascending).toLower();
    // A plain QTreeWidgetItem has no key(), so its column text is used instead.
    const auto* zother = dynamic_cast<const QZListViewItem*>(other);
    const QString theirs = (zother ? zother->key(column, ascending) : other->text(column)).toLower();
    return QString::localeAwareCompare(mine, theirs);
}

bool QZListViewItem::operator<(const QTreeWidgetItem& other) const
{
    const QTreeWidget* view = treeWidget();
    const int column = view ? view->sortColumn() : 0;
    // A row outside any view compares by column 0, ascending.
    const bool ascending = !view || view->header()->sortIndicatorOrder() == Qt::AscendingOrder;
    return compare(&other, column, ascending) < 0;
}
