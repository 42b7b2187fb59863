// Output files of a node: the table by configuration and kind, the log written by a real
// script, the default result files, and report opening through the host's viewer plug-ins.

#include "modalanswer.h"
#include "qzstconfiguration.h"
#include "qzstnode.h"
#include "qzstproject.h"
#include "qzsttestnode.h"
#include "qzstviewerwindow.h"
#include "stdcapture.h"
#include "teststudio.h"
#include "teststudioviewer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <memory>

namespace {

// A node kind whose environment gives the scripts the log file.
class LoggingNode : public QZStTestNode
{
public:
    using QZStTestNode::QZStTestNode;
    // The base environment comes first and the log path is added at its end, so a script that
    // loads the environment finds the path in $LOGFILENAME. It comes from the same logFilename()
    // that writeLog() writes to and the tests check, so script and node agree on one file.
    void generateEnv(QTextStream& stream) override
    {
        QZStTestNode::generateEnv(stream);
        stream << "$LOGFILENAME = '" << logFilename() << "';\n";
    }
    // Lets a test open the environment file itself and then write to the same stream with
    // generateEnv() before executePerlScript() takes it.
    bool openEnvironment(QTextStream& stream) { return createEnvironmentFile(stream); }
};

// A node that answers for another one, as a link does: it puts a file of its own straight into
// the list, then the other node's files.
class ForwardingNode : public QZStTestNode
{
public:
    // The target is kept as a plain pointer and is not owned here. It has to live as long as this
    // node may be asked for its files.
    ForwardingNode(const QString& name, QZStData* parent, QZStData* after, QZStNode* target)
        : QZStTestNode(name, parent, after), _target(target)
    {
    }
    // Appends without looking at what the list holds. When the target is also part of the walked
    // tree, its files are therefore offered a second time, and the collecting side has to keep
    // them single.
    void outFileNames(const QString& kind, QStringList& out) override
    {
        out << QStringLiteral("/elsewhere/own.o");
        _target->outFileNames(kind, out);
    }

private:
    QZStNode* _target;
};

// The table's entries of the current configuration as "KIND:path", in key order.
QStringList entries(QZStNode* node)
{
    QStringList list;
    // The key without a kind is the configuration's hash and the underscore, for example
    // "1242105867_". Cutting that length off "1242105867_ZDF" leaves "ZDF". The underscore belongs
    // to the comparison: without it, one configuration's hash could match the start of another's
    // longer one.
    const QString prefix = node->outFileNameKey(QString());
    const auto& map = node->outFileNameMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.key().startsWith(prefix))
            for (const QString& p : it.value())
                list << it.key().mid(prefix.size()) + QLatin1Char(':') + p;
    return list;
}

} // namespace

// QtTest runs init() and cleanup() around each data row, so a row starts with a new directory,
// project and node. The host and its two viewers live through the whole run, and what they
// recorded has to be cleared by hand in init().
class TestQZStNodeOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void keys_data();
    void keys();
    void addAndRemove();
    void configurationsKeepTheirOwnFiles();
    void buildSelectionGovernsQueries();
    void collectedListsKeepOrderOnce();
    void environmentAnswersQuery_data();
    void environmentAnswersQuery();
    void readsLog_data();
    void readsLog();
    void missingLogChangesNothing();
    void scriptLogsItsFiles();
    void resultFiles_data();
    void resultFiles();
    void viewerChoosesFiles_data();
    void viewerChoosesFiles();
    void reportErrors_data();
    void reportErrors();
    void opensAndReusesViewer();
    void allReportsOpenViewersWithFiles();

private:
    void writeLog(const QByteArray& bytes);

    // Declared before the project, so it is destroyed after it: members go in reverse order, and
    // QZStData works with a pointer to this host.
    TestStudio _host;
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<QZStProject> _project;
    // The group hangs in the project's tree and the node below the group. The test does not delete
    // them; both pointers are stale after cleanup() until init() sets them again.
    QZStTestNode* _group = nullptr;
    LoggingNode* _node = nullptr;
    // Obtained once from the host and used by all tests, so patterns, failure flag and counters
    // set by one test would reach the next without the reset() in init().
    TestStudioViewer* _tracer = nullptr;
    TestStudioViewer* _memview = nullptr;
};

