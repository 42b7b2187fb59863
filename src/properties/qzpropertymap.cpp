/*
 * Keeps property values in a QZPropertyStore instead of in the properties. setPropertyStore()
 * binds a tree of map groups; each property then finds the store through its direct parent at
 * every call, so rebinding takes effect at once. Without a store, reads give the fallback and
 * writes do nothing.
 */
#include "qzpropertymap.h"

#include "qzlogging.h"
#include "qzpropertystore.h"

void QZPropertyMapGroup::setPropertyStore(QZPropertyStore* store)
{
    _store = store;
    for (QZProperty* c : children()) {
        if (!c->isGroup())
            continue;
        // Recursion stops at a group of another class, so nothing below it is bound. Only children
        // present at this call are reached.
        if (auto* g = dynamic_cast<QZPropertyMapGroup*>(c))
            g->setPropertyStore(store);
        else
            qCWarning(gravikPropertiesLog, "QZPropertyMapGroup::setPropertyStore: group '%s' is not a map group",
                      qPrintable(c->name()));
    }
}

QZPropertyStore* qzPropertyStoreOf(const QZProperty* property)
{
    auto* g = dynamic_cast<QZPropertyMapGroup*>(property->parentGroup());
    return g ? g->propertyStore() : nullptr;
}

QStringList qzPropertyStringList(const QVariant& value)
{
    // toStringList() would turn the text "a" into a list of one element; here it gives an empty
    // list.
    if (value.typeId() == QMetaType::QString)
        return QStringList();
    return value.toStringList();
}

template <class Kind>
bool QZPropertyMapKind<Kind>::isOverriden() const
{
    const QZPropertyStore* s = qzPropertyStoreOf(this);
    return s && s->hasProperty(this->name());
}

// Depends on the store having a parent, not on a value being set here.
template <class Kind>
bool QZPropertyMapKind<Kind>::isResetable() const
{
    const QZPropertyStore* s = qzPropertyStoreOf(this);
    return s && s->inheritOf();
}

template <class Kind>
void QZPropertyMapKind<Kind>::reset()
{
    if (QZPropertyStore* s = qzPropertyStoreOf(this))
        s->unsetProperty(this->name());
}

template <class Kind>
void QZPropertyMapKind<Kind>::setValue(const QVariant& value)
{
    // convert() yields the type that value() checks for: an int property given the text "12"
    // stores the number 12.
    if (QZPropertyStore* s = qzPropertyStoreOf(this))
        s->setProperty(this->name(), convert(value));
}

template <class Kind>
QVariant QZPropertyMapKind<Kind>::value()
{
    const QZPropertyStore* s = qzPropertyStoreOf(this);
    if (!s)
        return fallback();
    const QVariant v = s->property(this->name());
    // No conversion on reading: the text "12" in the store of an int property gives the fallback,
    // as does a missing value.
    return v.typeId() == int(this->type()) ? v : fallback();
}

QVariant QZPropertyMapLineEdit::convert(const QVariant& v) const
{
    QString text = v.toString();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // "  a\n b " is stored as "a b".
    return QVariant(text.simplified());
}

// The member bodies are visible only in this file, so a new kind needs a line here and its extern
// twin in the header to link.
template class QZPropertyMapKind<QZPropertyInt>;
template class QZPropertyMapKind<QZPropertyComboInt>;
template class QZPropertyMapKind<QZPropertyBool>;
template class QZPropertyMapKind<QZPropertyYesNo>;
template class QZPropertyMapKind<QZPropertyLineEdit>;
template class QZPropertyMapKind<QZPropertyComboString>;
template class QZPropertyMapKind<QZPropertyPathItem>;
template class QZPropertyMapKind<QZPropertyListBox>;
template class QZPropertyMapKind<QZPropertyPathBox>;
