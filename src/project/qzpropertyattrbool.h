#ifndef QZPROPERTYATTRBOOL_H
#define QZPROPERTYATTRBOOL_H

#include "gravik_export.h"
#include "qzproperty.h"
#include "qzstattribute.h"

// A boolean property bound to a boolean attribute; its value is an integer variant, 1 or 0.
// Always resettable: a reset clears the set flag, so the attribute falls back on its link. The
// attribute is borrowed and must outlive the property.
class GRAVIK_EXPORT QZPropertyAttrBool : public QZPropertyBool
{
public:
    QZPropertyAttrBool(const QString& name, QZStAttribute<bool>* attribute)
        : QZPropertyBool(name), _attribute(attribute)
    {
    }

    bool isOverriden() const override { return _attribute->isSet(); }
    bool isResetable() const override { return true; }
    void reset() override { _attribute->unset(); }
    void setValue(const QVariant& value) override { *_attribute = value.toBool(); }
    QVariant value() override { return QVariant(_attribute->value() ? 1 : 0); }

    QZStAttribute<bool>* attribute() const { return _attribute; }

private:
    QZStAttribute<bool>* _attribute;
};

#endif
