#include "demorunner.h"

#include "demoscript.h"

#include "demometrics.h"
#include "demostudio.h"
#include "qunknowninterface.h"
#include "qzstconfiguration.h"
#include "qzstdata.h"
#include "qzstdataundo.h"
#include "qzstnode.h"
#include "qzstnodelink.h"
#include "qzstnodeplugincenter.h"
#include "qzsttestnodeinterface.h"
#include "qzstproject.h"
#include "teststudioviewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QDrag>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

namespace {

const char* const kControlFile = "standin-control.json";
const char* const kWorkMarker = ".gvdemo-work";

void out(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

QString statusText(int status)
{
    switch (status) {
    case 0: return QStringLiteral("success");
    case 1: return QStringLiteral("failed");
    case 2: return QStringLiteral("stopped");
    case 3:
    case 4: return QStringLiteral("running");
    case 5: return QStringLiteral("not run");
    case 6: return QStringLiteral("test verdict not ok");
    default: return QStringLiteral("unknown");
    }
}

// The dotted path of a node from the top of its project.
QString dottedPath(const QZStData* d)
{
    QStringList names;
    // A sub-project is a node of the path: only the top project is left out.
    for (; d && (d->parent() || !d->inherits("QZStProject")); d = d->parent())
        names.prepend(d->name());
    return names.join(QLatin1Char('.'));
}

// Whether the folder `dir` (without `skip`) is small enough to be copied for a run.
bool smallFolder(const QString& dir, const QString& skip, QString& error)
{
    const int maxFiles = 2000;
    const qint64 maxBytes = 64 * 1024 * 1024;
    int files = 0;
    qint64 bytes = 0;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(skip + QLatin1Char('/')))
            continue;
        bytes += it.fileInfo().size();
        if (++files > maxFiles || bytes > maxBytes) {
            error = QStringLiteral("the tree's folder %1 holds more than %2 files or %3 MB; give the tree a folder "
                                   "of its own")
                        .arg(dir)
                        .arg(maxFiles)
                        .arg(maxBytes >> 20);
            return false;
        }
    }
    return true;
}

// The folder of the work copies lies in a shared temporary directory: it must be a real
// directory of this user that nobody else can write to, or another user could swap the files
// the scripts compile and run. Made with owner-only permissions when missing.
bool privateFolder(const QString& dir, QString& error)
{
    const QFileInfo info(dir);
    if (!info.exists(dir) && !info.isSymLink()) {
        if (!QDir().mkdir(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            error = QStringLiteral("cannot create %1").arg(dir);
            return false;
        }
        return true;
    }
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid()
        || (info.permissions() & (QFile::WriteGroup | QFile::WriteOther))) {
        error = QStringLiteral("%1 is not a private directory of this user; remove it or set TMPDIR").arg(dir);
        return false;
    }
    return true;
}

// Copies the folder `from` into the new folder `to`, leaving out `skip` (an absolute path).
bool copyFolder(const QString& from, const QString& to, const QString& skip, QString& error)
{
    if (!QDir().mkpath(to)) {
        error = QStringLiteral("cannot create %1").arg(to);
        return false;
    }
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& e : entries) {
        if (e.isSymLink() || e.absoluteFilePath() == skip)
            continue;
        const QString target = to + QLatin1Char('/') + e.fileName();
        if (e.isDir()) {
            if (!copyFolder(e.absoluteFilePath(), target, skip, error))
                return false;
        } else if (!QFile::copy(e.absoluteFilePath(), target)) {
            error = QStringLiteral("cannot copy %1 to %2").arg(e.absoluteFilePath(), target);
            return false;
        }
    }
    return true;
}

} // namespace

DemoRunner::DemoRunner(const Options& options) : _options(options) {}

DemoRunner::~DemoRunner()
{
    delete _project;
    qDeleteAll(_chains);
}

// --- Start ---

