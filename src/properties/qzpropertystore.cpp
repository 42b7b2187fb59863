/*
 * Keeps values by name in a hash and answers a lookup from it, then from the stores up the
 * inheritOf() chain. The typed setters turn their argument into a QVariant and go through put(),
 * which also moves the shared chain generation on. Construction, assignment and destruction move
 * it too, so an inheritOf() answer remembered under an older count can be recognised as stale.
 */
#include "qzpropertystore.h"

#include "qzlogging.h"

#include <algorithm>

quint64 QZPropertyStore::_chainGeneration = 1;

QZPropertyStore::QZPropertyStore(QObject* parent, const char* name) : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    chainsChanged();
}

QZPropertyStore::~QZPropertyStore()
{
    chainsChanged();
}

QZPropertyStore& QZPropertyStore::operator=(const QZPropertyStore& other)
{
    if (this != &other) {
        _values = other._values;
        chainsChanged();
    }
    return *this;
}

QStringList QZPropertyStore::propertyNames() const
{
    // QHash keeps no fixed order; sorting makes the list repeatable.
    QStringList names = _values.keys();
    std::sort(names.begin(), names.end());
    return names;
}

QVariant QZPropertyStore::property(const QString& name) const
{
    // One store after the other, each asked once; the bound ends a chain that loops.
    const QZPropertyStore* store = this;
    // A name set locally ends the search even if its value is an invalid QVariant, since the
    // pointer is tested and not the value. Depths 0 to 256 are asked, 257 lookups at most, before
    // the warning.
    for (int depth = 0; store; ++depth) {
        if (const QVariant* v = store->localProperty(name))
            return *v;
        if (depth == kMaxInheritDepth) {
            qCWarning(gravikPropertiesLog, "QZPropertyStore: inheritance cycle while looking up '%s'", qPrintable(name));
            return QVariant();
        }
        store = store->inheritOf();
    }
    return QVariant();
}

bool QZPropertyStore::setProperty(const QString& name, const QVariant& value)
{
    put(name, value);
    return true;
}

void QZPropertyStore::setProperty(const QString& name, int value) { put(name, QVariant(value)); }
void QZPropertyStore::setProperty(const QString& name, bool value) { put(name, QVariant(value)); }
void QZPropertyStore::setProperty(const QString& name, uint value) { put(name, QVariant(value)); }
void QZPropertyStore::setProperty(const QString& name, double value) { put(name, QVariant(value)); }

void QZPropertyStore::setProperty(const QString& name, float value)
{
    put(name, QVariant(double(value)));
}

void QZPropertyStore::setProperty(const QString& name, const QString& value)
{
    put(name, QVariant(value));
}

void QZPropertyStore::setProperty(const QString& name, const QByteArray& value)
{
    put(name, QVariant(QString::fromUtf8(value)));
}

// Without this overload a string literal would pick the bool one, because pointer to bool is a
// standard conversion while QString needs a user-defined one.
void QZPropertyStore::setProperty(const QString& name, const char* value)
{
    put(name, QVariant(QString::fromUtf8(value)));
}

void QZPropertyStore::setProperty(const QString& name, const QStringList& value)
{
    put(name, QVariant(value));
}

void QZPropertyStore::setProperty(const QString& name, const QMap<QString, QVariant>& value)
{
    put(name, QVariant(value));
}
