// Property serialization: the lines written for the values set in a store, and reading them
// back through Qt's DOM and from resource groups into a fresh store.

#include "qzpropertymap.h"
#include "qzpropertyserializer.h"
#include "qzpropertystore.h"
#include "qzres.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A map kind that declares any value type (Map, UInt and CString have no kind of their own).
class Typed : public QZPropertyMapLineEdit
{
public:
    // The type passed in is what type() reports, so one class can stand in for a property of
    // whatever value type a test needs, with the line edit's remaining behaviour unchanged.
    Typed(const QString& name, QMetaType::Type t) : QZPropertyMapLineEdit(name), _type(t) {}
    QMetaType::Type type() override { return _type; }

private:
    QMetaType::Type _type;
};

// parentStore may be null, which means no inheritance. The pointer is not owned, so the store it
// names has to outlive the lookups made through this one.
class Inheriting : public QZPropertyStore
{
public:
    QZPropertyStore* parentStore = nullptr;
    QZPropertyStore* inheritOf() const override { return parentStore; }
};

// The indent counts levels, not characters: each level is two spaces, so 2 puts four spaces before
// the opening tag.
QString written(QZPropertyStore* store, QZPropertyGroup* tree, const QString& tag, int indent)
{
    QString text;
    QTextStream ts(&text);
    QZPropertySerializer().write(store, tree, tag, ts, indent);
    ts.flush();
    return text;
}

// The caller supplies doc so that the document lives on after the call, along with the element
// returned from it. Text that does not parse only gives a warning here; the caller's checks on the
// element then have to catch it.
QDomElement parse(QDomDocument& doc, const QString& text)
{
    QString message;
    int line = 0, column = 0;
    if (!doc.setContent(text, &message, &line, &column))
        qWarning("%s at %d:%d", qPrintable(message), line, column);
    return doc.documentElement();
}

// Returns null if the file cannot be opened for writing. The file is closed before QZRes::read
// opens it by path, so all bytes are on disk by then. The caller owns the result and deletes it.
QZRes* readResource(const QByteArray& text, QTemporaryDir& dir)
{
    const QString path = dir.filePath("old.res");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return nullptr;
    f.write(text);
    f.close();
    return QZRes::read(QFile::encodeName(path).constData(), false);
}

// A tree with one property of every value type, some of them in nested groups.
struct Tree
{
    QZPropertyMapGroup root{"root"};
    Tree()
    {
        // Adding g between text and int puts list, and then map from gg, ahead of int in the
        // depth-first order that the writer follows.
        auto* g = new QZPropertyMapGroup("g");
        auto* gg = new QZPropertyMapGroup("gg");
        root.addChild(new QZPropertyMapLineEdit("text"));
        root.addChild(g);
        g->addChild(new QZPropertyMapListBox("list"));
        g->addChild(gg);
        gg->addChild(new Typed("map", QMetaType::QVariantMap));
        root.addChild(new QZPropertyMapInt("int"));
        root.addChild(new Typed("uint", QMetaType::UInt));
        root.addChild(new QZPropertyMapBool("bool"));
        root.addChild(new Typed("bytes", QMetaType::QByteArray));
        // Double has no encoding of its own: a value under this name is written as null and
        // skipped on reading.
        root.addChild(new Typed("other", QMetaType::Double));
    }
};

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. Each test builds its own tree and stores, so their order does not matter.
class TestQZPropertySerializer : public QObject
{
    Q_OBJECT
private slots:
    void roundTripThroughDom_data();
    void roundTripThroughDom();
    void writesOnlyLocalValuesAtOneLevel();
    void typeOfStoredValueDecidesEncoding();
    void readKeepsWhatTheElementLacks();
    void readFromResourceGroup();
};

