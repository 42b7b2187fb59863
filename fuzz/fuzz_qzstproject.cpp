// Arbitrary bytes as a project file, opened in batch mode and saved (sub-projects included:
// one naming the file itself stays unloaded). A refused file is never
// written over; an accepted one saves a file that opens again and saves to the same bytes.
// The library's messages go to standard error, which is silenced around each open and save
// unless GRAVIK_FUZZ_STDERR is set (set it to read them, or a report from inside those calls).

#include "fuzzhost.h"

#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir* _dir = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    _dir = initializeProjectFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QString path = _dir->filePath(QStringLiteral("p.gvp"));
    write(path, bytes);
    QByteArray saved;
    QStringList values;
    {
        QZStProject project;
        bool loaded = false;
        {
            Silence silence;
            project.open(path);
            loaded = project.isLoaded();
            project.save();
        }
        if (!loaded) {
            if (contents(path) != bytes)
                std::abort();
            return 0;
        }
        saved = contents(path);
        if (saved.isEmpty())
            std::abort();
        values = settingValues(&project);
    }
    checkSavesAgain(path, saved, values);
    return 0;
}
