/*
 * Shows a property group as a tree of its sub-groups beside a table, with the help text of the
 * current row below. Selection in the tree decides what the table holds: a change of it, made by
 * the user or by setCurrentItem(), reaches activeGroup(), which hands the group to the table. An
 * edit comes back through modified(), which repaints tree items and passes the signal on. The mask
 * must be set before the group, because the tree is filtered only while it is built. Groups are
 * borrowed and never deleted here.
 */
#include "qzpropertyeditor.h"

#include "qzproperty.h"
#include "qzpropertytable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

// The Rtti item type is what the editor tests before it casts a QTreeWidgetItem down to this
// class, so each constructor has to pass it.
QZPropertyEditorListViewItem::QZPropertyEditorListViewItem(QZPropertyGroup* group, QTreeWidget* parent)
    : QTreeWidgetItem(parent, Rtti)
{
    init(group);
}

QZPropertyEditorListViewItem::QZPropertyEditorListViewItem(QZPropertyGroup* group, QTreeWidgetItem* parent)
    : QTreeWidgetItem(parent, Rtti)
{
    init(group);
}

QZPropertyEditorListViewItem::QZPropertyEditorListViewItem(QZPropertyGroup* group, QTreeWidgetItem* parent,
                                                           QTreeWidgetItem* after)
    : QTreeWidgetItem(parent, after, Rtti)
{
    init(group);
}

// The label is copied, so a later setLabel() on the group does not reach the item. The closed
// pixmap matches _openPixmap starting as false; updatePixmap() relies on that to skip needless
// changes.
void QZPropertyEditorListViewItem::init(QZPropertyGroup* group)
{
    _group = group;
    if (!group)
        return;
    setText(0, group->label());
    setToolTip(0, group->label());
    if (group->nbGroup())
        setIcon(0, group->closedPixmap());
}

void QZPropertyEditorListViewItem::setOpen(bool open)
{
    setExpanded(open);
    updatePixmap();
}

void QZPropertyEditorListViewItem::updatePixmap()
{
    if (!_group || !_group->nbGroup())
        return;
    // Expanding calls this twice (setOpen and the tree's signal): the icon is set once.
    const bool open = isExpanded();
    if (open == _openPixmap)
        return;
    _openPixmap = open;
    setIcon(0, open ? _group->openedPixmap() : _group->closedPixmap());
}

// The override state is asked for each time the view wants the font, not cached, so a repaint is
// enough to make the label bold or normal again.
QVariant QZPropertyEditorListViewItem::data(int column, int role) const
{
    if (role == Qt::FontRole && column == 0 && _group && _group->isOverriden()) {
        QFont f = treeWidget() ? treeWidget()->font() : QFont();
        f.setWeight(QFont::Bold);
        return f;
    }
    return QTreeWidgetItem::data(column, role);
}

QZPropertyEditor::QZPropertyEditor(bool withTree, QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(_splitter);

    if (withTree) {
        // One column and unsorted, as a tree starts; its header is hidden before it is named,
        // so that the tree does not lay the header out for nothing.
        _tree = new QTreeWidget(_splitter);
        _tree->header()->hide();
        _tree->setHeaderLabels({tr("Content")});
        _tree->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    // The splitter's children join it as they are made, in that order, and are measured then:
    // the pane joins before it holds anything.
    auto* right = new QWidget(_splitter);
    auto* vbox = new QVBoxLayout(right);
    vbox->setContentsMargins(0, 0, 0, 0);
    _table = new QZPropertyTable(right);
    vbox->addWidget(_table);
    auto* labelBox = new QHBoxLayout;
    labelBox->setContentsMargins(5, 5, 5, 5);
    _label = new QLabel(right);
    _label->setMargin(2);
    _label->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The help text is parsed as HTML, so a literal "<" or "&" in whatThis() must be written as an
    // entity.
    _label->setTextFormat(Qt::RichText);
    _label->setWordWrap(true);
    labelBox->addWidget(_label);
    vbox->addLayout(labelBox);
    if (_tree) {
        // The tree keeps its width when the splitter is resized.
        _splitter->setStretchFactor(0, 0);
        _splitter->setStretchFactor(1, 1);
        // An emptied selection leaves the table on the group it already shows.
        connect(_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
            const QList<QTreeWidgetItem*> selected = _tree->selectedItems();
            if (!selected.isEmpty())
                activeGroup(selected.first());
        });
        connect(_tree, &QTreeWidget::itemClicked, this, &QZPropertyEditor::openGroup);
        auto pixmap = [](QTreeWidgetItem* item) {
            if (item && item->type() == QZPropertyEditorListViewItem::Rtti)
                static_cast<QZPropertyEditorListViewItem*>(item)->updatePixmap();
        };
        connect(_tree, &QTreeWidget::itemExpanded, this, pixmap);
        connect(_tree, &QTreeWidget::itemCollapsed, this, pixmap);
    }
    connect(_table, &QZPropertyTable::propertyChanged, this, &QZPropertyEditor::modified);
    connect(_table, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { showLabel(row, col); });
}

void QZPropertyEditor::clear()
{
    _table->clear();
    if (_tree && _tree->topLevelItemCount())
        _tree->clear();
    _group = nullptr;
}

