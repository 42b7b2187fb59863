/*
 * Shows a project as a tree of nodes and applies the explorer's commands to it. The build, clean
 * and execute commands go to the selected row's node, to its parent or to the whole project, and
 * do nothing when that target is missing. Selecting a node's row, or clicking its state mark,
 * emits nodeChanged. setProject() is the single place where the tree is built, and a change of
 * preferences runs through it as well. Result rows live in the same tree but have their own
 * classes, so a row's type is checked before it is cast.
 */
#include "qzsttestmanager.h"

#include "qzlogging.h"
#include "qzstnode.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstresultlistviewitem.h"
#include "qzstsettingsdialog.h"
#include "qzsttestmanageritem.h"
#include "qzsttspmanager.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>

// File rows are left out on purpose: they derive straight from QTreeWidgetItem, so casting one to
// QZStResultListViewItem would be invalid. A null item gives false.
static bool isResultRow(const QTreeWidgetItem* item)
{
    return item && (item->type() == QZStResultListViewItem::RTTI || item->type() == QZStViewerResultListViewItem::RTTI);
}

QZStTestManager::QZStTestManager(QWidget* parent)
    : QZStDataListView(parent)
{
    setColumnCount(3);
    setHeaderLabels({tr("Items", "List View Column Name"), tr("Select", "List View Column Name"),
                     tr("Status", "List View Column Name")});
    header()->setMinimumSectionSize(20);
    header()->setSectionResizeMode(1, QHeaderView::Fixed);
    header()->setSectionResizeMode(2, QHeaderView::Fixed);
    header()->resizeSection(1, 20);
    header()->resizeSection(2, 20);
    setSortingEnabled(false);
    // The display order becomes Select, Status, Items, while the logical numbers stay: column 0
    // still means the names wherever a column is passed.
    header()->moveSection(0, 2);
    // The tree stays with the names, now the last displayed column.
    setTreePosition(0);
    header()->setStretchLastSection(true);
    header()->hide();
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) { selectChanged(current); });
    // Must stay connected before the other itemCollapsed handler below, since slots run in the
    // order of connection. The collapsing row becomes current first; otherwise the current row
    // could be one of the children that handler deletes.
    connect(this, &QTreeWidget::itemCollapsed, this, &QZStTestManager::selectItem);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { doubleClickAction(item); });
    // Result rows make their children at each opening and drop them at each closing.
    connect(this, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* item) {
        if (isResultRow(item))
            static_cast<QZStResultListViewItem*>(item)->setOpen(true);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) {
        if (isResultRow(item))
            static_cast<QZStResultListViewItem*>(item)->setOpen(false);
    });
    // Without preferences the tree still works, but is not rebuilt when settings change.
    if (QZStProjectPref* prefs = QZStData::preferences())
        connect(prefs, &QZStProjectPref::updated, this, &QZStTestManager::updateTestNode);
}

QZStTestManager::~QZStTestManager() = default;

QZStProject* QZStTestManager::project() const
{
    return _project;
}

void QZStTestManager::setProject(QZStProject* project)
{
    // Needed even when the same project is set again, as updateTestNode() does: otherwise loaded
    // and unloaded would be connected twice, and a replaced project would go on reaching this
    // tree.
    if (_project)
        disconnect(_project, nullptr, this, nullptr);
    _project = project;
    clear();
    if (!project)
        return;
    connect(project, &QZStProject::loaded, this, &QZStTestManager::loadProject);
    connect(project, &QZStProject::unloaded, this, &QZStTestManager::unloadProject);
    auto* item = new QZStTestManagerItem(this, project);
    item->setOpen(true);
    // Making the row current emits currentItemChanged, so selectChanged() runs for it before this
    // method returns.
    setCurrentItem(item);
}

// A hidden row counts as no selection. A result row stands for the node it belongs to, so building
// with "Results" selected builds that test node; a file row gives null, and the commands then do
// nothing.
QZStNode* QZStTestManager::selectedNode() const
{
    QTreeWidgetItem* item = selectedItem();
    if (!item || item->isHidden())
        return nullptr;
    if (item->type() == QZStDataListViewItem::RTTI)
        return QZStNode::toNode(static_cast<QZStDataListViewItem*>(item)->data());
    if (isResultRow(item))
        return static_cast<QZStResultListViewItem*>(item)->node();
    return nullptr;
}

