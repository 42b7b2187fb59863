/*
 * Keeps one tree row in step with one node: the constructors connect the node's signals, and the
 * slots behind them redraw column 1 from the execution result and column 2 from the build state.
 * The icons sit in function-local static tables, filled on first use and shared by all rows.
 * Opening a test node's row can add a result row, which createItem() then keeps above new node
 * rows. The settings dialog is shared too: openSettings() makes or reuses it, and
 * closeSettingsDialog() takes it down.
 */
#include "qzsttestmanageritem.h"

#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstdatalistview.h"
#include "qzstdataproperty.h"
#include "qzstnodetest.h"
#include "qzstprojectpref.h"
#include "qzstresultlistviewitem.h"
#include "qzstsettingsdialog.h"

#include <QMainWindow>

// The settings dialog every row and browser shares; null while none is open.
static QPointer<QZStSettingsDialog> _sdiag;

// The icons of the tables, made once: every row shares them.
static const QIcon& runStatusIcon(int status)
{
    // The status is used directly as the index, so callers must keep it within 0 to 6:
    // setRunStatusIcon() tests the range, and the other callers pass 3 or 5.
    static QIcon icons[7];
    QIcon& icon = icons[status];
    if (icon.isNull())
        icon = QIcon(QZStTestManagerItem::runStatusPixmap(status));
    return icon;
}

static const QIcon& buildStateIcon(int state)
{
    static QIcon icons[3];
    // Build takes slot 0, NoBuild slot 1 and every other state slot 2, the same split as in
    // buildStatePixmap().
    const int i = state == QZStNode::Build ? 0 : (state == QZStNode::NoBuild ? 1 : 2);
    if (icons[i].isNull())
        icons[i] = QIcon(QZStTestManagerItem::buildStatePixmap(state));
    return icons[i];
}

QZStTestManagerItem::QZStTestManagerItem(QTreeWidget* parent, QZStNode* node)
    : QZStDataListViewItem(parent, node)
{
    setUpNode(node);
}

QZStTestManagerItem::QZStTestManagerItem(QTreeWidget* parent, QTreeWidgetItem* after, QZStNode* node)
    : QZStDataListViewItem(parent, after, node)
{
    setUpNode(node);
}

QZStTestManagerItem::QZStTestManagerItem(QTreeWidgetItem* parent, QZStNode* node)
    : QZStDataListViewItem(parent, node)
{
    setUpNode(node);
}

QZStTestManagerItem::QZStTestManagerItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, QZStNode* node)
    : QZStDataListViewItem(parent, after, node)
{
    setUpNode(node);
}

void QZStTestManagerItem::setUpNode(QZStNode* node)
{
    // A row made without a node gets no connections and no icons from here.
    if (!node)
        return;
    connect(node, &QZStNode::buildExecuteStarted, this, &QZStTestManagerItem::startBuildExecution);
    connect(node, &QZStNode::buildExecuteFinished, this, &QZStTestManagerItem::terminateBuildExecution);
    connect(node, &QZStNode::stateChanged, this, &QZStTestManagerItem::excludeFromBuild);
    connect(node, &QZStNode::editSettings, this, &QZStTestManagerItem::openSettings);
    connect(node, &QZStNode::buildExecuteInvoked, this, &QZStTestManagerItem::clearBuildState);
    connect(node, &QZStNode::nodeCleaned, this, &QZStTestManagerItem::clearBuildState);
    // The signals report later changes only, so both icons are first set here from the node's
    // present state and result.
    setIcon(2, buildStateIcon(node->state()));
    setRunStatusIcon();
}

QZStNode* QZStTestManagerItem::node() const
{
    return QZStNode::toNode(data());
}

QPixmap QZStTestManagerItem::runStatusPixmap(int status)
{
    switch (status) {
    case 0:
        return GETPIX("good_xpm", good_xpm);
    case 1:
        return GETPIX("bad_xpm", bad_xpm);
    case 2:
        return GETPIX("stopped_xpm", stopped_xpm);
    case 3:
    case 4:
        return GETPIX("waiting_xpm", waiting_xpm);
    case 5:
        return GETPIX("white_xpm", white_xpm);
    case 6:
        return GETPIX("with_test_ko_xpm", with_test_ko_xpm);
    default:
        return QPixmap();
    }
}

