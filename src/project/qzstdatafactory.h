#ifndef QZSTDATAFACTORY_H
#define QZSTDATAFACTORY_H

#include "gravik_export.h"

#include <QString>

class QDomElement;
class QUnknownInterface;
class QZStData;

// The plug-in that answered for an element name: its kind (0 configuration block, 1 test node,
// 2 tag) and its interface.
struct InterfaceDescriptor
{
    int kind = 0;
    QUnknownInterface* iface = nullptr;
};

// Turns one element of a project file, of the clipboard or of an undo record into a project
// object: by element name for the library's own classes, else through the node and tag plug-ins
// of the plug-in registry. Names are compared exactly.
class GRAVIK_EXPORT QZStDataFactory
{
public:
    typedef QZStData* (*Creator)(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    // The new object, attached to `parent` behind `after` (both may be null), or null when
    // nothing can make the element.
    static QZStData* create(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    // True when the element name is one of the library's own classes.
    static bool isLibraryElement(const QString& name);

private:
    QZStDataFactory() = delete;
};

#endif
