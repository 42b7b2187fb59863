// Arbitrary bytes as the dependency file that the compiler writes for a source (-MMD) and the
// rebuild decision reads. Whatever it holds, reading it ends, and each input it names is
// non-empty and holds no line break.

#include "qzstnodefileref.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& input : QZStNodeFileRef::dependencyFileInputs(bytes))
        if (input.isEmpty() || input.contains(QLatin1Char('\n')))
            std::abort();
    return 0;
}
