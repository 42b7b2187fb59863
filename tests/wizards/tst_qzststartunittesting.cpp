// The unit-testing start activity over real tags of the calc example: the variable file read
// back by Perl, unique script names, a generation whose script builds and gives a verdict (and
// fails once the code changes), the nodes it places, the active-script question, and runs that
// fail, are stopped, cannot start, re-enter or lose their directory.

#include "modalanswer.h"
#include "startactivitytest.h"
#include "qzstatag.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodesource.h"
#include "qzstnodeunittesting.h"
#include "qzstnodeunittestingscript.h"
#include "qzstproject.h"
#include "qzststartunittesting.h"
#include "qzsttargetpackage.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTextStream>
#include <QtTest>

// Runs the unit-testing start activity on a C file and an Ada package and checks the variable file
// it writes, the scripts it generates and the nodes it adds. One project is opened for the whole
// run and shared, while init and cleanup give each data row a test node of its own. The longer
// tests take one path: construct an activity, set its attributes, generate, read the recorded
// script names, create the nodes, and build. Since project directory, studio and sources are
// shared, tests that change a source, a setting or the current directory put it back themselves. A
// control file keyed by the activity's name makes a run fail, end by a signal or last longer.
class TestQZStStartUnitTesting : public StartActivityTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void variableFile_data();
    void variableFile();
    void hostileTextReadsBackExactly();
    void scriptFileNames_data();
    void scriptFileNames();
    void testFolder_data();
    void testFolder();
    void generatedTestBuildsPassesThenFails();
    void activeScriptQuestion_data();
    void activeScriptQuestion();
    void failedRunsCreateNothing_data();
    void failedRunsCreateNothing();
    void stoppedRunCreatesNothing();
    void cannotStartCreatesNothing();
    void reenteredGenerateIsRefused();
    void directoryChangeDuringTheRunLosesNothing();
    void staleLogAndEarlierRunsAreForgotten();
    void sourceNodesOfTheBoundaries();
    void adaPackage();
    void adaPackageOfTheCheckedUnits_data();
    void adaPackageOfTheCheckedUnits();
    void adaGeneratedTestBuildsPassesThenFails();
    void copyAndNoTestNode();

private:
    QZStATag* calcAdd() const { return tagNamed(QStringLiteral("calc_add")); }
    // The package of examples/ada (its declaration comes first).
    QZStATag* account() const { return tagNamed(QStringLiteral("Account")); }
    // Looks at direct children only and keeps sibling order, so first() is the script that stands
    // first under the node.
    QList<QZStData*> scriptChildren(QZStNode* n) const;
    // A failed QVERIFY inside a helper marks the test as failed but returns from the helper only;
    // the caller goes on.
    void writeFile(const QString& path, const QByteArray& text);

    QZStFile* _calc = nullptr;
    // Valid between init and cleanup only; both replace it for every data row.
    QZStNodeUnitTesting* _ut = nullptr;
};

void TestQZStStartUnitTesting::initTestCase()
{
    // calc.c has to come first in the list, because the next statement takes entry 0 as the tested
    // file.
    openExample("calc", QStringList{"calc.c", "calc.h"}, QString());
    // value(0) gives null on an empty list instead of asserting; the pointer is taken before the
    // Ada files join the project.
    _calc = _files.value(0);
    // A failure here keeps the test functions from running at all, so they may rely on both tags
    // being found.
    QVERIFY(calcAdd());
    addExampleFiles("ada", QStringList{"account.ads", "account.adb"});
    QVERIFY(account());
}

void TestQZStStartUnitTesting::cleanupTestCase()
{
    closeExample();
}

void TestQZStStartUnitTesting::init()
{
    // Each test its own test node with a fresh name, so that script names do not meet.
    _ut = new QZStNodeUnitTesting(QStringLiteral("T%1").arg(++_nodes), _project, _project->last());
    // A control file left by an earlier test could steer this one's run too. Removing a file that
    // is not there merely returns false.
    QFile::remove(_projectDir + QStringLiteral("/standin-control.json"));
}

// Qt Test calls this after a failed test as well, so a test that returns early still gives up its
// node.
void TestQZStStartUnitTesting::cleanup()
{
    delete _ut;
    _ut = nullptr;
}

QList<QZStData*> TestQZStStartUnitTesting::scriptChildren(QZStNode* n) const
{
    QList<QZStData*> out;
    // The type is asked by class name through the meta-object, so classes derived from the script
    // node count as well.
    for (QZStData* d = n->firstChild(); d; d = d->nextSibling())
        if (d->inherits("QZStNodeUnitTestingScript"))
            out << d;
    return out;
}

void TestQZStStartUnitTesting::writeFile(const QString& path, const QByteArray& text)
{
    // mkpath also succeeds when the directory already exists, so callers need not check.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is flushed and closed by the destructor on return, so callers can read it or start
    // a process on it at once.
    f.write(text);
}

void TestQZStStartUnitTesting::variableFile_data()
{
    QTest::addColumn<QString>("selection");   // "add", "file", "add,mul"
    QTest::addColumn<bool>("existing");       // T<n>.zut already there
    QTest::addColumn<bool>("typical");
    QTest::addColumn<bool>("insert");
    QTest::addColumn<QString>("extra");
    // Compared to the letter: a lone space when nothing is asked, " -insert " with the flag, and
    // the user's text appended after that.
    QTest::addColumn<QString>("options");

    QTest::newRow("one function") << "add" << false << true << false << QString() << " ";
    QTest::newRow("script exists") << "add" << true << true << false << QString() << " ";
    QTest::newRow("whole file") << "file" << false << true << false << QString() << " ";
    // The repeated function is deliberate input: the services must read back as calc_add,
    // calc_mul, calc_add, in the order given and with the duplicate kept.
    QTest::newRow("three functions") << "add,mul,add" << false << true << false << QString() << " ";
    QTest::newRow("expert mode") << "add" << false << false << false << QString() << " ";
    QTest::newRow("insert only") << "add" << false << true << true << QString() << " -insert ";
    QTest::newRow("insert and options") << "add" << false << true << true << "-no_probe -x" << " -insert -no_probe -x";
}