void TestQZPropertySerializer::roundTripThroughDom_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");

    // Mixes XML markup, the separators of lists and maps, a line break and text that already looks
    // like an escape (#comma#, &lt;). An encoder that left its own marks unescaped would turn the
    // literal #comma# into a comma on reading.
    const QString awkward = QStringLiteral("a,b <c> & d=e\nsecond line #comma# &lt; #hash#");
    QTest::newRow("plain text") << "text" << QVariant(QStringLiteral("hello world"));
    QTest::newRow("text with the codec's characters") << "text" << QVariant(awkward);
    // The QVariant is valid although its string is null, so the property counts as set and gets an
    // element.
    QTest::newRow("empty text") << "text" << QVariant(QString());
    QTest::newRow("list with commas in items")
        << "list" << QVariant(QStringList{"a,b", "<x>", "k=v", awkward});
    QTest::newRow("map with = and , in values")
        << "map" << QVariant(QVariantMap{{"k", QVariant("a=b")}, {"x,y", QVariant("1,2")}, {"n", QVariant(awkward)}});
    QTest::newRow("negative int") << "int" << QVariant(-42);
    // Larger than the highest 32-bit signed value, 2147483647, so a reader that went through int
    // would lose it.
    QTest::newRow("uint") << "uint" << QVariant(4000000000u);
    QTest::newRow("bool true") << "bool" << QVariant(true);
    QTest::newRow("bool false") << "bool" << QVariant(false);
}

void TestQZPropertySerializer::roundTripThroughDom()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    Tree tree;
    QZPropertyStore store;
    store.setProperty(name, value);
    // A second property shows that neighbouring elements do not disturb each other. The int row
    // needs another name here, or the 7 would overwrite the value under test.
    const QString neighbour = name == "int" ? "uint" : "int";
    store.setProperty(neighbour, 7u);
    const QString text = written(&store, &tree.root, "configuration", 0);

    QDomDocument doc;
    QDomElement e = parse(doc, text);
    QCOMPARE(e.tagName(), QStringLiteral("configuration"));
    QZPropertyStore fresh;
    QZPropertySerializer().read(&fresh, &tree.root, e);
    // Properties of the tree that were not set must stay unset after reading, not turn up with
    // default values.
    QCOMPARE(fresh.propertyNames(), store.propertyNames());
    QVariant expected = value;
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        expected = QVariant(QString(""));         // an empty element reads as the empty text
    QCOMPARE(fresh.property(name), expected);
    // Compared separately because QVariant equality converts between number types: an Int 7 equals
    // a UInt 7.
    QCOMPARE(fresh.property(name).typeId(), expected.typeId());
    QCOMPARE(fresh.property(neighbour).toInt(), 7);
}

void TestQZPropertySerializer::writesOnlyLocalValuesAtOneLevel()
{
    Tree tree;
    QZPropertyStore a;
    Inheriting b;
    b.parentStore = &a;
    a.setProperty("int", 1);

    // The value of int is set in a alone, so b has nothing of its own to write and only the pair
    // of tags remains.
    QCOMPARE(written(&b, &tree.root, "c", 2), QStringLiteral("    <c>\n    </c>\n"));
    b.setProperty("map", QVariantMap{{"k", QVariant("v")}});
    b.setProperty("text", QStringLiteral("t"));
    b.setProperty("other", 1.5);
    // Tree order, depth first; groups add no element and no level; other types write "null".
    QCOMPARE(written(&b, &tree.root, "c", 0),
             QStringLiteral("<c>\n  <text>t</text>\n  <map>k=v</map>\n  <other>null</other>\n</c>\n"));

    // Without a tag there is no enclosing element, and the properties stand at the given level
    // itself: indent 1 gives two spaces, where the tagged form would put them one level deeper.
    QString untagged;
    QTextStream ts(&untagged);
    QZPropertySerializer().write(&b, &tree.root, ts, 1);
    ts.flush();
    QVERIFY(untagged.startsWith(QStringLiteral("  <text>t</text>\n  <map>")));
    QVERIFY(!untagged.contains(QStringLiteral("<int>")));   // inherited only
}

