#ifndef QZSTCONFIGURATIONENVINTERFACE_H
#define QZSTCONFIGURATIONENVINTERFACE_H

#include "qunknowninterface.h"

#include <QString>

class QTextStream;
class QZStData;

// The Perl lines of a configuration block in a node's environment file ("conf:" features).
// There is no base for it: a module's root is a QGPlugin over an object of the author's that
// answers this interface's id, and the feature-list id with the block names.
class GRAVIK_EXPORT QZStConfigurationEnvInterface : public QUnknownInterface
{
public:
    virtual void generateEnv(const QString& block, QZStData* node, QTextStream& stream) = 0;
};

#endif
