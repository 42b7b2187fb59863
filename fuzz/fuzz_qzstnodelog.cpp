// Arbitrary bytes as the log in which a node's scripts list the files they produced. Whatever
// the log holds, reading it records at most one path per line, each non-empty and under a kind
// in upper case, and deletes the log.

#include "qzstproject.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_qzstnodelog";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    static QTemporaryDir* dir = new QTemporaryDir;
    Q_UNUSED(app);
    qInstallMessageHandler(quietMessages);

    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QZStProject project;
    project.create(dir->path() + QStringLiteral("/Project.gvp"));
    {
        QFile log(project.logFilename());
        if (!log.open(QIODevice::WriteOnly))
            std::abort();
        log.write(bytes);
    }
    project.readLogFile();
    if (QFile::exists(project.logFilename()))
        std::abort();

    const qsizetype lines = bytes.count('\n') + 1;
    qsizetype records = 0;
    const QString prefix = project.outFileNameKey(QString());
    const auto& map = project.outFileNameMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString kind = it.key().mid(prefix.size());
        if (!it.key().startsWith(prefix) || kind != kind.toUpper())
            std::abort();
        for (const QString& path : it.value())
            if (path.isEmpty())
                std::abort();
        records += it.value().size();
    }
    if (records > lines)
        std::abort();
    return 0;
}