QZStNode* QZStTestManager::selectedParent() const
{
    QZStNode* n = selectedNode();
    return n ? QZStNode::toNode(n->parent()) : nullptr;
}

void QZStTestManager::build()
{
    if (QZStNode* n = selectedNode())
        n->build();
}

void QZStTestManager::rebuild()
{
    if (QZStNode* n = selectedNode())
        n->rebuild();
}

void QZStTestManager::clean()
{
    if (QZStNode* n = selectedNode())
        n->clean();
}

void QZStTestManager::buildAll()
{
    if (_project)
        _project->build();
}

void QZStTestManager::rebuildAll()
{
    if (_project)
        _project->rebuild();
}

void QZStTestManager::cleanAll()
{
    if (_project)
        _project->clean();
}

void QZStTestManager::executeAll()
{
    if (_project)
        _project->execute();
}

void QZStTestManager::buildParent()
{
    if (QZStNode* p = selectedParent())
        p->build();
}

void QZStTestManager::rebuildParent()
{
    if (QZStNode* p = selectedParent())
        p->rebuild();
}

void QZStTestManager::cleanParent()
{
    if (QZStNode* p = selectedParent())
        p->clean();
}

void QZStTestManager::executeParent()
{
    if (QZStNode* p = selectedParent())
        p->execute();
}

void QZStTestManager::stop()
{
    qCDebug(gravikExplorerLog, "QZStTestManager::stop() called");
    if (!_project)
        return;
    qCDebug(gravikExplorerLog, "QZStTestManager::stop() called 2");
    _project->stop();
}

void QZStTestManager::showSettings()
{
    QTreeWidgetItem* item = selectedItem();
    // The dynamic_cast lets rows of other classes, such as result rows, pass without opening
    // anything.
    if (item && !item->isHidden())
        if (auto* row = dynamic_cast<QZStTestManagerItem*>(item))
            row->openSettings();
}

void QZStTestManager::showBuildOption()
{
}

// The dialog is reached through static functions of the item class, so this needs no selected row.
void QZStTestManager::closeSettings()
{
    QZStTestManagerItem::closeSettingsDialog();
}

void QZStTestManager::showConfigurationManager()
{
    QZStNode* n = selectedNode();
    if (!n)
        return;
    // The project itself may be selected, so it is tried before the search among the ancestors.
    // The static_cast relies on the class name passed to that search; if null comes back, nothing
    // opens.
    auto* p = qobject_cast<QZStProject*>(n);
    if (!p)
        p = static_cast<QZStProject*>(n->parentOfClass("QZStProject"));
    if (p)
        p->configurationManager();
}

void QZStTestManager::showInstalledTSP()
{
    QZSTTSPManager dialog(QZStData::mainWindow());
    // exec() returns only once the dialog is closed, which is why it can live on the stack.
    dialog.exec();
}

void QZStTestManager::cut()
{
    if (selectedNode())
        QZStDataListView::cut();
}

void QZStTestManager::copy()
{
    if (selectedNode())
        QZStDataListView::copy();
}

// Goes to the base list even when no node is selected, unlike cut() and copy().
void QZStTestManager::paste()
{
    QZStDataListView::paste();
}

void QZStTestManager::del()
{
    // The null test must come first, since isDeletable() is called on the node. A node that
    // refuses deletion stays, without any message from here.
    if (QZStNode* n = selectedNode(); n && n->isDeletable())
        QZStDataListView::del();
}

void QZStTestManager::undo()
{
    QZStDataListView::undo();
}

void QZStTestManager::redo()
{
    QZStDataListView::redo();
}

void QZStTestManager::doubleClickAction(QTreeWidgetItem* item)
{
    // viewReport() is virtual: "Results" opens the report of all kinds, a report kind opens its
    // own. Other rows have no action here.
    if (isResultRow(item))
        static_cast<QZStResultListViewItem*>(item)->viewReport();
}

