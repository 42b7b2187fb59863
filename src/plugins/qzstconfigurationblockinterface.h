#ifndef QZSTCONFIGURATIONBLOCKINTERFACE_H
#define QZSTCONFIGURATIONBLOCKINTERFACE_H

#include "qunknowninterface.h"

#include <QString>
#include <QStringList>

class QDomElement;
class QZPropertyGroup;
class QZStConfiguration;
class QZStTargetPackage;

// The configuration blocks of a test-node plug-in ("conf:" features): groups of settings that
// every configuration carries.
class GRAVIK_EXPORT QZStConfigurationBlockInterface : public QUnknownInterface
{
public:
    virtual QStringList configurationList() = 0;
    // The block's settings description; its properties stay the plug-in's.
    virtual QZPropertyGroup* propertyDescriptor(const QString& block) = 0;
    // The block's values in a new configuration.
    virtual void init(const QString& block, QZStConfiguration* configuration) = 0;
    // The same for a configuration bound to a target package.
    virtual void init(const QString& block, QZStConfiguration* configuration, const QZStTargetPackage& package) = 0;
    // The block's values put back to the package's defaults.
    virtual void reset(const QString& block, QZStConfiguration* configuration, const QZStTargetPackage& package) = 0;
    // The block's values read from its element of a project file.
    virtual void init(const QString& block, QZStConfiguration* configuration, const QDomElement& element,
                      int version) = 0;
};

#endif
