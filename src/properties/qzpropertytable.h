#ifndef QZPROPERTYTABLE_H
#define QZPROPERTYTABLE_H

#include "gravik_export.h"
#include "qzproperty.h"

#include <QPointer>
#include <QTableWidget>
#include <QTableWidgetItem>

class QZPropertyGroup;

// A Name / Value table of the non-group properties of one group that pass the view mask.
// A value cell opens the property's own editor widget as soon as it becomes current.
class GRAVIK_EXPORT QZPropertyTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit QZPropertyTable(QWidget* parent = nullptr, const char* name = nullptr);

    void setPropertyGroup(QZPropertyGroup* group);
    QZPropertyGroup* propertyGroup() const { return _group; }
    void setMask(uint mask);
    uint mask() const { return _mask; }
    // Rewrites the label and value text of the row showing the property, if any.
    void updateProperty(QZProperty* property);
    // Deletes every row's items and forgets the group; the row count stays.
    void clear();
    QSize sizeHint() const override;

signals:
    void propertyChanged(QZProperty* property);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void update(QZProperty* property);
    void propertyHasChanged(QZProperty* property);

private:
    friend class QZPropertyTableItem;
    friend class QZPropertyTableDelegate;

    QZPropertyGroup* _group = nullptr;
    uint _mask = 0xFFFFFFFFu;
    int _visibleWidth = 0;
    QPointer<QWidget> _editor;
};

// A cell of the property table: the property's label (Name) or its shown value (Value).
// Both cells of a row are drawn bold while the value is set at a level that can be reset.
class GRAVIK_EXPORT QZPropertyTableItem : public QTableWidgetItem
{
public:
    enum Type { Name = 0, Value = 1 };
    enum { Rtti = QTableWidgetItem::UserType + 1 };

    QZPropertyTableItem(QZProperty* property, Type type, QTableWidget* table, const QString& text);

    QZProperty* property() const { return _property; }
    Type itemType() const { return _type; }

    Qt::Alignment alignment() const { return Qt::AlignLeft | Qt::AlignVCenter; }
    bool isBold() const;
    // The property's editor widget (value cells only), a child of the table's viewport.
    QWidget* createEditor();
    // Takes the text back from the editor when editing ends: the property's shown value.
    void setContentFromEditor(QWidget* editor);

    QVariant data(int role) const override;

private:
    QZProperty* _property;
    Type _type;
};

#endif
