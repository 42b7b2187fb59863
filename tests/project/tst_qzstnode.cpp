// Nodes: construction, configurations across a real tree with their signals, the <node>
// element and its legacy resource form, the property panel entries and the small tree moves.

#include "qzsttestnode.h"
#include "teststudio.h"

#include "qzproperty.h"
#include "qzres.h"
#include "qzstconfiguration.h"
#include "qzstoutputwidget.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"

#include <QDomDocument>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QValidator>
#include <QtTest>

#include <memory>

namespace {

// The path is compiled in through a macro. Besides locating the files, it serves as the prefix by
// which targetPackageQueries() tells the two packages of one name apart.
QString installation() { return QStringLiteral(GRAVIK_INSTALLATION_DIR); }

// The caller supplies the document and can reuse it, since new content replaces the old. Malformed
// text only gives a warning here; the failure then shows in the test's own comparisons.
QDomElement parse(const QString& text, QDomDocument& doc)
{
    QString error;
    if (!doc.setContent(text, &error))
        qWarning("%s", qPrintable(error));
    return doc.documentElement();
}

// Writes at indentation level 0, so the text can be compared literally in writtenForm() and parsed
// again in roundTrip().
QString written(QZStNode& n)
{
    QString text;
    QTextStream s(&text);
    n.write(s, 0);
    s.flush();
    return text;
}

QStringList names(const QList<QZStNode*>& nodes)
{
    QStringList out;
    for (QZStNode* n : nodes)
        out << n->name();
    return out;
}

// A node kind that is no node: a plain project object.
class Leaf : public QZStTestData
{
public:
    // Goes behind the parent's last child, so leaves keep the order in which they are created. The
    // check allows a leaf without a parent, for which there is no last child to ask.
    Leaf(const QString& name, QZStData* parent) : QZStTestData(name, QPixmap(), parent, parent ? parent->last() : nullptr) {}
};

// The data element comes first because the reader skips the first child when it looks for node
// values; the elements under test replace %1 after it.
const char* const kNode = "<node>\n  <data>\n    <name>N</name>\n  </data>\n%1</node>\n";

} // namespace

// Each test builds its own small project, mostly on the stack, with nodes made by `new` and held
// by reference: the project tree owns those and destroys them. What the tests share is the host
// and the configuration and target package data set up once in initTestCase(), so a test must not
// count on an empty console.
class TestQZStNode : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void newNodeTakesParentsConfigurations();
    void nodeUnderNonNodeHasNone();
    void childrenAreNodesOnly();
    void currentConfigurationFallsBackOnFirst();
    void addStopsBelowANodeThatHasTheName();
    void removeHereAndBelow();
    void dupCopiesOwnSettingsAndReplacesWithSignals();
    void setCurrentStopsBelowANodeLackingTheName();
    void targetPackageQueries();

    void roundTrip();
    void writtenForm();
    void readerTolerance_data();
    void readerTolerance();
    void readReplacesConfigurations();
    void legacyNode();

    void propertyPanel();
    void settingsCommitedReachesEveryDescendant();
    void moves();

private:
    // One host for the whole run. Console text from one test or data row is still there in the
    // next unless it is cleared.
    TestStudio _host;
};

