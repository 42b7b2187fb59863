#ifndef GVHOSTINTERFACE_H
#define GVHOSTINTERFACE_H

#include "qunknowninterface.h"

#include <QUuid>

class QZStProject;
class StudioInterface;

#define GV_HOST_IID "{00f899f2-ec09-406c-95f9-7ce0188ccc3e}"
constexpr QUuid IID_GvHost(0x00f899f2, 0xec09, 0x406c, 0x95, 0xf9, 0x7c, 0xe0, 0x18, 0x8c, 0xcc, 0x3e);

// What a host hands the activity, import and export plug-ins as their host unknown: it answers
// the unknown id and this one, nothing else. The host owns it; references only count.
class GvHostInterface : public QUnknownInterface
{
public:
    virtual StudioInterface* studio() = 0;
    // The open project, or null.
    virtual QZStProject* project() = 0;
};

#endif
