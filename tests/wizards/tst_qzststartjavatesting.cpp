// The Java-testing start activity over the real Calc class of the java example: the variable
// file read back by Perl, the framework choices, a generation whose driver and test classes build
// and give a verdict (and fail once the code changes), the nodes and configuration it sets, and
// the "calcmet" preference given back.

#include "startactivitytest.h"
#include "qzstatag.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodejavatesting.h"
#include "qzstnodefileref.h"
#include "qzstnodejavatestingscript.h"
#include "qzstnodesource.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzstprojectprefgeneral.h"
#include "qzststartjavatesting.h"
#include "qzsttargetpackage.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTextStream>
#include <QtTest>

// Works on the real java example and real tools: Perl reads the variable file and javac builds the
// generated test. The project, the tag lookup and the build helpers come from the base class; this
// class adds one Java-testing node for each run of a test.
class TestQZStStartJavaTesting : public StartActivityTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void variableFile_data();
    void variableFile();
    void frameworkFollowsTheRestriction();
    void generatedTestBuildsPassesThenFails();

private:

    // Points to the first file opened from the example and is valid until closeExample().
    QZStFile* _calc = nullptr;
    QZStNodeJavaTesting* _jt = nullptr;
};

void TestQZStStartJavaTesting::initTestCase()
{
    openExample("java", QStringList{"Calc.java"}, QStringLiteral("HostJava"), QStringLiteral("JAVA"));
    _calc = _files.value(0);
    // The tests look up these tags by name and use the result directly, so a source that was not
    // analysed has to stop the run here.
    QVERIFY(tagNamed(QStringLiteral("Calc")) && tagNamed(QStringLiteral("add")));
}

void TestQZStStartJavaTesting::cleanupTestCase()
{
    closeExample();
}

void TestQZStStartJavaTesting::init()
{
    // Qt Test calls init() and cleanup() around each data row, too. The counter gives each node a
    // new name, so output files named after a node do not collide with those of an earlier row.
    _jt = new QZStNodeJavaTesting(QStringLiteral("J%1").arg(++_nodes), _project, _project->last());
}

void TestQZStStartJavaTesting::cleanup()
{
    delete _jt;
    _jt = nullptr;
}

void TestQZStStartJavaTesting::variableFile_data()
{
    QTest::addColumn<QString>("tags");
    QTest::addColumn<bool>("typical");
    QTest::addColumn<int>("framework");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("methods");
    QTest::addColumn<QString>("options");
    // The options are built in order: " -typical" if chosen, then the framework, with 1 giving "
    // -j2se" and 0 giving " -j2me". A class tag leaves the method list empty, hence 0.
    QTest::newRow("class, typical") << "Calc" << true << 1 << "Driver" << 0 << " -typical -j2se";
    // The text ends in a backslash, which in a Perl single-quoted string would swallow the closing
    // quote if it were written as it stands.
    QTest::newRow("method, expert j2me") << "add" << false << 0 << "a\\" << 1 << " -j2me";
    // A backslash followed by a quote needs both characters escaped; escaping the quote alone
    // would end the string early.
    QTest::newRow("two of one file, midlet") << "add,mul" << false << 2 << "a\\'b" << 2 << " -midlet";
    // 7 is no listed framework and falls to the same branch as 2. The text closes a Perl string
    // and runs a command if it is not escaped, which would leave a file named "ran" behind.
    QTest::newRow("other value is midlet") << "Calc" << true << 7 << "';system(\"touch ran\");#" << 0
                                           << " -typical -midlet";
}

