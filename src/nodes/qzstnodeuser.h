#ifndef QZSTNODEUSER_H
#define QZSTNODEUSER_H

#include "gravik_export.h"
#include "qzstnode.h"

// An external-command node. The build chain always builds it, whatever it last did: its parent
// does not count it when asking whether it must be rebuilt, and a change of settings leaves it
// alone.
class GRAVIK_EXPORT QZStNodeUser : public QZStNode
{
    Q_OBJECT
public:
    QZStNodeUser(const QString& name, QZStData* parent, QZStData* after);
    // Read from its <user> element, which wraps the <node> element.
    QZStNodeUser(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    bool mustRebuilt() override;
    void write(QTextStream& stream, int indent) override;

    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    QStringList vcsItems() override;
    void doubleClickAction() override;
};

#endif
