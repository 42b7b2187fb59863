// The node plug-in registry over real modules.
//
// In child processes (registryprobe), registries over 0, 1 and 2 modules, one module reached
// through two paths, and the default library paths: the lists, the initialisations and the
// queries. In this process, one registry over samplenode, sampleenv, a viewer and broken
// files: what is skipped and reported, what the project model asks of the modules (the add
// menus, the factory, the tag kinds, the settings and the environment file), null
// out-pointers, and reference counts back at their start.

#include "modalanswer.h"
#include "qgplugin.h"
#include "qgpluginmanager.h"
#include "qzpropertymap.h"
#include "qzstconfiguration.h"
#include "qzstdata.h"
#include "qzstdatafactory.h"
#include "qzstnodecontainer.h"
#include "qzstnodeplugincenter.h"
#include "qzstproject.h"
#include "qzsttaginterface.h"
#include "qzsttestnodeinterface.h"
#include "qzstviewerinterface.h"
#include "teststudio.h"

#include <QDomDocument>
#include <QLibraryInfo>
#include <QMenu>
#include <QPluginLoader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QString modulePath(const QString& name)
{
    return QStringLiteral(GRAVIK_TEST_PLUGIN_DIR "/lib") + name + QStringLiteral(".so");
}

bool linkModule(const QString& name, const QString& dir)
{
    return QDir().mkpath(dir) && QFile::link(modulePath(name), dir + "/lib" + name + ".so");
}

// The root of a module the registry loaded, and the references its forwarder holds.
QGPlugin* rootOf(const QString& name)
{
    QPluginLoader loader(modulePath(name));
    return qobject_cast<QGPlugin*>(loader.instance());
}

unsigned long references(const QString& name)
{
    QUnknownInterface* unknown = rootOf(name)->iface();
    const unsigned long count = unknown->addRef();
    unknown->release();
    unknown->release();
    return count - 1;
}

QStringList calls(const QString& name)
{
    return rootOf(name)->property("calls").toStringList();
}

QStringList capturedMessages;

void capture(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    capturedMessages << QLatin1String(type == QtInfoMsg ? "info: " : type == QtWarningMsg ? "warning: " : "other: ")
                            + text;
}

QString dataLines(const QString& name)
{
    return "<data><name>" + name + "</name><quid>7</quid><sorted>false</sorted>"
           "<executionResult>5</executionResult></data>";
}

} // namespace

class TestQZStNodePluginCenter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void registryOfItsOwn_data();
    void registryOfItsOwn();

    void skipsWhatCannotServe();
    void initialisesEachNodeKindOnce();
    void listsAndQueries();
    void nullOutPointer();
    void addMenus();
    void factory_data();
    void factory();
    void tagKinds();
    void settingsAndEnvironment();
    void managerOfAnotherKind();

private:
    QTemporaryDir _dir;
    QString _lib;
    std::unique_ptr<TestStudio> _host;
    QStringList _creationMessages;
};