void TestQZStNodeOutput::initTestCase()
{
    _tracer = _host.addReportViewer(QStringLiteral("Tracer"));
    _memview = _host.addReportViewer(QStringLiteral("Memview"));
    QZStData::initialize(&_host, nullptr);
    // A failure here makes QtTest skip the test functions, which need the configurations.
    QVERIFY(QZStConfiguration::initialize(&_host, nullptr));
}

void TestQZStNodeOutput::cleanupTestCase()
{
    // The reverse of the setup: the configurations are ended while QZStData still has the host,
    // and after that the host is taken away.
    QZStConfiguration::terminate(&_host, nullptr);
    QZStData::initialize(nullptr, nullptr);
}

void TestQZStNodeOutput::init()
{
    // Batch mode is set through a static call and so outlives a project. It is put back here for
    // the tests that expect message boxes.
    QZStProject::setModeBatch(false);
    _dir = std::make_unique<QTemporaryDir>();
    _project = std::make_unique<QZStProject>();
    // The project file lies directly in the temporary directory, which makes that directory the
    // base for relative output paths: "out/a.o" stands for <dir>/out/a.o.
    _project->create(_dir->path() + QStringLiteral("/Project.gvp"));
    _project->addConfiguration(QStringLiteral("Debug"));
    // The table's keys are built from the current configuration, so one has to be chosen before a
    // test records files.
    _project->setCurrentConfiguration(QStringLiteral("Debug"));
    _group = new QZStTestNode(QStringLiteral("Group"), _project.get());
    _node = new LoggingNode(QStringLiteral("Node"), _group);
    _tracer->reset();
    _memview->reset();
    // Comes last, so that calls the setup itself made to the host do not enter the counts that
    // tests compare.
    _host.clearCalls();
}

void TestQZStNodeOutput::cleanup()
{
    _project.reset();
    // Viewer windows are children of the workspace widget, not of the project, so they survive the
    // project's end. One left over could be found and reused by the next test, which counts newly
    // created windows.
    qDeleteAll(_host.workspaceWidget()->findChildren<QZStViewerWindow*>());
}

