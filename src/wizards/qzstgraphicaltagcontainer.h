#ifndef QZSTGRAPHICALTAGCONTAINER_H
#define QZSTGRAPHICALTAGCONTAINER_H

#include "gravik_export.h"
#include "qzstgraphicaltagitem.h"

#include <QHash>
#include <QList>
#include <QTreeWidget>

class QZStCheckTestedTagItem;
class QZStTestedTag;

// The list of the items chosen in the metrics graph: one check row per chosen tag, in the order
// the points were ticked. Its check boxes decide what is chosen.
class GRAVIK_EXPORT QZStGraphicalTagContainer : public QTreeWidget
{
    Q_OBJECT
public:
    explicit QZStGraphicalTagContainer(ComponentSelectionMode mode, QWidget* parent = nullptr,
                                       const char* name = nullptr);

    // The tags of the rows whose check state is `checked`, depth first, each row before its children.
    void getItems(QList<QZStTestedTag*>& tags, bool checked);
    void getItems(QList<QZStTestedTag*>& tags, QZStCheckTestedTagItem* row, bool checked);

    using QTreeWidget::update;

protected slots:
    // A point of the graph ticked (rows added for its items) or unticked (their rows removed).
    void update(bool on, QZStGraphicalTagItem* item);

private:
    // The top-level row of `tag`, through an index of the rows by tag.
    QZStCheckTestedTagItem* rowOf(QZStTestedTag* tag);
    void removeRow(QZStTestedTag* tag);
    ComponentSelectionMode _mode;
    QHash<QZStTestedTag*, QZStCheckTestedTagItem*> _rowOf;
};

#endif
