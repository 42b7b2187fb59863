#include "qzstexportplugin.h"

QZStExportPlugin::QZStExportPlugin() : QZStExportPlugin(new QZStExportPluginPrivate(this)) {}

QZStExportPlugin::QZStExportPlugin(QZStExportPluginPrivate* forwarder)
    : QGPlugin(static_cast<QZStExportInterface*>(forwarder)), d(forwarder)
{
}

QZStExportPlugin::~QZStExportPlugin() = default;

QString QZStExportPlugin::title(const QString&) const
{
    return QString();
}

QString QZStExportPlugin::description(const QString&) const
{
    return QString();
}

QZStExportPluginPrivate::QZStExportPluginPrivate(QZStExportPlugin* plugin)
    : QZStPluginInformationForwarder<QZStExportPlugin>(plugin), _plugin(plugin)
{
}

QZStExportPluginPrivate::~QZStExportPluginPrivate()
{
    delete _plugin;
}

QRESULT QZStExportPluginPrivate::queryInterface(const QUuid& id, QUnknownInterface** iface)
{
    if (!iface)
        return QE_NOINTERFACE;
    *iface = nullptr;
    if (id == IID_QUnknown || id == IID_QFeatureList || id == IID_QZStExport)
        *iface = static_cast<QZStExportInterface*>(this);
    else if (id == IID_QZStPluginInformation)
        *iface = static_cast<QZStPluginInformationInterface*>(this);
    else if (id == IID_QLibrary)
        *iface = static_cast<QLibraryInterface*>(this);
    else
        return QE_NOINTERFACE;
    (*iface)->addRef();
    return QS_OK;
}

unsigned long QZStExportPluginPrivate::addRef()
{
    return _count++;
}

unsigned long QZStExportPluginPrivate::release()
{
    if (--_count)
        return _count;
    delete this;
    return 0;
}

QStringList QZStExportPluginPrivate::featureList() const
{
    return _plugin->featureList();
}

QString QZStExportPluginPrivate::title(const QString& key) const
{
    return _plugin->title(key);
}

QString QZStExportPluginPrivate::logo(const QString& key) const
{
    return _plugin->logo(key);
}

QString QZStExportPluginPrivate::description(const QString& key) const
{
    return _plugin->description(key);
}

void QZStExportPluginPrivate::doExport(const QString& key, QUnknownInterface* iface, QWidget* parent)
{
    _plugin->doExport(key, iface, parent);
}

bool QZStExportPluginPrivate::init()
{
    return true;
}

void QZStExportPluginPrivate::cleanup()
{
    _windows.clear();
}

bool QZStExportPluginPrivate::canUnload() const
{
    return false;
}