// QVERIFY leaves just this helper when the file cannot be opened; the calling test goes on, with
// its failure recorded. The file is closed when f goes out of scope, so the bytes are on disk
// before a caller reads the log.
void TestQZStNodeOutput::writeLog(const QByteArray& bytes)
{
    QFile f(_node->logFilename());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestQZStNodeOutput::keys_data()
{
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");

    // Both the configuration's name and the kind are taken without regard to case: "abc" with
    // "zdf" and "ABC" with "Zdf" give the same key. A change to the hash or to the form of the key
    // breaks these fixed values.
    QTest::newRow("abc") << "abc" << "zdf" << "1242105867_ZDF";
    QTest::newRow("case of the name") << "ABC" << "Zdf" << "1242105867_ZDF";
    QTest::newRow("no configuration") << "" << "obj" << "1246382666_OBJ";
}

void TestQZStNodeOutput::keys()
{
    QFETCH(QString, configuration);
    QFETCH(QString, kind);
    QFETCH(QString, key);

    // A project of its own, because the one from init() already has "Debug" as its current
    // configuration.
    QZStProject project;
    project.create(_dir->path() + QStringLiteral("/P.gvp"));
    if (!configuration.isEmpty()) {
        project.addConfiguration(configuration);
        project.setCurrentConfiguration(configuration);
    }
    QCOMPARE(project.outFileNameKey(kind), key);
    // The id follows "intermediates_files" with no separator between them, so id 12 gives the file
    // name intermediates_files12.log directly in the project directory.
    QCOMPARE(_node->logFilename(),
             _dir->path() + QDir::separator() + "intermediates_files" + QString::number(_node->quid()) + ".log");
}

void TestQZStNodeOutput::addAndRemove()
{
    _node->addOutFileName(QStringLiteral("obj"), QStringLiteral("out/a.o"));
    // The same file is given again with the kind in capitals and as an absolute path. Both
    // spellings come down to OBJ and ./out/a.o, so this call adds just b.o.
    _node->addOutFileName(QStringLiteral("OBJ"), {_dir->filePath(QStringLiteral("out/a.o")), QStringLiteral("b.o")});
    QCOMPARE(entries(_node), (QStringList{"OBJ:./out/a.o", "OBJ:./b.o"}));
    QStringList out;
    _node->outFileNames(QStringLiteral("OBJ"), out);
    QCOMPARE(out, (QStringList{_dir->filePath("out/a.o"), _dir->filePath("b.o")}));

    // Removal is given the form in which the table stores the path, relative to the project and
    // starting with "./".
    _node->removeOutFileName(QStringLiteral("OBJ"), QStringLiteral("./out/a.o"));
    QCOMPARE(entries(_node), QStringList{"OBJ:./b.o"});
    QVERIFY(!_node->outFileNameContains(QStringLiteral("ZDF")));
    // Removing from a kind that was not recorded makes that kind known: outFileNameContains()
    // answers false before and true after. A true answer therefore speaks of the kind's entry in
    // the table and does not prove that there is a file.
    _node->removeOutFileName(QStringLiteral("ZDF"), QStringLiteral("x"));
    QVERIFY(_node->outFileNameContains(QStringLiteral("ZDF")));
    _node->clearOutFileNames();
    QVERIFY(_node->outFileNameMap().isEmpty());
}

// "PK-M" and "AAL" hash to 124191002 and 1241910027: one key text begins with the other's hash.
void TestQZStNodeOutput::configurationsKeepTheirOwnFiles()
{
    _project->addConfiguration(QStringLiteral("PK-M"));
    _project->addConfiguration(QStringLiteral("AAL"));
    _project->setCurrentConfiguration(QStringLiteral("AAL"));
    _node->addOutFileName(QStringLiteral("ZDF"), QStringLiteral("aal.zdf"));
    _node->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("aal.o"));
    _project->setCurrentConfiguration(QStringLiteral("PK-M"));
    _node->addOutFileName(QStringLiteral("ZDF"), QStringLiteral("pkm.zdf"));

    QStringList all;
    _node->listOutFileNames(all);
    // With "PK-M" current, a comparison by the bare hash 124191002 would also take the key
    // 1241910027_ZDF and list aal.zdf.
    QCOMPARE(all, QStringList{_dir->filePath("pkm.zdf")});
    QStringList others;
    // Asks for the files of the kinds other than ZDF. "PK-M" has recorded nothing else, so aal.o
    // must not turn up here.
    _node->outFileNamesOutOf(QStringLiteral("ZDF"), others);
    QVERIFY2(others.isEmpty(), qPrintable(others.join(',')));
    QCOMPARE(_node->outFileName(QStringLiteral("ZDF")), _dir->filePath("pkm.zdf"));

    _project->setCurrentConfiguration(QStringLiteral("AAL"));
    all.clear();
    _node->listOutFileNames(all);
    // The order follows the keys and not the time of recording: aal.zdf was added first, but OBJ
    // sorts before ZDF.
    QCOMPARE(all, (QStringList{_dir->filePath("aal.o"), _dir->filePath("aal.zdf")}));
    others.clear();
    _node->outFileNamesOutOf(QStringLiteral("ZDF"), others);
    // This query returns the path as stored, "./aal.o", while listOutFileNames() above gives it as
    // an absolute path.
    QCOMPARE(others, QStringList{"./aal.o"});
}

