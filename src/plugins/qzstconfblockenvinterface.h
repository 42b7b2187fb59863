#ifndef QZSTCONFBLOCKENVINTERFACE_H
#define QZSTCONFBLOCKENVINTERFACE_H

#include "qzstfeaturelistinterface.h"
#include "qzstpluginids.h"

#include <QObject>
#include <QString>

class QTextStream;
class QZStData;

// Interface of a configuration-block plug-in that adds Perl lines to the environment file of an
// object ("conf:" features).
class GRAVIK_EXPORT QZStConfBlockEnvInterface : public QZStFeatureListInterface
{
public:
    virtual void generateEnv(const QString& feature, QZStData* object, QTextStream& stream) = 0;
};

Q_DECLARE_INTERFACE(QZStConfBlockEnvInterface, QZST_CONFBLOCKENV_IID)

#endif
