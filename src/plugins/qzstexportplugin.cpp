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
    : QZStActionPluginForwarder<QZStExportPlugin, QZStExportInterface>(plugin, IID_QZStExport)
{
}

void QZStExportPluginPrivate::doExport(const QString& key, QUnknownInterface* iface, QWidget* parent)
{
    plugin()->doExport(key, iface, parent);
}
