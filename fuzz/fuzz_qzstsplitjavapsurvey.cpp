// Arbitrary bytes as the runtime output of a Java run: the first byte chooses how much of the
// rest the split file holds when splitExistingLines() reads it; the rest is appended and read by
// one poll, then the splitter ends. Every memory-profiling record is written once, every trace
// record at least once (a block may gain its DB line), all as UTF-8 without carriage returns.

#include "qzfilesurvey.h"
#include "qzstsplitjavapsurvey.h"
#include "qzstsplitsurvey.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void put(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode)
{
    QFile f(path);
    if (!f.open(mode) || f.write(bytes) != bytes.size())
        std::abort();
}

QByteArray take(const QString& path)
{
    QFile f(path);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.remove();
    if (bytes.contains('\r') || QString::fromUtf8(bytes).toUtf8() != bytes)
        std::abort();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_qzstsplitjavapsurvey";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    static QTemporaryDir* dir = new QTemporaryDir;
    Q_UNUSED(app);
    QLoggingCategory::setFilterRules(QStringLiteral("gravik.survey.warning=false"));
    static const bool sources = [] {
        if (!QDir().mkpath(dir->filePath(QStringLiteral("src/a/b"))))
            return false;
        put(dir->filePath(QStringLiteral("src/a/b/C.java")), "class C {}\n", QIODevice::WriteOnly);
        return true;
    }();
    if (!sources)
        std::abort();
    if (size == 0)
        return 0;

    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype atStart = bytes.size() * data[0] / 255;
    const QString split = dir->filePath(QStringLiteral("run.zjt"));
    put(split, bytes.left(atStart), QIODevice::WriteOnly | QIODevice::Truncate);
    QStringList sourceDirectories{ dir->filePath(QStringLiteral("missing")), dir->filePath(QStringLiteral("src")) };
    {
        QZSTSplitJavaPSurvey splitter(&sourceDirectories, split, QString(), QString(), false, true, true);
        if (splitter.splitExistingLines())
            std::abort();
        put(split, bytes.mid(atStart), QIODevice::WriteOnly | QIODevice::Append);
        auto* watcher = splitter.findChild<QZFileSurvey*>(QStringLiteral("qzstsplit-javasurvey"));
        if (!watcher)
            std::abort();
        watcher->survey();
    }

    // The complete lines as the watcher hands them over.
    qsizetype memory = 0, trace = 0;
    for (const QByteArray& piece : bytes.split('\n').mid(0, bytes.count('\n'))) {
        QByteArray line = piece;
        line.replace('\r', QByteArray()).replace('\0', QByteArray());
        switch (recordCode(line.constData())) {
        case 0x5043: case 0x5044: case 0x5047: case 0x5055: case 0x5056: case 0x5050:   // PC PD PG PU PV PP
            ++memory;
            break;
        case 0x4D53: case 0x4C4B: case 0x4442: case 0x534F: case 0x494E: case 0x5349: case 0x4944: case 0x4544:
            ++trace;   // MS LK DB SO IN SI ID ED
            break;
        default:
            break;
        }
    }
    const qsizetype memoryLines = take(dir->filePath(QStringLiteral("memvanejlt.zmf"))).count('\n');
    const qsizetype traceLines = take(dir->filePath(QStringLiteral("kxl_jdb.zsf"))).count('\n');
    if (memoryLines != memory || traceLines < trace || traceLines > 2 * trace)
        std::abort();
    return 0;
}
