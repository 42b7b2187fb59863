#ifndef QZSTIMPORTPLUGIN_H
#define QZSTIMPORTPLUGIN_H

#include "qgplugin.h"
#include "qzstimportinterface.h"
#include "qzstactionpluginforwarder.h"

#include <QDate>

class QWidget;
class QZStImportPluginPrivate;

// Base of a plug-in that offers the host imports: featureList() names them, and the host
// starts one with import(). The module's class derives from it and declares
//     Q_PLUGIN_METADATA(IID QZST_IMPORT_IID FILE "gravik/gravikplugin.json")
class GRAVIK_EXPORT QZStImportPlugin : public QGPlugin
{
    Q_OBJECT
public:
    QZStImportPlugin();
    ~QZStImportPlugin() override;

    virtual QStringList featureList() const = 0;
    // A null string unless overridden.
    virtual QString title(const QString& key) const;
    virtual QString logo(const QString& key) const = 0;
    // A null string unless overridden.
    virtual QString description(const QString& key) const;
    virtual void import(const QString& key, QUnknownInterface* iface, QWidget* parent) = 0;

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
    explicit QZStImportPlugin(QZStImportPluginPrivate* d);
    [[maybe_unused]] QZStImportPluginPrivate* d;
};

// The component side of a QZStImportPlugin: its import interface (also its feature list),
// information and library interfaces, with one reference count. It owns the plug-in object.
class GRAVIK_EXPORT QZStImportPluginPrivate
    : public QZStActionPluginForwarder<QZStImportPlugin, QZStImportInterface>
{
public:
    explicit QZStImportPluginPrivate(QZStImportPlugin* plugin);

    void import(const QString& key, QUnknownInterface* iface, QWidget* parent) override;
};

#endif