QPixmap QZStTestManagerItem::buildStatePixmap(int state)
{
    switch (state) {
    case QZStNode::Build:
        return GETPIX("build_xpm", build_xpm);
    case QZStNode::NoBuild:
        return GETPIX("nobuild_xpm", nobuild_xpm);
    default:
        return GETPIX("reportonly_xpm", reportonly_xpm);
    }
}

void QZStTestManagerItem::setRunStatusIcon()
{
    QZStNode* n = node();
    if (!n)
        return;
    // A result outside 0 to 6 leaves the icon as it was; after a run, the waiting icon set by
    // startBuildExecution() would then stay.
    const int status = n->executionResult();
    if (status >= 0 && status <= 6)
        setIcon(1, runStatusIcon(status));
}

void QZStTestManagerItem::setOpen(bool open)
{
    QZStDataListViewItem::setOpen(open);
    if (!open)
        return;
    auto* test = qobject_cast<QZStNodeTest*>(data());
    QZStProjectPref* prefs = QZStData::preferences();
    if (!test || !prefs || !prefs->testNode())
        return;
    // Reopening the row must not add a second result row. Looking at child 0 is enough, because
    // createItem() puts no first node row above it.
    if (childCount() > 0 && child(0)->type() == QZStResultListViewItem::RTTI)
        return;
    new QZStResultListViewItem(this, nullptr, test);
}

QTreeWidgetItem* QZStTestManagerItem::createItem(QTreeWidgetItem* after, QZStData* data)
{
    // A first child goes below the "Results" row, which stays on top.
    if (!after && childCount() > 0 && child(0)->type() == QZStResultListViewItem::RTTI &&
        qobject_cast<QZStNodeTest*>(this->data()))
        after = child(0);
    QZStNode* n = QZStNode::toNode(data);
    if (!n)
        return QZStDataListViewItem::createItem(after, data);
    return new QZStTestManagerItem(this, after, n);
}

QZStSettingsDialog* QZStTestManagerItem::settingsDialog()
{
    return _sdiag;
}

void QZStTestManagerItem::closeSettingsDialog()
{
    if (!_sdiag)
        return;
    _sdiag->setNode(nullptr);
    // With WA_DeleteOnClose, close() only schedules the deletion. The explicit delete makes the
    // dialog gone on return, and Qt drops the scheduled one.
    _sdiag->close();
    delete _sdiag.data();
    _sdiag = nullptr;
}

void QZStTestManagerItem::openSettings()
{
    if (!_sdiag) {
        _sdiag = new QZStSettingsDialog(QZStData::mainWindow(), nullptr, false);
        // A dialog the user closes deletes itself; the QPointer then turns null and the next call
        // makes a new one.
        _sdiag->setAttribute(Qt::WA_DeleteOnClose);
    }
    _sdiag->show();
    _sdiag->raise();
    _sdiag->setNode(node());
}

void QZStTestManagerItem::clearBuildState()
{
    const QIcon& white = runStatusIcon(5);
    setIcon(1, white);
    // This loop also whitens children of other row types; the recursion below enters node rows
    // only.
    for (int i = 0; i < childCount(); ++i)
        child(i)->setIcon(1, white);
    for (int i = 0; i < childCount(); ++i)
        if (auto* item = dynamic_cast<QZStTestManagerItem*>(child(i)))
            item->clearBuildState();
}

void QZStTestManagerItem::startBuildExecution()
{
    setIcon(1, runStatusIcon(3));
}

void QZStTestManagerItem::terminateBuildExecution()
{
    setRunStatusIcon();
}

void QZStTestManagerItem::excludeFromBuild(QZStNode::State state)
{
    setIcon(2, buildStateIcon(state));
    QZStDataListView::propertyDialog()->setData(node());
}
