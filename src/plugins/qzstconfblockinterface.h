#ifndef QZSTCONFBLOCKINTERFACE_H
#define QZSTCONFBLOCKINTERFACE_H

#include "qzstfeaturelistinterface.h"
#include "qzstpluginids.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QDomElement;
class QZPropertyGroup;
class QZStConfiguration;
class QZStTargetPackage;

// Interface of a plug-in that adds a block of settings to the configurations ("conf:" features).
class GRAVIK_EXPORT QZStConfBlockInterface : public QZStFeatureListInterface
{
public:
    virtual QStringList configurationList() = 0;
    // The block's settings; the group stays the plug-in's.
    virtual QZPropertyGroup* propertyDescriptor(const QString& feature) = 0;
    // The block's defaults in a root configuration.
    virtual void init(const QString& feature, QZStConfiguration* configuration) = 0;
    // The block's values taken from a target package.
    virtual void init(const QString& feature, QZStConfiguration* configuration, const QZStTargetPackage& tsp) = 0;
    // Removes the values taken from a target package.
    virtual void reset(const QString& feature, QZStConfiguration* configuration, const QZStTargetPackage& tsp) = 0;
    // Reads the block's element of a configuration.
    virtual void init(const QString& feature, QZStConfiguration* configuration, const QDomElement& block,
                      int version) = 0;
};

Q_DECLARE_INTERFACE(QZStConfBlockInterface, QZST_CONFBLOCK_IID)

#endif