void TestQZStStartUnitTesting::variableFile()
{
    QFETCH(QString, selection);
    QFETCH(bool, existing);
    QFETCH(bool, typical);
    QFETCH(bool, insert);
    QFETCH(QString, extra);
    QFETCH(QString, options);

    const QString zut = _projectDir + QStringLiteral("/tests/") + _ut->name() + QStringLiteral(".zut");
    // The file must be there before the activity is constructed, because the starting name is
    // chosen around files already present: with T2.zut on disk the script becomes T2_1.zut.
    if (existing)
        writeFile(zut, "old");
    std::unique_ptr<QZStStartUnitTesting> a;
    QStringList names;
    // The three ways to construct differ in what they name: a file names neither component nor
    // services, a list of tags fills the services, a single tag becomes the component. Only the
    // list branch therefore fills names.
    if (selection == QLatin1String("file")) {
        a = std::make_unique<QZStStartUnitTesting>(_calc, _ut, nullptr);
    } else if (selection.contains(QLatin1Char(','))) {
        QList<QZStATag*> tags;
        for (const QString& n : selection.split(QLatin1Char(','))) {
            tags << tagNamed(QStringLiteral("calc_") + n);
            names << QStringLiteral("calc_") + n;
        }
        a = std::make_unique<QZStStartUnitTesting>(tags, _ut, nullptr);
    } else {
        a = std::make_unique<QZStStartUnitTesting>(calcAdd(), _ut, nullptr);
    }
    QCOMPARE(a->name(), QStringLiteral("start for ") + _ut->name());
    // Starting values are defaults, not the user's.
    QVERIFY(!a->scriptFile.isSet() && !a->testedFile.isSet() && !a->services.isSet());
    // Set in every row, so the false rows also show that the flag adds nothing to the options.
    a->insertTestedFile = insert;
    if (!extra.isEmpty())
        a->unitAdditionalOptions = extra;
    // Given in typical rows too, so that these prove the list is held back there and not merely
    // empty.
    a->integratedFiles = QStringList{QStringLiteral("/p/i.c")};
    a->simulatedFiles.init(QStringList(), false);

    // The file is evaluated by Perl rather than compared as text, so quoting may change as long as
    // the values stay the same.
    const QJsonObject v = perlValues(writeEnv(*a, typical),
                                     {"LOGFILENAME2", "SCRIPTFILE", "TESTEDFILE", "TESTEDCOMPONENT", "OPTIONS", "PROJECT_PATH",
                                      "@SERVICES", "@INTEGRATEDFILES", "@SIMULATEDFILES"});
    QCOMPARE(v.value("TESTEDFILE").toString(), _projectDir + QStringLiteral("/src/calc.c"));
    QCOMPARE(v.value("SCRIPTFILE").toString(),
             existing ? _projectDir + QStringLiteral("/tests/") + _ut->name() + QStringLiteral("_1.zut") : zut);
    // An undefined Perl scalar is expected as an invalid QVariant, which is different from an
    // empty string.
    QCOMPARE(perlScalar(v.value("TESTEDCOMPONENT")),
             selection == QLatin1String("add") ? QVariant(QStringLiteral("calc_add")) : QVariant());
    QCOMPARE(perlList(v.value("@SERVICES")), names);
    QCOMPARE(v.value("OPTIONS").toString(), options);
    QCOMPARE(v.value("LOGFILENAME2").toString(), a->logFilename());
    // The test node's environment comes first.
    QCOMPARE(v.value("PROJECT_PATH").toString(), _projectDir);
    if (typical) {
        // isNull is true for a JSON null only; a key missing from the result would be Undefined
        // and fail here. Typical mode thus has to leave both arrays undefined.
        QVERIFY(v.value("@INTEGRATEDFILES").isNull());
        QVERIFY(v.value("@SIMULATEDFILES").isNull());
    } else {
        QCOMPARE(perlList(v.value("@INTEGRATEDFILES")), QStringList{QStringLiteral("/p/i.c")});
        // In expert mode an empty list is still written, as an array without elements, which the
        // generator can tell from one that is not defined.
        QVERIFY(v.value("@SIMULATEDFILES").isArray());
        QVERIFY(v.value("@SIMULATEDFILES").toArray().isEmpty());
    }
    // Clears the file of the "script exists" row; in the other rows there is nothing to remove.
    QFile::remove(zut);
}