void TestQZStStartJavaTesting::variableFile()
{
    QFETCH(QString, tags);
    QFETCH(bool, typical);
    QFETCH(int, framework);
    QFETCH(QString, text);
    QFETCH(int, methods);
    QFETCH(QString, options);
    std::unique_ptr<QZStStartJavaTesting> a;
    // A comma selects the constructor that takes a list of tags; a single name goes to the one
    // that takes one tag.
    if (tags.contains(QLatin1Char(','))) {
        QList<QZStATag*> chosen;
        for (const QString& n : tags.split(QLatin1Char(',')))
            chosen << tagNamed(n);
        a = std::make_unique<QZStStartJavaTesting>(chosen, _jt, nullptr);
    } else {
        a = std::make_unique<QZStStartJavaTesting>(tagNamed(tags), _jt, nullptr);
    }
    QCOMPARE(a->testDriverName.value(), QStringLiteral("TestDriver"));
    QVERIFY(!a->testDriverName.isSet());
    a->testingFramework = framework;
    // The same text goes into two variables, so the quoting is checked for both the driver name
    // and the prefix.
    a->testDriverName = text;
    a->javaClassPrefix = text;
    a->outputDirectory = _projectDir + QStringLiteral("/test");
    a->simulatedFiles = QStringList{QStringLiteral("c:\\s\\S.java")};
    // Perl itself evaluates the written file and its values come back as JSON, so the test
    // compares what a script would see and not how the file is spelled.
    const QJsonObject v = perlValues(writeEnv(*a, typical), {"@COMPONENTS", "@METHODS", "@SIMULATEDFILES", "TESTDRIVERNAME",
                                                             "@INSERTEDFILENAMES", "ODIR", "JPREFIX", "OPTIONS"});
    // Two methods of the same file still give one component: the file is listed once however many
    // tags were chosen from it.
    QCOMPARE(perlList(v.value("@COMPONENTS")), QStringList{_calc->absolutePath()});
    const QStringList m = perlList(v.value("@METHODS"));
    QCOMPARE(m.size(), methods);
    // A method entry ends with the name and its line, and the first one chosen comes first.
    if (methods)
        QVERIFY(m.first().endsWith(QStringLiteral("add %1").arg(tagNamed("add")->line())));
    QCOMPARE(v.value("TESTDRIVERNAME").toString(), text);
    QCOMPARE(v.value("JPREFIX").toString(), text);
    QCOMPARE(v.value("ODIR").toString(), _projectDir + QStringLiteral("/test"));
    QCOMPARE(v.value("OPTIONS").toString(), options);
    // Typical mode leaves the simulated files out even though they are set on the activity. In Qt
    // isNull() is false for a key that is missing, so the variable has to come back as an explicit
    // null.
    if (typical)
        QVERIFY(v.value("@SIMULATEDFILES").isNull());
    else
        QCOMPARE(perlList(v.value("@SIMULATEDFILES")), QStringList{QStringLiteral("c:\\s\\S.java")});
    // Checked in the working directory and in the project directory, the two places where the
    // command could have left its file.
    QVERIFY(!QFileInfo::exists(QStringLiteral("ran")) && !QFileInfo::exists(_projectDir + QStringLiteral("/ran")));
}

void TestQZStStartJavaTesting::frameworkFollowsTheRestriction()
{
    QZStStartJavaTesting a(tagNamed(QStringLiteral("Calc")), _jt, nullptr);
    QCOMPARE(a.testingFramework.value(), 1);
    a.setj2meRestriction(true);
    QCOMPARE(a.testingFramework.value(), 0);
    QVERIFY(a.j2meRestriction.value());
    QVERIFY(!a.testingFramework.isSet() && !a.j2meRestriction.isSet());
    // Lifting the restriction brings the default back to 1. The default follows the restriction
    // both ways, as long as no framework has been chosen.
    a.setj2meRestriction(false);
    QCOMPARE(a.testingFramework.value(), 1);
}

