#ifndef QZCHECKLISTITEM_H
#define QZCHECKLISTITEM_H

#include "gravik_export.h"

#include <QTreeWidgetItem>

// A check-box tree item whose state rules its subtree: checking it checks and locks (disables)
// every descendant, unchecking it unchecks and frees them. The item itself stays enabled.
class GRAVIK_EXPORT QZCheckListItem : public QTreeWidgetItem
{
public:
    QZCheckListItem(QTreeWidget* parent, const QString& text);
    QZCheckListItem(QTreeWidgetItem* parent, const QString& text);

    bool isOn() const { return checkState(0) == Qt::Checked; }
    void setOn(bool on) { setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
    // Imposes on on the subtree below the item, without touching the item itself.
    void setChildState(bool on);

    // Every change of the check state, by the user or the program, comes through here.
    void setData(int column, int role, const QVariant& value) override;

protected:
    // Called after the check state changed.
    virtual void stateChange(bool on);
};

#endif
