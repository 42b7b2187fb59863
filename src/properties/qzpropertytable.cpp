/*
 * Shows the properties of one group as rows of name and value and lets the value be edited in
 * place. setPropertyGroup() builds the rows, leaving out nested groups and properties that fail
 * the mask. The delegate asks the cell's item for an editor, which the property itself makes. A
 * change comes back through propertyHasChanged(), which refreshes dependent rows and emits
 * propertyChanged(), and that signal repaints the current name cell.
 */
#include "qzpropertytable.h"

#include "qzproperty.h"
#include "qzpropertywidget.h"

#include <QHeaderView>
#include <QResizeEvent>
#include <QStyledItemDelegate>

// Opens the property's own editor in a value cell; the editor writes the property itself.
class QZPropertyTableDelegate : public QStyledItemDelegate
{
public:
    explicit QZPropertyTableDelegate(QZPropertyTable* table) : QStyledItemDelegate(table), _table(table) {}

    // The parent offered by the view is not used; the item makes the editor on the table's
    // viewport. The result is kept in the table so that clear() can close an open editor.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* item = dynamic_cast<QZPropertyTableItem*>(_table->item(index.row(), index.column()));
        QWidget* editor = item ? item->createEditor() : nullptr;
        _table->_editor = editor;
        return editor;
    }
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (auto* item = dynamic_cast<QZPropertyTableItem*>(_table->item(index.row(), index.column())))
            item->setContentFromEditor(editor);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(option.rect);
    }

private:
    QZPropertyTable* _table;
};

QZPropertyTableItem::QZPropertyTableItem(QZProperty* property, Type type, QTableWidget*, const QString& text)
    : QTableWidgetItem(text, Rtti), _property(property), _type(type)
{
    // A read-only or missing property leaves the flags empty, which disables the cell. Otherwise
    // both cells are enabled and the value cell alone is editable.
    const bool enabled = property && !property->isReadOnly();
    Qt::ItemFlags f;
    if (enabled) {
        f |= Qt::ItemIsEnabled;
        if (type == Value)
            f |= Qt::ItemIsEditable;
    }
    setFlags(f);
}

bool QZPropertyTableItem::isBold() const
{
    return _property && _property->isOverriden() && _property->isResetable();
}

QVariant QZPropertyTableItem::data(int role) const
{
    // The font is worked out at each request, so the bold face follows the property's state with a
    // repaint and no change to the item.
    if (role == Qt::FontRole) {
        QFont f = tableWidget() ? tableWidget()->font() : QFont();
        if (isBold())
            f.setWeight(QFont::Bold);
        return f;
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment());
    return QTableWidgetItem::data(role);
}

QWidget* QZPropertyTableItem::createEditor()
{
    auto* table = qobject_cast<QZPropertyTable*>(tableWidget());
    if (_type != Value || !_property || _property->isReadOnly() || !table)
        return nullptr;
    // An editor that is not a QZPropertyWidget is still returned, but it is not connected and so
    // announces no change to the table.
    QWidget* w = _property->createEditor(table->viewport());
    if (auto* pw = qobject_cast<QZPropertyWidget*>(w))
        QObject::connect(pw, &QZPropertyWidget::modified, table, &QZPropertyTable::propertyHasChanged);
    return w;
}

// The editor is ignored because the property already holds the new value; the cell just takes over
// its display text.
void QZPropertyTableItem::setContentFromEditor(QWidget*)
{
    if (_type == Value && _property)
        setText(_property->displayValue());
}

