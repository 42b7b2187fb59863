// Object-testing nodes: where a new contract script, driver script or C++ source lands among
// the children, the element and the file filters; a real object test built with g++ that
// passes, then fails on a broken contract, and a report that cannot be read.

#include "qzstconfiguration.h"
#include "qzstdatafactory.h"
#include "qzstfile.h"
#include "qzstnodeobjecttesting.h"
#include "qzstnodesource.h"
#include "qzstnodetestscript.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A build with the real compilers, on a machine other builds share.
constexpr int kRealBuildMs = 60000;

// increment() is only declared here, so the object test also needs counter.cpp in its tree to
// link. A counter starts at 0 unless told otherwise.
const QByteArray kCounterH = "#include <stdexcept>\n"
                             "class Counter\n{\npublic:\n    explicit Counter(int start = 0) : _value(start) {}\n"
                             "    void increment();\n    int value() const { return _value; }\n"
                             "private:\n    int _value;\n};\n";
// Wraps to a negative value after 3: the contract catches it.
const QByteArray kCounterCpp = "#include \"counter.h\"\n"
                               "void Counter::increment() { _value = _value >= 3 ? -1 : _value + 1; }\n";
// Both conditions look at value() alone. A step from 2 to 3 satisfies them; the wrapped value -1
// satisfies neither, and the report is expected to name the post-condition.
const QByteArray kContract = "CONTRACT Counter\n  HEADER counter.h\n  INVARIANT self.value() >= 0\n"
                             "  METHOD increment\n    POST self.value() > 0\n  END METHOD\nEND CONTRACT\n";

// The case counts_up starts from the default 0 and does not depend on the argument. The case
// from_start takes the given start: 1 goes to 2 and passes, 3 wraps to -1. The extra text goes in
// after the call to increment(), so it must bring its own indentation and line end.
QByteArray driver(int start, const QByteArray& extra = QByteArray())
{
    return "DRIVER counter\n"
           "  CASE counts_up\n    OBJECT c : Counter\n    CALL c.increment()\n    CHECK c.value() == 1\n  END CASE\n"
           "  CASE from_start\n    OBJECT c : Counter("
        + QByteArray::number(start) + ")\n    CALL c.increment()\n" + extra + "  END CASE\nEND DRIVER\n";
}

} // namespace

// Each test works on a fresh object-testing node, _ot, made by init(). The order tests only need
// nodes, so their files are never written; the build tests call makeTree() for real sources and
// read the result back through report().
class TestQZStNodeObjectTesting : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void childOrder_data();
    void childOrder();
    void elementAndFilters();
    void objectTestPassesThenBreaksItsContract();
    void messageNotUtf8KeepsTheReport();

private:
    // A script node for ".zoc"/".zod" names, a source node otherwise, made under the node.
    QZStData* makeChild(const QString& name, QZStData* after);
    QStringList childNames() const;
    void writeFile(const QString& path, const QByteArray& text);
    // OT > counter.zoc, counter.zod, src/counter.cpp, src/counter.h, with the driver given.
    void makeTree(const QByteArray& driverText);
    QString report();

    // Set by init() for each test; makeChild() and the other helpers work under it.
    QZStNodeObjectTesting* _ot = nullptr;
};

void TestQZStNodeObjectTesting::init()
{
    openProject(QStringLiteral("proj"));
    QZStConfiguration* c = _project->currentConfiguration();
    c->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
    c->setProperty(QStringLiteral("binaryExt"), QString());
    c->setProperty(QStringLiteral("executionFlag"), 0x3F);
    // The contract and counter.cpp name counter.h without a directory, while the header is written
    // to src.
    c->setProperty(QStringLiteral("ge_incdir"), QStringList{QStringLiteral("src")});
    _ot = new QZStNodeObjectTesting(QStringLiteral("OT"), _project, nullptr);
}

void TestQZStNodeObjectTesting::cleanup()
{
    // This runs after each test, also after those that never initialized the packages.
    QZStTargetPackage::terminate(nullptr, nullptr);
    closeProject();
}