int DemoRunner::run(DemoStudio* studio)
{
    _studio = studio;
    // Chains change the process's current directory while they run: file names of the command
    // line and of the script are taken from where the program started.
    _startDir = QDir::currentPath();
    QString error;
    QList<DemoScript::Command> commands;
    if (!_options.script.isEmpty()) {
        QFile f(_options.script);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "gvdemo: cannot read the script %s: %s\n", qPrintable(_options.script),
                         qPrintable(f.errorString()));
            return Usage;
        }
        if (!DemoScript::parse(QString::fromUtf8(f.readAll()), _options.script, commands, error)) {
            std::fprintf(stderr, "gvdemo: %s\n", qPrintable(error));
            return Usage;
        }
    }

    if (!(_options.inPlace ? prepareInPlace(error) : prepareWorkCopy(error)) || !openProject(error)) {
        std::fprintf(stderr, "gvdemo: %s\n", qPrintable(error));
        return Usage;
    }

    if (_options.script.isEmpty()) {
        if (!_project->firstChild()) {
            std::fprintf(stderr, "gvdemo: %s: the project holds no node to build\n", qPrintable(_options.project));
            return Usage;
        }
        // In place, the whole project is built and saved, so that the next run knows what it
        // built; a work copy builds its first node.
        DemoScript::Command c;
        c.words = QStringList{QStringLiteral("build"),
                              _options.inPlace ? _project->name() : _project->firstChild()->name()};
        c.where = QStringLiteral("default");
        commands << c;
        if (_options.inPlace) {
            c.words = QStringList{QStringLiteral("save")};
            commands << c;
        }
    }

    for (const DemoScript::Command& c : std::as_const(commands)) {
        out(QStringLiteral("gvdemo> %1%2\n").arg(DemoScript::line(c.words), c.background ? QStringLiteral(" &") : QString()));
        if (!runCommand(c, error)) {
            waitForChains();
            std::fprintf(stderr, "gvdemo: %s: %s\n", qPrintable(c.where), qPrintable(error));
            return Usage;
        }
    }
    waitForChains();
    followersCatchUp();
    printSummary();
    if (_metricsFailed || _chainRefused)
        return RunFailed;
    // Only a chain command's node has a run status to tell; a node deleted since failed.
    if (!_hadChain)
        return Success;
    if (_lastChainNode && _lastChainUpToDate)
        return Success;
    return _lastChainNode && _lastChainNode->executionResult() == 0 ? Success : RunFailed;
}

// A fresh copy of the project's folder under the temporary folder, so that the example stays as
// it is: <temp>/gvdemo-<user>/<folder name>. An existing folder there is replaced only when an
// earlier run made it.
bool DemoRunner::prepareWorkCopy(QString& error)
{
    const QFileInfo project(_options.project);
    if (!project.isFile() || !project.isReadable()) {
        error = QStringLiteral("cannot read the project file %1").arg(_options.project);
        return false;
    }
    const QString source = project.absolutePath();
    QString user = qEnvironmentVariable("USER");
    user.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    if (user.isEmpty())
        user = QStringLiteral("user");
    QString name = QFileInfo(source).fileName();
    if (name.isEmpty())
        name = QStringLiteral("project");
    const QString works = QDir::cleanPath(QDir::tempPath() + QStringLiteral("/gvdemo-") + user);
    _workDir = works + QLatin1Char('/') + name;

    if (source == works || source.startsWith(works + QLatin1Char('/'))) {
        error = QStringLiteral("the project file lies in the work copies of %1; give the example's own file").arg(works);
        return false;
    }
    if (!smallFolder(source, works, error) || !privateFolder(works, error))
        return false;
    // Beside the work copy, which is removed and made again under it.
    if (!lockFolder(_workDir + QStringLiteral(".lock"), _workDir, error))
        return false;
    QDir work(_workDir);
    if (work.exists()) {
        if (!QFileInfo::exists(work.filePath(QString::fromLatin1(kWorkMarker)))) {
            error = QStringLiteral("%1 exists and was not made by gvdemo; remove it or set TMPDIR").arg(_workDir);
            return false;
        }
        if (!work.removeRecursively()) {
            error = QStringLiteral("cannot remove the old work copy %1").arg(_workDir);
            return false;
        }
    }
    if (!copyFolder(source, _workDir, works, error))
        return false;
    QFile marker(work.filePath(QString::fromLatin1(kWorkMarker)));
    if (!marker.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write in the work copy %1").arg(_workDir);
        return false;
    }
    marker.write("made by gvdemo; replaced at its next run\n");
    marker.close();

    if (!_options.control.isEmpty()) {
        const QString target = work.filePath(QString::fromLatin1(kControlFile));
        if (!QFileInfo(_options.control).isFile()) {
            error = QStringLiteral("cannot read the control file %1").arg(_options.control);
            return false;
        }
        QFile::remove(target);
        if (!QFile::copy(_options.control, target)) {
            error = QStringLiteral("cannot copy the control file %1 to %2").arg(_options.control, target);
            return false;
        }
    }
    out(QStringLiteral("gvdemo: work copy %1\n").arg(_workDir));
    return true;
}

