// The metric reader and tree: the combined document, the loading order, files that cannot be
// read or parsed, testing times, and bad input of every kind.

#include "metricfiles.h"
#include "qmetelement.h"
#include "qmetmetric.h"
#include "qmetquery.h"
#include "qmetreader.h"
#include "qmettree.h"
#include "qstroudnumber.h"
#include "qzstdata.h"
#include "qzstoutputwidget.h"
#include "teststudio.h"

#include <QTabWidget>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// The arguments go into the XML unescaped, so a caller has to pass text that is already valid XML.
// anyText relies on this to hand over character references. METRICS and ITEMS are written even
// when empty, and the Line is fixed at 1.
QByteArray fileXml(const QByteArray& name, const QByteArray& metrics = QByteArray(), const QByteArray& items = QByteArray())
{
    return "<FILE Name=\"" + name + "\" Dir=\"/d\" Line=\"1\"><METRICS>" + metrics + "</METRICS><ITEMS>" + items
        + "</ITEMS></FILE>";
}

// Key and value are not escaped either: a value of "&#49;&#50;" reaches the parser as two
// references and is read as "12".
QByteArray metricXml(const QByteArray& key, const QByteArray& value)
{
    return "<METRIC Key=\"" + key + "\" Value=\"" + value + "\"/>";
}

QStringList childNames(const QMetElement* e)
{
    QStringList out;
    for (const QMetElement* c : std::as_const(*e->childElements))
        out << c->name;
    return out;
}

// Every element of the tree below `e`, depth first.
void collect(QMetElement* e, QList<QMetElement*>& out)
{
    // The parent is appended before its children are visited, and the element passed in is left
    // out. Three files of four functions therefore give 3 + 12 = 15 entries from the root.
    for (QMetElement* c : std::as_const(*e->childElements)) {
        out << c;
        collect(c, out);
    }
}

// Runs every query of the facade on each unit line of the tree.
int queryEverything(QMetQuery& query)
{
    // The sum of the lengths of the answers. An answer for a missing value is text too (a dash
    // padded to ten characters), so a positive total shows that queries returned something, not
    // that a metric was found.
    int answers = 0;
    QList<QMetElement*> all;
    collect(query.tree->root, all);
    for (const QMetElement* file : std::as_const(*query.tree->root->childElements)) {
        answers += query.getSourceLinesValue(file->name).size() + query.getSizeValue(file->name).size()
            + query.getDifficultyValue(file->name).size() + query.getTotalStatementsValue(file->name).size()
            + query.getVgSumValue(file->name).size();
    }
    for (const QMetElement* e : std::as_const(all)) {
        const int line = e->line.toInt();
        const QString file = e->fileName;
        answers += query.getVgValue(file, line).size() + query.getStatementsValue(file, line).size()
            + query.getNestedValue(file, line).size() + query.getExtCompCallValue(file, line).size()
            + query.getExtVarUseValue(file, line).size();
    }
    return answers;
}

} // namespace

// Each test writes small metric files, loads them through QMetReader, QMetTree or QMetQuery and
// compares the result with the text written. Query answers come from the tree, the tree is built
// over the reader's combined document, and parsing errors appear in the studio's second console.
// init and cleanup run around every data row, so no row sees the files or console text of another.
class TestQMetReader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void combinedDocument();
    void loadingOrder_data();
    void loadingOrder();
    void missingFileIsSkipped();
    void malformedFile_data();
    void malformedFile();
    void malformedFileWithoutHost();
    void noLoadableFile();
    void everyElementOfThreeFiles();
    void stroudChange();
    void anyText_data();
    void anyText();
    void deepDocument_data();
    void deepDocument();
    void largeFiles();

private:
    std::unique_ptr<TestStudio> _studio;
    std::unique_ptr<MetricFiles> _files;
};

void TestQMetReader::init()
{
    _studio = std::make_unique<TestStudio>();
    // The studio is registered as the host, which is how parsing errors reach its console. It has
    // to exist before this call.
    QZStData::initialize(_studio.get(), nullptr);
    _files = std::make_unique<MetricFiles>();
}

void TestQMetReader::cleanup()
{
    // The host is unregistered while the studio still exists. The other order would leave a
    // pointer to a destroyed studio behind for whatever runs next.
    QZStData::initialize(nullptr, nullptr);
    _studio.reset();
    _files.reset();
}