void TestQZStNodeOutput::buildSelectionGovernsQueries()
{
    _node->addOutFileName(QStringLiteral("ZDF"), QStringLiteral("n.zdf"));
    // The DUM entry is recorded like the other but must be missing from the group's full list
    // below.
    _node->addOutFileName(QStringLiteral("DUM"), QStringLiteral("stamp"));
    QCOMPARE(_group->outFileName(QStringLiteral("ZDF")), _dir->filePath("n.zdf"));
    QStringList all;
    _group->listOutFileNames(all);
    QCOMPARE(all, QStringList{_dir->filePath("n.zdf")});

    // The state is set on the group while the file belongs to the node below it, so the queries
    // have to stop at the group for its whole subtree. One list serves both calls because they
    // append to it.
    _group->setState(QZStNode::NoBuild);
    QStringList none;
    _group->outFileNames(QStringLiteral("ZDF"), none);
    _group->listOutFileNames(none);
    QVERIFY(none.isEmpty());
    // Tests for a null string, which is stricter than an empty one.
    QVERIFY(_group->outFileName(QStringLiteral("ZDF")).isNull());

    // A subtree that is only reported still gives its files. The question is put to the project
    // this time, so the walk has to pass through the group.
    _group->setState(QZStNode::ReportOnly);
    QStringList some;
    _project->outFileNames(QStringLiteral("ZDF"), some);
    QCOMPARE(some, QStringList{_dir->filePath("n.zdf")});
}

// A subtree's files come each once, in the order of the tree and of each node's record, after
// what the caller's list already held, also when a node puts files into the list itself.
void TestQZStNodeOutput::collectedListsKeepOrderOnce()
{
    // The third argument places the new node behind an existing sibling. The tree order below the
    // group is thus Node, Other, Forward, and the expected lists rely on it.
    auto* other = new LoggingNode(QStringLiteral("Other"), _group, _node);
    new ForwardingNode(QStringLiteral("Forward"), _group, other, _node);
    QByteArray log;
    // The 3000 rounds name f0.o to f1999.o and then f0.o to f999.o again, mixed with t0.zdf to
    // t6.zdf. Kept once each, that makes 2000 OBJ and 7 ZDF files.
    for (int i = 0; i < 3000; ++i)
        log += "OBJ f" + QByteArray::number(i % 2000) + ".o\nZDF t" + QByteArray::number(i % 7) + ".zdf\n";
    writeLog(log);
    _node->readLogFile();
    QStringList expected;
    for (int i = 0; i < 2000; ++i)
        expected << _dir->filePath(QStringLiteral("f%1.o").arg(i));
    QStringList own;
    _node->outFileNames(QStringLiteral("OBJ"), own);
    QCOMPARE(own, expected);

    other->addOutFileName(QStringLiteral("OBJ"), {QStringLiteral("f5.o"), QStringLiteral("g.o"), QStringLiteral("f1.o")});
    // The caller's list already holds one of the node's own files, f1999.o, and a foreign one.
    // Both must stay in front and f1999.o must not be added again.
    QStringList all{_dir->filePath(QStringLiteral("f1999.o")), QStringLiteral("/caller.o")};
    _group->outFileNames(QStringLiteral("OBJ"), all);
    QStringList want{_dir->filePath(QStringLiteral("f1999.o")), QStringLiteral("/caller.o")};
    // The node adds f0.o to f1998.o, since f1999.o is already there. Of the other node's three
    // files just g.o is new, and the forwarding node adds own.o, while all it passes on from its
    // target is known by then.
    want += expected.mid(0, 1999);
    want << _dir->filePath(QStringLiteral("g.o")) << QStringLiteral("/elsewhere/own.o");
    QCOMPARE(all, want);

    QStringList listed;
    _group->listOutFileNames(listed);
    // The forwarding node adds nothing here: it overrides outFileNames() and has no files in its
    // own table. That leaves 2000 OBJ and 7 ZDF files of the node and g.o of the other one.
    QCOMPARE(listed.size(), 2000 + 7 + 1);
    QCOMPARE(listed.mid(2000, 7).first(), _dir->filePath(QStringLiteral("t0.zdf")));
    QCOMPARE(listed.last(), _dir->filePath(QStringLiteral("g.o")));
}

