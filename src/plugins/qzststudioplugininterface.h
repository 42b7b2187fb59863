#ifndef QZSTSTUDIOPLUGININTERFACE_H
#define QZSTSTUDIOPLUGININTERFACE_H

#include "qunknowninterface.h"

class PreferenceItem;
class QObject;
class QZRes;

// The host's side of a viewer, editor or project plug-in: the host hands the plug-in its own
// interface and the preference tree, connects to its accepted and rejected notifications and
// shows its preference page. The library never calls it.
class GRAVIK_EXPORT QZStStudioPluginInterface : public QUnknownInterface
{
public:
    virtual void initialize(QUnknownInterface* host, QZRes* preferences) = 0;
    virtual void connectAccepted(QObject* receiver, const char* member) = 0;
    virtual void connectRejected(QObject* receiver, const char* member) = 0;
    // The plug-in's page for the host's preference dialog, or null.
    virtual PreferenceItem* preferenceSettings() = 0;
};

#endif