// The group is remembered even when the mask rejects it: propertyGroup() then returns it while the
// tree and table stay cleared.
void QZPropertyEditor::setPropertyGroup(QZPropertyGroup* group)
{
    clear();
    _group = group;
    // The root needs just one bit in common with the mask, whereas sub-groups need all of its
    // bits. With _mask 3, a root of mask 1 is shown, but a sub-group of mask 1 is left out.
    if (!group || !(group->mask() & _mask))
        return;
    if (!_tree) {
        _table->setPropertyGroup(group);
    } else {
        // Built apart from the tree, then given to it at once: one insertion for every group.
        auto* root = new QZPropertyEditorListViewItem(group, static_cast<QTreeWidget*>(nullptr));
        initListView(group, root);
        _tree->addTopLevelItem(root);
        // Must follow addTopLevelItem(): an item outside a tree cannot be expanded.
        root->setOpen(true);
        // Follows the first child at each level, opening items on the way, down to the first group
        // without sub-groups. For a root holding A and B, where A holds A1, A is opened and A1
        // becomes current, which fills the table through activeGroup().
        QTreeWidgetItem* item = root->child(0);
        while (item && item->child(0)) {
            if (item->type() == QZPropertyEditorListViewItem::Rtti)
                static_cast<QZPropertyEditorListViewItem*>(item)->setOpen(true);
            else
                item->setExpanded(true);
            item = item->child(0);
        }
        if (item)
            _tree->setCurrentItem(item);
    }
    _table->setCurrentCell(0, 0);
    // currentCellChanged is not emitted when the current cell stays the same, so the help text is
    // refreshed directly.
    showLabel(0, 0);
}

// Adds one item per sub-group in the order of children(), placing each after the previous one. A
// group that fails the mask is skipped with everything below it, since the recursion never enters
// it.
void QZPropertyEditor::initListView(QZPropertyGroup* group, QTreeWidgetItem* parentItem)
{
    QTreeWidgetItem* previous = nullptr;
    for (QZProperty* p : group->children()) {
        if (!p->isGroup() || !p->passes(_mask))
            continue;
        auto* g = static_cast<QZPropertyGroup*>(p);
        auto* item = previous ? new QZPropertyEditorListViewItem(g, parentItem, previous)
                              : new QZPropertyEditorListViewItem(g, parentItem);
        initListView(g, item);
        previous = item;
    }
}

// An existing tree keeps its items; the new mask applies to it at the next setPropertyGroup().
void QZPropertyEditor::setMask(uint mask)
{
    _mask = mask;
    _table->setMask(mask);
}

void QZPropertyEditor::updateProperty(QZProperty* property)
{
    _table->updateProperty(property);
}

QString QZPropertyEditor::editingPropertyGroup() const
{
    QZPropertyGroup* g = _table->propertyGroup();
    return g ? g->label() : QString();
}

void QZPropertyEditor::setEditingPropertyGroup(const QString& label)
{
    if (!_group || !_tree)
        return;
    // Compares with the labels copied into the items. When several groups share a label, the first
    // one found is taken.
    const QList<QTreeWidgetItem*> found =
        _tree->findItems(label, Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive, 0);
    if (found.isEmpty())
        return;
    QTreeWidgetItem* item = found.first();
    for (QTreeWidgetItem* a = item->parent(); a; a = a->parent()) {
        if (a->type() == QZPropertyEditorListViewItem::Rtti)
            static_cast<QZPropertyEditorListViewItem*>(a)->setOpen(true);
        else
            a->setExpanded(true);
    }
    _tree->setCurrentItem(item);
}

// The property is read from column 1 whichever column is current. A row without such an item, as
// in an empty table or for row -1, clears the text.
void QZPropertyEditor::showLabel(int row, int)
{
    auto* value = dynamic_cast<QZPropertyTableItem*>(_table->item(row, 1));
    if (value && value->property())
        _label->setText(value->property()->whatThis());
    else
        _label->clear();
}

void QZPropertyEditor::activeGroup(QTreeWidgetItem* item)
{
    if (!item || item->type() != QZPropertyEditorListViewItem::Rtti)
        return;
    QZPropertyGroup* g = static_cast<QZPropertyEditorListViewItem*>(item)->propertyGroup();
    if (!g)
        return;
    _table->setPropertyGroup(g);
    _table->setCurrentCell(0, 0);
    showLabel(0, 0);
}

// A click only opens a group, never collapses it; groups without sub-groups are left alone.
void QZPropertyEditor::openGroup(QTreeWidgetItem* item)
{
    if (!item || item->type() != QZPropertyEditorListViewItem::Rtti)
        return;
    auto* i = static_cast<QZPropertyEditorListViewItem*>(item);
    if (i->propertyGroup() && i->propertyGroup()->nbGroup() && !i->isExpanded())
        i->setOpen(true);
}

void QZPropertyEditor::modified(QZProperty* property)
{
    if (_tree) {
        // An edit can change the bold state of the edited group and of its ancestors, so the
        // current item and its parents up to the root are repainted.
        for (QTreeWidgetItem* i = _tree->currentItem(); i; i = i->parent())
            _tree->viewport()->update(_tree->visualItemRect(i));
    }
    emit propertyChanged(property);
}
