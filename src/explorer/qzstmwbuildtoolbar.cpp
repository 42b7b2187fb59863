/*
 * Drives the builds of one node at a time from a toolbar. setNode moves the connections from the
 * old node to the new one, then recomputes the enabled state and the configuration list; the click
 * slots forward to that node and do nothing without one. During a run, executionStart and
 * executionStop switch the buttons and the status bar in step with the node's signals. The options
 * menu reads and writes one property of the node's current configuration, executionFlag. The node
 * is held by a guarded pointer, so its destruction leaves the slots idle.
 */
#include "qzstmwbuildtoolbar.h"

#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstbuildoptionwidget.h"
#include "qzstconfiguration.h"
#include "qzstnode.h"
#include "qzstproject.h"
#include "qzstprojectstatusbar.h"

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

// The action becomes a child of the bar and is deleted with it. Its own text is the menu wording,
// where & marks the mnemonic; the icon text and tooltip take the plain wording for the button. An
// empty key sequence, as for Clean, leaves the action without a shortcut.
static QAction* newAction(QToolBar* bar, const QString& text, const QString& menuText, const QPixmap& icon,
                          const QKeySequence& key, const char* name)
{
    auto* action = new QAction(QIcon(icon), menuText, bar);
    action->setIconText(text);
    action->setToolTip(text);
    action->setShortcut(key);
    action->setObjectName(QString::fromLatin1(name));
    bar->addAction(action);
    return action;
}

QZStMWBuildToolBar::QZStMWBuildToolBar(QMainWindow* parent, const char* name)
    : QToolBar(tr("Build Operations"), parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAllowedAreas(Qt::TopToolBarArea);

    _combo = new QComboBox(this);
    _combo->setEditable(false);
    _combo->setFixedWidth(150);
    addWidget(_combo);
    addSeparator();

    _build = new QToolButton(this);
    _build->setText(tr("Build", "Tool Button Text"));
    _build->setToolTip(_build->text());
    _build->setIcon(QIcon(GETPIX("make_xpm", make_xpm)));
    addWidget(_build);

    _stop = newAction(this, tr("Stop", "Action description text"), tr("&Stop", "Action menu text"),
                      GETPIX("stop_xpm", stop_xpm), QKeySequence(Qt::CTRL | Qt::Key_Escape), "Stop_execution");
    _clean = newAction(this, tr("Clean Parent Node", "Action description text"),
                       tr("C&lean Parent Node", "Action menu text"), GETPIX("clean_xpm", clean_xpm), QKeySequence(),
                       "Clean_parent");
    _execute = newAction(this, tr("Execute Node", "Action description text"), tr("Execu&te Node", "Action menu text"),
                         GETPIX("execute_xpm", execute_xpm), QKeySequence(Qt::CTRL | Qt::Key_F5), "execute_node");
    _debug = newAction(this, tr("Debug Node", "Action description text"), tr("&Debug Node", "Action menu text"),
                       GETPIX("debug_xpm", debug_xpm), QKeySequence(Qt::CTRL | Qt::Key_F6), "debug_node");

    // textActivated reports a choice made by the user, not a change made in code, so the clear and
    // setCurrentIndex calls of refreshConfigurationList do not come back as a configuration
    // change.
    connect(_combo, &QComboBox::textActivated, this, &QZStMWBuildToolBar::configurationChanged);
    connect(_build, &QToolButton::clicked, this, &QZStMWBuildToolBar::buildClicked);
    connect(_stop, &QAction::triggered, this, &QZStMWBuildToolBar::stopClicked);
    connect(_clean, &QAction::triggered, this, &QZStMWBuildToolBar::cleanClicked);
    connect(_execute, &QAction::triggered, this, &QZStMWBuildToolBar::executeClicked);
    connect(_debug, &QAction::triggered, this, &QZStMWBuildToolBar::debugClicked);

    _combo->setWhatsThis(tr("Select a Target Support Package to set your environment.<br><br>You can also select "
                            "the <b>Environment</b> command from the Build menu.",
                            "WhatsThis Text"));
    _build->setWhatsThis(tr("This button is composed of two parts: <br>- click the right part to execute the "
                            "selected node(s) in the file manager.<br>- click the left button to configure "
                            "execution.<br><br>You can also select the <b>Make</b> command from the Build menu.",
                            "WhatsThis Text"));
    _stop->setWhatsThis(tr("Click this button to stop the execution.. <br><br>You can also select the <b>Stop</b> "
                           "command from the Build menu.",
                           "WhatsThis Text"));
    _clean->setWhatsThis(tr("Click this button to clean intermediate files for the selected node(s) in the Files "
                            "browser.<br><br>You can also select the <b>Clean</b> command from the Build menu.",
                            "WhatsThis Text"));
    _execute->setWhatsThis(tr("Click this button to execute the current node. <br><br>You can also select the "
                              "<b>Execute</b> command from the Build menu.",
                              "WhatsThis Text"));
    _debug->setWhatsThis(tr("Click this button to debug the current node. <br><br>You can also select the "
                            "<b>Debug</b> command from the Build menu.",
                            "WhatsThis Text"));
    // Must come after the widgets and actions are created, because setNode reaches enable and
    // refreshConfigurationList, which use them unchecked. With null it leaves Build and Clean
    // enabled, Stop, Execute and Debug disabled, and the list empty.
    setNode(nullptr);
}

