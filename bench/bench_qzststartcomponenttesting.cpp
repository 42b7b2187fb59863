// Start activities at scale. A unit-testing activity's generation for a C file of 500 functions
// (variable file, StartUnitTesting.pl with ctags, the probe build and its 500 runs, the log read
// back) beside the same StartUnitTesting.pl command run by hand on the same variable file. And
// propertyGroup() of a settings model over 1,000 activities beside building the same tree of
// attribute-bound properties directly. The script runs take seconds: a few iterations.

#include "benchmain.h"
#include "benchscriptproject.h"
#include "qzpropertyattrcomboint.h"
#include "qzpropertyattrlineedit.h"
#include "qzpropertyattrpathbox.h"
#include "qzpropertyattrpathitem.h"
#include "qzpropertyattryesno.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodeunittesting.h"
#include "qzstproject.h"
#include "qzststartconfiguration.h"
#include "qzststartunittesting.h"
#include "teststudio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

// Size of the generated C file; both script benchmarks also report it as a counter.
constexpr int kFunctions = 500;
// Number of activities in the settings model, all for the same file and node.
constexpr int kActivities = 1000;

// Project, C file, variable file and activities shared by the four benchmarks. The project and its
// directory come from the base class.
struct Fixture : BenchScriptProject
{
    QZStNodeUnitTesting* node = nullptr;
    QZStFile* file = nullptr;
    QString variables;
    // The result file that a generation has to record. Both script benchmarks delete it after an
    // iteration so that the next one starts without it.
    QString zut;
    std::vector<std::unique_ptr<QZStStartUnitTesting>> activities;

    Fixture()
    {
        project->currentConfiguration()->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
        QDir().mkpath(dir->filePath(QStringLiteral("src")));
        QByteArray c = "#include \"big.h\"\n";
        QByteArray h;
        for (int n = 0; n < kFunctions; ++n) {
            // The functions differ in name and factor: number 3 becomes int f3(int a, int b)
            // returning a + b * 3. The matching prototypes go to big.h, which the C file includes.
            c += "int f" + QByteArray::number(n) + "(int a, int b)\n{\n    return a + b * " + QByteArray::number(n) + ";\n}\n";
            h += "int f" + QByteArray::number(n) + "(int a, int b);\n";
        }
        benchWriteFile(dir->filePath(QStringLiteral("src/big.c")), c);
        benchWriteFile(dir->filePath(QStringLiteral("src/big.h")), h);
        node = new QZStNodeUnitTesting(QStringLiteral("UT"), project.get(), nullptr);
        file = project->addFile(QStringLiteral("./src/big.c"));
        zut = dir->filePath(QStringLiteral("UT.zut"));

        // The variable file of the hand-run command: what the activity writes.
        QZStStartUnitTesting a(file, node, nullptr);
        variables = dir->filePath(QStringLiteral("hand.pl"));
        QFile f(variables);
        // Without the variable file the comparison has no basis, so the program stops here.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        // Declared after f and so destroyed before it: the stream flushes its buffer while the
        // file is still open.
        QTextStream s(&f);
        a.startGenerateEnv(s, true);
        // A Perl file loaded with require has to end in a true value, which this line supplies.
        s << "\n1;\n";
    }

    // The activities were created with the file and node of the project, so they are released
    // ahead of the base class that holds it.
    ~Fixture()
    {
        activities.clear();
    }
};

// Created at the first call, which the benchmarks make before their timed loop, and shared from
// then on.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_UnitActivityGenerate(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // A new activity per iteration, so nothing it remembers from an earlier generation can
        // shorten this one. Its construction and destruction are part of the time.
        QZStStartUnitTesting a(f.file, f.node, nullptr);
        const bool ok = a.generate(true);
        QStringList recorded;
        a.outFileNames(QStringLiteral("ZUT"), recorded);
        // Success needs both a true result and exactly one recorded ZUT file with the expected
        // path; an additional entry counts as a failure too.
        if (!ok || recorded != QStringList{f.zut})
            state.SkipWithError("the generation failed");
        // The cleaning is left out of the time, yet it has to happen in each iteration so that the
        // next generation starts without the previous outputs.
        state.PauseTiming();
        a.clean();
        QFile::remove(f.zut);
        state.ResumeTiming();
    }
    state.counters["functions"] = kFunctions;
}