// Form 0 asks for rooted and held files. Each other form adds one thing: a kind to collect for
// each descendant, a rooted list that already has content, or a visitor.
void TestQZStNodeOutput::environmentAnswersQuery_data()
{
    QTest::addColumn<int>("form");
    QTest::newRow("joins the walk") << 0;
    QTest::newRow("asks each descendant") << 1;
    QTest::newRow("rooted list not empty") << 2;
    QTest::newRow("visits") << 3;
}

// The environment written with a query answers it as collectTree alone would, whether the query
// joins the walk of the environment's own lists or not, and writes the same text as without it.
void TestQZStNodeOutput::environmentAnswersQuery()
{
    QFETCH(int, form);
    auto* other = new LoggingNode(QStringLiteral("Other"), _group, _node);
    _node->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("n.zoi"));
    _node->addOutFileName(QStringLiteral("ZCS"), QStringLiteral("n.zcs"));
    _node->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("n.o"));
    other->addOutFileName(QStringLiteral("ZOI"), QStringLiteral("o.zoi"));
    other->addOutFileName(QStringLiteral("LIB"), QStringLiteral("o.a"));
    // Holds the results a query writes through its pointers, so an Answer has to outlive the call
    // that uses the query. Two of them keep the results of the two runs apart.
    struct Answer
    {
        QList<QStringList> rooted;
        QStringList each;
        QStringList held;
        QList<QZStData*> visited;
    };
    const auto ask = [&](Answer& a) {
        QZStNode::TreeQuery q;
        q.rootedKinds = QStringList{QStringLiteral("ZCS"), QStringLiteral("ZOI")};
        q.rooted = &a.rooted;
        if (form == 2)
            a.rooted = {QStringList{QStringLiteral("/before.zcs")}};
        q.heldKind = QStringLiteral("ZOI");
        q.held = &a.held;
        // Numbers the holders against the tree order: the other node gets 1 and the first node 2.
        // The held list must then be o.zoi before n.zoi, although the walk meets n.zoi first.
        q.holder = [&](QZStNode* n) { return n == other ? 1 : (n == _node ? 2 : 0); };
        if (form == 1) {
            q.eachKind = QStringLiteral("LIB");
            q.each = &a.each;
        }
        if (form == 3)
            q.visit = [&a](QZStData* d) { a.visited << d; };
        return q;
    };
    Answer alone;
    Answer with;
    // The plain walk supplies the reference that the combined run is measured against.
    _group->collectTree(ask(alone));
    QString plain;
    QString text;
    {
        QTextStream stream(&plain);
        _group->generateEnv(stream);
    }
    {
        QTextStream stream(&text);
        _group->generateEnvCollecting(stream, ask(with));
    }
    // Without this check two texts that both lack the object list would also count as equal.
    QVERIFY(plain.contains(QStringLiteral("@OBJECTS=('") + _dir->filePath(QStringLiteral("n.o")) + QStringLiteral("');")));
    QCOMPARE(text, plain);
    QCOMPARE(with.rooted, alone.rooted);
    QCOMPARE(with.each, alone.each);
    QCOMPARE(with.held, alone.held);
    QCOMPARE(with.visited, alone.visited);
    QCOMPARE(alone.held, QStringList({_dir->filePath(QStringLiteral("o.zoi")), _dir->filePath(QStringLiteral("n.zoi"))}));
}

