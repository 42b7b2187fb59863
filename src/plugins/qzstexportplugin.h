#ifndef QZSTEXPORTPLUGIN_H
#define QZSTEXPORTPLUGIN_H

#include "qgplugin.h"
#include "qzstexportinterface.h"
#include "qzstactionpluginforwarder.h"

#include <QDate>

class QWidget;
class QZStExportPluginPrivate;

// Base of a plug-in that offers the host exports: featureList() names them, and the host
// starts one with doExport(). The module's class derives from it and declares
//     Q_PLUGIN_METADATA(IID QZST_EXPORT_IID FILE "gravik/gravikplugin.json")
class GRAVIK_EXPORT QZStExportPlugin : public QGPlugin
{
    Q_OBJECT
public:
    QZStExportPlugin();
    ~QZStExportPlugin() override;

    virtual QStringList featureList() const = 0;
    // A null string unless overridden.
    virtual QString title(const QString& key) const;
    virtual QString logo(const QString& key) const = 0;
    // A null string unless overridden.
    virtual QString description(const QString& key) const;
    virtual void doExport(const QString& key, QUnknownInterface* iface, QWidget* parent) = 0;

    virtual QString pluginName() const = 0;
    virtual QString pluginIcon() const = 0;
    virtual QString pluginDescription() const = 0;
    virtual QString pluginCompanyName() const = 0;
    virtual QString pluginCompanyIcon() const = 0;
    virtual QString pluginCompanyDescription() const = 0;
    virtual QString pluginCopyRight() const = 0;
    virtual QString pluginVersion() const = 0;
    virtual QDate pluginCreation() const = 0;

private:
    explicit QZStExportPlugin(QZStExportPluginPrivate* d);
    [[maybe_unused]] QZStExportPluginPrivate* d;
};

// The component side of a QZStExportPlugin: its export interface (also its feature list),
// information and library interfaces, with one reference count. It owns the plug-in object.
class GRAVIK_EXPORT QZStExportPluginPrivate
    : public QZStActionPluginForwarder<QZStExportPlugin, QZStExportInterface>
{
public:
    explicit QZStExportPluginPrivate(QZStExportPlugin* plugin);

    void doExport(const QString& key, QUnknownInterface* iface, QWidget* parent) override;
};

#endif
