// Loads arbitrary bytes as a filter file into a manager of the test filter family, matches a few
// items through what was loaded, and checks that the filters written out again load back.

#include "../tests/support/testfilters.h"
#include "../tests/support/testfilters.cpp"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), int(size));
    TestFiltersMgr mgr;
    const QZFiltersMgr::LoadResult result = mgr.loadFilters(content);
    if (result != QZFiltersMgr::Loaded) {
        // A failed load adds nothing.
        if (!mgr.filters.isEmpty())
            std::abort();
        return 0;
    }
    QString samples[] = {QString(), QStringLiteral("src/util/qzfilter.cpp"), QStringLiteral("TEST/a.H")};
    for (QString& s : samples)
        (void)mgr.match(&s, nullptr);

    const QByteArray written = QZFiltersMgr::filterDocument(mgr.filters).toString().toLocal8Bit();
    TestFiltersMgr again;
    if (again.loadFilters(written) != QZFiltersMgr::Loaded || again.filters.size() != mgr.filters.size())
        std::abort();
    return 0;
}