QZStMWBuildToolBar::~QZStMWBuildToolBar() = default;

QZStNode* QZStMWBuildToolBar::node() const
{
    return _node;
}

// `running` is the state of the followed node, `rootRunning` that of its root project. The combo
// follows the second because a new choice is applied to the project: with an idle node in a
// running project, Build is enabled while the combo is locked.
void QZStMWBuildToolBar::enable(bool running, bool rootRunning)
{
    _build->setEnabled(!running);
    _stop->setEnabled(running);
    _clean->setEnabled(!running);
    const bool executable = !running && _node && _node->isNodeExecutable();
    _execute->setEnabled(executable);
    _debug->setEnabled(executable);
    _combo->setEnabled(!rootRunning);
}

void QZStMWBuildToolBar::enableForNode()
{
    const bool running = _node && _node->isRunning();
    QZStProject* root = _node ? _node->rootProject() : nullptr;
    enable(running, root && root->isRunning());
}

// Null means following nothing. The old connections go first, so setting the same node again does
// not connect its signals twice, and a former node no longer refreshes the list.
// buildExecuteFinished is left connected: a run begun under the old node still reports its end to
// executionStop.
void QZStMWBuildToolBar::setNode(QZStNode* node)
{
    if (_node) {
        disconnect(_node, &QZStNode::buildExecuteInvoked, this, &QZStMWBuildToolBar::executionStart);
        disconnect(_node, &QZStNode::configurationAdded, this, &QZStMWBuildToolBar::refreshConfigurationList);
        disconnect(_node, &QZStNode::configurationRemoved, this, &QZStMWBuildToolBar::refreshConfigurationList);
        disconnect(_node, &QZStNode::configurationChanged, this, &QZStMWBuildToolBar::refreshConfigurationList);
    }
    // Assigned before the two calls below, since both read _node and not the parameter.
    _node = node;
    enableForNode();
    refreshConfigurationList();
    if (!node)
        return;
    connect(node, &QZStNode::buildExecuteInvoked, this, &QZStMWBuildToolBar::executionStart);
    connect(node, &QZStNode::configurationAdded, this, &QZStMWBuildToolBar::refreshConfigurationList);
    connect(node, &QZStNode::configurationRemoved, this, &QZStMWBuildToolBar::refreshConfigurationList);
    connect(node, &QZStNode::configurationChanged, this, &QZStMWBuildToolBar::refreshConfigurationList);
}

void QZStMWBuildToolBar::refreshConfigurationList()
{
    _combo->clear();
    if (!_node)
        return;
    QStringList names = _node->configurations();
    // Sorted before the fill and the lookup, so the position in `names` is also the row in the
    // combo: with Debug and Release, and Release current, the index is 1. If the current
    // configuration is absent or not listed, row 0 is shown, without making it current in the
    // project; an empty list gives -1.
    names.sort();
    _combo->addItems(names);
    // The entry of the configuration the node's runs use, not merely a name that begins alike.
    const QZStConfiguration* current = _node->currentConfiguration();
    const int index = current ? names.indexOf(current->name()) : -1;
    _combo->setCurrentIndex(index >= 0 ? index : (names.isEmpty() ? -1 : 0));
}

