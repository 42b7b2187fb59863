// Unit testing at scale. updateFamilyAndService on an analysis result of 10,000 services of 10
// tests each and 1,000 families, half of the tests and families selected, beside the same
// filtering written directly with QSet lookups over the same result. And a script of 200 tests
// through UnitTesting.pl (harness generation, gcc, the time-limited run, the report) beside gcc
// building the same harness by hand and running it; the same script with code coverage on (the
// harness and the code under test instrumented, linked with the runtime and gcov, the output
// completed with gcov's records and split) beside the harness built with --coverage by hand, run
// and read by gcov. The script runs take a fraction of a second each: a few iterations are enough.

#include "benchmain.h"
#include "qzres.h"
#include "qzstnodeunittestingscript.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

// Three pairs of benchmarks, where in each pair the second does the work of the first without the
// class or script being measured. The two filtering benchmarks read the one result held by
// analysis(), and the four script benchmarks work in the one folder held by script(); both are
// built on first use and kept until the process ends. Every benchmark checks what was produced and
// reports an error instead of a time when it is wrong. The by-hand peers compile the harness that
// a UnitTesting.pl run leaves in the folder, and run the script once themselves if it is not
// there, so each can be run alone.
constexpr int kServices = 10000;
constexpr int kTests = 10;
constexpr int kFamilies = 1000;
constexpr int kScriptTests = 200;

void writeFile(const QString& path, const QByteArray& text)
{
    // A failed open or a short write aborts the process, because a fixture with part of its text
    // would still give times, but for a smaller input.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        std::abort();
}

// Writes the analysis result as resource text, has QZRes parse it, and keeps the matching
// selections. SERVICE_TREE is one flat list in which each service name is followed by the list of
// its tests: ("service0", ("test0", ..., "test9"), "service1", (...)).
struct Analysis
{
    QTemporaryDir dir;
    std::unique_ptr<QZRes> result;
    QStringList famAll;
    QStringList famSelection;
    QStringList casSelection;

    Analysis()
    {
        QByteArray text = "ZSG_FILE = {\n  FAMILY_LIST = (";
        for (int i = 0; i < kFamilies; ++i) {
            const QString name = QStringLiteral("fam%1").arg(i);
            // The comma goes before each name but the first, so the list has no trailing one:
            // "fam0", "fam1" and so on.
            text += (i ? ", \"" : "\"") + name.toLatin1() + '"';
            famAll << name;
            if (i % 2 == 0)
                famSelection << name;
        }
        text += ");\n  SERVICE_TREE = (";
        for (int s = 0; s < kServices; ++s) {
            const QString service = QStringLiteral("service%1").arg(s);
            text += (s ? ", \"" : "\"") + service.toLatin1() + "\", (";
            for (int t = 0; t < kTests; ++t) {
                const QString test = QStringLiteral("test%1").arg(t);
                text += (t ? ", \"" : "\"") + test.toLatin1() + '"';
                // With ten tests a service, s * 10 + t is even just when t is, so test0, test2,
                // test4, test6 and test8 of each service are selected: 50,000 of the 100,000.
                if ((s * kTests + t) % 2 == 0)
                    casSelection << service + QLatin1Char('.') + test;
            }
            text += ')';
        }
        text += ");\n}\n";
        const QString path = dir.filePath(QStringLiteral("zsgtags"));
        writeFile(path, text);
        result.reset(QZRes::read(QFile::encodeName(path).constData(), false));
        if (!result)
            std::abort();
    }
};

Analysis& analysis()
{
    // Callers fetch this before their timing loop, so writing and parsing the text is not in the
    // measured time.
    static Analysis a;
    return a;
}

void BM_UpdateFamilyAndService(benchmark::State& state)
{
    Analysis& a = analysis();
    // The cast gives the null pointer a type, by which the constructor overload is chosen.
    QZStNodeUnitTestingScript node(static_cast<QZStFile*>(nullptr), nullptr, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        // Each timed call starts from the same full selections. Assigning a QStringList only
        // shares its data, so a copy forced by the first change to a list falls into the timed
        // part, here as in the QSet peer.
        node.fam_all = a.famAll;
        node.fam_selection = a.famSelection;
        node.cas_selection = a.casSelection;
        state.ResumeTiming();
        node.updateFamilyAndService(a.result.get());
        benchmark::DoNotOptimize(node.cas_selection.size());
    }
    // Every selected name exists in the result, so filtering must drop nothing. cas_all is not
    // reset between iterations, so its size of 100,000 also requires that each call fills the list
    // anew and does not append to it.
    if (node.cas_all.size() != kServices * kTests || node.cas_selection.size() != a.casSelection.size()
        || node.fam_selection.size() != a.famSelection.size())
        state.SkipWithError("unexpected result");
    state.counters["tests"] = kServices * kTests;
}

