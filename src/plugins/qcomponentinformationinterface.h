#ifndef QCOMPONENTINFORMATIONINTERFACE_H
#define QCOMPONENTINFORMATIONINTERFACE_H

#include "qunknowninterface.h"

#include <QString>

// The name and description of a component that offers one feature: its name is the feature.
class GRAVIK_EXPORT QComponentInformationInterface : public QUnknownInterface
{
public:
    virtual QString name() const = 0;
    virtual QString description() const = 0;
    virtual QString author() const = 0;
    virtual QString version() const = 0;
};

#endif
