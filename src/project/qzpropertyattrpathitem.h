#ifndef QZPROPERTYATTRPATHITEM_H
#define QZPROPERTYATTRPATHITEM_H

#include "gravik_export.h"
#include "qzproperty.h"
#include "qzstattribute.h"

// A path chosen in a file dialog, bound to a text attribute. The attribute is borrowed and must
// outlive the property.
class GRAVIK_EXPORT QZPropertyAttrPathItem : public QZPropertyPathItem
{
public:
    QZPropertyAttrPathItem(const QString& name, QZStAttribute<QString>* attribute)
        : QZPropertyPathItem(name), _attribute(attribute)
    {
    }

    bool isOverriden() const override { return _attribute->isSet(); }
    bool isResetable() const override { return _attribute->link() != nullptr; }
    void reset() override { _attribute->unset(); }
    void setValue(const QVariant& value) override { *_attribute = value.toString(); }
    QVariant value() override { return QVariant(_attribute->value()); }

    QZStAttribute<QString>* attribute() const { return _attribute; }

private:
    QZStAttribute<QString>* _attribute;
};

#endif
