// Java-testing nodes: the preparation of the Java target package before the children (and none
// for a C configuration), its failure ending the build, the rebuild rule, the environment lines
// and the element; a real Java test with javac and java that passes, then fails; a test class
// that does not compile; a traced run killed in a test, whose Java output the node splits.

#include "menuentries.h"
#include "modalanswer.h"
#include "qzstconfiguration.h"
#include "qzstdatafactory.h"
#include "qzstfolder.h"
#include "qzstfile.h"
#include "qzstnodejavatesting.h"
#include "qzstnodejavatestingscript.h"
#include "qzstnodesource.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QMenu>
#include <QProgressDialog>
#include <QtTest>

namespace {

// A build with the real compilers, on a machine other builds share.
constexpr int kRealBuildMs = 60000;

const QByteArray kCalc = "public class Calc {\n    public static int add(int a, int b) { return a + b; }\n}\n";

QByteArray testClass(const QByteArray& body)
{
    return "import gravik.runtime.Check;\n\npublic class CalcTest {\n" + body + "}\n";
}

QByteArray addTest(int expected)
{
    return "    public void testAdd() { Check.equal(\"add(2, 3)\", " + QByteArray::number(expected)
        + ", Calc.add(2, 3)); }\n    public void testZero() { Check.equal(\"add(0, 0)\", 0, Calc.add(0, 0)); }\n";
}

} // namespace

class TestQZStNodeJavaTesting : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void javaPreparationRunsBeforeTheChildrenAtEveryBuild();
    void cConfigurationHasNoPreparation();
    void failedPreparationEndsTheBuild();
    void environmentLines_data();
    void environmentLines();
    void elementAndFilters();
    void testScriptsFromTheFileDialog();
    void cancelKeepsTheScriptsAdded();
    void javaTestPassesThenFails();
    void testClassThatDoesNotCompile();
    void tracedRunKilledInATest();

private:
    QZStConfiguration* conf() { return _project->currentConfiguration(); }
    void useJava();
    QString envText(QZStNode* n);
    void writeFile(const QString& path, const QByteArray& text);
    // JT > src/Calc.java, CalcTest.java (the test class given), on the Java configuration.
    void makeTree(const QByteArray& test);
    QString report();
    QStringList touchFiles(int count);
    QStringList childNames() const;

    QZStNodeJavaTesting* _jt = nullptr;
    QZStNodeJavaTestingScript* _script = nullptr;
};

void TestQZStNodeJavaTesting::init()
{
    openProject(QStringLiteral("proj"));
    conf()->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
    conf()->setProperty(QStringLiteral("executionFlag"), 0x3F);
    // No trace viewer follows the runs here.
    conf()->setProperty(QStringLiteral("kxt_on_fly"), true);
    _jt = new QZStNodeJavaTesting(QStringLiteral("JT"), _project, nullptr);
    _script = new QZStNodeJavaTestingScript(_project->addFile(QStringLiteral("./CalcTest.java")), _jt, nullptr);
}

void TestQZStNodeJavaTesting::cleanup()
{
    QZStTargetPackage::terminate(nullptr, nullptr);
    closeProject();
}

void TestQZStNodeJavaTesting::useJava()
{
    conf()->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("JAVA"));
    conf()->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostJava"));
    conf()->setProperty(QStringLiteral("targetPathAsRelative"), false);
    QVERIFY(QZStTargetPackage::initialize(_studio.get(), nullptr));
}

QString TestQZStNodeJavaTesting::envText(QZStNode* n)
{
    QString text;
    QTextStream stream(&text);
    n->generateEnv(stream);
    stream.flush();
    return text;
}

void TestQZStNodeJavaTesting::javaPreparationRunsBeforeTheChildrenAtEveryBuild()
{
    useJava();
    QVERIFY(_jt->mustRebuilt());
    writeControl({{QStringLiteral("*"), QJsonObject{{QStringLiteral("exit"), 0}}}});
    const QStringList once{QStringLiteral("TSPBatchJava:JT"), QStringLiteral("Source:CalcTest.java")};
    // What runs before the node's own script.
    auto before = [this] {
        QStringList scripts = calledScripts();
        scripts.removeAll(QStringLiteral("JavaTesting:JT"));
        return scripts;
    };
    buildAndWait(_jt);
    QCOMPARE(before(), once);
    buildAndWait(_jt);
    QCOMPARE(before(), once + once);
    QVERIFY(_jt->mustRebuilt());
}

