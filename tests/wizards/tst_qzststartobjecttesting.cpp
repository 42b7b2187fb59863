// The object-testing start activity over the real Counter class of the objects example: the
// variable file read back by Perl, a generation whose driver builds and gives a verdict (and fails
// once the code changes), the script, source and dependency nodes it places, and a refused run;
// over the Ring fixture (a private method, a const char *, an out-parameter, no const accessor, a
// member of a class defined in another source): a driver that runs as generated, with the probed
// checks, and a crash of one case that fails it alone.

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

// Each test builds its activity over a fresh node that init makes and cleanup deletes, while the
// project and its tagged sources stay open for the whole run. A test that edits a source therefore
// has to write the old text back, because later tests generate from the same file.
class TestQZStStartObjectTesting : public StartActivityTest
{
    Q_OBJECT
private slots:
    // Qt Test finds these four by name: the first two run once around the whole class, init and
    // cleanup around each test function and again around each data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void variableFile_data();
    void variableFile();
    void hostileTextReadsBackExactly();
    void generatedTestBuildsPassesThenFails();
    void refusedRunCreatesNothing();
    void classUsingAnotherRunsAsGenerated();

private:
    // A short or failed write gives a count other than text.size() and so returns false. Truncate
    // keeps no tail of a longer old text, and the file closes when f goes out of scope.
    static bool writeFile(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
    }
    // Replaces `from` by `to` in the file; returns the text it had, empty when it has no `from`.
    static QByteArray replaceInFile(const QString& path, const QByteArray& from, const QByteArray& to)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray text = f.readAll();
        f.close();
        // Every occurrence is replaced, in a copy, so `text` still holds the old content for the
        // caller to restore. The reading handle is closed by now because writeFile opens the same
        // path again.
        if (!text.contains(from) || !writeFile(path, QByteArray(text).replace(from, to)))
            return QByteArray();
        return text;
    }

    QZStFile* _header = nullptr;
    QZStFile* _source = nullptr;
    QZStNodeObjectTesting* _ot = nullptr;
};

void TestQZStStartObjectTesting::initTestCase()
{
    openExample("objects", QStringList{"counter.h", "counter.cpp"}, QStringLiteral("HostCpp"));
    // The positions follow the order of the names passed to openExample: 0 is counter.h, 1 is
    // counter.cpp. value() gives a null pointer for a missing entry instead of asserting.
    _header = _files.value(0);
    _source = _files.value(1);
    QVERIFY(tagNamed(QStringLiteral("Counter")));
    // The used class first: its header's pairing needs its source tagged.
    addFilesFrom(QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/wizards/fixtures/ring/"),
                 QStringList{"hashfn.h", "hashfn.cpp", "ring.h", "ring.cpp"});
    // A failed check in initTestCase makes Qt Test skip the test functions, so they can rely on
    // the Counter and Ring tags being there.
    QVERIFY(tagNamed(QStringLiteral("Ring")));
}

void TestQZStStartObjectTesting::cleanupTestCase()
{
    closeExample();
}

void TestQZStStartObjectTesting::init()
{
    // The counter gives every node its own name, and the generated files are named after the node
    // (O1 gives tests/O1.zod), so one test never reads the files of another.
    _ot = new QZStNodeObjectTesting(QStringLiteral("O%1").arg(++_nodes), _project, _project->last());
}

void TestQZStStartObjectTesting::cleanup()
{
    // Runs after a failed test too. The activities that point to this node are locals of the test
    // functions, so they are already gone when it is deleted.
    delete _ot;
    _ot = nullptr;
}