// Each result class needs its own case because their popupMenu() methods are not virtual. The menu
// is removed with deleteLater and not at once, because it hides before the chosen action has
// finished its work.
void QZStTestManager::viewPopupMenu(QTreeWidgetItem* item, const QPoint& point, int column)
{
    if (!item || column != 0)
        return;
    QMenu* menu = nullptr;
    switch (item->type()) {
    case QZStResultListViewItem::RTTI:
        menu = static_cast<QZStResultListViewItem*>(item)->popupMenu(this);
        break;
    case QZStViewerResultListViewItem::RTTI:
        menu = static_cast<QZStViewerResultListViewItem*>(item)->popupMenu(this);
        break;
    case QZStFileResultListViewItem::RTTI:
        menu = static_cast<QZStFileResultListViewItem*>(item)->popupMenu(this);
        break;
    default:
        QZStDataListView::viewPopupMenu(item, point, column);
        return;
    }
    // Shown without waiting; the menu goes once it has closed.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // popup() takes global screen coordinates, so the point must already be mapped to them.
    menu->popup(point);
}

void QZStTestManager::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        const QPoint pos = e->position().toPoint();
        QTreeWidgetItem* item = itemAt(pos);
        QZStNode* n = item && item->type() == QZStDataListViewItem::RTTI
                          ? QZStNode::toNode(static_cast<QZStDataListViewItem*>(item)->data())
                          : nullptr;
        // The columns are 20 pixels wide and Select comes first, so Status covers x from 20 to 39
        // and this band is its middle, 26 to 34 with both ends included. The numbers are viewport
        // positions and must be changed together with the widths or the order set in the
        // constructor.
        if (n && pos.x() >= 26 && pos.x() <= 34) {
            // Clicks go round from Build to NoBuild to ReportOnly and back to Build; the default
            // case also brings any other state to Build.
            switch (n->state()) {
            case QZStNode::Build:
                n->setState(QZStNode::NoBuild);
                break;
            case QZStNode::NoBuild:
                n->setState(QZStNode::ReportOnly);
                break;
            default:
                n->setState(QZStNode::Build);
                break;
            }
            emit nodeChanged(n);
            // The click ends here and does not reach the base list, so changing a state does not
            // move the selection. The node just announced may thus differ from the selected one.
            e->accept();
            return;
        }
    }
    QZStDataListView::mousePressEvent(e);
}

void QZStTestManager::selectChanged(QTreeWidgetItem* item)
{
    // The current row changes before the selection follows it: the row given is the one chosen.
    if (!item || item->type() != QZStDataListViewItem::RTTI || item->isHidden())
        return;
    QZStNode* n = QZStNode::toNode(static_cast<QZStDataListViewItem*>(item)->data());
    if (!n)
        return;
    // An open settings dialog follows the selection. Result and file rows return earlier, so the
    // dialog then stays with the node it had.
    if (QZStSettingsDialog* dialog = QZStTestManagerItem::settingsDialog())
        dialog->setNode(n);
    emit nodeChanged(n);
}

void QZStTestManager::selectItem(QTreeWidgetItem* item)
{
    if (item)
        setCurrentItem(item);
}

// Searches the top-level rows with their branches in order and returns the first match, or null if
// the project has no row.
QTreeWidgetItem* QZStTestManager::projectItem(QZStProject* project)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = searchBranch(topLevelItem(i), project))
            return found;
    return nullptr;
}

void QZStTestManager::loadProject(QZStProject* project)
{
    if (auto* item = dataItem(projectItem(project)))
        item->setOpen(true);
}

void QZStTestManager::unloadProject(QZStProject* project)
{
    // Comes first, as the dialog may still show a node of the project that is going away.
    closeSettings();
    if (project == _project) {
        clear();
        return;
    }
    // A project other than the one shown here keeps its row, closed and without an expander, so
    // that it no longer offers children to open.
    if (auto* item = dataItem(projectItem(project))) {
        item->setOpen(false);
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    }
}

void QZStTestManager::updateTestNode()
{
    // Rebuilds the whole tree for the same project: rows the user had opened are made anew, and
    // the project's row becomes current again. Without a project this only clears the tree.
    setProject(_project);
}
