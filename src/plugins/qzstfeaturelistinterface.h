#ifndef QZSTFEATURELISTINTERFACE_H
#define QZSTFEATURELISTINTERFACE_H

#include "qunknowninterface.h"

#include <QStringList>

// The part of a plug-in interface that tells which features the plug-in offers: names with
// their registry prefix ("node:step", "tag:macro", "conf:coverage"), in the plug-in's order.
class GRAVIK_EXPORT QZStFeatureListInterface : public QUnknownInterface
{
public:
    virtual QStringList featureList() const = 0;
};

#endif