void TestQMetReader::combinedDocument()
{
    const QString a = _files->write(QStringLiteral("a.met"), fileXml("a.c"));
    QMetReader reader(a, nullptr, "metrics");
    QCOMPARE(reader.objectName(), QStringLiteral("metrics"));
    QVERIFY(!reader.parent());
    QCOMPARE(reader.document.documentElement(), reader.rootElement);
    QCOMPARE(reader.rootElement.tagName(), QStringLiteral("ROOT"));
    // ROOT is the single node of the combined document: no XML declaration or comment from a
    // loaded file ends up beside it.
    QCOMPARE(reader.document.childNodes().size(), 1);
    QCOMPARE(reader.rootElement.childNodes().size(), 1);
    QCOMPARE(reader.rootElement.firstChildElement().attribute(QStringLiteral("Name")), QStringLiteral("a.c"));
    // The loaded element belongs to the combined document.
    QCOMPARE(reader.rootElement.firstChildElement().ownerDocument(), reader.document);
    const QDomElement again = reader.readXmlFile(a);
    // A repeated read gives an element that is owned by the combined document but has no place in
    // it yet. Whoever calls readXmlFile has to append the element for it to show up under ROOT.
    QCOMPARE(again.ownerDocument(), reader.document);
    QVERIFY(again.parentNode().isNull());
}

void TestQMetReader::loadingOrder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a, b") << QStringList{"a", "b"} << QStringList{"a.c", "b.c"};
    // A repeated file is kept once, at the place of its last occurrence. Here the second "a" still
    // stands before "b", so the order does not change.
    QTest::newRow("a, a, b") << QStringList{"a", "a", "b"} << QStringList{"a.c", "b.c"};
    QTest::newRow("a, b, a") << QStringList{"a", "b", "a"} << QStringList{"b.c", "a.c"};
    // Traced step by step: b; b, a; then b moves to the end, giving a, b; then a moves, giving b,
    // a.
    QTest::newRow("b, a, b, a") << QStringList{"b", "a", "b", "a"} << QStringList{"b.c", "a.c"};
    QTest::newRow("one file") << QStringList{"a"} << QStringList{"a.c"};
}

void TestQMetReader::loadingOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    _files->write(QStringLiteral("a"), fileXml("a.c"));
    _files->write(QStringLiteral("b"), fileXml("b.c"));
    QStringList paths;
    for (const QString& f : files)
        paths << _files->path(f);
    QMetTree tree(paths);
    QCOMPARE(childNames(tree.root), expected);
    // The document is walked separately from the tree, since both have to drop the earlier copy. A
    // repeat removed from just one of them would leave the two out of step.
    QStringList inDocument;
    for (QDomElement e = tree.reader->rootElement.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        inDocument << e.attribute(QStringLiteral("Name"));
    QCOMPARE(inDocument, expected);
    // QMetTree can also be built from a single path. The row with one file checks that this gives
    // the same tree as a list of one.
    if (files.size() == 1) {
        QMetTree single(paths.first());
        QCOMPARE(childNames(single.root), expected);
    }
}

void TestQMetReader::missingFileIsSkipped()
{
    const QString a = _files->write(QStringLiteral("a.met"), fileXml("a.c"));
    const QString b = _files->write(QStringLiteral("b.met"), fileXml("b.c"));
    QMetTree tree(QStringList{a, _files->path(QStringLiteral("gone.met")), b});
    QCOMPARE(childNames(tree.root), (QStringList{"a.c", "b.c"}));
    // A file that is absent is passed over silently. This differs from one that exists but does
    // not parse, which is reported and raises the console.
    QVERIFY(_studio->console2Text().isEmpty());
    QCOMPARE(_studio->callCount(QStringLiteral("raiseWidget")), 0);
}