void TestQZStStartUnitTesting::hostileTextReadsBackExactly()
{
    QZStStartUnitTesting a(calcAdd(), _ut, nullptr);
    const QString marker = _projectDir + QStringLiteral("/ran");
    // Each text attacks single quoting in its own way: a final backslash would swallow the closing
    // quote, a backslash before a quote tests that both are escaped, and the third would close the
    // string and run touch. The empty one tests the border between empty and undefined.
    const QStringList texts{QStringLiteral("a\\"), QStringLiteral("a\\'b"),
                            QStringLiteral("';system(\"touch ") + marker + QStringLiteral("\");#"), QString()};
    for (const QString& text : texts) {
        a.testedComponent = text;
        a.unitAdditionalOptions = text;
        // The hostile text is the first of two elements, so a broken quote would also damage or
        // merge its neighbour.
        a.services = QStringList{text, QStringLiteral("c:\\dir\\it's")};
        a.scriptFile = QStringLiteral("c:\\t\\x'y\\");
        const QJsonObject v = perlValues(writeEnv(a, false), {"TESTEDCOMPONENT", "OPTIONS", "SCRIPTFILE", "@SERVICES"});
        // Checked first with the text as message, since an empty result would otherwise show up as
        // a puzzling mismatch further down.
        QVERIFY2(!v.isEmpty(), qPrintable(text));
        // An empty component reads back as undefined, while an empty service below remains an
        // element of its list.
        QCOMPARE(perlScalar(v.value("TESTEDCOMPONENT")), text.isEmpty() ? QVariant() : QVariant(text));
        QCOMPARE(v.value("OPTIONS").toString(), QLatin1Char(' ') + text);
        QCOMPARE(v.value("SCRIPTFILE").toString(), QStringLiteral("c:\\t\\x'y\\"));
        QCOMPARE(perlList(v.value("@SERVICES")), (QStringList{text, QStringLiteral("c:\\dir\\it's")}));
    }
    // Looked at once after all texts: the marker can exist only if the embedded touch command was
    // run.
    QVERIFY(!QFileInfo::exists(marker));
}

void TestQZStStartUnitTesting::scriptFileNames_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("expected");   // relative to the directory; "=" for unchanged
    // A relative name that is free comes back as it was, not turned into an absolute path.
    QTest::newRow("absent, relative") << QStringList() << "rel/T.zut" << "=";
    QTest::newRow("absent") << QStringList() << "@/T.zut" << "=";
    // Numbers are tried upwards until one is free: x.zut and x_1.zut are taken, so x_2.zut is the
    // answer.
    QTest::newRow("taken twice") << QStringList{"x.zut", "x_1.zut"} << "@/x.zut" << "@/x_2.zut";
    // The number goes in front of the first dot, not the last one, which gives a_1.b.zut and not
    // a.b_1.zut.
    QTest::newRow("several dots") << QStringList{"a.b.zut"} << "@/a.b.zut" << "@/a_1.b.zut";
    // The trailing slash tells the test to make a directory. A directory of that name counts as
    // taken just as a file does.
    QTest::newRow("a directory") << QStringList{"d.zut/"} << "@/d.zut" << "@/d_1.zut";
}

void TestQZStStartUnitTesting::scriptFileNames()
{
    QFETCH(QStringList, present);
    QFETCH(QString, asked);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const QString& p : present) {
        if (p.endsWith(QLatin1Char('/')))
            QVERIFY(QDir(dir.path()).mkdir(p));
        else
            writeFile(dir.filePath(p), "x");
    }
    // Has to happen before the next statement, where "=" copies the name that was asked with its
    // directory already filled in.
    asked.replace(QLatin1Char('@'), dir.path());
    expected = expected == QLatin1String("=") ? asked : expected.replace(QLatin1Char('@'), dir.path());
    QCOMPARE(QZStStartComponentTesting::generateScriptFileName(asked), expected);
}

void TestQZStStartUnitTesting::testFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("userName");
    QTest::addColumn<QString>("expected");   // "@" the project directory
    // "%1" takes the test node's name. The trailing slash of the folder must not show up twice in
    // the path.
    QTest::newRow("default") << "tests/" << false << "@/tests/%1.zut";
    QTest::newRow("nested") << "checks/unit" << false << "@/checks/unit/%1.zut";
    QTest::newRow("project directory") << "" << false << "@/%1.zut";
    QTest::newRow("absolute") << "/elsewhere/t" << false << "/elsewhere/t/%1.zut";
    QTest::newRow("the user's name stays") << "checks" << true << "@/mine.zut";
}

// The scripts the user did not name go to the test folder, relative to the project directory.
void TestQZStStartUnitTesting::testFolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, userName);
    QFETCH(QString, expected);
    QZStStartUnitTesting a(calcAdd(), _ut, nullptr);
    QCOMPARE(a.scriptFile.value(), _projectDir + QStringLiteral("/tests/") + _ut->name() + QStringLiteral(".zut"));
    if (userName)
        a.scriptFile = _projectDir + QStringLiteral("/mine.zut");
    // Moves a starting name only; the last row assigns a name first and expects it untouched.
    a.placeInTestFolder(folder);
    QCOMPARE(a.scriptFile.value(), expected.replace(QLatin1Char('@'), _projectDir).arg(_ut->name()));
    // Placing the script must not count as the user's choice: the attribute stays unset unless the
    // test itself assigned it.
    QCOMPARE(a.scriptFile.isSet(), userName);
    // Without a test node there is no project directory to resolve against, and the result is an
    // empty path.
    QCOMPARE(QZStStartComponentTesting::testFolderPath(nullptr, folder), QString());
}

