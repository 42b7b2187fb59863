// The plug-in registry over static plug-ins, and the object factory's plug-in path end to end:
// element names answered by node, tag and configuration-block plug-ins, the cache, unknown
// names, and child elements read through initChildren and written back unchanged.

#include "qgplugin.h"
#include "qzstdata.h"
#include "qzstdatafactory.h"
#include "qzstnodeplugincenter.h"
#include "qzsttestnodeinterface.h"
#include "teststudio.h"
#include "testnodeplugin.h"

#include <QDomDocument>
#include <QPluginLoader>
#include <QtTest>

#include <memory>

// Follows element names from parsed XML through the object factory to the plug-in registry and
// back as tree objects. Both plug-ins are linked in statically, so the registry needs no library
// path to find them. Small helpers build element text, flatten a node's children to strings and
// read the node plug-in's reference count, which shows whether the registry handed out an
// interface. Registry, factory cache, host and error text are shared by the whole process, so
// initTestCase() has to set them up before the other slots run, and cleanupTestCase() detaches the
// host at the end.
Q_IMPORT_PLUGIN(TestNodePlugin)
Q_IMPORT_PLUGIN(TestConfPlugin)

namespace {

const QUuid kNode(IID_QZStTestNode);
const QUuid kTag(IID_QZStTag);
const QUuid kConf(IID_QZStConfigurationBlock);
// The registry manages this id although neither plug-in offers a feature for it. A query therefore
// gives QS_OK with a null interface, whereas an unmanaged id gives QE_NOINTERFACE.
const QUuid kConfEnv(IID_QZStConfigurationEnv);

// The references the node plug-in's forwarder holds, read without changing them.
unsigned long nodePluginReferences()
{
    for (QObject* o : QPluginLoader::staticInstances()) {
        if (!o->inherits("TestNodePlugin"))
            continue;
        // iface() hands over a counted reference and addRef() takes a second one. The two releases
        // below give both back, so probing leaves the count as it was.
        QUnknownInterface* unknown = qobject_cast<QGPlugin*>(o)->iface();
        const unsigned long count = unknown->addRef();
        unknown->release();
        unknown->release();
        // One is taken off for the probe's own reference. The tests compare results of this
        // function with each other, so the difference matters, not the absolute number.
        return count - 1;
    }
    // Reached when no static TestNodePlugin is present. initTestCase() demands a value above zero,
    // so the later before-and-after comparisons cannot pass as 0 against 0.
    return 0;
}

// The caller supplies the document so that the tree stays alive while the returned element is in
// use. Malformed text only prints a warning here; the test goes on with whatever root the document
// has and fails at its own checks.
QDomElement parse(const QString& text, QDomDocument& doc)
{
    if (!doc.setContent(text))
        qWarning("not XML: %s", qPrintable(text));
    return doc.documentElement();
}

// Lays the block out as toString() does, two spaces per level: level 1 indents <data> by two and
// its fields by four. The name is inserted unescaped, so it must not contain XML special
// characters.
QString dataLines(const QString& name, unsigned quid, int level)
{
    const QString in(level * 2, QLatin1Char(' '));
    return in + "<data>\n" + in + "  <name>" + name + "</name>\n" + in + "  <quid>" + QString::number(quid)
           + "</quid>\n" + in + "  <renameable>true</renameable>\n" + in + "  <deletable>true</deletable>\n" + in
           + "  <open>true</open>\n" + in + "  <sorted>false</sorted>\n" + in
           + "  <executionResult>5</executionResult>\n" + in + "</data>\n";
}

// Gives "Class:name" per direct child in sibling order, so one list comparison checks type, name
// and position together. Grandchildren are not visited.
QStringList childNames(const QZStData* d)
{
    QStringList names;
    for (QZStData* c = d->firstChild(); c; c = c->nextSibling())
        names << QString::fromLatin1(c->metaObject()->className()) + ":" + c->name();
    return names;
}

} // namespace

// Qt Test runs the slots in declaration order. The reference counts and the one-time table message
// depend on what earlier slots have already asked for, so check them when adding or moving a slot.
class TestQZStDataFactory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void registryLists();
    void queryComponentInterface_data();
    void queryComponentInterface();
    void createByPlugin_data();
    void createByPlugin();
    void unknownAndConfigurationNames_data();
    void unknownAndConfigurationNames();
    void cacheAsksTheRegistryOnce();
    void initChildrenEndToEnd();
    void treeRoundTrip_data();
    void treeRoundTrip();
    void cleanupTestCase();

