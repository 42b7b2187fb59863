// Unit-testing nodes: a real C and a real Ada component test through the nodes (pass, then fail
// after one expected value changes), the selections the active script plays, the Ada preparation
// before the children, one active script at a time, the environment lines and the element.

#include "modalanswer.h"
#include "qzstconfiguration.h"
#include "qzstdatafactory.h"
#include "qzstfile.h"
#include "qzstnodesource.h"
#include "qzstnodeunittesting.h"
#include "qzstnodeunittestingscript.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

namespace {

// init() puts src into ge_incdir, the directory where makeCTree() writes this header, and the USE
// calc.h line of the C script names it.
const QByteArray kCalcH = "int add(int a, int b);\nint mul(int a, int b);\n";
const QByteArray kCalcC = "#include \"calc.h\"\nint add(int a, int b) { return a + b; }\n"
                          "int mul(int a, int b) { return a * b; }\n";

// Only the expected value of add.small varies. add(2, 3) gives 5, so cScript(5) passes and
// cScript(6) fails in that one test. mul.twice keeps its matching 8 and acts as a control that
// stays "ok" in both cases.
QByteArray cScript(int expected)
{
    return "USE calc.h\n"
           "SERVICE add\n"
           "  TEST small\n    VAR r : int INIT 0 EXPECTED "
        + QByteArray::number(expected)
        + "\n    ELEMENT\n      r = add(2, 3);\n    END ELEMENT\n  END TEST\n"
          "END SERVICE\n"
          "SERVICE mul\n"
          "  TEST twice\n    VAR r : int INIT 0 EXPECTED 8\n    ELEMENT\n      r = mul(4, 2);\n    END ELEMENT\n"
          "  END TEST\n"
          "END SERVICE\n";
}

const QByteArray kCalcAds = "package Calc is\n   function Add (A, B : Integer) return Integer;\nend Calc;\n";
const QByteArray kCalcAdb = "package body Calc is\n   function Add (A, B : Integer) return Integer is\n   begin\n"
                            "      return A + B;\n   end Add;\nend Calc;\n";

// Ada twin of cScript() with a single test: Add (2, 3) gives 5, so 5 passes and 6 fails. The
// report names it "Add.Small", with the capitals used here.
QByteArray adaScript(int expected)
{
    return "LANGUAGE ADA\nUSE Calc\nSERVICE Add\n  TEST Small\n    VAR R : Integer INIT 0 EXPECTED "
        + QByteArray::number(expected) + "\n    ELEMENT\n      R := Add (2, 3);\n    END ELEMENT\n  END TEST\nEND SERVICE\n";
}

// secondScript() compares this with the whole text of the dialog, so each word and line break
// counts. The adjacent literals join without a break, which makes the third line begin "Do you
// want to replace it by the new one".
const char* const kQuestion = "There is already an active test script\nin your Unit Testing Node.\nDo you want to "
                              "replace it by the new one\n or add the new one and unactive the current test script?";

} // namespace

// Each test gets its own project and an empty unit-testing node from init(). The tests that build
// write their sources and script to disk first and then judge the run by three things: the node's
// execution result, the report file and the list of Perl scripts that were called.
class TestQZStNodeUnitTesting : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cUnitTestPassesThenFails();
    void deselectedTestDoesNotRun();
    void adaUnitTestPassesThenFails();
    void failedAdaPreparationStopsTheChain();
    void secondScript_data();
    void secondScript();
    void replaceIsUndoneAndLeaksNothing();
    void cancelLeavesTheTreeUnchanged();
    void replaceRefusedWhileTheBuildRuns();
    void environmentLines_data();
    void environmentLines();
    void elementAndFilters();

private:
    QZStConfiguration* conf() { return _project->currentConfiguration(); }
    void writeFile(const QString& path, const QByteArray& text);
    QZStNodeUnitTestingScript* script(const QString& key, QZStNodeUnitTesting* parent);
    // UT > calc.zut and the C sources under test.
    void makeCTree(int expected);
    QString envText(QZStNode* n);
    QString report();
    bool verdictIs(const QString& state);

    QZStNodeUnitTesting* _ut = nullptr;
    // Set by makeCTree() and by the Ada tests. It stays null in the other tests, which hold their
    // scripts in local variables.
    QZStNodeUnitTestingScript* _script = nullptr;
};

