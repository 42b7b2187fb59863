// Configurations: the settings description loaded from the installation, inheritance across a
// real project tree, the <configuration> element, built-in defaults and target-package values.

#include "qzsttestnode.h"
#include "teststudio.h"

#include "qzproperty.h"
#include "qzpropertymap.h"
#include "qzres.h"
#include "qzstconfiguration.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <memory>

namespace {

// Both directories are string literals defined by the build. That is why QStringLiteral accepts
// them and why the fixture path can be joined to its macro at compile time.
QString installation() { return QStringLiteral(GRAVIK_INSTALLATION_DIR); }
QString fixtureTargets() { return QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/installation/fixtures/targets"); }

// The element returned is part of `doc`, so the caller supplies the document and keeps it while
// reading. Using the same document again replaces its content. A syntax error is only printed as a
// warning.
QDomElement parse(const QString& text, QDomDocument& doc)
{
    QString error;
    if (!doc.setContent(text, &error))
        qWarning("%s", qPrintable(error));
    return doc.documentElement();
}

// The level is the nesting depth, two spaces each: at level 2 the <configuration> tag is indented
// by four spaces and its children by six.
QString written(QZStConfiguration& c, int level = 0)
{
    QString text;
    QTextStream s(&text);
    c.write(s, level);
    s.flush();
    return text;
}

// A root folder with Common/lib holding the given description.
struct Root
{
    // The directory is deleted together with this object, so a Root has to live until initialize()
    // has read the description. The file is closed when the constructor ends, which puts its
    // content on disk before anyone opens it.
    QTemporaryDir dir;
    explicit Root(const QByteArray& description)
    {
        QDir(dir.path()).mkpath(QStringLiteral("Common/lib"));
        QFile f(dir.path() + QStringLiteral("/Common/lib/gravikprojectsettings.properties"));
        f.open(QIODevice::WriteOnly);
        f.write(description);
    }
};

} // namespace

// Each test starts with the installed description and the package list loaded by init(). Tests
// that need another description, or none, call terminate() first and then initialize again from a
// Root of their own.
class TestQZStConfiguration : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void initializeLoadsTheInstalledDescription();
    void secondInitializeChangesNothing();
    void brokenDescriptionFailsWithTheLoadersMessages_data();
    void brokenDescriptionFailsWithTheLoadersMessages();
    void perlVariablesDepthFirst();
    void languageType_data();
    void languageType();

    void inheritanceAcrossTheTree();
    void deepChainsReachTheRoot();
    void inheritanceFollowsEveryChange();
    void copyOutsideTheMapInheritsNothing();

    void writeAndReadBack();
    void readNameFromData();
    void readCorrectsTspPathAndDeniedTools_data();
    void readCorrectsTspPathAndDeniedTools();
    void readLegacyGroup();
    void withoutDescriptionOnlyTheName();

    void builtInDefaults();
    void everyBuiltInSurvivesWriteAndRead();
    void descriptionDefaultsReplaceBuiltIns();
    void initWithTargetPackage();
    void targetPackageDefaultValues_data();
    void targetPackageDefaultValues();
    void resetTargetPackage();

private:
    TestStudio _host;
};

// The order matters: the host and its root directory must be known before the description is
// loaded, and the package directories must be set in the preferences before the packages are. If a
// QVERIFY fails here, Qt Test does not run the test function.
void TestQZStConfiguration::init()
{
    QZStData::initialize(&_host, nullptr);
    _host.rootDirectory = installation();
    QZStProjectPref* prefs = QZStData::preferences();
    prefs->setUseDefaultTspDir(false);
    prefs->setTspDirList({installation() + QStringLiteral("/targets"), fixtureTargets()});
    QVERIFY(QZStConfiguration::initialize(&_host, nullptr));
    QVERIFY(QZStTargetPackage::initialize(&_host, nullptr));
}

void TestQZStConfiguration::cleanup()
{
    // Taken down in the reverse order of init(). The preferences outlive a single test, so the
    // switch for the default package directory is put back as well.
    QZStTargetPackage::terminate(&_host, nullptr);
    QZStConfiguration::terminate(&_host, nullptr);
    QZStData::preferences()->setUseDefaultTspDir(true);
}

void TestQZStConfiguration::initializeLoadsTheInstalledDescription()
{
    QZPropertyMapGroup* d = QZStConfiguration::configurationDescriptor();
    QVERIFY(d);
    QCOMPARE(_host.monitorErrors(), QString());
    // The settings dialog's own kinds are known, with their value types.
    QZStConfiguration c(QStringLiteral("Host"), nullptr);
    // The description is shared and holds no values itself; it is bound to a configuration before
    // its properties are used.
    d->setPropertyStore(&c);
    // property() is looked up by name and gives the general base type. The cast relies on the
    // description declaring "general" as a group.
    auto* general = static_cast<QZPropertyGroup*>(d->property(QStringLiteral("general")));
    QVERIFY(general);
    QCOMPARE(general->property("executionFlag")->type(), QMetaType::Int);
    QCOMPARE(general->property("envVariables")->type(), QMetaType::QVariantMap);
    QCOMPARE(general->property("targetPath")->type(), QMetaType::QString);
}