void TestQZStNodePluginCenter::initTestCase()
{
    QVERIFY(_dir.isValid());
    _lib = _dir.filePath("lib");
    for (const char* name : {"samplenode", "sampleenv", "sampleviewer", "badroot", "nullid", "missingdep"})
        QVERIFY(linkModule(QString::fromLatin1(name), _lib));
    // A file named like a library that is none, the start of a good module (its first 16 KiB,
    // inside the part that is loaded), a text file.
    QFile junk(_lib + "/libjunk.so");
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a shared object\n");
    junk.close();
    QFile good(modulePath("samplenode"));
    QVERIFY(good.open(QIODevice::ReadOnly));
    QFile truncated(_lib + "/libtruncated.so");
    QVERIFY(truncated.open(QIODevice::WriteOnly));
    truncated.write(good.read(16384));
    truncated.close();
    QFile readme(_lib + "/README.txt");
    QVERIFY(readme.open(QIODevice::WriteOnly));
    readme.close();
    // A plug-in of another kind of program.
    const QDir formats(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/imageformats");
    const QStringList foreign = formats.entryList({"*.so"}, QDir::Files, QDir::Name);
    if (!foreign.isEmpty())
        QVERIFY(QFile::link(formats.filePath(foreign.first()), _lib + "/libforeign.so"));

    _host = std::make_unique<TestStudio>();
    _host->rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    QZStData::initialize(_host.get(), nullptr);
    QCoreApplication::setLibraryPaths({_lib});
    capturedMessages.clear();
    QtMessageHandler previous = qInstallMessageHandler(capture);
    QZStNodePluginCenter::nodePluginCenter();
    qInstallMessageHandler(previous);
    _creationMessages = capturedMessages;
}

void TestQZStNodePluginCenter::cleanupTestCase()
{
    QZStData::initialize(nullptr, nullptr);
    _host.reset();
}

// Registries in processes of their own: rows of the directories (links to modules), the
// queries, and the lines the probe prints ("@" stands for the row's folder).
void TestQZStNodePluginCenter::registryOfItsOwn_data()
{
    QTest::addColumn<QStringList>("modules"); // "dir/module"
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    const QStringList none{"node: []", "tag: []", "conf: []", "env: []"};
    const QStringList one{"node: [sampleA,sampleB]", "tag: [sampletag]", "conf: [sampleblock,plainblock]",
                          "env: []"};
    const QStringList initTwice{"info: samplenode: initialize()", "info: samplenode: initialize()"};
    const QStringList queries{"--query", "node", "sampleA", "--query", "node", "node:sampleA", "--query", "tag",
                              "SampleTag", "--query", "tag", "sampletag", "--query", "conf", "plainblock",
                              "--query", "env", "sampleblock", "--query", "other", "sampleA"};
    const QStringList answers{"query node sampleA: 0x0 @/one/libsamplenode.so",
                              "query node node:sampleA: 0x0 null",
                              "query tag SampleTag: 0x0 null",
                              "query tag sampletag: 0x0 @/one/libsamplenode.so",
                              "query conf plainblock: 0x0 @/one/libsamplenode.so",
                              "query env sampleblock: 0x0 null",
                              "query other sampleA: 0x80000004 null"};

    QTest::newRow("no module") << QStringList{} << QStringList{"--query", "node", "sampleA", "--query", "conf", "",
                                                               "--query", "other", "x", "@/none"}
                               << none + QStringList{"query node sampleA: 0x0 null", "query conf : 0x0 null",
                                                     "query other x: 0x80000004 null", "same registry: yes"};
    QTest::newRow("one module") << QStringList{"one/samplenode"} << queries + QStringList{"@/one"}
                                << initTwice + one + answers + QStringList{"same registry: yes"};
    QTest::newRow("default library paths and the folder")
        << QStringList{"one/samplenode"} << QStringList{"--default"} + queries + QStringList{"@/one"}
        << initTwice + one + answers + QStringList{"same registry: yes"};
    QTest::newRow("one module on two paths")
        << QStringList{"one/samplenode", "again/samplenode"} << QStringList{"@/one", "@/again"}
        << initTwice + one + QStringList{"same registry: yes"};
    // Two modules in one folder, by file name: sampledup comes first and keeps "sampleA".
    QTest::newRow("two modules")
        << QStringList{"two/samplenode", "two/sampledup"}
        << QStringList{"--query", "node", "sampleA", "--query", "node", "sampleB", "--query", "conf", "", "@/two"}
        << QStringList{"warning: feature node:sampleA of @/two/libsamplenode.so ignored: @/two/libsampledup.so "
                       "offers it",
                       "info: sampledup: initialize()", "info: sampledup: initialize()",
                       "info: samplenode: initialize()", "node: [sampleA,sampleC,sampleB]", "tag: [sampletag]",
                       "conf: [,sampleblock,plainblock]", "env: []",
                       "query node sampleA: 0x0 @/two/libsampledup.so",
                       "query node sampleB: 0x0 @/two/libsamplenode.so", "query conf : 0x0 @/two/libsampledup.so",
                       "same registry: yes"};
    // Modules built against other headers are refused from their metadata, never instantiated
    // (their roots abort).
    QTest::newRow("another version and none")
        << QStringList{"v/noversion", "v/oldversion", "v/samplenode"} << QStringList{"@/v"}
        << QStringList{"warning: @/v/libnoversion.so: names no Gravik version in its metadata "
                       "(Q_PLUGIN_METADATA(IID ... FILE \"gravik/gravikplugin.json\")); this is Gravik 1.0",
                       "warning: @/v/liboldversion.so: built against Gravik 0.9, this is 1.0"}
               + initTwice + one + QStringList{"same registry: yes"};
    // A node kind whose initialize() throws is skipped with its module's other features; the
    // registry goes on.
    QTest::newRow("initialize() throws")
        << QStringList{"t/initthrow", "t/samplenode"}
        << QStringList{"--query", "node", "initthrow", "--query", "tag", "throwtag", "--query", "node", "sampleA",
                       "@/t"}
        << QStringList{"warning: plug-in @/t/libinitthrow.so: skipped: initialize() of node kind initthrow threw "
                       "the sample node kind throws"}
               + initTwice + one
               + QStringList{"query node initthrow: 0x0 null", "query tag throwtag: 0x0 null",
                             "query node sampleA: 0x0 @/t/libsamplenode.so", "same registry: yes"};
}

void TestQZStNodePluginCenter::registryOfItsOwn()
{
    QFETCH(QStringList, modules);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath("none")));
    for (const QString& m : modules)
        QVERIFY(linkModule(m.section('/', 1), dir.filePath(m.section('/', 0, 0))));
    arguments.replaceInStrings(QRegularExpression("^@"), dir.path());
    expected.replaceInStrings("@", dir.path());

    QProcess probe;
    probe.start(QStringLiteral(GRAVIK_REGISTRY_PROBE), arguments);
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(probe.readAllStandardOutput());
    QCOMPARE(out.split('\n', Qt::SkipEmptyParts), expected);
}