void TestQZStStartJavaTesting::generatedTestBuildsPassesThenFails()
{
    if (QStandardPaths::findExecutable(QStringLiteral("javac")).isEmpty())
        QSKIP("javac is not installed");
    QZStProjectPrefGeneral* general = QZStData::preferences()->generalPage();
    QVERIFY(general);
    // Switched on first, so that the check after createNodes() would notice if the activity had
    // left it off.
    general->setCalcmet(true);
    QZStConfiguration* c = _jt->currentConfiguration();
    // An entry that is there beforehand, to see that node creation keeps it and puts its own
    // entries in front.
    c->setProperty(QStringLiteral("javaClasspath"), QVariant(QStringList{QStringLiteral("lib.jar")}));

    QZStStartJavaTesting a(tagNamed(QStringLiteral("Calc")), _jt, nullptr);
    a.outputDirectory = _projectDir + QStringLiteral("/test");
    QTextEdit output;
    // Collects the messages of the generation, which go into the failure text together with the
    // console.
    a.outputWidget = &output;
    QVERIFY2(a.generate(true), qPrintable(output.toPlainText() + _studio->consoleText()));
    a.createNodes();
    QVERIFY(general->calcmet());
    QStringList names;
    QList<QZStNode*> nodes;
    // The cast relies on the children of a freshly filled node being file references, in the order
    // in which they were created.
    for (QZStData* d = _jt->firstChild(); d; d = d->nextSibling()) {
        names << QFileInfo(static_cast<QZStNodeFileRef*>(d)->absolutePath()).fileName();
        nodes << static_cast<QZStNode*>(d);
    }
    QCOMPARE(names, (QStringList{"TestDriver.java", "TestCalc.java", "Calc.java"}));
    QVERIFY(nodes.at(0)->inherits("QZStNodeJavaTestingScript") && nodes.at(1)->inherits("QZStNodeJavaTestingScript"));
    // Of the three children the driver alone is built. The test class and the tested class reach
    // the compiler through the class path.
    QCOMPARE(nodes.at(0)->state(), QZStNode::Build);
    QCOMPARE(nodes.at(1)->state(), QZStNode::NoBuild);
    QCOMPARE(nodes.at(2)->state(), QZStNode::NoBuild);
    QVERIFY(static_cast<QZStNodeFileRef*>(nodes.at(0))->file()->qualifier() & 0x10000);
    QCOMPARE(c->property(QStringLiteral("javaMainClass")).toString(), QStringLiteral("TestDriver"));
    const QStringList classpath = c->property(QStringLiteral("javaClasspath")).toStringList();
    // Three entries: the output directory, the folder of Calc.java written relative to the node's
    // directory, and the earlier "lib.jar" at the end. The relative one is made absolute below
    // before it is compared.
    QCOMPARE(classpath.size(), 3);
    QCOMPARE(classpath.at(2), QStringLiteral("lib.jar"));
    QVERIFY2(classpath.at(0).endsWith(QStringLiteral("test")), qPrintable(classpath.join(',')));
    QCOMPARE(QDir::cleanPath(QDir(_jt->directory()).absoluteFilePath(classpath.at(1))), QFileInfo(_calc->absolutePath()).absolutePath());

    // The tested class, a child the node does not build, is compiled with the driver and its
    // test class through the class path: the node builds alone, with no classes made before.
    const QString classes = QFileInfo(_jt->outFileName(QStringLiteral("ZRD"))).absolutePath() + QStringLiteral("/classes");
    // A class file left from before would let the build pass without compiling Calc.java, and the
    // test would prove nothing.
    QVERIFY(!QFileInfo::exists(classes + QStringLiteral("/Calc.class")));
    buildAndWait(_jt, 120000);
    QFile zrd(_jt->outFileName(QStringLiteral("ZRD")));
    QVERIFY2(zrd.open(QIODevice::ReadOnly), qPrintable(_studio->consoleText()));
    const QByteArray ok = zrd.readAll();
    QVERIFY2(ok.contains("state=\"ok\" kind=\"javatest\""), qPrintable(_studio->consoleText() + ok));
    zrd.close();

    QFile java(_calc->absolutePath());
    QVERIFY(java.open(QIODevice::ReadOnly));
    const QByteArray text = java.readAll();
    java.close();
    QByteArray changed = text;
    // Turns the sum in add() into a difference. If the source did not contain this text nothing
    // would change, and the check for a failed verdict below would show it.
    changed.replace("a + b;", "a - b;");
    // A changed tested source, still a child the node does not build, is compiled again through
    // the class path: the verdict is that of the changed class, naming the test.
    QVERIFY(java.open(QIODevice::WriteOnly | QIODevice::Truncate));
    java.write(changed);
    java.close();
    buildAndWait(_jt, 120000);
    QVERIFY(zrd.open(QIODevice::ReadOnly));
    const QByteArray report = zrd.readAll();
    zrd.close();
    QCOMPARE(nodes.at(2)->state(), QZStNode::NoBuild);
    QVERIFY2(report.contains("state=\"failed\" kind=\"javatest\""), qPrintable(_studio->consoleText() + report));
    // The quote after testAdd closes the name in the report, so a longer name that merely starts
    // the same way does not match.
    QVERIFY2(report.contains("TestCalc_testAdd\" state=\"failed\""), report.constData());
    // Puts the kept text back, so the example source is as it was before the change.
    QVERIFY(java.open(QIODevice::WriteOnly | QIODevice::Truncate));
    java.write(text);
    java.close();

    // Node creation again puts the output directory in front once more; the tested sources'
    // folder is there already.
    a.createNodes();
    // Three entries become four: the output directory is added a second time, the source folder is
    // not.
    QCOMPARE(c->property(QStringLiteral("javaClasspath")).toStringList().size(), 4);
}

QTEST_MAIN(TestQZStStartJavaTesting)
#include "tst_qzststartjavatesting.moc"
