/*
 * Builds tree rows, plain or with a check box, from tested tags. Text, tooltip and icon are copied
 * from the tag once, in the constructors, so a later change to the tag does not reach its row.
 * Child rows appear only when buildChilds() is called, which walks the tag tree recursively.
 */
#include "qzsttestedtagitem.h"

#include "qzsttestedtag.h"

#include <QIcon>

namespace {

void showTag(QTreeWidgetItem* item, QZStTestedTag* tag)
{
    if (!tag)
        return;
    item->setText(0, tag->displayName());
    // A list too narrow for a long signature still tells it whole.
    item->setToolTip(0, tag->displayName());
    const QPixmap icon = tag->icon();
    if (!icon.isNull())
        item->setIcon(0, QIcon(icon));
}

void markExpandable(QTreeWidgetItem* item, QZStTestedTag* tag)
{
    // The policy follows the tag and not the child rows, so a row can show its expander before
    // buildChilds() has run.
    item->setChildIndicatorPolicy(tag && tag->firstChild() ? QTreeWidgetItem::ShowIndicator
                                                           : QTreeWidgetItem::DontShowIndicator);
}

} // namespace

QZStTestedTagItem::QZStTestedTagItem(QTreeWidget* view, QZStTestedTag* tag) : QTreeWidgetItem(view), tag(tag)
{
    init();
}

QZStTestedTagItem::QZStTestedTagItem(QTreeWidgetItem* parent, QZStTestedTag* tag)
    : QTreeWidgetItem(parent), tag(tag)
{
    init();
}

void QZStTestedTagItem::init()
{
    showTag(this, tag);
}

QZStCheckTestedTagItem::QZStCheckTestedTagItem(QTreeWidget* view, QZStTestedTag* tag, bool on)
    : QTreeWidgetItem(view), tag(tag)
{
    init(on);
}

QZStCheckTestedTagItem::QZStCheckTestedTagItem(QTreeWidgetItem* parent, QZStTestedTag* tag, bool on)
    : QTreeWidgetItem(parent), tag(tag)
{
    init(on);
}

void QZStCheckTestedTagItem::init(bool on)
{
    // With auto-tristate Qt would work out a parent's check from its children and pass a parent's
    // change down to them. Clearing it leaves each row its own state.
    setFlags((flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
    showTag(this, tag);
    setOn(on);
}

void QZStCheckTestedTagItem::setOpen(bool open)
{
    markExpandable(this, tag);
    // A row without children stays closed, so it shows no expansion later.
    setExpanded(open && tag && tag->firstChild());
}

bool QZStCheckTestedTagItem::isUnitUnderTest()
{
    return true;
}

void QZStCheckTestedTagItem::buildChilds(bool on)
{
    if (!tag)
        return;
    for (QZStData* child = tag->firstChild(); child; child = child->nextSibling()) {
        auto* tested = qobject_cast<QZStTestedTag*>(child);
        if (!tested || !tested->isInstrumentable())
            continue;
        // The parent passed to the constructor inserts the row and owns it.
        auto* item = new QZStCheckTestedTagItem(this, tested, on);
        markExpandable(item, tested);
        item->buildChilds(on);
    }
}