void TestQZStConfiguration::secondInitializeChangesNothing()
{
    QZPropertyMapGroup* first = QZStConfiguration::configurationDescriptor();
    // This second host exists only within this function. Had initialize() taken it over, later
    // calls would go to a destroyed object, so the call must succeed and yet keep the first host.
    TestStudio other;
    other.csvSeparatorText = QStringLiteral("|");
    QVERIFY(QZStConfiguration::initialize(&other, nullptr));
    QCOMPARE(QZStConfiguration::configurationDescriptor(), first);
    // The host kept first still answers.
    QZStConfiguration root(QStringLiteral("Host"), nullptr);
    // init() asks the host for the CSV separator. Getting ";" rather than "|" shows which of the
    // two hosts was asked.
    root.init();
    QCOMPARE(root.property("csvSeparator").toString(), QStringLiteral(";"));
}

// Only a fragment of the message is compared. An empty description stands for a file that does not
// exist, and the syntax row leaves both braces open, for which the message has to start its
// location with the file name.
void TestQZStConfiguration::brokenDescriptionFailsWithTheLoadersMessages_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown type") << QByteArray("properties = {\n  property = { path = \"s\"; type = \"Group\"; }\n"
                                                "  property = { path = \"s/a\"; type = \"Nonsense\"; }\n}\n")
                                  << QStringLiteral("the type 'Nonsense' is not expected");
    QTest::newRow("syntax") << QByteArray("properties = {\n  property = { path = \"s\"; type = \"Group\" \n")
                            << QStringLiteral("gravikprojectsettings.properties:");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("gravikprojectsettings.properties");
}

void TestQZStConfiguration::brokenDescriptionFailsWithTheLoadersMessages()
{
    QFETCH(QByteArray, description);
    QFETCH(QString, message);
    // init() has already loaded the installed description, and a second initialize() returns true
    // without reading anything. Without this call the broken file would not be looked at.
    QZStConfiguration::terminate(&_host, nullptr);
    Root root(description);
    // Root writes a file even for an empty description, so the row for the missing file has to
    // delete it again.
    if (description.isEmpty())
        QFile::remove(root.dir.path() + QStringLiteral("/Common/lib/gravikprojectsettings.properties"));
    _host.rootDirectory = root.dir.path();
    QVERIFY(!QZStConfiguration::initialize(&_host, nullptr));
    // A failed load must not leave a half-built description behind, as the other methods take a
    // null descriptor to mean that there are no described settings.
    QVERIFY(!QZStConfiguration::configurationDescriptor());
    QVERIFY2(_host.monitorErrors().contains(message), qPrintable(_host.monitorErrors()));

    // Without a description a configuration writes its name only and exports nothing.
    QZStConfiguration c(QStringLiteral("Host"), nullptr);
    c.setProperty(QStringLiteral("cflags"), QStringLiteral("-O2"));
    QCOMPARE(written(c), QStringLiteral("<configuration>\n  <name>Host</name>\n</configuration>\n"));
    QVERIFY(!c.perlVariables());
}

// The tree mixes the cases that matter: a variable in the first group, one four groups deep, one
// in the last group, a group that has a variable name itself and a setting that has none. Only
// settings with a name are listed, so "GROUP" and "none" are missing, and DEEP comes before ZED
// because its whole branch is visited first.
void TestQZStConfiguration::perlVariablesDepthFirst()
{
    QZStConfiguration::terminate(&_host, nullptr);
    Root root("properties = {\n"
              "  property = { path = \"s\"; type = \"Group\"; }\n"
              "  property = { path = \"s/a\"; type = \"Group\"; }\n"
              "  property = { path = \"s/a/first\"; type = \"LineEdit\"; perlVarName = \"ALPHA\"; }\n"
              "  property = { path = \"s/g\"; type = \"Group\"; perlVarName = \"GROUP\"; }\n"
              "  property = { path = \"s/g/h\"; type = \"Group\"; }\n"
              "  property = { path = \"s/g/h/i\"; type = \"Group\"; }\n"
              "  property = { path = \"s/g/h/i/deep\"; type = \"Int\"; perlVarName = \"DEEP\"; }\n"
              "  property = { path = \"s/g/none\"; type = \"LineEdit\"; }\n"
              "  property = { path = \"s/z\"; type = \"Group\"; }\n"
              "  property = { path = \"s/z/last\"; type = \"Bool\"; perlVarName = \"ZED\"; }\n"
              "}\n");
    _host.rootDirectory = root.dir.path();
    QVERIFY2(QZStConfiguration::initialize(&_host, nullptr), qPrintable(_host.monitorErrors()));
    QZStConfiguration c(QStringLiteral("Host"), nullptr);
    c.setProperty(QStringLiteral("deep"), 7);
    QList<QZProperty*>* vars = c.perlVariables();
    QVERIFY(vars);
    QStringList names;
    for (QZProperty* p : *vars)
        names << p->perlVarName();
    QCOMPARE(names, QStringList({"ALPHA", "DEEP", "ZED"}));
    // The list reads the configuration bound last.
    QCOMPARE(vars->at(1)->value().toInt(), 7);
}

