#ifndef QZSTUNITTESTINGVIRTUALTESTERDIALOG_H
#define QZSTUNITTESTINGVIRTUALTESTERDIALOG_H

#include "gravik_export.h"

#include <QDialog>
#include <QPointer>

class QTreeWidget;
class QTreeWidgetItem;
class QZRes;
class QZStNodeUnitTestingScript;

// The test selection of a unit-testing script: a Service tree (services and their tests) and a
// Family tree, each entry checked when selected. Every check change is written into the node's
// selections at once, and the node is marked modified and forced to rebuild.
class GRAVIK_EXPORT QZStUnitTestingVirtualTesterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QZStUnitTestingVirtualTesterDialog(QWidget* parent = nullptr);

    // Fills the trees from the node's lists and selections; `result` is the analysis it came from.
    void initialize(QZStNodeUnitTestingScript* node, QZRes* result);
    // True once a selection of the node changed.
    bool changed() const { return _changed; }
    QTreeWidget* serviceTree() const { return _services; }
    QTreeWidget* familyTree() const { return _families; }

private slots:
    void serviceChanged(QTreeWidgetItem* item);
    void familyChanged(QTreeWidgetItem* item);

private:
    void markChanged();

    QPointer<QZStNodeUnitTestingScript> _node;
    QTreeWidget* _services;
    QTreeWidget* _families;
    bool _filling = false;
    bool _changed = false;
};

#endif
