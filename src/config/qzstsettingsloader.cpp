#include "qzstsettingsloader.h"

#include "qzpropertymap.h"
#include "qzstpropertytablemap.h"

QZProperty* QZStSettingsLoader::createProperty(const QString& type, const QString& name, QZRes* fields)
{
    if (type == QLatin1String("TargetPackage")) {
        auto* p = new QZPropertyMapLineEdit(name);
        init(p, name, fields);
        return p;
    }
    if (type == QLatin1String("TSPDir") || type == QLatin1String("Misra")) {
        auto* p = new QZPropertyMapPathItem(name);
        init(p, name, fields);
        return p;
    }
    if (type == QLatin1String("BuildOption")) {
        auto* p = new QZPropertyMapInt(name);
        init(p, name, fields);
        return p;
    }
    if (type == QLatin1String("TableMap")) {
        auto* p = new QZStPropertyTableMap(name);

        return p;
    }
    return QZPropertyMapLoader::createProperty(type, name, fields);
}