private:
    // Owned here, while the library is given just the raw pointer; the host must outlive that
    // registration.
    std::unique_ptr<TestStudio> _host;
};

void TestQZStDataFactory::initTestCase()
{
    _host = std::make_unique<TestStudio>();
    QZStData::initialize(_host.get(), nullptr);
    QZStNodePluginCenter::nodePluginCenter();
    QVERIFY(nodePluginReferences() > 0);
    // The table is built once per run: seen by its trace.
    QLoggingCategory::setFilterRules(QStringLiteral("gravik.project.debug=true"));
    QTest::ignoreMessage(QtDebugMsg, "initialization of map element");
    // This has to be the first factory call of the process, since an earlier one would use up the
    // expected message and ignoreMessage() would then fail the test. The false answer also shows
    // that "step" must come from a plug-in.
    QVERIFY(!QZStDataFactory::isLibraryElement(QStringLiteral("step")));
}

// Runs before each test function and each data row. The error text is static and accumulates, so
// without clearing it a row would see its predecessor's errors.
void TestQZStDataFactory::init()
{
    QZStData::_lastErrorString.clear();
    _host->clearCalls();
}

void TestQZStDataFactory::registryLists()
{
    QZStNodePluginCenter* center = QZStNodePluginCenter::nodePluginCenter();
    QCOMPARE(QZStNodePluginCenter::nodePluginCenter(), center);
    // Only the features with the interface's prefix, each once, in the plug-in's order.
    QCOMPARE(center->featureList(kNode), (QStringList{"step", "cached", "dual"}));
    QCOMPARE(center->featureList(kTag), QStringList{"mark"});
    // "dual" is also in the node list above: the same name may exist under two interfaces without
    // hiding either.
    QCOMPARE(center->featureList(kConf), (QStringList{"coverage", "dual"}));
    QVERIFY(center->featureList(kConfEnv).isEmpty());
    QCOMPARE(center->featureList(IID_QZStViewer), QStringList());
    QCOMPARE(center->library("step", kNode), QStringLiteral("static plug-in TestNodePlugin"));
    QCOMPARE(center->library("coverage", kConf), QStringLiteral("static plug-in TestConfPlugin"));
}

void TestQZStDataFactory::queryComponentInterface_data()
{
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QUuid>("iid");
    QTest::addColumn<bool>("found");
    QTest::newRow("node") << "step" << kNode << true;
    QTest::newRow("tag") << "mark" << kTag << true;
    QTest::newRow("configuration block") << "coverage" << kConf << true;
    QTest::newRow("configuration environment, none offered") << "coverage" << kConfEnv << false;
    QTest::newRow("feature under another interface") << "mark" << kNode << false;
    QTest::newRow("prefix given by the caller") << "node:step" << kNode << false;
    QTest::newRow("unknown feature") << "none" << kNode << false;
    QTest::newRow("unknown interface") << "step" << QUuid::createUuid() << false;
}

void TestQZStDataFactory::queryComponentInterface()
{
    QFETCH(QString, feature);
    QFETCH(QUuid, iid);
    QFETCH(bool, found);
    // The result code tells whether the id is managed, not whether the feature exists. "mark"
    // asked under kNode gives QS_OK and a null pointer; a random id gives QE_NOINTERFACE.
    const bool known = iid == kNode || iid == kTag || iid == kConf || iid == kConfEnv;
    const unsigned long before = nodePluginReferences();
    // Starting from a non-null value exposes a query that leaves the pointer untouched on failure;
    // starting from null would hide it.
    QUnknownInterface* out = reinterpret_cast<QUnknownInterface*>(this); // overwritten in every case
    QCOMPARE(QZStNodePluginCenter::nodePluginCenter()->queryComponentInterface(feature, iid, &out),
             known ? QS_OK : QE_NOINTERFACE);
    QCOMPARE(out != nullptr, found);
    if (!out)
        return;
    if (iid == kNode) {
        // A successful query passes one counted reference to the caller, which the release below
        // must return.
        QCOMPARE(nodePluginReferences(), before + 1);
        QCOMPARE(static_cast<QZStTestNodeInterface*>(out)->name(feature), QStringLiteral("Step"));
    }
    out->release();
    QCOMPARE(nodePluginReferences(), before);
}

