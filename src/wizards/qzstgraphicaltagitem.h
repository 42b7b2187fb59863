#ifndef QZSTGRAPHICALTAGITEM_H
#define QZSTGRAPHICALTAGITEM_H

#include "gravik_export.h"

#include <QCheckBox>
#include <QList>
#include <QString>

class QZStCheckTestedTagItem;

// What the component selection page and the metrics graph choose: files or units.
enum ComponentSelectionMode { FileSelection = 0, UnitSelection = 1 };

// One point of the metrics graph: a check box without text standing for a row of the component
// selection page, and for the rows of the boxes merged into it while they overlap.
class GRAVIK_EXPORT QZStGraphicalTagItem : public QCheckBox
{
    Q_OBJECT
public:
    QZStGraphicalTagItem(QZStCheckTestedTagItem* item, QWidget* parent = nullptr, const char* name = nullptr);

    // Takes the row of `other` in; this box stays checked only when both were.
    void addAssoc(QZStGraphicalTagItem* other);
    // Back to standing for its own row alone; the check state stays.
    void clean();

    QZStCheckTestedTagItem* checkItem;
    QString itemText;
    // Not owned: `checkItem` first, then the rows of the merged boxes in merging order.
    QList<QZStCheckTestedTagItem*> assocItems;

signals:
    void toggled(bool on, QZStGraphicalTagItem* item);

protected slots:
    void itemToggled(bool on);
};

#endif
