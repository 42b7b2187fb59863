// The report viewer "CRC": the findings of a code review. A double click on a finding opens its
// source at the line, through the host.

#include "gvrecordparsers.h"
#include "gvreportmodel.h"
#include "gvreportplugin.h"
#include "gvreportwindow.h"
#include "qzstdata.h"
#include "studiointerface.h"

#include <QtPlugin>

namespace {

class CodeReviewWindow : public GvReportWindow
{
public:
    CodeReviewWindow(QWidget* parent, const char* name) : GvReportWindow(gvParseCodeReview, gvCodeReviewHeaders, parent, name) {}

protected:
    // The first cell of a finding is "path:line".
    void openRow(int row) override
    {
        StudioInterface* host = QZStData::studioIFace();
        const QString where = model()->report().rows.value(row).cells.value(0);
        if (host && !where.isEmpty())
            host->openUrl(where, 0, 1);
    }
};

} // namespace

class CodeReviewPlugin : public GvReportPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_VIEWER_IID FILE "gravik/gravikplugin.json")
public:
    CodeReviewPlugin() : GvReportPlugin({"CRC", "Code Review", {QStringLiteral("*.crc")}, gvParseCodeReview, gvCodeReviewHeaders}) {}

protected:
    GvReportWindow* makeWindow(QWidget* parent, const char* name) override { return new CodeReviewWindow(parent, name); }
};

#include "crc.moc"
