#ifndef QUNKNOWNINTERFACE_H
#define QUNKNOWNINTERFACE_H

#include "gravik_export.h"
#include "qzstpluginids.h"

#include <QUuid>

// Results of the component-model calls.
typedef unsigned long QRESULT;
#define QS_OK 0x00000000ul
#define QE_NOINTERFACE 0x80000004ul

// Base of every component interface. An interface is asked for by id; the pointer handed out
// carries one reference, which its receiver gives back with release().
class GRAVIK_EXPORT QUnknownInterface
{
public:
    virtual ~QUnknownInterface() = default;

    // *iface becomes this object's interface of that id, with a reference, and the result is
    // QS_OK; for an id the object does not answer *iface becomes null and the result is
    // QE_NOINTERFACE. A null iface is answered with QE_NOINTERFACE and nothing is written.
    virtual QRESULT queryInterface(const QUuid& id, QUnknownInterface** iface) = 0;
    // One reference more; returns the count as it was before.
    virtual unsigned long addRef() = 0;
    // One reference less; returns the new count. At 0 the object deletes itself.
    virtual unsigned long release() = 0;
};

#endif