// Each file that cannot serve is named with its reason, once, and the others load. Files that
// are no libraries, and modules of other kinds, are passed over silently.
void TestQZStNodePluginCenter::skipsWhatCannotServe()
{
    const QStringList report = QGPluginManager::report();
    const auto line = [&](const QString& file) {
        for (const QString& l : report)
            if (l.startsWith("plug-in " + _lib + "/" + file + ": "))
                return l.mid(QStringLiteral("plug-in ").size() + _lib.size() + file.size() + 3);
        return QString();
    };
    QVERIFY2(line("libjunk.so").startsWith("not loaded: "), qPrintable(report.join('\n')));
    QVERIFY2(line("libtruncated.so").startsWith("not loaded: "), qPrintable(report.join('\n')));
    QVERIFY2(line("libmissingdep.so").startsWith("not loaded: "), qPrintable(report.join('\n')));
    QVERIFY(line("libmissingdep.so").contains("libmissingdepbase"));
    QCOMPARE(line("libbadroot.so"), QStringLiteral("not a plug-in of this library (IID " QZST_NODETEST_IID
                                                   "; its root BadRoot is no QGPlugin)"));
    QCOMPARE(line("libnullid.so"),
             QStringLiteral("not loaded: it answers no interface for its own id " QZST_NODETEST_IID));
    int expectedLines = 5;
    if (QFileInfo::exists(_lib + "/libforeign.so")) {
        QVERIFY(line("libforeign.so").startsWith("not a plug-in of this library (IID org.qt-project."));
        ++expectedLines;
    }
    QCOMPARE(report.size(), expectedLines);
    QVERIFY(line("README.txt").isNull());
    QVERIFY(line("libsampleviewer.so").isNull());
    for (const QString& l : report)
        QVERIFY(_creationMessages.contains("warning: " + l));
    QCOMPARE(QZStNodePluginCenter::nodePluginCenter()->library("sampleA", IID_QZStTestNode),
             _lib + "/libsamplenode.so");
}

void TestQZStNodePluginCenter::initialisesEachNodeKindOnce()
{
    QCOMPARE(_creationMessages.filter("info: ").join('|'),
             QStringLiteral("info: samplenode: initialize()|info: samplenode: initialize()"));
    QCOMPARE(calls("samplenode").mid(0, 2), (QStringList{"initialize", "initialize"}));
    QCOMPARE(QZStNodePluginCenter::nodePluginCenter(), QZStNodePluginCenter::nodePluginCenter());
}

void TestQZStNodePluginCenter::listsAndQueries()
{
    QZStNodePluginCenter* center = QZStNodePluginCenter::nodePluginCenter();
    QCOMPARE(center->featureList(IID_QZStTestNode), (QStringList{"sampleA", "sampleB"}));
    QCOMPARE(center->featureList(IID_QZStTag), QStringList{"sampletag"});
    QCOMPARE(center->featureList(IID_QZStConfigurationBlock), (QStringList{"sampleblock", "plainblock"}));
    QCOMPARE(center->featureList(IID_QZStConfigurationEnv), (QStringList{"sampleblock", "envonly"}));
    QVERIFY(center->featureList(IID_QZStViewer).isEmpty());
    QVERIFY(center->featureList(QUuid::createUuid()).isEmpty());

    const unsigned long before = references("samplenode");
    QUnknownInterface* iface = reinterpret_cast<QUnknownInterface*>(this);
    QCOMPARE(center->queryComponentInterface("sampleA", IID_QZStViewer, &iface), QE_NOINTERFACE);
    QCOMPARE(iface, nullptr);
    QCOMPARE(center->queryComponentInterface("sampleB", IID_QZStTestNode, &iface), QS_OK);
    QVERIFY(iface);
    QCOMPARE(references("samplenode"), before + 1);
    QCOMPARE(static_cast<QZStTestNodeInterface*>(iface)->name("sampleB"), QStringLiteral("Sample B"));
    iface->release();
    QCOMPARE(references("samplenode"), before);
    QCOMPARE(center->queryComponentInterface("nosuch", IID_QZStTestNode, &iface), QS_OK);
    QCOMPARE(iface, nullptr);
}

