// A test-node module: node kinds "sampleA" and "sampleB", tag kind "sampletag", configuration
// blocks "sampleblock" and "plainblock". Its nodes and tags are written as elements named
// after their kind and read back by it. It says "samplenode: initialize()" on each
// initialize(), and keeps the calls it received, one line each, in its root's property "calls".

#include "qzpropertymap.h"
#include "qzstconfiguration.h"
#include "qzsttargetpackage.h"
#include "qzsttestnode.h"
#include "qzsttestnodeplugin.h"

#include <QDomElement>
#include <QtPlugin>

namespace {

// A node of kind `kind`: <kind> <node>...</node> <children>...</children> </kind>.
class SampleNode : public QZStTestNode
{
public:
    // Makes a node from a name alone. The kind is kept apart from the name because write() needs
    // it for the outer element.
    SampleNode(const QString& kind, const QString& name, QZStData* parent, QZStData* after)
        : QZStTestNode(name, parent, after), _kind(kind)
    {
    }
    SampleNode(const QString& kind, const QDomElement& element, int version, QZStData* parent, QZStData* after)
        : QZStTestNode(element.firstChildElement(QStringLiteral("node")), version, parent, after), _kind(kind)
    {
        // The base constructor was given only the "node" element, so its sibling "children" has to
        // be read here. If that is absent, Qt yields a null element and initChildren() receives
        // it.
        initChildren(element.firstChildElement(QStringLiteral("children")), version, {QStringLiteral("QZStData")});
    }
    void write(QTextStream& stream, int indent) override
    {
        // The kind becomes the outer element and the lambda fills it. The base write() is called
        // by its qualified name, since a plain write(s, level) would dispatch to this override
        // again and recurse without end.
        writeTestElement(
            this, stream, indent, _kind, [this](QTextStream& s, int level) { QZStTestNode::write(s, level); }, false);
    }

private:
    // Holds the key given to nodeTest(), so a node made as "sampleB" is written as a sampleB
    // element and can be read back under the same key.
    QString _kind;
};

// A tag: <sampletag> <data>...</data> </sampletag>.
class SampleTag : public QZStTestData
{
public:
    SampleTag(const QString& name, QZStData* parent, QZStData* after) : QZStTestData(name, QPixmap(), parent, after) {}
    SampleTag(const QDomElement& element, int version, QZStData* parent, QZStData* after)
        : QZStTestData(element.firstChildElement(QStringLiteral("data")), version, parent, after)
    {
    }
    void write(QTextStream& stream, int indent) override
    {
        // The element name is fixed, so the key that nodeTag() received has no influence on the
        // output. The qualified call keeps the lambda from re-entering this override.
        writeTestElement(this, stream, indent, QStringLiteral("sampletag"),
                         [this](QTextStream& s, int level) { QZStData::write(s, level); }, false);
    }
};

} // namespace