// Elements answered by the node and tag plug-ins become objects placed behind the sibling.
void TestQZStDataFactory::createByPlugin_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("className");
    QTest::newRow("node") << "<step>" + dataLines("S", 41, 1) + "</step>" << "StepNode";
    QTest::newRow("tag") << "<mark>" + dataLines("M", 42, 1) + "</mark>" << "MarkTag";
}

void TestQZStDataFactory::createByPlugin()
{
    QFETCH(QString, xml);
    QFETCH(QString, className);
    QDomDocument doc;
    const QDomElement e = parse(xml, doc);
    StepNode parent(QStringLiteral("parent"), nullptr, nullptr);
    QZStData* first = new StepNode(QStringLiteral("first"), &parent, nullptr);
    new StepNode(QStringLiteral("last"), &parent, first);
    // The children are first and last, so inserting behind first must give first, made, last.
    // Appending at the end would fail the previousSibling() check.
    QZStData* made = QZStDataFactory::create(e, 7, &parent, first);
    QVERIFY(made);
    QCOMPARE(QString::fromLatin1(made->metaObject()->className()), className);
    QCOMPARE(static_cast<PluginData*>(made)->versionRead, 7);
    QCOMPARE(made->previousSibling(), first);
    QCOMPARE(made->parent(), &parent);
    QVERIFY(made->name() == "S" || made->name() == "M");
    QVERIFY(QZStData::_lastErrorString.isEmpty());

    // Without parent and sibling, as a paste does: the caller owns the object.
    std::unique_ptr<QZStData> loose(QZStDataFactory::create(e, 1, nullptr, nullptr));
    QVERIFY(loose);
    QCOMPARE(loose->parent(), nullptr);
}

// Names no plug-in can turn into an object: two warnings when nobody answers, one for a
// configuration block (asked first, so it wins over a node plug-in of the same name).
void TestQZStDataFactory::unknownAndConfigurationNames_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("warnings");
    QTest::newRow("nobody answers") << "nothing" << 2;
    QTest::newRow("case differs from a feature") << "Step" << 2;
    QTest::newRow("configuration block") << "coverage" << 1;
    QTest::newRow("block and node of one name") << "dual" << 1;
}

void TestQZStDataFactory::unknownAndConfigurationNames()
{
    QFETCH(QString, tag);
    QFETCH(int, warnings);
    QDomDocument doc;
    const QDomElement e = parse("<" + tag + ">" + dataLines("x", 1, 1) + "</" + tag + ">", doc);
    // The second round expects the same warnings again, so a failed lookup must not turn into a
    // silent or different answer later.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < warnings; ++i)
            QTest::ignoreMessage(QtWarningMsg, qPrintable("No plugin found for feature " + tag));
        QCOMPARE(QZStDataFactory::create(e, 1, nullptr, nullptr), nullptr);
    }
}

// A name once answered is served from the cache: the registry hands out no further reference.
void TestQZStDataFactory::cacheAsksTheRegistryOnce()
{
    // No other slot creates a "cached" element, so the first create() here really reaches the
    // registry. "step" would not do, as createByPlugin() has already used it.
    const unsigned long before = nodePluginReferences();
    QDomDocument doc;
    const QDomElement e = parse("<cached>" + dataLines("c", 9, 1) + "</cached>", doc);
    StepNode parent(QStringLiteral("p"), nullptr, nullptr);
    QVERIFY(QZStDataFactory::create(e, 1, &parent, nullptr));
    // The extra reference stays after create() returns: the cache keeps the interface for later
    // elements of this name.
    QCOMPARE(nodePluginReferences(), before + 1);
    QVERIFY(QZStDataFactory::create(e, 1, &parent, nullptr));
    QVERIFY(QZStDataFactory::create(e, 1, &parent, nullptr));
    QCOMPARE(nodePluginReferences(), before + 1);
    QCOMPARE(parent.childrenOfClass("StepNode", false).size(), 3);

    // A plug-in that declines an element gives null, not a half-made object.
    const QDomElement bad = parse("<cached><name>no data</name></cached>", doc);
    QCOMPARE(QZStDataFactory::create(bad, 1, &parent, nullptr), nullptr);
}