// The project's own folder is the work folder; the lock lies in it.
bool DemoRunner::prepareInPlace(QString& error)
{
    const QFileInfo project(_options.project);
    if (!project.isFile() || !project.isReadable()) {
        error = QStringLiteral("cannot read the project file %1").arg(_options.project);
        return false;
    }
    _workDir = project.absolutePath();
    if (!lockFolder(QDir(_workDir).filePath(QStringLiteral(".gvdemo.lock")), _workDir, error))
        return false;
    out(QStringLiteral("gvdemo: in place %1\n").arg(_workDir));
    return true;
}

// Takes the lock file for the run in `folder`; a lock whose process has ended is taken over.
bool DemoRunner::lockFolder(const QString& lockFile, const QString& folder, QString& error)
{
    _lock = std::make_unique<QLockFile>(lockFile);
    _lock->setStaleLockTime(0);
    if (_lock->tryLock(0))
        return true;
    qint64 pid = 0;
    QString host;
    QString app;
    if (_lock->error() == QLockFile::LockFailedError && _lock->getLockInfo(&pid, &host, &app))
        error = QStringLiteral("another run uses %1 (pid %2)").arg(folder).arg(pid);
    else
        error = QStringLiteral("cannot lock %1: cannot write %2").arg(folder, lockFile);
    _lock.reset();
    return false;
}

// The work copy's project file, opened as a host opens a project; a file the library refuses
// stops the run (its message says why).
bool DemoRunner::openProject(QString& error)
{
    const QString path = QDir(_workDir).filePath(QFileInfo(_options.project).fileName());
    _project = new QZStProject;
    _project->open(path);
    if (!_project->isLoaded()) {
        error = QStringLiteral("%1: the project could not be opened").arg(_options.project);
        return false;
    }
    printTree();
    return true;
}

void DemoRunner::printTree() const
{
    out(QStringLiteral("gvdemo: project %1 (%2)\n").arg(_project->name(), _project->path()));
    const QList<QZStData*> all = _project->childrenOfClass(nullptr, true);
    for (QZStData* d : all) {
        int depth = 0;
        for (QZStData* p = d->parent(); p && p != _project; p = p->parent())
            ++depth;
        out(QStringLiteral("  %1%2 (%3)\n")
                .arg(QString(depth * 2, QLatin1Char(' ')), d->name(),
                     QString::fromLatin1(d->metaObject()->className())));
    }
}

// --- Commands ---

// A dotted path from the project's top nodes; the project's (or a sub-project's) own name names
// its root, unless a node below it bears that name.
QZStData* DemoRunner::find(const QString& path, QString& error) const
{
    QZStData* d = _project->findNodeFromRoot(path);
    if (!d)
        error = QStringLiteral("no node %1 in the tree").arg(path);
    return d;
}

QZStNode* DemoRunner::findNode(const QString& path, QString& error) const
{
    QZStData* d = find(path, error);
    QZStNode* n = QZStNode::toNode(d);
    if (d && !n)
        error = QStringLiteral("%1 is not a node").arg(path);
    return n;
}

