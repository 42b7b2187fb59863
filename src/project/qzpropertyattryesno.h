#ifndef QZPROPERTYATTRYESNO_H
#define QZPROPERTYATTRYESNO_H

#include "gravik_export.h"
#include "qzproperty.h"
#include "qzstattribute.h"

// A yes/no property bound to a boolean attribute; its value is an integer variant, 1 or 0. The
// attribute is borrowed and must outlive the property.
class GRAVIK_EXPORT QZPropertyAttrYesNo : public QZPropertyYesNo
{
public:
    QZPropertyAttrYesNo(const QString& name, QZStAttribute<bool>* attribute)
        : QZPropertyYesNo(name), _attribute(attribute)
    {
    }

    bool isOverriden() const override { return _attribute->isSet(); }
    bool isResetable() const override { return _attribute->link() != nullptr; }
    void reset() override { _attribute->unset(); }
    void setValue(const QVariant& value) override { *_attribute = value.toBool(); }
    QVariant value() override { return QVariant(_attribute->value() ? 1 : 0); }

    QZStAttribute<bool>* attribute() const { return _attribute; }

private:
    QZStAttribute<bool>* _attribute;
};

#endif
