#ifndef QZSTGRAPHICALTAGSELECTOR_H
#define QZSTGRAPHICALTAGSELECTOR_H

#include "gravik_export.h"
#include "qzstgraphicaltagitem.h"

#include <QSplitter>

class QZStGraphicalTagContainer;
class QZStGraphicalTagView;

// The main pane of the metrics graph dialog: the graph on the left, the list of chosen items on
// the right; ticking a point adds its items to the list.
class GRAVIK_EXPORT QZStGraphicalTagSelector : public QSplitter
{
    Q_OBJECT
public:
    explicit QZStGraphicalTagSelector(ComponentSelectionMode mode, QWidget* parent = nullptr,
                                      const char* name = nullptr);

    // Ticks exactly the points whose items are checked in the list.
    void updateCheckBoxState();

    QZStGraphicalTagView* view;
    QZStGraphicalTagContainer* container;
};

#endif
