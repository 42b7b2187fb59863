/*
 * Offers the installed target packages as combo choices, reading QZStTargetPackageList afresh in
 * both getters and keeping no copy.
 */
#include "qzpropertymaptargetpackage.h"

#include "qzsttargetpackagelist.h"

void QZPropertyMapTargetPackage::insertItem(const QString&, const QString&) {}

// QMap sorts by key and holds one entry per name, so list order and repeats survive only in
// originalList().
QMap<QString, QString> QZPropertyMapTargetPackage::content() const
{
    QMap<QString, QString> map;
    if (const QZStTargetPackageList* list = QZStTargetPackageList::installTargetPackages())
        for (const QZStTargetPackage* tsp : *list)
            map.insert(tsp->name, tsp->name);
    return map;
}

QStringList QZPropertyMapTargetPackage::originalList() const
{
    QStringList names;
    if (const QZStTargetPackageList* list = QZStTargetPackageList::installTargetPackages())
        for (const QZStTargetPackage* tsp : *list)
            names << tsp->name;
    return names;
}
