// Arbitrary bytes as a project file, opened in batch mode and saved (sub-projects included:
// one naming the file itself stays unloaded). A refused file is never
// written over; an accepted one saves a file that opens again and saves to the same bytes.
// The library's messages go to standard error, which is silenced around each open and save
// unless GRAVIK_FUZZ_STDERR is set (set it to read them, or a report from inside those calls).

#include "fuzzfiles.h"
#include "qzstconfiguration.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "teststudio.h"

#include <QCoreApplication>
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
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    static TestStudio host;
    host.installDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    host.rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    host.targetDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR "/targets");
    QZStData::initialize(&host, nullptr);
    if (!QZStConfiguration::initialize(&host, nullptr) || !QZStTargetPackage::initialize(&host, nullptr))
        std::abort();
    QZStProject::setModeBatch(true);
    _dir = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QString path = _dir->filePath(QStringLiteral("p.gvp"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
    }
    QByteArray saved;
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
    }
    // What the library wrote, it reads back, and writes the same way again.
    QZStProject again;
    {
        Silence silence;
        again.open(path);
    }
    if (!again.isLoaded())
        std::abort();
    again.setModified(true);
    {
        Silence silence;
        again.save();
    }
    if (contents(path) != saved)
        std::abort();
    return 0;
}