// A null out-pointer is answered with 0x80000004 and changes nothing, at the registry and at
// a forwarder.
void TestQZStNodePluginCenter::nullOutPointer()
{
    QZStNodePluginCenter* center = QZStNodePluginCenter::nodePluginCenter();
    const unsigned long before = references("samplenode");
    for (const QUuid& id : {IID_QZStTestNode, IID_QZStTag, IID_QZStConfigurationBlock, IID_QZStConfigurationEnv,
                            IID_QZStViewer})
        QCOMPARE(center->queryComponentInterface("sampleA", id, nullptr), QE_NOINTERFACE);
    QUnknownInterface* unknown = rootOf("samplenode")->iface();
    QCOMPARE(unknown->queryInterface(IID_QZStTestNode, nullptr), QE_NOINTERFACE);
    unknown->release();
    QCOMPARE(references("samplenode"), before);
}

// The add menus: the node kinds of samplenode as items 10 and 11, after them a separator; the
// chosen item asks a name and makes the node under the container, for undo.
void TestQZStNodePluginCenter::addMenus()
{
    const unsigned long before = references("samplenode");
    QZStProject project;
    project.create(QStringLiteral("P"));
    auto* group = new QZStNodeContainer(QStringLiteral("G"), QPixmap(), &project, nullptr);
    std::unique_ptr<QMenu> menu(group->addChildPopupMenu(nullptr));
    QVERIFY(menu);
    const QList<QAction*> actions = menu->actions();
    int at = -1;
    for (int i = 0; i < actions.size(); ++i)
        if (actions.at(i)->text() == QLatin1String("Sample A"))
            at = i;
    QVERIFY(at > 0);
    QCOMPARE(actions.at(at)->data().toInt(), 10);
    QCOMPARE(actions.at(at + 1)->text(), QStringLiteral("Sample B"));
    QCOMPARE(actions.at(at + 1)->data().toInt(), 11);
    QVERIFY(actions.at(at + 2)->isSeparator());
    QCOMPARE(references("samplenode"), before);

    {
        ModalAnswer answer(ModalAnswer::inputText(QStringLiteral("B1")));
        actions.at(at + 1)->trigger();
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Create Sample B Node"));
    }
    QZStData* made = group->firstChild();
    QVERIFY(made);
    QCOMPARE(made->name(), QStringLiteral("B1"));
    QVERIFY(calls("samplenode").contains("nodeTest:sampleB:B1"));
    QVERIFY(made->toString().startsWith("<sampleB>"));
    QCOMPARE(references("samplenode"), before);
    QZStData::undo();
    QCOMPARE(group->firstChild(), nullptr);
}

// Elements whose names the library does not know: a node kind and a tag kind make their
// objects; a configuration block warns once, a name no module knows (or knows in another
// case) twice.
void TestQZStNodePluginCenter::factory_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("made");
    QTest::addColumn<int>("warnings");
    QTest::newRow("node kind") << "<sampleA><node>" + dataLines("a") + "</node></sampleA>" << "a" << 0;
    QTest::newRow("tag kind") << "<sampletag>" + dataLines("t") + "</sampletag>" << "t" << 0;
    QTest::newRow("configuration block") << "<sampleblock>3</sampleblock>" << QString() << 1;
    QTest::newRow("no module knows it") << "<nothing/>" << QString() << 2;
    QTest::newRow("a tag kind in other case") << "<SampleTag>" + dataLines("t") + "</SampleTag>" << QString() << 2;
}

void TestQZStNodePluginCenter::factory()
{
    QFETCH(QString, xml);
    QFETCH(QString, made);
    QFETCH(int, warnings);
    QDomDocument doc;
    QVERIFY(doc.setContent(xml));
    const QString name = doc.documentElement().tagName();
    for (int i = 0; i < warnings; ++i)
        QTest::ignoreMessage(QtWarningMsg, qPrintable("No plugin found for feature " + name));
    if (!QZStDataFactory::isLibraryElement(name)) {
        std::unique_ptr<QZStData> object(QZStDataFactory::create(doc.documentElement(), 2, nullptr, nullptr));
        QCOMPARE(object ? object->name() : QString(), made);
        if (object)
            QCOMPARE(object->toString().section('>', 0, 0), "<" + name);
    }
}

