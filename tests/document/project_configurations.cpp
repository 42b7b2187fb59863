// Root configurations kept in step with the tree's configurations when they are added, copied
// and removed, the fallbacks that end at them, and the project's own answers to the queries of
// views and dialogs.

#include "projectfiles.h"

#include "modalanswer.h"
#include "qzproperty.h"
#include "qzstconfiguration.h"
#include "qzstfolder.h"
#include "qzstnodegroup.h"
#include "qzstproject.h"
#include "stdcapture.h"
#include "teststudio.h"

#include <QDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ProjectFiles;

// Checks that a project keeps two sets of configurations in step: the ones held by the nodes of
// its tree, and a separate root set reached through initialConfiguration, where the lookup of a
// value ends. Each test gets a freshly made project in a temporary directory, so it may add, copy,
// change or remove configurations without touching the next test. The host object is handed to the
// static layers once, before the first project is made, and withdrawn after the last one is gone.
// Most checks pair a look at the node side with one at the root side, since a change that reaches
// only one of them is the error to catch.
class TestQZStProjectConfigurations : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds these four slots by name: the two TestCase slots run once around the whole
    // class, init and cleanup around each test function.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void nothingOnAProjectNotLoaded();
    void addReachesEveryNodeAndTheRoot();
    void addingAnExistingName();
    void valuesFallBackToTheRoot();
    void copyGivesIndependentConfigurations();
    void copyEdgeCases();
    void copyWithoutRootSourceStartsFromDefaults();
    void removeReachesEveryNodeAndTheRoot();
    void queries();

private:
    // Members are destroyed in reverse order, so the directory would go before the project;
    // cleanup therefore empties this pointer while the directory still exists.
    std::unique_ptr<QZStProject> _project;
    std::unique_ptr<QTemporaryDir> _dir;
    TestStudio _host;
    // Borrowed from the tree of _project and looked up again by init for each test, so neither
    // pointer may be used once cleanup has run.
    QZStNode* _a = nullptr;
    QZStNode* _a1 = nullptr;
};

void TestQZStProjectConfigurations::initTestCase()
{
    _host.rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    // The data layer gets the host first and the configuration layer second; cleanupTestCase takes
    // them down in the opposite order.
    QZStData::initialize(&_host, nullptr);
    QVERIFY(QZStConfiguration::initialize(&_host, nullptr));
}

void TestQZStProjectConfigurations::cleanupTestCase()
{
    QZStConfiguration::terminate(&_host, nullptr);
    // A null host replaces the pointer to _host, which is a member of this object and ends with
    // it.
    QZStData::initialize(nullptr, nullptr);
}

// The project of the shared helper: Debug and Release over the groups A (A1, A2) and B.
void TestQZStProjectConfigurations::init()
{
    // Assigning here deletes the directory of the previous test, whose project cleanup has already
    // destroyed.
    _dir = std::make_unique<QTemporaryDir>();
    _project = std::make_unique<QZStProject>();
    QVERIFY(makeProject(*_project, _dir->filePath(QStringLiteral("p.gvp"))));
    _a = QZStNode::toNode(_project->findNode(QStringLiteral("A")));
    _a1 = QZStNode::toNode(_project->findNode(QStringLiteral("A.A1")));
    // When a check in init fails, Qt Test skips the test function, so the tests can use both nodes
    // without testing them again.
    QVERIFY(_a && _a1);
}

void TestQZStProjectConfigurations::cleanup()
{
    _project.reset();
}

// A project that was neither opened nor created refuses changes quietly: adding and copying return
// null, removing does nothing, and no signal is sent.
void TestQZStProjectConfigurations::nothingOnAProjectNotLoaded()
{
    QZStProject p;
    QSignalSpy added(&p, &QZStNode::configurationAdded);
    QCOMPARE(p.addConfiguration(QStringLiteral("Host")), nullptr);
    QCOMPARE(p.dupConfiguration(QStringLiteral("Host"), QStringLiteral("Copy")), nullptr);
    p.removeConfiguration(QStringLiteral("Host"));
    QCOMPARE(p.initialConfiguration(QStringLiteral("Host")), nullptr);
    QVERIFY(p.configurations().isEmpty());
    QCOMPARE(added.count(), 0);
}

