// The object-testing start activity over the real Counter class of the objects example: the
// variable file read back by Perl, a generation whose driver builds and gives a verdict (and fails
// once the code changes), the script, source and dependency nodes it places, and a refused run.

#include "startactivitytest.h"
#include "qzstatag.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstnodesource.h"
#include "qzstnodeobjecttesting.h"
#include "qzstnodetestscript.h"
#include "qzstnodefileref.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzststartobjecttesting.h"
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
#include <QTextEdit>
#include <QTextStream>
#include <QtTest>

class TestQZStStartObjectTesting : public StartActivityTest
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
    void generatedTestBuildsPassesThenFails();
    void refusedRunCreatesNothing();

private:

    QZStFile* _header = nullptr;
    QZStFile* _source = nullptr;
    QZStNodeObjectTesting* _ot = nullptr;
};

void TestQZStStartObjectTesting::initTestCase()
{
    openExample("objects", QStringList{"counter.h", "counter.cpp"}, QStringLiteral("HostCpp"));
    _header = _files.value(0);
    _source = _files.value(1);
    QVERIFY(tagNamed(QStringLiteral("Counter")));
}

void TestQZStStartObjectTesting::cleanupTestCase()
{
    closeExample();
}

void TestQZStStartObjectTesting::init()
{
    _ot = new QZStNodeObjectTesting(QStringLiteral("O%1").arg(++_nodes), _project, _project->last());
}

void TestQZStStartObjectTesting::cleanup()
{
    delete _ot;
    _ot = nullptr;
}

void TestQZStStartObjectTesting::variableFile_data()
{
    QTest::addColumn<QString>("tags");      // names of tags of counter.h; "file" for the file itself
    QTest::addColumn<bool>("typical");
    QTest::addColumn<int>("includeMode");
    QTest::addColumn<bool>("generateZoc");
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<int>("methods");
    QTest::addColumn<QString>("options");
    QTest::newRow("class") << "Counter" << true << 0 << true << QStringList{"Counter"} << 0 << " -include=relative ";
    QTest::newRow("method") << "increment" << false << 1 << true << QStringList() << 1 << " -include=absolute ";
    QTest::newRow("copy without zoc") << "Counter" << true << 2 << false << QStringList{"Counter"} << 0
                                      << " -include=copy -no_zoc ";
    QTest::newRow("list") << "Counter,reset" << true << 0 << true << QStringList{"Counter"} << 1 << " -include=relative ";
    QTest::newRow("file") << "file" << true << 0 << true << QStringList() << 0 << " -include=relative ";
}

void TestQZStStartObjectTesting::variableFile()
{
    QFETCH(QString, tags);
    QFETCH(bool, typical);
    QFETCH(int, includeMode);
    QFETCH(bool, generateZoc);
    QFETCH(QStringList, classes);
    QFETCH(int, methods);
    QFETCH(QString, options);
    std::unique_ptr<QZStStartObjectTesting> a;
    const bool list = tags.contains(QLatin1Char(','));
    if (tags == QLatin1String("file")) {
        a = std::make_unique<QZStStartObjectTesting>(_header, _ot, nullptr);
    } else if (list) {
        QList<QZStATag*> chosen;
        for (const QString& n : tags.split(QLatin1Char(',')))
            chosen << tagNamed(n);
        a = std::make_unique<QZStStartObjectTesting>(chosen, _ot, nullptr);
    } else {
        QVERIFY(tagNamed(tags));
        a = std::make_unique<QZStStartObjectTesting>(tagNamed(tags), _ot, nullptr);
    }
    QVERIFY(!a->testClassPrefix.isSet() && !a->zodName.isSet());
    a->includeMode = includeMode;
    a->generateZoc = generateZoc;
    a->integratedFiles = QStringList{QStringLiteral("/p/lib")};
    const QJsonObject v = perlValues(writeEnv(*a, typical),
                                     {"@TESTEDFILENAMES", "@CLASSES", "@METHODS", "@INTEGRATEDFILENAMES", "OTDNAME",
                                      "OTCNAME", "TESTCLASSPREFIX", "@INSERTEDFILENAMES", "OPTIONS"});
    const QString header = _projectDir + QStringLiteral("/src/counter.h");
    QCOMPARE(perlList(v.value("@TESTEDFILENAMES")).value(0), header);
    QCOMPARE(perlList(v.value("@CLASSES")), classes);
    const QStringList m = perlList(v.value("@METHODS"));
    QCOMPARE(m.size(), methods);
    if (methods && !list)
        QCOMPARE(m.first(), QStringLiteral("Counter::increment %1").arg(tagNamed("increment")->line()));
    QCOMPARE(v.value("OTDNAME").toString(),
             list ? QStringLiteral("<default>") : _projectDir + QStringLiteral("/tests/") + _ot->name() + QStringLiteral(".zod"));
    QCOMPARE(v.value("OTCNAME").toString(),
             list ? QStringLiteral("<default>") : _projectDir + QStringLiteral("/tests/") + _ot->name() + QStringLiteral(".zoc"));
    QCOMPARE(v.value("TESTCLASSPREFIX").toString(), QStringLiteral("Test"));
    QCOMPARE(v.value("OPTIONS").toString(), options);
    QCOMPARE(v.value("@INTEGRATEDFILENAMES").isNull(), typical);
}