// The order is needed: the preferences are available once QZStData is initialized, and the package
// directories must be set before the target packages are initialized from them.
void TestQZStNode::initTestCase()
{
    QZStData::initialize(&_host, nullptr);
    _host.rootDirectory = installation();
    QZStProjectPref* prefs = QZStData::preferences();
    prefs->setUseDefaultTspDir(false);
    // The order of the list decides which of two packages with the same name is found first;
    // targetPackageQueries() expects the installation's.
    prefs->setTspDirList({installation() + QStringLiteral("/targets"),
                              QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/installation/fixtures/targets")});
    QVERIFY(QZStConfiguration::initialize(&_host, nullptr));
    QVERIFY(QZStTargetPackage::initialize(&_host, nullptr));
}

// Ends the two in the reverse order of their initialization.
void TestQZStNode::cleanupTestCase()
{
    QZStTargetPackage::terminate(&_host, nullptr);
    QZStConfiguration::terminate(&_host, nullptr);
}

// A new node gets configurations with its parent's names but not their settings. Reading cflags
// from the node's B finds nothing there or in the group's B and goes on to the project's B, which
// gives "-b".
void TestQZStNode::newNodeTakesParentsConfigurations()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    project.addConfiguration(QStringLiteral("A"));
    project.addConfiguration(QStringLiteral("B"));
    project.setCurrentConfiguration(QStringLiteral("A"));
    project.configuration(QStringLiteral("B"))->setProperty(QStringLiteral("cflags"), QStringLiteral("-b"));
    auto& group = *new QZStTestNode(QStringLiteral("G"), &project);
    auto& node = *new QZStTestNode(QStringLiteral("N"), &group);
    QCOMPARE(node.configurations(), QStringList({"A", "B"}));
    QCOMPARE(node.currentConfigurationName(), QStringLiteral("A"));
    for (QZStConfiguration* c : node.configurationList()) {
        // Proof that nothing was copied: the configuration holds its name and no other property of
        // its own.
        QCOMPARE(c->propertyNames(), QStringList({"name"}));
        QCOMPARE(c->node(), &node);
    }
    QCOMPARE(node.configuration(QStringLiteral("B"))->property(QStringLiteral("cflags")).toString(), QStringLiteral("-b"));
    QCOMPARE(node.executionFlag(), 0x3F);
    QVERIFY(!node.forceRebuild());
    QCOMPARE(node.state(), QZStNode::Build);
}

// Configurations are taken from the direct parent and only if that is a node. The folder in
// between cuts the new node off, although the project above has A. All queries must then cope with
// a node that has no current configuration.
void TestQZStNode::nodeUnderNonNodeHasNone()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    project.addConfiguration(QStringLiteral("A"));
    auto& folder = *new Leaf(QStringLiteral("F"), &project);
    auto& node = *new QZStTestNode(QStringLiteral("N"), &folder);
    QVERIFY(node.configurations().isEmpty());
    QVERIFY(node.currentConfigurationName().isEmpty());
    QVERIFY(!node.currentConfiguration());
    QCOMPARE(node.executionFlag(), 0);
    QVERIFY(node.getcurrentTSP().isNull());
}

// The sibling chain mixes nodes and other objects, and children() picks out the nodes. toNode()
// makes the same distinction for one object and accepts null, so callers need not check first.
void TestQZStNode::childrenAreNodesOnly()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    new Leaf(QStringLiteral("folder"), &project);
    QZStTestNode* n = new QZStTestNode(QStringLiteral("n"), &project, project.last());
    new Leaf(QStringLiteral("tag"), &project);
    QCOMPARE(names(project.children()), QStringList({"n"}));
    QCOMPARE(QZStNode::toNode(n), n);
    QVERIFY(!QZStNode::toNode(project.firstChild()));
    QVERIFY(!QZStNode::toNode(nullptr));
}

// The stored current name may refer to a configuration that does not exist. "First" means first by
// name, not by position: B is written before A, yet A is returned.
void TestQZStNode::currentConfigurationFallsBackOnFirst()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    project.addConfiguration(QStringLiteral("B"));
    project.addConfiguration(QStringLiteral("A"));
    QDomDocument doc;
    // This node lives on the stack with a parent that does too. It is declared after the project
    // and so destroyed before it, which takes it out of the project's children; in the other order
    // the project would delete it as its child.
    QZStTestNode node(parse(QString::fromLatin1(kNode).arg(
                                "  <current_configuration>C</current_configuration>\n  <configuration_list>\n"
                                "    <configuration><name>B</name></configuration>\n"
                                "    <configuration><name>A</name></configuration>\n  </configuration_list>\n"),
                            doc),
                      1, &project);
    for (int i = 0; i < 2; ++i) {
        // The announcement covers one message, and a message that fails to appear fails the test.
        // Repeating it in the loop therefore proves that the fallback is worked out, and reported,
        // on each call.
        QTest::ignoreMessage(QtWarningMsg, "ERROR : configuration #0 has been taken by default");
        QCOMPARE(node.currentConfiguration(), node.configuration(QStringLiteral("A")));
    }
    // The fallback is not written back: the node keeps the unknown name.
    QCOMPARE(node.currentConfigurationName(), QStringLiteral("C"));
}

