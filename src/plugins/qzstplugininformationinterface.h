#ifndef QZSTPLUGININFORMATIONINTERFACE_H
#define QZSTPLUGININFORMATIONINTERFACE_H

#include "qunknowninterface.h"

#include <QDate>
#include <QString>

// What the host shows about a plug-in. The library reads pluginName() of a report viewer to name
// its result item.
class GRAVIK_EXPORT QZStPluginInformationInterface : public QUnknownInterface
{
public:
    virtual QString pluginName() const = 0;
    virtual QString pluginIcon() const = 0;
    virtual QString pluginDescription() const = 0;
    virtual QString pluginCompanyName() const = 0;
    virtual QString pluginCompanyIcon() const = 0;
    virtual QString pluginCompanyDescription() const = 0;
    virtual QString pluginCopyRight() const = 0;
    virtual QString pluginVersion() const = 0;
    virtual QDate pluginCreation() const = 0;
};

#endif
