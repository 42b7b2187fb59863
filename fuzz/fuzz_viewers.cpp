// Any bytes through each report viewer's parser: as one result file, and cut in two files (the
// static and the result file of a coverage pair). The rows must form a tree and every error
// must name its file.

#include "gvrecordparsers.h"
#include "gvzrdparser.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(const GvReport& report, const QVector<GvInput>& inputs)
{
    for (int i = 1; i < report.rows.size(); ++i) {
        const int parent = report.rows[i].parent;
        if (parent < 0 || parent >= i || !report.rows[parent].children.contains(i))
            std::abort();
    }
    for (const QString& e : report.errors) {
        bool named = false;
        for (const GvInput& in : inputs)
            named = named || e.startsWith(in.file + QLatin1Char(':'));
        if (!named)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype half = bytes.size() / 2;
    const QVector<QVector<GvInput>> cases{
        {GvInput{QStringLiteral("one"), bytes}},
        {GvInput{QStringLiteral("a.zcs"), bytes.left(half)}, GvInput{QStringLiteral("a.zcr"), bytes.mid(half)}},
    };
    for (GvParser parser : {gvParseZrd, gvParseCoverage, gvParseTrace, gvParseMemory, gvParsePerformance, gvParseCodeReview})
        for (const QVector<GvInput>& inputs : cases) {
            GvReport report;
            parser(inputs, report);
            check(report, inputs);
        }
    return 0;
}
