/*
 * Shows parts of a script's analysis as check trees and turns the user's ticks into dotted paths
 * for the owning frame. The base class holds the widgets and the path logic; the subclasses choose
 * the resource list to load and the frame setter to call. User actions read the tree and pass the
 * result to changeVtSelElements(), whereas setSelectedElements() goes the other way and tells the
 * frame nothing. The tree must be filled by initialize() before a selection is shown, since paths
 * are matched against existing items. The service tab also limits single tests to one service.
 */
#include "qzstvirtualtesterqlvtab.h"

#include "qzchecklistitem.h"
#include "qzres.h"
#include "qzstsystemtestingvirtualtesterframe.h"
#include "qzstunittestingvirtualtesterframe.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

#include <functional>

// --- Check tree ---

QRect QZStCheckTree::checkRect(QTreeWidgetItem* item) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = indexFromItem(item);
    option.rect = visualRect(index);
    // Without this feature flag the style reserves no room for a check box and the rectangle would
    // have no size.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.index = index;
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

void QZStCheckTree::keyPressEvent(QKeyEvent* event)
{
    // The base class toggles the check box on these keys, so it must run first; a receiver of
    // spacePressed() then reads the new state. The item sent is null when the tree has no current
    // item.
    QTreeWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)
        emit spacePressed(currentItem());
}

// --- Check-tree tab ---

QZStVirtualTesterQLVTab::QZStVirtualTesterQLVTab(QWidget* parent, const char* name, Qt::WindowFlags f,
                                                 const QString& description)
    : QWidget(parent, f), _description(description)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // A virtual call from a constructor stays in this class, so an override of createContents() in
    // a subclass would not run here. The description must already be set, as the label is built
    // from it.
    createContents();
}

void QZStVirtualTesterQLVTab::createContents()
{
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(5, 5, 5, 5);
    _layout->addSpacing(5);
    _layout->addSpacing(5);
    _switch = new QCheckBox(tr("Use selection below"), this);
    _layout->addWidget(_switch);
    _layout->addSpacing(5);
    _layout->addWidget(new QLabel(_description, this));
    _layout->addSpacing(5);
    _tree = new QZStCheckTree(this);
    _tree->setColumnCount(1);
    _tree->setHeaderLabels({QString()});
    _tree->header()->hide();
    _tree->setRootIsDecorated(true);
    _tree->setSortingEnabled(false);
    _layout->addWidget(_tree);
    _layout->addSpacing(5);
    auto* box = new QHBoxLayout;
    _all = new QPushButton(tr("Select &all", "Push Button text"), this);
    _none = new QPushButton(tr("Select &none", "Push Button text"), this);
    // Both buttons stay disabled until a selection is shown or the user acts on the tree.
    _all->setEnabled(false);
    _none->setEnabled(false);
    box->addWidget(_all);
    box->addWidget(new QLabel(this));
    box->addWidget(_none);
    _layout->addLayout(box);
    _layout->addSpacing(5);
    // clicked is not emitted by setChecked(), so only the user's own click gets here. The slot is
    // virtual, so the overrides in the family and service tabs are the ones called.
    connect(_switch, &QCheckBox::clicked, this, &QZStVirtualTesterQLVTab::activateSelection);
    // itemClicked comes for a click anywhere on the item, not just on its box, so checkTree() may
    // run with an unchanged selection.
    connect(_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { checkTree(item); });
    connect(_tree, &QZStCheckTree::spacePressed, this, &QZStVirtualTesterQLVTab::checkTree);
    connect(_all, &QPushButton::clicked, this, &QZStVirtualTesterQLVTab::checkAll);
    connect(_none, &QPushButton::clicked, this, &QZStVirtualTesterQLVTab::checkNone);
}

// Items are appended to the tree, so filling it twice would show each element twice. Without an
// analysis the tree stays empty, but the frame is still kept.
void QZStVirtualTesterQLVTab::initialize(QZStSystemTestingVirtualTesterFrame* frame)
{
    if (frame && frame->analysis())
        fromResources(frame->analysis());
    _systemFrame = frame;
}

void QZStVirtualTesterQLVTab::initialize(QZStUnitTestingVirtualTesterFrame* frame)
{
    if (frame && frame->analysis())
        fromResources(frame->analysis());
    _unitFrame = frame;
}

// Looks only at the direct entries of the group and takes the first one with the tag. The callers
// add nothing to the tree when the result is null.
QZResList* QZStVirtualTesterQLVTab::analysisList(QZRes* analysis, const char* name)
{
    QZRes* group = analysis ? analysis->search("ZSG_FILE") : nullptr;
    if (!group || !group->toResGroup())
        return nullptr;
    for (QZRes* entry = group->toResGroup()->child(); entry; entry = entry->next())
        if (entry->isTag(name))
            return entry->toResList();
    return nullptr;
}