// Tag kinds are asked by their exact name: the field-map form makes the analysis's tag.
void TestQZStNodePluginCenter::tagKinds()
{
    QZStNodePluginCenter* center = QZStNodePluginCenter::nodePluginCenter();
    const unsigned long before = references("samplenode");
    QUnknownInterface* iface = nullptr;
    center->queryComponentInterface("SampleTag", IID_QZStTag, &iface);
    QCOMPARE(iface, nullptr);
    center->queryComponentInterface("sampletag", IID_QZStTag, &iface);
    QVERIFY(iface);
    QMap<QString, QVariant> fields{{"Name", "field"}, {"Kind", "sampletag"}};
    std::unique_ptr<QZStData> tag(static_cast<QZStTagInterface*>(iface)->nodeTag("sampletag", fields, 0, nullptr,
                                                                                 nullptr));
    iface->release();
    QCOMPARE(tag->name(), QStringLiteral("field"));
    QCOMPARE(calls("samplenode").last(), QStringLiteral("nodeTag:sampletag:fields:0"));
    QCOMPARE(references("samplenode"), before);
}

// Both blocks join the settings description and take part in a new configuration; the Perl
// lines come from the environment writer of "sampleblock" alone: "plainblock" has none, and
// "envonly", a writer without a block, is never asked.
void TestQZStNodePluginCenter::settingsAndEnvironment()
{
    const unsigned long before = references("samplenode");
    QVERIFY(QZStConfiguration::initialize(_host.get(), nullptr));
    QZPropertyMapGroup* description = QZStConfiguration::configurationDescriptor();
    QVERIFY(description);
    QStringList names;
    for (QZProperty* p : description->children())
        names << p->name();
    QCOMPARE(names.mid(names.size() - 2), (QStringList{"sampleblock", "plainblock"}));
    {
        QZStConfiguration c(QStringLiteral("Host"), nullptr);
        c.init();
        QCOMPARE(c.property("sampleblockLevel").toInt(), 1);
        QCOMPARE(c.property("plainblockLevel").toInt(), 1);
    }
    QZStConfiguration::terminate(_host.get(), nullptr);

    QZStProject project;
    project.create(QStringLiteral("P"));
    auto* node = new QZStNodeContainer(QStringLiteral("Envy"), QPixmap(), &project, nullptr);
    QString text;
    QTextStream stream(&text);
    node->generateEnv(stream);
    stream.flush();
    QVERIFY2(text.contains("$SAMPLE_SAMPLEBLOCK = 'Envy';\n"), qPrintable(text));
    QVERIFY(!text.contains("PLAINBLOCK"));
    QVERIFY(!text.contains("ENVONLY"));
    QCOMPARE(calls("sampleenv"), QStringList{"sampleblock:Envy"});
    QCOMPARE(references("samplenode"), before);
}

// A manager of the host's kind over the same folder, named as a sub-folder of its parent: the
// viewer is loaded now, its feature is its name, and names compare without case. The folder
// is not scanned again.
void TestQZStNodePluginCenter::managerOfAnotherKind()
{
    const int reported = QGPluginManager::report().size();
    QGPluginManager viewers(IID_QZStViewer, {_dir.path()}, QStringLiteral("lib"), false);
    QCOMPARE(viewers.featureList(), QStringList{"sampleviewer"});
    QUnknownInterface* iface = nullptr;
    QCOMPARE(viewers.queryInterface(QStringLiteral("SampleViewer"), &iface), QS_OK);
    QVERIFY(iface);
    QCOMPARE(static_cast<QZStViewerInterface*>(iface)->accept(), QStringList{"*.zcs;*.zcr"});
    iface->release();
    QCOMPARE(viewers.queryInterface(QStringLiteral("nosuch"), &iface), QE_NOINTERFACE);
    QCOMPARE(iface, nullptr);
    QCOMPARE(viewers.queryInterface(QStringLiteral("sampleviewer"), nullptr), QE_NOINTERFACE);
    QCOMPARE(viewers.library(QStringLiteral("sampleviewer")), _lib + "/libsampleviewer.so");
    QCOMPARE(QGPluginManager::report().size(), reported);
    QVERIFY(QGPluginManager::kindAnswers(QStringLiteral(QZST_VIEWER_IID), IID_QZStStudioPlugin2));
    QVERIFY(!QGPluginManager::kindAnswers(QStringLiteral(QZST_EDITOR_IID), IID_QZStStudioPlugin2));
}

QTEST_MAIN(TestQZStNodePluginCenter)
#include "tst_qzstnodeplugincenter.moc"
