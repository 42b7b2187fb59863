#ifndef QZSTTAGINTERFACE_H
#define QZSTTAGINTERFACE_H

#include "qfeaturelistinterface.h"

#include <QMap>
#include <QString>
#include <QVariant>

class QDomElement;
class QZStData;

// The tag kinds of a test-node plug-in ("tag:" features). Both forms make a tag under `parent`
// behind `after` and return it, or null.
class GRAVIK_EXPORT QZStTagInterface : public QFeatureListInterface
{
public:
    // A tag made from the fields of a source analysis.
    virtual QZStData* nodeTag(const QString& key, QMap<QString, QVariant>& fields, int version, QZStData* parent,
                              QZStData* after) = 0;
    // A tag read from its element.
    virtual QZStData* nodeTag(const QString& key, const QDomElement& element, int version, QZStData* parent,
                              QZStData* after) = 0;
};

#endif
