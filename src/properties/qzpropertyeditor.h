#ifndef QZPROPERTYEDITOR_H
#define QZPROPERTYEDITOR_H

#include "gravik_export.h"
#include "qzproperty.h"

#include <QTreeWidgetItem>
#include <QWidget>

class QLabel;
class QSplitter;
class QTreeWidget;
class QZPropertyGroup;
class QZPropertyTable;

// A tree item for one property group; its label is drawn bold while any property below it is
// overridden.
class GRAVIK_EXPORT QZPropertyEditorListViewItem : public QTreeWidgetItem
{
public:
    enum { Rtti = 2000 };

    QZPropertyEditorListViewItem(QZPropertyGroup* group, QTreeWidget* parent);
    QZPropertyEditorListViewItem(QZPropertyGroup* group, QTreeWidgetItem* parent);
    QZPropertyEditorListViewItem(QZPropertyGroup* group, QTreeWidgetItem* parent, QTreeWidgetItem* after);

    QZPropertyGroup* propertyGroup() const { return _group; }
    // Expands or collapses the item and shows the matching folder pixmap.
    void setOpen(bool open);
    void updatePixmap();
    int rtti() const { return type(); }

    QVariant data(int column, int role) const override;

private:
    void init(QZPropertyGroup* group);

    QZPropertyGroup* _group = nullptr;
    // The opened pixmap is shown (else the closed one, or none without sub-groups).
    bool _openPixmap = false;
};

// A tree of the sub-groups of a root group (optional), the property table of the group
// selected in it, and the help text of the current row.
class GRAVIK_EXPORT QZPropertyEditor : public QWidget
{
    Q_OBJECT
public:
    explicit QZPropertyEditor(bool withTree, QWidget* parent = nullptr, const char* name = nullptr);

    void setPropertyGroup(QZPropertyGroup* group);
    QZPropertyGroup* propertyGroup() const { return _group; }
    void setMask(uint mask);
    uint mask() const { return _mask; }
    void updateProperty(QZProperty* property);
    void clear();
    // The label of the group the table shows; null when it shows none.
    QString editingPropertyGroup() const;
    // Selects the tree item of the group with that exact label, opening its ancestors.
    void setEditingPropertyGroup(const QString& label);

    QZPropertyTable* table() const { return _table; }
    QLabel* label() const { return _label; }
    QTreeWidget* tree() const { return _tree; }
    QSplitter* splitter() const { return _splitter; }

signals:
    void propertyChanged(QZProperty* property);

private slots:
    void showLabel(int row, int col);
    void activeGroup(QTreeWidgetItem* item);
    void openGroup(QTreeWidgetItem* item);
    void modified(QZProperty* property);

private:
    void initListView(QZPropertyGroup* group, QTreeWidgetItem* parentItem);

    QZPropertyTable* _table;
    QLabel* _label;
    QTreeWidget* _tree = nullptr;
    QSplitter* _splitter;
    QZPropertyGroup* _group = nullptr;
    uint _mask = 0xFFFFFFFFu;
};

#endif
