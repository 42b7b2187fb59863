/*
 * Joins a viewer plug-in object to the component interfaces through which the host reaches it. The
 * private object answers queryInterface(), holds the one reference count for the interfaces it
 * hands out, and passes viewer calls on to the plug-in. Windows made through create() are
 * registered in _windows, so those still open go with the module. The last release() deletes the
 * private object, which deletes the plug-in.
 */
#include "qzstviewerplugin.h"

#include "qzstviewerwindow.h"

// The private object receives `this` before the plug-in's base is constructed, so nothing on that
// path may call the plug-in yet; it can only keep the pointer.
QZStViewerPlugin::QZStViewerPlugin() : QZStViewerPlugin(new QZStViewerPluginPrivate(this)) {}

QZStViewerPlugin::QZStViewerPlugin(QZStViewerPluginPrivate* forwarder)
    : QGPlugin(static_cast<QComponentInformationInterface*>(forwarder)), d(forwarder)
{
}

QZStViewerPlugin::~QZStViewerPlugin() = default;

QString QZStViewerPlugin::name() const
{
    return QString();
}

QString QZStViewerPlugin::description() const
{
    return QString();
}

QString QZStViewerPlugin::author() const
{
    return QString();
}

QString QZStViewerPlugin::version() const
{
    return QString();
}

QZStViewerWindow* QZStViewerPlugin::openedWindow(const QString&)
{
    return nullptr;
}

PreferenceItem* QZStViewerPlugin::preferenceSettings()
{
    return nullptr;
}

QZStViewerPluginPrivate::QZStViewerPluginPrivate(QZStViewerPlugin* plugin)
    : QComponentInformationForwarder<QZStViewerPlugin>(plugin), QZStStudioPluginForwarder<QZStViewerPlugin>(plugin),
      QZStPluginInformationForwarder<QZStViewerPlugin>(plugin), _plugin(plugin)
{
}

// The plug-in object goes in the body, the member _windows after it, so the destructor of a window
// still open must not use the plug-in object.
QZStViewerPluginPrivate::~QZStViewerPluginPrivate()
{
    delete _plugin;
}

QRESULT QZStViewerPluginPrivate::queryInterface(const QUuid& id, QUnknownInterface** iface)
{
    if (!iface)
        return QE_NOINTERFACE;
    *iface = nullptr;
    // Several bases lead to QUnknownInterface, so each answer names its base in the cast.
    // IID_QUnknown and IID_QComponentInformation share one pointer.
    if (id == IID_QUnknown || id == IID_QComponentInformation)
        *iface = static_cast<QComponentInformationInterface*>(this);
    else if (id == IID_QZStViewer)
        *iface = static_cast<QZStViewerInterface*>(this);
    else if (id == IID_QZStStudioPlugin || id == IID_QZStStudioPlugin2)
        *iface = static_cast<QZStStudioPluginInterface*>(this);
    else if (id == IID_QZStPluginInformation)
        *iface = static_cast<QZStPluginInformationInterface*>(this);
    else if (id == IID_QLibrary)
        *iface = static_cast<QLibraryInterface*>(this);
    else
        return QE_NOINTERFACE;
    (*iface)->addRef();
    return QS_OK;
}

// Returns the count before the increment, while release() returns the count that remains.
unsigned long QZStViewerPluginPrivate::addRef()
{
    return _count++;
}

unsigned long QZStViewerPluginPrivate::release()
{
    if (--_count)
        return _count;
    delete this;
    return 0;
}

QStringList QZStViewerPluginPrivate::accept()
{
    return _plugin->accept();
}

QStringList QZStViewerPluginPrivate::filters()
{
    return _plugin->filters();
}

QZStViewerWindow* QZStViewerPluginPrivate::create(QStringList& files, QWidget* parent, const char* name)
{
    return create(files, true, parent, name);
}

QZStViewerWindow* QZStViewerPluginPrivate::create(QStringList& files, bool flag, QWidget* parent, const char* name)
{
    QZStViewerWindow* window = _plugin->create(files, flag, parent, name);
    // A null window is not registered. QObjectCleanupHandler forgets a window that is destroyed
    // elsewhere, so cleanup() deletes none twice.
    if (window)
        _windows.add(window);
    return window;
}

QZStViewerWindow* QZStViewerPluginPrivate::openedWindow(const QString& file)
{
    return _plugin->openedWindow(file);
}

bool QZStViewerPluginPrivate::init()
{
    return true;
}

void QZStViewerPluginPrivate::cleanup()
{
    _windows.clear();
}

bool QZStViewerPluginPrivate::canUnload() const
{
    return false;
}
