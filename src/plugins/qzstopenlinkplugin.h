#ifndef QZSTOPENLINKPLUGIN_H
#define QZSTOPENLINKPLUGIN_H

#include "qcomponentinformationinterface.h"
#include "qgplugin.h"
#include "qlibraryinterface.h"
#include "qzstforwardinginterfaces.h"
#include "qzstopenlinkinterface.h"

#include <QDate>

class QWidget;
class QZStOpenLinkPluginPrivate;

// Base of a plug-in that opens one kind of link for the host. The module's class derives from
// it and declares
//     Q_PLUGIN_METADATA(IID QZST_OPENLINK_IID FILE "gravik/gravikplugin.json")
// Its feature is its name().
class GRAVIK_EXPORT QZStOpenLinkPlugin : public QGPlugin
{
    Q_OBJECT
public:
    QZStOpenLinkPlugin();
    ~QZStOpenLinkPlugin() override;

    virtual QString name() const = 0;
    virtual QString title() const = 0;
    virtual void doLink(const QString& link, QWidget* parent) = 0;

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
    explicit QZStOpenLinkPlugin(QZStOpenLinkPluginPrivate* d);
    [[maybe_unused]] QZStOpenLinkPluginPrivate* d;
};

// The component side of a QZStOpenLinkPlugin: its component-information, open-link, information
// and library interfaces, with one reference count. It owns the plug-in object. Its component
// information is the plug-in's name() and information texts.
class GRAVIK_EXPORT QZStOpenLinkPluginPrivate : public QComponentInformationInterface,
                                                public QZStOpenLinkInterface,
                                                public QZStPluginInformationForwarder<QZStOpenLinkPlugin>,
                                                public QLibraryInterface
{
public:
    explicit QZStOpenLinkPluginPrivate(QZStOpenLinkPlugin* plugin);
    virtual ~QZStOpenLinkPluginPrivate();

    QRESULT queryInterface(const QUuid& id, QUnknownInterface** iface) override;
    unsigned long addRef() override;
    unsigned long release() override;

    // name(), pluginDescription(), pluginCompanyName() and pluginVersion() of the plug-in.
    QString name() const override;
    QString description() const override;
    QString author() const override;
    QString version() const override;

    void doLink(const QString& link, QWidget* parent) override;
    QString title() const override;

    bool init() override;
    void cleanup() override;
    bool canUnload() const override;

private:
    unsigned long _count = 0;
    QZStOpenLinkPlugin* const _plugin;
};

#endif