// The codes are single bits: 1 for C, 2 for CPP, 4 for Ada and 8 for Java. Ada is recognised by
// the start of the text in either case, so a year may follow. Text that matches nothing, such as
// "C++", falls back to 1.
void TestQZStConfiguration::languageType_data()
{
    QTest::addColumn<QVariant>("language");
    QTest::addColumn<unsigned>("code");
    QTest::newRow("c") << QVariant(QStringLiteral("c")) << 1u;
    QTest::newRow("CPP") << QVariant(QStringLiteral("CPP")) << 2u;
    QTest::newRow("C++ is not CPP") << QVariant(QStringLiteral("C++")) << 1u;
    QTest::newRow("Ada95") << QVariant(QStringLiteral("Ada95")) << 4u;
    QTest::newRow("ADA83") << QVariant(QStringLiteral("ADA83")) << 4u;
    QTest::newRow("java") << QVariant(QStringLiteral("java")) << 8u;
    QTest::newRow("empty") << QVariant(QString()) << 1u;
    QTest::newRow("unset") << QVariant() << 1u;
}

void TestQZStConfiguration::languageType()
{
    QFETCH(QVariant, language);
    QFETCH(unsigned, code);
    QZStConfiguration c(QStringLiteral("Host"), nullptr);
    // The row without a language leaves the setting out altogether, which is a different case from
    // storing an empty text. Both give 1.
    if (language.isValid())
        c.setProperty(QStringLiteral("sourceLanguage"), language.toString());
    QCOMPARE(c.languageType(), code);
}

// The tree is P with the children G and O, A below G, and S below A. A read at S goes through the
// configurations of S, A, G and P that have the same name and ends at the project's root
// configuration.
void TestQZStConfiguration::inheritanceAcrossTheTree()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    project.addConfiguration(QStringLiteral("Host"));
    project.setCurrentConfiguration(QStringLiteral("Host"));
    auto& group = *new QZStTestNode(QStringLiteral("G"), &project);
    auto& app = *new QZStTestNode(QStringLiteral("A"), &group);
    auto& src = *new QZStTestNode(QStringLiteral("S"), &app);
    auto& other = *new QZStTestNode(QStringLiteral("O"), &project, &group);
    const QString flag = QStringLiteral("executionFlag");

    // Every level reads the root configuration's built-in default.
    for (QZStNode* n : {static_cast<QZStNode*>(&project), static_cast<QZStNode*>(&src), static_cast<QZStNode*>(&other)})
        QCOMPARE(n->configuration(QStringLiteral("Host"))->property(flag).toInt(), 0x3F);

    // The value set on G reaches A and S below it. O is a sibling of G and keeps reading 0x3F from
    // the root configuration.
    group.configuration(QStringLiteral("Host"))->setProperty(flag, 0x13);
    QCOMPARE(src.configuration(QStringLiteral("Host"))->property(flag).toInt(), 0x13);
    QCOMPARE(app.executionFlag(), 0x13);
    QCOMPARE(other.executionFlag(), 0x3F);
    // Reading an inherited value must not store it in the node, or later changes further up would
    // no longer show there.
    QVERIFY(!src.configuration(QStringLiteral("Host"))->hasProperty(flag));

    // Nearest wins; unsetting brings the value from above back.
    app.configuration(QStringLiteral("Host"))->setProperty(flag, 0x1);
    QCOMPARE(src.executionFlag(), 0x1);
    app.configuration(QStringLiteral("Host"))->unsetProperty(flag);
    group.configuration(QStringLiteral("Host"))->unsetProperty(flag);
    QCOMPARE(src.executionFlag(), 0x3F);

    // The project's own configuration comes before its root one.
    project.configuration(QStringLiteral("Host"))->setProperty(flag, 0x7);
    QCOMPARE(src.executionFlag(), 0x7);
    QCOMPARE(project.initialConfiguration(QStringLiteral("Host"))->property(flag).toInt(), 0x3F);

    // A node moved elsewhere reads from its new parent at once.
    group.configuration(QStringLiteral("Host"))->setProperty(flag, 0x22);
    other.addChild(&app, nullptr);
    QCOMPARE(src.executionFlag(), 0x7);
    // The root configuration ends each chain, so it has nothing to inherit from.
    QVERIFY(!project.initialConfiguration(QStringLiteral("Host"))->inheritOf());
}