// Adding works downwards from the group, but a node that already has the name ends the walk on its
// branch. F has X and is skipped together with GC below it, while its sibling S, which lacks X,
// receives it.
void TestQZStNode::addStopsBelowANodeThatHasTheName()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    auto& group = *new QZStTestNode(QStringLiteral("G"), &project);
    auto& first = *new QZStTestNode(QStringLiteral("F"), &group);
    auto& grandChild = *new QZStTestNode(QStringLiteral("GC"), &first);
    auto& second = *new QZStTestNode(QStringLiteral("S"), &group, &first);
    QZStConfiguration* kept = first.addConfiguration(QStringLiteral("X"));
    // F's own addition has already reached GC. Taking X away from it again makes a visit below F
    // visible.
    grandChild.removeConfiguration(QStringLiteral("X"));
    // The flags are reset after the preparation, so that a modified flag found later can only come
    // from the call under test.
    first.setModified(false);
    grandChild.setModified(false);
    QSignalSpy added(&group, &QZStNode::configurationAdded);
    QSignalSpy firstAdded(&first, &QZStNode::configurationAdded);
    QSignalSpy secondAdded(&second, &QZStNode::configurationAdded);

    QZStConfiguration* c = group.addConfiguration(QStringLiteral("X"));
    QCOMPARE(c, group.configuration(QStringLiteral("X")));
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.at(0).at(0).toString(), QStringLiteral("X"));
    // The same object as before, so the existing settings of F's X are not replaced by an empty
    // configuration.
    QCOMPARE(first.configuration(QStringLiteral("X")), kept);
    QCOMPARE(firstAdded.size(), 0);
    QVERIFY(!first.isModified());
    QVERIFY(!grandChild.configuration(QStringLiteral("X"))); // not visited below `first`
    QCOMPARE(secondAdded.size(), 1);
    QVERIFY(group.isModified());
    // Adding an existing name changes nothing.
    QCOMPARE(group.addConfiguration(QStringLiteral("X")), c);
    QCOMPARE(added.size(), 1);
}

// Removal also walks downwards, and stops at a node that lacks the name: L has no X, so X in B
// below it survives. Starting from the group, which has it, the child's X goes as well.
void TestQZStNode::removeHereAndBelow()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    auto& group = *new QZStTestNode(QStringLiteral("G"), &project);
    auto& child = *new QZStTestNode(QStringLiteral("C"), &group);
    group.addConfiguration(QStringLiteral("X"));
    auto& lacking = *new QZStTestNode(QStringLiteral("L"), &project);
    auto& below = *new QZStTestNode(QStringLiteral("B"), &lacking);
    // Added directly to the lower node, giving a tree in which the child has a configuration its
    // parent lacks.
    below.addConfiguration(QStringLiteral("X"));

    // A name the node lacks: nothing happens, also below it.
    lacking.setModified(false);
    below.setModified(false);
    QSignalSpy none(&lacking, &QZStNode::configurationWillBeRemoved);
    lacking.removeConfiguration(QStringLiteral("X"));
    QCOMPARE(none.size(), 0);
    QVERIFY(!lacking.isModified());
    QVERIFY(below.configuration(QStringLiteral("X")));

    QPointer<QZStConfiguration> c = child.configuration(QStringLiteral("X"));
    QStringList order;
    // The two handlers record the state at the moment of each signal: plus or minus for whether
    // the name can still be looked up, and whether the object still exists.
    connect(&child, &QZStNode::configurationWillBeRemoved, this, [&](const QString& n) {
        order << QStringLiteral("will:") + n + (child.configuration(n) ? "+" : "-");
    });
    connect(&child, &QZStNode::configurationRemoved, this, [&](const QString& n) {
        order << QStringLiteral("removed:") + n + (child.configuration(n) ? "+" : "-") + (c ? "alive" : "gone");
    });
    group.removeConfiguration(QStringLiteral("X"));
    // Listeners can rely on this order: at the first signal the configuration is still in the
    // node, at the second it has left the node but its object is alive. It is destroyed by the
    // time the removing call returns.
    QCOMPARE(order, QStringList({"will:X+", "removed:X-alive"}));
    QVERIFY(!c);
    QVERIFY(group.configurations().isEmpty());
}