void TestQZStNodeUnitTesting::init()
{
    // conf() and the node created below both go through _project, so the project has to be open
    // before anything else here.
    openProject(QStringLiteral("proj"));
    conf()->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
    conf()->setProperty(QStringLiteral("binaryExt"), QString());
    conf()->setProperty(QStringLiteral("executionFlag"), 0x3F);
    conf()->setProperty(QStringLiteral("ge_incdir"), QStringList{QStringLiteral("src")});
    _ut = new QZStNodeUnitTesting(QStringLiteral("UT"), _project, nullptr);
    _script = nullptr;
}

void TestQZStNodeUnitTesting::cleanup()
{
    // This runs after every test, including those that never initialize a target package. It sits
    // here and not at the end of the Ada tests because a failed check leaves the test function
    // early, while cleanup() is still called.
    QZStTargetPackage::terminate(nullptr, nullptr);
    closeProject();
}

// The path is relative to the project directory. A failed QVERIFY in here returns from this helper
// only: the test is marked as failed, but its function runs on with the file missing.
void TestQZStNodeUnitTesting::writeFile(const QString& path, const QByteArray& text)
{
    const QString full = _projectDir + QLatin1Char('/') + path;
    QVERIFY(QDir().mkpath(QFileInfo(full).path()));
    QFile f(full);
    // Truncating matters for the tests that write the same script twice, since no tail of the
    // earlier text may survive. The file is closed when f goes out of scope, so the text is on
    // disk before the caller starts a build.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// With a null parent the node belongs to no tree yet. The caller then has to pass it to
// addChild(), and must delete it itself if the node is not taken, as the "Cancel" row of
// secondScript() does.
QZStNodeUnitTestingScript* TestQZStNodeUnitTesting::script(const QString& key, QZStNodeUnitTesting* parent)
{
    return new QZStNodeUnitTestingScript(_project->addFile(key), parent, nullptr);
}

// Leaves a complete C tree ready to build but does not build it. Callers can therefore still
// change the selection or the control file before the first run.
void TestQZStNodeUnitTesting::makeCTree(int expected)
{
    writeFile(QStringLiteral("src/calc.h"), kCalcH);
    writeFile(QStringLiteral("src/calc.c"), kCalcC);
    writeFile(QStringLiteral("calc.zut"), cScript(expected));
    _script = script(QStringLiteral("./calc.zut"), _ut);
    new QZStNodeSource(_project->addFile(QStringLiteral("./src/calc.c")), _ut, _script);
}

QString TestQZStNodeUnitTesting::envText(QZStNode* n)
{
    QString text;
    QTextStream stream(&text);
    n->generateEnv(stream);
    stream.flush();
    return text;
}

// A report that cannot be opened reads as an empty string. Checks that look for a text then fail
// as they should, but a check that a text is absent would pass, so pair such a check with one that
// must find something.
QString TestQZStNodeUnitTesting::report()
{
    QFile f(_ut->outFileName(QStringLiteral("ZRD")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool TestQZStNodeUnitTesting::verdictIs(const QString& state)
{
    // [^>]* keeps the match inside one opening tag. A state="failed" on a test item in another
    // element therefore does not count as the verdict of a ZROD:NODE element.
    return QRegularExpression(QStringLiteral("<ZROD:NODE [^>]*state=\"%1\"").arg(state)).match(report()).hasMatch();
}

void TestQZStNodeUnitTesting::cUnitTestPassesThenFails()
{
    makeCTree(5);
    buildAndWait(_ut);
    QVERIFY2(_ut->executionResult() == 0, qPrintable(_studio->consoleText()));
    QVERIFY2(verdictIs(QStringLiteral("ok")), qPrintable(report()));
    QVERIFY(report().contains(QStringLiteral("name=\"mul.twice\" state=\"ok\"")));

    // One expected value changes: the verdict fails and names the test.
    writeFile(QStringLiteral("calc.zut"), cScript(6));
    // The nodes are the same as in the first run and only the file on disk differs, so the new
    // verdict has to come from reading the script again. add(2, 3) still gives 5, which is why the
    // report must show expected 6 and obtained 5.
    buildAndWait(_ut);
    QVERIFY2(_ut->executionResult() == 6, qPrintable(_studio->consoleText()));
    const QString zrd = report();
    QVERIFY2(verdictIs(QStringLiteral("failed")), qPrintable(zrd));
    QVERIFY(zrd.contains(QStringLiteral("name=\"add.small\" state=\"failed\"")));
    QVERIFY(zrd.contains(QStringLiteral("expected=\"6\" obtained=\"5\"")));
    QVERIFY(zrd.contains(QStringLiteral("name=\"mul.twice\" state=\"ok\"")));
}

void TestQZStNodeUnitTesting::deselectedTestDoesNotRun()
{
    makeCTree(6);
    // add.small would fail: it is not selected, so it does not play.
    _script->cas_selection = QStringList{QStringLiteral("mul")};
    buildAndWait(_ut);
    QVERIFY2(_ut->executionResult() == 0, qPrintable(_studio->consoleText()));
    const QString zrd = report();
    // This check comes first because it proves that a report exists. With an empty report the next
    // line would hold for the wrong reason. It also shows that selecting the service "mul" plays
    // its test mul.twice.
    QVERIFY2(zrd.contains(QStringLiteral("name=\"mul.twice\"")), qPrintable(zrd));
    QVERIFY(!zrd.contains(QStringLiteral("add.small")));
    // The analysis kept the selection.
    QCOMPARE(_script->cas_selection, QStringList{QStringLiteral("mul")});
}

void TestQZStNodeUnitTesting::adaUnitTestPassesThenFails()
{
    // The test compiles real Ada code, so it is skipped where no gnatmake is found in the search
    // path. failedAdaPreparationStopsTheChain() needs no such guard, because its preparation step
    // is told to fail.
    if (QStandardPaths::findExecutable(QStringLiteral("gnatmake")).isEmpty())
        QSKIP("gnatmake is not installed");
    conf()->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("ADA"));
    conf()->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostAda"));
    conf()->setProperty(QStringLiteral("targetPathAsRelative"), false);
    // The language and the target path are set before this call, so that the package is
    // initialized with the Ada target already configured.
    QVERIFY(QZStTargetPackage::initialize(_studio.get(), nullptr));
    writeFile(QStringLiteral("src/calc.ads"), kCalcAds);
    writeFile(QStringLiteral("src/calc.adb"), kCalcAdb);
    writeFile(QStringLiteral("ada.zut"), adaScript(5));
    _script = script(QStringLiteral("./ada.zut"), _ut);
    new QZStNodeSource(_project->addFile(QStringLiteral("./src/calc.adb")), _ut, _script);
    buildAndWait(_ut);
    const QString console = _studio->consoleText();
    QVERIFY2(_ut->executionResult() == 0, qPrintable(console));
    // The target package was compiled before the children.
    QVERIFY2(QFileInfo::exists(_projectDir + QStringLiteral("/obj/tsp/ada/gravik_rt.ali")), qPrintable(console));
    QVERIFY2(verdictIs(QStringLiteral("ok")), qPrintable(report()));

    writeFile(QStringLiteral("ada.zut"), adaScript(6));
    buildAndWait(_ut);
    QVERIFY2(_ut->executionResult() == 6, qPrintable(_studio->consoleText()));
    QVERIFY(report().contains(QStringLiteral("name=\"Add.Small\" state=\"failed\"")));
}

// The Ada preparation is made to fail, and the test then checks that nothing after it ran. Only
// the package body is written, as no compilation is expected to take place.
void TestQZStNodeUnitTesting::failedAdaPreparationStopsTheChain()
{
    conf()->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("ADA"));
    conf()->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostAda"));
    conf()->setProperty(QStringLiteral("targetPathAsRelative"), false);
    QVERIFY(QZStTargetPackage::initialize(_studio.get(), nullptr));
    writeFile(QStringLiteral("src/calc.adb"), kCalcAdb);
    writeFile(QStringLiteral("ada.zut"), adaScript(5));
    _script = script(QStringLiteral("./ada.zut"), _ut);
    auto* source = new QZStNodeSource(_project->addFile(QStringLiteral("./src/calc.adb")), _ut, _script);
    // The entry is keyed by the node's name. "exit" gives the status that must come back as the
    // node's execution result, and "record" names the Perl variable whose content is read back
    // below through calls().
    writeControl({{QStringLiteral("UT"), QJsonObject{{QStringLiteral("exit"), 1},
                                                     {QStringLiteral("record"), QJsonArray{QStringLiteral("@SOURCES")}}}}});
    buildAndWait(_ut);
    QCOMPARE(_ut->executionResult(), 1);
    // The whole list is compared, so any further script call, such as the node's own UnitTesting
    // step, would make this fail.
    QCOMPARE(calledScripts(), QStringList{QStringLiteral("AdaTSP:UT")});
    // AdaTSP.pl got the Ada sources; no child was built.
    const QJsonArray sources = calls().first().value(QStringLiteral("vars")).toObject().value(QStringLiteral("SOURCES")).toArray();
    QCOMPARE(sources.size(), 1);
    QCOMPARE(sources.at(0).toString(), QStringLiteral("./src/calc.adb"));
    // zsgtags is the file in which the script analysis leaves its result. Its absence shows that
    // the script child was not even analysed.
    QVERIFY(!QFileInfo::exists(_projectDir + QStringLiteral("/zsgtags")));
    QCOMPARE(source->executionResult(), 5);
}

void TestQZStNodeUnitTesting::secondScript_data()
{
    // An empty button means that no question may appear. firstState is the numeric node state: 1
    // is NoBuild, which the first row sets and expects to keep, and 0 is Build. In the "Replace"
    // row it is not compared, because the first script is gone.
    QTest::addColumn<bool>("firstActive");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("added");
    QTest::addColumn<bool>("firstStays");
    QTest::addColumn<int>("firstState");

    QTest::newRow("the only script is inactive") << false << QString() << true << true << 1;
    QTest::newRow("Add") << true << "Add" << true << true << 1;
    QTest::newRow("Replace") << true << "Replace" << true << false << 0;
    QTest::newRow("Cancel") << true << "Cancel" << false << true << 0;
}

void TestQZStNodeUnitTesting::secondScript()
{
    QFETCH(bool, firstActive);
    QFETCH(QString, button);
    QFETCH(bool, added);
    QFETCH(bool, firstStays);
    QFETCH(int, firstState);
    auto* group = new QZStNodeUnitTesting(QStringLiteral("Inner"), _ut, nullptr);
    // The active script may lie at any depth.
    QPointer<QZStNodeUnitTestingScript> first = script(QStringLiteral("./a.zut"), group);
    if (!firstActive)
        first->setState(QZStNode::NoBuild);
    auto* second = script(QStringLiteral("./b.zut"), nullptr);
    const bool asked = !button.isEmpty();
    // The answer has to be armed before addChild(), because the modal question blocks inside that
    // call. Where no question is expected the limit is short, and the wait below outlasts it so
    // that a late dialog would still be noticed.
    ModalAnswer answer(ModalAnswer::clickButtonText(button), asked ? 10000 : 300);
    _ut->addChild(second, nullptr);
    if (!asked)
        QTest::qWait(400);
    QCOMPARE(answer.answered(), asked);
    if (asked) {
        QVERIFY(!answer.timedOut());
        QCOMPARE(answer.dialogText(), QString::fromLatin1(kQuestion));
    }
    QCOMPARE(second->parent() == _ut, added);
    // The null test comes first, since after "Replace" the pointer may already be cleared. A first
    // script that is deleted and one that has merely left its group both count as not staying.
    QCOMPARE(first && first->parent() == group, firstStays);
    if (firstStays)
        QCOMPARE(int(first->state()), firstState);
    if (added) {
        QCOMPARE(_ut->activeScript(), second);
        QVERIFY(envText(_ut).contains(QStringLiteral("$UNITTESTING_TESTSCRIPTNAME='") + _projectDir
                                      + QStringLiteral("/b.zut';\n")));
    } else {
        // After "Cancel" the second script has no parent, so this test still owns it and has to
        // delete it.
        QCOMPARE(_ut->activeScript(), first.data());
        delete second;
    }
}

// The replaced script goes through the node deletion: deleted later, and undo brings it back.
void TestQZStNodeUnitTesting::replaceIsUndoneAndLeaksNothing()
{
    QPointer<QZStNodeUnitTestingScript> first = script(QStringLiteral("./a.zut"), _ut);
    first->cas_selection = QStringList{QStringLiteral("s.t")};
    auto* second = script(QStringLiteral("./b.zut"), nullptr);
    {
        // The inner block ends this answer before the one for undo is created, so two answers
        // never wait for a dialog at the same time.
        ModalAnswer answer(ModalAnswer::clickButtonText(QStringLiteral("Replace")));
        _ut->addChild(second, nullptr);
        QVERIFY(answer.answered());
    }
    // The replaced node is deleted later from the event loop, so the check has to keep processing
    // events until the pointer clears.
    QTRY_VERIFY(!first);
    QCOMPARE(_ut->childrenOfClass("QZStNodeUnitTestingScript", true).size(), 1);

    // The restored script would be a second active one: the question again, answered "Add".
    ModalAnswer answer(ModalAnswer::clickButtonText(QStringLiteral("Add")));
    QZStData::undo();
    QVERIFY(answer.answered());
    const QList<QZStData*> scripts = _ut->childrenOfClass("QZStNodeUnitTestingScript", true);
    QCOMPARE(scripts.size(), 2);
    // The order of the children after undo is not assumed: whichever of the two is not the second
    // script must be the restored one. The cast holds because the list was filtered by that class
    // name.
    auto* back = static_cast<QZStNodeUnitTestingScript*>(scripts.at(0) == second ? scripts.at(1) : scripts.at(0));
    QCOMPARE(back->name(), QStringLiteral("a.zut"));
    QCOMPARE(back->cas_selection, QStringList{QStringLiteral("s.t")});
    QCOMPARE(_ut->activeScript(), back);
    QCOMPARE(second->state(), QZStNode::NoBuild);
}

// A ".zut" file added while a script is active, answered "Cancel": no node is left behind.
void TestQZStNodeUnitTesting::cancelLeavesTheTreeUnchanged()
{
    auto* first = script(QStringLiteral("./a.zut"), _ut);
    // The file really exists, so the null result below comes from the answer "Cancel" and not from
    // a missing file.
    writeFile(QStringLiteral("b.zut"), cScript(5));
    ModalAnswer answer(ModalAnswer::clickButtonText(QStringLiteral("Cancel")));
    QCOMPARE(_ut->createNodeFileRefByKey(QStringLiteral("./b.zut"), _ut, nullptr), nullptr);
    QVERIFY(answer.answered());
    QCOMPARE(_ut->childrenOfClass(nullptr, false), QList<QZStData*>{first});
    QCOMPARE(first->state(), QZStNode::Build);
}

// "&Replace" while the node builds: refused on the console, the build ends normally.
void TestQZStNodeUnitTesting::replaceRefusedWhileTheBuildRuns()
{
    makeCTree(5);
    // The two seconds of sleep keep the node's own step running while the question is asked and
    // answered. The exit status 0 lets the build end normally afterwards.
    writeControl({{QStringLiteral("UT"), QJsonObject{{QStringLiteral("sleep"), 2}, {QStringLiteral("exit"), 0}}}});
    QSignalSpy finished(_ut, &QZStNode::buildExecuteFinished);
    _ut->build();
    // Waiting for this call makes sure that the build has reached the node's own step. Asking
    // right after build() would leave it open which step the replacement meets.
    QTRY_VERIFY_WITH_TIMEOUT(calledScripts().contains(QStringLiteral("UnitTesting:UT")), 15000);
    auto* second = script(QStringLiteral("./b.zut"), nullptr);
    ModalAnswer answer(ModalAnswer::clickButtonText(QStringLiteral("Replace")));
    _ut->addChild(second, nullptr);
    QVERIFY(answer.answered());
    QVERIFY(!second->parent());
    delete second;
    QVERIFY2(_studio->consoleText().contains(QStringLiteral("calc.zut: a build is running, stop it first")),
             qPrintable(_studio->consoleText()));
    QCOMPARE(_script->parent(), _ut);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    QCOMPARE(_ut->executionResult(), 0);
    QVERIFY(!_ut->isInChain());
}

void TestQZStNodeUnitTesting::environmentLines_data()
{
    // An empty scriptLine means that no script is active and no selection may be written. %1
    // stands for the project directory, which is known only when the test runs. In the last row
    // the expected text is it\'s, the quote escaped for a Perl string in single quotes.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("scriptLine");
    QTest::addColumn<QString>("matlab");

    QTest::newRow("no script") << QStringList{"./src/calc.c"} << false << QString() << "$MATLAB=0;\n";
    QTest::newRow("an inactive script") << QStringList{"./a.zut"} << false << QString() << "$MATLAB=0;\n";
    QTest::newRow("the active script, Matlab source")
        << QStringList{"./a.zut", "./m.mdl"} << true << "$UNITTESTING_TESTSCRIPTNAME='%1/a.zut';\n" << "$MATLAB=1;\n";
    QTest::newRow("a quote in the script's name")
        << QStringList{"./it's.zut"} << true << "$UNITTESTING_TESTSCRIPTNAME='%1/it\\'s.zut';\n" << "$MATLAB=0;\n";
}

void TestQZStNodeUnitTesting::environmentLines()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, active);
    QFETCH(QString, scriptLine);
    QFETCH(QString, matlab);
    for (const QString& key : keys) {
        QZStNodeFileRef* node = _ut->createNodeFileRefByKey(key, _ut, nullptr);
        QVERIFY(node);
        if (auto* s = qobject_cast<QZStNodeUnitTestingScript*>(node)) {
            // The selections are also filled in for an inactive script. Their absence from the
            // environment then proves that the script was left out, not that it had nothing to
            // write.
            s->setState(active ? QZStNode::Build : QZStNode::NoBuild);
            s->cas_selection = QStringList{QStringLiteral("add.small")};
            s->fam_selection = QStringList{QStringLiteral("nominal")};
        }
    }
    const QString env = envText(_ut);
    // The Matlab line must be the last one, and the count below makes sure it is written once, so
    // that 0 and 1 cannot both appear.
    QVERIFY2(env.endsWith(matlab), qPrintable(env));
    QCOMPARE(env.count(QStringLiteral("$MATLAB=")), 1);
    if (scriptLine.isEmpty()) {
        QVERIFY2(!env.contains(QStringLiteral("UNITTESTING_TESTSCRIPTNAME")), qPrintable(env));
        QVERIFY(!env.contains(QStringLiteral("VT_ITEM_SELECTION")));
        return;
    }
    QVERIFY2(env.contains(scriptLine.arg(_projectDir)), qPrintable(env));
    // What the active script plays.
    QVERIFY2(env.contains(QStringLiteral("@VT_ITEM_SELECTION=('add.small');\n@VT_FAM_SELECTION=('nominal');\n")),
             qPrintable(env));
}