// Headers and C sources become source nodes too; only the two script extensions are told apart.
// With no sibling in after, the node becomes the first child.
QZStData* TestQZStNodeObjectTesting::makeChild(const QString& name, QZStData* after)
{
    QZStFile* file = _project->addFile(QStringLiteral("./") + name);
    // Only the comparison is in lower case. "B.ZOC" makes a script node but keeps its spelling,
    // which the order test expects to see again.
    const QString ext = QFileInfo(name).suffix().toLower();
    if (ext == QLatin1String("zoc") || ext == QLatin1String("zod"))
        return new QZStNodeTestScript(file, _ot, after);
    return new QZStNodeSource(file, _ot, after);
}

// The cast relies on each child being a file node, which holds for what makeChild() makes.
// Directories are dropped so that the lists can be compared by plain file names.
QStringList TestQZStNodeObjectTesting::childNames() const
{
    QStringList names;
    for (QZStData* d = _ot->firstChild(); d; d = d->nextSibling())
        names << QFileInfo(static_cast<QZStNodeFileRef*>(d)->fileKey()).fileName();
    return names;
}

void TestQZStNodeObjectTesting::childOrder_data()
{
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<QString>("added");
    // The sibling the caller asks the new child to follow; empty for none.
    QTest::addColumn<QString>("after");
    // Made as the node's last child before it is added (otherwise first, as the file commands do).
    QTest::addColumn<bool>("madeLast");
    QTest::addColumn<QStringList>("expected");

    const QStringList ad{"A.zoc", "D.zod"};
    // The caller asks for a place behind the driver D.zod, but a contract must not follow a
    // driver, so B.zoc moves to the front.
    QTest::newRow("contract after a driver goes first") << ad << "B.zoc" << "D.zod" << false
                                                        << QStringList{"B.zoc", "A.zoc", "D.zod"};
    QTest::newRow("contract after a contract stays") << ad << "B.zoc" << "A.zoc" << false
                                                     << QStringList{"A.zoc", "B.zoc", "D.zod"};
    // No sibling is asked for, and E.zod still lands behind A.zoc and B.zoc, the run of contracts
    // at the head, and ahead of the older driver.
    QTest::newRow("driver follows the leading contracts")
        << QStringList{"A.zoc", "B.zoc", "D.zod"} << "E.zod" << "" << false
        << QStringList{"A.zoc", "B.zoc", "E.zod", "D.zod"};
    // With no contract at the head there is nothing to go behind, so the sibling asked for
    // decides.
    QTest::newRow("driver without leading contracts keeps after")
        << QStringList{"D.zod"} << "E.zod" << "D.zod" << false << QStringList{"D.zod", "E.zod"};
    QTest::newRow("c++ source is appended") << ad << "x.cpp" << "" << false
                                            << QStringList{"A.zoc", "D.zod", "x.cpp"};
    // A header asked to follow a script goes to the end, whereas the next row lets it stay
    // directly behind the source s.cpp.
    QTest::newRow("header after a script is appended") << ad << "x.h" << "A.zoc" << false
                                                       << QStringList{"A.zoc", "D.zod", "x.h"};
    QTest::newRow("header follows a source") << QStringList{"A.zoc", "s.cpp", "t.cpp"} << "x.h" << "s.cpp" << false
                                             << QStringList{"A.zoc", "s.cpp", "x.h", "t.cpp"};
    // A C source is not moved to the end as a C++ source is; it may stand between a contract and a
    // driver.
    QTest::newRow("c source keeps the place") << ad << "c.c" << "A.zoc" << false
                                              << QStringList{"A.zoc", "c.c", "D.zod"};
    QTest::newRow("capital contract") << ad << "B.ZOC" << "D.zod" << false << QStringList{"B.ZOC", "A.zoc", "D.zod"};
    QTest::newRow("capital driver") << QStringList{"A.ZOC", "D.zod"} << "E.ZoD" << "" << false
                                    << QStringList{"A.ZOC", "E.ZoD", "D.zod"};
    // Here the node is already the last child when addChild() gets it, so moving it to the end
    // must leave the order as it is.
    QTest::newRow("last c++ source stays last") << ad << "x.cpp" << "" << true
                                                << QStringList{"A.zoc", "D.zod", "x.cpp"};
    QTest::newRow("last c++ source after a script stays last") << ad << "x.cpp" << "A.zoc" << true
                                                               << QStringList{"A.zoc", "D.zod", "x.cpp"};
}

