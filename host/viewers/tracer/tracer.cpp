// The report viewer "Tracer": the call tree of a runtime trace.

#include "gvrecordparsers.h"
#include "gvreportplugin.h"

#include <QtPlugin>

class TracerPlugin : public GvReportPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_VIEWER_IID FILE "gravik/gravikplugin.json")
public:
    TracerPlugin() : GvReportPlugin({"Tracer", "Runtime Trace", {QStringLiteral("*.zsf;*.zdf"), QStringLiteral("*.zdf"), QStringLiteral("*.zsd")}, gvParseTrace, gvTraceHeaders}) {}
};

#include "tracer.moc"