void TestQZStStartUnitTesting::generatedTestBuildsPassesThenFails()
{
    QZStStartUnitTesting a(calcAdd(), _ut, nullptr);
    QTextEdit output;
    a.outputWidget = &output;
    // The console text keeps growing over the tests, so only what is added after this position
    // says anything about this run.
    const int before = _studio->consoleText().size();
    QVERIFY2(a.generate(true), qPrintable(output.toPlainText() + _studio->consoleText()));
    QVERIFY(a.generated);
    QVERIFY(output.toPlainText().contains(QStringLiteral("StartUnitTesting.pl: 1 services")));
    // The output went to the widget, not to the console.
    QVERIFY(!_studio->consoleText().mid(before).contains(QStringLiteral("services in")));
    const QString zut = _projectDir + QStringLiteral("/tests/") + _ut->name() + QStringLiteral(".zut");
    QStringList recorded;
    a.outFileNames(QStringLiteral("ZUT"), recorded);
    QCOMPARE(recorded, QStringList{zut});
    // The log is gone by now, yet createNodes below still finds the script: it works from the
    // recorded names, not from the file.
    QVERIFY(!QFileInfo::exists(a.logFilename()));
    // A fresh script carries the probed value: calc_add(1, 2).
    QFile script(zut);
    QVERIFY(script.open(QIODevice::ReadOnly));
    QVERIFY(script.readAll().contains("VAR gv_result : int INIT 0 EXPECTED 3"));

    a.createNodes();
    // The order matters: the script comes first and the source of the tested file directly after
    // it.
    QZStData* first = _ut->firstChild();
    QVERIFY(first && first->inherits("QZStNodeUnitTestingScript"));
    QCOMPARE(static_cast<QZStNodeUnitTestingScript*>(first)->absolutePath(), zut);
    auto* source = qobject_cast<QZStNodeSource*>(first->nextSibling());
    QVERIFY(source);
    QCOMPARE(source->absolutePath(), _projectDir + QStringLiteral("/src/calc.c"));
    // Build is expected because the script does not insert the tested file. With insertTestedFile
    // set the same source gets NoBuild, as sourceNodesOfTheBoundaries checks.
    QCOMPARE(source->state(), QZStNode::Build);
    QVERIFY(!QFileInfo::exists(a.environmentFileName()));

    buildAndWait(_ut, 60000);
    const QString zrdPath = _ut->outFileName(QStringLiteral("ZRD"));
    QFile zrd(zrdPath);
    QVERIFY2(zrd.open(QIODevice::ReadOnly), qPrintable(_studio->consoleText()));
    QVERIFY2(zrd.readAll().contains("state=\"ok\" kind=\"unittest\""), qPrintable(_studio->consoleText()));
    // Closed so that the same object can be opened again on the next report; QFile refuses to open
    // while it is open.
    zrd.close();

    // The code under test changes: the same script now fails and names its test.
    const QString calc = _projectDir + QStringLiteral("/src/calc.c");
    QFile c(calc);
    QVERIFY(c.open(QIODevice::ReadOnly));
    QByteArray text = c.readAll();
    c.close();
    // calc_add(1, 2) now gives 4 while the script still expects 3, which is the pair looked for in
    // the report.
    text.replace("return a + b;", "return a + b + 1;");
    writeFile(calc, text);
    buildAndWait(_ut, 60000);
    QVERIFY(zrd.open(QIODevice::ReadOnly));
    const QByteArray report = zrd.readAll();
    QVERIFY2(report.contains("<ZROD:TEST name=\"calc_add.nominal\" state=\"failed\""), report.constData());
    QVERIFY(report.contains("expected=\"3\" obtained=\"4\""));
    // Later tests use the same source, so the changed line is turned back and the file written
    // again.
    text.replace("return a + b + 1;", "return a + b;");
    writeFile(calc, text);
}

void TestQZStStartUnitTesting::activeScriptQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("scripts");
    // Tells whether the second script ends up active. Replace and Cancel both leave one script, so
    // the count alone would not tell them apart.
    QTest::addColumn<bool>("newActive");
    QTest::newRow("replace") << "Replace" << 1 << true;
    QTest::newRow("add") << "Add" << 2 << true;
    QTest::newRow("cancel") << "Cancel" << 1 << false;
}

void TestQZStStartUnitTesting::activeScriptQuestion()
{
    QFETCH(QString, answer);
    QFETCH(int, scripts);
    QFETCH(bool, newActive);
    QZStStartUnitTesting first(calcAdd(), _ut, nullptr);
    // With this option the generator writes no expected values, as adaPackage checks; the nodes
    // tested here do not depend on them.
    first.unitAdditionalOptions = QStringLiteral("-no_probe");
    QVERIFY(first.generate(true));
    first.createNodes();
    QCOMPARE(scriptChildren(_ut).size(), 1);

    QZStStartUnitTesting second(calcAdd(), _ut, nullptr);
    second.unitAdditionalOptions = QStringLiteral("-no_probe");
    // The first script is on disk and holds the plain name, so the second activity starts with the
    // next free one.
    QVERIFY(second.scriptFile.value().endsWith(QStringLiteral("_1.zut")));
    QVERIFY(second.generate(true));
    {
        // Has to exist before createNodes, which does not return until its question is answered.
        // The block ends the helper's life right after, and answered() proves that the question
        // was asked at all.
        ModalAnswer reply(ModalAnswer::clickButtonText(answer));
        second.createNodes();
        QVERIFY(reply.answered());
    }
    const QList<QZStData*> children = scriptChildren(_ut);
    QCOMPARE(children.size(), scripts);
    auto* active = _ut->activeScript();
    QVERIFY(active);
    // Compares two truth values: after Cancel the active script must be the first one, so the
    // paths differ and newActive is false.
    QCOMPARE(active->absolutePath() == second.scriptFile.value(), newActive);
    // What the project file would hold: one script element per script child, no hidden one.
    const QString saved = _ut->toString();
    QCOMPARE(int(saved.count(QStringLiteral("<unittesting_script"))), scripts);
    // A refused script's file stays.
    QVERIFY(QFileInfo::exists(second.scriptFile.value()));
    QFile::remove(first.scriptFile.value());
    QFile::remove(second.scriptFile.value());
}