namespace {

// The strings of `list` as new items under `parent` (a tree or an item), in order; a list after
// a string holds that item's children.
template <typename Parent>
void addCheckItems(Parent* parent, QZResList* list)
{
    // The string item added last at this level, which owns a list that follows it. The sequence
    // S1, (A, B), S2 gives S1 with the children A and B, then S2. A list that comes before any
    // string has no owner and is skipped.
    QZCheckListItem* last = nullptr;
    for (QZRes* item = list ? list->child() : nullptr; item; item = item->next()) {
        if (QZResString* s = item->toResString())
            last = new QZCheckListItem(parent, s->value());
        else if (QZResList* sub = item->toResList(); sub && last)
            addCheckItems(static_cast<QTreeWidgetItem*>(last), sub);
    }
}

} // namespace

void QZStVirtualTesterQLVTab::addItems(QTreeWidget* tree, QZResList* list)
{
    addCheckItems(tree, list);
}

void QZStVirtualTesterQLVTab::addItems(QZCheckListItem* parent, QZResList* list)
{
    addCheckItems(static_cast<QTreeWidgetItem*>(parent), list);
}

// Walks the tree from the top and stops at each checked item, since that item stands for all below
// it. With S1 unchecked, S1.A checked and S1.B unchecked above a checked S1.B.x, the result is
// S1.A and S1.B.x. A partly checked item counts as not checked and is searched further.
QStringList QZStVirtualTesterQLVTab::getSelectedElements()
{
    _selection.clear();
    // A std::function held by reference lets the lambda call itself for the deeper levels.
    std::function<void(QTreeWidgetItem*, const QString&)> visit = [&](QTreeWidgetItem* item, const QString& prefix) {
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* child = item->child(i);
            const QString path = prefix + QLatin1Char('.') + child->text(0);
            if (child->checkState(0) == Qt::Checked)
                _selection << path;
            else
                visit(child, path);
        }
    };
    for (int i = 0; i < _tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = _tree->topLevelItem(i);
        if (top->checkState(0) == Qt::Checked)
            _selection << top->text(0);
        else
            visit(top, top->text(0));
    }
    return _selection;
}

void QZStVirtualTesterQLVTab::setSelectedElements(const QStringList& paths)
{
    for (int i = 0; i < _tree->topLevelItemCount(); ++i) {
        // The cast relies on the tree being filled through addItems(), which creates only
        // QZCheckListItem objects.
        auto* top = static_cast<QZCheckListItem*>(_tree->topLevelItem(i));
        // An unchecked top item can still have checked descendants, so its children are reset as
        // well.
        if (top->isOn())
            top->setOn(false);
        else
            top->setChildState(false);
    }
    for (const QString& path : paths)
        selectElement(path, _tree->topLevelItem(0));
    if (_tree->topLevelItemCount() == 0)
        return;
    // The hook may uncheck or disable items, so the buttons are worked out only after it has run.
    selectionShown();
    updateButtons(_tree->topLevelItem(0));
}

// Takes one path component per call. For S1.A the dot is at 2, so the head is S1 and the rest, A,
// is searched among the children of S1. The last component checks the item; a name that is not
// found leaves the tree as it was.
void QZStVirtualTesterQLVTab::selectElement(const QString& path, QTreeWidgetItem* first)
{
    if (path.isEmpty() || !first)
        return;
    const int dot = path.indexOf(QLatin1Char('.'));
    const QString head = dot < 0 ? path : path.left(dot);
    QTreeWidgetItem* parent = first->parent();
    const int count = parent ? parent->childCount() : first->treeWidget()->topLevelItemCount();
    // The search begins at the given item, so siblings before it are not considered.
    const int start = parent ? parent->indexOfChild(first) : first->treeWidget()->indexOfTopLevelItem(first);
    for (int i = start; i < count; ++i) {
        QTreeWidgetItem* item = parent ? parent->child(i) : first->treeWidget()->topLevelItem(i);
        if (item->text(0) != head)
            continue;
        if (dot < 0)
            item->setCheckState(0, Qt::Checked);
        else if (item->childCount() > 0)
            selectElement(path.mid(dot + 1), item->child(0));
        return;
    }
}

// Stops at the first descendant that differs. A partly checked one matches neither state, and an
// item without children gives true.
bool QZStVirtualTesterQLVTab::checkChild(QTreeWidgetItem* item, bool state)
{
    const Qt::CheckState wanted = state ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (child->checkState(0) != wanted || !checkChild(child, state))
            return false;
    }
    return true;
}