// Duplicating A to B in the group does the same in the node below. Own settings are copied, while
// inherited ones stay lookups, which from then on go through the B configurations.
void TestQZStNode::dupCopiesOwnSettingsAndReplacesWithSignals()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    project.addConfiguration(QStringLiteral("A"));
    project.addConfiguration(QStringLiteral("B"));
    project.configuration(QStringLiteral("B"))->setProperty(QStringLiteral("cflags"), QStringLiteral("from B"));
    auto& group = *new QZStTestNode(QStringLiteral("G"), &project);
    auto& node = *new QZStTestNode(QStringLiteral("N"), &group);
    node.configuration(QStringLiteral("A"))->setProperty(QStringLiteral("ldflags"), QStringLiteral("own"));
    group.configuration(QStringLiteral("A"))->setProperty(QStringLiteral("cflags"), QStringLiteral("group A"));

    // The group's B is replaced: it leaves with its removal signals and is deleted.
    QPointer<QZStConfiguration> oldB = node.configuration(QStringLiteral("B"));
    QSignalSpy removed(&node, &QZStNode::configurationRemoved);
    QSignalSpy added(&node, &QZStNode::configurationAdded);
    QZStConfiguration* b = group.dupConfiguration(QStringLiteral("A"), QStringLiteral("B"));
    QCOMPARE(b, group.configuration(QStringLiteral("B")));
    QCOMPARE(b->name(), QStringLiteral("B"));
    QVERIFY(!oldB);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(added.size(), 1);

    QZStConfiguration* nodeB = node.configuration(QStringLiteral("B"));
    QCOMPARE(nodeB->name(), QStringLiteral("B"));
    QCOMPARE(nodeB->property(QStringLiteral("ldflags")).toString(), QStringLiteral("own"));
    // An inherited setting stays inherited, now through the parent's B.
    QVERIFY(!nodeB->hasProperty(QStringLiteral("cflags")));
    QCOMPARE(nodeB->property(QStringLiteral("cflags")).toString(), QStringLiteral("group A"));
    // With the value gone from the group's B, the lookup goes one step further to the project's B.
    // Had the node's new B still been tied to A, "from B" could not appear, as the project's A has
    // no cflags.
    group.configuration(QStringLiteral("B"))->unsetProperty(QStringLiteral("cflags"));
    QCOMPARE(nodeB->property(QStringLiteral("cflags")).toString(), QStringLiteral("from B"));

    // An unknown source gives null and must leave no empty C behind, neither here nor in the nodes
    // below.
    QVERIFY(!group.dupConfiguration(QStringLiteral("missing"), QStringLiteral("C")));
    QVERIFY(!node.configuration(QStringLiteral("C")));
    // Duplicating onto itself keeps one working configuration.
    QVERIFY(node.dupConfiguration(QStringLiteral("A"), QStringLiteral("A")));
    QCOMPARE(node.configuration(QStringLiteral("A"))->property(QStringLiteral("ldflags")).toString(), QStringLiteral("own"));
}

void TestQZStNode::setCurrentStopsBelowANodeLackingTheName()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    project.addConfiguration(QStringLiteral("A"));
    project.addConfiguration(QStringLiteral("B"));
    project.setCurrentConfiguration(QStringLiteral("A"));
    auto& group = *new QZStTestNode(QStringLiteral("G"), &project);
    auto& inside = *new QZStTestNode(QStringLiteral("I"), &group);
    auto& other = *new QZStTestNode(QStringLiteral("O"), &project, &group);
    // This removes B from the node inside as well, which is why the next line adds it there again.
    group.removeConfiguration(QStringLiteral("B"));
    inside.addConfiguration(QStringLiteral("B"));
    project.setModified(false);
    QSignalSpy changed(&project, &QZStNode::configurationChanged);
    project.changeCurrentConfiguration(QStringLiteral("B"));
    QCOMPARE(changed.size(), 1);
    QVERIFY(project.isModified());
    QCOMPARE(project.currentConfigurationName(), QStringLiteral("B"));
    QCOMPARE(other.currentConfigurationName(), QStringLiteral("B"));
    QCOMPARE(group.currentConfigurationName(), QStringLiteral("A"));
    QCOMPARE(inside.currentConfigurationName(), QStringLiteral("A"));
    // A name the project lacks is ignored, and the previous choice remains.
    project.setCurrentConfiguration(QStringLiteral("none"));
    QCOMPARE(project.currentConfigurationName(), QStringLiteral("B"));
}

