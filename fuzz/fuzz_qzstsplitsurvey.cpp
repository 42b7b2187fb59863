// Arbitrary bytes as the combined output of a run: the first byte chooses how much of the rest
// the split file holds when splitExistingLines() reads it; the rest is appended and read by one
// poll. Every complete line reaches exactly one result file, and no result holds a carriage
// return or a NUL byte.

#include "qzfilesurvey.h"
#include "qzstsplitsurvey.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

const char* const results[] = { "kxlout.zri", "memvanelt.zmf", "perfvanelt.zpf",
                                "korvexcov.zcr", "tracer.zdf", "kxlendtest.txt" };

void put(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode)
{
    QFile f(path);
    if (!f.open(mode) || f.write(bytes) != bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_qzstsplitsurvey";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    static QTemporaryDir* dir = new QTemporaryDir;
    Q_UNUSED(app);
    QLoggingCategory::setFilterRules(QStringLiteral("gravik.survey.warning=false"));
    if (size == 0)
        return 0;

    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype atStart = bytes.size() * data[0] / 255;
    const QString split = dir->filePath(QStringLiteral("run.zrt"));
    for (const char* r : results)
        QFile::remove(dir->filePath(QString::fromLatin1(r)));
    put(split, bytes.left(atStart), QIODevice::WriteOnly | QIODevice::Truncate);
    {
        QZSTSplitSurvey splitter(split, QString(), QString(), QString(), QString());
        if (splitter.splitExistingLines())
            std::abort();
        put(split, bytes.mid(atStart), QIODevice::WriteOnly | QIODevice::Append);
        auto* watcher = splitter.findChild<QZFileSurvey*>(QStringLiteral("qzstsplit-survey"));
        if (!watcher)
            std::abort();
        watcher->survey();
    }

    qsizetype lines = 0;
    for (const char* r : results) {
        QFile f(dir->filePath(QString::fromLatin1(r)));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray written = f.readAll();
        if (written.contains('\r') || written.contains('\0') || !written.endsWith('\n'))
            std::abort();
        lines += written.count('\n');
    }
    if (lines != bytes.count('\n'))
        std::abort();
    return 0;
}
