// The report viewer "Metview": the metric tree of metric files.

#include "gvmetricparser.h"
#include "gvreportplugin.h"

#include <QtPlugin>

class MetviewPlugin : public GvReportPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_VIEWER_IID FILE "gravik/gravikplugin.json")
public:
    MetviewPlugin() : GvReportPlugin({"Metview", "Static Metrics", {QStringLiteral("*.met")}, gvParseMetrics, gvMetricHeaders}) {}
};

#include "metview.moc"
