#ifndef QZSTNODELINK_H
#define QZSTNODELINK_H

#include "gravik_export.h"
#include "qzstnode.h"

// A link to another node of the project, held by the linked node's quid.
class GRAVIK_EXPORT QZStNodeLink : public QZStNode
{
    Q_OBJECT
public:
    // Named "Link to " and the target's name.
    QZStNodeLink(QZStNode* target, QZStData* parent, QZStData* after);
    // Read from its <link> element: the <node> element, then the linked quid.
    QZStNodeLink(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    unsigned linkedNode() const { return _linkedNode; }
    void write(QTextStream& stream, int indent) override;

    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    QStringList vcsItems() override;
    void doubleClickAction() override;

public slots:
    // The link itself only.
    void del() override;

private:
    unsigned _linkedNode = 0;
};

#endif
