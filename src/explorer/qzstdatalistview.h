#ifndef QZSTDATALISTVIEW_H
#define QZSTDATALISTVIEW_H

#include "gravik_export.h"
#include "qzlistview.h"

#include <QPointer>
#include <QRegularExpression>

class QMimeData;
class QZStData;
class QZStDataListViewItem;
class QZStDataProperty;

// The tree of project objects. Menus, double clicks, the clipboard, undo, drags and drops and the
// property panel go to the objects themselves.
class GRAVIK_EXPORT QZStDataListView : public QZListView
{
    Q_OBJECT
public:
    explicit QZStDataListView(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags f = {});
    ~QZStDataListView() override;

    // The object of the selected row when it is a data row, else null.
    QZStData* selectedData() const;

    virtual void cut();
    virtual void copy();
    virtual void paste();
    virtual void del();
    virtual void undo();
    virtual void redo();
    virtual void buildTree();

    // The one property panel of the library, created and handed to the host when there is none.
    static QZStDataProperty* propertyDialog();
    // Empties, closes and deletes the property panel, when there is one.
    static void closeProperties();

public slots:
    virtual void viewPopupMenu(QTreeWidgetItem* item, const QPoint& point, int column);
    void executeItem(QTreeWidgetItem* item);

private slots:
    void selectChanged(QTreeWidgetItem* item);
    void itemOpened(QTreeWidgetItem* item);
    void itemClosed(QTreeWidgetItem* item);

protected:
    // A double click toggles an expandable row once more after executeItem: the branch ends as it was.
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    static QZStDataListViewItem* dataItem(QTreeWidgetItem* item);
};

#endif