// A step reading its children: steps kept in document order before the children it already
// had; a mark refused as misplaced, an unknown element skipped; both reported.
void TestQZStDataFactory::initChildrenEndToEnd()
{
    const QString xml = "<children><step>" + dataLines("one", 101, 1)
                        + "</step><mark>" + dataLines("m", 102, 1) + "</mark><unknown/><step>"
                        + dataLines("two", 103, 1) + "</step></children>";
    QDomDocument doc;
    const QDomElement children = parse(xml, doc);
    StepNode parent(QStringLiteral("parent"), nullptr, nullptr);
    new StepNode(QStringLiteral("old"), &parent, nullptr);

    QTest::ignoreMessage(QtWarningMsg, "No plugin found for feature unknown");
    QTest::ignoreMessage(QtWarningMsg, "No plugin found for feature unknown");
    // The unknown element accounts for both expected warnings; the misplaced mark goes to the
    // error text and the host's second console instead.
    parent.initChildren(children, 1, {QStringLiteral("StepNode")});

    QCOMPARE(childNames(&parent), (QStringList{"StepNode:one", "StepNode:two", "StepNode:old"}));
    QVERIFY(!parent.isValid());
    QCOMPARE(QZStData::_lastErrorString,
             QStringLiteral("mark bad place\nNo plugin found for feature \"unknown\"\n"));
    QCOMPARE(_host->console2Text(),
             QStringLiteral("Tag ignored in the group: mark\nTag ignored in the group: unknown"));
    QVERIFY(_host->consoleText().isEmpty());
    QVERIFY(!parent.firstChild()->isModified()); // reading attaches silently
    // The refused mark must not remain attached to the parent.
    QCOMPARE(parent.searchChildOfClass("m", nullptr, true), nullptr);

    // An empty list of allowed classes refuses every child.
    StepNode strict(QStringLiteral("strict"), nullptr, nullptr);
    // The first half left one "bad place" entry behind; without clearing, the count below would be
    // 4 instead of 3.
    QZStData::_lastErrorString.clear();
    QTest::ignoreMessage(QtWarningMsg, "No plugin found for feature unknown");
    QTest::ignoreMessage(QtWarningMsg, "No plugin found for feature unknown");
    strict.initChildren(children, 1, {});
    QCOMPARE(strict.firstChild(), nullptr);
    // Two steps and one mark are refused by class. The unknown element never becomes an object, so
    // it adds no such entry.
    QCOMPARE(QZStData::_lastErrorString.count("bad place"), 3);
}

void TestQZStDataFactory::treeRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Build";
    QTest::newRow("codec characters") << "a,b<c>&d";
}

// A tree written, parsed by Qt's DOM and read back through the factory writes the same text.
void TestQZStDataFactory::treeRoundTrip()
{
    QFETCH(QString, name);
    QUnknownInterface* iface = nullptr;
    QZStNodePluginCenter::nodePluginCenter()->queryComponentInterface("step", kNode, &iface);
    auto* plugin = static_cast<QZStTestNodeInterface*>(iface);
    std::unique_ptr<QZStData> top(plugin->nodeTest("step", name, nullptr, nullptr));
    QZStData* a = plugin->nodeTest("step", name + " A", top.get(), nullptr);
    QZStData* b = plugin->nodeTest("step", name + " B", top.get(), a);
    plugin->nodeTest("step", "inner", b, nullptr);
    // A null sibling puts the new child in front, so "first" precedes A and B although it is
    // created last.
    plugin->nodeTest("step", "first", top.get(), nullptr);
    iface->release();
    QCOMPARE(childNames(top.get()), (QStringList{"StepNode:first", "StepNode:" + name + " A", "StepNode:" + name + " B"}));
    const QString text = top->toString();

    QDomDocument doc;
    // With the second row, the text parses only if toString() escaped the characters <, > and & in
    // the names.
    std::unique_ptr<QZStData> back(QZStDataFactory::create(parse(text, doc), 1, nullptr, nullptr));
    QVERIFY(back);
    QVERIFY2(QZStData::_lastErrorString.isEmpty(), qPrintable(QZStData::_lastErrorString));
    QVERIFY(back->isValid());
    QCOMPARE(back->toString(), text);
    // The dotted path reaches a grandchild, so ids are checked below the first level too.
    QCOMPARE(back->findNode(name + " B.inner")->quid(), top->findNode(name + " B.inner")->quid());
}

void TestQZStDataFactory::cleanupTestCase()
{
    // Detach the host before destroying it, or the library would keep a dangling pointer.
    QZStData::initialize(nullptr, nullptr);
    _host.reset();
}

QTEST_MAIN(TestQZStDataFactory)
#include "plugin_qzstdatafactory.moc"
