#ifndef QZSTACTIVITYPLUGIN_H
#define QZSTACTIVITYPLUGIN_H

#include "qgplugin.h"
#include "qzstactivityinterface.h"
#include "qzstactionpluginforwarder.h"

#include <QDate>

class QWidget;
class QZStActivityPluginPrivate;

// Base of a plug-in that offers the host activities, guided pieces of work: featureList()
// names them, and the host starts one with start(). The module's class derives from it and
// declares
//     Q_PLUGIN_METADATA(IID QZST_ACTIVITY_IID FILE "gravik/gravikplugin.json")
class GRAVIK_EXPORT QZStActivityPlugin : public QGPlugin
{
    Q_OBJECT
public:
    QZStActivityPlugin();
    ~QZStActivityPlugin() override;

    virtual QStringList featureList() const = 0;
    // A null string unless overridden.
    virtual QString title(const QString& key) const;
    virtual QString logo(const QString& key) const = 0;
    // A null string unless overridden.
    virtual QString description(const QString& key) const;
    virtual void start(const QString& key, QUnknownInterface* iface, QWidget* parent) = 0;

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
    explicit QZStActivityPlugin(QZStActivityPluginPrivate* d);
    [[maybe_unused]] QZStActivityPluginPrivate* d;
};

// The component side of a QZStActivityPlugin: its activity interface (also its feature list),
// information and library interfaces, with one reference count. It owns the plug-in object.
class GRAVIK_EXPORT QZStActivityPluginPrivate
    : public QZStActionPluginForwarder<QZStActivityPlugin, QZStActivityInterface>
{
public:
    explicit QZStActivityPluginPrivate(QZStActivityPlugin* plugin);

    void start(const QString& key, QUnknownInterface* iface, QWidget* parent) override;
};

#endif