// Writing goes by the type of the stored QVariant, reading by the type that the tree declares. A
// value stored under a property of another type therefore comes back changed.
void TestQZPropertySerializer::typeOfStoredValueDecidesEncoding()
{
    Tree tree;
    QZPropertyStore store;
    store.setProperty("int", QStringLiteral("3<4"));
    store.setProperty("bytes", QByteArray("x,y"));
    const QString text = written(&store, &tree.root, "c", 0);
    // The character < is escaped twice: it becomes &lt; and the ampersand of that becomes &amp;.
    // Parsing the XML takes off one layer, and the reader's own decoding the other.
    QVERIFY(text.contains(QStringLiteral("<int>3&amp;lt;4</int>")));
    QVERIFY(text.contains(QStringLiteral("<bytes>x#comma#y</bytes>")));

    QDomDocument doc;
    QZPropertyStore fresh;
    QZPropertySerializer().read(&fresh, &tree.root, parse(doc, text));
    // Text that does not convert still sets the property, to 0, instead of leaving it out.
    QCOMPARE(fresh.property("int"), QVariant(0));          // not a number
    QCOMPARE(fresh.property("bytes"), QVariant(QStringLiteral("x,y")));  // a String
}

// Reading merges into a store that already has values: text has no element and keeps its value,
// while bool has one and is overwritten.
void TestQZPropertySerializer::readKeepsWhatTheElementLacks()
{
    Tree tree;
    QZPropertyStore store;
    store.setProperty("text", QStringLiteral("kept"));
    store.setProperty("bool", true);
    QDomDocument doc;
    const QDomElement e = parse(doc, QStringLiteral(
        "<c><int>5</int><list>a<b>x</b>c</list><other>2</other>text<bool/></c>"));
    // <bool/> is an empty element: it reads as false. The stray text node is no element.
    QZPropertySerializer().read(&store, &tree.root, e);
    QCOMPARE(store.property("text"), QVariant(QStringLiteral("kept")));
    QCOMPARE(store.property("int"), QVariant(5));
    // The text axc has no comma, so the list gets a single item.
    QCOMPARE(store.property("list"), QVariant(QStringList{"axc"}));  // the element's whole text
    QCOMPARE(store.property("bool"), QVariant(false));
    QVERIFY(!store.hasProperty("other"));   // a type the reader does not know
    QVERIFY(!store.hasProperty("map"));
}

void TestQZPropertySerializer::readFromResourceGroup()
{
    QTemporaryDir dir;
    // Map entries split at their first equals sign, so "x=y=z" gives key x with value y=z; an
    // entry with an empty key or without the sign is dropped. The comma in "a,b" does not split,
    // since list items are separate strings here. The tree's groups add no level in this form
    // either: list sits inside g in the tree but is read from config itself.
    QZRes* res = readResource(
        "config = {\n"
        "  list = ( \"a,b\", \"c\" );\n"
        "  map = ( \"k=v\", \"x=y=z\", \"=lost\", \"nokey\" );\n"
        "  int = 12;\n"
        "  uint = 7;\n"
        "  bool = \"true\";\n"        // wrong kind: skipped
        "  bytes = \"raw <text>\";\n"
        "  g = { text = \"nested\"; };\n"
        "}\n", dir);
    // Ends the test before the null result could be used.
    QVERIFY(res);
    Tree tree;
    QZPropertyStore store;
    store.setProperty("bool", true);
    QZPropertySerializer().read(&store, &tree.root, res);
    QVERIFY(!store.hasProperty("text"));     // "text" is not an entry of the group itself
    QCOMPARE(store.property("list"), QVariant(QStringList{"a,b", "c"}));
    QCOMPARE(store.property("map"), QVariant(QVariantMap{{"k", QVariant("v")}, {"x", QVariant("y=z")}}));
    QCOMPARE(store.property("int"), QVariant(12));
    QCOMPARE(store.property("uint"), QVariant(7));          // an integer entry is stored as an Int
    QCOMPARE(store.property("bool"), QVariant(true));
    QCOMPARE(store.property("bytes"), QVariant(QStringLiteral("raw <text>")));

    // Not a group, or an empty one: nothing read.
    QZPropertyStore other;
    QZPropertySerializer().read(&other, &tree.root, res->toResGroup()->child());
    QZResGroup empty("e", nullptr);
    QZPropertySerializer().read(&other, &tree.root, &empty);
    QVERIFY(other.propertyNames().isEmpty());
    delete res;
}

// No window is needed, so a QCoreApplication is enough. The moc include below is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestQZPropertySerializer)
#include "tst_qzpropertyserializer.moc"