void TestQZStStartUnitTesting::failedRunsCreateNothing_data()
{
    QTest::addColumn<QJsonObject>("control");
    // A null string leaves the starting name alone, any other is assigned as it stands, and
    // "!unknown" changes the component instead of the name.
    QTest::addColumn<QString>("scriptFile");
    QTest::addColumn<QString>("stderrText");
    QTest::newRow("exit 1") << QJsonObject{{"exit", 1}} << QString() << QString();
    QTest::newRow("killed") << QJsonObject{{"signal", "TERM"}} << QString() << QString();
    QTest::newRow("default name") << QJsonObject() << "<default>" << "SCRIPTFILE is not named";
    QTest::newRow("empty name") << QJsonObject() << "" << "SCRIPTFILE is not defined";
    QTest::newRow("unknown unit") << QJsonObject() << "!unknown" << "no function calc_nothing in the file";
}

void TestQZStStartUnitTesting::failedRunsCreateNothing()
{
    QFETCH(QJsonObject, control);
    QFETCH(QString, scriptFile);
    QFETCH(QString, stderrText);
    QZStStartUnitTesting a(calcAdd(), _ut, nullptr);
    if (!control.isEmpty())
        writeControl({{a.name(), control}});
    // The marker is tested before isNull, otherwise it would itself be assigned as a script name.
    // isNull rather than isEmpty lets a row assign an empty name.
    if (scriptFile == QLatin1String("!unknown"))
        a.testedComponent = QStringLiteral("calc_nothing");
    else if (!scriptFile.isNull())
        a.scriptFile = scriptFile;
    // A log the script wrote before failing is not read.
    writeFile(a.logFilename(), "ZUT /nowhere/x.zut\n");
    QTextEdit output;
    a.outputWidget = &output;
    QVERIFY(!a.generate(true));
    QVERIFY(!a.generated);
    QStringList recorded;
    // The log written above names a script, so a list that is still empty shows that a failed
    // run's log is ignored.
    a.outFileNames(QStringLiteral("ZUT"), recorded);
    QVERIFY(recorded.isEmpty());
    if (!stderrText.isEmpty())
        QVERIFY2(_studio->consoleText().contains(stderrText), qPrintable(_studio->consoleText()));
    QVERIFY(!QFileInfo::exists(a.scriptFile.value()) || a.scriptFile.value().isEmpty());
    QVERIFY(!_ut->firstChild());
    // Removing the log is asked of clean here, not of the failed generate before it.
    a.clean();
    QVERIFY(!QFileInfo::exists(a.logFilename()));
}

void TestQZStStartUnitTesting::stoppedRunCreatesNothing()
{
    QZStStartUnitTesting a(calcAdd(), _ut, nullptr);
    writeControl({{a.name(), QJsonObject{{"sleep", 20}}}});
    // The timer fires while generate is still waiting, so generate has to keep the event loop
    // going. With the activity as context, the call is dropped if the activity is gone first.
    QTimer::singleShot(300, &a, [&a] { a.stop(); });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!a.generate(true));
    // The limit of 15 seconds lies below the sleep of 20 asked for above, so it is met only if
    // stop ended the run and not the sleep itself.
    QVERIFY(clock.elapsed() < 15000);
    QCOMPARE(a.executionResult(), 2);
    QStringList recorded;
    a.outFileNames(QStringLiteral("ZUT"), recorded);
    QVERIFY(recorded.isEmpty());
    QVERIFY(!_ut->firstChild());
    QVERIFY(!QFileInfo::exists(a.scriptFile.value()));
}

void TestQZStStartUnitTesting::cannotStartCreatesNothing()
{
    QZStStartUnitTesting a(calcAdd(), _ut, nullptr);
    // A directory where the variable file goes: nothing runs.
    QVERIFY(QDir().mkpath(a.environmentFileName()));
    QVERIFY(!a.generate(true));
    QVERIFY(_studio->console2Text().contains(QStringLiteral("Unable to open the file: ") + a.environmentFileName()));
    // The second half needs the path free again, because this time the variable file must be
    // written and only the command must fail.
    QVERIFY(QDir().rmdir(a.environmentFileName()));
    QVERIFY(!QFileInfo::exists(a.scriptFile.value()));

    // A Perl command that does not exist.
    const QStringList perl = _studio->perl;
    _studio->perl = QStringList{QStringLiteral("/nonexistent/perl")};
    // The result is kept and checked after the Perl command is restored. A failing QVERIFY returns
    // at once and would leave the shared studio with a command that cannot start.
    const bool generatedAnyway = a.generate(true);
    _studio->perl = perl;
    QVERIFY(!generatedAnyway);
    QVERIFY(_studio->consoleText().contains(QStringLiteral("/nonexistent/perl: unable to start the command")));
    a.clean();
    QVERIFY(!QFileInfo::exists(a.environmentFileName()));
}