void TestQZStNodeOutput::readsLog_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QStringList>("expected");

    // A log line is the kind, a space and the path. The rows cover the ends of that form: shortest
    // path, missing or two-character line end, repeated line. The order of the log is kept, so x.o
    // stays before a.o.
    QTest::newRow("one-character path") << QByteArray("ZDF a\n") << QStringList{"ZDF:./a"};
    QTest::newRow("last line without line end") << QByteArray("OBJ x.o\nobj a.o") << QStringList{"OBJ:./x.o", "OBJ:./a.o"};
    QTest::newRow("CR LF") << QByteArray("OBJ x\r\nzdf y\r\n") << QStringList{"OBJ:./x", "ZDF:./y"};
    // A kind with nothing behind it, with or without the space, records no file, and neither does
    // a blank line.
    QTest::newRow("empty paths") << QByteArray("OBJ \nZDF\n\n") << QStringList();
    QTest::newRow("twice") << QByteArray("OBJ a\nOBJ a\n") << QStringList{"OBJ:./a"};
    QTest::newRow("absolute below the project") << QByteArray("EXE @/bin/prog\n") << QStringList{"EXE:./bin/prog"};
    const QByteArray longPath(5000, 'p');
    // The path of 5000 characters has to arrive in one piece, so a reader with a fixed 4 KB line
    // buffer would fail here.
    QTest::newRow("line over 4 KB") << QByteArray("OBJ " + longPath + "\n") << QStringList{"OBJ:./" + QString::fromLatin1(longPath)};
}

void TestQZStNodeOutput::readsLog()
{
    QFETCH(QByteArray, log);
    QFETCH(QStringList, expected);

    // Puts the real directory into the row's log text, which was written before the directory
    // existed. The expected value needs no such step because it is relative.
    log.replace('@', _dir->path().toLocal8Bit());
    writeLog(log);
    // Cleared first, so that the check below proves that reading sets it. It is expected in each
    // row, even where the log yields no file.
    _node->setModified(false);
    _node->readLogFile();
    QCOMPARE(entries(_node), expected);
    QVERIFY(_node->isModified());
    // Reading uses the log up, so files of an earlier run are not read in a second time.
    QVERIFY(!QFile::exists(_node->logFilename()));
}

void TestQZStNodeOutput::missingLogChangesNothing()
{
    _node->addOutFileName(QStringLiteral("OBJ"), QStringLiteral("kept.o"));
    // A node whose script records nothing has no log: a trace, read here with its category on.
    QLoggingCategory::setFilterRules(QStringLiteral("gravik.build.debug=true"));
    WarningCapture warnings;
    _node->readLogFile();
    // The filter rules hold for the whole process. They are put back before the comparisons, since
    // a failing one leaves the function at once.
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(entries(_node), QStringList{"OBJ:./kept.o"});
    QVERIFY(warnings.messages().join('|').contains("cannot open file " + _node->logFilename()));
}

void TestQZStNodeOutput::scriptLogsItsFiles()
{
    // Tells the program that runs the script what to log: two pairs of kind and path, and a raw
    // piece of text without a line end. The file is closed before the script starts so that it is
    // complete on disk.
    QFile control(_dir->filePath(QStringLiteral("standin-control.json")));
    QVERIFY(control.open(QIODevice::WriteOnly));
    control.write(QJsonDocument(QJsonObject{
                                    {"*", QJsonObject{{"log", QJsonArray{QJsonArray{"OBJ", "out/Node.o"}, QJsonArray{"zdf", "t.zdf"}}},
                                                      {"log_raw", "ZRD r"}}}})
                      .toJson());
    control.close();

    QTextStream stream;
    QVERIFY(_node->openEnvironment(stream));
    // Has to come between opening the environment and running the script, because this call writes
    // $LOGFILENAME into it.
    _node->generateEnv(stream);
    _node->executePerlScript(QStringLiteral("Step.pl"), _node->directory(), &stream, false, QZStData::OutputConsole);
    QCOMPARE(_node->executionResult(), 0);
    // Checked before the reading, which deletes the file.
    QVERIFY(QFile::exists(_node->logFilename()));
    _node->readLogFile();
    QCOMPARE(entries(_node), (QStringList{"OBJ:./out/Node.o", "ZDF:./t.zdf", "ZRD:./r"}));
    QVERIFY(!QFile::exists(_node->logFilename()));
}