void QZStMWBuildToolBar::configurationChanged(const QString& name)
{
    if (!_node)
        return;
    // The names come from the node, but the choice goes to its root project; without a root
    // project it is ignored.
    if (QZStProject* root = _node->rootProject())
        root->changeCurrentConfiguration(name);
}

void QZStMWBuildToolBar::buildClicked()
{
    if (_node)
        _node->build();
}

void QZStMWBuildToolBar::stopClicked()
{
    if (_node)
        _node->stop();
}

void QZStMWBuildToolBar::cleanClicked()
{
    if (_node)
        _node->clean();
}

void QZStMWBuildToolBar::executeClicked()
{
    if (_node)
        _node->execute();
}

void QZStMWBuildToolBar::debugClicked()
{
    if (_node)
        _node->debug();
}

// Sets the controls outright instead of calling enableForNode, so the result does not depend on
// the node already reporting itself as running.
void QZStMWBuildToolBar::executionStart()
{
    _build->setEnabled(false);
    _clean->setEnabled(false);
    _execute->setEnabled(false);
    _debug->setEnabled(false);
    _combo->setEnabled(false);
    _stop->setEnabled(true);
    if (QZStProjectStatusBar* bar = QZStProjectStatusBar::projectStatusBar())
        bar->start();
    // The finish is connected for each run, on the node that sent the start. UniqueConnection
    // keeps a repeated start from adding a second connection, which would run executionStop twice
    // for one finish.
    if (auto* n = qobject_cast<QZStNode*>(sender()))
        connect(n, &QZStNode::buildExecuteFinished, this, &QZStMWBuildToolBar::executionStop, Qt::UniqueConnection);
}

void QZStMWBuildToolBar::executionStop()
{
    // Computed from the followed node, which need not be the sender: after a setNode during the
    // run, the buttons show the new node's state while the status bar is stopped for the old one's
    // run.
    enableForNode();
    if (QZStProjectStatusBar* bar = QZStProjectStatusBar::projectStatusBar())
        bar->stop();
    if (auto* n = qobject_cast<QZStNode*>(sender()))
        disconnect(n, &QZStNode::buildExecuteFinished, this, &QZStMWBuildToolBar::executionStop);
}

QMenu* QZStMWBuildToolBar::getOptionsMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QZStConfiguration* conf = _node ? _node->currentConfiguration() : nullptr;
    if (!conf)
        return menu;
    // The menu owns the action, and the action takes over the widget through setDefaultWidget, so
    // deleting the menu frees all three.
    auto* widget = new QZStBuildOptionWidget(conf, menu);
    connect(widget, &QZStBuildOptionWidget::flagChanged, this, &QZStMWBuildToolBar::setExtExecFlag);
    auto* item = new QWidgetAction(menu);
    item->setDefaultWidget(widget);
    menu->addAction(item);
    menu->setFocusProxy(widget);
    widget->setFocusPolicy(Qt::WheelFocus);
    // A configuration without this property gives an invalid variant, which toInt turns into 0, so
    // the widget then starts with no bit set.
    widget->setFlag(conf->property(QStringLiteral("executionFlag")).toInt());
    return menu;
}

void QZStMWBuildToolBar::setExtExecFlag(int flag)
{
    QZStConfiguration* conf = _node ? _node->currentConfiguration() : nullptr;
    if (!conf)
        return;
    const int old = conf->property(QStringLiteral("executionFlag")).toInt();
    const int mask = QZStBuildOptionWidget::ListedBits;
    // Replaces the bits under the mask and keeps the rest. If the mask were 0x0F, an old value of
    // 0x35 and a flag of 0x1A would give 0x30 | 0x0A = 0x3A.
    conf->setProperty(QStringLiteral("executionFlag"), (old & ~mask) | (flag & mask));
}
