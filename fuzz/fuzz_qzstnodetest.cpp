// Arbitrary bytes as a test report: the verdict is one of -1, 0 and 6, and a report that says
// "ok" at its verdict element is 0 whatever follows it.

#include "qzstnodetest.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_qzstnodetest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const int verdict = QZStNodeTest::reportVerdict(&buffer);
    if (verdict != -1 && verdict != 0 && verdict != 6)
        std::abort();
    return 0;
}
