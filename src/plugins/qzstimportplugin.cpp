#include "qzstimportplugin.h"

QZStImportPlugin::QZStImportPlugin() : QZStImportPlugin(new QZStImportPluginPrivate(this)) {}

QZStImportPlugin::QZStImportPlugin(QZStImportPluginPrivate* forwarder)
    : QGPlugin(static_cast<QZStImportInterface*>(forwarder)), d(forwarder)
{
}

QZStImportPlugin::~QZStImportPlugin() = default;

QString QZStImportPlugin::title(const QString&) const
{
    return QString();
}

QString QZStImportPlugin::description(const QString&) const
{
    return QString();
}

QZStImportPluginPrivate::QZStImportPluginPrivate(QZStImportPlugin* plugin)
    : QZStPluginInformationForwarder<QZStImportPlugin>(plugin), _plugin(plugin)
{
}

QZStImportPluginPrivate::~QZStImportPluginPrivate()
{
    delete _plugin;
}

QRESULT QZStImportPluginPrivate::queryInterface(const QUuid& id, QUnknownInterface** iface)
{
    if (!iface)
        return QE_NOINTERFACE;
    *iface = nullptr;
    if (id == IID_QUnknown || id == IID_QFeatureList || id == IID_QZStImport)
        *iface = static_cast<QZStImportInterface*>(this);
    else if (id == IID_QZStPluginInformation)
        *iface = static_cast<QZStPluginInformationInterface*>(this);
    else if (id == IID_QLibrary)
        *iface = static_cast<QLibraryInterface*>(this);
    else
        return QE_NOINTERFACE;
    (*iface)->addRef();
    return QS_OK;
}

unsigned long QZStImportPluginPrivate::addRef()
{
    return _count++;
}

unsigned long QZStImportPluginPrivate::release()
{
    if (--_count)
        return _count;
    delete this;
    return 0;
}

QStringList QZStImportPluginPrivate::featureList() const
{
    return _plugin->featureList();
}

QString QZStImportPluginPrivate::title(const QString& key) const
{
    return _plugin->title(key);
}

QString QZStImportPluginPrivate::logo(const QString& key) const
{
    return _plugin->logo(key);
}

QString QZStImportPluginPrivate::description(const QString& key) const
{
    return _plugin->description(key);
}

void QZStImportPluginPrivate::import(const QString& key, QUnknownInterface* iface, QWidget* parent)
{
    _plugin->import(key, iface, parent);
}

bool QZStImportPluginPrivate::init()
{
    return true;
}

void QZStImportPluginPrivate::cleanup()
{
    _windows.clear();
}

bool QZStImportPluginPrivate::canUnload() const
{
    return false;
}