void BM_StartUnitTestingByHand(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        QProcess p;
        p.setWorkingDirectory(f.dir->path());
        // The installation macro has to be a string literal, since it is joined with the script
        // path at compile time. The variable file was written once by the fixture and is read
        // again in each iteration.
        p.start(QStringLiteral("perl"), QStringList{QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts/StartUnitTesting.pl"),
                                                    f.variables, QStringLiteral("start for UT")});
        // Allows ten minutes. A perl that cannot be started also ends up here, because
        // waitForFinished() then returns false.
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            state.SkipWithError("the script failed");
        state.PauseTiming();
        QFile::remove(f.zut);
        state.ResumeTiming();
    }
    state.counters["functions"] = kFunctions;
}

// The activities are created at the first call and reused by the second benchmark. The returned
// list holds plain pointers; the fixture keeps the ownership.
QZStStartComponentTestingList manyActivities(Fixture& f)
{
    if (f.activities.empty())
        for (int i = 0; i < kActivities; ++i)
            f.activities.push_back(std::make_unique<QZStStartUnitTesting>(f.file, f.node, nullptr));
    QZStStartComponentTestingList list;
    for (auto& a : f.activities)
        list << a.get();
    return list;
}

void BM_PropertyGroup(benchmark::State& state)
{
    Fixture& f = fixture();
    QZStStartGeneralData general;
    // Built before the loop, so the time covers propertyGroup() and not the construction of the
    // model. general is declared first and therefore outlives the model that points to it.
    QZStStartConfiguration model(manyActivities(f), &general);
    for (auto _ : state) {
        // The caller owns the returned tree. It is deleted at the end of the iteration, so the
        // time covers building and deleting it, as in BM_DirectTree.
        std::unique_ptr<QZPropertyGroup> root(model.propertyGroup());
        benchmark::DoNotOptimize(root.get());
    }
    state.counters["activities"] = kActivities;
}

// P is named by the caller and A follows from the attribute pointer. The property is bound to the
// attribute itself, which must outlive the tree: the trees end with their iteration, while the
// model and the general data live past the loop.
template <class P, class A>
void add(QZPropertyGroup* g, const char* label, A* attribute, uint mask)
{
    auto* p = new P(QString::fromLatin1(label), attribute);
    p->setLabel(QString::fromLatin1(label));
    p->setMask(mask);
    g->addChild(p);
}

// Hands back the new group already attached to its parent, so the caller can go on filling it.
QZPropertyGroup* group(QZPropertyGroup* parent, const char* label)
{
    auto* g = new QZPropertyGroup(QString::fromLatin1(label));
    g->setLabel(QString::fromLatin1(label));
    parent->addChild(g);
    return g;
}