QZPropertyTable::QZPropertyTable(QWidget* parent, const char* name) : QTableWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    verticalHeader()->hide();
    // The header is hidden while its columns and names come, so that it is measured once, with
    // its names.
    horizontalHeader()->hide();
    setColumnCount(2);
    setHorizontalHeaderLabels({tr("Name"), tr("Value")});
    _visibleWidth = viewport()->width();
    setColumnWidth(0, int(_visibleWidth * 0.4));
    setColumnWidth(1, int(_visibleWidth * 0.6));
    // The value column follows the table's width (resizeEvent), not the user's drag.
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->show();
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::EditKeyPressed);
    // Only values are edited; the names keep the view's own delegate.
    setItemDelegateForColumn(1, new QZPropertyTableDelegate(this));
    connect(this, &QZPropertyTable::propertyChanged, this, &QZPropertyTable::update);
}

void QZPropertyTable::clear()
{
    // The editor is closed while the items still exist, because clearContents() deletes them. Row
    // count and mask stay as they are.
    if (_editor)
        closeEditor(_editor, QAbstractItemDelegate::NoHint);
    clearContents();
    _group = nullptr;
}

void QZPropertyTable::setPropertyGroup(QZPropertyGroup* group)
{
    clear();
    _group = group;
    if (!group)
        return;
    // Counted first because setItem() needs its row to exist; the table is then sized once.
    int rows = 0;
    for (const QZProperty* p : group->children()) {
        if (!p->isGroup() && p->passes(_mask))
            ++rows;
    }
    setRowCount(rows);
    int r = 0;
    for (QZProperty* p : group->children()) {
        if (p->isGroup() || !p->passes(_mask))
            continue;
        setItem(r, 0, new QZPropertyTableItem(p, QZPropertyTableItem::Name, this, p->label()));
        setItem(r, 1, new QZPropertyTableItem(p, QZPropertyTableItem::Value, this, p->displayValue()));
        ++r;
    }
    // The CurrentChanged trigger opens an editor on an editable cell that becomes current, so the
    // name column is chosen, whose cells are not editable.
    setCurrentCell(0, 0);
}

void QZPropertyTable::setMask(uint mask)
{
    _mask = mask;
    // clear() sets _group to null, but the pointer was passed by value and is stored again
    // afterwards.
    setPropertyGroup(_group);
}

void QZPropertyTable::updateProperty(QZProperty* property)
{
    if (!_group || !property)
        return;
    // r counts rows by the same test as setPropertyGroup(). The two must stay alike, or the text
    // lands in another property's row.
    int r = 0;
    for (QZProperty* p : _group->children()) {
        if (p->isGroup() || !p->passes(_mask))
            continue;
        if (p == property) {
            if (QTableWidgetItem* name = item(r, 0))
                name->setText(p->label());
            if (QTableWidgetItem* value = item(r, 1))
                value->setText(p->displayValue());
            return;
        }
        ++r;
    }
}

QSize QZPropertyTable::sizeHint() const
{
    return QSize(-1, 100);
}

void QZPropertyTable::resizeEvent(QResizeEvent* event)
{
    const int before = _visibleWidth;
    QTableWidget::resizeEvent(event);
    _visibleWidth = viewport()->width();
    const int d = _visibleWidth - before;
    // Half of the change goes to each column: from 200 to 220, widths 80 and 120 become 90 and
    // 130. When the table shrinks, a column of 50 or less keeps its width.
    for (int c = 0; c < 2; ++c) {
        const int w = columnWidth(c);
        if (d >= 0 || w > 50)
            setColumnWidth(c, int(w + d * 0.5));
    }
}

void QZPropertyTable::update(QZProperty*)
{
    if (QTableWidgetItem* name = item(currentRow(), 0))
        viewport()->update(visualItemRect(name));
}

void QZPropertyTable::propertyHasChanged(QZProperty* property)
{
    // Refreshes the rows that depend directly on the changed property and does not follow
    // dependencies further. The signal goes out last, so its receivers find these texts up to
    // date.
    for (int r = 0; r < rowCount(); ++r) {
        auto* value = dynamic_cast<QZPropertyTableItem*>(item(r, 1));
        if (value && value->property() && value->property()->dependsOn() == property)
            value->setText(value->property()->displayValue());
    }
    emit propertyChanged(property);
}
