#ifndef QZPROPERTYSERIALIZER_H
#define QZPROPERTYSERIALIZER_H

#include "gravik_export.h"

#include <QString>

class QDomElement;
class QTextStream;
class QZPropertyGroup;
class QZPropertyStore;
class QZRes;

// Writes the values set locally in a store as one-line XML elements and reads them back from
// XML or from a resource group. The description tree gives the names and the value types; the
// store is reached by name, so the tree need not be bound to it.
class GRAVIK_EXPORT QZPropertySerializer
{
public:
    // One line per property of the tree set in the store, depth first, all at level `indent`.
    void write(QZPropertyStore* store, QZPropertyGroup* group, QTextStream& ts, int indent);
    // The same lines one level deeper, inside <tag> ... </tag> at level `indent`.
    void write(QZPropertyStore* store, QZPropertyGroup* group, const QString& tag, QTextStream& ts,
               int indent);
    // Sets the values found among the direct child elements of `element`.
    void read(QZPropertyStore* store, QZPropertyGroup* group, const QDomElement& element);
    // Sets the values found among the entries of the resource group `res`.
    void read(QZPropertyStore* store, QZPropertyGroup* group, QZRes* res);
};

#endif