void TestQZStNodeObjectTesting::childOrder()
{
    QFETCH(QStringList, children);
    QFETCH(QString, added);
    QFETCH(QString, after);
    QFETCH(bool, madeLast);
    QFETCH(QStringList, expected);

    // Each child follows the one before, giving the order of the list. An empty after matches no
    // name and leaves afterNode null.
    QZStData* previous = nullptr;
    QZStData* afterNode = nullptr;
    for (const QString& name : children) {
        previous = makeChild(name, previous);
        if (name == after)
            afterNode = previous;
    }
    // The constructor already hangs the node under _ot; addChild() then has to move it to its
    // final place, without listing it twice.
    QZStData* data = makeChild(added, madeLast ? _ot->last() : nullptr);
    _ot->addChild(data, afterNode);
    QCOMPARE(childNames(), expected);
    QCOMPARE(data->parent(), static_cast<QZStData*>(_ot));
}

void TestQZStNodeObjectTesting::elementAndFilters()
{
    makeChild(QStringLiteral("a.zoc"), nullptr);
    // The name set here is not carried over by the element: the node read back answers Kestrix.pl
    // again.
    _ot->setPerlScriptAfterChild(QStringLiteral("Other.pl"));
    QString text;
    QTextStream stream(&text);
    _ot->write(stream, 0);
    stream.flush();
    QVERIFY2(text.startsWith("<object_testing>\n  <test>\n") && text.endsWith("</object_testing>\n"),
             qPrintable(text));
    QDomDocument doc;
    QVERIFY(doc.setContent(text));
    // The factory chooses the class from the element, and the cast gives null if it chose another
    // one.
    auto* node =
        qobject_cast<QZStNodeObjectTesting*>(QZStDataFactory::create(doc.documentElement(), 1, _project, nullptr));
    QVERIFY(node);
    QCOMPARE(node->name(), QStringLiteral("OT"));
    QCOMPARE(node->perlScriptAfterChild(), QStringLiteral("Kestrix.pl"));
    QCOMPARE(node->settingsMask(), 0x800u);
    QCOMPARE(node->childrenOfClass("QZStNodeTestScript", false).size(), 1);

    QStringList expected;
    // The lists are compared in order, so this sequence of types is part of what is checked.
    for (QZStFile::FileType type : {QZStFile::CppFiles, QZStFile::CppTestScripts, QZStFile::HeaderFiles,
                                    QZStFile::DataFiles, QZStFile::UserSourceFiles, QZStFile::NoKnownType})
        expected += QZStFile::fileTypeFilter(type);
    QCOMPARE(_ot->fileFilters(), expected);
}

