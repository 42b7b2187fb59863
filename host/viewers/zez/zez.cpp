// The report viewer "Zez": the trend of verdicts, a row per test node and a column per run.

#include "gvreportplugin.h"
#include "gvtrendwindow.h"
#include "gvzrdparser.h"

#include <QtPlugin>

class TrendPlugin : public GvReportPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_VIEWER_IID FILE "gravik/gravikplugin.json")
public:
    TrendPlugin()
        : GvReportPlugin({"Zez", "Test Trend Monitor", {QStringLiteral("*.zrd")}, gvParseZrd, {QStringLiteral("Test node")}})
    {
    }

    using GvReportPlugin::create;
    // Made without files, the window watches the project's reports at once.
    QZStViewerWindow* create(QStringList& files, bool flag, QWidget* parent, const char* name) override
    {
        QZStViewerWindow* window = GvReportPlugin::create(files, flag, parent, name);
        if (flag && files.isEmpty())
            static_cast<GvTrendWindow*>(window)->reload();
        return window;
    }

protected:
    GvReportWindow* makeWindow(QWidget* parent, const char* name) override { return new GvTrendWindow(parent, name); }
};

#include "zez.moc"
