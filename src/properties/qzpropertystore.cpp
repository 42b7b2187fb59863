#include "qzpropertystore.h"

#include <algorithm>

QZPropertyStore::QZPropertyStore(QObject* parent, const char* name) : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

QZPropertyStore::~QZPropertyStore() = default;

QZPropertyStore& QZPropertyStore::operator=(const QZPropertyStore& other)
{
    if (this != &other)
        _values = other._values;
    return *this;
}

QStringList QZPropertyStore::propertyNames() const
{
    QStringList names = _values.keys();
    std::sort(names.begin(), names.end());
    return names;
}

QVariant QZPropertyStore::property(const QString& name) const
{
    // One store after the other, each asked once; the bound ends a chain that loops.
    const QZPropertyStore* store = this;
    for (int depth = 0; store; ++depth) {
        if (const QVariant* v = store->localProperty(name))
            return *v;
        if (depth == kMaxInheritDepth) {
            qWarning("QZPropertyStore: inheritance cycle while looking up '%s'", qPrintable(name));
            return QVariant();
        }
        store = store->inheritOf();
    }
    return QVariant();
}

bool QZPropertyStore::setProperty(const QString& name, const QVariant& value)
{
    _values.insert(name, value);
    return true;
}

void QZPropertyStore::setProperty(const QString& name, int value) { _values.insert(name, QVariant(value)); }
void QZPropertyStore::setProperty(const QString& name, bool value) { _values.insert(name, QVariant(value)); }
void QZPropertyStore::setProperty(const QString& name, uint value) { _values.insert(name, QVariant(value)); }
void QZPropertyStore::setProperty(const QString& name, double value) { _values.insert(name, QVariant(value)); }

void QZPropertyStore::setProperty(const QString& name, float value)
{
    _values.insert(name, QVariant(double(value)));
}

void QZPropertyStore::setProperty(const QString& name, const QString& value)
{
    _values.insert(name, QVariant(value));
}

void QZPropertyStore::setProperty(const QString& name, const QByteArray& value)
{
    _values.insert(name, QVariant(QString::fromUtf8(value)));
}

void QZPropertyStore::setProperty(const QString& name, const char* value)
{
    _values.insert(name, QVariant(QString::fromUtf8(value)));
}

void QZPropertyStore::setProperty(const QString& name, const QStringList& value)
{
    _values.insert(name, QVariant(value));
}

void QZPropertyStore::setProperty(const QString& name, const QMap<QString, QVariant>& value)
{
    _values.insert(name, QVariant(value));
}
