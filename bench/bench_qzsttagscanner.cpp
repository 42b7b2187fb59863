// The tags-file scanner on a tags file of /usr/include/c++/12 made by universal-ctags with the
// options of tags.pl, beside `readtags -t tags -l > /dev/null` on the same file:
// - BM_TagScanner: every token of the file read from its stream;
// - BM_TagScannerTexts: the same, with each identifier and number made a QString as the
//   tags-file reading does;
// - BM_ReadtagsList: the child process readtags listing every tag.
// The tags file goes to a temporary directory under GRAVIK_BENCH_DIR (default /tmp);
// GRAVIK_BENCH_HEADERS names another directory of headers to tag.

#include "benchmain.h"
#include "qzsttagscanner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

struct TagsFixture
{
    QTemporaryDir dir { qEnvironmentVariable("GRAVIK_BENCH_DIR", QStringLiteral("/tmp"))
                        + QStringLiteral("/gravik-bench-XXXXXX") };
    QString tags;
    qint64 bytes = 0;
    QString error;

    TagsFixture()
    {
        QString ctags = QStandardPaths::findExecutable(QStringLiteral("ctags-universal"));
        if (ctags.isEmpty())
            ctags = QStandardPaths::findExecutable(QStringLiteral("ctags"));
        const QString headers = qEnvironmentVariable("GRAVIK_BENCH_HEADERS", QStringLiteral("/usr/include/c++/12"));
        if (ctags.isEmpty() || !QFileInfo(headers).isDir() || !dir.isValid()) {
            error = QStringLiteral("needs universal-ctags and %1").arg(headers);
            return;
        }
        tags = dir.filePath(QStringLiteral("tags"));
        // The options of tags.pl; -R and the headers without an extension for the directory.
        const QStringList arguments { QStringLiteral("-f"), tags, QStringLiteral("--excmd=number"),
                                      QStringLiteral("--fields=+KSaim-t"), QStringLiteral("--sort=no"),
                                      QStringLiteral("--kinds-C=+p"), QStringLiteral("--kinds-C++=+p"),
                                      QStringLiteral("--kinds-Ada=+E"), QStringLiteral("--fields-C++=+{properties}"),
                                      QStringLiteral("-R"), QStringLiteral("--langmap=C++:+."), headers };
        QProcess p;
        p.start(ctags, arguments);
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            error = QStringLiteral("ctags failed");
            return;
        }
        bytes = QFileInfo(tags).size();
    }
};

TagsFixture& fixture()
{
    static TagsFixture f;
    return f;
}

struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};

template <bool Texts>
void scanTags(benchmark::State& state)
{
    TagsFixture& f = fixture();
    if (!f.error.isEmpty()) {
        state.SkipWithError(qPrintable(f.error));
        return;
    }
    QZStTagScanner scanner;
    scanner.setUnknownTokenStream(nullptr);
    qint64 tokens = 0;
    qint64 lines = 0;
    for (auto _ : state) {
        std::unique_ptr<FILE, FileCloser> in(std::fopen(QFile::encodeName(f.tags).constData(), "r"));
        if (!in) {
            state.SkipWithError("cannot open the tags file");
            return;
        }
        scanner.restart(in.get());
        qint64 count = 0;
        for (int code = scanner.yylex(); code != QZStTagScanner::TK_END; code = scanner.yylex()) {
            ++count;
            if (Texts && (code == QZStTagScanner::TK_IDENT || code == QZStTagScanner::TK_NUMBER)) {
                const QString text = QString::fromLocal8Bit(scanner.yytext(), scanner.yyleng());
                benchmark::DoNotOptimize(text.constData());
            }
        }
        tokens = count;
        lines = scanner.yyline() - 1;
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["tokens"] = double(tokens);
    state.counters["lines"] = double(lines);
}

void BM_TagScanner(benchmark::State& state) { scanTags<false>(state); }
void BM_TagScannerTexts(benchmark::State& state) { scanTags<true>(state); }

void BM_ReadtagsList(benchmark::State& state)
{
    TagsFixture& f = fixture();
    const QString readtags = QStandardPaths::findExecutable(QStringLiteral("readtags"));
    if (!f.error.isEmpty() || readtags.isEmpty()) {
        state.SkipWithError(f.error.isEmpty() ? "readtags not found" : qPrintable(f.error));
        return;
    }
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(readtags, { QStringLiteral("-t"), f.tags, QStringLiteral("-l") });
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            state.SkipWithError("readtags failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}

} // namespace

BENCHMARK(BM_TagScanner)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TagScannerTexts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadtagsList)->Unit(benchmark::kMillisecond)->UseRealTime();

GRAVIK_BENCHMARK_MAIN(QCoreApplication)
