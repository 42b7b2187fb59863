/*
 * Joins an open-link plug-in object to a reference-counted forwarder that answers for it through
 * several interfaces. Constructing the plug-in creates the forwarder, and each then holds a
 * pointer to the other. The last release() deletes the forwarder, whose destructor deletes the
 * plug-in.
 */
#include "qzstopenlinkplugin.h"

QZStOpenLinkPlugin::QZStOpenLinkPlugin() : QZStOpenLinkPlugin(new QZStOpenLinkPluginPrivate(this)) {}

QZStOpenLinkPlugin::QZStOpenLinkPlugin(QZStOpenLinkPluginPrivate* forwarder)
    : QGPlugin(static_cast<QComponentInformationInterface*>(forwarder)), d(forwarder)
{
}

QZStOpenLinkPlugin::~QZStOpenLinkPlugin() = default;

QZStOpenLinkPluginPrivate::QZStOpenLinkPluginPrivate(QZStOpenLinkPlugin* plugin)
    : QZStPluginInformationForwarder<QZStOpenLinkPlugin>(plugin), _plugin(plugin)
{
}

QZStOpenLinkPluginPrivate::~QZStOpenLinkPluginPrivate()
{
    // Ownership runs one way: the plug-in's d is a plain pointer that its defaulted destructor
    // does not delete.
    delete _plugin;
}

QRESULT QZStOpenLinkPluginPrivate::queryInterface(const QUuid& id, QUnknownInterface** iface)
{
    if (!iface)
        return QE_NOINTERFACE;
    *iface = nullptr;
    // The forwarder inherits QUnknownInterface along several paths, so each cast names the base
    // whose address is handed out. The unknown id uses one fixed path and thus yields the same
    // pointer each time.
    if (id == IID_QUnknown || id == IID_QComponentInformation)
        *iface = static_cast<QComponentInformationInterface*>(this);
    else if (id == IID_QZStOpenLink)
        *iface = static_cast<QZStOpenLinkInterface*>(this);
    else if (id == IID_QZStPluginInformation)
        *iface = static_cast<QZStPluginInformationInterface*>(this);
    else if (id == IID_QLibrary)
        *iface = static_cast<QLibraryInterface*>(this);
    else
        return QE_NOINTERFACE;
    (*iface)->addRef();
    return QS_OK;
}

unsigned long QZStOpenLinkPluginPrivate::addRef()
{
    // Returns the count before the increment, so the first call gives 0.
    return _count++;
}

unsigned long QZStOpenLinkPluginPrivate::release()
{
    // After two addRef() calls, the first release() returns 1 and the second deletes the object;
    // from there no member may be touched, hence the literal 0.
    if (--_count)
        return _count;
    delete this;
    return 0;
}

QString QZStOpenLinkPluginPrivate::name() const
{
    return _plugin->name();
}

QString QZStOpenLinkPluginPrivate::description() const
{
    return _plugin->pluginDescription();
}

QString QZStOpenLinkPluginPrivate::author() const
{
    return _plugin->pluginCompanyName();
}

QString QZStOpenLinkPluginPrivate::version() const
{
    return _plugin->pluginVersion();
}

void QZStOpenLinkPluginPrivate::doLink(const QString& link, QWidget* parent)
{
    _plugin->doLink(link, parent);
}

QString QZStOpenLinkPluginPrivate::title() const
{
    return _plugin->title();
}

bool QZStOpenLinkPluginPrivate::init()
{
    return true;
}

void QZStOpenLinkPluginPrivate::cleanup() {}

bool QZStOpenLinkPluginPrivate::canUnload() const
{
    return false;
}