void TestQMetReader::malformedFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("truncated") << QByteArray("<FILE Name=\"x\"><ITEMS>");
    // An empty file exists and can be opened, so it counts as a parsing error and not as a missing
    // file.
    QTest::newRow("empty") << QByteArray("");
    // The prolog is well formed, but a document without an element has nothing to place under
    // ROOT.
    QTest::newRow("no element") << QByteArray("<?xml version=\"1.0\"?>\n<!-- nothing -->\n");
    QTest::newRow("two document elements") << QByteArray("<FILE/><FILE/>");
    QTest::newRow("mismatched tags") << QByteArray("<FILE><ITEMS></FILE></ITEMS>");
    QTest::newRow("bad attribute") << QByteArray("<FILE Name=x/>");
    QTest::newRow("duplicate attribute") << QByteArray("<FILE Name=\"a\" Name=\"b\"/>");
    QTest::newRow("undeclared entity") << QByteArray("<FILE Name=\"&nope;\"/>");
    // The length is given because the first byte is zero. Without it the literal would be taken as
    // an empty string and the row would repeat "empty".
    QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe<", 5);
    // XML 1.0 does not allow this character even when it is written as a reference.
    QTest::newRow("control character reference") << QByteArray("<FILE Name=\"&#1;\"/>");
}

void TestQMetReader::malformedFile()
{
    QFETCH(QByteArray, text);
    const QString a = _files->write(QStringLiteral("a.met"), fileXml("a.c"));
    // The blank in the name shows that the message carries the path unchanged.
    const QString bad = _files->path(QStringLiteral("bad file.met"));
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
    // Closing writes out the buffered bytes, so the tree built below reads the whole text.
    f.close();
    const QString b = _files->write(QStringLiteral("b.met"), fileXml("b.c"));
    // The bad file stands between two good ones: loading has to go on after the error and keep the
    // order of the rest.
    QMetTree tree(QStringList{a, bad, b});
    QCOMPARE(childNames(tree.root), (QStringList{"a.c", "b.c"}));
    // The whole console text is compared, so a second message or a parser detail added to it would
    // fail here.
    QCOMPARE(_studio->console2Text(), QStringLiteral("Parsing error for file %1").arg(bad));
    QCOMPARE(_studio->callCount(QStringLiteral("raiseWidget")), 1);
    QCOMPARE(_studio->messageTabs()->currentWidget(), static_cast<QWidget*>(_studio->console2()));
}

void TestQMetReader::malformedFileWithoutHost()
{
    // The studio stays alive but is no longer the host. A message that still reached it would
    // therefore be seen in its console or its recorded calls.
    QZStData::initialize(nullptr, nullptr);
    // Calls recorded during the set-up are dropped, so that the check for no calls covers the
    // loading alone.
    _studio->clearCalls();
    const QString bad = _files->write(QStringLiteral("bad.met"), "<FILE>");
    QMetTree tree(QStringList{bad, _files->write(QStringLiteral("a.met"), fileXml("a.c"))});
    QCOMPARE(childNames(tree.root), QStringList{"a.c"});
    QVERIFY(_studio->console2Text().isEmpty());
    QVERIFY(_studio->calls().isEmpty());
}

void TestQMetReader::noLoadableFile()
{
    QMetQuery query(QStringList{_files->path(QStringLiteral("none.met"))});
    QVERIFY(query.tree->root->childElements->isEmpty());
    // With no file loaded the root gets no metrics at all, not even sums of zero, and the queries
    // answer with a dash aligned right in ten columns.
    QVERIFY(query.tree->root->metrics.isEmpty());
    QCOMPARE(query.getVgSumValue(QStringLiteral("a.c")), QStringLiteral("         -"));
    QCOMPARE(query.getVgValue(QStringLiteral("a.c"), 1), QStringLiteral("         -"));
}