void TestQZStProjectConfigurations::addReachesEveryNodeAndTheRoot()
{
    // The spies must exist before the call. There is one on the project and one on the group A
    // because each node sends the signal for itself, once per added configuration.
    QSignalSpy added(_project.get(), &QZStNode::configurationAdded);
    QSignalSpy addedBelow(_a, &QZStNode::configurationAdded);
    QZStConfiguration* c = _project->addConfiguration(QStringLiteral("Host"));
    QVERIFY(c);
    QCOMPARE(c, _project->configuration(QStringLiteral("Host")));
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.first().first().toString(), QStringLiteral("Host"));
    QCOMPARE(addedBelow.count(), 1);
    // The names are listed alphabetically, so Host stands between Debug and Release although it
    // was added last.
    for (const QString& line : outline(_project.get()))
        QVERIFY2(line.endsWith(QLatin1String("[Debug,Host,Release]")), qPrintable(line));
    // The new configuration of the project node holds no value of its own. The defaults sit in the
    // root configuration, so a value read through a node must have come by the fallback.
    QVERIFY(!c->hasProperty(QStringLiteral("intdir")));
    QZStConfiguration* root = _project->initialConfiguration(QStringLiteral("Host"));
    QVERIFY(root && root != c);
    // The built-in defaults, read through any node.
    QVERIFY(root->hasProperty(QStringLiteral("intdir")));
    QCOMPARE(_a1->configuration(QStringLiteral("Host"))->property(QStringLiteral("intdir")),
             root->property(QStringLiteral("intdir")));
    // inheritConfiguration gives the next step of the lookup: from the project node's
    // configuration to the root of the same name, and from the root to null, which ends the chain.
    QCOMPARE(_project->inheritConfiguration(c), root);
    QCOMPARE(_project->inheritConfiguration(root), nullptr);
}

void TestQZStProjectConfigurations::addingAnExistingName()
{
    // Both pointers are taken beforehand, so the comparisons below show that the second add
    // returns the existing object and does not replace the root one.
    QZStConfiguration* debug = _project->configuration(QStringLiteral("Debug"));
    QZStConfiguration* root = _project->initialConfiguration(QStringLiteral("Debug"));
    QSignalSpy added(_project.get(), &QZStNode::configurationAdded);
    // The expected message has to be announced before the call that prints it; Qt Test also fails
    // the test if it never comes.
    QTest::ignoreMessage(QtWarningMsg, "CONFIGURATION Debug already exists");
    QCOMPARE(_project->addConfiguration(QStringLiteral("Debug")), debug);
    QCOMPARE(_project->initialConfiguration(QStringLiteral("Debug")), root);
    QCOMPARE(added.count(), 0);
}

// A value of the project node's configuration reaches every node below; the root keeps its own.
void TestQZStProjectConfigurations::valuesFallBackToTheRoot()
{
    const QString key = QStringLiteral("ldflags");
    QZStConfiguration* root = _project->initialConfiguration(QStringLiteral("Release"));
    root->setProperty(key, QStringLiteral("root"));
    // Nothing between A1 and the root sets this key yet, so the read ends at "root". Once the
    // project node's configuration has its own value, that one is nearer and hides it.
    QCOMPARE(_a1->configuration(QStringLiteral("Release"))->property(key).toString(), QStringLiteral("root"));
    _project->configuration(QStringLiteral("Release"))->setProperty(key, QStringLiteral("project"));
    QCOMPARE(_a1->configuration(QStringLiteral("Release"))->property(key).toString(), QStringLiteral("project"));
    QCOMPARE(root->property(key).toString(), QStringLiteral("root"));
    // A working copy made outside the node reads no fallback.
    QZStConfiguration copy(QStringLiteral("Release"), _project.get());
    // The name and the project match a registered configuration, whose root holds "root" for this
    // key, and still nothing is found: the fallback depends on being held by the node, not on the
    // name.
    QCOMPARE(copy.property(key), QVariant());
    QCOMPARE(_project->inheritConfiguration(&copy), nullptr);
}