void TestQZStNodeOutput::resultFiles_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("expected");

    QTest::newRow("name") << "trace" << "@/trace.zdf";
    // "trace.ZDF" does not count as having the extension, so a second one is added and the result
    // is trace.ZDF.zdf.
    QTest::newRow("extension is case-sensitive") << "trace.ZDF" << "@/trace.ZDF.zdf";
    // The default is built from the report directory and the node's name: "rep" and "Node" give
    // rep/Node.zdf below the project.
    QTest::newRow("default") << "<default>" << "@/rep/Node.zdf";
    QTest::newRow("absolute") << "/abs/t.zdf" << "/abs/t.zdf";
}

void TestQZStNodeOutput::resultFiles()
{
    QFETCH(QString, setting);
    QFETCH(QString, expected);

    QZStConfiguration* c = _node->currentConfiguration();
    QVERIFY(c);
    c->setProperty(QStringLiteral("kxt_zdf_name"), setting);
    c->setProperty(QStringLiteral("outdir"), QStringLiteral("rep"));
    QCOMPARE(_node->zdfFile(), expected.replace('@', _dir->path()));

    // A node without a parent has no project or configuration to take names from and falls back to
    // fixed ones without a directory.
    QZStTestNode loose(QStringLiteral("Loose"), nullptr);
    QCOMPARE(loose.zdfFile(), QStringLiteral("tracer.zdf"));
    QCOMPARE(loose.zpfFile(), QStringLiteral("perfvanelt.zpf"));
}

void TestQZStNodeOutput::viewerChoosesFiles_data()
{
    QTest::addColumn<QStringList>("accept");
    QTest::addColumn<QStringList>("expected");

    // One entry may hold several patterns separated by semicolons and bring several files. In the
    // second row a.zdf fits patterns in both entries, once in other letter case, and still appears
    // once. The entry ";" brings no file.
    QTest::newRow("both patterns match") << QStringList{"*.zdf;*.tsf"} << QStringList{"@/a.zdf", "@/b.tsf"};
    QTest::newRow("next entry, any case") << QStringList{"*.zdf;*.zmf", "*.ZDF"} << QStringList{"@/a.zdf"};
    QTest::newRow("no entry") << QStringList{"*.zmf", ";"} << QStringList();
}

void TestQZStNodeOutput::viewerChoosesFiles()
{
    QFETCH(QStringList, accept);
    QFETCH(QStringList, expected);

    _node->addOutFileName(QStringLiteral("ZDF"), QStringLiteral("a.zdf"));
    _node->addOutFileName(QStringLiteral("TSF"), QStringLiteral("b.tsf"));
    _tracer->patterns = accept;
    // The old content has to be gone afterwards, also where no file fits: this call replaces the
    // list, while outFileNames() appends to it.
    QStringList files{"stale"};
    QUnknownInterface* vi = nullptr;
    _node->outFileNameForViewer(QStringLiteral("Tracer"), files, &vi);
    QVERIFY(vi);
    QCOMPARE(static_cast<QZStViewerInterface*>(vi)->accept(), accept);
    QCOMPARE(_host.referencesHeld(QStringLiteral("Tracer")), 1);
    // The interface comes back with one reference held for the caller, who has to release it. It
    // is delivered even when no file was chosen.
    vi->release();
    QCOMPARE(_host.referencesHeld(QStringLiteral("Tracer")), 0);
    expected.replaceInStrings("@", _dir->path());
    QCOMPARE(files, expected);
}

void TestQZStNodeOutput::reportErrors_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<bool>("createFails");
    QTest::addColumn<QString>("message");

    // No viewer of this name was added to the host, so the search ends at the interface although a
    // file is there.
    QTest::newRow("no interface") << "Covview" << true << false << "Unable to access to the viewer interface.";
    QTest::newRow("no file") << "Tracer" << false << false << "Cannot view this report. \nNo file generated.";
    QTest::newRow("no window") << "Tracer" << true << true << "Unable to create this viewer.";
}