// Truncating lets a second call replace the driver of an earlier build. The file is closed when
// the function returns, before a build reads it. A failed QVERIFY leaves only this helper, not the
// test that called it.
void TestQZStNodeObjectTesting::writeFile(const QString& path, const QByteArray& text)
{
    const QString full = _projectDir + QLatin1Char('/') + path;
    QVERIFY(QDir().mkpath(QFileInfo(full).path()));
    QFile f(full);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// The four files are on disk before the nodes that name them are made, and passing each node on as
// the next one's predecessor keeps them in the order listed.
void TestQZStNodeObjectTesting::makeTree(const QByteArray& driverText)
{
    writeFile(QStringLiteral("src/counter.h"), kCounterH);
    writeFile(QStringLiteral("src/counter.cpp"), kCounterCpp);
    writeFile(QStringLiteral("counter.zoc"), kContract);
    writeFile(QStringLiteral("counter.zod"), driverText);
    QZStConfiguration* c = _project->currentConfiguration();
    c->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostCpp"));
    c->setProperty(QStringLiteral("targetPathAsRelative"), false);
    QVERIFY(QZStTargetPackage::initialize(_studio.get(), nullptr));
    QZStData* after = nullptr;
    for (const char* name : {"counter.zoc", "counter.zod", "src/counter.cpp", "src/counter.h"})
        after = makeChild(QLatin1String(name), after);
}

// The path is the one the node recorded for its report. A report that cannot be opened gives an
// empty string, so the checks on its text fail with the test's own message.
QString TestQZStNodeObjectTesting::report()
{
    QFile f(_ot->outFileName(QStringLiteral("ZRD")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TestQZStNodeObjectTesting::objectTestPassesThenBreaksItsContract()
{
    // Starting from 1 the counter reaches 2, which satisfies both the invariant and the
    // post-condition.
    makeTree(driver(1));
    buildAndWait(_ot, kRealBuildMs);
    QVERIFY2(_ot->executionResult() == 0, qPrintable(_studio->consoleText()));
    QString zrd = report();
    QVERIFY2(zrd.contains(QStringLiteral("state=\"ok\" kind=\"objecttest\"")), qPrintable(zrd));
    QVERIFY(zrd.contains(QStringLiteral("name=\"counter.from_start\" state=\"ok\"")));

    // From 3 the counter wraps: the post-condition breaks, the verdict fails and names the case.
    writeFile(QStringLiteral("counter.zod"), driver(3));
    buildAndWait(_ot, kRealBuildMs);
    QVERIFY2(_ot->executionResult() == 6, qPrintable(_studio->consoleText()));
    zrd = report();
    QVERIFY2(zrd.contains(QStringLiteral("<ZROD:NODE xmlns:ZROD=\"urn:gravik:zrd:1\" state=\"failed\"")), qPrintable(zrd));
    // The case that starts at 0 still counts to 1, so one broken case must not change the verdict
    // of the other.
    QVERIFY(zrd.contains(QStringLiteral("name=\"counter.counts_up\" state=\"ok\"")));
    // The search runs over the raw XML, where the greater-than sign of the condition is escaped.
    QVERIFY(zrd.contains(QStringLiteral("name=\"counter.from_start\" state=\"failed\" "
                                        "reason=\"post-condition of Counter::increment broken: self.value() &gt; 0")));
}

void TestQZStNodeObjectTesting::messageNotUtf8KeepsTheReport()
{
    // A case whose exception message is not UTF-8: the report stays readable, keeps the case that
    // passed, and the throwing case fails with the bytes replaced.
    makeTree(driver(1, "    DO throw std::runtime_error(\"x\\xff\\xfe\");\n"));
    // The doubled backslashes in the driver text leave the escapes for the C++ compiler, so the
    // two odd bytes exist only once the test program throws. The start value 1 keeps the contract,
    // which leaves the exception as the reason for the failure.
    buildAndWait(_ot, kRealBuildMs);
    QCOMPARE(_ot->executionResult(), 6);
    QVERIFY2(!_studio->consoleText().contains(QStringLiteral("unable to read the test report")),
             qPrintable(_studio->consoleText()));
    const QString zrd = report();
    QDomDocument doc;
    // The whole report has to parse as XML, not just contain the expected pieces.
    QVERIFY2(bool(doc.setContent(zrd)), qPrintable(zrd));
    QVERIFY(zrd.contains(QStringLiteral("name=\"counter.counts_up\" state=\"ok\"")));
    QVERIFY2(zrd.contains(QStringLiteral("name=\"counter.from_start\" state=\"failed\"")), qPrintable(zrd));
    // Each of the two bytes is replaced by one U+FFFD, while the x before them is kept.
    QVERIFY2(zrd.contains(QStringLiteral("x\uFFFD\uFFFD")), qPrintable(zrd));
}

QTEST_MAIN(TestQZStNodeObjectTesting)
#include "tst_qzstnodeobjecttesting.moc"
