#include "qzstnodeplugincenter.h"

#include "qzstconfblockenvinterface.h"
#include "qzstconfblockinterface.h"
#include "qzstnodetestinterface.h"
#include "qzsttaginterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QSet>

namespace {

bool isRegistryIid(const QString& iid)
{
    return iid == QLatin1String(QZST_NODETEST_IID) || iid == QLatin1String(QZST_TAG_IID)
           || iid == QLatin1String(QZST_CONFBLOCK_IID) || iid == QLatin1String(QZST_CONFBLOCKENV_IID);
}

} // namespace

QZStNodePluginCenter* QZStNodePluginCenter::nodePluginCenter()
{
    static QZStNodePluginCenter* center = new QZStNodePluginCenter;
    return center;
}

QString QZStNodePluginCenter::pluginFolder()
{
    return QStringLiteral("gravik");
}

QZStNodePluginCenter::QZStNodePluginCenter()
{
    _managers = {
        {QUuid(QZST_NODETEST_IID), QStringLiteral(QZST_NODE_FEATURE_PREFIX),
         [](QObject* o) -> QZStFeatureListInterface* { return qobject_cast<QZStNodeTestInterface*>(o); }, {}},
        {QUuid(QZST_TAG_IID), QStringLiteral(QZST_TAG_FEATURE_PREFIX),
         [](QObject* o) -> QZStFeatureListInterface* { return qobject_cast<QZStTagInterface*>(o); }, {}},
        {QUuid(QZST_CONFBLOCK_IID), QStringLiteral(QZST_CONF_FEATURE_PREFIX),
         [](QObject* o) -> QZStFeatureListInterface* { return qobject_cast<QZStConfBlockInterface*>(o); }, {}},
        {QUuid(QZST_CONFBLOCKENV_IID), QStringLiteral(QZST_CONF_FEATURE_PREFIX),
         [](QObject* o) -> QZStFeatureListInterface* { return qobject_cast<QZStConfBlockEnvInterface*>(o); }, {}},
    };
    loadStaticPlugins();
    loadSharedPlugins();
}

void QZStNodePluginCenter::loadStaticPlugins()
{
    const QList<QStaticPlugin> plugins = QPluginLoader::staticPlugins();
    for (const QStaticPlugin& plugin : plugins) {
        if (!isRegistryIid(plugin.metaData().value(QLatin1String("IID")).toString()))
            continue;
        QObject* instance = plugin.instance();
        if (instance)
            addPlugin(instance, QStringLiteral("static plug-in %1").arg(QString::fromLatin1(instance->metaObject()->className())));
    }
}

void QZStNodePluginCenter::loadSharedPlugins()
{
    QSet<QString> seen;
    const QStringList paths = QCoreApplication::libraryPaths();
    for (const QString& path : paths) {
        const QDir dir(path + QLatin1Char('/') + pluginFolder());
        if (!dir.exists())
            continue;
        const QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& entry : entries) {
            const QString file = entry.canonicalFilePath();
            if (file.isEmpty() || seen.contains(file) || !QLibrary::isLibrary(file))
                continue;
            seen.insert(file);
            QPluginLoader loader(file);
            if (!isRegistryIid(loader.metaData().value(QLatin1String("IID")).toString()))
                continue;
            QObject* instance = loader.instance();
            if (!instance) {
                qWarning("Unable to load the plug-in %s: %s", qPrintable(file), qPrintable(loader.errorString()));
                continue;
            }
            _files << file;
            addPlugin(instance, file);
        }
    }
}

void QZStNodePluginCenter::addPlugin(QObject* plugin, const QString& origin)
{
    for (Manager& m : _managers) {
        QZStFeatureListInterface* iface = m.cast(plugin);
        if (!iface)
            continue;
        const QStringList features = iface->featureList();
        for (const QString& name : features) {
            if (!name.startsWith(m.prefix) || name.size() == m.prefix.size())
                continue;
            bool known = false;
            for (const Feature& f : std::as_const(m.features))
                known = known || f.name == name;
            if (known) {
                qWarning("Feature %s of %s is offered twice; the first plug-in keeps it", qPrintable(name),
                         qPrintable(origin));
                continue;
            }
            m.features.append({name, plugin});
        }
    }
}

const QZStNodePluginCenter::Manager* QZStNodePluginCenter::manager(const QUuid& iid) const
{
    for (const Manager& m : _managers)
        if (m.iid == iid)
            return &m;
    return nullptr;
}

QStringList QZStNodePluginCenter::featureList(const QUuid& interfaceId) const
{
    QStringList names;
    if (const Manager* m = manager(interfaceId))
        for (const Feature& f : m->features)
            names << f.name.mid(m->prefix.size());
    return names;
}

void QZStNodePluginCenter::queryComponentInterface(const QString& feature, const QUuid& interfaceId,
                                                   QUnknownInterface** out)
{
    if (!out)
        return;
    *out = nullptr;
    const Manager* m = manager(interfaceId);
    if (!m)
        return;
    const QString name = m->prefix + feature;
    for (const Feature& f : m->features) {
        if (f.name != name)
            continue;
        if (QZStFeatureListInterface* iface = m->cast(f.plugin)) {
            iface->addRef();
            *out = iface;
        }
        return;
    }
}
