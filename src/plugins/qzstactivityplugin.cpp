#include "qzstactivityplugin.h"

QZStActivityPlugin::QZStActivityPlugin() : QZStActivityPlugin(new QZStActivityPluginPrivate(this)) {}

QZStActivityPlugin::QZStActivityPlugin(QZStActivityPluginPrivate* forwarder)
    : QGPlugin(static_cast<QZStActivityInterface*>(forwarder)), d(forwarder)
{
}

QZStActivityPlugin::~QZStActivityPlugin() = default;

QString QZStActivityPlugin::title(const QString&) const
{
    return QString();
}

QString QZStActivityPlugin::description(const QString&) const
{
    return QString();
}

QZStActivityPluginPrivate::QZStActivityPluginPrivate(QZStActivityPlugin* plugin)
    : QZStPluginInformationForwarder<QZStActivityPlugin>(plugin), _plugin(plugin)
{
}

QZStActivityPluginPrivate::~QZStActivityPluginPrivate()
{
    delete _plugin;
}

QRESULT QZStActivityPluginPrivate::queryInterface(const QUuid& id, QUnknownInterface** iface)
{
    if (!iface)
        return QE_NOINTERFACE;
    *iface = nullptr;
    if (id == IID_QUnknown || id == IID_QFeatureList || id == IID_QZStActivity)
        *iface = static_cast<QZStActivityInterface*>(this);
    else if (id == IID_QZStPluginInformation)
        *iface = static_cast<QZStPluginInformationInterface*>(this);
    else if (id == IID_QLibrary)
        *iface = static_cast<QLibraryInterface*>(this);
    else
        return QE_NOINTERFACE;
    (*iface)->addRef();
    return QS_OK;
}

unsigned long QZStActivityPluginPrivate::addRef()
{
    return _count++;
}

unsigned long QZStActivityPluginPrivate::release()
{
    if (--_count)
        return _count;
    delete this;
    return 0;
}

QStringList QZStActivityPluginPrivate::featureList() const
{
    return _plugin->featureList();
}

QString QZStActivityPluginPrivate::title(const QString& key) const
{
    return _plugin->title(key);
}

QString QZStActivityPluginPrivate::logo(const QString& key) const
{
    return _plugin->logo(key);
}

QString QZStActivityPluginPrivate::description(const QString& key) const
{
    return _plugin->description(key);
}

void QZStActivityPluginPrivate::start(const QString& key, QUnknownInterface* iface, QWidget* parent)
{
    _plugin->start(key, iface, parent);
}

bool QZStActivityPluginPrivate::init()
{
    return true;
}

void QZStActivityPluginPrivate::cleanup()
{
    _windows.clear();
}

bool QZStActivityPluginPrivate::canUnload() const
{
    return false;
}
