// The report viewer "CRC": the findings of a code review.

#include "gvrecordparsers.h"
#include "gvreportplugin.h"

#include <QtPlugin>

class CodeReviewPlugin : public GvReportPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_VIEWER_IID)
public:
    CodeReviewPlugin() : GvReportPlugin({"CRC", "Code Review", {QStringLiteral("*.crc")}, gvParseCodeReview, gvCodeReviewHeaders}) {}
};

#include "crc.moc"
