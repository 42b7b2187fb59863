// A module whose root answers its unknown interface but no interface for its own id, the
// test-node kind's.

#include "qgplugin.h"
#include "qunknowninterface.h"

#include <QtPlugin>

class NullId : public QUnknownInterface
{
public:
    QRESULT queryInterface(const QUuid& id, QUnknownInterface** iface) override
    {
        if (!iface)
            return QE_NOINTERFACE;
        *iface = id == IID_QUnknown ? this : nullptr;
        if (!*iface)
            return QE_NOINTERFACE;
        addRef();
        return QS_OK;
    }
    unsigned long addRef() override { return _count++; }
    unsigned long release() override { return --_count; }

private:
    unsigned long _count = 0;
};

class NullIdPlugin : public QGPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID FILE "gravik/gravikplugin.json")
public:
    NullIdPlugin() : QGPlugin(&_unknown) {}

private:
    NullId _unknown;
};

#include "nullid.moc"