void TestQZStNodeJavaTesting::cConfigurationHasNoPreparation()
{
    conf()->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostC"));
    conf()->setProperty(QStringLiteral("targetPathAsRelative"), false);
    QVERIFY(QZStTargetPackage::initialize(_studio.get(), nullptr));
    writeControl({{QStringLiteral("*"), QJsonObject{{QStringLiteral("exit"), 0}}}});
    buildAndWait(_jt);
    QVERIFY2(!calledScripts().contains(QStringLiteral("TSPBatchJava:JT")), qPrintable(calledScripts().join(' ')));
    QVERIFY2(calledScripts().contains(QStringLiteral("Source:CalcTest.java")), qPrintable(_studio->consoleText()));
    // The node rule: the force flag, or a child that must rebuild.
    _script->setState(QZStNode::NoBuild);
    _jt->setForceRebuild(false);
    QCOMPARE(_jt->mustRebuilt(), false);
    _jt->setForceRebuild(true);
    QCOMPARE(_jt->mustRebuilt(), true);
}

void TestQZStNodeJavaTesting::failedPreparationEndsTheBuild()
{
    useJava();
    writeControl({{QStringLiteral("JT"), QJsonObject{{QStringLiteral("exit"), 1}}}});
    buildAndWait(_jt);
    QCOMPARE(_jt->executionResult(), 1);
    QCOMPARE(calledScripts(), QStringList{QStringLiteral("TSPBatchJava:JT")});
    QCOMPARE(_script->executionResult(), 5);
}

void TestQZStNodeJavaTesting::environmentLines_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("tail");
    QTest::newRow("coverage off") << 0x43F << "@TSFFILES=();\n";
    QTest::newRow("coverage on") << 0x23F << "@FDCFILES=();\n@TSFFILES=();\n";
}

void TestQZStNodeJavaTesting::environmentLines()
{
    QFETCH(int, flags);
    QFETCH(QString, tail);
    conf()->setProperty(QStringLiteral("executionFlag"), flags);
    const QString env = envText(_jt);
    QVERIFY2(env.endsWith(tail), qPrintable(env));
    // The common part lists them too; the node adds its own line only with coverage.
    QCOMPARE(env.count(QStringLiteral("@FDCFILES=(")), (flags & 0x200) ? 2 : 1);
    // A test class below: the test-script lines, no object-information files.
    const QString script = envText(_script);
    QVERIFY2(script.contains(QStringLiteral("@VT_ITEM_SELECTION=();\n@VT_FAM_SELECTION=();\n")), qPrintable(script));
    QVERIFY2(!script.contains(QStringLiteral("@OTIFILES")), qPrintable(script));
}

void TestQZStNodeJavaTesting::elementAndFilters()
{
    _jt->setPerlScriptAfterChild(QStringLiteral("Other.pl"));
    QString text;
    QTextStream stream(&text);
    _jt->write(stream, 0);
    stream.flush();
    QVERIFY2(text.startsWith("<java_testing>\n  <test>\n") && text.endsWith("</java_testing>\n"), qPrintable(text));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    auto* node = qobject_cast<QZStNodeJavaTesting*>(QZStDataFactory::create(doc.documentElement(), 1, _project, nullptr));
    QVERIFY(node);
    QCOMPARE(node->name(), QStringLiteral("JT"));
    QCOMPARE(node->perlScriptAfterChild(), QStringLiteral("JavaTesting.pl"));
    QCOMPARE(node->settingsMask(), 0x400000u);
    const QList<QZStData*> scripts = node->childrenOfClass("QZStNodeJavaTestingScript", false);
    QCOMPARE(scripts.size(), 1);
    QCOMPARE(static_cast<QZStNode*>(scripts.first())->perlScriptAfterChild(), QStringLiteral("Source.pl"));
    QCOMPARE(_jt->fileFilters(),
             QZStFile::fileTypeFilter(QZStFile::JavaFiles) + QZStFile::fileTypeFilter(QZStFile::NoKnownType));
}

namespace {

// Selects the files in the dialog and notes the order in which it hands them over.
ModalAnswer::Action chooseFiles(const QStringList& paths, QStringList* chosen)
{
    return [paths, chosen](QWidget* w) {
        ModalAnswer::fileDialogs(paths)(w);
        if (auto* fd = qobject_cast<QFileDialog*>(w))
            for (const QString& f : fd->selectedFiles())
                *chosen << QFileInfo(f).fileName();
    };
}

} // namespace

