// Reads arbitrary bytes as a target-package description, twice into one record. The mode bits
// can only lose tools, no list holds an empty item, and the restriction flag is set only by a
// description that says "true".

#include "qzres.h"
#include "qzsttargetpackage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void quiet(const char*, int, int, const QString&) {}

QZRes* readBytes(const uint8_t* data, size_t size)
{
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!f)
        return nullptr;
    QZRes* r = QZRes::read(f, "dir/tp.ini", true);
    std::fclose(f);
    return r;
}

bool saysTrue(QZRes* first)
{
    bool restricted = false;
    for (QZRes* e = first; e; e = e->next()) {
        if (e->isTagType("J2ME_RESTRICTION", QZRes::String))
            restricted = e->toResString()->value() == QLatin1String("true");
    }
    return restricted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    QZRes::setErrorHandler(quiet);
    std::unique_ptr<QZRes> res(readBytes(data, size));
    if (!res)
        return 0;
    QZStTargetPackage p;
    p.read(res.get(), QStringLiteral("dir"), QStringLiteral("tp.ini"));
    const int modes = p.modes;
    if ((modes & ~QZStTargetPackage::AllTools) != 0)
        std::abort();
    for (const QStringList* list : {&p.includePaths, &p.libraryPaths, &p.bootClassPath}) {
        if (list->contains(QString()))
            std::abort();
    }
    if (p.j2meRestriction != saysTrue(res.get()))
        std::abort();
    if (p.fullPath != QLatin1String("dir"))
        std::abort();
    // A second reading of the same description clears no further tool.
    p.read(res.get(), QStringLiteral("dir"), QStringLiteral("tp.ini"));
    if (p.modes != modes)
        std::abort();
    return 0;
}
