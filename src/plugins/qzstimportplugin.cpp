/*
 * Ties an import plug-in to the forwarder that its constructor creates, and passes import() calls
 * from that forwarder back to the plug-in.
 */
#include "qzstimportplugin.h"

QZStImportPlugin::QZStImportPlugin() : QZStImportPlugin(new QZStImportPluginPrivate(this)) {}

// Delegating here makes the forwarder exist before the QGPlugin base is built, so the base and d
// receive the same object.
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
    : QZStActionPluginForwarder<QZStImportPlugin, QZStImportInterface>(plugin, IID_QZStImport)
{
}

void QZStImportPluginPrivate::import(const QString& key, QUnknownInterface* iface, QWidget* parent)
{
    plugin()->import(key, iface, parent);
}
