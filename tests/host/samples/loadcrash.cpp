// A module that crashes while it is being loaded: its static initialisation raises SIGSEGV.

#include "qzstpluginids.h"

#include <QObject>
#include <QtPlugin>

#include <csignal>

namespace {
const int crash = (std::raise(SIGSEGV), 0);
}

class LoadCrash : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_VIEWER_IID FILE "gravik/gravikplugin.json")
};

#include "loadcrash.moc"