// Each element keeps the DOM element it was read from, alive in the combined document after
// the files' own parsing has gone.
void TestQMetReader::everyElementOfThreeFiles()
{
    QStringList paths;
    for (int f = 0; f < 3; ++f) {
        QByteArray items;
        for (int u = 0; u < 4; ++u)
            items += "<FUNCTION Name=\"u" + QByteArray::number(f * 10 + u) + "\" Line=\"" + QByteArray::number(u + 2)
                + "\"><METRICS>" + metricXml("VG", QByteArray::number(u + 1)) + "</METRICS></FUNCTION>";
        paths << _files->write(QStringLiteral("f%1.met").arg(f),
                               fileXml("f" + QByteArray::number(f) + ".c", metricXml("Effort", "36"), items));
    }
    QMetQuery query(paths);
    QList<QMetElement*> all;
    collect(query.tree->root, all);
    QCOMPARE(all.size(), 15);
    for (QMetElement* e : std::as_const(all)) {
        // QDom compares nodes by identity, so this holds only if the element lives in the very
        // document the reader still owns, not in an equal copy.
        QCOMPARE(e->domElement.ownerDocument(), query.tree->reader->document);
        QCOMPARE(e->name, e->domElement.attribute(QStringLiteral("Name")));
        QCOMPARE(e->line, e->domElement.attribute(QStringLiteral("Line")));
        for (QMetMetric* m : std::as_const(e->metrics)) {
            // A metric without a DOM element has no source text to compare with.
            if (m->domElement.isNull())
                continue;
            QCOMPARE(m->key, m->domElement.attribute(QStringLiteral("Key")));
            // The expected value goes through the same conversion as the reader's, so the floats
            // can be compared directly.
            QCOMPARE(m->value, QMetMetric::stringToFloat(m->domElement.attribute(QStringLiteral("Value"))));
        }
    }
    QCOMPARE(metricOf(childAt(query.tree->root, {2, 3}), QStringLiteral("VG")), 4.0f);
    // The units of f1.c have VG 1, 2, 3 and 4, which makes 10.
    QCOMPARE(query.getVgSumValue(QStringLiteral("f1.c")), QStringLiteral("        10"));
    QCOMPARE(query.getVgValue(QStringLiteral("f2.c"), 5), QStringLiteral("         4"));
}

void TestQMetReader::stroudChange()
{
    QMetTree tree(_files->write(QStringLiteral("e.met"), fileXml("e.c", metricXml("Effort", "36"))));
    // The root's "Effort_SUM" is the file's effort.
    QCOMPARE(metricOf(tree.root, QStringLiteral("Effort_SUM")), 36.0f);
    // Testing time is effort divided by the Stroud number: 36 / 9 = 4. The root's sum has to
    // follow in the same call.
    tree.stroudChange(9.0f);
    QCOMPARE(metricOf(childAt(tree.root, {0}), QStringLiteral("TestingTime")), 4.0f);
    QCOMPARE(metricOf(tree.root, QStringLiteral("TestingTime_SUM")), 4.0f);
    // The new time comes from the effort again, 36 / 12 = 3. Working from the earlier time would
    // give 4 / 12.
    tree.stroudChanged(12.0f);
    QCOMPARE(metricOf(childAt(tree.root, {0}), QStringLiteral("TestingTime")), 3.0f);
}

// Any text where the reader expects a value, a line or a key: read, built and queried.
void TestQMetReader::anyText_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("line");
    // One mebibyte, 1,048,576 characters, used as a key and as a line number.
    const QByteArray huge(1 << 20, 'k');
    QTest::newRow("plain") << QByteArray("VG") << QByteArray("3") << QByteArray("7");
    QTest::newRow("empty key") << QByteArray("") << QByteArray("1") << QByteArray("7");
    // This key is a statistic's suffix with nothing in front of it.
    QTest::newRow("key _SUM") << QByteArray("_SUM") << QByteArray("1") << QByteArray("7");
    // The tree gives its own statistics such names, so here a metric read from the file meets a
    // computed one.
    QTest::newRow("statistic as own metric") << QByteArray("VG_SUM") << QByteArray("2") << QByteArray("7");
    QTest::newRow("mean as own metric") << QByteArray("VG_MEAN") << QByteArray("2") << QByteArray("7");
    QTest::newRow("std as own metric") << QByteArray("VG_STD") << QByteArray("2") << QByteArray("7");
    QTest::newRow("complete-class name") << QByteArray("VG_SUM2") << QByteArray("2") << QByteArray("7");
    QTest::newRow("TestingTime") << QByteArray("TestingTime") << QByteArray("2") << QByteArray("7");
    QTest::newRow("Effort_SUM") << QByteArray("Effort_SUM") << QByteArray("5") << QByteArray("7");
    // The exponent lies far outside the range of a float; the next row does the same towards zero.
    QTest::newRow("huge exponent") << QByteArray("VG") << QByteArray("9e999999999") << QByteArray("7");
    QTest::newRow("tiny exponent") << QByteArray("VG") << QByteArray("9e-999999999") << QByteArray("7");
    QTest::newRow("negative") << QByteArray("VG") << QByteArray("-7.5e3") << QByteArray("-1");
    QTest::newRow("text value") << QByteArray("VG") << QByteArray("twelve") << QByteArray("twelve");
    // Multi-byte UTF-8 in all three places. The four-byte line text becomes a surrogate pair in a
    // QString. A hex escape runs on while hex digits follow, which is why the "G" may stand
    // directly after one.
    QTest::newRow("unicode") << QByteArray("V\xc3\xa9G \xe2\x82\xac") << QByteArray("\xd9\xa3") << QByteArray("\xf0\x9f\x98\x80");
    // The parser resolves the references before the reader sees them, so the value arrives as "12"
    // and the line as "7".
    QTest::newRow("markup escaped") << QByteArray("&lt;&amp;&quot;") << QByteArray("&#49;&#50;") << QByteArray("&#x37;");
    QTest::newRow("line with blanks") << QByteArray("VG") << QByteArray("1") << QByteArray(" 7 ");
    QTest::newRow("megabyte key") << huge << QByteArray("1") << QByteArray("7");
    QTest::newRow("megabyte value") << QByteArray("VG") << QByteArray(1 << 20, '9') << QByteArray("7");
    QTest::newRow("megabyte line") << QByteArray("VG") << QByteArray("1") << huge;
}

