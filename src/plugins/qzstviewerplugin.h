#ifndef QZSTVIEWERPLUGIN_H
#define QZSTVIEWERPLUGIN_H

#include "qgplugin.h"
#include "qlibraryinterface.h"
#include "qzstforwardinginterfaces.h"
#include "qzstviewerinterface.h"

#include <QDate>
#include <QObjectCleanupHandler>
#include <QStringList>

class PreferenceItem;
class QWidget;
class QZRes;
class QZStViewerPluginPrivate;
class QZStViewerWindow;

// Base of a report viewer of the host. The module's class derives from it and declares
//     Q_PLUGIN_METADATA(IID QZST_VIEWER_IID FILE "gravik/gravikplugin.json")
// Its feature is its name(). The windows it makes through the viewer interface stay
// registered with the module until they are destroyed.
class GRAVIK_EXPORT QZStViewerPlugin : public QGPlugin
{
    Q_OBJECT
public:
    QZStViewerPlugin();
    ~QZStViewerPlugin() override;

    // Null strings unless overridden.
    virtual QString name() const;
    virtual QString description() const;
    virtual QString author() const;
    virtual QString version() const;
    virtual void initialize(QUnknownInterface* host, QZRes* preferences) = 0;
    virtual QStringList accept() = 0;
    virtual QStringList filters() = 0;
    // Never called through the viewer interface, which calls the four-argument form with the
    // flag true.
    virtual QZStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) = 0;
    virtual QZStViewerWindow* create(QStringList& files, bool flag, QWidget* parent, const char* name) = 0;
    // Null unless overridden.
    virtual QZStViewerWindow* openedWindow(const QString& file);
    virtual void connectAccepted(QObject* receiver, const char* member) = 0;
    virtual void connectRejected(QObject* receiver, const char* member) = 0;
    // Null unless overridden.
    virtual PreferenceItem* preferenceSettings();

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
    explicit QZStViewerPlugin(QZStViewerPluginPrivate* d);
    [[maybe_unused]] QZStViewerPluginPrivate* d;
};

// The component side of a QZStViewerPlugin: its component-information, viewer, studio-plug-in,
// information and library interfaces, with one reference count. It owns the plug-in object and
// deletes, with itself or at cleanup(), the windows it made that are still open.
class GRAVIK_EXPORT QZStViewerPluginPrivate : public QComponentInformationForwarder<QZStViewerPlugin>,
                                              public QZStViewerInterface,
                                              public QZStStudioPluginForwarder<QZStViewerPlugin>,
                                              public QZStPluginInformationForwarder<QZStViewerPlugin>,
                                              public QLibraryInterface
{
public:
    explicit QZStViewerPluginPrivate(QZStViewerPlugin* plugin);
    virtual ~QZStViewerPluginPrivate();

    QRESULT queryInterface(const QUuid& id, QUnknownInterface** iface) override;
    unsigned long addRef() override;
    unsigned long release() override;

    QStringList accept() override;
    QStringList filters() override;
    QZStViewerWindow* create(QStringList& files, QWidget* parent, const char* name) override;
    QZStViewerWindow* create(QStringList& files, bool flag, QWidget* parent, const char* name) override;
    QZStViewerWindow* openedWindow(const QString& file) override;

    bool init() override;
    void cleanup() override;
    bool canUnload() const override;

private:
    unsigned long _count = 0;
    QZStViewerPlugin* const _plugin;
    QObjectCleanupHandler _windows;
};

#endif
