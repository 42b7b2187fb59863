/*
 * Decides which plug-in modules may be loaded by trying each one in a child process, then serves
 * the features of those that passed. vet() has to run before the first feature is asked for,
 * because each manager is built with the _loadDir of that moment. Parent and child talk through
 * the exit code and the last line the child prints. Modules are known by bare file name
 * throughout: _disabled is kept on disk between runs, while _failed lasts only as long as this
 * object.
 */
#include "gvpluginhost.h"

#include "qgplugin.h"
#include "qgpluginmanager.h"
#include "qunknowninterface.h"
#include "qzfileutil.h"
#include "qzstpluginids.h"
#include "qzsttestnodeinterface.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// Applied once to the start of the child and once more to its end, so a single module can hold up
// vet() for longer than this.
const int kProbeMs = 10000;
// The probe's line before a node kind's initialize().
const QString kInitializing = QStringLiteral("initializing node kind ");

QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringList();
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += l.toUtf8() + '\n';
    return QZFileUtil::writeFile(path, bytes);
}

QString stamp(const QFileInfo& info)
{
    // The three tab-separated fields are also the first three of a cache line; vet() joins them
    // back into the same text to look a verdict up. A rebuilt module gets another size or time, so
    // its old verdict no longer matches.
    return QStringLiteral("%1\t%2\t%3")
        .arg(info.absoluteFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

} // namespace

GvPluginHost::GvPluginHost(const QString& pluginDir, const QString& stateDir, QObject* parent)
    : QObject(parent), _pluginDir(pluginDir), _stateDir(stateDir), _loadDir(pluginDir)
{
}

GvPluginHost::~GvPluginHost()
{
    // The managers are made without a parent and belong to this object.
    for (const auto& m : std::as_const(_managers))
        delete m.second;
}

QList<QUuid> GvPluginHost::hostKinds()
{
    return {IID_QZStActivity, IID_QZStImport,  IID_QZStExport,  IID_QZStViewer,
            IID_QZStEditor,   IID_QZStProject, IID_QZStOpenLink};
}

QString GvPluginHost::markerPath() const
{
    return _stateDir + QStringLiteral("/marker");
}

void GvPluginHost::report(const QString& file, const QString& state, const QString& line)
{
    // A file has one entry, and a later state replaces the earlier: a module that was "loaded"
    // becomes "failed" after a bad call. The earlier lines stay in _reports.
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.file == file; });
    if (it == _entries.end())
        _entries.append({file, state, line});
    else
        *it = {file, state, line};
    if (!line.isEmpty()) {
        _reports << line;
        emit reported(line);
    }
}

