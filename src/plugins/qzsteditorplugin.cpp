#include "qzsteditorplugin.h"

#include "qzsteditorwindow.h"

QZStEditorPlugin::QZStEditorPlugin() : QZStEditorPlugin(new QZStEditorPluginPrivate(this)) {}

QZStEditorPlugin::QZStEditorPlugin(QZStEditorPluginPrivate* forwarder)
    : QGPlugin(static_cast<QComponentInformationInterface*>(forwarder)), d(forwarder)
{
}

QZStEditorPlugin::~QZStEditorPlugin() = default;

QString QZStEditorPlugin::name() const
{
    return QString();
}

QString QZStEditorPlugin::description() const
{
    return QString();
}

QString QZStEditorPlugin::author() const
{
    return QString();
}

QString QZStEditorPlugin::version() const
{
    return QString();
}

QZStEditorWindow* QZStEditorPlugin::create(QWidget*, const char*)
{
    return nullptr;
}

QZStEditorWindow* QZStEditorPlugin::openedWindow(const QString&)
{
    return nullptr;
}

PreferenceItem* QZStEditorPlugin::preferenceSettings()
{
    return nullptr;
}

QZStEditorPluginPrivate::QZStEditorPluginPrivate(QZStEditorPlugin* plugin)
    : QComponentInformationForwarder<QZStEditorPlugin>(plugin), QZStStudioPluginForwarder<QZStEditorPlugin>(plugin),
      _plugin(plugin)
{
}

QZStEditorPluginPrivate::~QZStEditorPluginPrivate()
{
    delete _plugin;
}

QRESULT QZStEditorPluginPrivate::queryInterface(const QUuid& id, QUnknownInterface** iface)
{
    if (!iface)
        return QE_NOINTERFACE;
    *iface = nullptr;
    if (id == IID_QUnknown || id == IID_QComponentInformation)
        *iface = static_cast<QComponentInformationInterface*>(this);
    else if (id == IID_QZStEditor)
        *iface = static_cast<QZStEditorInterface*>(this);
    else if (id == IID_QZStStudioPlugin)
        *iface = static_cast<QZStStudioPluginInterface*>(this);
    else if (id == IID_QLibrary)
        *iface = static_cast<QLibraryInterface*>(this);
    else
        return QE_NOINTERFACE;
    (*iface)->addRef();
    return QS_OK;
}

unsigned long QZStEditorPluginPrivate::addRef()
{
    return _count++;
}

unsigned long QZStEditorPluginPrivate::release()
{
    if (--_count)
        return _count;
    delete this;
    return 0;
}

QStringList QZStEditorPluginPrivate::accept()
{
    return _plugin->accept();
}

QStringList QZStEditorPluginPrivate::filters()
{
    return _plugin->filters();
}

QZStEditorWindow* QZStEditorPluginPrivate::create(QWidget* parent, const char* name)
{
    QZStEditorWindow* window = _plugin->create(parent, name);
    if (window)
        _windows.add(window);
    return window;
}

QZStEditorWindow* QZStEditorPluginPrivate::openedWindow(const QString& file)
{
    return _plugin->openedWindow(file);
}

bool QZStEditorPluginPrivate::init()
{
    return true;
}

void QZStEditorPluginPrivate::cleanup()
{
    _windows.clear();
}

bool QZStEditorPluginPrivate::canUnload() const
{
    return _windows.isEmpty();
}
