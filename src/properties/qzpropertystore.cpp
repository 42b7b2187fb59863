#include "qzpropertystore.h"

#include <QList>

namespace {

// The stores whose lookup is in progress, innermost last. Stores live in one thread.
thread_local QList<const QZPropertyStore*> lookupChain;
constexpr int kMaxInheritDepth = 256;

} // namespace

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

QVariant QZPropertyStore::property(const QString& name) const
{
    const auto it = _values.constFind(name);
    if (it != _values.constEnd())
        return it.value();
    const QZPropertyStore* parent = inheritOf();
    if (!parent)
        return QVariant();
    if (lookupChain.contains(this) || lookupChain.size() >= kMaxInheritDepth) {
        qWarning("QZPropertyStore: inheritance cycle while looking up '%s'", qPrintable(name));
        return QVariant();
    }
    lookupChain.append(this);
    const QVariant v = parent->property(name);
    lookupChain.removeLast();
    return v;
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