QString GvPluginHost::vet()
{
    // The order matters here: the disabled list is read before the marker is looked at, so that a
    // newly blamed module is added to the full list and written back with it.
    QDir().mkpath(_stateDir);
    _disabled = readLines(_stateDir + QStringLiteral("/disabled"));

    // A run that ended inside a call into a plug-in left its marker.
    const QStringList marker = readLines(markerPath());
    QString endedBy, endedDuring;
    if (!marker.isEmpty()) {
        const QStringList fields = marker.first().split(QLatin1Char('\t'));
        endedBy = fields.value(0);
        endedDuring = fields.value(1);
        // Removed as soon as it is read, so that one interrupted call is blamed once; otherwise a
        // module let in again by enable() would be disabled anew by the old marker.
        QFile::remove(markerPath());
        if (!endedBy.isEmpty() && !_disabled.contains(endedBy)) {
            _disabled << endedBy;
            writeDisabled();
        }
    }

    QStringList files;
    // Sorting by name keeps the cache lines in the same order from run to run, which the
    // comparison of newCache with cached relies on.
    for (const QFileInfo& info : QDir(_pluginDir).entryInfoList(QDir::Files, QDir::Name))
        if (QLibrary::isLibrary(info.fileName()))
            files << info.fileName();

    const QString cachePath = _stateDir + QStringLiteral("/probe.tsv");
    QHash<QString, QString> cache; // stamp -> "code\tdetail"
    const QStringList cached = readLines(cachePath);
    for (const QString& l : cached) {
        const QStringList f = l.split(QLatin1Char('\t'));
        // Three fields of the stamp, then code and detail. A passed module's line ends in "ok" and
        // a tab, which still splits into five fields, the last one empty.
        if (f.size() >= 5)
            cache.insert(f.mid(0, 3).join(QLatin1Char('\t')), f.mid(3).join(QLatin1Char('\t')));
    }
    QStringList newCache;
    QStringList passed;
    for (const QString& file : std::as_const(files)) {
        const QFileInfo info(QDir(_pluginDir).filePath(file));
        const QString prefix = QStringLiteral("plug-in %1: ").arg(file);
        // Comes before the cache and the probe: a disabled module is not run even in the child.
        // Its cached verdict is dropped as well, so after enable() it is probed again.
        if (_disabled.contains(file)) {
            report(file, QStringLiteral("disabled"),
                   file == endedBy
                       ? prefix + QStringLiteral("ended gvstudio during %1 last time; disabled").arg(endedDuring)
                       : prefix + QStringLiteral("disabled"));
            continue;
        }
        if (_probeProgram.isEmpty()) {
            report(file, QStringLiteral("loaded"), QString());
            passed << file;
            continue;
        }
        const QString key = stamp(info);
        QString verdict = cache.value(key);
        if (verdict.isEmpty()) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The child takes Qt's offscreen platform, so a probe opens no window and needs no
            // display.
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.start(_probeProgram, {QStringLiteral("--probe-plugin"), info.absoluteFilePath()});
            const bool started = child.waitForStarted(kProbeMs);
            const bool ended = started && child.waitForFinished(kProbeMs);
            if (!ended) {
                child.kill();
                child.waitForFinished(1000);
                verdict = started ? QStringLiteral("timeout\tgave no answer within %1 s; skipped").arg(kProbeMs / 1000)
                                  : QStringLiteral("failed\tnot probed: %1").arg(child.errorString());
            } else if (child.exitStatus() == QProcess::CrashExit) {
                // The probe names each node kind before its initialize(): the last one named crashed.
                const QString step = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), -1);
                // If the last line is "initializing node kind loop", kind is "loop" and the crash
                // is put in its initialize(). A crash before any such line leaves kind empty and
                // counts as one while loading.
                const QString kind = step.startsWith(kInitializing) ? step.mid(kInitializing.size()) : QString();
                const QString where = kind.isEmpty() ? QStringLiteral("while loading")
                                                     : QStringLiteral("in initialize() of node kind %1").arg(kind);
                verdict = QStringLiteral("crashed\tcrashed %1 (signal %2); skipped until it changes")
                              .arg(where, QString::number(child.exitCode()));
            } else if (child.exitCode() == 0) {
                verdict = QStringLiteral("ok\t");
            } else {
                // The probe's last line says why (the lines before it name the kinds initialised).
                QString why = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), -1);
                // Covers a child that ended by itself with a non-zero code and printed nothing.
                if (why.isEmpty())
                    why = QStringLiteral("not loaded: the probe ended with code %1").arg(child.exitCode());
                // simplified() turns tabs and line breaks into spaces, so the verdict stays one
                // cache line with a single tab after its code.
                verdict = QStringLiteral("skipped\t") + why.simplified();
            }
            // A time-out or a child that did not start is not remembered, so the module gets
            // another try at the next start. The other verdicts hold until its stamp changes.
            if (!verdict.startsWith(QLatin1String("timeout")) && !verdict.startsWith(QLatin1String("failed")))
                newCache << key + QLatin1Char('\t') + verdict;
        } else {
            newCache << key + QLatin1Char('\t') + verdict;
        }
        // "crashed", tab, "crashed while loading" splits into the state before the first tab and
        // the detail after it.
        const QString state = verdict.section(QLatin1Char('\t'), 0, 0);
        const QString detail = verdict.section(QLatin1Char('\t'), 1);
        if (state == QLatin1String("ok")) {
            report(file, QStringLiteral("loaded"), QString());
            passed << file;
        } else {
            // Time-outs and failed starts are shown as "skipped" too; only a crash keeps a state
            // of its own.
            report(file, state == QLatin1String("crashed") ? state : QStringLiteral("skipped"), prefix + detail);
        }
    }
    // Without a probe the installation's folder is used directly, and neither the cache nor the
    // vetted folder is touched.
    if (_probeProgram.isEmpty())
        return _loadDir = _pluginDir;

    // newCache is built from the modules present now, so lines of removed or changed modules
    // disappear with this write.
    if (newCache != cached)
        writeLines(cachePath, newCache);
    _loadDir = _stateDir + QStringLiteral("/plugins");
    QDir vetted(_loadDir);
    // Links of the last run go first, so that a module that no longer passes cannot be loaded
    // through an old one. System is in the filter because Qt lists a link whose target is gone as
    // a system file.
    if (vetted.exists())
        for (const QFileInfo& old : vetted.entryInfoList(QDir::Files | QDir::System | QDir::Hidden))
            QFile::remove(old.filePath());
    QDir().mkpath(_loadDir);
    // The link targets are absolute: a relative one would be resolved from the vetted folder, not
    // from the current directory.
    for (const QString& file : std::as_const(passed))
        QFile::link(QDir(_pluginDir).absoluteFilePath(file), vetted.filePath(file));
    return _loadDir;
}

