// File and line extraction on tool messages of 80 to 4,000 characters, naming an existing file
// or none, beside a regular expression for the gcc form followed by one file lookup.

#include "qzstanalysemsg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Fixture
{
    QTemporaryDir dir;
    QString file;
    Fixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("src/module"));
        file = dir.path() + QStringLiteral("/src/module/parser.c");
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        // Relative names are looked up in the working directory: make it a small one.
        QDir::setCurrent(dir.path());
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// A message of about `length` characters; with `existing` it names the fixture file.
QString message(int length, bool existing)
{
    const QString name = existing ? fixture().file : fixture().dir.path() + QStringLiteral("/src/module/missing.c");
    QString m = name + QStringLiteral(":120:37: error: expected ';' before '}' token ");
    while (m.size() < length)
        m += QStringLiteral("in expansion of macro 'CHECK' ");
    m.truncate(length);
    return m;
}

void BM_Analyze(benchmark::State& state)
{
    const QString m = message(int(state.range(0)), state.range(1) != 0);
    QZStAnalyseMsg msg;
    for (auto _ : state)
        benchmark::DoNotOptimize(msg.analyze(m));
    state.SetLabel(state.range(1) ? "existing file" : "no file");
}

void BM_RegexThenLookup(benchmark::State& state)
{
    const QString m = message(int(state.range(0)), state.range(1) != 0);
    static const QRegularExpression gcc(QStringLiteral("^(.*?):(\\d+):(\\d+):"));
    for (auto _ : state) {
        const QRegularExpressionMatch match = gcc.match(m);
        benchmark::DoNotOptimize(match.hasMatch() && QFileInfo(match.captured(1)).isFile());
    }
    state.SetLabel(state.range(1) ? "existing file" : "no file");
}

} // namespace

BENCHMARK(BM_Analyze)->ArgsProduct({{80, 200, 1000, 4000}, {1, 0}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegexThenLookup)->ArgsProduct({{80, 200, 1000, 4000}, {1, 0}})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