// A chain far deeper than any real tree is walked to the root configuration; the nearest
// value wins at every depth.
void TestQZStConfiguration::deepChainsReachTheRoot()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    project.addConfiguration(QStringLiteral("Host"));
    // The project is entry 0 and the nodes follow, each the child of the one before, so the leaf
    // is entry 200 and a lower index lies nearer to the root.
    QList<QZStNode*> chain{&project};
    for (int i = 0; i < 200; ++i)
        chain << new QZStTestNode(QStringLiteral("n%1").arg(i), chain.last());
    const QString key = QStringLiteral("kxt_split_size");
    QZStConfiguration* leaf = chain.last()->configuration(QStringLiteral("Host"));
    // 5000 is the built-in default, held only by the root configuration; the read passes all the
    // nodes in between to get there.
    QCOMPARE(leaf->property(key).toInt(), 5000);
    chain.at(120)->configuration(QStringLiteral("Host"))->setProperty(key, 7);
    QCOMPARE(leaf->property(key).toInt(), 7);
    // Entry 119 is the parent of entry 120. Values are handed down only, so the 7 set below it
    // must not appear here.
    QCOMPARE(chain.at(119)->configuration(QStringLiteral("Host"))->property(key).toInt(), 5000);
    chain.at(120)->configuration(QStringLiteral("Host"))->unsetProperty(key);
    QCOMPARE(leaf->property(key).toInt(), 5000);
    // A name unknown along the whole chain gives an invalid variant, not a default and not an
    // endless search.
    QVERIFY(!leaf->property(QStringLiteral("noSuchSetting")).isValid());
}

// Each read after a change of the tree or of a configuration sees that change, however often
// the same chain was read before it.
void TestQZStConfiguration::inheritanceFollowsEveryChange()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    project.addConfiguration(QStringLiteral("Host"));
    project.addConfiguration(QStringLiteral("Other"));
    project.setCurrentConfiguration(QStringLiteral("Host"));
    auto& a = *new QZStTestNode(QStringLiteral("A"), &project);
    auto& b = *new QZStTestNode(QStringLiteral("B"), &project, &a);
    auto& leaf = *new QZStTestNode(QStringLiteral("L"), &a);
    const QString key = QStringLiteral("cflags");
    // The configuration is looked up afresh on each call. A pointer kept from before could refer
    // to an object that dupConfiguration() has since replaced.
    auto read = [&](const char* name) {
        return leaf.configuration(QLatin1String(name))->property(key).toString();
    };
    a.configuration(QStringLiteral("Host"))->setProperty(key, QStringLiteral("a-host"));
    a.configuration(QStringLiteral("Other"))->setProperty(key, QStringLiteral("a-other"));
    b.configuration(QStringLiteral("Host"))->setProperty(key, QStringLiteral("b-host"));
    QCOMPARE(read("Host"), QStringLiteral("a-host"));
    // The repeated read makes sure that anything remembered about the chain is in use before the
    // tree begins to change; a lookup that is not renewed would show up in the checks below.
    QCOMPARE(read("Host"), QStringLiteral("a-host"));

    // The parent's configuration replaced by a copy of another one.
    a.dupConfiguration(QStringLiteral("Other"), QStringLiteral("Host"));
    // The leaf has no flags of its own, so it sees the copy in its parent at once. The first
    // argument of dupConfiguration() is the source and the second the name that is replaced.
    QCOMPARE(read("Host"), QStringLiteral("a-other"));

    // Moved under another parent, then taken out of the tree.
    b.addChild(&leaf, nullptr);
    QCOMPARE(read("Host"), QStringLiteral("b-host"));
    // remove() takes the node out of the tree without deleting it, so it can be added again below.
    // While it is outside, its configuration has no parent to read from and the text is empty.
    leaf.remove();
    QVERIFY(!leaf.configuration(QStringLiteral("Host"))->inheritOf());
    QCOMPARE(read("Host"), QString());
    b.addChild(&leaf, nullptr);
    QCOMPARE(read("Host"), QStringLiteral("b-host"));

    // The parent deleted with the leaf's old place: the leaf reads from the project.
    project.addChild(&leaf, nullptr);
    delete &b;
    project.configuration(QStringLiteral("Host"))->setProperty(key, QStringLiteral("p-host"));
    QCOMPARE(read("Host"), QStringLiteral("p-host"));

    // A configuration whose name no longer is its key inherits nothing.
    QCOMPARE(read("Other"), QString());
    project.configuration(QStringLiteral("Other"))->setProperty(key, QStringLiteral("p-other"));
    QCOMPARE(read("Other"), QStringLiteral("p-other"));
    // The node still finds the configuration under the key "Other", but the configuration now
    // calls itself "Renamed". The link upwards needs both to agree, and it returns as soon as the
    // old name does.
    leaf.configuration(QStringLiteral("Other"))->setName(QStringLiteral("Renamed"));
    QCOMPARE(read("Other"), QString());
    leaf.configuration(QStringLiteral("Other"))->setName(QStringLiteral("Other"));
    QCOMPARE(read("Other"), QStringLiteral("p-other"));

    // The root configurations: a value there shows at once, and goes with its removal.
    project.initialConfiguration(QStringLiteral("Other"))->setProperty(QStringLiteral("newKey"), 3);
    QCOMPARE(leaf.configuration(QStringLiteral("Other"))->property(QStringLiteral("newKey")).toInt(), 3);
    // Removing the name from the project takes away the root configuration and the one in each
    // node, so both lookups give null.
    project.removeConfiguration(QStringLiteral("Other"));
    QVERIFY(!project.initialConfiguration(QStringLiteral("Other")));
    QVERIFY(!leaf.configuration(QStringLiteral("Other")));
}

