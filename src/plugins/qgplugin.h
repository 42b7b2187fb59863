#ifndef QGPLUGIN_H
#define QGPLUGIN_H

#include "gravik_export.h"

#include <QObject>

class QUnknownInterface;

// The root object of every plug-in module: Qt's plug-in loader creates it, and the component
// model reaches the module's interfaces through it. A module's class derives from one of the
// plug-in bases (or, for a configuration-environment writer, from QGPlugin itself) and names
// its kind's id in Q_PLUGIN_METADATA(IID ...).
//
// The root does not own its interface object: the interface object owns the root and deletes
// it with itself when its last reference goes.
class GRAVIK_EXPORT QGPlugin : public QObject
{
    Q_OBJECT
public:
    explicit QGPlugin(QUnknownInterface* iface, QObject* parent = nullptr);
    ~QGPlugin() override;

    // The module's unknown interface with a reference for the caller, or null.
    QUnknownInterface* iface();

private:
    QUnknownInterface* _iface;
};

#endif
