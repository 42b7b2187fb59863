// Reads arbitrary bytes as a resource file (the first byte picks the separator mode). Whatever
// is read must write out as text that reads back without error and writes out the same again.

#include "qzres.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void quiet(const char*, int, int, const QString&) {}

QZRes* readBytes(const char* data, size_t size, bool separator)
{
    FILE* f = fmemopen(const_cast<char*>(data), size, "r");
    if (!f)
        return nullptr;
    QZRes* r = QZRes::read(f, "fuzz.res", separator);
    std::fclose(f);
    return r;
}

std::string writeAll(QZRes* root)
{
    std::ostringstream os;
    QZRes::writeChain(os, root);
    return os.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    QZRes::setErrorHandler(quiet);
    const bool separator = data[0] & 1;
    std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    QZRes* root = readBytes(input.data(), input.size(), separator);
    const int errors = QZRes::errorCount();
    if (root && errors == 0) {
        // The writer's form is the ';' form, read without separator mode.
        const std::string first = writeAll(root);
        QZRes* again = readBytes(first.data(), first.size(), false);
        if (QZRes::errorCount() != 0 || !again)
            std::abort();
        if (writeAll(again) != first)
            std::abort();
        delete again;
    }
    delete root;
    return 0;
}
