#ifndef QZPROPERTYTABLEMAP_H
#define QZPROPERTYTABLEMAP_H

#include "gravik_export.h"
#include "qzproperty.h"

// A set of named texts (environment variables, for instance) kept in the store of its parent
// map group under the property's name, as a map whose values are texts. Shown as "name=value"
// pairs in name order joined by ","; edited in a two-column table.
class GRAVIK_EXPORT QZPropertyTableMap : public QZProperty
{
public:
    explicit QZPropertyTableMap(const QString& name) : QZProperty(name) {}

    // The pairs; empty for an empty map and for a value that is no map.
    QString displayValue() override;
    bool isOverriden() const override;
    bool isResetable() const override;
    void reset() override;
    // Stores the given map with every value turned into its text; nothing when unbound.
    void setValue(const QVariant& value) override;
    // The store's value (local, else inherited) when it is a map; invalid otherwise.
    QVariant value() override;
    QMetaType::Type type() override { return QMetaType::QVariantMap; }
    QWidget* createEditor(QWidget* parent) override;
};

#endif
