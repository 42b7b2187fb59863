// Object and Java testing at scale, in one run. Kestrix.pl reading a contract and a driver of
// 200 cases, generating the C++ driver, building it with g++ and running it, beside g++ building
// the same generated driver by hand and running it. JavaTesting.pl running 50 compiled test
// classes (2 tests each) with the runner, beside java running the same runner on the same
// classes by hand; and the 50 test classes compiled one by one through Source.pl, and as the
// node compiles its children (its preparation compiling them in one javac run, then each
// child's Source.pl), beside one javac on the same 50 files by hand. Each run takes seconds: a
// few iterations are enough.

#include "benchmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// Sets up one temporary project with an object test and a Java test, then times the installation's
// Perl scripts on it against the bare g++, javac and java commands. Every command goes through
// Project::run(), which enters the project directory first, so the relative names in the commands
// and settings files refer to the same tree. The constructor also runs the Java preparation and
// compiles Calc, on which the later Java commands build. The benchmarks share the obj directory,
// and some first make what an earlier one may already have left there. A failed command ends its
// benchmark with an error instead of a time.
constexpr int kCases = 200;
constexpr int kClasses = 50;

// Creates the parent directories as well. A file that cannot be opened or is written short aborts
// the program, because no benchmark would mean anything on a partial project.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        std::abort();
}

// Opens a single quote that each use has to close after the script's name: kScripts +
// "Kestrix.pl'" gives the shell one quoted word, even if the installation path contains spaces.
const QByteArray kScripts = "'" GRAVIK_INSTALLATION_DIR "/scripts/";

struct Project
{
    QTemporaryDir dir;
    QByteArray shell;

    Project()
    {
        const QByteArray d = dir.path().toLocal8Bit();
        shell = "cd '" + d + "' && ";
        // The object test: a counter, its contract, a driver of 200 cases.
        writeFile(path("src/counter.h"), "class Counter\n{\npublic:\n    explicit Counter(int s = 0) : _v(s) {}\n"
                                         "    void increment();\n    int value() const { return _v; }\n"
                                         "private:\n    int _v;\n};\n");
        writeFile(path("src/counter.cpp"), "#include \"counter.h\"\nvoid Counter::increment() { ++_v; }\n");
        writeFile(path("counter.zoc"), "CONTRACT Counter\n  HEADER counter.h\n  INVARIANT self.value() >= 0\n"
                                       "  METHOD increment\n    POST self.value() > 0\n  END METHOD\nEND CONTRACT\n");
        QByteArray zod = "DRIVER counter\n";
        // Case 7 creates Counter(7), increments it and checks for 7 + 1. All 200 cases hold, also
        // against the contract: even case 0 ends at 1, which meets the postcondition of a value
        // above 0.
        for (int i = 0; i < kCases; ++i) {
            const QByteArray n = QByteArray::number(i);
            zod += "  CASE c" + n + "\n    OBJECT c : Counter(" + n + ")\n    CALL c.increment()\n    CHECK c.value() == " + n
                + " + 1\n  END CASE\n";
        }
        writeFile(path("counter.zod"), zod + "END DRIVER\n");
        // The settings are Perl assignments; the closing 1; is the true value that Perl's require
        // expects from a file.
        writeFile(path("ot.pl"), "$PROJECT_PATH='" + d + "';\n$NAME='OT';\n$LOGFILENAME='" + d + "/ot.log';\n$INTDIR='obj';\n"
                                 "@INCLUDE_DIR_LIST=('src');\n@SOURCES=('src/counter.cpp');\n"
                                 "@OTSFILES=('counter.zoc', 'counter.zod');\n1;\n");
        // The Java test: a class and 50 test classes.
        writeFile(path("src/Calc.java"), "public class Calc {\n    public static int add(int a, int b) { return a + b; }\n}\n");
        QByteArray objects = "@OBJECTS=('obj/classes/Calc.class'";
        for (int i = 0; i < kClasses; ++i) {
            const QByteArray n = QByteArray::number(i);
            // T3Test checks that Calc.add(3, 1) equals 3 + 1 and that adding zeros gives 0. The
            // classes have no package, so the runner can be given plain names such as T3Test.
            writeFile(path("t/T" + n + "Test.java"),
                      "import gravik.runtime.Check;\npublic class T" + n + "Test {\n"
                      "    public void testAdd() { Check.equal(\"add\", " + n + " + 1, Calc.add(" + n + ", 1)); }\n"
                      "    public void testZero() { Check.equal(\"zero\", 0, Calc.add(0, 0)); }\n}\n");
            objects += ", 'obj/classes/T" + n + "Test.class'";
        }
        // Shared by the settings files of the Java node, its preparation and its sources, so that
        // they agree on directory, name and target.
        const QByteArray common = "$PROJECT_PATH='" + d + "';\n$NAME='JT';\n$LOGFILENAME='" + d + "/jt.log';\n$INTDIR='obj';\n"
                                  "$LP_TARGETDIR='HostJava';\n";
        writeFile(path("jt.pl"), common + "@SOURCES=('src/Calc.java');\n" + objects + ");\n1;\n");
        // The preparation without children, used for the set-up below and by
        // BM_JavaPreparationAlone; tspall.pl is the same with the 50 children listed.
        writeFile(path("tsp.pl"), common + "1;\n");
        QByteArray children = "@JAVA_CHILDREN=(";
        // The first entry goes without a comma: 't/T0Test.java', 't/T1Test.java' and so on.
        for (int i = 0; i < kClasses; ++i)
            children += (i ? ", 't/T" : "'t/T") + QByteArray::number(i) + "Test.java'";
        writeFile(path("tspall.pl"), common + children + ");\n1;\n");
        for (int i = 0; i < kClasses; ++i)
            writeFile(path("src" + QByteArray::number(i) + ".pl"),
                      common + "$FILENAME='t/T" + QByteArray::number(i) + "Test.java';\n1;\n");
        writeFile(path("calc.pl"), common + "$FILENAME='src/Calc.java';\n1;\n");
        // The preparation has to come before Calc is compiled. The javac and java commands further
        // down take obj/classes and obj/tsp/gravik-rt.jar as their class path, so they depend on
        // this step.
        ok = run("perl " + kScripts + "TSPBatchJava.pl' tsp.pl JT > /dev/null 2>&1 && perl " + kScripts
                 + "Source.pl' calc.pl JT > /dev/null 2>&1")
            == 0;
    }

