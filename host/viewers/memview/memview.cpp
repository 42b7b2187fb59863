// The report viewer "Memview": summary, leaks and errors of a memory profile.

#include "gvrecordparsers.h"
#include "gvreportplugin.h"

#include <QtPlugin>

class MemviewPlugin : public GvReportPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_VIEWER_IID FILE "gravik/gravikplugin.json")
public:
    MemviewPlugin() : GvReportPlugin({"Memview", "Memory Profile", {QStringLiteral("*.zxf;*.zmf;*.zjt"), QStringLiteral("*.zmf")}, gvParseMemory, gvMemoryHeaders}) {}
};

#include "memview.moc"