// The peer: the same result walked once into lists and sets, the selections filtered by QSet.
void BM_SameFilteringWithQSet(benchmark::State& state)
{
    Analysis& a = analysis();
    QStringList famSelection;
    QStringList casSelection;
    QStringList leaves;
    for (auto _ : state) {
        state.PauseTiming();
        famSelection = a.famSelection;
        casSelection = a.casSelection;
        state.ResumeTiming();
        QSet<QString> families;
        for (QZRes* f = a.result->search("ZSG_FILE.FAMILY_LIST")->toResList()->child(); f; f = f->next())
            families.insert(f->toResString()->value());
        famSelection.removeIf([&families](const QString& f) { return !families.contains(f); });
        QSet<QString> names;
        // The list lives outside the loop for the check at the end; without clearing, five
        // iterations would leave 500,000 entries.
        leaves.clear();
        QString service;
        for (QZRes* e = a.result->search("ZSG_FILE.SERVICE_TREE")->toResList()->child(); e; e = e->next()) {
            // A string entry names a service and the list entry after it holds that service's
            // tests, so `service` has to carry over from one step to the next.
            if (QZResString* s = e->toResString()) {
                service = s->value();
                // The bare service name goes into the set as well, so a selection of a whole
                // service would survive the filter. It stays out of `leaves`, which counts tests
                // only.
                names.insert(service);
            } else if (QZResList* tests = e->toResList()) {
                for (QZRes* t = tests->child(); t; t = t->next()) {
                    const QString path = service + QLatin1Char('.') + t->toResString()->value();
                    names.insert(path);
                    leaves << path;
                }
            }
        }
        casSelection.removeIf([&names](const QString& n) { return !names.contains(n); });
        benchmark::DoNotOptimize(casSelection.size());
    }
    if (leaves.size() != kServices * kTests || casSelection.size() != a.casSelection.size())
        state.SkipWithError("unexpected result");
    state.counters["tests"] = kServices * kTests;
}

// A project folder with calc.c, its header and a script of 200 tests.
struct Script
{
    QTemporaryDir dir;
    QByteArray shell;

    Script()
    {
        QDir root(dir.path());
        root.mkpath(QStringLiteral("src"));
        writeFile(root.filePath(QStringLiteral("src/calc.h")), "int add(int a, int b);\n");
        writeFile(root.filePath(QStringLiteral("src/calc.c")), "#include \"calc.h\"\nint add(int a, int b) { return a + b; }\n");
        QByteArray zut = "USE calc.h\nSERVICE add\n";
        for (int i = 0; i < kScriptTests; ++i) {
            const QByteArray n = QByteArray::number(i);
            // Test i calls add(i, 1) and expects i + 1, so t7 expects 8 and all 200 tests pass.
            zut += "  TEST t" + n + "\n    VAR r : int INIT 0 EXPECTED " + QByteArray::number(i + 1) + "\n    ELEMENT\n      r = add(" + n
                + ", 1);\n    END ELEMENT\n  END TEST\n";
        }
        zut += "END SERVICE\n";
        writeFile(root.filePath(QStringLiteral("calc.zut")), zut);
        const QByteArray d = dir.path().toLocal8Bit();
        // The closing "1;" gives the file a true value, which Perl's require demands of a file it
        // loads.
        writeFile(root.filePath(QStringLiteral("env.pl")),
                  "$PROJECT_PATH='" + d + "';\n$NAME='UT';\n$LOGFILENAME='" + d + "/ut.log';\n$INTDIR='obj';\n"
                  "$UNITTESTING_TESTSCRIPTNAME='calc.zut';\n@INCLUDE_DIR_LIST=('src');\n@SOURCES=('src/calc.c');\n1;\n");
        // The same settings as env.pl plus three coverage variables. Project, name and
        // intermediate folder are equal, so both variants write below the same obj folder.
        writeFile(root.filePath(QStringLiteral("envcov.pl")),
                  "$PROJECT_PATH='" + d + "';\n$NAME='UT';\n$LOGFILENAME='" + d + "/ut.log';\n$INTDIR='obj';\n"
                  "$UNITTESTING_TESTSCRIPTNAME='calc.zut';\n@INCLUDE_DIR_LIST=('src');\n@SOURCES=('src/calc.c');\n"
                  "$KXCMODE=1;\n$KXC_ZCR_NAME='obj/cov.zcr';\n$KXL_ON_THE_FLY=0;\n1;\n");
        // Each command starts by changing to the folder, so env.pl, src and obj can be given as
        // relative paths.
        shell = "cd '" + d + "' && ";
    }

    // The result is 0 only when the whole chain of commands joined by && succeeded.
    int run(const QByteArray& command) const { return std::system((shell + command).constData()); }
};