void TestQZStStartUnitTesting::reenteredGenerateIsRefused()
{
    QZStStartUnitTesting a(calcAdd(), _ut, nullptr);
    a.unitAdditionalOptions = QStringLiteral("-no_probe");
    QTextEdit output;
    a.outputWidget = &output;
    QByteArray before;
    QByteArray after;
    // -1 means that the inner call has not been tried, 0 that it was refused, 1 that it was
    // accepted.
    int inner = -1;
    // The text changes when output of the running script arrives, so the slot calls generate from
    // within the outer generate.
    connect(&output, &QTextEdit::textChanged, this, [&] {
        // Only the first piece of output tries the inner call; later ones would overwrite the two
        // snapshots.
        if (inner != -1)
            return;
        QFile f(a.environmentFileName());
        if (f.open(QIODevice::ReadOnly))
            before = f.readAll();
        // Closed before the inner call so that the same object can read the file afresh
        // afterwards; closing a file that did not open does no harm.
        f.close();
        inner = a.generate(false) ? 1 : 0;
        if (f.open(QIODevice::ReadOnly))
            after = f.readAll();
    });
    const bool outer = a.generate(true);
    // Also proves that the slot ran, since inner would otherwise still be -1.
    QCOMPARE(inner, 0);
    QVERIFY(outer);
    // The refused call must not rewrite the variable file, which belongs to the run in progress.
    QCOMPARE(after, before);
    QStringList recorded;
    a.outFileNames(QStringLiteral("ZUT"), recorded);
    QCOMPARE(recorded.size(), 1);
    QFile::remove(recorded.value(0));
}

void TestQZStStartUnitTesting::directoryChangeDuringTheRunLosesNothing()
{
    QZStStartUnitTesting a(calcAdd(), _ut, nullptr);
    a.unitAdditionalOptions = QStringLiteral("-no_probe");
    QTextEdit output;
    a.outputWidget = &output;
    const QString start = QDir::currentPath();
    QTemporaryDir elsewhere;
    // Every output moves the process to another directory while the script runs, so relative names
    // would be resolved in the wrong place from then on.
    connect(&output, &QTextEdit::textChanged, this, [&] { QDir::setCurrent(elsewhere.path()); });
    const bool ok = a.generate(true);
    // Both names are asked for while the other directory is still current, which is when a name
    // worked out late would go wrong.
    const QString env = a.environmentFileName();
    const QString log = a.logFilename();
    // Put back before the checks, since a failing one returns at once, and the temporary directory
    // is removed at the end of the function.
    QDir::setCurrent(start);
    QVERIFY(ok);
    QStringList recorded;
    a.outFileNames(QStringLiteral("ZUT"), recorded);
    QCOMPARE(recorded, QStringList{a.scriptFile.value()});
    QVERIFY(env.startsWith(start + QLatin1Char('/')));
    QVERIFY(!QFileInfo::exists(env));
    QVERIFY(!QFileInfo::exists(log));
    QFile::remove(a.scriptFile.value());
}

void TestQZStStartUnitTesting::staleLogAndEarlierRunsAreForgotten()
{
    QZStStartUnitTesting a(calcAdd(), _ut, nullptr);
    writeFile(a.logFilename(), "ZUT /x/stale.zut\n");
    // The run succeeds but names no script, so a recorded name could come only from the stale log.
    writeControl({{a.name(), QJsonObject{{"exit", 0}}}});
    QVERIFY(a.generate(true));
    QStringList recorded;
    a.outFileNames(QStringLiteral("ZUT"), recorded);
    QVERIFY(recorded.isEmpty());
    // Without this the two runs below would be steered by the same entry, as they belong to the
    // same activity.
    QFile::remove(_projectDir + QStringLiteral("/standin-control.json"));

    // Generated twice under two names: Finish knows the last run only.
    a.unitAdditionalOptions = QStringLiteral("-no_probe");
    const QString t = a.scriptFile.value();
    QVERIFY(a.generate(true));
    // _nodes is the number of the current test node, so this name is as unique as the node's own
    // and differs from the first script's.
    a.scriptFile = _projectDir + QStringLiteral("/U%1.zut").arg(_nodes);
    QVERIFY(a.generate(true));
    a.createNodes();
    const QList<QZStData*> children = scriptChildren(_ut);
    // Both files exist, yet only the second gets a node: each run starts its record of names anew.
    QCOMPARE(children.size(), 1);
    QCOMPARE(static_cast<QZStNodeUnitTestingScript*>(children.first())->absolutePath(), a.scriptFile.value());
    QFile::remove(t);
    QFile::remove(a.scriptFile.value());
}

void TestQZStStartUnitTesting::sourceNodesOfTheBoundaries()
{
    // Existing children stay first; the sources follow them in order.
    auto* existing = new QZStNodeSource(_project->addFile(QStringLiteral("./src/calc.h")), _ut, nullptr);
    QZStStartUnitTesting a(calcAdd(), _ut, nullptr);
    a.insertTestedFile = true;
    a.integratedFiles = QStringList{_projectDir + QStringLiteral("/src/i.c")};
    a.simulatedFiles = QStringList{_projectDir + QStringLiteral("/src/s.c")};
    a.additionalFiles = QStringList{_projectDir + QStringLiteral("/src/x.c")};
    // No generate comes before, so there is no script to place and all children should be sources.
    // A child of another type would enter the list as null.
    a.createNodes();
    QList<QZStNodeSource*> sources;
    for (QZStData* d = _ut->firstChild(); d; d = d->nextSibling())
        sources << qobject_cast<QZStNodeSource*>(d);
    // The existing calc.h plus calc.c, i.c and x.c make four; s.c is the one left out.
    QCOMPARE(sources.size(), 4);
    QCOMPARE(sources.at(0), existing);
    QCOMPARE(sources.at(1)->absolutePath(), _projectDir + QStringLiteral("/src/calc.c"));
    QCOMPARE(sources.at(1)->state(), QZStNode::NoBuild);
    QCOMPARE(sources.at(2)->absolutePath(), _projectDir + QStringLiteral("/src/i.c"));
    QCOMPARE(sources.at(2)->mode(), QZStNodeSource::Integrated);
    // A C simulated file gets no node; an additional one is integrated.
    QCOMPARE(sources.at(3)->absolutePath(), _projectDir + QStringLiteral("/src/x.c"));
    QCOMPARE(sources.at(3)->mode(), QZStNodeSource::Integrated);
}

