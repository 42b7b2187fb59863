#include "qzstproject.h"

#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstfolder.h"

#include <QDir>

bool QZStProject::_modeBatch = false;

QZStProject::QZStProject(const QString& name, const QString& directory, const QString& fileName)
    : QZStNodeContainer(name, QPixmap(), nullptr, nullptr)
{
    _directory = directory;
    _fileName = fileName;
}

QZStProject::~QZStProject()
{
    qDeleteAll(_rootConfigurations);
}

QZStConfiguration* QZStProject::inheritConfiguration(const QZStConfiguration* c)
{
    if (!c || configuration(c->name()) != c)
        return nullptr;
    return _rootConfigurations.value(c->name());
}

QZStConfiguration* QZStProject::addConfiguration(const QString& name)
{
    if (configuration(name)) {
        qWarning("CONFIGURATION %s already exists", qPrintable(name));
        return nullptr;
    }
    const bool blocked = blockSignals(true);
    QZStConfiguration* c = QZStNode::addConfiguration(name);
    blockSignals(blocked);
    if (!_rootConfigurations.contains(name)) {
        auto* root = new QZStConfiguration(name, this);
        root->init();
        _rootConfigurations.insert(name, root);
    }
    emit configurationAdded(name);
    return c;
}

QZStConfiguration* QZStProject::dupConfiguration(const QString& from, const QString& to)
{
    if (!configuration(from)) {
        qWarning("CONFIGURATION %s not exists", qPrintable(from));
        return nullptr;
    }
    const bool blocked = blockSignals(true);
    QZStConfiguration* c = QZStNode::dupConfiguration(from, to);
    blockSignals(blocked);
    if (from != to) {
        auto* root = new QZStConfiguration(to, this);
        *root = *_rootConfigurations.value(from);
        root->setName(to);
        delete _rootConfigurations.take(to);
        _rootConfigurations.insert(to, root);
    }
    emit configurationAdded(to);
    return c;
}

void QZStProject::removeConfiguration(const QString& name)
{
    if (!configuration(name))
        return;
    emit configurationWillBeRemoved(name);
    const bool blocked = blockSignals(true);
    QZStNode::removeConfiguration(name);
    blockSignals(blocked);
    delete _rootConfigurations.take(name);
    emit configurationRemoved(name);
}

void QZStProject::settingsCommited()
{
    qDebug("QZStProject::settingsCommited");
    QZStNode::settingsCommited();
}

QZStFile* QZStProject::addFile(const QString& key)
{
    return _rootFolder ? _rootFolder->addFile(key, true) : nullptr;
}

QZStFile* QZStProject::file(const QString& path)
{
    return _rootFolder ? _rootFolder->file(determineRelativePathFile(path)) : nullptr;
}

QString QZStProject::path() const
{
    return _directory.value() + QDir::separator() + _fileName.value();
}

QStringList QZStProject::vcsItems()
{
    return QStringList();
}
