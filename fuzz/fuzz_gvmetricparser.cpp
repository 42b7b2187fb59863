// Arbitrary bytes as a metric file through the static-metrics viewer's parser: the rows form a
// tree, each row has a cell per column (the element, its kind and line, then one per metric
// key, no key twice), and every error names the file.

#include "fuzzfiles.h"
#include "gvmetricparser.h"

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The metric tree reads its files from disk.
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.met"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    write(path, bytes);
    GvReport report;
    gvParseMetrics({GvInput{path, bytes}}, report);
    if (!report.headers.isEmpty()) {
        if (report.headers.mid(0, gvMetricHeaders.size()) != gvMetricHeaders)
            std::abort();
        const QSet<QString> keys(report.headers.cbegin(), report.headers.cend());
        if (keys.size() != report.headers.size())
            std::abort();
    }
    for (int i = 1; i < report.rows.size(); ++i) {
        const int parent = report.rows[i].parent;
        if (parent < 0 || parent >= i || !report.rows[parent].children.contains(i))
            std::abort();
        if (report.rows[i].cells.size() != report.headers.size())
            std::abort();
    }
    for (const QString& e : std::as_const(report.errors))
        if (!e.startsWith(path + QLatin1Char(':')))
            std::abort();
    return 0;
}
