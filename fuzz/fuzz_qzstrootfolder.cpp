// Arbitrary bytes as a project's object-information file, opened by its root folder and saved.
// A file that is not read leaves the view as it was and is kept aside, byte for byte, at the
// save; one that is read saves a file that opens again and saves to the same bytes.
// Qt's messages are dropped; the library's console lines go nowhere without host consoles.

#include "fuzzhost.h"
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The host's record of calls would only grow.
    _host->clearCalls();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QString inf = _dir->filePath(QStringLiteral("f.inf"));
    const QString backup = inf + QStringLiteral(".bak");
    QFile::remove(backup);
    {
        QFile f(inf);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
    }
    QByteArray saved;
    {
        QZStProject project;
        project.create(_dir->filePath(QStringLiteral("f.gvp")));
        QZStRootFolder* root = project.rootFolder();
        const QString before = root->toString();
        root->open(inf);
        if (!root->isOpened()) {
            if (root->toString() != before || !root->save(inf) || contents(backup) != bytes)
                std::abort();
            return 0;
        }
        if (!root->save(inf))
            std::abort();
        saved = contents(inf);
    }
    // What the library wrote, it reads back, and writes the same way again.
    QZStProject again;
    again.create(_dir->filePath(QStringLiteral("f.gvp")));
    again.rootFolder()->open(inf);
    if (!again.rootFolder()->isOpened() || !again.rootFolder()->save(inf) || contents(inf) != saved)
        std::abort();
    return 0;
}
