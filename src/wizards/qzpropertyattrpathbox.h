#ifndef QZPROPERTYATTRPATHBOX_H
#define QZPROPERTYATTRPATHBOX_H

#include "gravik_export.h"
#include "qzproperty.h"
#include "qzstattribute.h"

// A list of paths edited in a path box, bound to a string-list attribute of the object being
// edited (a start activity). The attribute is borrowed and must outlive the property.
class GRAVIK_EXPORT QZPropertyAttrPathBox : public QZPropertyPathBox
{
public:
    QZPropertyAttrPathBox(const QString& name, QZStAttribute<QStringList>* attribute)
        : QZPropertyPathBox(name), _attribute(attribute)
    {
    }

    bool isOverriden() const override { return _attribute->isSet(); }
    bool isResetable() const override { return _attribute->link() != nullptr; }
    // The attribute inherits again; its own list stays.
    void reset() override { _attribute->unset(); }
    void setValue(const QVariant& value) override { *_attribute = value.toStringList(); }
    QVariant value() override { return QVariant(_attribute->value()); }

    QZStAttribute<QStringList>* attribute() const { return _attribute; }

private:
    QZStAttribute<QStringList>* _attribute;
};

#endif
