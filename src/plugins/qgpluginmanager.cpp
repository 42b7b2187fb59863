/*
 * Finds plug-in modules among the static plug-ins and in directories, and gives out their
 * interfaces by feature name. A manager's constructor scans metadata, keeps the modules whose kind
 * can answer the wanted interface id, and only then loads them. Modules live in one process-wide
 * store shared by the managers, so a second manager reuses what the first one scanned or loaded.
 * Problems with a module do not stop the constructor; they become lines of a shared report.
 */
#include "qgpluginmanager.h"

#include "qcomponentinformationinterface.h"
#include "qfeaturelistinterface.h"
#include "qgplugin.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QSet>
#include <QVersionNumber>

#include <exception>
#include <memory>

// Declared ahead because the helpers below log through this category, which is defined after the
// unnamed namespace.
const QLoggingCategory& gravikPluginsLog();

// One module of the process: a static plug-in or a file, scanned once and loaded at most once.
struct QGPluginModule
{
    // load() acts only on Scanned. Loaded and Failed are final, so a module that failed is not
    // tried again.
    enum State { Scanned, Loaded, Failed };

    QString origin; // the file as first found, or "static plug-in CLASS"
    QString iid;
    std::unique_ptr<QPluginLoader> loader; // files only
    QtPluginInstanceFunction instance = nullptr; // static plug-ins only
    State state = Scanned;
    QUnknownInterface* unknown = nullptr; // the reference kept to the end
    // Filled while loading; a module that is only scanned has none yet.
    QStringList features;
};