void QZStVirtualTesterQLVTab::checkTree(QTreeWidgetItem* item)
{
    // The frame is told first because the service tab unchecks other services during this call;
    // the buttons must reflect the tree after that.
    changeVtSelElements(getSelectedElements());
    updateButtons(item);
}

// The state of one item settles half of the question. If it is checked, something is selected and
// only the "all" test is needed; if it is not, the selection cannot be complete and only the "any"
// test is needed. A null item is handled like an unchecked one.
void QZStVirtualTesterQLVTab::updateButtons(QTreeWidgetItem* item)
{
    if (item && item->checkState(0) == Qt::Checked) {
        bool all = true;
        for (int i = 0; i < _tree->topLevelItemCount() && all; ++i) {
            QTreeWidgetItem* top = _tree->topLevelItem(i);
            all = top->checkState(0) == Qt::Checked && checkChild(top, true);
        }
        _all->setEnabled(!all);
        _none->setEnabled(true);
        return;
    }
    bool any = false;
    for (QTreeWidgetItemIterator it(_tree); *it && !any; ++it)
        any = (*it)->checkState(0) == Qt::Checked;
    _all->setEnabled(true);
    _none->setEnabled(any);
}

// The outcome is known beforehand, so the buttons are set without scanning the tree. Items already
// on get only their children checked.
void QZStVirtualTesterQLVTab::checkAll()
{
    _none->setEnabled(true);
    _all->setEnabled(false);
    for (int i = 0; i < _tree->topLevelItemCount(); ++i) {
        auto* top = static_cast<QZCheckListItem*>(_tree->topLevelItem(i));
        if (top->isOn())
            top->setChildState(true);
        else
            top->setOn(true);
    }
    changeVtSelElements(getSelectedElements());
}

void QZStVirtualTesterQLVTab::checkNone()
{
    _all->setEnabled(true);
    _none->setEnabled(false);
    for (int i = 0; i < _tree->topLevelItemCount(); ++i) {
        auto* top = static_cast<QZCheckListItem*>(_tree->topLevelItem(i));
        if (top->isOn())
            top->setOn(false);
        else
            top->setChildState(false);
    }
    // In the service tab this empty selection also lifts the greying, because no service is chosen
    // and no parent is checked.
    changeVtSelElements(getSelectedElements());
}

void QZStVirtualTesterQLVTab::activateSelection()
{
    _tree->setEnabled(_switch->isChecked());
}

void QZStVirtualTesterQLVTab::setUseVtSelection(bool on)
{
    // setChecked() does not trigger activateSelection(), so the tree has to be enabled or disabled
    // here.
    _switch->setChecked(on);
    _tree->setEnabled(_switch->isChecked());
}

bool QZStVirtualTesterQLVTab::useVtSelection() const
{
    return _switch->isChecked();
}

// Starts at the parent and climbs two more levels, so it works only once the tab sits in the
// frame's tab widget. The cast gives null for a frame of the other kind, which lets the family tab
// try both.
QZStSystemTestingVirtualTesterFrame* QZStVirtualTesterQLVTab::systemFrameAncestor() const
{
    QWidget* w = parentWidget();
    for (int i = 0; i < 2 && w; ++i)
        w = w->parentWidget();
    return qobject_cast<QZStSystemTestingVirtualTesterFrame*>(w);
}

QZStUnitTestingVirtualTesterFrame* QZStVirtualTesterQLVTab::unitFrameAncestor() const
{
    QWidget* w = parentWidget();
    for (int i = 0; i < 2 && w; ++i)
        w = w->parentWidget();
    return qobject_cast<QZStUnitTestingVirtualTesterFrame*>(w);
}

// --- Scenarios ---

QZStVirtualTesterScenarioTab::QZStVirtualTesterScenarioTab(QWidget* parent, const char* name, Qt::WindowFlags f)
    : QZStVirtualTesterQLVTab(parent, name, f,
                              tr("Scenarios implemented by the driver: ", "Tab Page Title"))
{
}

void QZStVirtualTesterScenarioTab::fromResources(QZRes* analysis)
{
    if (QZResList* list = analysisList(analysis, "SCENARIO_TREE"))
        addItems(tree(), list);
}

// Without a system-testing frame above the tab, the selection stays in the tree and nobody is
// told.
void QZStVirtualTesterScenarioTab::changeVtSelElements(const QStringList& sel)
{
    if (QZStSystemTestingVirtualTesterFrame* frame = systemFrameAncestor())
        frame->setSelectedScenarios(sel);
}

