#ifndef QZSTTESTNODE_H
#define QZSTTESTNODE_H

#include "qzstnode.h"

// The least concrete node: no menus, nothing on a double click.
class QZStTestNode : public QZStNode
{
public:
    QZStTestNode(const QString& name, QZStData* parent, QZStData* after = nullptr)
        : QZStNode(name, QPixmap(), parent, after)
    {
    }
    QZStTestNode(const QDomElement& e, int version, QZStData* parent, QZStData* after = nullptr)
        : QZStNode(e, version, parent, after)
    {
    }
    QZStTestNode(QZRes* res, QZStData* parent, QZStData* after = nullptr) : QZStNode(res, parent, after) {}

    QMenu* popupMenu(QWidget*) override { return nullptr; }
    QMenu* addChildPopupMenu(QWidget*) override { return nullptr; }
    QMenu* addNextPopupMenu(QWidget*) override { return nullptr; }
    QMenu* viewPopupMenu(QWidget*) override { return nullptr; }
    void localActionMenuItems(QMenu*) override {}
    QStringList vcsItems() override { return QStringList(); }
    void doubleClickAction() override {}

    using QZStNode::moveDown;
    using QZStNode::moveUp;
};

#endif
