/*
 * Reads and writes a map of texts straight through the store that qzPropertyStoreOf finds for the
 * property, keeping no copy here. A null store means unbound: reads then give an invalid value or
 * false, and writes do nothing.
 */
#include "qzpropertytablemap.h"

#include "qzpropertymap.h"
#include "qzpropertystore.h"
#include "qzpropertytablemapwidget.h"

#include <QStringList>

QString QZPropertyTableMap::displayValue()
{
    const QVariantMap map = value().toMap();
    QStringList pairs;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        pairs << it.key() + QLatin1Char('=') + it.value().toString();
    return pairs.join(QLatin1Char(','));
}

bool QZPropertyTableMap::isOverriden() const
{
    const QZPropertyStore* s = qzPropertyStoreOf(this);
    return s && s->hasProperty(name());
}

// Depends on the store having something to inherit from, not on a local value being present.
bool QZPropertyTableMap::isResetable() const
{
    const QZPropertyStore* s = qzPropertyStoreOf(this);
    return s && s->inheritOf();
}

void QZPropertyTableMap::reset()
{
    if (QZPropertyStore* s = qzPropertyStoreOf(this))
        s->unsetProperty(name());
}

void QZPropertyTableMap::setValue(const QVariant& value)
{
    QZPropertyStore* s = qzPropertyStoreOf(this);
    if (!s)
        return;
    // A value that cannot become a map turns into an empty one here and is stored as such, which
    // is not the same as reset().
    const QVariantMap given = value.toMap();
    QVariantMap texts;
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        texts.insert(it.key(), QVariant(it.value().toString()));
    s->setProperty(name(), texts);
}

QVariant QZPropertyTableMap::value()
{
    const QZPropertyStore* s = qzPropertyStoreOf(this);
    const QVariant v = s ? s->property(name()) : QVariant();
    return v.typeId() == QMetaType::QVariantMap ? v : QVariant();
}

QWidget* QZPropertyTableMap::createEditor(QWidget* parent)
{
    return new QZPropertyTableMapWidget(this, parent);
}
