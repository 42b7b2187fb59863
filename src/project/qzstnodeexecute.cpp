// The execution chain of a node (its children one at a time, then its own execution step),
// cleaning of its recorded files, and stopping of its running script.

#include "qzfileutil.h"
#include "qzlogging.h"
#include "qzprocess.h"
#include "qzstfolder.h"
#include "qzstoutputwidget.h"
#include "qzstnode.h"
#include "qzstproject.h"
#include "studiointerface.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

namespace {

// True when `path` names `root` itself or lies below it; both are canonical paths.
bool isInside(const QString& path, const QString& root, bool strictly)
{
    if (path == root)
        return !strictly;
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(prefix);
}

// Deletes one recorded path when it lies strictly inside `root` (canonical). A symbolic link is
// removed itself, never followed; a directory goes with all its contents.
void removeRecorded(const QString& path, const QString& root)
{
    const QFileInfo fi(path);
    if (fi.isSymLink()) {
        const QString where = QFileInfo(fi.absolutePath()).canonicalFilePath();
        if (!where.isEmpty() && isInside(where, root, false))
            QFile::remove(fi.absoluteFilePath());
        return;
    }
    const QString real = fi.canonicalFilePath();
    if (real.isEmpty() || !isInside(real, root, true))
        return;
    if (QFileInfo(real).isDir())
        QZFileUtil::removeDirectory(real);
    else
        QFile::remove(real);
}

} // namespace

void QZStNode::execute()
{
    executeOrDebug(false);
}

void QZStNode::debug()
{
    executeOrDebug(true);
}