QStringList TestQZStNodeJavaTesting::touchFiles(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths << _projectDir + QStringLiteral("/t/T%1Test.java").arg(i);
        writeFile(QStringLiteral("t/T%1Test.java").arg(i), QByteArray());
    }
    return paths;
}

QStringList TestQZStNodeJavaTesting::childNames() const
{
    QStringList names;
    for (QZStData* d = _jt->firstChild(); d; d = d->nextSibling())
        names << QFileInfo(static_cast<QZStNodeFileRef*>(d)->fileKey()).fileName();
    return names;
}

void TestQZStNodeJavaTesting::testScriptsFromTheFileDialog()
{
    std::unique_ptr<QMenu> menu(_jt->addChildPopupMenu(nullptr));
    QCOMPARE(menuTexts(menu.get()), (QStringList{"Test Script...", "Source Files...", "Reference...", "-", "External command..."}));

    // A folder whose automatic analysis is off keeps it off; the others get theirs back.
    QZStFolder* root = _project->rootFolder();
    QVERIFY(root);
    const QList<QZStData*> below = root->childrenOfClass("QZStFolder", true);
    QVERIFY(!below.isEmpty());
    auto* off = static_cast<QZStFolder*>(below.first());
    off->setAutomaticFileInformation(false);
    root->setAutomaticFileInformation(true);

    QStringList chosen;
    ModalAnswer answer(chooseFiles(touchFiles(3), &chosen));
    menuEntry(menu.get(), QStringLiteral("Test Script..."))->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogClass(), QStringLiteral("QFileDialog"));
    QCOMPARE(chosen.size(), 3);
    QCOMPARE(childNames(), chosen + QStringList{"CalcTest.java"});
    for (QZStData* d = _jt->firstChild(); d != _script; d = d->nextSibling())
        QVERIFY(qobject_cast<QZStNodeJavaTestingScript*>(d));
    QVERIFY(root->automaticFileInformationFlag());
    QVERIFY(!off->automaticFileInformationFlag());
    QVERIFY(!_project->signalsBlocked());
}

void TestQZStNodeJavaTesting::cancelKeepsTheScriptsAdded()
{
    const QStringList paths = touchFiles(400);
    QStringList chosen;
    ModalAnswerChain answers({chooseFiles(paths, &chosen), [](QWidget* w) {
                                  if (auto* p = qobject_cast<QProgressDialog*>(w))
                                      p->cancel();
                              }});
    QVERIFY(QMetaObject::invokeMethod(_jt, "addTestScriptFiles", Qt::DirectConnection));
    QCOMPARE(answers.answered(), 2);
    const QStringList names = childNames();
    const int made = int(names.size()) - 1;
    QVERIFY2(made > 0 && made < paths.size(), qPrintable(QString::number(made)));
    // Those added are the first files, in order, before the child that was there.
    for (int i = 0; i < made; ++i)
        QCOMPARE(names.at(i), chosen.at(i));
    QCOMPARE(names.last(), QStringLiteral("CalcTest.java"));
    QVERIFY(!_project->signalsBlocked());
}