    QString path(const QByteArray& name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Gives the status from std::system: 0 only if the cd and the whole command succeeded.
    int run(const QByteArray& command) const { return std::system((shell + command).constData()); }
    // Looks for the exact start of the root element, with state directly after the namespace. A
    // report with the attributes in another order would not count as passed, and neither does a
    // missing one.
    bool reportPasses(const char* node) const
    {
        QFile f(path("obj/" + QByteArray(node) + ".zrd"));
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("<ZROD:NODE xmlns:ZROD=\"urn:gravik:zrd:1\" state=\"ok\"");
    }
    // Covers the Java set-up only, so the object test benchmarks do not look at it. The
    // initialiser runs before the constructor's body, which then sets the result.
    bool ok = false;
};

Project& project()
{
    static Project p;
    return p;
}

void BM_KestrixDriverOf200Cases(benchmark::State& state)
{
    const Project& p = project();
    for (auto _ : state) {
        if (p.run("perl " + kScripts + "Kestrix.pl' ot.pl OT > /dev/null 2>&1") != 0 || !p.reportPasses("OT")) {
            state.SkipWithError("Kestrix.pl failed");
            break;
        }
    }
    state.counters["cases"] = kCases;
}

void BM_SameDriverByHand(benchmark::State& state)
{
    const Project& p = project();
    // When this benchmark is run alone the driver does not exist yet, so Kestrix.pl generates it
    // here, before the timing.
    if (!QFile::exists(p.path("obj/ot/OT/gravik_driver.cpp"))
        && p.run("perl " + kScripts + "Kestrix.pl' ot.pl OT > /dev/null 2>&1") != 0) {
        state.SkipWithError("no driver");
        return;
    }
    for (auto _ : state) {
        // The ! turns grep's result round: the command succeeds when no line of the output
        // contains FAIL.
        if (p.run("g++ -Isrc obj/ot/OT/gravik_driver.cpp src/counter.cpp -o hand && ./hand > hand.out && ! grep -q FAIL hand.out")
            != 0) {
            state.SkipWithError("the driver failed");
            break;
        }
    }
    state.counters["cases"] = kCases;
}

// The test classes compiled before the runs, once.
bool compiledTestClasses(const Project& p)
{
    // Evaluated at the first call and kept, a failure included, so javac runs at most once for
    // both users. The classes go beside Calc.class, where jt.pl's object list expects them.
    static const bool done = [&p] {
        QByteArray all = "javac -g -d obj/classes -cp obj/classes:obj/tsp/gravik-rt.jar";
        for (int i = 0; i < kClasses; ++i)
            all += " t/T" + QByteArray::number(i) + "Test.java";
        return p.ok && p.run(all) == 0;
    }();
    return done;
}

void BM_JavaTestingRunOf50Classes(benchmark::State& state)
{
    const Project& p = project();
    if (!compiledTestClasses(p)) {
        state.SkipWithError("no classes");
        return;
    }
    for (auto _ : state) {
        // The exit status is not enough: the report must say ok as well.
        if (p.run("perl " + kScripts + "JavaTesting.pl' jt.pl JT > /dev/null 2>&1") != 0 || !p.reportPasses("JT")) {
            state.SkipWithError("JavaTesting.pl failed");
            break;
        }
    }
    state.counters["classes"] = kClasses;
}

void BM_SameJavaRunByHand(benchmark::State& state)
{
    const Project& p = project();
    if (!compiledTestClasses(p)) {
        state.SkipWithError("no classes");
        return;
    }
    // The same class path as for compiling, followed by the 50 class names as arguments to a
    // single Java process.
    QByteArray command = "java -cp obj/classes:obj/tsp/gravik-rt.jar gravik.runtime.GravikTestRunner";
    for (int i = 0; i < kClasses; ++i)
        command += " T" + QByteArray::number(i) + "Test";
    command += " > hand.out && ! grep -q FAIL hand.out";
    for (auto _ : state) {
        if (p.run(command) != 0) {
            state.SkipWithError("the run failed");
            break;
        }
    }
    state.counters["classes"] = kClasses;
}

void BM_JavaTestClassesThroughSource(benchmark::State& state)
{
    const Project& p = project();
    if (!p.ok) {
        state.SkipWithError("no runtime");
        return;
    }
    // Starting from true lets every script be appended in the same way with &&. One iteration is
    // 50 perl processes in a row, and the first failure stops the chain.
    QByteArray command = "true";
    for (int i = 0; i < kClasses; ++i)
        command += " && perl " + kScripts + "Source.pl' src" + QByteArray::number(i) + ".pl JT > /dev/null 2>&1";
    for (auto _ : state) {
        if (p.run(command) != 0) {
            state.SkipWithError("Source.pl failed");
            break;
        }
    }
    state.counters["classes"] = kClasses;
}

// The node's way: its preparation compiles the 50 children in one javac run, then each child's
// Source.pl records its classes. The scripts run through perl (argument 0) or through the
// installation's wrapper, as the hosts run them (1).
void BM_JavaTestClassesCompiledTogether(benchmark::State& state)
{
    const Project& p = project();
    if (!p.ok) {
        state.SkipWithError("no runtime");
        return;
    }
    // Ends in a space, because the quoted script path follows directly.
    const QByteArray perl = state.range(0) ? "'" GRAVIK_INSTALLATION_DIR "/bin/Gravikperl' " : "perl ";
    // The preparation runs first, then one Source.pl for each child: 51 script runs an iteration.
    // Standard input is /dev/null, so a script that reads it gets end of file and does not wait.
    QByteArray command = perl + kScripts + "TSPBatchJava.pl' tspall.pl JT < /dev/null > /dev/null 2>&1";
    for (int i = 0; i < kClasses; ++i)
        command += " && " + perl + kScripts + "Source.pl' src" + QByteArray::number(i) + ".pl JT < /dev/null > /dev/null 2>&1";
    for (auto _ : state) {
        if (p.run(command) != 0) {
            state.SkipWithError("the compile failed");
            break;
        }
    }
    state.counters["classes"] = kClasses;
}

// What the preparation costs without the children: it runs at every build in any case.
void BM_JavaPreparationAlone(benchmark::State& state)
{
    const Project& p = project();
    for (auto _ : state) {
        if (p.run("perl " + kScripts + "TSPBatchJava.pl' tsp.pl JT > /dev/null 2>&1") != 0) {
            state.SkipWithError("TSPBatchJava.pl failed");
            break;
        }
    }
}

void BM_SameJavacByHand(benchmark::State& state)
{
    const Project& p = project();
    if (!p.ok) {
        state.SkipWithError("no runtime");
        return;
    }
    // Writes to obj/hand, so the classes in obj/classes stay as they are while Calc is still found
    // there.
    QByteArray command = "javac -g -d obj/hand -cp obj/classes:obj/tsp/gravik-rt.jar";
    for (int i = 0; i < kClasses; ++i)
        command += " t/T" + QByteArray::number(i) + "Test.java";
    for (auto _ : state) {
        if (p.run(command) != 0) {
            state.SkipWithError("javac failed");
            break;
        }
    }
    state.counters["classes"] = kClasses;
}

} // namespace

BENCHMARK(BM_KestrixDriverOf200Cases)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SameDriverByHand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_JavaTestingRunOf50Classes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SameJavaRunByHand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_JavaTestClassesThroughSource)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
// Registers two benchmarks, one for each value that state.range(0) returns.
BENCHMARK(BM_JavaTestClassesCompiledTogether)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_JavaPreparationAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SameJavacByHand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

GRAVIK_BENCHMARK_MAIN(QCoreApplication)
