#ifndef QZPROPERTYATTRCOMBOINT_H
#define QZPROPERTYATTRCOMBOINT_H

#include "gravik_export.h"
#include "qzproperty.h"
#include "qzstattribute.h"

// An integer chosen by label, bound to an integer attribute. The attribute is borrowed and must
// outlive the property.
class GRAVIK_EXPORT QZPropertyAttrComboInt : public QZPropertyComboInt
{
public:
    QZPropertyAttrComboInt(const QString& name, QZStAttribute<int>* attribute)
        : QZPropertyComboInt(name), _attribute(attribute)
    {
    }

    bool isOverriden() const override { return _attribute->isSet(); }
    bool isResetable() const override { return _attribute->link() != nullptr; }
    void reset() override { _attribute->unset(); }
    void setValue(const QVariant& value) override { *_attribute = value.toInt(); }
    QVariant value() override { return QVariant(_attribute->value()); }

    QZStAttribute<int>* attribute() const { return _attribute; }

private:
    QZStAttribute<int>* _attribute;
};

#endif