void TestQZStStartObjectTesting::variableFile_data()
{
    // The values of each row below must follow the order and types of these columns; QFETCH then
    // reads them by name.
    QTest::addColumn<QString>("tags");      // names of tags of counter.h; "file" for the file itself
    QTest::addColumn<bool>("typical");
    QTest::addColumn<int>("includeMode");
    QTest::addColumn<bool>("generateZoc");
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<int>("methods");
    QTest::addColumn<QString>("options");
    QTest::newRow("class") << "Counter" << true << 0 << true << QStringList{"Counter"} << 0 << " -include=relative ";
    // The only row that is not typical, so the only one where the integrated files must reach the
    // variable file. A method tag fills the methods and leaves the classes empty.
    QTest::newRow("method") << "increment" << false << 1 << true << QStringList() << 1 << " -include=absolute ";
    QTest::newRow("copy without zoc") << "Counter" << true << 2 << false << QStringList{"Counter"} << 0
                                      << " -include=copy -no_zoc ";
    // The comma selects the list constructor. The two tags are sorted by kind: Counter goes to the
    // classes, reset to the methods, one entry each.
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
    // Neither property is set, yet the file read back below carries the prefix "Test" and, outside
    // the list row, a full script path: value() gives a default while isSet() stays false.
    QVERIFY(!a->testClassPrefix.isSet() && !a->zodName.isSet());
    a->includeMode = includeMode;
    a->generateZoc = generateZoc;
    // Set in every row, so that the last check of this function shows the test mode, not an empty
    // list, deciding whether the entry is written.
    a->integratedFiles = QStringList{QStringLiteral("/p/lib")};
    // Perl itself evaluates the written file, so quoting is tested as the generator's language
    // sees it. Names starting with @ are arrays and are unpacked with perlList, the others are
    // scalars.
    const QJsonObject v = perlValues(writeEnv(*a, typical),
                                     {"@TESTEDFILENAMES", "@CLASSES", "@METHODS", "@INTEGRATEDFILENAMES", "OTDNAME",
                                      "OTCNAME", "TESTCLASSPREFIX", "@INSERTEDFILENAMES", "OPTIONS"});
    const QString header = _projectDir + QStringLiteral("/src/counter.h");
    QCOMPARE(perlList(v.value("@TESTEDFILENAMES")).value(0), header);
    QCOMPARE(perlList(v.value("@CLASSES")), classes);
    const QStringList m = perlList(v.value("@METHODS"));
    QCOMPARE(m.size(), methods);
    // An entry is the qualified name, a blank and the line of the tag. The list row is left out
    // because its method is reset, not increment.
    if (methods && !list)
        QCOMPARE(m.first(), QStringLiteral("Counter::increment %1").arg(tagNamed("increment")->line()));
    // Only the list constructor leaves the placeholder; one tag or a file yields a path under
    // tests/ named after the node.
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
        // The blank and number give the entry the same shape as a real one, a method name followed
        // by its line.
        a.methods = QStringList{text + QStringLiteral(" 3")};
        const QJsonObject v = perlValues(writeEnv(a, true), {"TESTCLASSPREFIX", "OPTIONS", "@CLASSES", "@METHODS"});
        QCOMPARE(v.value("TESTCLASSPREFIX").toString(), text);
        // The include option ends with a blank, so the additional text follows it directly and
        // must come back unchanged, backslash included.
        QCOMPARE(v.value("OPTIONS").toString(), QStringLiteral(" -include=relative ") + text);
        QCOMPARE(perlList(v.value("@CLASSES")), QStringList{text});
        QCOMPARE(perlList(v.value("@METHODS")), QStringList{text + QStringLiteral(" 3")});
    }
    // The marker would exist only if Perl had run the third text as code while reading one of the
    // four variables.
    QVERIFY(!QFileInfo::exists(marker));
}