// --- Families ---

QZStVirtualTesterFamilyTab::QZStVirtualTesterFamilyTab(QWidget* parent, const char* name, Qt::WindowFlags f)
    : QZStVirtualTesterQLVTab(parent, name, f,
                              tr("Families implemeted by the driver: ", "Tab Page Title"))
{
}

void QZStVirtualTesterFamilyTab::fromResources(QZRes* analysis)
{
    if (QZResList* list = analysisList(analysis, "FAMILY_LIST"))
        addItems(tree(), list);
}

void QZStVirtualTesterFamilyTab::changeVtSelElements(const QStringList& sel)
{
    // The frame is found through the widget parents, so this does not depend on initialize().
    if (QZStSystemTestingVirtualTesterFrame* frame = systemFrameAncestor())
        frame->setSelectedFamilies(sel);
    else if (QZStUnitTestingVirtualTesterFrame* frame = unitFrameAncestor())
        frame->setSelectedFamilies(sel);
}

void QZStVirtualTesterFamilyTab::activateSelection()
{
    // The base call comes first and sets the tree. The frame is told only if initialize() was
    // given a unit-testing frame.
    QZStVirtualTesterQLVTab::activateSelection();
    if (_unitFrame)
        _unitFrame->setUseVTFamilySelection(useVtSelection());
}

// --- Services ---

QZStVirtualTesterServiceTab::QZStVirtualTesterServiceTab(QWidget* parent, const char* name, Qt::WindowFlags f)
    : QZStVirtualTesterQLVTab(parent, name, f,
                              tr("Select the services/tests you want to include: ", "Tab Page Title"))
{
}

void QZStVirtualTesterServiceTab::fromResources(QZRes* analysis)
{
    if (QZResList* list = analysisList(analysis, "SERVICE_TREE"))
        addItems(tree(), list);
}

// The first path with a dot decides the service. From S1, S2.A and S3.B the service is S2 and only
// S2.A is kept, even though S1 comes earlier. If no path has a dot, whole services are selected
// and several may stay checked.
void QZStVirtualTesterServiceTab::restrictToOneService(const QStringList& sel)
{
    QString service;
    for (const QString& path : sel) {
        const int dot = path.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            service = path.left(dot);
            break;
        }
    }
    QStringList subset;
    for (const QString& path : sel)
        if (service.isEmpty() || path == service || path.section(QLatin1Char('.'), 0, 0) == service)
            subset << path;
    selectOneTest(service.isEmpty() ? sel : subset, service);
}

void QZStVirtualTesterServiceTab::changeVtSelElements(const QStringList& sel)
{
    restrictToOneService(sel);
    // The frame keeps what the tree now shows: the other services were just unchecked.
    if (QZStUnitTestingVirtualTesterFrame* frame = unitFrameAncestor())
        frame->setSelectedServices(getSelectedElements());
}

void QZStVirtualTesterServiceTab::selectionShown()
{
    // Reads the tree again instead of using the requested paths, so a path that matched no item
    // cannot decide the service. The frame is not told.
    restrictToOneService(getSelectedElements());
}

void QZStVirtualTesterServiceTab::selectOneTest(const QStringList& list, const QString& service)
{
    // Parents are visited before their children, because the greying below reads the parent's
    // check state, which must be final by then. Unlisted items inside the chosen service keep the
    // state they have.
    std::function<void(QTreeWidgetItem*, const QString&, const QString&)> visit =
        [&](QTreeWidgetItem* item, const QString& path, const QString& top) {
            if (list.contains(path)) {
                item->setDisabled(false);
                item->setCheckState(0, Qt::Checked);
            } else if (service.isEmpty()) {
                QTreeWidgetItem* parent = item->parent();
                // Below a checked parent a separate choice has no meaning, as the parent already
                // stands for its subtree; elsewhere the item becomes available again.
                item->setDisabled(parent && parent->checkState(0) == Qt::Checked);
            } else if (top != service) {
                item->setCheckState(0, Qt::Unchecked);
                item->setDisabled(true);
            }
            for (int i = 0; i < item->childCount(); ++i)
                visit(item->child(i), path + QLatin1Char('.') + item->child(i)->text(0), top);
        };
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree()->topLevelItem(i);
        visit(top, top->text(0), top->text(0));
    }
}

void QZStVirtualTesterServiceTab::activateSelection()
{
    QZStVirtualTesterQLVTab::activateSelection();
    if (_unitFrame)
        _unitFrame->setUseVTSelection(useVtSelection());
}