void TestQMetReader::anyText()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, line);
    // The value is stored under the key and under key + "_STD", so the second may meet a standard
    // deviation computed for the first.
    const QByteArray unitXml = "<FUNCTION Name=\"f\" Line=\"" + line + "\"><METRICS>" + metricXml(key, value)
        + metricXml(key + "_STD", value) + "</METRICS></FUNCTION>";
    // The key also serves as the name of a class and as the Class of a method outside it. In the
    // plain row the inner function and that method have VG 3 each, which gives the class its 6.
    const QByteArray classXml = "<CLASS Name=\"" + key + "\" Line=\"" + line + "\"><ITEMS>" + unitXml
        + "</ITEMS></CLASS><METHOD Name=\"m\" Class=\"" + key + "\" Line=\"" + line + "\"><METRICS>"
        + metricXml(key, value) + "</METRICS></METHOD>";
    const QString path = _files->write(QStringLiteral("any.met"), fileXml("any.c", metricXml(key, value), classXml));
    // The path is listed twice, so replacing an already loaded file is tried with every kind of
    // text. One child must remain.
    QMetQuery query(QStringList{path, path});
    QCOMPARE(query.tree->root->childElements->size(), 1);
    QVERIFY(queryEverything(query) > 0);
    QVERIFY(_studio->console2Text().isEmpty());
    // The class named VG comes first at line 7: its complete-class sum, the inner function and
    // the outside method.
    if (key == "VG" && value == "3")
        QCOMPARE(query.getVgValue(QStringLiteral("any.c"), 7), QStringLiteral("         6"));
}

// Documents nested deeper than the reader takes are refused as a parsing error, at once.
void TestQMetReader::deepDocument_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("loaded");
    // The limit is taken from the reader, so the two rows at the boundary follow when it changes.
    QTest::newRow("at the limit") << QMetReader::maxDepth << true;
    QTest::newRow("one deeper") << QMetReader::maxDepth + 1 << false;
    QTest::newRow("100,000 deep") << 100000 << false;
    QTest::newRow("1,000,000 deep") << 1000000 << false;
}

