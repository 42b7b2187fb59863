#ifndef QZSTPROPERTYTABLEMAP_H
#define QZSTPROPERTYTABLEMAP_H

#include "gravik_export.h"
#include "qzproperty.h"

// A map of texts by name (environment variables, for instance) kept in the store of its parent
// map group. Shown as "name=value" pairs joined by ","; it has no editor of its own yet.
class GRAVIK_EXPORT QZStPropertyTableMap : public QZProperty
{
public:
    explicit QZStPropertyTableMap(const QString& name) : QZProperty(name) {}

    QString displayValue() override;
    bool isOverriden() const override;
    bool isResetable() const override;
    void reset() override;
    void setValue(const QVariant& value) override;
    // The store's value when it is a map, else an empty map.
    QVariant value() override;
    QMetaType::Type type() override { return QMetaType::QVariantMap; }
    QWidget* createEditor(QWidget*) override { return nullptr; }
};

#endif
