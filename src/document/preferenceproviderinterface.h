#ifndef PREFERENCEPROVIDERINTERFACE_H
#define PREFERENCEPROVIDERINTERFACE_H

#include "gravik_export.h"

class QZRes;

// What the host asks of a preference provider when it writes its preference file: the
// provider's group as a new value tree, which the caller owns.
class GRAVIK_EXPORT PreferenceProviderInterface
{
public:
    virtual ~PreferenceProviderInterface() = default;
    virtual QZRes* toResources(const char* name) = 0;
};

#endif
