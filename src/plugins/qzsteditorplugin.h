#ifndef QZSTEDITORPLUGIN_H
#define QZSTEDITORPLUGIN_H

#include "qgplugin.h"
#include "qlibraryinterface.h"
#include "qzsteditorinterface.h"
#include "qzstforwardinginterfaces.h"

#include <QObjectCleanupHandler>
#include <QStringList>

class PreferenceItem;
class QWidget;
class QZRes;
class QZStEditorPluginPrivate;
class QZStEditorWindow;

// Base of a file editor of the host. The module's class derives from it and declares
//     Q_PLUGIN_METADATA(IID QZST_EDITOR_IID FILE "gravik/gravikplugin.json")
// Its feature is its name(). The module may be unloaded once every editor window it made is
// gone.
class GRAVIK_EXPORT QZStEditorPlugin : public QGPlugin
{
    Q_OBJECT
public:
    QZStEditorPlugin();
    ~QZStEditorPlugin() override;

    // Null strings unless overridden.
    virtual QString name() const;
    virtual QString description() const;
    virtual QString author() const;
    virtual QString version() const;
    virtual void initialize(QUnknownInterface* host, QZRes* preferences) = 0;
    virtual QStringList accept() = 0;
    virtual QStringList filters() = 0;
    // Null unless overridden.
    virtual QZStEditorWindow* create(QWidget* parent, const char* name);
    virtual QZStEditorWindow* openedWindow(const QString& file);
    virtual void connectAccepted(QObject* receiver, const char* member) = 0;
    virtual void connectRejected(QObject* receiver, const char* member) = 0;
    // Null unless overridden.
    virtual PreferenceItem* preferenceSettings();

private:
    explicit QZStEditorPlugin(QZStEditorPluginPrivate* d);
    [[maybe_unused]] QZStEditorPluginPrivate* d;
};

// The component side of a QZStEditorPlugin: its component-information, editor, studio-plug-in
// and library interfaces, with one reference count. It owns the plug-in object and deletes,
// with itself or at cleanup(), the windows it made that are still open.
class GRAVIK_EXPORT QZStEditorPluginPrivate : public QComponentInformationForwarder<QZStEditorPlugin>,
                                              public QZStEditorInterface,
                                              public QZStStudioPluginForwarder<QZStEditorPlugin>,
                                              public QLibraryInterface
{
public:
    explicit QZStEditorPluginPrivate(QZStEditorPlugin* plugin);
    virtual ~QZStEditorPluginPrivate();

    QRESULT queryInterface(const QUuid& id, QUnknownInterface** iface) override;
    unsigned long addRef() override;
    unsigned long release() override;

    QStringList accept() override;
    QStringList filters() override;
    QZStEditorWindow* create(QWidget* parent, const char* name) override;
    QZStEditorWindow* openedWindow(const QString& file) override;

    bool init() override;
    void cleanup() override;
    // True once no window made through the module is left.
    bool canUnload() const override;

private:
    unsigned long _count = 0;
    QZStEditorPlugin* const _plugin;
    QObjectCleanupHandler _windows;
};

#endif