namespace {

// Ties a plug-in kind's id to the interfaces its modules may answer, so a manager can pass over a
// module from its metadata alone, without running its code.
struct Kind
{
    const char* iid;
    QList<QUuid> answers;
};

const QList<Kind>& kinds()
{
    static const QList<Kind> table = {
        {QZST_ACTIVITY_IID,
         {IID_QUnknown, IID_QFeatureList, IID_QZStActivity, IID_QZStPluginInformation, IID_QLibrary}},
        {QZST_IMPORT_IID, {IID_QUnknown, IID_QFeatureList, IID_QZStImport, IID_QZStPluginInformation, IID_QLibrary}},
        {QZST_EXPORT_IID, {IID_QUnknown, IID_QFeatureList, IID_QZStExport, IID_QZStPluginInformation, IID_QLibrary}},
        {QZST_NODETEST_IID,
         {IID_QUnknown, IID_QFeatureList, IID_QZStTestNode, IID_QZStTag, IID_QZStConfigurationBlock,
          IID_QZStPluginInformation, IID_QLibrary}},
        {QZST_VIEWER_IID,
         {IID_QUnknown, IID_QComponentInformation, IID_QZStViewer, IID_QZStStudioPlugin, IID_QZStStudioPlugin2,
          IID_QZStPluginInformation, IID_QLibrary}},
        {QZST_EDITOR_IID,
         {IID_QUnknown, IID_QComponentInformation, IID_QZStEditor, IID_QZStStudioPlugin, IID_QLibrary}},
        {QZST_PROJECT_IID,
         {IID_QUnknown, IID_QComponentInformation, IID_QZStProject, IID_QZStStudioPlugin, IID_QZStStudioPlugin2,
          IID_QZStPluginInformation, IID_QLibrary}},
        {QZST_OPENLINK_IID,
         {IID_QUnknown, IID_QComponentInformation, IID_QZStOpenLink, IID_QZStPluginInformation, IID_QLibrary}},
        {QZST_CONFBLOCKENV_IID, {IID_QUnknown, IID_QFeatureList, IID_QZStConfigurationEnv}},
    };
    return table;
}

// The result points into the static table and stays valid; null means the id belongs to no known
// kind.
const Kind* kindOf(const QString& iid)
{
    for (const Kind& k : kinds())
        if (iid == QLatin1String(k.iid))
            return &k;
    return nullptr;
}

// The modules of the process. Never deleted: the modules stay loaded until the process ends.
struct Store
{
    bool staticsScanned = false;
    QList<QGPluginModule*> statics;
    QHash<QString, QList<QGPluginModule*>> directories; // absolute path -> its modules, by name
    QHash<QString, QGPluginModule*> files;               // canonical path -> module
    QStringList report;
    // Holds the same lines as the report, for a quick duplicate test; the list keeps their order.
    QSet<QString> reported;
};

Store& store()
{
    static Store* s = new Store;
    return *s;
}

// Several managers can meet the same problem, such as one feature offered by two modules. The line
// is then stored and logged just once.
void addReportLine(const QString& line)
{
    Store& s = store();
    if (s.reported.contains(line))
        return;
    s.reported.insert(line);
    s.report << line;
    qCWarning(gravikPluginsLog, "%s", qPrintable(line));
}

// Runs a call into a module's code; an exception it throws becomes the returned message.
template <typename Call>
QString guarded(Call call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return QStringLiteral("threw %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return QStringLiteral("threw an exception");
    }
    // An empty string means the call returned normally, as both messages above begin with "threw".
    return QString();
}

void fail(QGPluginModule* m, const QString& reason)
{
    m->state = QGPluginModule::Failed;
    addReportLine(QStringLiteral("plug-in %1: %2").arg(m->origin, reason));
}

const QList<QGPluginModule*>& staticModules()
{
    Store& s = store();
    // A flag rather than a test for an empty list, so a program without static plug-ins is not
    // scanned at each call. Plug-ins registered after the first call are not seen.
    if (!s.staticsScanned) {
        s.staticsScanned = true;
        const QList<QStaticPlugin> plugins = QPluginLoader::staticPlugins();
        for (const QStaticPlugin& plugin : plugins) {
            const QJsonObject meta = plugin.metaData();
            auto* m = new QGPluginModule;
            m->iid = meta.value(QLatin1String("IID")).toString();
            m->origin = QStringLiteral("static plug-in ") + meta.value(QLatin1String("className")).toString();
            // Only the function is kept here; the root object is created when loadModule() calls
            // it.
            m->instance = plugin.instance;
            s.statics << m;
        }
    }
    return s.statics;
}

// Examines a file without loading its code. Null means the entry is no library; a library that is
// refused still comes back, marked Failed, so callers must look at the state.
QGPluginModule* scanFile(const QFileInfo& entry)
{
    Store& s = store();
    // Links to one file share its canonical path and so one module: libx.so pointing to libx.so.1
    // gives a single entry. A dangling link has an empty canonical path and is skipped.
    const QString canonical = entry.canonicalFilePath();
    if (canonical.isEmpty())
        return nullptr;
    if (QGPluginModule* known = s.files.value(canonical))
        return known;
    if (!QLibrary::isLibrary(canonical))
        return nullptr;
    auto* m = new QGPluginModule;
    m->origin = entry.absoluteFilePath();
    m->loader = std::make_unique<QPluginLoader>(canonical);
    // Registered before the checks, so a refused file is remembered too and not examined again
    // through another directory or link.
    s.files.insert(canonical, m);
    const QJsonObject meta = m->loader->metaData();
    if (meta.isEmpty()) {
        fail(m, QStringLiteral("not loaded: ") + m->loader->errorString());
        return m;
    }
    m->iid = meta.value(QLatin1String("IID")).toString();
    QString versionError;
    // The kind is tested before the version, so a plug-in made for some other program is reported
    // as foreign and not as lacking a version.
    if (!kindOf(m->iid)) {
        fail(m, QStringLiteral("not a plug-in of this library (IID %1)").arg(m->iid));
    } else if (!QGPluginManager::checkVersion(meta, &versionError)) {
        m->state = QGPluginModule::Failed;
        addReportLine(QStringLiteral("%1: %2").arg(m->origin, versionError));
    }
    return m;
}

const QList<QGPluginModule*>& directoryModules(const QString& path)
{
    Store& s = store();
    // The absolute path drops redundant parts, so "a/../plugins" and "plugins" share one entry.
    // Each directory is read once; files added later go unnoticed, and a missing directory is
    // remembered as empty.
    const QString dir = QDir(path).absolutePath();
    auto it = s.directories.find(dir);
    if (it != s.directories.end())
        return it.value();
    QList<QGPluginModule*> modules;
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries)
        if (QGPluginModule* m = scanFile(entry))
            modules << m;
    return s.directories.insert(dir, modules).value();
}

