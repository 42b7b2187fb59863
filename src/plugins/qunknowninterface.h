#ifndef QUNKNOWNINTERFACE_H
#define QUNKNOWNINTERFACE_H

#include "gravik_export.h"

#include <QUuid>

// Base of every interface that a plug-in offers. Whoever receives an interface pointer from the
// registry or the host holds one reference and gives it back with release(). Plug-in objects
// belong to their loader and live until the process ends, so the count never deletes anything.
class GRAVIK_EXPORT QUnknownInterface
{
public:
    virtual ~QUnknownInterface() = default;

    // *out receives this object's interface of that id, with a reference, or null.
    virtual void queryInterface(const QUuid& iid, QUnknownInterface** out)
    {
        if (out)
            *out = nullptr;
        Q_UNUSED(iid);
    }
    virtual unsigned long addRef() { return ++_refCount; }
    virtual unsigned long release() { return _refCount ? --_refCount : 0; }

    unsigned long refCount() const { return _refCount; }

private:
    unsigned long _refCount = 0;
};

#endif
