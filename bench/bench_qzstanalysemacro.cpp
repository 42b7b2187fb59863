// Macro expansion of 10,000 command lines (project macros, environment references, quoted
// arguments, a function macro) beside a loop of QString::replace over the same macro names.

#include "qzstanalysemacro.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// Compares the macro analyser with a plain chain of string replacements on the same 10,000
// generated command lines. The class supplies the analyser with fixed values through its
// overrides, and the replacement loop repeats those values as literals, so the two must be changed
// together. The replacement loop handles the four $$ names and $(HOME), but leaves the quoted
// argument and the @@OPEN call as they are.
class Expander : public QZStAnalyseMacro
{
public:
    QString interpretMacro(int& token) override
    {
        switch (token) {
        case PERL:
            return QStringLiteral("/opt/gravik/bin/Gravikperl");
        case PRJDIR:
            return QStringLiteral("/home/user/projects/demo");
        case OUTDIR:
            return QStringLiteral("/home/user/projects/demo/out");
        // In these lines the remaining $$ name is $$CFLAGS, so any other token gets the compiler
        // flags.
        default:
            return QStringLiteral("-O2 -g -Wall");
        }
    }
    // Joins the arguments and returns them, so the @@OPEN call in the lines opens no file through
    // this override.
    QString interpretFunction(int&, QStringList args, QString) override { return args.join(QLatin1Char(' ')); }
    void errorHandle(const QString&) override {}
};

QStringList commandLines()
{
    QStringList lines;
    // QString::arg replaces all four %1 markers at once: i = 7 gives build7.pl, obj7.o, 'quoted
    // arg 7' and file7.c.
    for (int i = 0; i < 10000; ++i)
        lines << QStringLiteral("$$PERL $$PRJDIR/scripts/build%1.pl -o $$OUTDIR/obj%1.o $(HOME)/include "
                                "'quoted arg %1' $$CFLAGS @@OPEN('file%1.c')")
                     .arg(i);
    return lines;
}

void BM_AnalyseMacro(benchmark::State& state)
{
    const QStringList lines = commandLines();
    Expander e;
    for (auto _ : state) {
        for (const QString& line : lines)
            benchmark::DoNotOptimize(e.analyse(line, QString(), nullptr));
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}

void BM_StringReplaceLoop(benchmark::State& state)
{
    const QStringList lines = commandLines();
    // Read once before the timing starts, so the loop pays for the replacement but not for the
    // environment lookup.
    const QString home = qEnvironmentVariable("HOME");
    for (auto _ : state) {
        for (const QString& line : lines) {
            // The copy shares its data until the first replacement changes it, which leaves the
            // original line intact for the next pass.
            QString s = line;
            s.replace(QLatin1String("$$PERL"), QLatin1String("/opt/gravik/bin/Gravikperl"));
            s.replace(QLatin1String("$$PRJDIR"), QLatin1String("/home/user/projects/demo"));
            s.replace(QLatin1String("$$OUTDIR"), QLatin1String("/home/user/projects/demo/out"));
            s.replace(QLatin1String("$$CFLAGS"), QLatin1String("-O2 -g -Wall"));
            s.replace(QLatin1String("$(HOME)"), home);
            benchmark::DoNotOptimize(s);
        }
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}

} // namespace

BENCHMARK(BM_AnalyseMacro)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringReplaceLoop)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
