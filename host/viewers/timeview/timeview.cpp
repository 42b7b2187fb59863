// The report viewer "Timeview": time per function of a performance profile.

#include "gvrecordparsers.h"
#include "gvreportplugin.h"

#include <QtPlugin>

class TimeviewPlugin : public GvReportPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_VIEWER_IID FILE "gravik/gravikplugin.json")
public:
    TimeviewPlugin() : GvReportPlugin({"Timeview", "Performance Profile", {QStringLiteral("*.zpf")}, gvParsePerformance, gvPerformanceHeaders}) {}
};

#include "timeview.moc"
