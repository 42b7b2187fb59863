#ifndef QZLISTVIEW_H
#define QZLISTVIEW_H

#include "gravik_export.h"

#include <QTreeWidget>

// A tree list whose keys open or close whole branches of the selected item:
// Ctrl+Plus opens the whole branch, Ctrl+Minus closes the item's children,
// Ctrl+Asterisk opens every branch. With nothing selected, keys are ignored.
class GRAVIK_EXPORT QZListView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit QZListView(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags f = {});

    void setOpenRecursive(QTreeWidgetItem* item);
    void collapseChildren(QTreeWidgetItem* item);
    void expandAllNodes();
    // The selected item: the one selected row, or the current row when it is selected.
    QTreeWidgetItem* selectedItem() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void showPopupMenu(QTreeWidgetItem* item, const QPoint& globalPos, int column);
};

#endif