void TestQZStNodeOutput::reportErrors()
{
    QFETCH(QString, viewer);
    QFETCH(bool, withFile);
    QFETCH(bool, createFails);
    QFETCH(QString, message);

    _tracer->patterns = QStringList{"*.zdf"};
    _tracer->fail = createFails;
    if (withFile)
        _node->addOutFileName(QStringLiteral("ZDF"), QStringLiteral("a.zdf"));
    // Has to exist before the report is opened, because the message box appears inside that call
    // and waits for its button.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    _node->openReportByName(viewer);
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogTitle(), viewer + " Viewer");
    QCOMPARE(answer.dialogText(), message);
    QCOMPARE(_host.callCount(QStringLiteral("addWindow")), 0);
    // Each way out through an error must give back the viewer's reference; otherwise the count
    // would stay above zero.
    QCOMPARE(_host.referencesHeld(QStringLiteral("Tracer")), 0);
}

void TestQZStNodeOutput::opensAndReusesViewer()
{
    _tracer->patterns = QStringList{"*.zdf"};
    _node->addOutFileName(QStringLiteral("ZDF"), QStringLiteral("a.zdf"));
    _node->openReportById(QZStData::getViewerIdByName(QStringLiteral("Tracer")));
    QCOMPARE(_tracer->created, 1);
    QCOMPARE(_tracer->flags, QList<bool>{true});
    QCOMPARE(_host.windows().size(), 1);
    auto* window = qobject_cast<TestStudioViewerWindow*>(_host.windows().first());
    QVERIFY(window);
    // The workspace as parent is what lets cleanup() find the window and delete it.
    QCOMPARE(window->parentWidget(), _host.workspaceWidget());
    QCOMPARE(window->node().path, QStringLiteral("Project.Group.Node"));
    QCOMPARE(window->node().number, 0);
    QCOMPARE(window->files(), QStringList{_dir->filePath("a.zdf")});

    _node->addOutFileName(QStringLiteral("ZDF"), QStringLiteral("b.zdf"));
    _node->openReportByName(QStringLiteral("Tracer"));
    // The second opening goes to the existing window, which gets the full new list of files
    // instead of a second window being made.
    QCOMPARE(_tracer->created, 1);
    QCOMPARE(window->files(), (QStringList{_dir->filePath("a.zdf"), _dir->filePath("b.zdf")}));
    QCOMPARE(_host.referencesHeld(QStringLiteral("Tracer")), 0);

    // A closed window is no window: the next opening makes a new one.
    delete window;
    _node->openReportByName(QStringLiteral("Tracer"));
    QCOMPARE(_tracer->created, 2);
}

void TestQZStNodeOutput::allReportsOpenViewersWithFiles()
{
    _tracer->patterns = QStringList{"*.zdf"};
    _memview->patterns = QStringList{"*.zmf"};
    _node->addOutFileName(QStringLiteral("ZDF"), QStringLiteral("a.zdf"));
    // Looks for a dialog for 300 ms. The wait of 400 ms below outlasts it, so an unanswered helper
    // means that none appeared. Memview has no fitting file and is passed over in silence, unlike
    // the single opening in reportErrors().
    ModalAnswer none(ModalAnswer::accept(), 300);
    _node->openReportById(1000);
    QTest::qWait(400);
    QVERIFY(!none.answered());
    QCOMPARE(_tracer->created, 1);
    QCOMPARE(_memview->created, 0);
    QCOMPARE(_host.lastArguments(QStringLiteral("setWorkspaceUpdates")), QStringList{"true"});
    // Two calls, the last one with true, show that workspace updates are on again after the
    // windows were opened.
    QCOMPARE(_host.callCount(QStringLiteral("setWorkspaceUpdates")), 2);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below; without it the program does not link.
QTEST_MAIN(TestQZStNodeOutput)
#include "tst_qzstnodeoutput.moc"
