#ifndef QZPROPERTYMAPTARGETPACKAGE_H
#define QZPROPERTYMAPTARGETPACKAGE_H

#include "gravik_export.h"
#include "qzpropertymap.h"

// The target package of a configuration, chosen in a combo among the installed packages: it
// offers the NAME of every package of the installed list, in list order, and stores the NAME
// chosen. The offers are read from the installed list at every call, so a new scan shows at
// once; without an installed list nothing is offered. Items given to insertItem are ignored.
class GRAVIK_EXPORT QZPropertyMapTargetPackage : public QZPropertyMapComboString
{
public:
    explicit QZPropertyMapTargetPackage(const QString& name) : QZPropertyMapComboString(name) {}

    void insertItem(const QString& label, const QString& value) override;
    // Each offered NAME to itself.
    QMap<QString, QString> content() const override;
    // The offered NAMEs in the installed list's order.
    QStringList originalList() const override;
};

#endif
