// Looks for a file and line in arbitrary message text. A file found must be a substring of the
// message that names an existing regular file; numbers are never negative.

#include "qzstanalysemsg.h"

#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString message = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QZStAnalyseMsg msg;
    const bool found = msg.analyze(message);
    if (found != !msg.fileName.isNull())
        std::abort();
    if (found && (!message.contains(msg.fileName) || msg.fileName.size() < 2 || !QFileInfo(msg.fileName).isFile()))
        std::abort();
    if (msg.line < 0 || msg.column < 0)
        std::abort();
    return 0;
}