void TestQZStProjectConfigurations::copyGivesIndependentConfigurations()
{
    const QString key = QStringLiteral("cflags");
    QZStConfiguration* made = _project->dupConfiguration(QStringLiteral("Debug"), QStringLiteral("Profile"));
    QCOMPARE(made, _project->configuration(QStringLiteral("Profile")));
    for (const QString& line : outline(_project.get()))
        QVERIFY2(line.endsWith(QLatin1String("[Debug,Profile,Release]")), qPrintable(line));
    QZStConfiguration* root = _project->initialConfiguration(QStringLiteral("Profile"));
    QVERIFY(root);
    QCOMPARE(root->name(), QStringLiteral("Profile"));
    // The root copy is made from the root of the source, not from the defaults;
    // copyWithoutRootSourceStartsFromDefaults covers the case where there is no such source.
    QCOMPARE(root->property(key), _project->initialConfiguration(QStringLiteral("Debug"))->property(key));
    QCOMPARE(_a1->configuration(QStringLiteral("Profile"))->property(key).toString(), QStringLiteral("-g -O0"));

    // One value is changed in a node's copy and one in the root copy, then the Debug originals are
    // read. Data shared between copy and source would show up in one of the two reads.
    _a1->configuration(QStringLiteral("Profile"))->setProperty(key, QStringLiteral("-pg"));
    root->setProperty(QStringLiteral("ldflags"), QStringLiteral("-pg"));
    QCOMPARE(_a1->configuration(QStringLiteral("Debug"))->property(key).toString(), QStringLiteral("-g -O0"));
    QVERIFY(_project->initialConfiguration(QStringLiteral("Debug"))->property(QStringLiteral("ldflags")) != QStringLiteral("-pg"));
}

void TestQZStProjectConfigurations::copyEdgeCases()
{
    QSignalSpy added(_project.get(), &QZStNode::configurationAdded);
    // A missing source gives a warning and null. The last check of this test confirms that no root
    // configuration was left behind under the target name either.
    QTest::ignoreMessage(QtWarningMsg, "CONFIGURATION Nope not exists");
    QCOMPARE(_project->dupConfiguration(QStringLiteral("Nope"), QStringLiteral("X")), nullptr);
    QZStConfiguration* release = _project->configuration(QStringLiteral("Release"));
    QTest::ignoreMessage(QtWarningMsg, "CONFIGURATION Release already exists");
    // A target that exists is returned as it is, not overwritten: its root still has "-O2" and not
    // a value of Debug.
    QCOMPARE(_project->dupConfiguration(QStringLiteral("Debug"), QStringLiteral("Release")), release);
    QCOMPARE(_project->initialConfiguration(QStringLiteral("Release"))->property(QStringLiteral("cflags")).toString(),
             QStringLiteral("-O2"));
    QCOMPARE(added.count(), 0);
    QVERIFY(!_project->initialConfiguration(QStringLiteral("X")));
}

// A project file whose root list lacks a name of the tree: the copy's root configuration starts
// from the built-in defaults, and no root configuration appears for the source.
void TestQZStProjectConfigurations::copyWithoutRootSourceStartsFromDefaults()
{
    QByteArray bytes = contents(_project->path());
    // The nodes earlier in the file have Debug configurations too, so the search starts at the
    // root list. The blanks in the pattern are those the writer puts there.
    const int start = int(bytes.indexOf("    <configuration>\n      <name>Debug</name>", bytes.indexOf("<root_configuration_list>")));
    // Lies just behind the line of the first closing tag after start, so that the whole element is
    // cut out and the file stays well-formed.
    const int end = int(bytes.indexOf("    </configuration>\n", start)) + int(qstrlen("    </configuration>\n"));
    bytes.remove(start, end - start);
    QVERIFY(write(_project->path(), bytes));
    // A second object is needed, because _project still holds the root configuration that was cut
    // from the file.
    QZStProject p;
    p.open(_project->path());
    QVERIFY(p.isLoaded());
    QVERIFY(!p.initialConfiguration(QStringLiteral("Debug")));
    QVERIFY(p.dupConfiguration(QStringLiteral("Debug"), QStringLiteral("Copy")));
    QVERIFY(!p.initialConfiguration(QStringLiteral("Debug")));
    QZStConfiguration* root = p.initialConfiguration(QStringLiteral("Copy"));
    QVERIFY(root);
    // Belongs to no node and so reads no fallback; what it returns for intdir can only come from
    // init().
    QZStConfiguration defaults(QStringLiteral("Copy"), &p);
    defaults.init();
    QCOMPARE(root->property(QStringLiteral("intdir")), defaults.property(QStringLiteral("intdir")));
    auto* a1 = QZStNode::toNode(p.findNode(QStringLiteral("A.A1")));
    // The copy in the tree does not depend on the root: A1 still gets the compiler flags of its
    // Debug configuration.
    QCOMPARE(a1->configuration(QStringLiteral("Copy"))->property(QStringLiteral("cflags")).toString(),
             QStringLiteral("-g -O0"));
}

