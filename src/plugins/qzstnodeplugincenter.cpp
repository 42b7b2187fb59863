/*
 * Keeps four plug-in managers, one for each interface id, and the names each offers, and answers
 * lookups by name and id. The state sits in file-level variables, not in the object. The
 * constructor fills it in a fixed order: managers and lists, then initialize() of the node kinds,
 * then removal of the names of modules that threw. Later queries go through entry(), which turns
 * an id into its manager, prefix and list.
 */
#include "qzstnodeplugincenter.h"

#include "qgpluginmanager.h"
#include "qzsttestnodeinterface.h"

#include <QCoreApplication>

namespace {

QZStNodePluginCenter* _manager = nullptr;
QGPluginManager* _nodetestmng = nullptr;
QGPluginManager* _nodetagmng = nullptr;
QGPluginManager* _cfblockmng = nullptr;
QGPluginManager* _cfblockenvmng = nullptr;
QStringList _nodetestmng_list;
QStringList _nodetagmng_list;
QStringList _cfblockmng_list;
QStringList _cfblockenvmng_list;
QStringList _skippedModules; // files whose node kind threw in initialize()

struct Entry
{
    QGPluginManager* manager;
    const char* prefix;
    // Points at the file-level list itself, so the constructor can append to it and replace it
    // through an Entry.
    QStringList* names;
};

// The manager, prefix and name list of an id; false for an id of none of the four.
bool entry(const QUuid& id, Entry& e)
{
    // The two configuration ids share a prefix, so "conf:coverage" may stand in both lists as
    // "coverage"; only the id tells which manager answers.
    if (id == IID_QZStTestNode)
        e = {_nodetestmng, QZST_NODE_FEATURE_PREFIX, &_nodetestmng_list};
    else if (id == IID_QZStTag)
        e = {_nodetagmng, QZST_TAG_FEATURE_PREFIX, &_nodetagmng_list};
    else if (id == IID_QZStConfigurationBlock)
        e = {_cfblockmng, QZST_CONF_FEATURE_PREFIX, &_cfblockmng_list};
    else if (id == IID_QZStConfigurationEnv)
        e = {_cfblockenvmng, QZST_CONF_FEATURE_PREFIX, &_cfblockenvmng_list};
    else
        return false;
    return true;
}

} // namespace

QZStNodePluginCenter* QZStNodePluginCenter::nodePluginCenter()
{
    if (!_manager)
        _manager = new QZStNodePluginCenter;
    return _manager;
}

QZStNodePluginCenter::QZStNodePluginCenter()
{
    const QUuid ids[] = {IID_QZStTestNode, IID_QZStTag, IID_QZStConfigurationBlock, IID_QZStConfigurationEnv};
    QGPluginManager** managers[] = {&_nodetestmng, &_nodetagmng, &_cfblockmng, &_cfblockenvmng};
    const QStringList paths = QCoreApplication::libraryPaths();
    for (int i = 0; i < 4; ++i) {
        *managers[i] = new QGPluginManager(ids[i], paths, QString(), true);
        // entry() copies the manager pointer, so it must run after the assignment above. With the
        // five-character prefix "node:", the feature "node:step" is stored as "step".
        Entry e{};
        entry(ids[i], e);
        const QLatin1String prefix(e.prefix);
        for (const QString& feature : e.manager->featureList())
            if (feature.startsWith(prefix))
                e.names->append(feature.mid(prefix.size()));
    }

    // A node kind whose initialize() (or any call into it here) throws is skipped with its
    // module: none of the module's kinds, tags or blocks is offered.
    QStringList& skipped = _skippedModules;
    for (const QString& name : std::as_const(_nodetestmng_list)) {
        const QString file = library(name, IID_QZStTestNode);
        // One throw ends the initialising of a module: if a file offers kinds a, b and c and b
        // throws, c is passed over here and a is withdrawn below.
        if (skipped.contains(file))
            continue;
        qCDebug(gravikPluginsLog, "initialising node kind %s of %s", qPrintable(name), qPrintable(file));
        const QString thrown = QGPluginManager::guardedCall([&] {
            QUnknownInterface* iface = nullptr;
            _nodetestmng->queryInterface(QStringLiteral(QZST_NODE_FEATURE_PREFIX) + name, &iface);
            // Leaves only the lambda, so a kind without an interface is not reported and its name
            // stays listed.
            if (!iface)
                return;
            static_cast<QZStTestNodeInterface*>(iface)->initialize();
            iface->release();
        });
        if (thrown.isEmpty())
            continue;
        QGPluginManager::addReport(
            QStringLiteral("plug-in %1: skipped: initialize() of node kind %2 %3").arg(file, name, thrown));
        skipped << file;
    }
    if (skipped.isEmpty())
        return;
    // The lists are rebuilt only now because the loop above iterates over one of them. All four
    // are filtered, as a skipped module may also offer tags or blocks.
    for (const QUuid& id : ids) {
        Entry e{};
        entry(id, e);
        QStringList kept;
        for (const QString& name : std::as_const(*e.names))
            if (!skipped.contains(library(name, id)))
                kept << name;
        *e.names = kept;
    }
}

QZStNodePluginCenter::~QZStNodePluginCenter() = default;

QStringList QZStNodePluginCenter::featureList(const QUuid& id) const
{
    Entry e{};
    return entry(id, e) ? *e.names : QStringList();
}

QRESULT QZStNodePluginCenter::queryComponentInterface(const QString& name, const QUuid& id, QUnknownInterface** iface)
{
    if (!iface)
        return QE_NOINTERFACE;
    *iface = nullptr;
    Entry e{};
    if (!entry(id, e))
        return QE_NOINTERFACE;
    const QString feature = QLatin1String(e.prefix) + name;
    // A caller can still ask for a name that featureList() no longer shows, so the module is
    // checked here too, leaving *iface null. Testing isEmpty() first spares the library lookup
    // when nothing was skipped.
    if (!_skippedModules.isEmpty() && _skippedModules.contains(e.manager->library(feature)))
        return QS_OK;
    e.manager->queryInterface(feature, iface);
    return QS_OK;
}

QString QZStNodePluginCenter::library(const QString& name, const QUuid& id) const
{
    Entry e{};
    return entry(id, e) ? e.manager->library(QLatin1String(e.prefix) + name) : QString();
}