// The same tree, property for property, bound to the same attributes, without the model.
void BM_DirectTree(benchmark::State& state)
{
    Fixture& f = fixture();
    QZStStartGeneralData general;
    // The model supplies the working copies whose attributes are bound below; its own
    // propertyGroup() is not called here.
    QZStStartConfiguration model(manyActivities(f), &general);
    for (auto _ : state) {
        auto root = std::make_unique<QZPropertyGroup>(QStringLiteral("gensettings"));
        QZPropertyGroup* g = group(root.get(), "General");
        add<QZPropertyAttrLineEdit>(g, "Test Name", &general.testName, 0x10FFFF0F);
        add<QZPropertyAttrComboInt>(g, "Test Mode", &general.testMode, 0x10FFFF0F);
        add<QZPropertyAttrComboInt>(g, "Node Creation Mode", &general.nodeCreationMode, 0x10FFFF0F);
        QZPropertyGroup* components = group(root.get(), "Components Under Test");
        // Each working copy gets 24 properties in two groups, so 1,000 of them make 24,000
        // properties. A property added to the model's tree has to be added here too, or the two
        // benchmarks no longer build the same amount.
        for (QZStStartComponentTesting* w : model.workingCopies) {
            QZPropertyGroup* c = group(components, "UT");
            add<QZPropertyAttrPathItem>(c, "Tested file", &w->testedFile, 0x10000400);
            add<QZPropertyAttrLineEdit>(c, "Test script path and file name", &w->scriptFile, 0x10000400);
            add<QZPropertyAttrYesNo>(c, "Test static/private data or functions", &w->insertTestedFile, 0x10000400);
            add<QZPropertyAttrLineEdit>(c, "Additional options", &w->unitAdditionalOptions, 0x10000400);
            add<QZPropertyAttrPathBox>(c, "Tested files", &w->testedFiles, 0x10000800);
            add<QZPropertyAttrYesNo>(c, "Test driver script", &w->generateZod, 0x10000800);
            add<QZPropertyAttrYesNo>(c, "Contract-Check script", &w->generateZoc, 0x10000800);
            // Same label as the property bound to scriptFile above, but another attribute and
            // another mask. The label alone does not identify a property in this tree.
            add<QZPropertyAttrLineEdit>(c, "Test script path and file name", &w->zodName, 0x10000800);
            add<QZPropertyAttrLineEdit>(c, "Test class prefix", &w->testClassPrefix, 0x10000800);
            add<QZPropertyAttrLineEdit>(c, "Contract-Check script path and file name", &w->zocName, 0x10000800);
            add<QZPropertyAttrLineEdit>(c, "Additional options", &w->objectAdditionalOptions, 0x10000800);
            add<QZPropertyAttrYesNo>(c, "Ignore #line directive", &w->ignoreLineDirectives, 0x10000800);
            add<QZPropertyAttrYesNo>(c, "Test union and struct as if they were a class", &w->testStruct, 0x10000800);
            add<QZPropertyAttrYesNo>(c, "Test each template instance", &w->testEachInstance, 0x10000800);
            add<QZPropertyAttrComboInt>(c, "Path for included header files", &w->includeMode, 0x10000800);
            add<QZPropertyAttrPathBox>(c, "Included Files", &w->insertedFiles, 0x10000800);
            add<QZPropertyAttrLineEdit>(c, "Test driver name", &w->testDriverName, 0x10400000);
            add<QZPropertyAttrComboInt>(c, "Testing framework", &w->testingFramework, 0x10400000);
            add<QZPropertyAttrLineEdit>(c, "Test Class prefix", &w->javaClassPrefix, 0x10400000);
            QZPropertyGroup* b = group(c, "Test Boundaries");
            add<QZPropertyAttrPathBox>(b, "Simulated Files", &w->simulatedFiles, 0x10000400);
            add<QZPropertyAttrPathBox>(b, "Integrated Files", &w->integratedFiles, 0x10000400);
            add<QZPropertyAttrPathBox>(b, "Additional Files", &w->additionalFiles, 0x10000400);
            // integratedFiles is bound a second time, under another label and mask; simulatedFiles
            // is likewise bound twice, with the same label and different masks.
            add<QZPropertyAttrPathBox>(b, "Additional Files or Directories", &w->integratedFiles, 0x10000800);
            add<QZPropertyAttrPathBox>(b, "Simulated Files", &w->simulatedFiles, 0x10400000);
        }
        benchmark::DoNotOptimize(root.get());
    }
    state.counters["activities"] = kActivities;
}

} // namespace

// With a fixed count the library skips its search for a suitable number of iterations, which would
// repeat these slow runs.
BENCHMARK(BM_UnitActivityGenerate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartUnitTestingByHand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PropertyGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectTree)->Unit(benchmark::kMillisecond);

GRAVIK_BENCHMARK_MAIN(QApplication)
