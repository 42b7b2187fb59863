/*
 * Holds no map of its own: reads and writes go to the parent's store under the property's name.
 * Without a store, reading gives an empty map and writing does nothing.
 */
#include "qzstpropertytablemap.h"

#include "qzpropertymap.h"
#include "qzpropertystore.h"

#include <QStringList>

QString QZStPropertyTableMap::displayValue()
{
    const QVariantMap map = value().toMap();
    QStringList pairs;
    // QVariantMap iterates in key order, so B=2 entered before A=1 is shown as A=1,B=2.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        pairs << it.key() + QLatin1Char('=') + it.value().toString();
    return pairs.join(QLatin1Char(','));
}

bool QZStPropertyTableMap::isOverriden() const
{
    const QZPropertyStore* s = qzPropertyStoreOf(this);
    return s && s->hasProperty(name());
}

bool QZStPropertyTableMap::isResetable() const
{
    const QZPropertyStore* s = qzPropertyStoreOf(this);
    return s && s->inheritOf();
}

void QZStPropertyTableMap::reset()
{
    if (QZPropertyStore* s = qzPropertyStoreOf(this))
        s->unsetProperty(name());
}

void QZStPropertyTableMap::setValue(const QVariant& value)
{
    // A value that cannot be converted to a map is stored as an empty one.
    if (QZPropertyStore* s = qzPropertyStoreOf(this))
        s->setProperty(name(), value.toMap());
}

QVariant QZStPropertyTableMap::value()
{
    const QZPropertyStore* s = qzPropertyStoreOf(this);
    const QVariant v = s ? s->property(name()) : QVariant();
    return v.typeId() == QMetaType::QVariantMap ? v : QVariant(QVariantMap());
}
