#ifndef QFEATURELISTINTERFACE_H
#define QFEATURELISTINTERFACE_H

#include "qunknowninterface.h"

#include <QStringList>

// The features a component offers ("node:step", "tag:mark", an action's key), in its order.
class GRAVIK_EXPORT QFeatureListInterface : public QUnknownInterface
{
public:
    virtual QStringList featureList() const = 0;
};

#endif
