#ifndef QZSTNODEPLUGINCENTER_H
#define QZSTNODEPLUGINCENTER_H

#include "gravik_export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

class QObject;
class QUnknownInterface;
class QZStFeatureListInterface;

// The registry of the plug-ins that add test-node kinds, tag kinds and configuration blocks.
// Created, and the plug-ins loaded, at the first call of nodePluginCenter(); never deleted.
//
// Plug-ins are Qt plug-ins (Q_PLUGIN_METADATA) whose IID is one of the interface ids of
// qzstpluginids.h: the static plug-ins linked into the program (Q_IMPORT_PLUGIN) first, then the
// shared libraries in the folder "gravik" under each of the application's library paths, in
// path order and by file name. A plug-in object may offer several interfaces; the registry keeps
// its features by interface under the prefixes "node:", "tag:" and "conf:". When two plug-ins
// offer the same feature the first one loaded keeps it.
class GRAVIK_EXPORT QZStNodePluginCenter
{
public:
    static QZStNodePluginCenter* nodePluginCenter();

    // The features of that interface without their prefix, in the registry's order; an empty
    // list for an id the registry does not manage.
    QStringList featureList(const QUuid& interfaceId) const;

    // *out becomes null, then the interface of that id of the plug-in that offers the feature
    // (named without its prefix), with a reference for the caller to release.
    void queryComponentInterface(const QString& feature, const QUuid& interfaceId, QUnknownInterface** out);

    // The plug-in library files that were loaded, in load order.
    QStringList pluginFiles() const { return _files; }

    // The folder name searched under each library path.
    static QString pluginFolder();

private:
    QZStNodePluginCenter();
    QZStNodePluginCenter(const QZStNodePluginCenter&) = delete;
    QZStNodePluginCenter& operator=(const QZStNodePluginCenter&) = delete;

    typedef QZStFeatureListInterface* (*Cast)(QObject*);
    struct Feature
    {
        QString name; // with its prefix
        QObject* plugin;
    };
    struct Manager
    {
        QUuid iid;
        QString prefix;
        Cast cast;
        QList<Feature> features;
    };

    void addPlugin(QObject* plugin, const QString& origin);
    void loadStaticPlugins();
    void loadSharedPlugins();
    const Manager* manager(const QUuid& iid) const;

    QList<Manager> _managers;
    QStringList _files;
};

#endif