// Names need not be unique: both directories supply a "Host C (gcc)", and the list shows it twice.
// Lookup by name is exact, including case, and returns the first match.
void TestQZStNode::targetPackageQueries()
{
    const QStringList tsps = QZStNode::getTSPnames();
    QVERIFY(tsps.count(QStringLiteral("Host C (gcc)")) == 2);
    QZStTargetPackage out;
    QVERIFY(QZStNode::getTSP(QStringLiteral("Host C (gcc)"), out));
    // The first of the two packages of that name: the installation's, scanned first.
    QVERIFY(out.fullPath.startsWith(installation()));
    QZStTargetPackage untouched;
    // A mark to show that a failed lookup leaves the caller's package as it was.
    untouched.name = QStringLiteral("mine");
    QVERIFY(!QZStNode::getTSP(QStringLiteral("host c (gcc)"), untouched));
    QCOMPARE(untouched.name, QStringLiteral("mine"));

    QZStProject project;
    project.create(QStringLiteral("P"));
    project.addConfiguration(QStringLiteral("Host"));
    // Set before the node is created, so the node starts with Host as its current configuration; a
    // node without one has no target package, as nodeUnderNonNodeHasNone() shows.
    project.setCurrentConfiguration(QStringLiteral("Host"));
    auto& node = *new QZStTestNode(QStringLiteral("N"), &project);
    node.setTSP(out);
    QCOMPARE(node.getcurrentTSP(), QStringLiteral("Host C (gcc)"));
    QCOMPARE(project.getcurrentTSP(), QString()); // the built-in default of the root
}

// Each value is chosen to differ from the default, so a field that is not written or not read
// shows up. The copy is read with the same project as parent, which lets its configurations
// inherit as the original's do.
void TestQZStNode::roundTrip()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    project.addConfiguration(QStringLiteral("A"));
    project.addConfiguration(QStringLiteral("B"));
    project.setCurrentConfiguration(QStringLiteral("B"));
    auto& node = *new QZStTestNode(QStringLiteral("N"), &project);
    node.setState(QZStNode::ReportOnly);
    node.setBackground(true);
    node.setOutFileNames(QStringLiteral("1_ZCR"), {"a.zcr", "b c.zcr"});
    // A key without files does not survive: there is no entry to carry the name, so only "1_ZCR"
    // is expected back.
    node.setOutFileNames(QStringLiteral("2_EMPTY"), {});
    node.setPerlScriptAfterChild(QStringLiteral("Application.pl"));
    node.configuration(QStringLiteral("A"))->setProperty(QStringLiteral("cflags"), QStringLiteral("-a"));
    node.configuration(QStringLiteral("B"))->setProperty(QStringLiteral("bufferSize"), 7);

    QDomDocument doc;
    QZStTestNode back(parse(written(node), doc), 1, &project);
    QCOMPARE(back.name(), QStringLiteral("N"));
    QCOMPARE(back.currentConfigurationName(), QStringLiteral("B"));
    QCOMPARE(back.state(), QZStNode::ReportOnly);
    QCOMPARE(back.background(), true);
    QCOMPARE(back.outFileNameMap().keys(), QStringList({"1_ZCR"}));
    QCOMPARE(back.outFileNameMap().value(QStringLiteral("1_ZCR")), QStringList({"a.zcr", "b c.zcr"}));
    QCOMPARE(back.perlScriptAfterChild(), QStringLiteral("Application.pl"));
    QVERIFY(back.perlScriptBeforeChild().isEmpty());
    QCOMPARE(back.configurations(), QStringList({"A", "B"}));
    QCOMPARE(back.configuration(QStringLiteral("A"))->propertyNames(), QStringList({"cflags", "name"}));
    QCOMPARE(back.configuration(QStringLiteral("B"))->property(QStringLiteral("bufferSize")).toInt(), 7);
    // Read configurations are the node's own and inherit as any other.
    QCOMPARE(back.configuration(QStringLiteral("A"))->property(QStringLiteral("bufferSize")).toInt(), 1024);
    // Reading fills the node without marking it as changed; otherwise a project would count as
    // modified as soon as it is opened.
    QVERIFY(!back.isModified());
}

