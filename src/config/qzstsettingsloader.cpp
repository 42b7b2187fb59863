#include "qzstsettingsloader.h"

#include "qzpropertymaptargetpackage.h"
#include "qzpropertytablemap.h"
#include "qzpropertytagselector.h"
#include "qzstconfiguration.h"
#include "qzstnode.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstpropertybuildoption.h"
#include "qzstpropertymappathbox.h"
#include "qzstpropertymappathitem.h"
#include "qzstpropertymisra.h"
#include "qzstpropertytspdir.h"

QZProperty* QZStSettingsLoader::createProperty(const QString& type, const QString& name, QZRes* fields)
{
    if (type == QLatin1String("TargetPackage"))
        return new QZPropertyMapTargetPackage(name);
    if (type == QLatin1String("TableMap"))
        return new QZPropertyTableMap(name);
    if (type == QLatin1String("TagSelector"))
        return new QZPropertyTagSelector(name);
    if (type == QLatin1String("BuildOption"))
        return new QZStPropertyBuildOption(name);
    if (type == QLatin1String("PathItem")) {
        auto* p = new QZStPropertyMapPathItem(name);
        init(static_cast<QZPropertyMapPathItem*>(p), name, fields);
        return p;
    }
    if (type == QLatin1String("PathBox")) {
        auto* p = new QZStPropertyMapPathBox(name);
        init(static_cast<QZPropertyMapPathBox*>(p), name, fields);
        return p;
    }
    if (type == QLatin1String("Misra")) {
        auto* p = new QZStPropertyMisra2(name);
        init(static_cast<QZPropertyMapPathItem*>(p), name, fields);
        return p;
    }
    if (type == QLatin1String("TSPDir")) {
        auto* p = new QZStPropertyTSPDir(name);
        init(static_cast<QZPropertyMapLineEdit*>(p), name, fields);
        return p;
    }
    return QZPropertyMapLoader::createProperty(type, name, fields);
}

QString _projectPath(QZPropertyStore* store)
{
    auto* configuration = dynamic_cast<QZStConfiguration*>(store);
    if (!configuration || !configuration->node())
        return QString();
    QZStProjectPref* preferences = QZStData::preferences();
    if (!preferences || !preferences->useRelativePath())
        return QString();
    QZStProject* project = configuration->node()->project();
    return project ? project->directory() : QString();
}