void TestQZStProjectConfigurations::removeReachesEveryNodeAndTheRoot()
{
    // The two signals frame the removal, so a listener can let go of the configuration before it
    // disappears.
    QSignalSpy will(_project.get(), &QZStNode::configurationWillBeRemoved);
    QSignalSpy removed(_project.get(), &QZStNode::configurationRemoved);
    _project->removeConfiguration(QStringLiteral("Release"));
    QCOMPARE(will.count(), 1);
    QCOMPARE(removed.count(), 1);
    for (const QString& line : outline(_project.get()))
        QVERIFY2(line.endsWith(QLatin1String("[Debug]")), qPrintable(line));
    QCOMPARE(_project->initialConfiguration(QStringLiteral("Release")), nullptr);
    QVERIFY(_project->saveProcess());
    // The names of both sets are written to the same file, so a leftover in either the tree or the
    // root list would be found here.
    QVERIFY(!contents(_project->path()).contains("<name>Release</name>"));

    // A name known nowhere: both signals all the same.
    _project->removeConfiguration(QStringLiteral("Nowhere"));
    // The counts go from 1 to 2, so a receiver of these signals cannot take it that a
    // configuration of that name existed.
    QCOMPARE(will.count(), 2);
    QCOMPARE(removed.count(), 2);
    // A root configuration goes even when the project node had no configuration of its name.
    QVERIFY(_project->addConfiguration(QStringLiteral("Lone")));
    // The cast selects the node's own version of the call, which takes the name out of the tree
    // but leaves the root set alone. That produces a root configuration without a counterpart at
    // the project node.
    static_cast<QZStNode*>(_project.get())->removeConfiguration(QStringLiteral("Lone"));
    QVERIFY(_project->initialConfiguration(QStringLiteral("Lone")));
    _project->removeConfiguration(QStringLiteral("Lone"));
    QVERIFY(!_project->initialConfiguration(QStringLiteral("Lone")));
}

void TestQZStProjectConfigurations::queries()
{
    QZStProject& p = *_project;
    QCOMPARE(p.path(), QDir::cleanPath(_dir->path()) + QDir::separator() + QStringLiteral("p.gvp"));
    // The caller owns the group. The child pointers fetched from it are used until the end of this
    // block of checks, so it must stay alive that long.
    std::unique_ptr<QZPropertyGroup> group(p.propertyGroup());
    const QList<QZProperty*> properties = group->children();
    QVERIFY(properties.size() >= 3);
    // The project appends its two properties to those already in the group, so they are addressed
    // from the end: with five children, the file name is at index 3 and the directory at 4.
    QZProperty* fileName = properties.at(properties.size() - 2);
    QZProperty* directory = properties.last();
    QCOMPARE(fileName->name(), QStringLiteral("filename"));
    QCOMPARE(fileName->label(), QStringLiteral("File name"));
    QCOMPARE(fileName->value().toString(), QStringLiteral("p.gvp"));
    QVERIFY(fileName->isReadOnly());
    QCOMPARE(directory->name(), QStringLiteral("directory"));
    QCOMPARE(directory->label(), QStringLiteral("Directory"));
    QCOMPARE(directory->value().toString(), QDir::cleanPath(_dir->path()));
    QVERIFY(directory->isReadOnly());

    QCOMPARE(p.settingsMask(), 0x80000u);
    QCOMPARE(p.disableViewerList(), (QStringList{"Zez", "Tracer", "Gvx"}));
    QVERIFY(p.componentsList().isEmpty());
    QVERIFY(!QZStProject::modeBatch());
    QCOMPARE(p.browseInformationFileName(), QStringLiteral("p.inf"));
    QCOMPARE(p.file(_dir->filePath(QStringLiteral("nowhere.c"))), nullptr);
    QVERIFY(p.rootFolder());
    QVERIFY(p.addFile(QStringLiteral("./a.c")));
    // The relative name is resolved against the project's directory, so the absolute path finds
    // the same object, and adding the file again returns that object instead of a duplicate.
    QCOMPARE(p.file(_dir->filePath(QStringLiteral("a.c"))), p.addFile(QStringLiteral("./a.c")));
    QZStProject bare;
    QCOMPARE(bare.file(QStringLiteral("a.c")), nullptr);
    QCOMPARE(bare.addFile(QStringLiteral("./a.c")), nullptr);
}

// The moc output is included after this because the class with Q_OBJECT is declared in a source
// file, not in a header.
QTEST_MAIN(TestQZStProjectConfigurations)
#include "project_configurations.moc"