void TestQZStStartUnitTesting::adaPackage()
{
    QZStATag* package = account();
    QCOMPARE(package->language(), 4);
    QZStStartUnitTesting a(package, _ut, nullptr);
    // The unit's name stands in the place of the file; no component for Ada.
    QCOMPARE(a.testedFile.value(), QStringLiteral("Account"));
    QVERIFY(a.testedComponent.value().isEmpty());
    // Listed below among the additional files to show that the package's own body is told apart
    // from an unrelated one.
    const QString body = _projectDir + QStringLiteral("/src/account.adb");
    a.integratedFiles = QStringList{_projectDir + QStringLiteral("/src/i.adb")};
    a.simulatedFiles = QStringList{_projectDir + QStringLiteral("/src/s.adb")};
    a.additionalFiles = QStringList{body, _projectDir + QStringLiteral("/src/other.adb")};
    // The generator finds the declaration file by the unit's name.
    a.unitAdditionalOptions = QStringLiteral("-no_probe");
    QVERIFY2(a.generate(true), qPrintable(_studio->consoleText()));
    QFile zut(a.scriptFile.value());
    QVERIFY(zut.open(QIODevice::ReadOnly));
    const QByteArray text = zut.readAll();
    QVERIFY(text.contains("LANGUAGE ADA\nUSE Account\n"));
    QVERIFY(!text.contains("EXPECTED"));
    zut.close();
    // The script is deleted before the nodes are created, which is fine here because the loop
    // below collects source nodes only.
    zut.remove();
    a.createNodes();
    QList<QZStNodeSource*> sources;
    for (QZStData* d = _ut->firstChild(); d; d = d->nextSibling())
        if (auto* n = qobject_cast<QZStNodeSource*>(d))
            sources << n;
    QStringList paths;
    for (QZStNodeSource* n : sources)
        paths << QFileInfo(n->absolutePath()).fileName();
    // The package's file, the simulated and the integrated file, then the additional ones.
    QCOMPARE(paths, (QStringList{"account.ads", "s.adb", "i.adb", "account.adb", "other.adb"}));
    QCOMPARE(sources.at(2)->mode(), QZStNodeSource::Instrumented);
    // The body belongs to the package under test and is instrumented, although it was given as an
    // additional file; other.adb is merely integrated, like x.c in the C case.
    QCOMPARE(sources.at(3)->mode(), QZStNodeSource::Instrumented);
    QCOMPARE(sources.at(4)->mode(), QZStNodeSource::Integrated);
}

void TestQZStStartUnitTesting::adaPackageOfTheCheckedUnits_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("declaration") << "account.ads";
    QTest::newRow("body") << "account.adb";
}

// The wizard's Next makes one activity from the checked units of a file: the package checked
// there is the unit under test, not a subprogram to look for, so every subprogram is tested.
void TestQZStStartUnitTesting::adaPackageOfTheCheckedUnits()
{
    QFETCH(QString, file);
    // Declaration and body each have a tag named Account, so the search goes through the chosen
    // file and not by name alone, as account() does.
    QZStATag* package = nullptr;
    for (QZStFile* f : _files)
        if (QFileInfo(f->absolutePath()).fileName() == file)
            for (QZStATag* t : f->children())
                if (t->name() == QLatin1String("Account"))
                    package = t;
    QVERIFY(package);
    // The list constructor fills the services from its tags, as variableFile shows for C. A
    // package in the list has to become the tested unit instead, and leave the services empty.
    QZStStartUnitTesting a(QList<QZStATag*>{package}, _ut, nullptr);
    QCOMPARE(a.testedFile.value(), QStringLiteral("Account"));
    QVERIFY2(a.services.value().isEmpty(), qPrintable(a.services.value().join(',')));
    a.unitAdditionalOptions = QStringLiteral("-no_probe");
    QVERIFY2(a.generate(true), qPrintable(_studio->consoleText()));
    QFile zut(a.scriptFile.value());
    QVERIFY(zut.open(QIODevice::ReadOnly));
    const QByteArray text = zut.readAll();
    // The newline is part of the match, so a longer name that merely begins with one of these does
    // not count.
    for (const char* name : {"Deposit", "Withdraw", "Fee", "Is_Overdrawn", "Close"})
        QVERIFY2(text.contains(QByteArray("SERVICE ") + name + '\n'), name);
    zut.close();
    zut.remove();
}

