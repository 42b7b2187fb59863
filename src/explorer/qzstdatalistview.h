#ifndef QZSTDATALISTVIEW_H
#define QZSTDATALISTVIEW_H

#include "gravik_export.h"
#include "qzlistview.h"

#include <QPointer>
#include <QRegularExpression>

class QDrag;
class QMimeData;
class QZListViewItem;
class QZStData;
class QZStDataListListViewItem;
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

    // Searches by name. A null text runs the find dialog; any other text (an empty one too)
    // becomes the pattern of the last expression and is searched once, without the dialog.
    virtual void find(const QString& text = QString());
    // Walks the rows in pre-order from `start` to the end of the tree, searching the objects of
    // closed branches and opening only the path to a match. Null when nothing matches.
    virtual QTreeWidgetItem* findDialogSearch(QTreeWidgetItem* start, const QRegularExpression& re,
                                              bool includeStart);
    // The first object of the sibling chain from `data`, or below one of them, whose name matches.
    QZStData* findData(QZStData* data, const QRegularExpression& re);
    // The data row that shows `data` in the sibling chain from `item` and below it, or null.
    QTreeWidgetItem* searchBranch(QTreeWidgetItem* item, QZStData* data);
    // The number of matches of `re` in `text`; 0 for an invalid expression.
    static int contains(const QString& text, const QRegularExpression& re);
    QRegularExpression lastExpression() const { return _lastExpression; }

    // The drag of the selected object (a copy when Control was held at the last press), or null
    // without a selected object or when the object gives no drag data. The view owns it.
    virtual QDrag* dragObject();
    // The image of `item` for a drag, with the forbidden sign over it when the drop is not allowed.
    virtual QPixmap dragObjectPixmap(QTreeWidgetItem* item, bool allowed);

    // The one property panel of the library, created and handed to the host when there is none.
    static QZStDataProperty* propertyDialog();
    // Empties, closes and deletes the property panel, when there is one.
    static void closeProperties();

public slots:
    virtual void viewPopupMenu(QTreeWidgetItem* item, const QPoint& point, int column);
    void executeItem(QTreeWidgetItem* item);

protected slots:
    void findDialogSearch(const QRegularExpression& re);

private slots:
    void selectChanged(QTreeWidgetItem* item);
    void itemOpened(QTreeWidgetItem* item);
    void itemClosed(QTreeWidgetItem* item);

protected:
    // A double click toggles an expandable row once more after executeItem: the branch ends as it was.
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    static QZStDataListViewItem* dataItem(QTreeWidgetItem* item);
    // The row as a list folder (type 1002), or null.
    static QZStDataListListViewItem* folderItem(QTreeWidgetItem* item);

private:
    QTreeWidgetItem* nextInPreorder(QTreeWidgetItem* item) const;
    QTreeWidgetItem* nextSiblingOf(QTreeWidgetItem* item) const;

    QRegularExpression _lastExpression;
    // Rows can go while a search waits for the next request: the last match is guarded.
    QPointer<QZListViewItem> _lastMatch;
    // The drag in progress and its row; the row is guarded, as branches change during a drag.
    QPointer<QDrag> _drag;
    QPointer<QZStDataListViewItem> _dragItem;
    bool _copy = false;
};

#endif
