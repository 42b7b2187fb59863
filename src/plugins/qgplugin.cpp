/*
 * Passes on the module's interface by querying the stored object; a null stored pointer gives
 * null.
 */
#include "qgplugin.h"

#include "qunknowninterface.h"

QGPlugin::QGPlugin(QUnknownInterface* iface, QObject* parent) : QObject(parent), _iface(iface) {}

QGPlugin::~QGPlugin() = default;

QUnknownInterface* QGPlugin::iface()
{
    QUnknownInterface* unknown = nullptr;
    if (_iface)
        _iface->queryInterface(IID_QUnknown, &unknown);
    return unknown;
}