void TestQZStConfiguration::copyOutsideTheMapInheritsNothing()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    project.addConfiguration(QStringLiteral("Host"));
    project.setCurrentConfiguration(QStringLiteral("Host"));
    auto& node = *new QZStTestNode(QStringLiteral("N"), &project);
    // The copy has the same node and the same name as the real configuration, but the node does
    // not hold it. That is what decides about inheritance: the registered object would find 0x3F
    // here, the copy finds nothing.
    QZStConfiguration copy(QStringLiteral("Host"), &node);
    copy = *node.configuration(QStringLiteral("Host"));
    QVERIFY(!copy.inheritOf());
    // Assignment copies only what the source holds itself. The mask was inherited there, so it is
    // not carried over.
    QVERIFY(!copy.property(QStringLiteral("executionFlag")).isValid());
    QCOMPARE(copy.name(), QStringLiteral("Host"));
}

void TestQZStConfiguration::writeAndReadBack()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    project.addConfiguration(QStringLiteral("Host"));
    project.setCurrentConfiguration(QStringLiteral("Host"));
    auto& node = *new QZStTestNode(QStringLiteral("N"), &project);
    QZStConfiguration* c = node.configuration(QStringLiteral("Host"));
    // The values are chosen to break a careless format: characters that XML has to escape, a list
    // item with a comma in it, which must not become two items, and a variable whose value
    // contains an equals sign.
    c->setProperty(QStringLiteral("cflags"), QStringLiteral("-O2 <x> & 'y'"));
    c->setProperty(QStringLiteral("bufferSize"), 2048);
    c->setProperty(QStringLiteral("debug"), true);
    c->setProperty(QStringLiteral("sourceDirectories"), QStringList({"src", "a,b"}));
    QVariantMap env{{QStringLiteral("PATH"), QStringLiteral("/bin")}, {QStringLiteral("X"), QStringLiteral("a=b")}};
    c->setProperty(QStringLiteral("envVariables"), env);
    c->setProperty(QStringLiteral("undescribed"), QStringLiteral("lost"));

    // Level 2 stands for an element nested two deep, hence the four spaces before the tag and the
    // six before the name.
    const QString text = written(*c, 2);
    QVERIFY(text.startsWith(QStringLiteral("    <configuration>\n      <name>Host</name>\n")));
    QVERIFY(text.endsWith(QStringLiteral("    </configuration>\n")));
    // Inherited values are not written, nor settings the description does not name.
    QVERIFY(!text.contains(QStringLiteral("executionFlag")));
    QVERIFY(!text.contains(QStringLiteral("undescribed")));

    QDomDocument doc;
    const QDomElement e = parse(text, doc);
    // This object is not registered in the node, so it can't fill gaps by inheriting; whatever it
    // returns was read from the element.
    QZStConfiguration back(QString(), &node);
    back.init(e, 1);
    QCOMPARE(back.name(), QStringLiteral("Host"));
    // The name is stored as a property too and is part of this list. Only the undescribed setting
    // is taken out, since it was not written.
    QStringList expected = c->propertyNames();
    expected.removeAll(QStringLiteral("undescribed"));
    QCOMPARE(back.propertyNames(), expected);
    for (const QString& key : expected)
        QCOMPARE(back.property(key), c->property(key));
}

// A <name> inside <data> takes precedence over the one directly below <configuration>, so "A" wins
// over "B". An element it does not know, such as the block list, is passed over.
void TestQZStConfiguration::readNameFromData()
{
    QDomDocument doc;
    QZStConfiguration c(QStringLiteral("Start"), nullptr);
    c.init(parse(QStringLiteral("<configuration><name>B</name><data><name>A</name><cflags>in data</cflags></data>"
                                "<extension_block_list><conf_x/></extension_block_list></configuration>"), doc), 1);
    QCOMPARE(c.name(), QStringLiteral("A"));
    QVERIFY(!c.hasProperty(QStringLiteral("cflags"))); // never read from <data>

    QZStConfiguration unnamed(QStringLiteral("Start"), nullptr);
    unnamed.init(parse(QStringLiteral("<configuration><cflags>-g</cflags></configuration>"), doc), 1);
    // Without any <name> the one given to the constructor stays, and the settings next to it are
    // still read.
    QCOMPARE(unnamed.name(), QStringLiteral("Start"));
    QCOMPARE(unnamed.property(QStringLiteral("cflags")).toString(), QStringLiteral("-g"));
}

// HostRestricted forbids memory profiling, the bit 0x800. Reading clears just that bit: 0x1E3F
// becomes 0x163F, and 0x0A01 = 0x800 + 0x200 + 0x1 becomes 0x0201. A package that isn't installed
// offers no limits, so its mask stays as stored.
void TestQZStConfiguration::readCorrectsTspPathAndDeniedTools_data()
{
    QTest::addColumn<QString>("tsp");
    QTest::addColumn<QVariant>("storedFlag");
    QTest::addColumn<QVariant>("readFlag");
    const QVariant none;
    QTest::newRow("restricted, all tools on") << "HostRestricted" << QVariant(0x1E3F) << QVariant(0x163F);
    // Tools the user switched off stay off; nothing is switched on.
    QTest::newRow("restricted, no tools") << "HostRestricted" << QVariant(0x3F) << QVariant(0x3F);
    QTest::newRow("restricted, some tools") << "HostRestricted" << QVariant(0x0A01) << QVariant(0x0201);
    // An inherited flag stays inherited.
    QTest::newRow("restricted, inherited") << "HostRestricted" << none << none;
    QTest::newRow("all tools allowed") << "HostCpp" << QVariant(0x0A01) << QVariant(0x0A01);
    QTest::newRow("unknown package") << "NoSuchPackage" << QVariant(0x1E3F) << QVariant(0x1E3F);
}

