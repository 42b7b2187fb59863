// The build chain of a node: its children one at a time in tree order, then its own script.

#include "qzlogging.h"
#include "qzstconfiguration.h"
#include "qzstnode.h"
#include "qzstoutputwidget.h"
#include "studiointerface.h"

#include <QDir>
#include <QPointer>
#include <QTextStream>

namespace {

// The node whose buildExecuteFinished() is connected to its done() slot; cleared by itself
// when that node is destroyed.
QPointer<QZStNode> doneOwner;

bool skipped(const QZStNode* n)
{
    return n->state() == QZStNode::NoBuild || n->state() == QZStNode::ReportOnly;
}

} // namespace

void QZStNode::nodeTrace(const char* format, const QString& name)
{
    qCDebug(gravikBuildLog, format, name.toLatin1().constData());
}

bool QZStNode::isDoneConnected()
{
    return !doneOwner.isNull();
}

bool QZStNode::isNodeExecutable()
{
    return true;
}

bool QZStNode::mustRebuilt()
{
    if (_forceRebuild)
        return true;
    for (QZStNode* child : children()) {
        // External commands always run; they say nothing of their parent's state.
        if (skipped(child) || child->inherits("QZStNodeUser"))
            continue;
        if (child->mustRebuilt()) {
            nodeTrace("QZStData::mustRebuilt %s", child->name());
            return true;
        }
    }
    return false;
}

void QZStNode::build()
{
    buildProcess(false);
}

void QZStNode::rebuild()
{
    rebuildProcess(false);
}

// A node that runs or lies inside a running chain takes no second chain; nor does one that
// waits for its stop script, or has an ancestor or a descendant that does: the end of that stop
// script would stop the new run. A refusal is said on the console and signalled.
bool QZStNode::chainRefused()
{
    const auto refuse = [this](const QString& reason) {
        displayMessage(OutputConsole, tr("%1: not started, %2\n").arg(name(), reason), NormalText);
        emit buildExecuteRefused();
        return true;
    };
    for (QZStData* d = this; d; d = d->parent()) {
        QZStNode* n = toNode(d);
        if (n && n->_inChain)
            return refuse(tr("a build is running"));
    }
    if (isRunning()) {
        QZStData* running = this;
        if (executionResult() != 3 && executionResult() != 4) {
            for (QZStData* d : childrenOfClass("QZStData", true)) {
                if (d->executionResult() == 3 || d->executionResult() == 4) {
                    running = d;
                    break;
                }
            }
        }
        const QZStNode* node = toNode(running);
        if (node && node->_inChain)
            return refuse(tr("a build is running"));
        return refuse(running == this ? tr("the command is still running")
                                      : tr("the command of %1 is still running").arg(running->name()));
    }
    QZStNode* stopping = nullptr;
    for (QZStData* d = this; d && !stopping; d = d->parent()) {
        QZStNode* n = toNode(d);
        if (n && n->_stopProcess)
            stopping = n;
    }
    const QList<QZStData*> nodes = stopping ? QList<QZStData*>() : childrenOfClass("QZStNode", true);
    for (QZStData* d : nodes) {
        if (static_cast<QZStNode*>(d)->_stopProcess) {
            stopping = static_cast<QZStNode*>(d);
            break;
        }
    }
    if (!stopping)
        return false;
    return refuse(tr("the stop script of %1 still runs").arg(stopping->name()));
}

void QZStNode::buildProcess(bool debug)
{
    if (chainRefused())
        return;
    _debug = debug;
    emit buildExecuteInvoked();

    if (doneOwner.isNull()) {
        connect(this, &QZStNode::buildExecuteFinished, this, &QZStNode::done);
        doneOwner = this;
    }

    clearMessage(OutputConsole);
    if (StudioInterface* host = studioIFace()) {
        host->buildStarting();
        host->raiseWidget(host->outputConsole());
    }

    if (skipped(this)) {
        setExecutionResult(5);
        emit buildExecuteFinished();
        return;
    }
    if (mustRebuilt()) {
        buildNode();
        return;
    }
    // Nothing runs: the node keeps the status of its last build, as it does when its parent
    // finds it up to date, and no "Done" follows.
    displayMessage(OutputConsole, tr("%1: is up-to-date\n").arg(name()), NormalText);
    if (doneOwner == this) {
        disconnect(this, &QZStNode::buildExecuteFinished, this, &QZStNode::done);
        doneOwner = nullptr;
    }
    emit buildExecuteFinished();
}

