#ifndef QZPROPERTYMAP_H
#define QZPROPERTYMAP_H

#include "gravik_export.h"
#include "qzproperty.h"

class QZPropertyStore;

// A group bound to a property store; the map kinds under it keep their values there.
class GRAVIK_EXPORT QZPropertyMapGroup : public QZPropertyGroup
{
public:
    explicit QZPropertyMapGroup(const QString& name) : QZPropertyGroup(name) {}

    // Binds this group and, recursively, its sub-groups (which must be map groups) to the
    // store; null unbinds. The store is borrowed.
    void setPropertyStore(QZPropertyStore* store);
    QZPropertyStore* propertyStore() const { return _store; }

private:
    QZPropertyStore* _store = nullptr;
};

// The store of a map property: its parent map group's, or null.
GRAVIK_EXPORT QZPropertyStore* qzPropertyStoreOf(const QZProperty* property);

// The value operations of every map kind: the value lives in the parent group's store under
// the property's name, and reads as `fallback` unless it has the kind's own type.
template <class Kind>
class GRAVIK_EXPORT QZPropertyMapKind : public Kind
{
public:
    explicit QZPropertyMapKind(const QString& name) : Kind(name) {}

    bool isOverriden() const override;
    bool isResetable() const override;
    void reset() override;
    void setValue(const QVariant& value) override;
    QVariant value() override;

protected:
    // The value as the kind stores it.
    virtual QVariant convert(const QVariant& value) const = 0;
    virtual QVariant fallback() const = 0;
};

extern template class QZPropertyMapKind<QZPropertyInt>;
extern template class QZPropertyMapKind<QZPropertyComboInt>;
extern template class QZPropertyMapKind<QZPropertyBool>;
extern template class QZPropertyMapKind<QZPropertyYesNo>;
extern template class QZPropertyMapKind<QZPropertyLineEdit>;
extern template class QZPropertyMapKind<QZPropertyComboString>;
extern template class QZPropertyMapKind<QZPropertyPathItem>;
extern template class QZPropertyMapKind<QZPropertyListBox>;
extern template class QZPropertyMapKind<QZPropertyPathBox>;

class GRAVIK_EXPORT QZPropertyMapInt : public QZPropertyMapKind<QZPropertyInt>
{
public:
    explicit QZPropertyMapInt(const QString& name) : QZPropertyMapKind(name) {}
protected:
    QVariant convert(const QVariant& v) const override { return QVariant(v.toInt()); }
    QVariant fallback() const override { return QVariant(); }
};

class GRAVIK_EXPORT QZPropertyMapComboInt : public QZPropertyMapKind<QZPropertyComboInt>
{
public:
    explicit QZPropertyMapComboInt(const QString& name) : QZPropertyMapKind(name) {}
protected:
    QVariant convert(const QVariant& v) const override { return QVariant(v.toInt()); }
    QVariant fallback() const override { return QVariant(); }
};

class GRAVIK_EXPORT QZPropertyMapBool : public QZPropertyMapKind<QZPropertyBool>
{
public:
    explicit QZPropertyMapBool(const QString& name) : QZPropertyMapKind(name) {}
protected:
    QVariant convert(const QVariant& v) const override { return QVariant(v.toBool()); }
    QVariant fallback() const override { return QVariant(); }
};

class GRAVIK_EXPORT QZPropertyMapYesNo : public QZPropertyMapKind<QZPropertyYesNo>
{
public:
    explicit QZPropertyMapYesNo(const QString& name) : QZPropertyMapKind(name) {}
protected:
    QVariant convert(const QVariant& v) const override { return QVariant(v.toBool()); }
    QVariant fallback() const override { return QVariant(); }
};

// Stores one line: line feeds become blanks, then white space is simplified.
class GRAVIK_EXPORT QZPropertyMapLineEdit : public QZPropertyMapKind<QZPropertyLineEdit>
{
public:
    explicit QZPropertyMapLineEdit(const QString& name) : QZPropertyMapKind(name) {}
protected:
    QVariant convert(const QVariant& v) const override;
    QVariant fallback() const override { return QVariant(QString(QLatin1String(""))); }
};

class GRAVIK_EXPORT QZPropertyMapComboString : public QZPropertyMapKind<QZPropertyComboString>
{
public:
    explicit QZPropertyMapComboString(const QString& name) : QZPropertyMapKind(name) {}
protected:
    QVariant convert(const QVariant& v) const override { return QVariant(v.toString()); }
    QVariant fallback() const override { return QVariant(QString(QLatin1String(""))); }
};

class GRAVIK_EXPORT QZPropertyMapPathItem : public QZPropertyMapKind<QZPropertyPathItem>
{
public:
    explicit QZPropertyMapPathItem(const QString& name) : QZPropertyMapKind(name) {}
protected:
    QVariant convert(const QVariant& v) const override { return QVariant(v.toString()); }
    QVariant fallback() const override { return QVariant(QString(QLatin1String(""))); }
};

// A list kind given a single text stores an empty list.
GRAVIK_EXPORT QStringList qzPropertyStringList(const QVariant& value);

class GRAVIK_EXPORT QZPropertyMapListBox : public QZPropertyMapKind<QZPropertyListBox>
{
public:
    explicit QZPropertyMapListBox(const QString& name) : QZPropertyMapKind(name) {}
protected:
    QVariant convert(const QVariant& v) const override { return QVariant(qzPropertyStringList(v)); }
    QVariant fallback() const override { return QVariant(QStringList()); }
};

class GRAVIK_EXPORT QZPropertyMapPathBox : public QZPropertyMapKind<QZPropertyPathBox>
{
public:
    explicit QZPropertyMapPathBox(const QString& name) : QZPropertyMapKind(name) {}
protected:
    QVariant convert(const QVariant& v) const override { return QVariant(qzPropertyStringList(v)); }
    QVariant fallback() const override { return QVariant(QStringList()); }
};

#endif