bool DemoRunner::runCommand(const DemoScript::Command& c, QString& error)
{
    const QString cmd = c.words.first();
    const QStringList& w = c.words;

    if (DemoScript::commandKind(cmd)->chain) {
        QZStNode* node = findNode(w.at(1), error);
        return node && startChain(c, node, error);
    }
    if (cmd == QLatin1String("clean")) {
        QZStNode* node = findNode(w.at(1), error);
        if (!node)
            return false;
        if (!QMetaObject::invokeMethod(node, "clean")) {
            error = QStringLiteral("clean is not available on %1").arg(w.at(1));
            return false;
        }
        return true;
    }
    if (cmd == QLatin1String("stop-after")) {
        QZStNode* node = findNode(w.at(2), error);
        if (!node)
            return false;
        waitForChains(w.at(1).toDouble());
        node->stop();
        waitForChains();
        _lastChainNode = node;
        _lastChainUpToDate = false;
        _hadChain = true;
        return true;
    }
    if (cmd == QLatin1String("undo") || cmd == QLatin1String("redo")) {
        if (cmd == QLatin1String("undo"))
            QZStData::undo();
        else
            QZStData::redo();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }
    if (cmd == QLatin1String("metrics"))
        return metrics(w.value(1), error);
    if (cmd == QLatin1String("save"))
        return save(QString(), error);
    if (cmd == QLatin1String("save-as"))
        return save(w.at(1), error);

    QZStData* d = find(w.at(cmd == QLatin1String("set") ? 1 : w.size() - 1), error);
    if (!d)
        return false;
    if (cmd == QLatin1String("delete")) {
        QPointer<QZStData> gone(d);
        d->del();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (gone)
            out(QStringLiteral("gvdemo: %1 was not deleted\n").arg(w.at(1)));
    } else if (cmd == QLatin1String("copy")) {
        d->copy();
    } else if (cmd == QLatin1String("paste")) {
        d->paste();
    } else if (cmd == QLatin1String("move")) {
        QZStData* item = find(w.at(1), error);
        if (!item || !moveByDrop(item, d, error))
            return false;
    } else if (cmd == QLatin1String("add-steps")) {
        if (!addSteps(w.at(1).toInt(), d, error))
            return false;
    } else if (cmd == QLatin1String("set")) {
        QZStNode* node = QZStNode::toNode(d);
        if (!node) {
            error = QStringLiteral("%1 is not a node").arg(w.at(1));
            return false;
        }
        if (!setValue(node, w.at(2), w.at(3), error))
            return false;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

bool DemoRunner::startChain(const DemoScript::Command& c, QZStNode* node, QString& error)
{
    const QByteArray slot = c.words.first().toLatin1();
    if (node->metaObject()->indexOfMethod(slot + "()") < 0) {
        error = QStringLiteral("%1 is not available on %2").arg(c.words.first(), c.words.at(1));
        return false;
    }
    auto* chain = new Chain;
    chain->node = node;
    _chains << chain;
    QObject::connect(node, &QZStNode::buildExecuteFinished, node, [chain]() { chain->finished = true; });
    _lastChainNode = node;
    _hadChain = true;
    // A build that finds the node up to date runs no step: it has succeeded.
    bool invoked = false;
    bool stepStarted = false;
    const QMetaObject::Connection onInvoked =
        QObject::connect(node, &QZStNode::buildExecuteInvoked, [&invoked]() { invoked = true; });
    const QMetaObject::Connection onStarted =
        QObject::connect(node, &QZStNode::buildExecuteStarted, [&stepStarted]() { stepStarted = true; });
    // A refused request did not run: its node's earlier status is not its result.
    const QMetaObject::Connection onRefused =
        QObject::connect(node, &QZStNode::buildExecuteRefused, [this]() { _chainRefused = true; });
    QMetaObject::invokeMethod(node, slot.constData());
    QObject::disconnect(onInvoked);
    QObject::disconnect(onStarted);
    QObject::disconnect(onRefused);
    _lastChainUpToDate = slot == "build" && invoked && !stepStarted && !node->isInChain()
        && node->state() == QZStNode::Build;
    // A refused or at once finished chain leaves nothing to wait for.
    if (!node->isInChain())
        chain->finished = true;
    if (!c.background)
        waitForChains();
    return true;
}

bool DemoRunner::anyChainRunning() const
{
    for (const Chain* c : _chains)
        if (c->node && !c->finished)
            return true;
    return false;
}

// Runs the event loop until no chain runs, and at most `seconds` when not negative.
void DemoRunner::waitForChains(double seconds)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = seconds < 0 ? -1 : qint64(seconds * 1000);
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&]() {
        if (!anyChainRunning() || (limit >= 0 && clock.elapsed() >= limit))
            loop.quit();
    });
    if (!anyChainRunning())
        return;
    tick.start();
    loop.exec();
}