void QZStNode::executeOrDebug(bool debug)
{
    if (chainRefused())
        return;
    setExecutionResult(5);
    emit buildExecuteInvoked();
    _debug = debug;

    StudioInterface* host = studioIFace();
    clearMessage(OutputConsole);
    if (host)
        host->buildStarting();

    if (mustRebuilt()) {
        if (QZStProject::modeBatch()) {
            rebuildProcess(debug);
            return;
        }
        const int answer = QMessageBox::warning(
            mainWindow(), tr("%1 execution", "Message Box Caption, %1 is the node name").arg(name()),
            tr("You have changed settings, compilation flags or source file content.\n"
               "Do you want to rebuild the node?",
               "Message Box Warning Text"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Yes) {
            rebuildProcess(debug);
            return;
        }
        if (answer != QMessageBox::No) {
            emit buildExecuteFinished();
            return;
        }
        _forceRebuild = false;
        for (QZStNode* child : children())
            child->setForceRebuild(false);
    }

    if (host)
        host->raiseWidget(host->outputConsole());
    executeNode();
}

void QZStNode::executeNode()
{
    qCDebug(gravikBuildLog, "QZStNode::executeNode()");
    // After its own build the node is already in the chain: the directory saved on entry stays
    // the one to restore at the end.
    const bool entering = !_inChain;
    _inChain = true;
    enterDirectory(entering);

    const int flag = executionFlag();
    qCDebug(gravikBuildLog, "QZStNode::executeNode executionFlag %x", flag);
    if (!(flag & (0x10 | 0x20))) {
        displayMessage(OutputConsole,
                       tr("%1: no execution step is selected\n", "%1 is the node name").arg(name()), NormalText);
        abortBuildExecute();
        return;
    }
    executeFirstChild();
}

QList<QZStNode*> QZStNode::childrenToExecute()
{
    return children();
}

void QZStNode::nextChildToExecute()
{
    while (QZStNode* child = buildExecuteChildNode()) {
        // A background child of an earlier run may still be under way: it is not entered twice.
        const bool entered = child->state() == Build || !child->isNodeExecutable();
        if (entered && !child->_inChain)
            return;
        ++_pendingIndex;
    }
}

void QZStNode::executeFirstChild()
{
    qCDebug(gravikBuildLog, "QZStNode::executeFirstChild()");
    delete _pendingChildren;
    _pendingChildren = new QList<QZStNode*>(childrenToExecute());
    _pendingIndex = 0;
    nextChildToExecute();
    if (QZStNode* child = buildExecuteChildNode()) {
        executeChildStartEvent(child);
        executeCurrentChild();
    } else {
        startOwnExecuteStep();
    }
}

// As in the build walk, a child that ends before its executeNode() returns, and a background
// child, only move the loop on: children that run nothing do not deepen the stack.
void QZStNode::executeCurrentChild()
{
    qCDebug(gravikBuildLog, "QZStNode::executeCurrentChild()");
    QPointer<QZStNode> guard(this);
    while (QZStNode* child = buildExecuteChildNode()) {
        child->_debug = _debug;
        if (child->background()) {
            child->executeNode();
            if (!guard)
                return;
            if (!executeChildFinished(child))
                return;
            continue;
        }
        connect(child, &QZStNode::buildExecuteFinished, this, &QZStNode::executeNextChild);
        _enteringChild = true;
        _childEndedEarly = false;
        child->executeNode();
        if (!guard)
            return;
        _enteringChild = false;
        if (!_childEndedEarly || !executeChildFinished(child))
            return;
    }
}

void QZStNode::executeNextChild()
{
    qCDebug(gravikBuildLog, "QZStNode::executeNextChild()");
    QZStNode* child = buildExecuteChildNode();
    if (!child || sender() != child)
        return;
    disconnect(child, &QZStNode::buildExecuteFinished, this, &QZStNode::executeNextChild);
    if (_enteringChild) {
        _childEndedEarly = true;
        return;
    }
    if (executeChildFinished(child))
        executeCurrentChild();
}

bool QZStNode::executeChildFinished(QZStNode* child)
{
    child->_debug = false;
    executeChildFinishEvent(child);
    // A stopped child ends the whole execution chain: every waiting node takes the stop.
    if (child->executionResult() == 2) {
        setExecutionResult(2);
        abortBuildExecute();
        return false;
    }
    ++_pendingIndex;
    nextChildToExecute();
    if (QZStNode* next = buildExecuteChildNode()) {
        executeChildStartEvent(next);
        return true;
    }
    startOwnExecuteStep();
    return false;
}

void QZStNode::startOwnExecuteStep()
{
    delete _pendingChildren;
    _pendingChildren = nullptr;
    _pendingIndex = 0;
    executeStartEvent();
    emit buildExecuteStarted();
    executeAfterChildren(_debug);
}

void QZStNode::executeAfterChildren(bool debug)
{
    Q_UNUSED(debug);
    abortBuildExecute();
}

void QZStNode::executeStartEvent()
{
    nodeTrace("executeStartEvent for [%s]", name());
}

void QZStNode::executeFinishEvent()
{
    nodeTrace("executeFinishEvent for [%s]", name());
}

void QZStNode::executeChildStartEvent(QZStNode* child)
{
    nodeTrace("executeChildStartEvent for [%s]", child->name());
}

void QZStNode::executeChildFinishEvent(QZStNode* child)
{
    nodeTrace("executeChildFinishEvent for [%s]", child->name());
    const int c = child->executionResult();
    if (c == 1)
        setExecutionResult(1);
    else if (c == 6 && executionResult() != 1)
        setExecutionResult(6);
}

void QZStNode::clean()
{
    if (chainRefused())
        return;
    if (StudioInterface* host = studioIFace())
        host->raiseWidget(host->outputConsole());
    displayMessage(OutputConsole, tr("%1: Cleaning...\n", "%1 is the node name").arg(name()), NormalText);
    cleanStartEvent();
    deleteOutFileNames();
    cleanFinishEvent();
}

void QZStNode::cleanStartEvent()
{
    nodeTrace("cleanStartEvent for [%s]", name());
}

void QZStNode::cleanFinishEvent()
{
    nodeTrace("cleanFinishEvent for [%s]", name());
}

void QZStNode::deleteOutFileNames()
{
    // Recorded paths come from script logs and project files: nothing outside the project
    // directory is deleted, and the directory itself only loses what lies inside it.
    const QString prefix = outFileNameKey(QString());
    QZStProject* owner = project();
    QString root;
    bool rootKnown = false;
    for (auto it = _outFilenames.begin(); it != _outFilenames.end();) {
        if (!it.key().startsWith(prefix)) {
            ++it;
            continue;
        }
        if (!rootKnown && !it.value().isEmpty()) {
            rootKnown = true;
            root = QFileInfo(directory()).canonicalFilePath();
            if (QDir(root).isRoot())
                root.clear();
        }
        if (!root.isEmpty())
            for (const QString& path : it.value())
                if (!owner || !owner->file(path))
                    removeRecorded(determineAbsolutePathFile(path), root);
        it = _outFilenames.erase(it);
    }
    for (QZStNode* child : children())
        child->deleteOutFileNames();
    setExecutionResult(5);
    setModified(true);
    emit nodeCleaned();
}

void QZStNode::launchStopProcess(int pid)
{
    // One stop at a time: a second request while the stop script runs is ignored.
    if (_stopProcess)
        return;
    QStringList args = perlCommand();
    args << scriptsDir() + QDir::separator() + QStringLiteral("Stop.pl") << environmentFileName()
         << QString::number(pid) << _processScript;

    _stopProcess = new QZProcess(this);
    connect(_stopProcess, &QZProcess::stdoutReceived, this, &QZStData::charReceived);
    connect(_stopProcess, &QZProcess::stderrReceived, this, &QZStData::charErrorReceived);
    connect(_stopProcess, &QZProcess::exited, this, &QZStNode::stopProcessTerminated);
    bool normalExit = false;
    int exitStatus = 0;
    const QString program = perlCommand().value(0);
    _stoppedRun = _process;
    if (!program.isEmpty() && _stopProcess->start(args, QDir(directory()), normalExit, exitStatus, nullptr, true))
        return;
    _stoppedRun = nullptr;
    displayMessage(OutputConsole, tr("%1: unable to start the command\n", "%1 is the name of the command").arg(program),
                   NormalText);
    delete _stopProcess;
    _stopProcess = nullptr;
}

void QZStNode::processTerminated(bool normalExit, int status)
{
    if (_stopProcess)
        setExecutionResult(2);
    QZStData::processTerminated(normalExit, status);
}

void QZStNode::stopProcessTerminated(bool normalExit, int exitCode)
{
    Q_UNUSED(normalExit);
    Q_UNUSED(exitCode);
    if (_stopProcess) {
        // Deleted after its own signal has been delivered.
        _stopProcess->deleteLater();
        _stopProcess = nullptr;
    }
    // A script that ended before its stop script did is over: a later run of the node is not
    // the one this stop was asked for.
    const bool sameRun = _stoppedRun && _stoppedRun == _process;
    _stoppedRun = nullptr;
    if (sameRun)
        executeAfterStopProcess();
}