// Loads the module and takes its reference; false when it cannot serve.
bool loadModule(QGPluginModule* m);

bool load(QGPluginModule* m)
{
    if (m->state != QGPluginModule::Scanned)
        return m->state == QGPluginModule::Loaded;
    qCDebug(gravikPluginsLog, "loading %s", qPrintable(m->origin));
    bool loaded = false;
    // Creating the root object and asking for features both run the module's own code, so the
    // whole of loadModule() is guarded. An exception there marks the module Failed instead of
    // reaching the manager's caller.
    const QString thrown = guarded([&] { loaded = loadModule(m); });
    if (!thrown.isEmpty()) {
        fail(m, QStringLiteral("not loaded: it ") + thrown);
        return false;
    }
    return loaded;
}

bool loadModule(QGPluginModule* m)
{
    // For a file, instance() loads the library if needed and creates the root object.
    QObject* root = m->loader ? m->loader->instance() : m->instance();
    if (!root) {
        const QString reason = m->loader ? m->loader->errorString() : QStringLiteral("no root object");
        fail(m, QStringLiteral("not loaded: ") + reason);
        return false;
    }
    auto* plugin = qobject_cast<QGPlugin*>(root);
    if (!plugin) {
        fail(m, QStringLiteral("not a plug-in of this library (IID %1; its root %2 is no QGPlugin)")
                    .arg(m->iid, QString::fromLatin1(root->metaObject()->className())));
        return false;
    }
    // This comes with a reference. Each failure return below must release it, while success keeps
    // it in the module.
    QUnknownInterface* unknown = plugin->iface();
    if (!unknown) {
        fail(m, QStringLiteral("not loaded: its root answers no interface"));
        return false;
    }
    QUnknownInterface* own = nullptr;
    // The kind's id string doubles as the UUID of its main interface. This is only a probe that
    // the module is what its metadata claims, so the reference gained is dropped at once.
    unknown->queryInterface(QUuid(m->iid), &own);
    if (!own) {
        unknown->release();
        fail(m, QStringLiteral("not loaded: it answers no interface for its own id %1").arg(m->iid));
        return false;
    }
    own->release();

    QUnknownInterface* info = nullptr;
    // A feature list takes precedence; otherwise the component's name is its single feature. A
    // module answering neither still loads, but no feature leads to it.
    if (unknown->queryInterface(IID_QFeatureList, &info) == QS_OK && info) {
        m->features = static_cast<QFeatureListInterface*>(info)->featureList();
        info->release();
    } else if (unknown->queryInterface(IID_QComponentInformation, &info) == QS_OK && info) {
        m->features << static_cast<QComponentInformationInterface*>(info)->name();
        info->release();
    }
    m->unknown = unknown;
    // Set last: if featureList() or name() throws, the state is still Scanned and load() turns it
    // into Failed.
    m->state = QGPluginModule::Loaded;
    return true;
}

} // namespace

// Warnings and above are on by default, so report lines are logged, while the "loading" debug line
// needs a logging rule.
Q_LOGGING_CATEGORY(gravikPluginsLog, "gravik.plugins", QtWarningMsg)

void QGPluginManager::addReport(const QString& line)
{
    addReportLine(line);
}

QString QGPluginManager::guardedCall(const std::function<void()>& call)
{
    return guarded(call);
}

QString QGPluginManager::libraryVersion()
{
    return QStringLiteral(GRAVIK_LIBRARY_VERSION);
}

