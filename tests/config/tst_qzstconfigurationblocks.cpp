// Configurations with a configuration-block plug-in linked in statically: its group joins the
// shared description (and stays the plug-in's), and it takes part in the defaults, the target
// package values, their reset and the reading of <extension_block_list>.

#define QT_STATICPLUGIN

#include "teststudio.h"

#include "qzpropertymap.h"
#include "qzstconfiguration.h"
#include "qzstdata.h"
#include "qzstplaintestnodeplugin.h"
#include "qzsttargetpackage.h"

#include <QDomDocument>
#include <QObject>
#include <QTextStream>
#include <QtPlugin>
#include <QtTest>

// Records each call the library makes as a string in calls, so a test can compare which entry
// points ran, in what order and with what arguments. The overloads write different values of
// blockLevel (3 for the defaults, 4 for a target package), which tells from the configuration
// alone which one ran last.
class BlockPlugin : public QZStPlainTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID)
public:
    BlockPlugin()
    {
        // The setting starts in _group and stays there until propertyDescriptor() is first called,
        // which moves it to a wrapper.
        _group.addChild(new QZPropertyMapInt(QStringLiteral("blockLevel")));
    }
    static BlockPlugin* instance;

    QStringList configurationList() override { return {QStringLiteral("coverage")}; }
    QZPropertyGroup* propertyDescriptor(const QString& feature) override
    {
        calls << QStringLiteral("descriptor:") + feature;
        // Set here and not in the constructor, so a non-null instance proves that the library
        // asked this plug-in for its descriptor.
        instance = this;
        // A wrapper the library may delete; the settings inside stay the plug-in's.
        auto* wrapper = new QZPropertyMapGroup(QStringLiteral("coverage"));
        // Collects the pointers first, because the loop below changes _group. On a later call
        // _group is already empty, so nothing is added twice and the same settings go to the new
        // wrapper.
        for (QZProperty* p : _group.children())
            _borrowed << p;
        for (QZProperty* p : _borrowed) {
            // Taken out of the old group before it joins the new one, so a setting never has two
            // parents.
            _group.removeChild(p);
            wrapper->addChild(p);
        }
        return wrapper;
    }
    void init(const QString& feature, QZStConfiguration* c) override
    {
        calls << QStringLiteral("init:") + feature;
        c->setProperty(QStringLiteral("blockLevel"), 3);
    }
    void init(const QString& feature, QZStConfiguration* c, const QZStTargetPackage& tsp) override
    {
        calls << QStringLiteral("tsp:") + feature + QLatin1Char(':') + tsp.name;
        c->setProperty(QStringLiteral("blockLevel"), 4);
    }
    void reset(const QString& feature, QZStConfiguration* c, const QZStTargetPackage&) override
    {
        calls << QStringLiteral("reset:") + feature;
        // Removes the value rather than writing a default, so hasProperty() is false afterwards.
        c->unsetProperty(QStringLiteral("blockLevel"));
    }
    void init(const QString& feature, QZStConfiguration* c, const QDomElement& block, int version) override
    {
        // For <coverage>on</coverage> read with version 7 this logs "block:coverage:on:7".
        calls << QStringLiteral("block:%1:%2:%3").arg(feature, block.text()).arg(version);
        // Overwrites the text of an earlier block, so with several blocks of this name the last
        // one stays.
        c->setProperty(QStringLiteral("blockText"), block.text());
    }

    QStringList calls;
    QList<QZProperty*> _borrowed; // the plug-in's own settings, deleted by the plug-in
    QZPropertyMapGroup _group{QStringLiteral("own")};

    // If propertyDescriptor() never ran, _borrowed is empty and the setting is still in _group.
    ~BlockPlugin() override { qDeleteAll(_borrowed); }
};

BlockPlugin* BlockPlugin::instance = nullptr;

// Registers the plug-in at start-up. It needs QT_STATICPLUGIN defined ahead of the Qt headers, so
// that moc's code for the class provides the static entry point this macro refers to.
Q_IMPORT_PLUGIN(BlockPlugin)

class TestQZStConfigurationBlocks : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot first and the others in the order declared here. The one that
    // terminates the configurations has to stay last, since it leaves no shared description
    // behind.
    void initTestCase();
    void blockJoinsTheDescription();
    void blockTakesPart();
    void treeGivenBackHoldsTheBlockOnce();
    void terminateLeavesTheBlocksSettings();

private:
    TestStudio _host;
};

void TestQZStConfigurationBlocks::initTestCase()
{
    QZStData::initialize(&_host, nullptr);
    _host.rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    QVERIFY(QZStConfiguration::initialize(&_host, nullptr));
    QVERIFY(BlockPlugin::instance);
}