void TestQZStConfiguration::readCorrectsTspPathAndDeniedTools()
{
    QFETCH(QString, tsp);
    QFETCH(QVariant, storedFlag);
    QFETCH(QVariant, readFlag);
    // arg() replaces both %1 with the package directory. The full path deliberately points to
    // another place, as in a project brought over from a different installation.
    QString text = QStringLiteral("<configuration><name>Host</name><targetPath>%1</targetPath>"
                                  "<targetFullPath>/elsewhere/%1</targetFullPath>").arg(tsp);
    if (storedFlag.isValid())
        text += QStringLiteral("<executionFlag>%1</executionFlag>").arg(storedFlag.toInt());
    text += QStringLiteral("</configuration>");
    QDomDocument doc;
    QZStConfiguration c(QString(), nullptr);
    c.init(parse(text, doc), 1);
    // Clearing a tool must not create a mask where none was stored, since a local value would cut
    // the configuration off from the one above it.
    QCOMPARE(c.hasProperty(QStringLiteral("executionFlag")), readFlag.isValid());
    if (readFlag.isValid())
        QCOMPARE(c.property(QStringLiteral("executionFlag")).toInt(), readFlag.toInt());
    QZStTargetPackage* package = QZStTargetPackageList::installTargetPackages()->targetPackage(tsp);
    QCOMPARE(c.targetPackage(), package);
    // For a known package the stored full path gives way to the one of the installed package. For
    // an unknown one there is nothing better, so the stored path is kept.
    QCOMPARE(c.property(QStringLiteral("targetFullPath")).toString(),
             package ? package->fullPath : QStringLiteral("/elsewhere/") + tsp);
}

void TestQZStConfiguration::readLegacyGroup()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/legacy.res");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The entries exercise the conversion by described type. A list of "name=value" texts becomes
    // a map, split at the first equals sign only, so "B=x=y" gives B the value "x=y".
    f.write("Host = {\n  name = \"Legacy\";\n  cflags = \"-O1\";\n  bufferSize = 99;\n  debug = true;\n"
            "  ge_incdir = ( \"inc\", \"lib\" );\n  envVariables = ( \"A=1\", \"B=x=y\" );\n"
            "  bufferSizeWrong = \"x\";\n  maxThreads = \"not an int\";\n}\n");
    // Closed before reading, so that the content has left the buffer. The reader takes a plain
    // character path, which is why the name goes through encodeName().
    f.close();
    std::unique_ptr<QZRes> res(QZRes::read(QFile::encodeName(path).constData(), false));
    QVERIFY(res);
    QZStConfiguration c(QStringLiteral("Old"), nullptr);
    c.init(res.get());
    // The name comes from the entry inside the group, not from the key "Host" in front of it and
    // not from the constructor.
    QCOMPARE(c.name(), QStringLiteral("Legacy"));
    QCOMPARE(c.property(QStringLiteral("cflags")).toString(), QStringLiteral("-O1"));
    QCOMPARE(c.property(QStringLiteral("bufferSize")).toInt(), 99);
    QCOMPARE(c.property(QStringLiteral("debug")).toBool(), true);
    QCOMPARE(c.property(QStringLiteral("ge_incdir")).toStringList(), QStringList({"inc", "lib"}));
    QCOMPARE(c.property(QStringLiteral("envVariables")).toMap().value(QStringLiteral("B")).toString(),
             QStringLiteral("x=y"));
    QVERIFY(!c.hasProperty(QStringLiteral("maxThreads"))); // a string where an int is described
    // No package was named in the group, so the correction of the package path has nothing to work
    // on and must not add the setting.
    QVERIFY(!c.hasProperty(QStringLiteral("targetFullPath")));
}

void TestQZStConfiguration::withoutDescriptionOnlyTheName()
{
    // Without a description the type of an element can't be told, so the flags and the package
    // directory are skipped. The name does not depend on the description and is still read.
    QZStConfiguration::terminate(&_host, nullptr);
    QDomDocument doc;
    QZStConfiguration c(QString(), nullptr);
    c.init(parse(QStringLiteral("<configuration><name>N</name><cflags>-g</cflags>"
                                "<targetPath>HostRestricted</targetPath></configuration>"), doc), 1);
    QCOMPARE(c.propertyNames(), QStringList({"name"}));
    c.init();
    QCOMPARE(c.property(QStringLiteral("executionFlag")).toInt(), 63); // the built-in table still applies
}