void TestQZStNodeJavaTesting::writeFile(const QString& path, const QByteArray& text)
{
    const QString full = _projectDir + QLatin1Char('/') + path;
    QVERIFY(QDir().mkpath(QFileInfo(full).path()));
    QFile f(full);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

void TestQZStNodeJavaTesting::makeTree(const QByteArray& test)
{
    useJava();
    writeFile(QStringLiteral("CalcTest.java"), testClass(test));
    writeFile(QStringLiteral("src/Calc.java"), kCalc);
    // The class under test compiles first: the test class is compiled against it.
    new QZStNodeSource(_project->addFile(QStringLiteral("./src/Calc.java")), _jt, nullptr);
}

QString TestQZStNodeJavaTesting::report()
{
    QFile f(_jt->outFileName(QStringLiteral("ZRD")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TestQZStNodeJavaTesting::javaTestPassesThenFails()
{
    makeTree(addTest(5));
    buildAndWait(_jt, kRealBuildMs);
    QVERIFY2(_jt->executionResult() == 0, qPrintable(_studio->consoleText()));
    QString zrd = report();
    QVERIFY2(zrd.contains(QStringLiteral("state=\"ok\" kind=\"javatest\" name=\"JT\"")), qPrintable(zrd));
    QVERIFY(zrd.contains(QStringLiteral("name=\"CalcTest.testAdd\" state=\"ok\"")));
    // One javac for both children, before them; each child records its classes.
    const QString console = _studio->consoleText();
    for (const char* child : {"/src/Calc.java", "/CalcTest.java"})
        QVERIFY2(console.contains(QLatin1String(child) + QStringLiteral(": compiled with the node's Java sources")),
                 qPrintable(console));

    // Only the test class changes: it is compiled again, and the runner's verdict is the node's.
    writeFile(QStringLiteral("CalcTest.java"), testClass(addTest(6)));
    buildAndWait(_jt, kRealBuildMs);
    QVERIFY2(_jt->executionResult() == 6, qPrintable(_studio->consoleText()));
    zrd = report();
    QVERIFY2(zrd.contains(QStringLiteral("name=\"CalcTest.testAdd\" state=\"failed\" reason=\"add(2, 3) expected 6, obtained 5\"")),
             qPrintable(zrd));
    QVERIFY(zrd.contains(QStringLiteral("name=\"CalcTest.testZero\" state=\"ok\"")));
}

void TestQZStNodeJavaTesting::testClassThatDoesNotCompile()
{
    makeTree("    public void testTypo() { Check.equal(\"x\", 1, Calc.ad(1, 0)); }\n");
    buildAndWait(_jt, kRealBuildMs);
    QCOMPARE(_jt->executionResult(), 1);
    QCOMPARE(_script->executionResult(), 1);
    // The compile of all the children fails: each compiles alone, and the message is the child's.
    const QString console = _studio->consoleText();
    QVERIFY2(console.contains(QStringLiteral("the Java sources are compiled one by one")), qPrintable(console));
    QVERIFY2(console.count(QStringLiteral("CalcTest.java:4: error: cannot find symbol")) == 1, qPrintable(console));
    QVERIFY(_jt->outFileName(QStringLiteral("ZRD")).isEmpty());
}

void TestQZStNodeJavaTesting::tracedRunKilledInATest()
{
    qputenv("GRAVIK_TIME_LIMIT", "3");
    conf()->setProperty(QStringLiteral("executionFlag"), 0x43F);
    makeTree("    public void testAdd() { Check.equal(\"add\", 5, Calc.add(2, 3)); }\n"
             "    public void testLoops() { while (true) { Thread.onSpinWait(); } }\n");
    // Results of an earlier run, which must not stay.
    const QString zsf = _projectDir + QStringLiteral("/obj/JT.zsf");
    writeFile(QStringLiteral("obj/JT.zsf"), "DB \"old\"\nED\n");
    _jt->setOutFileNames(_jt->outFileNameKey(QStringLiteral("ZMF")), QStringList{QStringLiteral("./obj/old.zmf")});
    buildAndWait(_jt, kRealBuildMs);
    qunsetenv("GRAVIK_TIME_LIMIT");
    QVERIFY2(_jt->executionResult() == 6, qPrintable(_studio->consoleText()));
    QVERIFY2(report().contains(QStringLiteral("name=\"CalcTest.testLoops\" state=\"failed\" reason=\"killed after 3 s\"")),
             qPrintable(report()));

    // The node splits the Java output and records the trace; the output ends inside the block of
    // the killed test, and the block is still written. Tracing alone fills no memory results.
    QVERIFY2(QFileInfo::exists(_jt->outFileName(QStringLiteral("ZJT"))), qPrintable(_studio->consoleText()));
    QCOMPARE(_jt->outFileName(QStringLiteral("ZSF")), zsf);
    QVERIFY(_jt->outFileName(QStringLiteral("ZMF")).isEmpty());
    QFile f(zsf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(f.readAll());
    QVERIFY2(!trace.contains(QStringLiteral("old")), qPrintable(trace));
    QCOMPARE(trace.count(QStringLiteral("IN \"Class\" \"CalcTest\"")), 2);
    // LK 1: the test class's source was found beside the node's Java files.
    QVERIFY2(trace.contains(QStringLiteral("IN \"Method\" \"testAdd\"\nLK 1\nED\n")), qPrintable(trace));
    QVERIFY2(trace.endsWith(QStringLiteral("IN \"Method\" \"testLoops\"\nLK 1\n")), qPrintable(trace));
}

QTEST_MAIN(TestQZStNodeJavaTesting)
#include "tst_qzstnodejavatesting.moc"
