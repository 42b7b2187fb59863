/*
 * Lets one check box speak for several page rows: merging collects their pointers and names, and a
 * toggle is sent on together with the box, so the receiver can walk the collected rows.
 */
#include "qzstgraphicaltagitem.h"

#include "qzsttestedtagitem.h"

#include <QStringList>

QZStGraphicalTagItem::QZStGraphicalTagItem(QZStCheckTestedTagItem* item, QWidget* parent, const char* name)
    : QCheckBox(parent), checkItem(item), itemText(item ? item->text(0) : QString())
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    assocItems << checkItem;
    setToolTip(itemText);
    adjustSize();
    connect(this, &QCheckBox::toggled, this, &QZStGraphicalTagItem::itemToggled);
}

void QZStGraphicalTagItem::addAssoc(QZStGraphicalTagItem* other)
{
    if (!other)
        return;
    // A checked box merged with an unchecked one ends up unchecked. Signals are blocked meanwhile,
    // since a toggle sent from here would make listeners drop the rows of a point nobody unticked.
    if (!isChecked() || !other->isChecked()) {
        const bool blocked = blockSignals(true);
        setChecked(false);
        blockSignals(blocked);
    }
    assocItems << other->checkItem;
    QStringList names;
    for (QZStCheckTestedTagItem* row : assocItems)
        names << (row ? row->text(0) : QString());
    setToolTip(names.join(QLatin1Char('\n')));
}

void QZStGraphicalTagItem::clean()
{
    if (assocItems.size() == 1 && assocItems.first() == checkItem)
        return;
    assocItems.clear();
    assocItems << checkItem;
    setToolTip(itemText);
}

void QZStGraphicalTagItem::itemToggled(bool on)
{
    emit toggled(on, this);
}
