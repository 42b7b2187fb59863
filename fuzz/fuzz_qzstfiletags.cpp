// Arbitrary bytes as the tags file of a tagging run for a.c, in a project that also holds an
// out-of-date header h.h: the reading makes tags in every file it names, so does a second
// reading of the same file, and the object view they leave is written, read back and written
// again to the same bytes.
// Qt's messages are dropped; the library's console lines go nowhere without host consoles.

#include "fuzzhost.h"
#include "qzstfile.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "teststudio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir* _dir = nullptr;
TestStudio* _host = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    _host = initializeFuzzHost(argc, argv);
    _dir = new QTemporaryDir;
    write(_dir->filePath(QStringLiteral("a.c")), "int f(void);\n");
    write(_dir->filePath(QStringLiteral("h.h")), "int g(void);\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    _host->clearCalls();
    const QString tags = _dir->filePath(QStringLiteral("tags"));
    write(tags, QByteArray(reinterpret_cast<const char*>(data), int(size)));
    const QString inf = _dir->filePath(QStringLiteral("f.inf"));
    QByteArray saved;
    {
        QZStProject project;
        project.create(_dir->filePath(QStringLiteral("f.gvp")));
        QZStRootFolder* root = project.rootFolder();
        QZStFile* file = root->addFile(QStringLiteral("a.c"), true);
        root->addFile(QStringLiteral("h.h"), true);
        // Read again, the file's second reading looks up the names its first one asked.
        for (int reading = 0; reading < 2; ++reading) {
            if (!file || file->readTags(tags) != QZStFile::Read)
                std::abort();
            // Every tag lies below a file of the view.
            for (QZStData* d : root->childrenOfClass("QZStATag", true))
                if (!static_cast<QZStATag*>(d)->file())
                    std::abort();
        }
        if (!root->save(inf))
            std::abort();
        saved = contents(inf);
    }
    QZStProject again;
    again.create(_dir->filePath(QStringLiteral("f.gvp")));
    again.rootFolder()->open(inf);
    if (!again.rootFolder()->isOpened() || !again.rootFolder()->save(inf) || contents(inf) != saved)
        std::abort();
    return 0;
}