// Fixes the text itself, including order and indentation, which a round trip cannot show. Without
// a parent the node has no configurations, yet the empty elements are still written.
void TestQZStNode::writtenForm()
{
    QZStTestNode lone(QStringLiteral("L"), nullptr);
    const QString text = written(lone);
    QVERIFY(text.startsWith(QStringLiteral("<node>\n  <data>\n")));
    QVERIFY2(text.contains(QStringLiteral("  </data>\n  <current_configuration></current_configuration>\n"
                                          "  <state>0</state>\n  <background>false</background>\n"
                                          "  <configuration_list>\n  </configuration_list>\n</node>\n")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("outfilename_list")));

    // The list element depends on the map having a key, not on there being files: an empty map
    // leaves it out, and a key with no files gives an empty list.
    lone.setOutFileNames(QStringLiteral("k"), {});
    QVERIFY(written(lone).contains(QStringLiteral("  <outfilename_list>\n  </outfilename_list>\n")));
}

// Values are applied in document order and the later one wins: `checked` true sets state 1 and a
// following state sets 2, whereas `checked` false after state 2 brings it back to 0. Text that is
// no number counts as 0.
void TestQZStNode::readerTolerance_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("outKeys");
    QTest::addColumn<QString>("console2");
    QTest::newRow("checked true") << "<checked>true</checked>" << 1 << "" << "";
    QTest::newRow("checked then state") << "<checked>true</checked><state>2</state>" << 2 << "" << "";
    QTest::newRow("state then checked") << "<state>2</state><checked>false</checked>" << 0 << "" << "";
    QTest::newRow("state not a number") << "<state>x</state>" << 0 << "" << "";
    QTest::newRow("unknown element") << "<foo/><state>1</state>" << 1 << "" << "Element unknown in node : foo";
    // The type has to be known when the path is read. In the first entry the path comes first and
    // the entry is dropped; the second, in the right order, is kept under U.
    QTest::newRow("outfilename wrong order")
        << "<outfilename_list><outfilename><filepath>a</filepath><filetype>T</filetype></outfilename>"
           "<outfilename><filetype>U</filetype><filepath>b</filepath></outfilename></outfilename_list>"
        << 0 << "U" << "";
    QTest::newRow("two outfilename lists add up")
        << "<outfilename_list><outfilename><filetype>T</filetype><filepath>a</filepath></outfilename></outfilename_list>"
           "<outfilename_list><outfilename><filetype>U</filetype><filepath>b</filepath></outfilename></outfilename_list>"
        << 0 << "T,U" << "";
}

void TestQZStNode::readerTolerance()
{
    QFETCH(QString, children);
    QFETCH(int, state);
    QFETCH(QString, outKeys);
    QFETCH(QString, console2);
    // The console belongs to the shared host, so output from the previous row would otherwise be
    // taken for this one's.
    _host.console2()->clear();
    QDomDocument doc;
    QZStTestNode n(parse(QStringLiteral("<node><data><name>N</name></data>") + children + QStringLiteral("</node>"), doc), 1,
                   nullptr);
    QCOMPARE(int(n.state()), state);
    QCOMPARE(n.outFileNameMap().keys().join(QLatin1Char(',')), outKeys);
    // An empty expectation is a check as well: input that is tolerated must be tolerated silently,
    // even where a value was dropped.
    if (console2.isEmpty())
        QCOMPARE(_host.console2Text(), QString());
    else
        QVERIFY2(_host.console2Text().contains(console2), qPrintable(_host.console2Text()));
}

