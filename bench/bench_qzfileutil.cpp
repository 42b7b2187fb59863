// copyFile of a 256 MB file beside QFile::copy and std::filesystem::copy_file, into an existing
// destination in the same directory (GRAVIK_BENCH_DIR, default /tmp).

#include "qzfileutil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

// Times three ways of copying one source file over a destination, all on a single pair of files
// that the first benchmark to run creates. The timing loops fold the results of their copies into
// one flag, and check() then turns a failed copy or a wrong destination size into a skipped run.
// Throughput is iterations times fileSize, which is 268,435,456 bytes.
const qint64 fileSize = 256LL << 20;

struct Fixture
{
    Fixture()
        : dir(qEnvironmentVariable("GRAVIK_BENCH_DIR", QStringLiteral("/tmp")) + "/gravik-bench-XXXXXX")
    {
        source = dir.filePath("source.bin");
        destination = dir.filePath("destination.bin");
        QFile f(source);
        f.open(QIODevice::WriteOnly);
        QByteArray block(1 << 20, Qt::Uninitialized);
        // The shifted term moves the pattern on by one every 2048 bytes: byte 0 is 0, while byte
        // 2048 is 14336 + 1, which is 1 as a char.
        for (qsizetype i = 0; i < block.size(); ++i)
            block[i] = char(i * 7 + (i >> 11));
        for (qint64 written = 0; written < fileSize; written += block.size())
            f.write(block);
        f.close();
        // Seeds the destination, so that the first timed copy meets an existing file just as later
        // ones do.
        QFile::copy(source, destination);
    }
    QTemporaryDir dir;
    QString source;
    QString destination;
};

Fixture& fixture()
{
    // Built on first use and kept until exit, when QTemporaryDir removes the directory with both
    // files.
    static Fixture f;
    return f;
}

void check(benchmark::State& state, bool ok)
{
    if (!ok || QFileInfo(fixture().destination).size() != fileSize)
        state.SkipWithError("copy failed");
}

void BM_QZFileUtilCopyFile(benchmark::State& state)
{
    Fixture& f = fixture();
    bool ok = true;
    // The copy stands left of &&, so it still runs after an earlier failure.
    for (auto _ : state)
        ok = QZFileUtil::copyFile(f.source, f.destination) && ok;
    check(state, ok);
    state.SetBytesProcessed(state.iterations() * fileSize);
}

void BM_QFileCopy(benchmark::State& state)
{
    Fixture& f = fixture();
    bool ok = true;
    for (auto _ : state) {
        // Being inside the loop, the removal counts towards the measured time.
        QFile::remove(f.destination);   // QFile::copy does not replace
        ok = QFile::copy(f.source, f.destination) && ok;
    }
    check(state, ok);
    state.SetBytesProcessed(state.iterations() * fileSize);
}

void BM_StdFilesystemCopyFile(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::filesystem::path source = f.source.toStdString();
    const std::filesystem::path destination = f.destination.toStdString();
    bool ok = true;
    for (auto _ : state)
        ok = std::filesystem::copy_file(source, destination, std::filesystem::copy_options::overwrite_existing) && ok;
    check(state, ok);
    state.SetBytesProcessed(state.iterations() * fileSize);
}

} // namespace

// Wall-clock time is used because a copy may wait on the disk without using CPU time.
BENCHMARK(BM_QZFileUtilCopyFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_QFileCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_StdFilesystemCopyFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

BENCHMARK_MAIN();