void TestQZStConfiguration::builtInDefaults()
{
    // The set has to be as large as the list, which shows that no key occurs twice. Adding or
    // removing a built-in setting means changing 194 in both lines.
    const QStringList keys = QZStConfiguration::builtInKeys();
    QCOMPARE(keys.size(), 194);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 194);

    QZStConfiguration c(QStringLiteral("Host Config"), nullptr);
    // One setting from outside the table and one from inside it: init() writes the table's entries
    // over what is there, but it does not clear the configuration first.
    c.setProperty(QStringLiteral("mine"), 5);
    c.setProperty(QStringLiteral("bufferSize"), 5);
    c.init();
    QCOMPARE(c.property(QStringLiteral("mine")).toInt(), 5);          // kept
    QCOMPARE(c.property(QStringLiteral("bufferSize")).toInt(), 1024); // overwritten
    // Both directories are made from the configuration's name, with the space replaced by an
    // underscore. They are plain values once init() has run, so a later change of the name does
    // not alter them.
    QCOMPARE(c.property(QStringLiteral("intdir")).toString(), QStringLiteral("Host_Config"));
    QCOMPARE(c.property(QStringLiteral("outdir")).toString(), QStringLiteral("Host_Config"));
    QCOMPARE(c.property(QStringLiteral("csvDecimalSeparator")).toString(), QStringLiteral("."));
    QCOMPARE(c.property(QStringLiteral("sourceLanguage")).toString(), QStringLiteral("CPP"));
    QCOMPARE(c.property(QStringLiteral("testProgram")).toString(), QStringLiteral("<default>"));
    // Here the type matters as much as the value. The text is null, yet the variant has to hold a
    // string, because an invalid variant would count as a setting that does not exist.
    QCOMPARE(c.property(QStringLiteral("additionnalObjects")).typeId(), int(QMetaType::QString));
    QVERIFY(c.property(QStringLiteral("additionnalObjects")).toString().isNull());
    QCOMPARE(c.property(QStringLiteral("envVariables")).typeId(), int(QMetaType::QVariantMap));
    QCOMPARE(c.property(QStringLiteral("ge_incdir")).typeId(), int(QMetaType::QStringList));
    QCOMPARE(c.property(QStringLiteral("kxt_split")).typeId(), int(QMetaType::Bool));
    QCOMPARE(c.property(QStringLiteral("metOneLevel")).toBool(), false);
    // The installed description's own default.
    QCOMPARE(c.property(QStringLiteral("targetPathAsRelative")).toBool(), false);
    c.setName(QStringLiteral("Renamed"));
    QCOMPARE(c.property(QStringLiteral("intdir")).toString(), QStringLiteral("Host_Config"));
}

void TestQZStConfiguration::everyBuiltInSurvivesWriteAndRead()
{
    // Each built-in setting is described with a kind of the same value type, so that a node
    // that sets it locally writes it and reads it back unchanged.
    QZStConfiguration c(QStringLiteral("Host"), nullptr);
    // After init() this configuration holds every built-in setting itself, so write() puts them
    // all out; inherited ones would be left out of the text.
    c.init();
    QDomDocument doc;
    QZStConfiguration back(QString(), nullptr);
    back.init(parse(written(c), doc), 1);
    for (const QString& key : QZStConfiguration::builtInKeys()) {
        const QVariant expected = c.property(key);
        const QVariant actual = back.property(key);
        // The type is compared on its own first, because comparing variants may convert between
        // numeric types and so hide a setting that is described with the wrong kind.
        QVERIFY2(actual.typeId() == expected.typeId(), qPrintable(key));
        if (expected.typeId() == QMetaType::QString)
            QVERIFY2(actual.toString() == expected.toString(), qPrintable(key)); // null reads as empty
        else
            QVERIFY2(actual == expected, qPrintable(key));
    }
}

// init() applies the built-in table first and the defaults of the description after it, so
// bufferSize becomes 4096 instead of 1024. The default of a TableMap is the exception: "A=1" is
// ignored and the built-in empty map stays.
void TestQZStConfiguration::descriptionDefaultsReplaceBuiltIns()
{
    QZStConfiguration::terminate(&_host, nullptr);
    Root root("properties = {\n"
              "  property = { path = \"s\"; type = \"Group\"; }\n"
              "  property = { path = \"s/bufferSize\"; type = \"Int\"; value = 4096; }\n"
              "  property = { path = \"s/cflags\"; type = \"LineEdit\"; value = \"-O3\"; }\n"
              "  property = { path = \"s/envVariables\"; type = \"TableMap\"; value = \"A=1\"; }\n"
              "}\n");
    _host.rootDirectory = root.dir.path();
    QVERIFY2(QZStConfiguration::initialize(&_host, nullptr), qPrintable(_host.monitorErrors()));
    QZStConfiguration c(QStringLiteral("Host"), nullptr);
    c.init();
    QCOMPARE(c.property(QStringLiteral("bufferSize")).toInt(), 4096);
    QCOMPARE(c.property(QStringLiteral("cflags")).toString(), QStringLiteral("-O3"));
    QCOMPARE(c.property(QStringLiteral("envVariables")).toMap(), QVariantMap()); // a map default is skipped
}