// State 2 is given as first child and therefore ignored, so the node stays at Build. Of two
// configurations named X the later replaces the earlier, and a foreign element in the list does no
// harm.
void TestQZStNode::readReplacesConfigurations()
{
    QDomDocument doc;
    // The first child is never read as a node value, whatever it is.
    QZStTestNode n(parse(QStringLiteral("<node><state>2</state><configuration_list>"
                                        "<configuration><name>X</name><cflags>first</cflags></configuration>"
                                        "<configuration><name>X</name><cflags>second</cflags></configuration>"
                                        "<other/></configuration_list></node>"),
                         doc),
                   1, nullptr);
    QCOMPARE(n.state(), QZStNode::Build);
    QCOMPARE(n.configurations(), QStringList({"X"}));
    QCOMPARE(n.configuration(QStringLiteral("X"))->property(QStringLiteral("cflags")).toString(), QStringLiteral("second"));

    // Reading into an existing node replaces its configurations, even with an empty list; nothing
    // is merged.
    n.init(parse(QStringLiteral("<node><data/><configuration_list/></node>"), doc), 1);
    QVERIFY(n.configurations().isEmpty());
    // Another tag leaves the node as it was.
    n.addConfiguration(QStringLiteral("Y"));
    n.init(parse(QStringLiteral("<group><data/><configuration_list/></group>"), doc), 1);
    QCOMPARE(n.configurations(), QStringList({"Y"}));
}

// The older form is a resource file. Configurations are the groups inside "configurations", known
// by their inner name and not by the key c1 or c2; the plain string among them is passed over.
void TestQZStNode::legacyNode()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/legacy.res");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("node = {\n"
            "  name = \"Old\";\n"
            "  configurations = {\n"
            "    c1 = { name = \"Host\"; cflags = \"-O1\"; };\n"
            "    skipped = \"not a group\";\n"
            "    c2 = { name = \"Target\"; };\n"
            "  };\n"
            "  activate_configuration = \"Target\";\n"
            "  checked = true;\n"
            "  background = true;\n"
            "  _outFilenames = { ZCR = \"a.zcr\"; ZCR = \"b.zcr\"; flag = true; ZCR = \"\"; TDF = \"t.tdf\"; };\n"
            "};\n"
            "bare = { name = \"Bare\"; checked = true; };\n");
    // Closing writes out what is still buffered, before the file is read by name.
    f.close();
    std::unique_ptr<QZRes> res(QZRes::read(QFile::encodeName(path).constData(), false));
    QVERIFY(res);
    QZStTestNode n(res.get(), nullptr);
    QCOMPARE(n.name(), QStringLiteral("Old"));
    QCOMPARE(n.configurations(), QStringList({"Host", "Target"}));
    QCOMPARE(n.configuration(QStringLiteral("Host"))->property(QStringLiteral("cflags")).toString(), QStringLiteral("-O1"));
    QCOMPARE(n.currentConfigurationName(), QStringLiteral("Target"));
    // `checked = true` in this form means excluded from the build, as the element of that name
    // does in readerTolerance_data().
    QCOMPARE(n.state(), QZStNode::NoBuild);
    QVERIFY(n.background());
    QCOMPARE(n.outFileNameMap().value(QStringLiteral("ZCR")), QStringList({"a.zcr", "b.zcr"}));
    QCOMPARE(n.outFileNameMap().value(QStringLiteral("TDF")), QStringList({"t.tdf"}));
    QCOMPARE(n.outFileNameMap().size(), 2);

    // Without "configurations" nothing of the node is read.
    QZStTestNode bare(res->next(), nullptr);
    QCOMPARE(bare.state(), QZStNode::Build);
}