// Makes the objects above and logs the requests that led to them. The factory and settings methods
// call record() first, so a request shows up in "calls" even when it yields nothing; the plain
// list, name and permission queries leave no entry. Each block has one integer setting, named
// after the block plus "Level", which ties propertyDescriptor(), the init() overloads and reset()
// together.
class SampleNodePlugin : public QZStTestNodePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID FILE "gravik/gravikplugin.json")
public:
    // Frees the settings that propertyDescriptor() made. The groups are not in this list, and one
    // that outlives the plug-in must not touch its setting.
    ~SampleNodePlugin() override { qDeleteAll(_settings); }

    // The tests expect this twice from one registry, once for each of the two node kinds, so
    // adding a kind to nodeList() changes the expected output.
    void initialize() override
    {
        qInfo("samplenode: initialize()");
        record(QStringLiteral("initialize"));
    }
    // The order counts: the tests expect the lists in this order, and the add menu numbers Sample
    // A as 10 and Sample B as 11.
    QStringList nodeList() override { return {QStringLiteral("sampleA"), QStringLiteral("sampleB")}; }
    QStringList tagList() override { return {QStringLiteral("sampletag")}; }
    // SampleEnv writes Perl lines for "sampleblock" but has none for "plainblock", which covers a
    // block without an environment writer.
    QStringList configurationList() override { return {QStringLiteral("sampleblock"), QStringLiteral("plainblock")}; }
    QString name(const QString& key) override
    {
        // Any key other than "sampleA" gets "Sample B", an unknown one included.
        return key == QLatin1String("sampleA") ? QStringLiteral("Sample A") : QStringLiteral("Sample B");
    }
    QPixmap pixmap(const QString&) override { return QPixmap(); }

    QZStData* nodeTest(const QString& key, const QString& name, QZStData* parent, QZStData* after) override
    {
        // The two-argument arg() fills both places in one pass, so a "%1" inside the key is not
        // replaced by the name. Key "sampleB" and name "B1" give "nodeTest:sampleB:B1".
        record(QStringLiteral("nodeTest:%1:%2").arg(key, name));
        return new SampleNode(key, name, parent, after);
    }
    QZStData* nodeTest(const QString& key, const QDomElement& element, int version, QZStData* parent,
                       QZStData* after) override
    {
        record(QStringLiteral("nodeTest:%1:element:%2").arg(key).arg(version));
        // Recorded first, then refused: an element without a "node" child makes no object, because
        // the base constructor would otherwise be given a null element.
        if (element.firstChildElement(QStringLiteral("node")).isNull())
            return nullptr;
        return new SampleNode(key, element, version, parent, after);
    }
    QZStData* nodeTag(const QString& key, const QDomElement& element, int version, QZStData* parent,
                      QZStData* after) override
    {
        record(QStringLiteral("nodeTag:%1:element:%2").arg(key).arg(version));
        return new SampleTag(element, version, parent, after);
    }
    QZStData* nodeTag(const QString& key, QMap<QString, QVariant>& fields, int version, QZStData* parent,
                      QZStData* after) override
    {
        record(QStringLiteral("nodeTag:%1:fields:%2").arg(key).arg(version));
        // value() leaves the caller's map as it is, where operator[] would insert a missing key.
        // Without "Name" the tag gets an empty name.
        return new SampleTag(fields.value(QStringLiteral("Name")).toString(), parent, after);
    }

    // A new group each time, over a setting that stays the plug-in's.
    QZPropertyGroup* propertyDescriptor(const QString& block) override
    {
        record(QStringLiteral("propertyDescriptor:") + block);
        // For "sampleblock" the setting is "sampleblockLevel", the very name init() and reset()
        // use on the configuration. A second call for the same block adds another setting of that
        // name.
        auto* setting = new QZPropertyMapInt(block + QStringLiteral("Level"));
        _settings << setting;
        auto* group = new QZPropertyMapGroup(block);
        group->addChild(setting);
        return group;
    }
    void init(const QString& block, QZStConfiguration* configuration) override
    {
        record(QStringLiteral("init:") + block);
        // The value tells which overload ran: 1 here, 2 for the one with a target package, and the
        // number in the text for the one with an element.
        configuration->setProperty(block + QStringLiteral("Level"), 1);
    }
    void init(const QString& block, QZStConfiguration* configuration, const QZStTargetPackage& package) override
    {
        record(QStringLiteral("init:%1:%2").arg(block, package.name));
        configuration->setProperty(block + QStringLiteral("Level"), 2);
    }
    void reset(const QString& block, QZStConfiguration* configuration, const QZStTargetPackage& package) override
    {
        record(QStringLiteral("reset:%1:%2").arg(block, package.name));
        // Removes the property instead of setting it back to 1 or 2.
        configuration->unsetProperty(block + QStringLiteral("Level"));
    }
    void init(const QString& block, QZStConfiguration* configuration, const QDomElement& element,
              int version) override
    {
        record(QStringLiteral("init:%1:element:%2").arg(block).arg(version));
        // The text "3" gives 3; text that is no number gives 0, because toInt() answers 0 on
        // failure.
        configuration->setProperty(block + QStringLiteral("Level"), element.text().toInt());
    }
    bool toAddChild(const QString&, QZStData*, QZStData*) override { return true; }
    bool toAddNext(const QString&, QZStData*, QZStData*) override { return true; }

    QString pluginName() const override { return QStringLiteral("Sample Nodes"); }
    QString pluginIcon() const override { return QStringLiteral("samplenode.png"); }
    QString pluginDescription() const override { return QStringLiteral("Node kinds for the tests"); }
    QString pluginCompanyName() const override { return QStringLiteral("Gravik"); }
    QString pluginCompanyIcon() const override { return QString(); }
    QString pluginCompanyDescription() const override { return QString(); }
    QString pluginCopyRight() const override { return QString(); }
    QString pluginVersion() const override { return QStringLiteral("1.0"); }
    QDate pluginCreation() const override { return QDate(2024, 5, 1); }

private:
    // Reads the whole list, appends and stores it again. Before the first call the property is
    // unset and converts to an empty list, so nothing needs preparing.
    void record(const QString& call) { setProperty("calls", property("calls").toStringList() << call); }

    // Grows by one with each propertyDescriptor() call and is emptied by no method; the settings
    // live until the destructor.
    QList<QZProperty*> _settings;
};

#include "samplenode.moc"
