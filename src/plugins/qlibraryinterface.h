#ifndef QLIBRARYINTERFACE_H
#define QLIBRARYINTERFACE_H

#include "qunknowninterface.h"

// The module's side of loading and unloading: cleanup() comes before an unload, and canUnload()
// tells whether the module may go at all.
class GRAVIK_EXPORT QLibraryInterface : public QUnknownInterface
{
public:
    virtual bool init() = 0;
    virtual void cleanup() = 0;
    virtual bool canUnload() const = 0;
};

#endif
