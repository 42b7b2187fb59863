// Reads arbitrary bytes as a script of the demo program. Reading never fails hard, and every
// command read writes out as a line that reads back as the same words.

#include "../host/gvdemo/demoscript.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<DemoScript::Command> commands;
    QString error;
    const bool ok = DemoScript::parse(text, QStringLiteral("fuzz.gvs"), commands, error);
    if (ok != error.isEmpty())
        std::abort();
    for (const DemoScript::Command& c : std::as_const(commands)) {
        if (c.words.isEmpty() || !DemoScript::commandKind(c.words.first()))
            std::abort();
        QStringList back;
        if (!DemoScript::splitWords(DemoScript::line(c.words), back) || back != c.words)
            std::abort();
    }
    return 0;
}
