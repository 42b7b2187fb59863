#include "qzchecklistitem.h"

QZCheckListItem::QZCheckListItem(QTreeWidget* parent, const QString& text)
    : QTreeWidgetItem(parent)
{
    setText(0, text);
    setFlags(flags() | Qt::ItemIsUserCheckable);
    setCheckState(0, Qt::Unchecked);
}

QZCheckListItem::QZCheckListItem(QTreeWidgetItem* parent, const QString& text)
    : QTreeWidgetItem(parent)
{
    setText(0, text);
    setFlags(flags() | Qt::ItemIsUserCheckable);
    setCheckState(0, Qt::Unchecked);
}

void QZCheckListItem::setData(int column, int role, const QVariant& value)
{
    if (column != 0 || role != Qt::CheckStateRole) {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    const QVariant before = data(0, Qt::CheckStateRole);
    QTreeWidgetItem::setData(column, role, value);
    const QVariant after = data(0, Qt::CheckStateRole);
    if (before.isValid() && before != after)
        stateChange(isOn());
}

void QZCheckListItem::stateChange(bool on)
{
    setChildState(on);
}

void QZCheckListItem::setChildState(bool on)
{
    for (int i = 0; i < childCount(); ++i) {
        QTreeWidgetItem* child = this->child(i);
        auto* zchild = dynamic_cast<QZCheckListItem*>(child);
        const bool childOn = child->checkState(0) == Qt::Checked;
        if (childOn != on)
            child->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);  // a QZCheckListItem recurses
        else if (zchild)
            zchild->setChildState(on);
        if (on && !child->isDisabled())
            child->setDisabled(true);
        else if (!on && child->isDisabled())
            child->setDisabled(false);
    }
}