void QZStNode::rebuildProcess(bool debug)
{
    if (chainRefused())
        return;
    _debug = debug;
    QList<QZStNode*> todo{this};
    while (!todo.isEmpty()) {
        QZStNode* n = todo.takeFirst();
        n->setForceRebuild(true);
        todo += n->children();
    }
    deleteOutFileNames();
    buildProcess(debug);
}

void QZStNode::buildNode()
{
    _inChain = true;
    enterDirectory(true);
    setExecutionResult(5);
    buildFirstChild();
}

QList<QZStNode*> QZStNode::childrenToBuild()
{
    return children();
}

QZStNode* QZStNode::buildExecuteChildNode() const
{
    if (!_pendingChildren || _pendingIndex >= _pendingChildren->size())
        return nullptr;
    return _pendingChildren->at(_pendingIndex);
}

void QZStNode::nextChildToBuild()
{
    while (QZStNode* child = buildExecuteChildNode()) {
        if (!skipped(child)) {
            // External commands run every time; they never ask for a rebuild themselves.
            if (child->mustRebuilt() || child->inherits("QZStNodeUser"))
                return;
            displayMessage(OutputConsole, tr("%1: is up-to-date\n").arg(child->name()), NormalText);
        }
        ++_pendingIndex;
    }
}

void QZStNode::buildFirstChild()
{
    delete _pendingChildren;
    _pendingChildren = new QList<QZStNode*>(childrenToBuild());
    _pendingIndex = 0;
    nextChildToBuild();
    if (QZStNode* child = buildExecuteChildNode()) {
        buildChildStartEvent(child);
        buildCurrentChild();
    } else {
        startOwnStep();
    }
}

// A child that ends before its buildNode() returns only marks its end here; the loop goes on to
// the next child, so thousands of children that run no process do not deepen the stack.
void QZStNode::buildCurrentChild()
{
    while (QZStNode* child = buildExecuteChildNode()) {
        connect(child, &QZStNode::buildExecuteFinished, this, &QZStNode::buildNextChild);
        _enteringChild = true;
        _childEndedEarly = false;
        QPointer<QZStNode> guard(this);
        child->buildNode();
        if (!guard)
            return;
        _enteringChild = false;
        if (!_childEndedEarly || !childFinished(child))
            return;
    }
}

void QZStNode::buildNextChild()
{
    QZStNode* child = buildExecuteChildNode();
    if (!child || sender() != child)
        return;
    disconnect(child, &QZStNode::buildExecuteFinished, this, &QZStNode::buildNextChild);
    if (_enteringChild) {
        _childEndedEarly = true;
        return;
    }
    if (childFinished(child))
        buildCurrentChild();
}

bool QZStNode::childFinished(QZStNode* child)
{
    buildChildFinishEvent(child);
    if (abortBuildOnChildError(child)) {
        setExecutionResult(child->executionResult());
        abortBuildExecute();
        return false;
    }
    child->setForceRebuild(false);
    ++_pendingIndex;
    nextChildToBuild();
    if (QZStNode* next = buildExecuteChildNode()) {
        buildChildStartEvent(next);
        return true;
    }
    startOwnStep();
    return false;
}

void QZStNode::startOwnStep()
{
    delete _pendingChildren;
    _pendingChildren = nullptr;
    _pendingIndex = 0;
    buildStartEvent();
    emit buildExecuteStarted();
    buildAfterChildren();
}

bool QZStNode::abortBuildOnChildError(QZStNode* child)
{
    return child->executionResult() == 1 || child->executionResult() == 2;
}