Script& script()
{
    static Script s;
    return s;
}

// The report takes its name from $NAME and its folder from $INTDIR. One passing unittest entry is
// enough for true; the entries are not counted.
bool reportPasses(const Script& s)
{
    QFile f(s.dir.filePath(QStringLiteral("obj/UT.zrd")));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("state=\"ok\" kind=\"unittest\"");
}

void BM_ScriptThroughUnitTesting(benchmark::State& state)
{
    const Script& s = script();
    // GRAVIK_INSTALLATION_DIR has to be a string literal, as it is joined to its neighbours at
    // compile time. The output is discarded; exit status and report decide.
    const QByteArray command = "perl '" GRAVIK_INSTALLATION_DIR "/scripts/UnitTesting.pl' env.pl UT > /dev/null 2>&1";
    for (auto _ : state) {
        if (s.run(command) != 0 || !reportPasses(s)) {
            state.SkipWithError("UnitTesting.pl failed");
            break;
        }
    }
    state.counters["tests"] = kScriptTests;
}

void BM_SameHarnessByHand(benchmark::State& state)
{
    const Script& s = script();
    // Generating the harness happens before the loop, so the measured time holds only compiling,
    // running and checking it.
    if (!QFile::exists(s.dir.filePath(QStringLiteral("obj/ut/calc/gravik_harness.c")))
        && s.run("perl '" GRAVIK_INSTALLATION_DIR "/scripts/UnitTesting.pl' env.pl UT > /dev/null 2>&1") != 0) {
        state.SkipWithError("no harness");
        return;
    }
    // grep succeeds when it finds the word, so the "!" makes the chain fail if any line of the
    // output contains "failed".
    const QByteArray command =
        "gcc -Isrc obj/ut/calc/gravik_harness.c src/calc.c -o hand && ./hand > hand.out && ! grep -q failed hand.out";
    for (auto _ : state) {
        if (s.run(command) != 0) {
            state.SkipWithError("the harness failed");
            break;
        }
    }
    state.counters["tests"] = kScriptTests;
}

bool coverageRead(const Script& s, const char* file, const QByteArray& what)
{
    QFile f(s.dir.filePath(QString::fromLatin1(file)));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(what);
}

void BM_ScriptWithCoverage(benchmark::State& state)
{
    const Script& s = script();
    const QByteArray command = "perl '" GRAVIK_INSTALLATION_DIR "/scripts/UnitTesting.pl' envcov.pl UT > /dev/null 2>&1";
    for (auto _ : state) {
        // The leading newline ties the match to the start of a line in the coverage output.
        if (s.run(command) != 0 || !reportPasses(s) || !coverageRead(s, "obj/cov.zcr", "\nTB 2 ")) {
            state.SkipWithError("UnitTesting.pl with coverage failed");
            break;
        }
    }
    state.counters["tests"] = kScriptTests;
}

// The peer: what a user types for the same figures.
void BM_SameCoverageByHand(benchmark::State& state)
{
    const Script& s = script();
    if (!QFile::exists(s.dir.filePath(QStringLiteral("obj/ut/calc/gravik_harness.c")))
        && s.run("perl '" GRAVIK_INSTALLATION_DIR "/scripts/UnitTesting.pl' env.pl UT > /dev/null 2>&1") != 0) {
        state.SkipWithError("no harness");
        return;
    }
    // gcc puts the program's name before the source's in its coverage files, hence
    // handcov-calc.gcno. A run can add its counts to .gcda files left by an earlier one, so these
    // are removed before the program starts.
    const QByteArray command = "gcc --coverage -Isrc obj/ut/calc/gravik_harness.c src/calc.c -o handcov && rm -f handcov-*.gcda"
                               " && ./handcov > handcov.out && ! grep -q failed handcov.out"
                               " && gcov -b --stdout --json-format handcov-calc.gcno > handcov.json";
    for (auto _ : state) {
        // Each of the 200 tests calls add once, so its line is counted 200 times. The number is
        // written out here and must change together with kScriptTests.
        if (s.run(command) != 0 || !coverageRead(s, "handcov.json", "\"count\": 200")) {
            state.SkipWithError("the harness or gcov failed");
            break;
        }
    }
    state.counters["tests"] = kScriptTests;
}

} // namespace

BENCHMARK(BM_UpdateFamilyAndService)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_SameFilteringWithQSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// Perl, gcc and the harness run in child processes, whose CPU time is not this process's own, so
// wall-clock time is the figure to read.
BENCHMARK(BM_ScriptThroughUnitTesting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SameHarnessByHand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ScriptWithCoverage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SameCoverageByHand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

GRAVIK_BENCHMARK_MAIN(QApplication)