QGPluginManager* GvPluginHost::manager(const QUuid& id)
{
    // One manager per kind, made when the kind is first asked for.
    for (const auto& m : std::as_const(_managers))
        if (m.first == id)
            return m.second;
    auto* m = new QGPluginManager(id, {_loadDir});
    // Stored before any line is emitted, so that a slot of reported() that asks for the same kind
    // finds this manager instead of building a second one.
    _managers.append({id, m});
    // The duplicates and refusals the scan met.
    for (const QString& line : QGPluginManager::report())
        if (!_reports.contains(line)) {
            _reports << line;
            emit reported(line);
        }
    return m;
}

QString GvPluginHost::moduleOf(const QString& feature, const QUuid& id)
{
    // The bare file name is the form that call() expects as `module` and that _failed is searched
    // for.
    return QFileInfo(manager(id)->library(feature)).fileName();
}

QStringList GvPluginHost::featureList(const QUuid& id)
{
    QStringList out;
    QGPluginManager* m = manager(id);
    // Checked on each call rather than once, so the features of a module vanish from the list as
    // soon as one of its calls has failed.
    for (const QString& f : m->featureList())
        if (!_failed.contains(QFileInfo(m->library(f)).fileName()))
            out << f;
    return out;
}

QUnknownInterface* GvPluginHost::queryInterface(const QString& feature, const QUuid& id)
{
    QGPluginManager* m = manager(id);
    if (_failed.contains(QFileInfo(m->library(feature)).fileName()))
        return nullptr;
    // Starts as null, so a query that sets nothing returns null to the caller.
    QUnknownInterface* iface = nullptr;
    m->queryInterface(feature, &iface);
    return iface;
}

// The marker only has to outlive this process, not the machine: it is written beside its place
// and renamed there, without QSaveFile's flush to disk, which cost a disk round trip per call.
void GvPluginHost::setMarker(const QString& module, const QString& operation)
{
    const QString part = markerPath() + QStringLiteral(".part");
    QFile f(part);
    // The marker is a help, not a condition: if it cannot be written, call() still runs the
    // operation, but a crash in it will not be blamed on the module.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // Module, tab, operation: the two fields vet() takes apart at the next start.
    f.write((module + QLatin1Char('\t') + operation + QLatin1Char('\n')).toUtf8());
    f.close();
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(markerPath()).constData()) != 0)
        QFile::remove(part);
}

void GvPluginHost::clearMarker()
{
    QFile::remove(markerPath());
}

void GvPluginHost::callFailed(const QString& module, const QString& operation, const QString& what)
{
    // The module can be listed already when a call nested in another one to the same module failed
    // first.
    if (!_failed.contains(module))
        _failed << module;
    const QString line = QStringLiteral("plug-in %1: %2 failed: %3").arg(module, operation, what);
    report(module, QStringLiteral("failed"), line);
    emit callFailedWith(line);
}