// Only major and minor must match: a plug-in built against 2.3.7 passes in 2.3.0, one built
// against 2.4.0 does not. When a reason pointer is given it is written either way, with an empty
// string on success.
bool QGPluginManager::checkVersion(const QJsonObject& metaData, QString* reason)
{
    // Qt stores the JSON file named in Q_PLUGIN_METADATA under "MetaData". A missing level yields
    // an empty object, so any gap ends as an empty string here.
    const QString theirs = metaData.value(QLatin1String("MetaData"))
                               .toObject()
                               .value(QLatin1String("Gravik"))
                               .toObject()
                               .value(QLatin1String("version"))
                               .toString();
    const QVersionNumber ours = QVersionNumber::fromString(libraryVersion());
    const QVersionNumber built = QVersionNumber::fromString(theirs);
    auto majorMinor = [](const QVersionNumber& v) {
        return QStringLiteral("%1.%2").arg(v.majorVersion()).arg(v.minorVersion());
    };
    QString error;
    // Two segments are required because QVersionNumber reads a missing minor as 0: "5" would
    // otherwise pass as 5.0.
    if (theirs.isEmpty() || built.segmentCount() < 2)
        error = QStringLiteral("names no Gravik version in its metadata (Q_PLUGIN_METADATA(IID ... FILE "
                               "\"gravik/gravikplugin.json\")); this is Gravik %1")
                    .arg(majorMinor(ours));
    else if (built.majorVersion() != ours.majorVersion() || built.minorVersion() != ours.minorVersion())
        error = QStringLiteral("built against Gravik %1, this is %2").arg(majorMinor(built), majorMinor(ours));
    if (reason)
        *reason = error;
    return error.isEmpty();
}

bool QGPluginManager::kindAnswers(const QString& iid, const QUuid& id)
{
    // For example, the viewer kind lists IID_QZStStudioPlugin2 and the editor kind does not, so a
    // manager for that id leaves editors unloaded. An unknown kind answers nothing.
    const Kind* k = kindOf(iid);
    return k && k->answers.contains(id);
}

QStringList QGPluginManager::report()
{
    return store().report;
}

QGPluginManager::QGPluginManager(const QUuid& id, const QStringList& paths, const QString& suffix, bool cs)
    : _id(id), _cs(cs)
{
    // Static modules come first, then the directories in the order given. That order settles
    // conflicts, since the first module to offer a feature keeps it.
    for (QGPluginModule* m : staticModules())
        if (kindAnswers(m->iid, _id))
            addModule(m);
    for (const QString& path : paths) {
        const QString dir = suffix.isEmpty() ? path : path + QLatin1Char('/') + suffix;
        // Modules refused during the scan were reported then, so they are passed over here.
        for (QGPluginModule* m : directoryModules(dir))
            if (m->state != QGPluginModule::Failed && kindAnswers(m->iid, _id))
                addModule(m);
    }
}

// Releases nothing: the modules and their references belong to the store and outlast the manager.
QGPluginManager::~QGPluginManager() = default;

QString QGPluginManager::key(const QString& feature) const
{
    // Storing and looking up both go through here, so without case sensitivity "Tag:Mark" finds
    // "tag:mark". The feature list keeps the module's own spelling.
    return _cs ? feature : feature.toLower();
}

void QGPluginManager::addModule(QGPluginModule* module)
{
    // The same module can turn up twice, through two links or a repeated path. A module that does
    // not load has already been reported.
    if (_modules.contains(module) || !load(module))
        return;
    _modules << module;
    for (const QString& feature : std::as_const(module->features)) {
        const QString k = key(feature);
        if (QGPluginModule* owner = _byFeature.value(k)) {
            // A module repeating its own feature, perhaps in another case, is no conflict, so the
            // repeat is dropped without a report line.
            if (owner != module)
                addReportLine(QStringLiteral("feature %1 of %2 ignored: %3 offers it")
                                  .arg(feature, module->origin, owner->origin));
            continue;
        }
        _byFeature.insert(k, module);
        _features << feature;
    }
}

QStringList QGPluginManager::featureList() const
{
    return _features;
}

QString QGPluginManager::library(const QString& feature) const
{
    // An unknown feature gives a null pointer here and so a null string.
    const QGPluginModule* m = _byFeature.value(key(feature));
    return m ? m->origin : QString();
}

QRESULT QGPluginManager::queryInterface(const QString& feature, QUnknownInterface** iface) const
{
    if (!iface)
        return QE_NOINTERFACE;
    *iface = nullptr;
    const QGPluginModule* m = _byFeature.value(key(feature));
    if (!m)
        return QE_NOINTERFACE;
    // Asks for the interface this manager was made for. The kind table only says what a module may
    // answer, so the module can still decline, and its result is passed on unchanged.
    return m->unknown->queryInterface(_id, iface);
}
