#ifndef QZSTNAMEDCLASS_H
#define QZSTNAMEDCLASS_H

#include "gravik_export.h"

#include <QString>

// Something that can tell the name of its class.
class GRAVIK_EXPORT QZStNamedClass
{
public:
    virtual ~QZStNamedClass() = default;
    virtual QString className() const = 0;
};

#endif
