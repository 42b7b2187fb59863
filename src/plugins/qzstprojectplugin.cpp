/*
 * Joins a project plug-in to the host by pairing two objects: the plug-in that a module's class
 * derives from, and a forwarder that holds the reference count and answers interface queries.
 * Constructing the plug-in creates the forwarder, and each keeps a pointer to the other. A host
 * call enters the forwarder through one of its interfaces and goes on to the plug-in's virtual
 * method. The last release() destroys the forwarder, which deletes the plug-in with it.
 */
#include "qzstprojectplugin.h"

// The forwarder is created before the QGPlugin base is constructed, so its constructor may only
// keep the pointer it gets; a virtual call through that pointer would reach an object that does
// not exist yet.
QZStProjectPlugin::QZStProjectPlugin() : QZStProjectPlugin(new QZStProjectPluginPrivate(this)) {}

// The cast picks the same base that queryInterface() returns for IID_QUnknown.
QZStProjectPlugin::QZStProjectPlugin(QZStProjectPluginPrivate* forwarder)
    : QGPlugin(static_cast<QComponentInformationInterface*>(forwarder)), d(forwarder)
{
}

// Leaves d alone: ~QZStProjectPluginPrivate() is what deletes this object, so deleting d here
// would enter that destructor again.
QZStProjectPlugin::~QZStProjectPlugin() = default;

QString QZStProjectPlugin::name() const
{
    return QString();
}

QString QZStProjectPlugin::description() const
{
    return QString();
}

QString QZStProjectPlugin::author() const
{
    return QString();
}

QString QZStProjectPlugin::version() const
{
    return QString();
}

QString QZStProjectPlugin::projectName() const
{
    return QString();
}

QZStProjectPluginPrivate::QZStProjectPluginPrivate(QZStProjectPlugin* plugin)
    : QComponentInformationForwarder<QZStProjectPlugin>(plugin), QZStStudioPluginForwarder<QZStProjectPlugin>(plugin),
      QZStPluginInformationForwarder<QZStProjectPlugin>(plugin), _plugin(plugin)
{
}

QZStProjectPluginPrivate::~QZStProjectPluginPrivate()
{
    delete _plugin;
}

QRESULT QZStProjectPluginPrivate::queryInterface(const QUuid& id, QUnknownInterface** iface)
{
    if (!iface)
        return QE_NOINTERFACE;
    *iface = nullptr;
    // The class has several interface bases, each its own subobject, so the cast must match the
    // id: the caller will use the pointer as the interface it asked for. Both studio plug-in ids
    // get the same pointer. An unknown id leaves *iface null and the count unchanged.
    if (id == IID_QUnknown || id == IID_QComponentInformation)
        *iface = static_cast<QComponentInformationInterface*>(this);
    else if (id == IID_QZStProject)
        *iface = static_cast<QZStProjectInterface*>(this);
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

unsigned long QZStProjectPluginPrivate::addRef()
{
    return _count++;
}

// Needs an earlier addRef() to match. With _count at 2 it returns 1 and the object lives; with 1
// it deletes the object.
unsigned long QZStProjectPluginPrivate::release()
{
    if (--_count)
        return _count;
    delete this;
    // A literal, because no member may be read after delete this.
    return 0;
}

// From here to addFiles(), arguments and results pass through unchanged and unchecked, so a null
// widget or an empty list from the plug-in reaches the host as it is.
QStringList QZStProjectPluginPrivate::accept()
{
    return _plugin->accept();
}

QStringList QZStProjectPluginPrivate::filters()
{
    return _plugin->filters();
}

QString QZStProjectPluginPrivate::projectName() const
{
    return _plugin->projectName();
}

QZStudioWidget* QZStProjectPluginPrivate::create(const QStringList& files, QWidget* parent, const char* name)
{
    return _plugin->create(files, parent, name);
}

QZStudioWidget* QZStProjectPluginPrivate::createnew(QWidget* parent, const char* name)
{
    return _plugin->createnew(parent, name);
}

void QZStProjectPluginPrivate::setBatchMode(bool batch)
{
    _plugin->setBatchMode(batch);
}

QZStudioWidget* QZStProjectPluginPrivate::projectWindow()
{
    return _plugin->projectWindow();
}

void QZStProjectPluginPrivate::close()
{
    _plugin->close();
}

bool QZStProjectPluginPrivate::isOpen() const
{
    return _plugin->isOpen();
}

// Makes no connection itself: receiver and member go to the plug-in, which has to do any
// notifying.
void QZStProjectPluginPrivate::build(const QString& target, QObject* receiver, const char* member)
{
    _plugin->build(target, receiver, member);
}

void QZStProjectPluginPrivate::rebuild(const QString& target, QObject* receiver, const char* member)
{
    _plugin->rebuild(target, receiver, member);
}

void QZStProjectPluginPrivate::execute(const QString& target, QObject* receiver, const char* member)
{
    _plugin->execute(target, receiver, member);
}

void QZStProjectPluginPrivate::clean(const QString& target, QObject* receiver, const char* member)
{
    _plugin->clean(target, receiver, member);
}

void QZStProjectPluginPrivate::view(const QString& target)
{
    _plugin->view(target);
}

void QZStProjectPluginPrivate::exportHTML(const QString& target, const QString& file)
{
    _plugin->exportHTML(target, file);
}

void QZStProjectPluginPrivate::setCurrentConfiguration(const QString& name)
{
    _plugin->setCurrentConfiguration(name);
}

QString QZStProjectPluginPrivate::currentConfiguration()
{
    return _plugin->currentConfiguration();
}

QString QZStProjectPluginPrivate::directory() const
{
    return _plugin->directory();
}

QString QZStProjectPluginPrivate::absFilePath() const
{
    return _plugin->absFilePath();
}

void QZStProjectPluginPrivate::save()
{
    _plugin->save();
}

void QZStProjectPluginPrivate::saveAs()
{
    _plugin->saveAs();
}

void QZStProjectPluginPrivate::saveAsTemplate()
{
    _plugin->saveAsTemplate();
}

bool QZStProjectPluginPrivate::modified() const
{
    return _plugin->modified();
}

void QZStProjectPluginPrivate::getSelectedNode(QTextStream& stream)
{
    _plugin->getSelectedNode(stream);
}

PDataInterface* QZStProjectPluginPrivate::projectObject()
{
    return _plugin->projectObject();
}

PDataInterface* QZStProjectPluginPrivate::focusObject()
{
    return _plugin->focusObject();
}

void QZStProjectPluginPrivate::addNewProject()
{
    _plugin->addNewProject();
}

void QZStProjectPluginPrivate::addExistingProject()
{
    _plugin->addExistingProject();
}

void QZStProjectPluginPrivate::importProject()
{
    _plugin->importProject();
}

bool QZStProjectPluginPrivate::isRunning() const
{
    return _plugin->isRunning();
}

QStringList QZStProjectPluginPrivate::tspDirList() const
{
    return _plugin->tspDirList();
}

void QZStProjectPluginPrivate::addFiles(const QStringList& files, PDataInterface* target)
{
    _plugin->addFiles(files, target);
}

bool QZStProjectPluginPrivate::init()
{
    return true;
}

// Does not touch _plugin, which lives until the last release().
void QZStProjectPluginPrivate::cleanup()
{
    _windows.clear();
}

// A constant, not derived from _count: widgets and data objects handed out by create() or
// projectObject() do not raise the count, so it cannot tell whether the module's code is still in
// use.
bool QZStProjectPluginPrivate::canUnload() const
{
    return false;
}