// The caller owns the property group, while the name validator is one object shared between groups
// and must not be tied to the life of one of them.
void TestQZStNode::propertyPanel()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    auto& node = *new QZStTestNode(QStringLiteral("N"), &project);
    std::unique_ptr<QZPropertyGroup> g(node.propertyGroup());
    const QValidator* v = g->property(QStringLiteral("name"))->validator();
    QVERIFY(v);
    std::unique_ptr<QZPropertyGroup> g2(node.propertyGroup());
    QCOMPARE(g2->property(QStringLiteral("name"))->validator(), v);
    for (const char* bad : {"a.b", "a,b", ""}) {
        QString text = QString::fromLatin1(bad);
        int pos = 0;
        // Merely "not acceptable" is asked for: an empty name may count as unfinished input, not
        // as invalid. validate() takes its text by reference, hence the local copies.
        QVERIFY2(v->validate(text, pos) != QValidator::Acceptable, bad);
    }
    QString good = QStringLiteral("good name");
    int pos = 0;
    QCOMPARE(v->validate(good, pos), QValidator::Acceptable);

    auto* state = dynamic_cast<QZPropertyComboInt*>(g->property(QStringLiteral("state")));
    QVERIFY(state);
    // The position in this list is the numeric value of the state, so the texts cannot be
    // reordered on their own: entry 2 has to remain ReportOnly.
    QCOMPARE(state->originalList(), QStringList({"Include for build", "Exclude for build", "Provide Report Files Only"}));
    QVERIFY(g->property(QStringLiteral("backMode")));

    node.setModified(false);
    QSignalSpy spy(&node, &QZStNode::stateChanged);
    state->setValue(2);
    // Reports the edit to the node by hand. Setting the value and reporting it together must give
    // one signal, not two.
    node.propertyModified(state);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<QZStNode::State>(), QZStNode::ReportOnly);
    QCOMPARE(node.state(), QZStNode::ReportOnly);
    QVERIFY(node.isModified());

    // This property reaches the node through setValue() alone, without a propertyModified() call.
    g->property(QStringLiteral("backMode"))->setValue(true);
    QVERIFY(node.background());
    QSignalSpy edit(&node, &QZStNode::editSettings);
    node.settings();
    QCOMPARE(edit.size(), 1);
}

// Committed settings may affect everything below, so the whole subtree is marked for rebuild: G, A
// inside it, and S1 and S2 one level deeper. The project above is left alone.
void TestQZStNode::settingsCommitedReachesEveryDescendant()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    auto& group = *new QZStTestNode(QStringLiteral("G"), &project);
    auto& app = *new QZStTestNode(QStringLiteral("A"), &group);
    auto& s1 = *new QZStTestNode(QStringLiteral("S1"), &app);
    auto& s2 = *new QZStTestNode(QStringLiteral("S2"), &app, &s1);
    // Building the tree may already have set the flags; clearing them ties the later check to
    // settingsCommited().
    for (QZStData* d : {static_cast<QZStData*>(&group), static_cast<QZStData*>(&app), static_cast<QZStData*>(&s1),
                        static_cast<QZStData*>(&s2)})
        d->setModified(false);
    group.settingsCommited();
    for (QZStTestNode* n : {&group, &app, &s1, &s2}) {
        QVERIFY(n->forceRebuild());
        QVERIFY(n->isModified());
    }
    QVERIFY(!project.forceRebuild());
}

// Each call shifts a node past one neighbour: from b,c,a moving c up gives c,b,a. At either end of
// the list the call does nothing, and the order does not wrap round.
void TestQZStNode::moves()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    auto& a = *new QZStTestNode(QStringLiteral("a"), &project);
    auto& b = *new QZStTestNode(QStringLiteral("b"), &project, &a);
    auto& c = *new QZStTestNode(QStringLiteral("c"), &project, &b);
    b.moveUp();
    QCOMPARE(names(project.children()), QStringList({"b", "a", "c"}));
    b.moveUp(); // already first
    QCOMPARE(names(project.children()), QStringList({"b", "a", "c"}));
    a.moveDown();
    QCOMPARE(names(project.children()), QStringList({"b", "c", "a"}));
    a.moveDown(); // already last
    QCOMPARE(names(project.children()), QStringList({"b", "c", "a"}));
    c.moveUp();
    QCOMPARE(names(project.children()), QStringList({"c", "b", "a"}));
    QVERIFY(project.isModified());
}

QTEST_MAIN(TestQZStNode)
#include "tst_qzstnode.moc"
