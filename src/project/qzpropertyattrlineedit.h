#ifndef QZPROPERTYATTRLINEEDIT_H
#define QZPROPERTYATTRLINEEDIT_H

#include "gravik_export.h"
#include "qzproperty.h"
#include "qzstattribute.h"

// A line-edit property that reads and writes a text attribute instead of a property store. The
// attribute is borrowed and must outlive the property.
class GRAVIK_EXPORT QZPropertyAttrLineEdit : public QZPropertyLineEdit
{
public:
    QZPropertyAttrLineEdit(const QString& name, QZStAttribute<QString>* attribute)
        : QZPropertyLineEdit(name), _attribute(attribute)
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
