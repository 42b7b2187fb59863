// Reload of the "Target Support Package" dialog over 200 package directories (the scan of the
// installed list and the refilled list) beside a QDir listing of the same directories and the
// resource reader on each "*.ini".

#include "benchmain.h"
#include "qzres.h"
#include "qzstdata.h"
#include "qzstprojectpref.h"
#include "qzsttargetpackage.h"
#include "qzsttspmanager.h"
#include "teststudio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMetaObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Packages
{
    QTemporaryDir dir;
    Packages()
    {
        for (int i = 0; i < 200; ++i) {
            // Padded to three digits, "tsp000" to "tsp199", so that order by name is also order by
            // number.
            const QString sub = dir.path() + QStringLiteral("/tsp%1").arg(i, 3, 10, QLatin1Char('0'));
            // The directory has to exist first, as opening a QFile for writing does not create it.
            QDir().mkpath(sub);
            QFile f(sub + QStringLiteral("/tp.ini"));
            if (f.open(QIODevice::WriteOnly))
                f.write("NAME = \"Package " + QByteArray::number(i) + "\"\nLANGUAGE = \"C\"\nSRCEXT = \"c\"\nOBJEXT = \"o\"\n"
                        "DEFAULT_CFLAGS = \"-g -Wall\"\nDEFAULT_INCLUDE_PATHS = \"a,b\"\nDEFAULT_ansiMode = \"true\"\n"
                        "KXAMODE = \"0\"\n");
        }
    }
};

// Has the signature of the resource reader's error handler and discards what it is told.
void quiet(const char*, int, int, const QString&) {}

void BM_Reload(benchmark::State& state)
{
    Packages packages;
    TestStudio host;
    QZStData::initialize(&host, nullptr);
    // With the default directory off, the list is to come from the temporary directory alone; the
    // check for exactly 200 entries relies on this.
    QZStData::preferences()->setUseDefaultTspDir(false);
    QZStData::preferences()->setTspDirList({packages.dir.path()});
    QZStTargetPackage::initialize(&host, nullptr);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Created after the preferences and the package class are set up, both of which must be in
    // place before the scan.
    QZSTTSPManager dialog;
    for (auto _ : state) {
        // Looked up by name at run time, so renaming the method still compiles but the call no
        // longer reaches it. In the same thread it runs directly and has finished on return.
        QMetaObject::invokeMethod(&dialog, "reload");
        benchmark::DoNotOptimize(dialog.packageList()->count());
    }
    // Null brings back Qt's default handler, so messages are silenced only for the dialog and its
    // loop.
    qInstallMessageHandler(nullptr);
    if (dialog.packageList()->count() != 200)
        state.SkipWithError("not every package listed");
    // Undone in the reverse order of the setup, while the host still exists.
    QZStTargetPackage::terminate(&host, nullptr);
    QZStData::initialize(nullptr, nullptr);
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond);

void BM_ListingAndResourceReader(benchmark::State& state)
{
    Packages packages;
    QZRes::setErrorHandler(quiet);
    for (auto _ : state) {
        int read = 0;
        const QFileInfoList subs = QDir(packages.dir.path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& sub : subs) {
            const QFileInfoList inis = QDir(sub.filePath()).entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
            for (const QFileInfo& ini : inis) {
                // The caller owns the returned object; the pointer frees it after each file, and a
                // null result is not counted as read.
                std::unique_ptr<QZRes> res(QZRes::read(QFile::encodeName(ini.filePath()).constData(), true));
                read += res ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ListingAndResourceReader)->Unit(benchmark::kMillisecond);

} // namespace

GRAVIK_BENCHMARK_MAIN(QApplication)
