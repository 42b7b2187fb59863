#ifndef PDATAINTERFACE_H
#define PDATAINTERFACE_H

#include "gravik_export.h"

#include <QPixmap>
#include <QString>

class QObject;
class QTextStream;

// How plug-ins see a project object. QZStData implements every operation with its own virtual
// of the same signature, so a call through this interface and a call on the object agree.
class GRAVIK_EXPORT PDataInterface
{
public:
    virtual ~PDataInterface() = default;

    virtual QString name() const = 0;
    virtual QPixmap icon() const = 0;
    virtual QString directory() = 0;
    virtual bool isModified() const = 0;
    virtual bool isRunning() = 0;
    virtual void generateEnv(QTextStream& stream) = 0;
    virtual QString environmentFileName() = 0;
    virtual QObject* object() const = 0;
};

#endif
