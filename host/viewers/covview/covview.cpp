// The report viewer "Covview": coverage per file and function.

#include "gvrecordparsers.h"
#include "gvreportplugin.h"

#include <QtPlugin>

class CovviewPlugin : public GvReportPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_VIEWER_IID FILE "gravik/gravikplugin.json")
public:
    CovviewPlugin() : GvReportPlugin({"Covview", "Code Coverage", {QStringLiteral("*.zcs;*.zcr"), QStringLiteral("*.zcs")}, gvParseCoverage, gvCoverageHeaders}) {}
};

#include "covview.moc"
