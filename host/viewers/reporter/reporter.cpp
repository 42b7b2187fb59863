// The report viewer "Reporter": the verdict tree of a test report (ZRD).

#include "gvreportplugin.h"
#include "gvzrdparser.h"

#include <QtPlugin>

class ReporterPlugin : public GvReportPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_VIEWER_IID FILE "gravik/gravikplugin.json")
public:
    ReporterPlugin()
        : GvReportPlugin({"Reporter", "Test Report", {QStringLiteral("*.zrd")}, gvParseZrd, gvZrdHeaders})
    {
    }
};

#include "reporter.moc"