// The package of examples/ada through the whole chain: generated with probed values, built by
// gnatmake with the target package's runtime, passed; then failed once the body changes.
void TestQZStStartUnitTesting::adaGeneratedTestBuildsPassesThenFails()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gnatmake")).isEmpty())
        QSKIP("gnatmake is not installed");
    QZStConfiguration* c = _project->currentConfiguration();
    // The other tests of this binary build C without a target package: the settings come back.
    struct Restore {
        QZStConfiguration* c;
        QMap<QString, QVariant> local;
        ~Restore()
        {
            // The target package goes first, while the settings it was initialized with are still
            // in place.
            QZStTargetPackage::terminate(nullptr, nullptr);
            for (auto it = local.cbegin(); it != local.cend(); ++it) {
                // An invalid value records that the property was not set locally. It is then unset
                // again rather than given a value.
                if (it.value().isValid())
                    c->setProperty(it.key(), it.value());
                else
                    c->unsetProperty(it.key());
            }
        }
    } restore{c, {}};
    for (const char* name : {"sourceLanguage", "targetPath", "targetPathAsRelative"}) {
        // The value is copied through the pointer now, before setProperty below changes the
        // property. A null pointer means there is no local value.
        const QVariant* v = c->localProperty(QLatin1String(name));
        restore.local.insert(QLatin1String(name), v ? *v : QVariant());
    }
    c->setProperty(QStringLiteral("sourceLanguage"), QStringLiteral("ADA"));
    c->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostAda"));
    c->setProperty(QStringLiteral("targetPathAsRelative"), false);
    // Comes after the three properties, which choose the package to load.
    QVERIFY(QZStTargetPackage::initialize(_studio.get(), nullptr));

    QZStStartUnitTesting a(account(), _ut, nullptr);
    QVERIFY2(a.generate(true), qPrintable(_studio->consoleText()));
    const QString zut = _projectDir + QStringLiteral("/tests/") + _ut->name() + QStringLiteral(".zut");
    QFile script(zut);
    QVERIFY(script.open(QIODevice::ReadOnly));
    const QByteArray text = script.readAll();
    // Deposit (1, 2) as the probe built by gnatmake found it.
    QVERIFY2(text.contains("VAR Gv_Result : Integer INIT 0 EXPECTED 3\n"), text.constData());
    QVERIFY(text.contains("EXPECTED FALSE\n"));
    a.createNodes();
    QZStData* first = _ut->firstChild();
    QVERIFY(first && first->inherits("QZStNodeUnitTestingScript"));
    QCOMPARE(static_cast<QZStNodeUnitTestingScript*>(first)->absolutePath(), zut);
    auto* source = qobject_cast<QZStNodeSource*>(first->nextSibling());
    QVERIFY(source);
    // The tested file is only the unit name Account, yet the node gets the path of the declaration
    // file.
    QCOMPARE(source->absolutePath(), _projectDir + QStringLiteral("/src/account.ads"));

    buildAndWait(_ut, 120000);
    QFile zrd(_ut->outFileName(QStringLiteral("ZRD")));
    QVERIFY2(zrd.open(QIODevice::ReadOnly), qPrintable(_studio->consoleText()));
    QVERIFY2(zrd.readAll().contains("state=\"ok\" kind=\"unittest\""), qPrintable(_studio->consoleText()));
    zrd.close();

    const QString body = _projectDir + QStringLiteral("/src/account.adb");
    QFile b(body);
    QVERIFY(b.open(QIODevice::ReadOnly));
    QByteArray code = b.readAll();
    b.close();
    // Withdraw (1, 2) gave 1 - 2 = -1 when it was probed and now gives 2 - 1 = 1, the pair looked
    // for in the report.
    code.replace("return Balance - Amount;", "return Amount - Balance;");
    writeFile(body, code);
    buildAndWait(_ut, 120000);
    QVERIFY(zrd.open(QIODevice::ReadOnly));
    const QByteArray report = zrd.readAll();
    QVERIFY2(report.contains("<ZROD:TEST name=\"Withdraw.nominal\" state=\"failed\""), report.constData());
    QVERIFY(report.contains("expected=\"-1\" obtained=\"1\""));
    // Only the changed subprogram may fail; Deposit shares the script and still passes.
    QVERIFY(report.contains("<ZROD:TEST name=\"Deposit.nominal\" state=\"ok\""));
    // Puts the shared body back, as the C test does with its source.
    code.replace("return Amount - Balance;", "return Balance - Amount;");
    writeFile(body, code);
}

void TestQZStStartUnitTesting::copyAndNoTestNode()
{
    QZStStartUnitTesting a(calcAdd(), _ut, nullptr);
    QZStStartUnitTesting b(tagNamed(QStringLiteral("calc_mul")), nullptr, nullptr);
    QCOMPARE(b.name(), QStringLiteral("start for "));
    // Differs from the value in a, so the last check can show that assignment leaves this flag
    // alone.
    b.generated = true;
    a.scriptFile = QStringLiteral("/x/y.zut");
    QZStAttribute<QStringList> inherited;
    inherited = QStringList{QStringLiteral("calc_mul")};
    // The services now take their value from another attribute, which lets the copy show whether
    // it keeps the link or only the value.
    QVERIFY(a.services.setLink(&inherited));
    // Assignment carries over the attributes with their values, set flags and links. The tag, the
    // test node and the generated flag stay those of the target.
    b = a;
    QCOMPARE(b.scriptFile.value(), QStringLiteral("/x/y.zut"));
    QVERIFY(b.scriptFile.isSet());
    // A starting value is copied as such: b now shows calc_add instead of its own calc_mul, but
    // still not as the user's choice.
    QVERIFY(!b.testedComponent.isSet());
    QCOMPARE(b.testedComponent.value(), QStringLiteral("calc_add"));
    QCOMPARE(b.services.link(), &inherited);
    QCOMPARE(b.services.value(), QStringList{QStringLiteral("calc_mul")});
    QCOMPARE(b.tag, tagNamed(QStringLiteral("calc_mul")));
    QVERIFY(!b.testNode);
    QVERIFY(b.generated);

    // Without a test node nothing generates and node creation only removes the files.
    QVERIFY(!b.generate(true));
    // Written by hand because the refused generate left no log that createNodes could remove.
    writeFile(b.logFilename(), "ZUT /x/y.zut\n");
    b.createNodes();
    QVERIFY(!QFileInfo::exists(b.logFilename()));
    // Cleaning once more, with the files already gone, has to be harmless.
    b.clean();
    QVERIFY(!QFileInfo::exists(b.logFilename()));
}

// Creates the application object, which the QTextEdit widgets need. The moc output is included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestQZStStartUnitTesting)
#include "tst_qzststartunittesting.moc"