void TestQZStNodeUnitTesting::elementAndFilters()
{
    script(QStringLiteral("./a.zut"), _ut);
    // A different script name is set before writing. The node read back must have "UnitTesting.pl"
    // again, so this setting does not travel through the element.
    _ut->setPerlScriptAfterChild(QStringLiteral("Other.pl"));
    QString text;
    QTextStream stream(&text);
    _ut->write(stream, 0);
    stream.flush();
    QVERIFY2(text.startsWith("<unit_testing>\n  <test>\n") && text.endsWith("</unit_testing>\n"), qPrintable(text));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    // The factory chooses the class from the tag name. The cast gives null if it made a node of
    // another class, which the next check catches.
    auto* node = qobject_cast<QZStNodeUnitTesting*>(QZStDataFactory::create(doc.documentElement(), 1, _project, nullptr));
    QVERIFY(node);
    QCOMPARE(node->name(), QStringLiteral("UT"));
    QCOMPARE(node->perlScriptAfterChild(), QStringLiteral("UnitTesting.pl"));
    QCOMPARE(node->settingsMask(), 0x400u);
    QCOMPARE(node->childrenOfClass("QZStNodeUnitTestingScript", false).size(), 1);

    // The order counts as well as the content: the filters of the project's language come first,
    // then the shared ones in this sequence. Once the language is ADA, only the first filter is
    // compared.
    QStringList expected = QZStFile::fileTypeFilter(QZStFile::CFiles);
    for (QZStFile::FileType type : {QZStFile::CAdaTestScripts, QZStFile::MatlabFiles, QZStFile::DataFiles,
                                    QZStFile::UserSourceFiles, QZStFile::NoKnownType})
        expected += QZStFile::fileTypeFilter(type);
    QCOMPARE(_ut->fileFilters(), expected);
    conf()->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("ADA"));
    QCOMPARE(_ut->fileFilters().first(), QZStFile::fileTypeFilter(QZStFile::AdaFiles).first());
}

QTEST_MAIN(TestQZStNodeUnitTesting)
#include "tst_qzstnodeunittesting.moc"
