#ifndef QZSTACTIONPLUGINFORWARDER_H
#define QZSTACTIONPLUGINFORWARDER_H

#include "qlibraryinterface.h"
#include "qzstforwardinginterfaces.h"

#include <QObjectCleanupHandler>

// What the forwarders of the activity, import and export bases share: the kind interface
// (which is also the feature list), the information and library interfaces, one reference
// count, and the ownership of the plug-in object. Each kind adds its starting operation.
template <class Plugin, class Interface>
class GRAVIK_EXPORT QZStActionPluginForwarder : public Interface,
                                                public QZStPluginInformationForwarder<Plugin>,
                                                public QLibraryInterface
{
public:
    QZStActionPluginForwarder(Plugin* plugin, const QUuid& kind)
        : QZStPluginInformationForwarder<Plugin>(plugin), _plugin(plugin), _kind(kind)
    {
    }
    virtual ~QZStActionPluginForwarder() { delete _plugin; }

    QRESULT queryInterface(const QUuid& id, QUnknownInterface** iface) override
    {
        if (!iface)
            return QE_NOINTERFACE;
        *iface = nullptr;
        if (id == IID_QUnknown || id == IID_QFeatureList || id == _kind)
            *iface = static_cast<Interface*>(this);
        else if (id == IID_QZStPluginInformation)
            *iface = static_cast<QZStPluginInformationInterface*>(this);
        else if (id == IID_QLibrary)
            *iface = static_cast<QLibraryInterface*>(this);
        else
            return QE_NOINTERFACE;
        (*iface)->addRef();
        return QS_OK;
    }
    unsigned long addRef() override { return _count++; }
    unsigned long release() override
    {
        if (--_count)
            return _count;
        delete this;
        return 0;
    }

    QStringList featureList() const override { return _plugin->featureList(); }
    QString title(const QString& key) const override { return _plugin->title(key); }
    QString logo(const QString& key) const override { return _plugin->logo(key); }
    QString description(const QString& key) const override { return _plugin->description(key); }

    bool init() override { return true; }
    void cleanup() override { _windows.clear(); }
    bool canUnload() const override { return false; }

protected:
    Plugin* plugin() const { return _plugin; }

private:
    unsigned long _count = 0;
    Plugin* const _plugin;
    QObjectCleanupHandler _windows;
    const QUuid _kind;
};

#endif