void TestQZStConfiguration::initWithTargetPackage()
{
    QZStTargetPackageList* list = QZStTargetPackageList::installTargetPackages();
    QZStTargetPackage* restricted = list->targetPackage(QStringLiteral("HostRestricted"));
    QVERIFY(restricted);
    QZStConfiguration c(QStringLiteral("Host"), nullptr);
    // All steps and the four tools are switched on and what the package forbids is taken away:
    // 0x3F + 0x1E00 - 0x800 = 0x163F.
    c.init(*restricted);
    QCOMPARE(c.property(QStringLiteral("executionFlag")).toInt(), 0x163F);
    // The name shown to the user and the directory are two separate settings. The output directory
    // is built from the package's directory here, not from the configuration's name "Host".
    QCOMPARE(c.property(QStringLiteral("targetName")).toString(), QStringLiteral("Host Restricted"));
    QCOMPARE(c.property(QStringLiteral("targetPath")).toString(), QStringLiteral("HostRestricted"));
    QCOMPARE(c.property(QStringLiteral("targetFullPath")).toString(), restricted->fullPath);
    QCOMPARE(c.property(QStringLiteral("intdir")).toString(), QStringLiteral("HostRestricted"));
    QCOMPARE(c.property(QStringLiteral("sourceLanguage")).toString(), QStringLiteral("C"));
    QCOMPARE(c.property(QStringLiteral("cflags")).toString(), QStringLiteral("-g"));
    // A package's own default replaces the built-in one, which is 10000.
    QCOMPARE(c.property(QStringLiteral("computerPort")).toInt(), 4242); // DEFAULT_computerPort
    QCOMPARE(c.languageType(), 1u);
    QCOMPARE(c.targetPackage(), restricted);

    // A package with nothing but a directory forbids no tool, so the mask keeps its full 0x1E3F,
    // and the name of the ini file falls back to a fixed default.
    QZStTargetPackage bare;
    bare.path = QStringLiteral("Bare");
    QZStConfiguration d(QStringLiteral("Host"), nullptr);
    d.init(bare);
    QCOMPARE(d.property(QStringLiteral("iniFileName")).toString(), QStringLiteral("tp.ini"));
    QCOMPARE(d.property(QStringLiteral("executionFlag")).toInt(), 0x1E3F);
}

// A package gives its defaults as text, and the described type of the setting decides how it is
// read. A bool is true for yes and true in any case, but not for "1" or "on". Empty list items are
// dropped. An int must be a number to its end, so "12abc" gives 0 and not the built-in 1024. White
// space in a line of text is trimmed and reduced to single spaces.
void TestQZStConfiguration::targetPackageDefaultValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("bool Yes") << "debug" << "Yes" << QVariant(true);
    QTest::newRow("bool TRUE") << "debug" << "TRUE" << QVariant(true);
    QTest::newRow("bool 1") << "debug" << "1" << QVariant(false);
    QTest::newRow("bool on") << "debug" << "on" << QVariant(false);
    QTest::newRow("list a,,b") << "sourceDirectories" << "a,,b" << QVariant(QStringList({"a", "b"}));
    QTest::newRow("int 12") << "bufferSize" << "12" << QVariant(12);
    QTest::newRow("int 12abc") << "bufferSize" << "12abc" << QVariant(0);
    QTest::newRow("line edit") << "version" << "  two\nlines  " << QVariant(QStringLiteral("two lines"));
    // A default for a setting that the description does not name has no type to be converted to,
    // so it is dropped and the read gives an invalid variant.
    QTest::newRow("undescribed") << "noSuchSetting" << "x" << QVariant();
}

void TestQZStConfiguration::targetPackageDefaultValues()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    QZStTargetPackage tsp;
    tsp.defaultValues.insert(key, text);
    QZStConfiguration c(QStringLiteral("Host"), nullptr);
    c.init(tsp);
    QCOMPARE(c.property(key), value);
}

void TestQZStConfiguration::resetTargetPackage()
{
    QZStProject project;
    project.create(QStringLiteral("P"));
    project.addConfiguration(QStringLiteral("Host"));
    project.setCurrentConfiguration(QStringLiteral("Host"));
    auto& node = *new QZStTestNode(QStringLiteral("N"), &project);
    QZStConfiguration* c = node.configuration(QStringLiteral("Host"));
    QZStTargetPackage* restricted = QZStTargetPackageList::installTargetPackages()->targetPackage(QStringLiteral("HostRestricted"));
    node.setTSP(*restricted);
    QCOMPARE(node.getcurrentTSP(), QStringLiteral("Host Restricted"));
    // setTSP() has filled the node with the package's values; reset() removes them again. Only the
    // name and the mask allowed by the package remain as local values.
    c->reset(*restricted);
    QCOMPARE(c->propertyNames(), QStringList({"executionFlag", "name"}));
    QCOMPARE(c->property(QStringLiteral("executionFlag")).toInt(), 0x163F);
    // The port is inherited once more. It shows the root configuration's 10000, not the 4242 that
    // the package would set, and the display name of the package is gone in the same way.
    QCOMPARE(c->property(QStringLiteral("computerPort")).toInt(), 10000);
    QCOMPARE(c->property(QStringLiteral("targetName")).toString(), QString());
}

QTEST_MAIN(TestQZStConfiguration)
#include "tst_qzstconfiguration.moc"
