// Arbitrary bytes behind a "PROJECT = " line (first byte even) or a "WORKSPACE = " line (odd) as
// an older-format project file p.gvp, with a workspace candidate w/w.gvw beside it: the bytes after
// the first NUL byte, or a workspace naming p.gvp when there is none. The file is opened in batch
// mode and saved. A refused file is never written over; an accepted one is replaced by XML only
// after its older text was kept in p.gvp.old, and the XML opens again and saves to the same bytes.
// The library's messages go to standard error, which is silenced unless GRAVIK_FUZZ_STDERR is set.

#include "fuzzhost.h"

#include <QDir>
#include <QFile>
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
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    const int split = input.indexOf('\0');
    QByteArray bytes = (data[0] & 1) ? QByteArray("WORKSPACE = ") : QByteArray("PROJECT = ");
    bytes += split < 0 ? input : input.left(split);
    const QByteArray workspace =
        split < 0 ? QByteArray("WORKSPACE = { name = \"w\"; project = \"../p.gvp\"; }\n") : input.mid(split + 1);

    // A fresh directory each time: nothing of an earlier input is found beside the file.
    QDir(_dir->path()).removeRecursively();
    QDir().mkpath(_dir->filePath(QStringLiteral("w")));
    const QString path = _dir->filePath(QStringLiteral("p.gvp"));
    const QString candidate = _dir->filePath(QStringLiteral("w/w.gvw"));
    write(path, bytes);
    write(candidate, workspace);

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
            if (contents(path) != bytes || QFile::exists(QZStProject::olderFormatCopy(path)))
                std::abort();
            return 0;
        }
        saved = contents(path);
        if (!saved.startsWith("<?xml") || contents(QZStProject::olderFormatCopy(path)) != bytes)
            std::abort();
        values = settingValues(&project);
    }
    checkSavesAgain(path, saved, values);
    return 0;
}