void QZStNode::buildChildFinishEvent(QZStNode* child)
{
    nodeTrace("buildChildFinishEvent for [%s]", child->name());
    const int c = child->executionResult();
    const int p = executionResult();
    if (c == 1)
        setExecutionResult(1);
    else if (p != 1) {
        if (c == 6)
            setExecutionResult(6);
        else if (p != 6)
            setExecutionResult(c);
    }
}

void QZStNode::buildStartEvent()
{
    nodeTrace("buildStartEvent for [%s]", name());
}

void QZStNode::buildFinishEvent()
{
    nodeTrace("buildFinishEvent for [%s]", name());
}

void QZStNode::buildChildStartEvent(QZStNode* child)
{
    nodeTrace("buildChildStartEvent for [%s]", child->name());
}

void QZStNode::buildAfterChildren()
{
    if (_perlScriptAfterChild.isEmpty()) {
        buildFinishEvent();
        abortBuildExecute();
        _forceRebuild = false;
        return;
    }
    QZStConfiguration* c = currentConfiguration();
    if (!c) {
        displayMessage(OutputConsole, tr("%1: the node has no configuration\n").arg(name()), ErrorText);
        setExecutionResult(1);
        buildFinishEvent();
        abortBuildExecute();
        return;
    }
    QTextStream stream;
    if (!createEnvironmentFile(stream)) {
        setExecutionResult(1);
        buildFinishEvent();
        abortBuildExecute();
        return;
    }
    const QString flagKey = QStringLiteral("executionFlag");
    const int flag = executionFlag();
    const bool ownFlag = c->hasProperty(flagKey);
    c->setProperty(flagKey, flag & ~(0x10 | 0x20));
    generateEnv(stream);
    if (ownFlag)
        c->setProperty(flagKey, flag);
    else
        c->unsetProperty(flagKey);

    _childrenResult = executionResult();
    connect(this, &QZStData::perlScriptTerminated, this, &QZStNode::buildScriptTerminated);
    executePerlScript(_perlScriptAfterChild, directory(), &stream, true, OutputConsole, nullptr, true);
}

void QZStNode::buildScriptTerminated()
{
    nodeTrace("QZStNode::buildScriptTerminated [%s]", name());
    disconnect(this, &QZStData::perlScriptTerminated, this, &QZStNode::buildScriptTerminated);
    readLogFile();

    // The script does not hide a failure or a bad verdict of the children; a stop stands.
    const int script = executionResult();
    if (script != 2) {
        if (_childrenResult == 1 || script == 1)
            setExecutionResult(1);
        else if (_childrenResult == 6)
            setExecutionResult(6);
    }
    if (executionResult() == 0)
        _forceRebuild = false;
    buildFinishEvent();

    const int status = executionResult();
    if (status == 1 || status == 2 || !isNodeExecutable()) {
        abortBuildExecute();
        return;
    }
    // A background node lets its waiting parent go on while its execution runs; the execution
    // emits buildExecuteFinished() again when it ends.
    QPointer<QZStNode> guard(this);
    executeNode();
    if (guard && _inChain && background())
        emit buildExecuteFinished();
}

void QZStNode::enterDirectory(bool save)
{
    const QString current = QDir::currentPath();
    if (save) {
        _savedCurrentDir = current;
        _directoryChanged = false;
    }
    const QString dir = directory();
    // Nodes of one project share its directory: most entries change nothing.
    if (current != dir && QDir::setCurrent(dir))
        _directoryChanged = true;
}

void QZStNode::abortBuildExecute()
{
    if (_directoryChanged && !_savedCurrentDir.isEmpty())
        QDir::setCurrent(_savedCurrentDir);
    _directoryChanged = false;
    delete _pendingChildren;
    _pendingChildren = nullptr;
    _pendingIndex = 0;
    _inChain = false;
    emit buildExecuteFinished();
}

void QZStNode::done()
{
    // The early end of a background node's build: the closing message waits for its execution.
    if (_inChain)
        return;
    if (executionResult() == 0)
        displayMessage(OutputConsole, QStringLiteral("\n") + tr("Done") + QStringLiteral("\n"), NormalText);
    disconnect(this, &QZStNode::buildExecuteFinished, this, &QZStNode::done);
    if (doneOwner == this)
        doneOwner = nullptr;
}