// New steps made through the registry as the node's last children, recorded for undo as one
// operation.
bool DemoRunner::addSteps(int count, QZStData* parent, QString& error)
{
    QUnknownInterface* iface = nullptr;
    QZStNodePluginCenter::nodePluginCenter()->queryComponentInterface(QStringLiteral("step"), IID_QZStTestNode, &iface);
    if (!iface) {
        error = QStringLiteral("no plug-in offers the node kind \"step\"");
        return false;
    }
    auto* steps = static_cast<QZStTestNodeInterface*>(iface);
    // The new names are "Step" and the lowest numbers no object of the project bears yet; the
    // names taken are looked up once.
    QSet<QString> taken;
    for (const QZStData* d : _project->childrenOfClass(nullptr, true))
        taken.insert(d->name());
    int number = 0;
    QList<QZStDataUndoAction*> records;
    QZStData* after = parent->last();
    for (int i = 0; i < count; ++i) {
        QString name;
        do
            name = QStringLiteral("Step%1").arg(++number);
        while (taken.contains(name));
        taken.insert(name);
        QZStData* node = steps->nodeTest(QStringLiteral("step"), name, parent, after);
        if (!node)
            break;
        parent->addChild(node, nullptr);
        records << new QZStDataUndoAction(QZStDataUndoAction::Added, node);
        after = node;
    }
    iface->release();
    if (!records.isEmpty())
        QZStData::undoManager()->add(records);
    if (records.size() != count) {
        error = QStringLiteral("the plug-in made %1 of %2 steps").arg(records.size()).arg(count);
        return false;
    }
    return true;
}

// Sets a value in the node's current configuration, converted to the type of the value it
// replaces (numbers may be given as 0x..., list items are separated by commas), and marks the
// node and its descendants for rebuild. A key without any value, set or inherited, is refused.
bool DemoRunner::setValue(QZStNode* node, const QString& key, const QString& text, QString& error)
{
    QZStConfiguration* c = node->currentConfiguration();
    if (!c) {
        error = QStringLiteral("%1 has no configuration").arg(node->name());
        return false;
    }
    const QVariant old = c->property(key);
    if (!old.isValid()) {
        error = QStringLiteral("%1 is no setting of the configuration %2").arg(key, c->name());
        return false;
    }
    QVariant value = text;
    bool ok = true;
    switch (old.metaType().id()) {
    case QMetaType::Int: value = text.toInt(&ok, 0); break;
    case QMetaType::UInt: value = text.toUInt(&ok, 0); break;
    case QMetaType::Bool:
        ok = text == QLatin1String("true") || text == QLatin1String("false");
        value = text == QLatin1String("true");
        break;
    case QMetaType::Double: value = text.toDouble(&ok); break;
    case QMetaType::QStringList: value = text.isEmpty() ? QStringList() : text.split(QLatin1Char(',')); break;
    default: break;
    }
    if (!ok) {
        error = QStringLiteral("%1 is not a value of the kind of %2 (%3)")
                    .arg(text, key, QString::fromLatin1(old.typeName()));
        return false;
    }
    c->setProperty(key, value);
    node->settingsCommited();
    return true;
}

// A move as the explorer makes it: the item's move drag, dropped onto the target.
bool DemoRunner::moveByDrop(QZStData* item, QZStData* onto, QString& error)
{
    QMimeData* mime = item->dragObject(false, _studio ? _studio->workspaceWidget() : nullptr);
    if (!mime) {
        error = QStringLiteral("%1 cannot be dragged").arg(dottedPath(item));
        return false;
    }
    QDropEvent event(QPointF(0, 0), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    onto->drop(&event);
    delete mime;
    if (item->parent() != onto)
        out(QStringLiteral("gvdemo: %1 refused the drop of %2\n").arg(dottedPath(onto), dottedPath(item)));
    return true;
}

// --- End ---

// Each node's dotted path, run status and recorded files; for a link, the node it points at.
void DemoRunner::printSummary() const
{
    out(QStringLiteral("gvdemo: summary (dotted path, run status, recorded files)\n"));
    const QList<QZStData*> nodes = _project->childrenOfClass("QZStNode", true);
    for (QZStData* d : nodes) {
        QZStNode* n = static_cast<QZStNode*>(d);
        out(QStringLiteral("  %1: %2 %3\n")
                .arg(dottedPath(n))
                .arg(n->executionResult())
                .arg(statusText(n->executionResult())));
        if (const auto* link = qobject_cast<const QZStNodeLink*>(n)) {
            const QZStData* target = nullptr;
            for (QZStData* t : nodes)
                if (t->quid() == link->linkedQuid() && t != link)
                    target = t;
            out(target ? QStringLiteral("      links to %1\n").arg(dottedPath(target))
                       : QStringLiteral("      links to no node (quid %1)\n").arg(link->linkedQuid()));
        }
        const QString prefix = n->outFileNameKey(QString());
        // The node's own records, also for a link.
        const QMap<QString, QStringList> files = n->QZStNode::outFileNameMap();
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            if (!it.key().startsWith(prefix))
                continue;
            for (const QString& f : it.value())
                out(QStringLiteral("      %1 %2\n").arg(it.key().mid(prefix.size()), n->determineAbsolutePathFile(f)));
        }
    }
    printViewers();
}