void GvPluginHost::writeDisabled()
{
    writeLines(_stateDir + QStringLiteral("/disabled"), _disabled);
}

void GvPluginHost::enable(const QString& file)
{
    // Only the list on disk changes now. The module has no link in the vetted folder until vet()
    // runs again, which is why its entry speaks of the next start.
    if (_disabled.removeAll(file) > 0)
        writeDisabled();
    for (Entry& e : _entries)
        if (e.file == file && e.state == QLatin1String("disabled"))
            e.state = QStringLiteral("enabled at the next start");
}

int GvPluginHost::probe(const QString& file)
{
    // Each line is flushed at once. A crash would lose buffered output, and the parent would then
    // name the wrong step from the last line it received.
    const auto say = [](const QString& text) {
        std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
        std::fflush(stdout);
    };
    QPluginLoader loader(file);
    // A module built against other headers is refused from its metadata, before it is loaded.
    QString versionError;
    const QJsonObject meta = loader.metaData();
    // Empty metadata is let through to load(), whose error string then tells why the file is no
    // plug-in.
    if (!meta.isEmpty() && !QGPluginManager::checkVersion(meta, &versionError)) {
        say(versionError);
        return 1;
    }
    if (!loader.load()) {
        say(QStringLiteral("not loaded: ") + loader.errorString());
        return 1;
    }
    const QString iid = loader.metaData().value(QStringLiteral("IID")).toString();
    const QUuid kind = QUuid::fromString(iid);
    const QString foreign = QStringLiteral("not a plug-in of this library (IID %1)").arg(iid);
    bool known = false;
    for (const QUuid& k : hostKinds())
        known = known || QGPluginManager::kindAnswers(iid, k);
    // These four kinds are not in hostKinds() but are accepted as well.
    for (const QUuid& k : {IID_QZStTestNode, IID_QZStTag, IID_QZStConfigurationBlock, IID_QZStConfigurationEnv})
        known = known || QGPluginManager::kindAnswers(iid, k);
    auto* root = qobject_cast<QGPlugin*>(loader.instance());
    if (!known || !root) {
        say(foreign);
        return 1;
    }
    QUnknownInterface* unknown = root->iface();
    QUnknownInterface* iface = nullptr;
    // Success takes both a return value of 0 and a pointer that was set.
    const bool answers = unknown && unknown->queryInterface(kind, &iface) == 0 && iface;
    QUnknownInterface* nodeKinds = nullptr;
    if (answers && QGPluginManager::kindAnswers(iid, IID_QZStTestNode)
        && unknown->queryInterface(IID_QZStTestNode, &nodeKinds) == 0 && nodeKinds) {
        // What the registry does first with a test-node module: initialize() once per node kind.
        auto* nodes = static_cast<QZStTestNodeInterface*>(nodeKinds);
        const QString prefix = QStringLiteral(QZST_NODE_FEATURE_PREFIX);
        QString thrown;
        for (const QString& feature : nodes->featureList())
            if (feature.startsWith(prefix)) {
                const QString kindName = feature.mid(prefix.size());
                say(kInitializing + kindName);
                // An empty string means initialize() returned normally; otherwise it holds what
                // was thrown, and the first such text ends the loop.
                thrown = QGPluginManager::guardedCall([&] { nodes->initialize(); });
                if (!thrown.isEmpty()) {
                    // As the registry does: the module is skipped with what it threw.
                    say(QStringLiteral("skipped: initialize() of node kind %1 %2").arg(kindName, thrown));
                    break;
                }
            }
        // Every interface obtained is released on both ways out, the early one after an exception
        // included.
        nodeKinds->release();
        if (!thrown.isEmpty()) {
            if (iface)
                iface->release();
            unknown->release();
            return 1;
        }
    }
    if (iface)
        iface->release();
    if (unknown)
        unknown->release();
    if (!answers) {
        say(foreign);
        return 1;
    }
    say(QStringLiteral("ok"));
    return 0;
}