void TestQZStStartObjectTesting::hostileTextReadsBackExactly()
{
    QZStStartObjectTesting a(tagNamed(QStringLiteral("Counter")), _ot, nullptr);
    const QString marker = _projectDir + QStringLiteral("/ran");
    for (const QString& text : {QStringLiteral("a\\"), QStringLiteral("a\\'b"),
                                QStringLiteral("';system(\"touch ") + marker + QStringLiteral("\");#")}) {
        a.testClassPrefix = text;
        a.objectAdditionalOptions = text;
        a.classes = QStringList{text};
        a.methods = QStringList{text + QStringLiteral(" 3")};
        const QJsonObject v = perlValues(writeEnv(a, true), {"TESTCLASSPREFIX", "OPTIONS", "@CLASSES", "@METHODS"});
        QCOMPARE(v.value("TESTCLASSPREFIX").toString(), text);
        QCOMPARE(v.value("OPTIONS").toString(), QStringLiteral(" -include=relative ") + text);
        QCOMPARE(perlList(v.value("@CLASSES")), QStringList{text});
        QCOMPARE(perlList(v.value("@METHODS")), QStringList{text + QStringLiteral(" 3")});
    }
    QVERIFY(!QFileInfo::exists(marker));
}

void TestQZStStartObjectTesting::generatedTestBuildsPassesThenFails()
{
    QZStStartObjectTesting a(tagNamed(QStringLiteral("Counter")), _ot, nullptr);
    QCOMPARE(a.testedFiles.value(), (QStringList{_header->absolutePath(), _source->absolutePath()}));
    QTextEdit output;
    a.outputWidget = &output;
    QVERIFY2(a.generate(true), qPrintable(output.toPlainText() + _studio->consoleText()));
    a.createNodes();
    // The scripts first (each placed first: the contracts, then the driver), the source under
    // test (the header gets no node), then the declaration and stub files, not built.
    QStringList kinds;
    QStringList names;
    for (QZStData* d = _ot->firstChild(); d; d = d->nextSibling()) {
        kinds << QString::fromLatin1(d->metaObject()->className());
        names << QFileInfo(static_cast<QZStNodeFileRef*>(d)->absolutePath()).fileName();
    }
    const QString base = _ot->name();
    QCOMPARE(names, (QStringList{base + ".zoc", base + ".zod", "counter.cpp", base + ".zdl", base + ".zsb"}));
    QCOMPARE(kinds.mid(0, 2), (QStringList{"QZStNodeTestScript", "QZStNodeTestScript"}));
    auto* zdl = static_cast<QZStNode*>(_ot->last()->previousSibling());
    QCOMPARE(zdl->state(), QZStNode::NoBuild);
    QCOMPARE(static_cast<QZStNode*>(_ot->last()->previousSibling()->previousSibling())->state(), QZStNode::Build);
    QVERIFY(_project->rootFolder()->dependencyFolder()->childrenOfClass("QZStFile", true).size() >= 2);

    buildAndWait(_ot, 120000);
    QFile zrd(_ot->outFileName(QStringLiteral("ZRD")));
    QVERIFY2(zrd.open(QIODevice::ReadOnly), qPrintable(_studio->consoleText()));
    QVERIFY2(zrd.readAll().contains("state=\"ok\" kind=\"objecttest\""), qPrintable(_studio->consoleText()));
    zrd.close();

    const QString cpp = _source->absolutePath();
    QFile c(cpp);
    QVERIFY(c.open(QIODevice::ReadOnly));
    const QByteArray text = c.readAll();
    c.close();
    QByteArray changed = text;
    changed.replace("++_value;", "_value += 2;");
    QVERIFY(c.open(QIODevice::WriteOnly | QIODevice::Truncate));
    c.write(changed);
    c.close();
    buildAndWait(_ot, 120000);
    QVERIFY(zrd.open(QIODevice::ReadOnly));
    const QByteArray report = zrd.readAll();
    QVERIFY2(report.contains("name=\"TestDriver.increment_1\" state=\"failed\""), report.constData());
    QVERIFY(c.open(QIODevice::WriteOnly | QIODevice::Truncate));
    c.write(text);
}

void TestQZStStartObjectTesting::refusedRunCreatesNothing()
{
    // The list constructor leaves both names "<default>": the generator refuses them.
    QZStStartObjectTesting a(QList<QZStATag*>{tagNamed(QStringLiteral("Counter"))}, _ot, nullptr);
    QCOMPARE(a.zodName.value(), QStringLiteral("<default>"));
    QTextEdit output;
    a.outputWidget = &output;
    QVERIFY(!a.generate(true));
    QVERIFY(_studio->consoleText().contains(QStringLiteral("OTDNAME is not named")));
    QStringList recorded;
    a.outFileNames(QStringLiteral("ZOD"), recorded);
    QVERIFY(recorded.isEmpty());
    QVERIFY(!_ot->firstChild());
}

QTEST_MAIN(TestQZStStartObjectTesting)
#include "tst_qzststartobjecttesting.moc"