namespace {

const char* const kViewers[] = {"Covview", "Tracer", "Memview", "Reporter"};

// The result files of a "setFiles STATIC | RESULTS MODE" call.
QStringList resultFiles(const QString& call)
{
    static const QRegularExpression re(QStringLiteral("^setFiles .* \\| (.*) \\d+$"));
    const QRegularExpressionMatch m = re.match(call);
    return m.hasMatch() && !m.captured(1).isEmpty() ? m.captured(1).split(QLatin1Char(',')) : QStringList();
}

} // namespace

// The splitters that follow a run read its output every 250 ms: when a viewer follows one, the
// last lines are in the result files two poll cycles after the run's end.
void DemoRunner::followersCatchUp() const
{
    if (!_studio)
        return;
    bool following = false;
    for (const char* feature : {"Covview", "Tracer"})
        if (const TestStudioViewer* viewer = _studio->recordingViewer(QString::fromLatin1(feature)))
            following = following || !viewer->windowCalls.isEmpty();
    if (!following)
        return;
    QEventLoop loop;
    QTimer::singleShot(600, &loop, &QEventLoop::quit);
    loop.exec();
}

// Each report-viewer window the library opened, with what it was handed, in order, and the
// lines of the result files it was given.
void DemoRunner::printViewers() const
{
    if (!_studio)
        return;
    for (const char* feature : kViewers) {
        const TestStudioViewer* viewer = _studio->recordingViewer(QString::fromLatin1(feature));
        if (!viewer)
            continue;
        for (int i = 0; i < viewer->windowCalls.size(); ++i) {
            out(QStringLiteral("gvdemo: viewer %1 window %2\n").arg(QString::fromLatin1(feature)).arg(i + 1));
            QStringList results;
            for (const QString& call : *viewer->windowCalls.at(i)) {
                out(QStringLiteral("      %1\n").arg(call));
                if (const QStringList r = resultFiles(call); !r.isEmpty())
                    results = r;
            }
            for (const QString& f : std::as_const(results)) {
                QFile file(f);
                int lines = 0;
                if (file.open(QIODevice::ReadOnly))
                    lines = file.readAll().count('\n');
                out(QStringLiteral("      result %1: %2 lines\n").arg(f).arg(lines));
            }
        }
    }
}

// The static metrics of the node's sources (the top node without a path).
bool DemoRunner::metrics(const QString& path, QString& error)
{
    QZStNode* node = nullptr;
    if (path.isEmpty()) {
        node = QZStNode::toNode(_project->firstChild());
        if (!node) {
            error = QStringLiteral("the project holds no node");
            return false;
        }
    } else if (!(node = findNode(path, error))) {
        return false;
    }
    const QStringList files =
        DemoMetrics::sources(node, QDir(_project->directory()).filePath(QString::fromLatin1(kControlFile)));
    bool allComputed = true;
    QString report;
    if (!DemoMetrics::run(node, path.isEmpty() ? node->name() : path, files, _project->directory(), allComputed, report,
                          error))
        return false;
    out(report);
    if (!allComputed)
        _metricsFailed = true;
    return true;
}

// The project saved in place, or with a file name under that name (relative to where the program
// started), where it then stays. A save the library refused keeps the project changed.
bool DemoRunner::save(const QString& file, QString& error)
{
    if (file.isEmpty()) {
        if (!_project->saveDocument()) {
            error = QStringLiteral("the project was not saved");
            return false;
        }
    } else if (!_project->saveAs(QDir(_startDir).absoluteFilePath(file), QStringLiteral("gvp"))) {
        error = QStringLiteral("the project was not saved as %1").arg(file);
        return false;
    }
    out(QStringLiteral("gvdemo: saved %1\n").arg(_project->path()));
    return true;
}