void TestQZStConfigurationBlocks::blockJoinsTheDescription()
{
    QZPropertyMapGroup* d = QZStConfiguration::configurationDescriptor();
    // The plug-in's group comes after the built-in ones, so it is looked for at the end.
    QCOMPARE(d->children().last()->name(), QStringLiteral("coverage"));
    QZStConfiguration c(QStringLiteral("Host"), nullptr);
    // Nothing but the plug-in's group describes blockLevel here, so its line in the written text
    // shows that write() follows the joined description.
    c.setProperty(QStringLiteral("blockLevel"), 9);
    QString text;
    QTextStream s(&text);
    c.write(s, 0);
    s.flush();
    QVERIFY2(text.contains(QStringLiteral("  <blockLevel>9</blockLevel>\n")), qPrintable(text));
}

void TestQZStConfigurationBlocks::blockTakesPart()
{
    BlockPlugin* plugin = BlockPlugin::instance;
    // Drops what start-up logged, such as the descriptor request, because the whole list is
    // compared below.
    plugin->calls.clear();
    QZStConfiguration c(QStringLiteral("Host"), nullptr);
    c.init();
    QCOMPARE(c.property(QStringLiteral("blockLevel")).toInt(), 3);
    QZStTargetPackage tsp;
    tsp.name = QStringLiteral("T");
    c.init(tsp);
    QCOMPARE(c.property(QStringLiteral("blockLevel")).toInt(), 4);
    c.reset(tsp);
    // Had reset() only gone back to the default, the property would still exist with the value 3.
    QVERIFY(!c.hasProperty(QStringLiteral("blockLevel")));

    QDomDocument doc;
    // Two blocks for the plug-in surround one that no feature of it claims. The plug-in must get
    // "on" and "again" in document order and hear nothing of "x".
    QVERIFY(doc.setContent(QStringLiteral("<configuration><name>Host</name><extension_block_list>"
                                          "<coverage>on</coverage><other>x</other><coverage>again</coverage>"
                                          "</extension_block_list></configuration>")));
    QZStConfiguration read(QString(), nullptr);
    read.init(doc.documentElement(), 7);
    QCOMPARE(plugin->calls, QStringList({"init:coverage", "tsp:coverage:T", "reset:coverage",
                                         "block:coverage:on:7", "block:coverage:again:7"}));
    QCOMPARE(read.property(QStringLiteral("blockText")).toString(), QStringLiteral("again"));
}

// A tree given back and handed out again holds the block's group once, unbound; the block's
// settings stay where they were (in the shared description's group).
void TestQZStConfigurationBlocks::treeGivenBackHoldsTheBlockOnce()
{
    QZProperty* level = BlockPlugin::instance->_borrowed.value(0);
    QVERIFY(level);
    // The group that holds the setting before any tree is handed out. Each later step must leave
    // the setting there.
    QZPropertyGroup* home = level->parentGroup();
    QZStConfiguration c(QStringLiteral("Host"), nullptr);
    QZPropertyMapGroup* first = QZStConfiguration::createPropertyDescriptor();
    QVERIFY(first);
    const int count = first->children().count();
    QCOMPARE(first->children().last()->name(), QStringLiteral("coverage"));
    // Binds the tree to a configuration before it is given back, so the check for a null store
    // below proves that the binding does not survive into the next tree.
    first->setPropertyStore(&c);
    QZStConfiguration::deletePropertyDescriptor(first);
    QCOMPARE(level->parentGroup(), home);
    // Two rounds, because a group added again at each return would show up as a count that grows
    // from one tree to the next.
    for (int round = 0; round < 2; ++round) {
        QZPropertyMapGroup* again = QZStConfiguration::createPropertyDescriptor();
        QVERIFY(again);
        QVERIFY(!again->propertyStore());
        QCOMPARE(again->children().count(), count);
        QCOMPARE(again->children().last()->name(), QStringLiteral("coverage"));
        QZStConfiguration::deletePropertyDescriptor(again);
        QCOMPARE(level->parentGroup(), home);
    }
}

void TestQZStConfigurationBlocks::terminateLeavesTheBlocksSettings()
{
    BlockPlugin* plugin = BlockPlugin::instance;
    QZProperty* level = plugin->_borrowed.value(0);
    QVERIFY(level);
    QZStConfiguration::terminate(&_host, nullptr);
    QVERIFY(!QZStConfiguration::configurationDescriptor());
    // Still the plug-in's, alive and free of the deleted wrapper.
    QCOMPARE(level->name(), QStringLiteral("blockLevel"));
    // Deleting the wrapper must detach the setting and not delete it, as the plug-in's destructor
    // does that itself.
    QVERIFY(!level->parentGroup());

    // A second start asks the plug-in again.
    QVERIFY(QZStConfiguration::initialize(&_host, nullptr));
    QCOMPARE(QZStConfiguration::configurationDescriptor()->children().last()->name(), QStringLiteral("coverage"));
    // Ends the second start too, so the shared description no longer holds the setting when the
    // plug-in is destroyed.
    QZStConfiguration::terminate(&_host, nullptr);
}

// The classes with Q_OBJECT are defined in this source file, so moc's output for them has to be
// included at its end.
QTEST_MAIN(TestQZStConfigurationBlocks)
#include "tst_qzstconfigurationblocks.moc"
