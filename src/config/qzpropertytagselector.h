#ifndef QZPROPERTYTAGSELECTOR_H
#define QZPROPERTYTAGSELECTOR_H

#include "gravik_export.h"
#include "qzproperty.h"

class QZStNode;

// The analysed components (tags) of the node being configured that the user left out: the
// qualified names of the unticked tags, a string list kept in the store of the parent map
// group under the property's name. Shown as the names joined by ",".
class GRAVIK_EXPORT QZPropertyTagSelector : public QZProperty
{
public:
    explicit QZPropertyTagSelector(const QString& name) : QZProperty(name) {}

    // The names joined by ","; a null text for an empty list.
    QString displayValue() override;
    bool isOverriden() const override;
    bool isResetable() const override;
    void reset() override;
    // Stores the value as a string list; nothing when unbound.
    void setValue(const QVariant& value) override;
    // The store's value (local, else inherited) when it is a string list; invalid otherwise.
    QVariant value() override;
    QMetaType::Type type() override { return QMetaType::QStringList; }
    // A QZPropertyTagSelectorWidget.
    QWidget* createEditor(QWidget* parent) override;

    // value() as a list.
    QStringList classes();
    // The node of the bound configuration; null when the group is bound to no store, to a
    // store that is no configuration, or to a configuration of no node.
    QZStNode* node() const;
};

#endif