void TestQMetReader::deepDocument()
{
    QFETCH(int, depth);
    QFETCH(bool, loaded);
    // FILE > ITEMS > FUNCTION > ITEMS > ..., `depth` elements in all.
    QByteArray text = "<FILE Name=\"deep.c\" Line=\"1\">";
    QByteArray closing = "</FILE>";
    // FILE is level 1, even levels are ITEMS and odd ones FUNCTION. Closing tags are prepended to
    // come out in reverse: depth 3 ends with FUNCTION, ITEMS, FILE.
    for (int level = 2; level <= depth; ++level) {
        if (level % 2 == 0) {
            text += "<ITEMS>";
            closing.prepend("</ITEMS>");
        } else {
            text += "<FUNCTION Name=\"f\" Line=\"" + QByteArray::number(level) + "\">";
            closing.prepend("</FUNCTION>");
        }
    }
    const QString deep = _files->write(QStringLiteral("deep.met"), text + closing);
    QMetQuery query(QStringList{deep, _files->write(QStringLiteral("a.met"), fileXml("a.c"))});
    // A refused document must not take the good file after it along: a.c is there in every row.
    QCOMPARE(query.tree->root->childElements->size(), loaded ? 2 : 1);
    QCOMPARE(_studio->console2Text().isEmpty(), loaded);
    QVERIFY(queryEverything(query) > 0);
    if (loaded)
        QCOMPARE(query.getVgValue(QStringLiteral("deep.c"), depth - (depth % 2 == 0)), QStringLiteral("         -"));
}

namespace {

// A metric file of `units` functions of ten metrics each.
bool writeLargeFile(const QString& path, int units, qint64 atLeast = 0)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FILE Name=\"big.c\" Dir=\"/d\" Line=\"1\">\n <METRICS>"
            "<METRIC Key=\"Src1\" Value=\"120\"/><METRIC Key=\"Src2\" Value=\"30\"/></METRICS>\n <ITEMS>\n");
    QByteArray unitText;
    // Writing goes on until both goals are met. With 0 units the size alone decides, and with no
    // minimum size the count does.
    for (int u = 0; u < units || f.size() < atLeast; ++u) {
        unitText = "  <FUNCTION Name=\"function_with_a_long_name_" + QByteArray::number(u) + "\" Line=\""
            + QByteArray::number(u + 2) + "\">\n   <METRICS>";
        // Values cycle through 0 to 96, so the maximum is known whenever at least 97 units are
        // written.
        for (const char* k : {"VG", "Statements", "NestedLevel", "EXTCOMPCALL", "EXTVARUSE", "UnitLines", "N1", "N2",
                              "Volume", "Effort"})
            unitText += metricXml(k, QByteArray::number(u % 97));
        unitText += "</METRICS>\n  </FUNCTION>\n";
        f.write(unitText);
    }
    f.write(" </ITEMS>\n</FILE>\n");
    return true;
}

} // namespace

// A large metric file is read, built, completed and queried; one of 100 MB is refused at once
// as a parsing error (the document model would take some 8 GB); a pipe is not waited for.
void TestQMetReader::largeFiles()
{
    const QString large = _files->path(QStringLiteral("large.met"));
    QVERIFY(writeLargeFile(large, 10000));
    const QString huge = _files->path(QStringLiteral("huge.met"));
    QVERIFY(writeLargeFile(huge, 0, 100 * 1024 * 1024));
    QVERIFY(QFileInfo(huge).size() >= 100 * 1024 * 1024);
    const QString fifo = _files->path(QStringLiteral("pipe.met"));
    // Opening a pipe for reading normally blocks until a writer comes, and none ever does here. A
    // reader that simply opened it would hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // The pipe and the oversized file come first, so the large file loads only if neither of them
    // stops the run.
    QMetQuery query(QStringList{fifo, huge, large});
    QCOMPARE(query.tree->root->childElements->size(), 1);
    // Just the oversized file is reported; the pipe is passed over without a message, like a
    // missing file.
    QCOMPARE(_studio->console2Text(), QStringLiteral("Parsing error for file %1").arg(huge));
    const QMetElement* file = childAt(query.tree->root, {0});
    QCOMPARE(file->childElements->size(), 10000);
    // Source lines are Src1 plus Src2 of the file: 120 + 30 = 150.
    QCOMPARE(query.getSourceLinesValue(QStringLiteral("big.c")), QStringLiteral("       150"));
    QCOMPARE(query.getVgValue(QStringLiteral("big.c"), 2 + 96), QStringLiteral("        96"));
    QCOMPARE(metricOf(file, QStringLiteral("VG_MAX")), 96.0f);
    // The counter holds the number of units that have the metric. Units with VG 0 count too.
    QCOMPARE(file->counters.value(QStringLiteral("VG")), 10000);
}

// The studio has real widgets, so the tests need the application object that this main creates.
// The moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestQMetReader)
#include "tst_qmetreader.moc"