void TestQZStStartObjectTesting::generatedTestBuildsPassesThenFails()
{
    QZStStartObjectTesting a(tagNamed(QStringLiteral("Counter")), _ot, nullptr);
    // The tag lies in the header alone; the source is added by the pairing of the two files,
    // header first.
    QCOMPARE(a.testedFiles.value(), (QStringList{_header->absolutePath(), _source->absolutePath()}));
    QTextEdit output;
    // Attached before generate so that a failure message can show what the generator printed.
    a.outputWidget = &output;
    QVERIFY2(a.generate(true), qPrintable(output.toPlainText() + _studio->consoleText()));
    a.createNodes();
    // The scripts first (each placed first: the contracts, then the driver), the source under
    // test (the header gets no node), then the declaration and stub files, not built.
    QStringList kinds;
    QStringList names;
    // The cast to a file reference is unchecked, so this walk holds only as long as every child
    // placed under the node refers to a file.
    for (QZStData* d = _ot->firstChild(); d; d = d->nextSibling()) {
        kinds << QString::fromLatin1(d->metaObject()->className());
        names << QFileInfo(static_cast<QZStNodeFileRef*>(d)->absolutePath()).fileName();
    }
    const QString base = _ot->name();
    QCOMPARE(names, (QStringList{base + ".zoc", base + ".zod", "counter.cpp", base + ".zdl", base + ".zsb"}));
    QCOMPARE(kinds.mid(0, 2), (QStringList{"QZStNodeTestScript", "QZStNodeTestScript"}));
    // Counted from the end: the last child is the .zsb file, the one before it the .zdl file, and
    // the one before that counter.cpp, the only one of these two checked that is to be built.
    auto* zdl = static_cast<QZStNode*>(_ot->last()->previousSibling());
    QCOMPARE(zdl->state(), QZStNode::NoBuild);
    QCOMPARE(static_cast<QZStNode*>(_ot->last()->previousSibling()->previousSibling())->state(), QZStNode::Build);
    QVERIFY(_project->rootFolder()->dependencyFolder()->childrenOfClass("QZStFile", true).size() >= 2);

    buildAndWait(_ot, 120000);
    // The same QFile is opened again after the second build, so it has to be closed in between:
    // open() fails on a file that is already open.
    QFile zrd(_ot->outFileName(QStringLiteral("ZRD")));
    QVERIFY2(zrd.open(QIODevice::ReadOnly), qPrintable(_studio->consoleText()));
    QVERIFY2(zrd.readAll().contains("state=\"ok\" kind=\"objecttest\""), qPrintable(_studio->consoleText()));
    zrd.close();

    // One increment now moves the value by two. The script is not generated again, so its checks
    // still hold the value probed from the old code and increment_1 has to fail.
    const QByteArray text = replaceInFile(_source->absolutePath(), "++_value;", "_value += 2;");
    QVERIFY(!text.isEmpty());
    buildAndWait(_ot, 120000);
    QVERIFY(zrd.open(QIODevice::ReadOnly));
    const QByteArray report = zrd.readAll();
    // Written back before the verdict is checked, since a failing QVERIFY2 leaves the function at
    // once and the changed source would remain for the following tests.
    QVERIFY(writeFile(_source->absolutePath(), text));
    QVERIFY2(report.contains("name=\"TestDriver.increment_1\" state=\"failed\""), report.constData());
}

void TestQZStStartObjectTesting::refusedRunCreatesNothing()
{
    // The list constructor leaves both names "<default>": the generator refuses them.
    QZStStartObjectTesting a(QList<QZStATag*>{tagNamed(QStringLiteral("Counter"))}, _ot, nullptr);
    QCOMPARE(a.zodName.value(), QStringLiteral("<default>"));
    QTextEdit output;
    a.outputWidget = &output;
    // The refusal has to show in three places: the console names the reason, no script is recorded
    // as an output file, and the node gets no child.
    QVERIFY(!a.generate(true));
    QVERIFY(_studio->consoleText().contains(QStringLiteral("OTDNAME is not named")));
    QStringList recorded;
    a.outFileNames(QStringLiteral("ZOD"), recorded);
    QVERIFY(recorded.isEmpty());
    QVERIFY(!_ot->firstChild());
}

