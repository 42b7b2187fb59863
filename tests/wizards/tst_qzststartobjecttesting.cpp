// The object-testing start activity over the real Counter class of the objects example: the
// variable file read back by Perl, a generation whose driver builds and gives a verdict (and fails
// once the code changes), the script, source and dependency nodes it places, and a refused run.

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

namespace {

QJsonObject perlValues(const QString& file, const QStringList& names)
{
    const QString program = QStringLiteral(
        "use strict; use JSON::PP; my $f = shift; my $r = do $f; die \"load: $@\" if $@; die 'not true' unless $r;"
        "my %o; for my $n (@ARGV) { no strict 'refs';"
        "  if ($n =~ s/^\\@//) { $o{\"\\@$n\"} = exists $main::{$n} && *{\"main::$n\"}{ARRAY} ? [@{\"main::$n\"}] : undef }"
        "  else { $o{$n} = ${\"main::$n\"} } }"
        "print JSON::PP->new->canonical->encode(\\%o);");
    QProcess perl;
    perl.start(QStringLiteral("perl"), QStringList{QStringLiteral("-e"), program, file} + names);
    perl.waitForFinished(20000);
    return QJsonDocument::fromJson(perl.readAllStandardOutput()).object();
}

QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& item : v.toArray())
        out << item.toString();
    return out;
}

} // namespace

class TestQZStStartObjectTesting : public StandInProjectTest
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
    QZStATag* tagNamed(const QString& name) const;
    QString writeEnv(QZStStartObjectTesting& a, bool typical);

    QZStFile* _header = nullptr;
    QZStFile* _source = nullptr;
    QZStNodeObjectTesting* _ot = nullptr;
    int _nodes = 0;
};

void TestQZStStartObjectTesting::initTestCase()
{
    openProject(QStringLiteral("proj"));
    QZStConfiguration* c = _project->currentConfiguration();
    c->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
    c->setProperty(QStringLiteral("binaryExt"), QString());
    c->setProperty(QStringLiteral("executionFlag"), 0x3F);
    c->setProperty(QStringLiteral("ge_incdir"), QStringList{QStringLiteral("src")});
    c->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostCpp"));
    c->setProperty(QStringLiteral("targetPathAsRelative"), false);
    QVERIFY(QZStTargetPackage::initialize(_studio.get(), nullptr));
    const QString examples = QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/../examples/objects/src/");
    QVERIFY(QDir().mkpath(_projectDir + QStringLiteral("/src")));
    for (const char* name : {"counter.h", "counter.cpp"})
        QVERIFY(QFile::copy(examples + QLatin1String(name), _projectDir + QStringLiteral("/src/") + QLatin1String(name)));
    _source = _project->addFile(QStringLiteral("./src/counter.cpp"));
    _header = _project->addFile(QStringLiteral("./src/counter.h"));
    for (QZStFile* f : {_header, _source}) {
        QSignalSpy done(f, &QZStFile::taggingTerminated);
        f->taggingInformation();
        QVERIFY(done.count() == 1 || done.wait(60000));
    }
    QVERIFY2(tagNamed(QStringLiteral("Counter")), qPrintable(_studio->console2Text()));
}

void TestQZStStartObjectTesting::cleanupTestCase()
{
    QZStTargetPackage::terminate(nullptr, nullptr);
    closeProject();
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

QZStATag* TestQZStStartObjectTesting::tagNamed(const QString& name) const
{
    for (QZStATag* t : _header->children())
        if (t->name() == name)
            return t;
    return nullptr;
}

QString TestQZStStartObjectTesting::writeEnv(QZStStartObjectTesting& a, bool typical)
{
    const QString path = _projectDir + QStringLiteral("/vars-%1.pl").arg(_nodes);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    QTextStream s(&f);
    a.startGenerateEnv(s, typical);
    s << "1;\n";
    return path;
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
    QCOMPARE(strings(v.value("@TESTEDFILENAMES")).value(0), header);
    QCOMPARE(strings(v.value("@CLASSES")), classes);
    const QStringList m = strings(v.value("@METHODS"));
    QCOMPARE(m.size(), methods);
    if (methods && !list)
        QCOMPARE(m.first(), QStringLiteral("Counter::increment %1").arg(tagNamed("increment")->line()));
    QCOMPARE(v.value("OTDNAME").toString(),
             list ? QStringLiteral("<default>") : _projectDir + QLatin1Char('/') + _ot->name() + QStringLiteral(".zod"));
    QCOMPARE(v.value("OTCNAME").toString(),
             list ? QStringLiteral("<default>") : _projectDir + QLatin1Char('/') + _ot->name() + QStringLiteral(".zoc"));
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
        QCOMPARE(strings(v.value("@CLASSES")), QStringList{text});
        QCOMPARE(strings(v.value("@METHODS")), QStringList{text + QStringLiteral(" 3")});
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
