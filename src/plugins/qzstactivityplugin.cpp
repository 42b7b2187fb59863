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
    : QZStActionPluginForwarder<QZStActivityPlugin, QZStActivityInterface>(plugin, IID_QZStActivity)
{
}

void QZStActivityPluginPrivate::start(const QString& key, QUnknownInterface* iface, QWidget* parent)
{
    plugin()->start(key, iface, parent);
}
