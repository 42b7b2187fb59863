#ifndef QZSTNODETESTINTERFACE_H
#define QZSTNODETESTINTERFACE_H

#include "qzstfeaturelistinterface.h"
#include "qzstpluginids.h"

#include <QObject>
#include <QString>

class QDomElement;
class QZStData;

// Interface of a plug-in that adds test-node kinds ("node:" features). `feature` is the name
// without its prefix. Both nodeTest forms attach the new node to `parent` behind `after` (first
// child when `after` is null) and return it; the element form returns null when it cannot build
// a node from the element.
class GRAVIK_EXPORT QZStNodeTestInterface : public QZStFeatureListInterface
{
public:
    // The kind's display name.
    virtual QString name(const QString& feature) = 0;
    virtual QZStData* nodeTest(const QString& feature, const QString& name, QZStData* parent, QZStData* after) = 0;
    virtual QZStData* nodeTest(const QString& feature, const QDomElement& element, int version, QZStData* parent,
                               QZStData* after) = 0;
};

Q_DECLARE_INTERFACE(QZStNodeTestInterface, QZST_NODETEST_IID)

#endif