void TestQZStStartObjectTesting::classUsingAnotherRunsAsGenerated()
{
    const QString src = _projectDir + QStringLiteral("/src/");
    QZStStartObjectTesting a(tagNamed(QStringLiteral("Ring")), _ot, nullptr);
    QCOMPARE(a.testedFiles.value(), (QStringList{src + "ring.h", src + "ring.cpp"}));
    // The object view's dependencies and pairing give the used class's source.
    QCOMPARE(a.usedFiles(), QStringList{src + "hashfn.cpp"});
    QCOMPARE(perlList(perlValues(writeEnv(a, true), {"@USEDFILENAMES"}).value("@USEDFILENAMES")),
             QStringList{src + "hashfn.cpp"});
    QTextEdit output;
    a.outputWidget = &output;
    QVERIFY2(a.generate(true), qPrintable(output.toPlainText() + _studio->consoleText()));
    a.createNodes();
    QStringList names;
    for (QZStData* d = _ot->firstChild(); d; d = d->nextSibling())
        names << QFileInfo(static_cast<QZStNodeFileRef*>(d)->absolutePath()).fileName();
    const QString base = _ot->name();
    QCOMPARE(names, (QStringList{base + ".zoc", base + ".zod", "ring.cpp", "hashfn.cpp", base + ".zdl", base + ".zsb"}));
    // The fourth child, hashfn.cpp. The comparison of the names just above makes sure that it
    // exists and that the order is right before the pointers are followed.
    auto* used = static_cast<QZStNodeSource*>(_ot->firstChild()->nextSibling()->nextSibling()->nextSibling());
    QCOMPARE(used->state(), QZStNode::Build);
    QCOMPARE(used->mode(), QZStNodeSource::Integrated);

    QFile zod(a.zodName.value());
    QVERIFY(zod.open(QIODevice::ReadOnly));
    const QByteArray script = zod.readAll();
    zod.close();
    // Only public methods, arguments they can run with, the probe's values as checks.
    QVERIFY2(!script.contains("drop") && !script.contains("nullptr"), script.constData());
    // Each text spans several lines, so the order of the statements and their indentation are
    // checked as well. In the second one the out-parameter is the address of a variable declared
    // as int gv_a0{}, thus starting at 0, instead of a null pointer.
    for (const char* expected :
         {"CALL gv_result = obj.Put(\"abc\")\n    CHECK gv_result == 3\n    CHECK obj.Available() == 5\n",
          "DO int gv_a0{};\n    OBJECT obj : Ring\n    CALL gv_result = obj.Peek(&gv_a0)\n    CHECK gv_result == 0\n",
          "CALL gv_result = obj.Digest()\n    CHECK gv_result == 122\n    CHECK obj.Available() == 7\n"})
        QVERIFY2(script.contains(expected), script.constData());
    QFile zsb(QFileInfo(a.zodName.value()).path() + QLatin1Char('/') + base + QStringLiteral(".zsb"));
    QVERIFY(zsb.open(QIODevice::ReadOnly));
    // The real hashfn.cpp is built into the test, so the stub file must not mention HashFn.
    QVERIFY(!zsb.readAll().contains("HashFn"));
    zsb.close();

    buildAndWait(_ot, 120000);
    QFile zrd(_ot->outFileName(QStringLiteral("ZRD")));
    QVERIFY2(zrd.open(QIODevice::ReadOnly), qPrintable(_studio->consoleText()));
    QVERIFY2(zrd.readAll().contains("state=\"ok\" kind=\"objecttest\""), qPrintable(_studio->consoleText() + script));
    zrd.close();

    // A case that crashes in the final run fails alone: the cases after it still pass.
    const QByteArray text = replaceInFile(src + QStringLiteral("ring.cpp"), "    int k = 0;\n",
                                          "    int k = 0;\n    if (*text == 'a')\n        *static_cast<volatile int*>(nullptr) = 1;\n");
    QVERIFY(!text.isEmpty());
    buildAndWait(_ot, 120000);
    QVERIFY(zrd.open(QIODevice::ReadOnly));
    const QByteArray report = zrd.readAll();
    zrd.close();
    QVERIFY(writeFile(src + QStringLiteral("ring.cpp"), text));
    // Signal 11 is the segmentation fault on Linux. The reason has to be reported for this one
    // case, and the result of the whole test still has to be failed.
    QVERIFY2(report.contains("name=\"TestDriver.Put_1\" state=\"failed\" reason=\"signal 11\""), report.constData());
    for (const char* next : {"Peek_1", "Available_1", "Digest_1"})
        QVERIFY2(report.contains("name=\"TestDriver." + QByteArray(next) + "\" state=\"ok\""), report.constData());
    QVERIFY(report.contains("state=\"failed\" kind=\"objecttest\""));
}

// The macro supplies main() with the application object that the QTextEdit in these tests needs.
// The .moc file is included afterwards because the Q_OBJECT class is defined in this source and
// not in a header.
QTEST_MAIN(TestQZStStartObjectTesting)
#include "tst_qzststartobjecttesting.moc"
