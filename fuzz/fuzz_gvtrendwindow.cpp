// Arbitrary bytes as the Test Trend Monitor's history (".gravik/trend.tsv") of a project folder
// without reports: every line is read or reported as "bad run record", each row has a cell per
// column, and the history is left as it was (no report adds a run).

#include "fuzzfiles.h"
#include "gvtrendwindow.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const bool made = QDir().mkpath(dir.filePath(QStringLiteral(".gravik")));
    if (!made)
        std::abort();
    const QString history = dir.filePath(QStringLiteral(".gravik/trend.tsv"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    write(history, bytes);
    GvTrendWindow window;
    window.setAutoReload(false);
    window.setProjectDirectory(dir.path());
    window.reload();
    if (!window.reports().isEmpty() || contents(history) != bytes)
        std::abort();
    const QStringList rows = window.rowTexts();
    for (const QString& e : window.errors())
        if (!e.startsWith(history + QLatin1Char(':')) || !e.endsWith(QLatin1String(": bad run record")))
            std::abort();
    // A row per node, and not more nodes than fields.
    if (rows.size() > bytes.count('\t') / 2 + 1)
        std::abort();
    return 0;
}
