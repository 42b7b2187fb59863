#ifndef QZSTTESTEDTAGITEM_H
#define QZSTTESTEDTAGITEM_H

#include "gravik_export.h"

#include <QTreeWidgetItem>

class QZStTestedTag;

// A plain row showing a tested tag: its display name and icon in column 0, taken when the row
// is made. The row does not own the tag, which must outlive it.
class GRAVIK_EXPORT QZStTestedTagItem : public QTreeWidgetItem
{
public:
    QZStTestedTagItem(QTreeWidget* view, QZStTestedTag* tag);
    QZStTestedTagItem(QTreeWidgetItem* parent, QZStTestedTag* tag);

    QZStTestedTag* tag;

private:
    void init();
};

// A check-box row showing a tested tag, which can build the rows of the tag's instrumentable
// child tags below itself. The row does not own the tag, which must outlive it.
class GRAVIK_EXPORT QZStCheckTestedTagItem : public QTreeWidgetItem
{
public:
    QZStCheckTestedTagItem(QTreeWidget* view, QZStTestedTag* tag, bool on);
    QZStCheckTestedTagItem(QTreeWidgetItem* parent, QZStTestedTag* tag, bool on);

    // Expandable exactly when the tag has a child, then opened or closed.
    virtual void setOpen(bool open);
    // Whether the row counts as a unit under test: always for this row.
    virtual bool isUnitUnderTest();
    // Rows for the tag's whole subtree of instrumentable tested tags, each checked when `on`;
    // a tag that is no tested tag or not instrumentable is skipped with everything below it.
    virtual void buildChilds(bool on);

    bool isOn() const { return checkState(0) == Qt::Checked; }
    void setOn(bool on) { setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }

    QZStTestedTag* tag;

private:
    void init(bool on);
};

#endif
