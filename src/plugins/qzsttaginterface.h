#ifndef QZSTTAGINTERFACE_H
#define QZSTTAGINTERFACE_H

#include "qzstfeaturelistinterface.h"
#include "qzstpluginids.h"

#include <QObject>
#include <QString>

class QDomElement;
class QZStData;

// Interface of a plug-in that adds tag kinds ("tag:" features): builds the tag of an element,
// attached to `parent` behind `after`, or returns null.
class GRAVIK_EXPORT QZStTagInterface : public QZStFeatureListInterface
{
public:
    virtual QZStData* nodeTag(const QString& feature, const QDomElement& element, int version, QZStData* parent,
                              QZStData* after) = 0;
};

Q_DECLARE_INTERFACE(QZStTagInterface, QZST_TAG_IID)

#endif
