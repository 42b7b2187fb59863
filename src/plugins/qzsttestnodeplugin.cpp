/*
 * Presents one plug-in object to the host as a source of node kinds, tag kinds and configuration
 * blocks. The forwarder merges the plug-in's three name lists into one prefixed feature list, and
 * passes later calls for a kind or block to the plug-in. Both objects are created together, and
 * the forwarder's reference count decides when both are destroyed.
 */
#include "qzsttestnodeplugin.h"

// `this` is handed over before the QGPlugin base is constructed, so the forwarder's constructor
// must do no more than store it.
QZStTestNodePlugin::QZStTestNodePlugin() : QZStTestNodePlugin(new QZStTestNodePluginPrivate(this)) {}

QZStTestNodePlugin::QZStTestNodePlugin(QZStTestNodePluginPrivate* forwarder)
    : QGPlugin(static_cast<QZStTestNodeInterface*>(forwarder)), d(forwarder)
{
}

// Must not delete d, since the forwarder's destructor is what brings control here.
QZStTestNodePlugin::~QZStTestNodePlugin() = default;

QZStTestNodePluginPrivate::QZStTestNodePluginPrivate(QZStTestNodePlugin* plugin)
    : QZStPluginInformationForwarder<QZStTestNodePlugin>(plugin), _plugin(plugin)
{
}

QZStTestNodePluginPrivate::~QZStTestNodePluginPrivate()
{
    delete _plugin;
}

QRESULT QZStTestNodePluginPrivate::queryInterface(const QUuid& id, QUnknownInterface** iface)
{
    if (!iface)
        return QE_NOINTERFACE;
    *iface = nullptr;
    // The test-node and tag interfaces both derive from QFeatureListInterface, so a plain
    // conversion to that base would be ambiguous. The test-node side answers for it, and because
    // featureList() has a single override, the tag side would give the same list.
    if (id == IID_QUnknown || id == IID_QFeatureList || id == IID_QZStTestNode)
        *iface = static_cast<QZStTestNodeInterface*>(this);
    else if (id == IID_QZStTag)
        *iface = static_cast<QZStTagInterface*>(this);
    else if (id == IID_QZStConfigurationBlock)
        *iface = static_cast<QZStConfigurationBlockInterface*>(this);
    else if (id == IID_QZStPluginInformation)
        *iface = static_cast<QZStPluginInformationInterface*>(this);
    else if (id == IID_QLibrary)
        *iface = static_cast<QLibraryInterface*>(this);
    else
        return QE_NOINTERFACE;
    (*iface)->addRef();
    return QS_OK;
}

unsigned long QZStTestNodePluginPrivate::addRef()
{
    return _count++;
}

// The count must be at least 1 on entry. Going from 1 to 0 destroys this object and the plug-in,
// so the caller may use neither afterwards.
unsigned long QZStTestNodePluginPrivate::release()
{
    if (--_count)
        return _count;
    delete this;
    return 0;
}

// Asks the plug-in anew on each call and keeps the order and any duplicates of its lists; an empty
// list adds nothing. The prefixes keep equal names apart: a node kind and a tag kind both called
// "x" become "node:x" and "tag:x".
QStringList QZStTestNodePluginPrivate::featureList() const
{
    QStringList features;
    for (const QString& kind : _plugin->nodeList())
        features << QStringLiteral(QZST_NODE_FEATURE_PREFIX) + kind;
    for (const QString& kind : _plugin->tagList())
        features << QStringLiteral(QZST_TAG_FEATURE_PREFIX) + kind;
    for (const QString& block : _plugin->configurationList())
        features << QStringLiteral(QZST_CONF_FEATURE_PREFIX) + block;
    return features;
}

void QZStTestNodePluginPrivate::initialize()
{
    _plugin->initialize();
}

// Nothing here strips a prefix, so `key` has to be the bare kind name that nodeList() gave,
// without "node:".
QString QZStTestNodePluginPrivate::name(const QString& key)
{
    return _plugin->name(key);
}

QPixmap QZStTestNodePluginPrivate::pixmap(const QString& key)
{
    return _plugin->pixmap(key);
}

QZStData* QZStTestNodePluginPrivate::nodeTest(const QString& key, const QString& name, QZStData* parent,
                                               QZStData* after)
{
    return _plugin->nodeTest(key, name, parent, after);
}

// Differs from the form above by its second argument: an element to read from in place of a name
// for a new node.
QZStData* QZStTestNodePluginPrivate::nodeTest(const QString& key, const QDomElement& element, int version,
                                               QZStData* parent, QZStData* after)
{
    return _plugin->nodeTest(key, element, version, parent, after);
}

bool QZStTestNodePluginPrivate::toAddChild(const QString& key, QZStData* node, QZStData* other)
{
    return _plugin->toAddChild(key, node, other);
}

bool QZStTestNodePluginPrivate::toAddNext(const QString& key, QZStData* node, QZStData* other)
{
    return _plugin->toAddNext(key, node, other);
}

// `fields` is a non-const reference, so changes the plug-in makes to the map are seen by the
// caller.
QZStData* QZStTestNodePluginPrivate::nodeTag(const QString& key, QMap<QString, QVariant>& fields, int version,
                                              QZStData* parent, QZStData* after)
{
    return _plugin->nodeTag(key, fields, version, parent, after);
}

QZStData* QZStTestNodePluginPrivate::nodeTag(const QString& key, const QDomElement& element, int version,
                                              QZStData* parent, QZStData* after)
{
    return _plugin->nodeTag(key, element, version, parent, after);
}

// Gives bare block names, the form the `block` arguments below expect; only featureList() adds
// "conf:".
QStringList QZStTestNodePluginPrivate::configurationList()
{
    return _plugin->configurationList();
}

QZPropertyGroup* QZStTestNodePluginPrivate::propertyDescriptor(const QString& block)
{
    return _plugin->propertyDescriptor(block);
}

void QZStTestNodePluginPrivate::init(const QString& block, QZStConfiguration* configuration)
{
    _plugin->init(block, configuration);
}

void QZStTestNodePluginPrivate::init(const QString& block, QZStConfiguration* configuration,
                                     const QZStTargetPackage& package)
{
    _plugin->init(block, configuration, package);
}

void QZStTestNodePluginPrivate::reset(const QString& block, QZStConfiguration* configuration,
                                      const QZStTargetPackage& package)
{
    _plugin->reset(block, configuration, package);
}

void QZStTestNodePluginPrivate::init(const QString& block, QZStConfiguration* configuration,
                                     const QDomElement& element, int version)
{
    _plugin->init(block, configuration, element, version);
}

// The library's start-up call, unrelated to the init() overloads above that take a block. It has
// nothing to prepare and cannot fail.
bool QZStTestNodePluginPrivate::init()
{
    return true;
}

void QZStTestNodePluginPrivate::cleanup()
{
    _windows.clear();
}

// Nodes and tags made by the plug-in do not raise _count, so the count is no measure of whether
// the module is still needed.
bool QZStTestNodePluginPrivate::canUnload() const
{
    return false;
}
