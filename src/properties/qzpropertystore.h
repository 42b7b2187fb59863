#ifndef QZPROPERTYSTORE_H
#define QZPROPERTYSTORE_H

#include "gravik_export.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// Values of settings by name. A name not set here shows through from inheritOf(), the store this
// one inherits from (none in the base class).
class GRAVIK_EXPORT QZPropertyStore : public QObject
{
public:
    explicit QZPropertyStore(QObject* parent = nullptr, const char* name = nullptr);
    ~QZPropertyStore() override;

    // Copies the other store's local values; name, parent and inheritance stay.
    QZPropertyStore& operator=(const QZPropertyStore& other);

    // The names set locally, by character code.
    QStringList propertyNames() const;
    bool hasProperty(const QString& name) const { return _values.contains(name); }
    // Every value set here, by name.
    const QHash<QString, QVariant>& localProperties() const { return _values; }
    // The value set here, or null; valid until this store changes.
    const QVariant* localProperty(const QString& name) const
    {
        const auto it = _values.constFind(name);
        return it == _values.constEnd() ? nullptr : &it.value();
    }
    // The local value, else the first one up the chain of inheritOf(), else an invalid value.
    // A chain longer than kMaxInheritDepth (an inheritance cycle) ends the lookup with a
    // warning and an invalid value.
    virtual QVariant property(const QString& name) const;
    static constexpr int kMaxInheritDepth = 256;
    virtual QZPropertyStore* inheritOf() const { return nullptr; }

    // A count that moves on with every value set or removed in any store, every store made,
    // assigned or destroyed, and every chainsChanged(): while it stays the same, what any
    // store's inheritOf() answered still holds. Stores live in one thread.
    static quint64 chainGeneration() { return _chainGeneration; }
    // For subclasses whose inheritOf() depends on more than the stores' values (the tree of
    // their owners): called after every change of it.
    static void chainsChanged() { ++_chainGeneration; }

    bool setProperty(const QString& name, const QVariant& value);
    void setProperty(const QString& name, int value);
    void setProperty(const QString& name, bool value);
    void setProperty(const QString& name, uint value);
    void setProperty(const QString& name, double value);
    void setProperty(const QString& name, float value);
    void setProperty(const QString& name, const QString& value);
    void setProperty(const QString& name, const QByteArray& value);
    void setProperty(const QString& name, const char* value);
    void setProperty(const QString& name, const QStringList& value);
    void setProperty(const QString& name, const QMap<QString, QVariant>& value);

    void unsetProperty(const QString& name)
    {
        _values.remove(name);
        chainsChanged();
    }
    void clear()
    {
        _values.clear();
        chainsChanged();
    }

private:
    void put(const QString& name, const QVariant& value)
    {
        _values.insert(name, value);
        chainsChanged();
    }

    QHash<QString, QVariant> _values;
    static quint64 _chainGeneration;
};

#endif
