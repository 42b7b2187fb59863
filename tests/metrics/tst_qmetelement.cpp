// The metric element tree: elements and their registration, per-name statistics, testing times
// and the complete-class statistics of the completion pass, on trees read from metric files.

#include "metricfiles.h"
#include "qmetelement.h"
#include "qmetmetric.h"
#include "qmettree.h"
#include "qstroudnumber.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Builds small metric XML documents from strings, writes them to temporary files, loads them into
// a QMetTree and checks the elements and values that come out. unit(), vg() and file() nest into
// each other to form a document, and at(), childAt() and metricOf() find the results again by
// child index and key. Rows of a `_data` function are fetched by the slot of the same name, which
// loads a fresh tree for each row. Nothing is escaped when a document is built, so names and
// values must already be valid inside an XML attribute.
QByteArray unit(const char* kind, const char* name, int line, const QByteArray& metrics,
                const QByteArray& extra = QByteArray(), const QByteArray& items = QByteArray())
{
    QByteArray out = QByteArray("<") + kind + " Name=\"" + name + "\" Line=\"" + QByteArray::number(line) + "\"" + extra
        + "><METRICS>" + metrics + "</METRICS>";
    // A unit without items has no ITEMS element at all, while METRICS is written even when empty.
    if (!items.isEmpty())
        out += "<ITEMS>" + items + "</ITEMS>";
    return out + "</" + kind + ">";
}

// The value is passed as text, so that a test decides its exact spelling; vg("2") gives one METRIC
// element that can be joined to others with +.
QByteArray vg(const char* value)
{
    return QByteArray("<METRIC Key=\"VG\" Value=\"") + value + "\"/>";
}

// Dir and Line are fixed to "/src" and "1", which elementsOfTwoFiles() relies on. The items come
// before the metrics in the parameters because most callers give no file metrics, although METRICS
// is written first.
QByteArray file(const char* name, const QByteArray& items, const QByteArray& metrics = QByteArray())
{
    return QByteArray("<FILE Name=\"") + name + "\" Dir=\"/src\" Line=\"1\"><METRICS>" + metrics + "</METRICS><ITEMS>"
        + items + "</ITEMS></FILE>";
}

// The element at a path of child indexes such as "0/1"; the root for "".
QMetElement* at(QMetTree& tree, const QString& path)
{
    QMetElement* e = tree.root;
    // Skipping empty parts is what makes "" take no step and stay at the root. An index past the
    // end turns `e` into null, and childAt() passes null on, so a wrong path ends as null rather
    // than out of range.
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        e = childAt(e, {part.toInt()});
    return e;
}

// NaN is unequal even to itself, so two NaNs are matched separately; this lets a row expect NaN
// for a metric that metricOf() does not find. Other values must be exactly equal, so expected
// values have to be computed with the same float rounding.
bool sameFloat(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. Each slot loads its own trees,
// so none depends on what another has left in memory.
class TestQMetElement : public QObject
{
    Q_OBJECT
private slots:
    void elementsOfTwoFiles();
    void membersAndClassesByName();
    void qualifiedName_data();
    void qualifiedName();
    void laterMetricOfAKeyWins();

    void statistics_data();
    void statistics();
    void statisticsClimbToTheRoot();
    void rootMetricsGoNowhere();
    void testingTimes();
    void stroudNumberWithoutTree();

    void completeClass_data();
    void completeClass();
    void onlyTheLastClassOfANameGetsOutsideMembers();
    void outsideMemberWithoutAClass();

private:
    // One temporary directory for all slots, deleted together with the test object. Writing a name
    // again truncates the old file, so the rows of a data-driven test can reuse one name.
    MetricFiles _files;
};

// Loads a C file and a C++ file into one tree and checks the fields of the root, a file, a class
// and a method.
void TestQMetElement::elementsOfTwoFiles()
{
    const QString a = _files.write(QStringLiteral("a.met"), file("a.c", unit("FUNCTION", "fa", 3, vg("1"))));
    const QString b = _files.write(
        QStringLiteral("b.met"),
        file("b.cpp", unit("CLASS", "K", 2, QByteArray(), QByteArray(), unit("METHOD", "m", 4, vg("2"), " Class=\"K\""))));
    // The order of the paths is the order of the root's children: a.c becomes child 0 and b.cpp
    // child 1.
    QMetTree tree(QStringList{a, b});
    QMetElement* root = tree.root;
    QCOMPARE(root->name, QStringLiteral("Root"));
    QCOMPARE(root->kind, QStringLiteral("ROOT"));
    QVERIFY(!root->parentElement);
    QVERIFY(root->fileName.isEmpty());
    QCOMPARE(root->childElements->size(), 2);
    QMetElement* fa = childAt(root, {0});
    QCOMPARE(fa->name, QStringLiteral("a.c"));
    QCOMPARE(fa->kind, QStringLiteral("FILE"));
    QCOMPARE(fa->dir, QStringLiteral("/src"));
    QCOMPARE(fa->line, QStringLiteral("1"));
    QCOMPARE(fa->parentElement, root);
    // Second file, its class K, the method m of that class.
    QMetElement* m = childAt(root, {1, 0, 0});
    QCOMPARE(m->name, QStringLiteral("m"));
    QCOMPARE(m->kind, QStringLiteral("METHOD"));
    QCOMPARE(m->line, QStringLiteral("4"));
    QCOMPARE(m->ownerClass, QStringLiteral("K"));
    // A unit's file name is the Name attribute of the enclosing FILE, not the name "b.met" of the
    // metric file on disk.
    QCOMPARE(m->fileName, QStringLiteral("b.cpp"));
    // The class carries neither a Class nor a Dir attribute, and both fields stay empty instead of
    // being taken over from the file above it.
    QVERIFY(childAt(root, {1, 0})->ownerClass.isEmpty());
    QVERIFY(childAt(root, {1, 0})->dir.isEmpty());
    QCOMPARE(metricOf(m, QStringLiteral("VG")), 2.0f);
    // A metric points back to the element that holds it.
    QCOMPARE(m->metrics.value(QStringLiteral("VG"))->element, m);
}

// Checks the two lookup maps of the root and the link from a class to the members defined outside
// it.
void TestQMetElement::membersAndClassesByName()
{
    const QString h = _files.write(QStringLiteral("task.h.met"),
                                   file("task.h", unit("CLASS", "Task", 3, QByteArray(), QByteArray(),
                                                       unit("METHOD", "inner", 5, vg("1"), " Class=\"Task\""))));
    // Three units side by side: a member that names its class, a function, and a method that names
    // none. Only the first can be linked to Task.
    const QString cpp = _files.write(QStringLiteral("task.cpp.met"),
                                     file("task.cpp", unit("METHOD", "run", 10, vg("2"), " Class=\"Task\"")
                                                          + unit("FUNCTION", "helper", 20, vg("1"))
                                                          + unit("METHOD", "plain", 30, vg("1"))));
    // The source file comes first on purpose: `run` is read before its class exists, so the link
    // must not depend on the loading order.
    QMetTree tree(QStringList{cpp, h});
    QMetElement* root = tree.root;
    QMetElement* run = childAt(root, {0, 0});
    QMetElement* task = childAt(root, {1, 0});
    QCOMPARE(root->classesByName.value(QStringLiteral("Task")), task);
    QCOMPARE(root->classesByName.size(), 1);
    // Only the member outside its class is filed; a member without "Class" is not either.
    QCOMPARE(root->methodsByClass.keys(), QStringList{QStringLiteral("Task")});
    // `inner` names Task too, but is missing here because it already sits inside the class
    // element.
    QCOMPARE(root->methodsByClass.value(QStringLiteral("Task")), QList<QMetElement*>{run});
    QCOMPARE(*task->externalMethods, QList<QMetElement*>{run});
    QVERIFY(run->externalMethods->isEmpty());
}

// The separator between class and member depends on the extension of the enclosing file: "." for
// the Java and Ada names below, "::" for the other ones, including a name without extension.
void TestQMetElement::qualifiedName_data()
{
    QTest::addColumn<QByteArray>("fileName");
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("expected");
    // The same member is used under several file names, so that only the extension can change the
    // result.
    const QByteArray run = unit("METHOD", "run", 4, QByteArray(), " Class=\"Task\"");
    QTest::newRow("C++ member") << QByteArray("task.cpp") << run << "Task::run";
    QTest::newRow("Java member") << QByteArray("Task.java") << run << "Task.run";
    QTest::newRow("Java, extension in lower case") << QByteArray("Task.Java") << run << "Task.run";
    QTest::newRow("Ada declaration file") << QByteArray("pkg.ads") << run << "Task.run";
    QTest::newRow("Ada body") << QByteArray("pkg.adb") << run << "Task.run";
    QTest::newRow("Ada") << QByteArray("pkg.ada") << run << "Task.run";
    QTest::newRow("no extension") << QByteArray("Makefile") << run << "Task::run";
    QTest::newRow("constructor") << QByteArray("t.cpp") << unit("CONSTRUCTOR", "Task", 4, QByteArray(), " Class=\"Task\"")
                                 << "Task::Task";
    QTest::newRow("destructor") << QByteArray("t.cpp") << unit("DESTRUCTOR", "~Task", 4, QByteArray(), " Class=\"Task\"")
                                << "Task::~Task";
    // The class name is put in front only when the Class attribute is present and not empty;
    // without it the result is the bare name, with no leading separator.
    QTest::newRow("member without Class") << QByteArray("task.cpp") << unit("METHOD", "run", 4, QByteArray()) << "run";
    QTest::newRow("empty Class") << QByteArray("task.cpp") << unit("METHOD", "run", 4, QByteArray(), " Class=\"\"") << "run";
    // The kind matters as well: a FUNCTION keeps its bare name even when it has a Class attribute.
    QTest::newRow("function with Class") << QByteArray("task.cpp")
                                         << unit("FUNCTION", "run", 4, QByteArray(), " Class=\"Task\"") << "run";
    QTest::newRow("class") << QByteArray("task.cpp") << unit("CLASS", "Task", 4, QByteArray()) << "Task";
}

// Puts the row's element into a FILE of the row's name and asks the unit, the file and the root
// for their qualified names.
void TestQMetElement::qualifiedName()
{
    QFETCH(QByteArray, fileName);
    QFETCH(QByteArray, element);
    QFETCH(QString, expected);
    // The metric file is called "q.met" for each row, so the extension can only come from the Name
    // attribute of the FILE element.
    QMetTree tree(_files.write(QStringLiteral("q.met"), file(fileName.constData(), element)));
    QCOMPARE(childAt(tree.root, {0, 0})->qualifiedName(), expected);
    // Files and the root have no class and return their plain names.
    QCOMPARE(childAt(tree.root, {0})->qualifiedName(), QString::fromUtf8(fileName));
    QCOMPARE(tree.root->qualifiedName(), QStringLiteral("Root"));
}

// Two METRIC elements with the same key in one function leave a single entry, holding the value
// read last.
void TestQMetElement::laterMetricOfAKeyWins()
{
    QMetTree tree(_files.write(QStringLiteral("dup.met"), file("d.c", unit("FUNCTION", "f", 2, vg("3") + vg("7")))));
    QMetElement* f = childAt(tree.root, {0, 0});
    QCOMPARE(f->metrics.size(), 1);
    QCOMPARE(metricOf(f, QStringLiteral("VG")), 7.0f);
    // The file's sum is 7 and not 10, so the replaced 3 does not reach the statistics of the
    // elements above either.
    QCOMPARE(metricOf(childAt(tree.root, {0}), QStringLiteral("VG_SUM")), 7.0f);
}

// Each row names an element by its path for at(), a derived key and its value. `count` is the
// number of values of the plain name gathered below that element, which is checked even where the
// derived metric itself is missing.
void TestQMetElement::statistics_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("key");
    QTest::addColumn<float>("expected");
    QTest::addColumn<int>("count");

    // Values 2 and 4: sum 6, mean 3, maximum 4. The deviation divides by the number of values: the
    // square root of ((3 - 2)² + (3 - 4)²) / 2 is 1.
    const QByteArray two = file("f.c", unit("FUNCTION", "a", 3, vg("2")) + unit("FUNCTION", "b", 9, vg("4")));
    QTest::newRow("two functions: sum") << two << "0" << "VG_SUM" << 6.0f << 2;
    QTest::newRow("two functions: mean") << two << "0" << "VG_MEAN" << 3.0f << 2;
    QTest::newRow("two functions: max") << two << "0" << "VG_MAX" << 4.0f << 2;
    QTest::newRow("two functions: std") << two << "0" << "VG_STD" << 1.0f << 2;
    QTest::newRow("two functions: root sum") << two << "" << "VG_SUM" << 6.0f << 2;
    QTest::newRow("two functions: root mean") << two << "" << "VG_MEAN" << 3.0f << 2;
    QTest::newRow("two functions: root max") << two << "" << "VG_MAX" << 4.0f << 2;
    // The root's only child is the file, which holds no VG itself, so the squares must be gathered
    // from the functions below it.
    QTest::newRow("two functions: root std through the file") << two << "" << "VG_STD" << 1.0f << 2;

    // Values 1 and 5 inside a class: mean 3 and deviation sqrt((4 + 4) / 2) = 2. The file above
    // has the same deviation, since it sees the same two values.
    const QByteArray klass = file("k.cpp", unit("CLASS", "K", 2, QByteArray(), QByteArray(),
                                                unit("METHOD", "m1", 3, vg("1"), " Class=\"K\"")
                                                    + unit("METHOD", "m2", 5, vg("5"), " Class=\"K\"")));
    QTest::newRow("class: sum") << klass << "0/0" << "VG_SUM" << 6.0f << 2;
    QTest::newRow("class: mean") << klass << "0/0" << "VG_MEAN" << 3.0f << 2;
    QTest::newRow("class: max") << klass << "0/0" << "VG_MAX" << 5.0f << 2;
    QTest::newRow("class: std") << klass << "0/0" << "VG_STD" << 2.0f << 2;
    QTest::newRow("class: file std through the class") << klass << "0" << "VG_STD" << 2.0f << 2;

    const QByteArray negative = file("n.c", unit("FUNCTION", "a", 3, vg("-3")) + unit("FUNCTION", "b", 9, vg("-1")));
    // The maximum starts at 0 and is only raised, so -3 and -1 leave it there; sum and mean keep
    // their sign.
    QTest::newRow("negative: max stays 0") << negative << "0" << "VG_MAX" << 0.0f << 2;
    QTest::newRow("negative: sum") << negative << "0" << "VG_SUM" << -4.0f << 2;
    QTest::newRow("negative: mean") << negative << "0" << "VG_MEAN" << -2.0f << 2;

    // A holder above other holders: sum, count, mean and squares all take every holder.
    const QByteArray nested = file("h.cpp", unit("CLASS", "K", 2, vg("10"), QByteArray(),
                                                 unit("METHOD", "m1", 3, vg("2"), " Class=\"K\"")
                                                     + unit("METHOD", "m2", 5, vg("4"), " Class=\"K\"")));
    // The class holds 10 itself and its methods 2 and 4, so the file sees three values with the
    // sum 16.
    const float mean = 16.0f / 3.0f;
    // The brackets follow the tree: the squares of the two methods are added together first, then
    // the class's own square. Float addition depends on its order, and sameFloat() accepts no
    // difference in the last bit.
    const float squares = (mean - 10.0f) * (mean - 10.0f) + ((mean - 2.0f) * (mean - 2.0f) + (mean - 4.0f) * (mean - 4.0f));
    QTest::newRow("nested holders: sum") << nested << "0" << "VG_SUM" << 16.0f << 3;
    QTest::newRow("nested holders: mean") << nested << "0" << "VG_MEAN" << mean << 3;
    QTest::newRow("nested holders: std") << nested << "0" << "VG_STD" << std::sqrt(squares / 3.0f) << 3;
    // The class's own 10 counts for the elements above it but not for the class: its sum is 2 + 4
    // = 6 over two values.
    QTest::newRow("nested holders: inner sum") << nested << "0/0" << "VG_SUM" << 6.0f << 2;

    // The function is given X_STD = 7, but no element holds X. The deviation is worked out again
    // from zero values, which replaces the 7 by 0 and must not divide by the zero count.
    const QByteArray ownStd = file("s.c", unit("FUNCTION", "f", 3, "<METRIC Key=\"X_STD\" Value=\"7\"/>"));
    QTest::newRow("own _STD without a mean: recomputed from nothing") << ownStd << "0/0" << "X_STD" << 0.0f << 0;

    // A file holding "VG_SUM" of its own: its children's values add to it, and its own
    // ancestors get no statistics of VG.
    const QByteArray ownSum = file("o.c", unit("FUNCTION", "f", 3, vg("3")), "<METRIC Key=\"VG_SUM\" Value=\"10\"/>");
    // The file starts from its own 10 and the function's 3 is added, which gives 13. The count of
    // 1 covers the function's value alone.
    QTest::newRow("own sum: children add to it") << ownSum << "0" << "VG_SUM" << 13.0f << 1;
    QTest::newRow("own sum: no mean") << ownSum << "0" << "VG_MEAN" << std::numeric_limits<float>::quiet_NaN() << 1;
    // The value is still counted at the root, although no VG_SUM is created there.
    QTest::newRow("own sum: nothing at the root") << ownSum << "" << "VG_SUM" << std::numeric_limits<float>::quiet_NaN()
                                                  << 1;
}

// Loads the row's document and compares one derived metric and the count behind it.
void TestQMetElement::statistics()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, element);
    QFETCH(QString, key);
    QFETCH(float, expected);
    QFETCH(int, count);
    QMetTree tree(_files.write(QStringLiteral("s.met"), xml));
    QMetElement* e = at(tree, element);
    // Stops the row on a path that leads nowhere, before `e` is used for the count below.
    QVERIFY(e);
    const float value = metricOf(e, key);
    QVERIFY2(sameFloat(value, expected), qPrintable(QStringLiteral("%1 is %2").arg(key).arg(double(value))));
    // Counts are kept under the plain name, so the suffix from the last underscore on is cut off:
    // "VG_SUM" becomes "VG".
    const QString name = key.left(key.lastIndexOf(QLatin1Char('_')));
    QCOMPARE(e->counterMap(name), count);
}

// Two values at the bottom of file, class K and class L must give the same sum and count at each
// of the four levels above them.
void TestQMetElement::statisticsClimbToTheRoot()
{
    const QByteArray deep = unit("CLASS", "K", 2, QByteArray(), QByteArray(),
                                 unit("CLASS", "L", 3, QByteArray(), QByteArray(),
                                      unit("METHOD", "m", 4, "<METRIC Key=\"Deep\" Value=\"5\"/>", " Class=\"L\"")
                                          + unit("METHOD", "n", 6, "<METRIC Key=\"Deep\" Value=\"1\"/>", " Class=\"L\"")));
    QMetTree tree(_files.write(QStringLiteral("deep.met"), file("d.cpp", deep)));
    // The lists are compared in order, so this one has to be sorted the way keys() returns the
    // names.
    const QStringList four{QStringLiteral("Deep_MAX"), QStringLiteral("Deep_MEAN"), QStringLiteral("Deep_STD"),
                           QStringLiteral("Deep_SUM")};
    // The class L also has the statistics of its children's statistics (Deep_SUM...).
    for (const QString& path : {QString(), QStringLiteral("0"), QStringLiteral("0/0"), QStringLiteral("0/0/0")}) {
        QMetElement* e = at(tree, path);
        QStringList keys;
        // Exactly one underscore keeps "Deep_SUM" and leaves out names derived twice, such as
        // "Deep_SUM_SUM".
        for (const QString& k : e->metrics.keys())
            if (k.startsWith(QLatin1String("Deep_")) && k.count(QLatin1Char('_')) == 1)
                keys << k;
        QCOMPARE(keys, four);
        QCOMPARE(metricOf(e, QStringLiteral("Deep_SUM")), 6.0f);
        QCOMPARE(e->counterMap(QStringLiteral("Deep")), 2);
        QCOMPARE(e->metrics.value(QStringLiteral("Deep_SUM"))->description, QStringLiteral("Sum of Deep"));
        QCOMPARE(e->metrics.value(QStringLiteral("Deep_MEAN"))->description, QStringLiteral("Mean of Deep"));
        QCOMPARE(e->metrics.value(QStringLiteral("Deep_MAX"))->description, QStringLiteral("Max of Deep"));
        QCOMPARE(e->metrics.value(QStringLiteral("Deep_STD"))->description,
                 QStringLiteral("Standard deviation of Deep"));
        QCOMPARE(e->metrics.value(QStringLiteral("Deep_SUM"))->element, e);
        // A computed metric has no XML element behind it, so its DOM node is null.
        QVERIFY(e->metrics.value(QStringLiteral("Deep_SUM"))->domElement.isNull());
    }
    // Values travel upwards only: the method that holds Deep gets no statistics of its own.
    QVERIFY(childAt(tree.root, {0, 0, 0, 0})->metrics.keys() == QStringList{QStringLiteral("Deep")});
}

// Metrics held by the root have no ancestor to add to, so no A_SUM or other derived key may
// appear.
void TestQMetElement::rootMetricsGoNowhere()
{
    // A loaded file whose document element is "METRICS": the root reads it as its own metrics.
    QMetTree tree(_files.write(QStringLiteral("root.met"), "<METRICS><METRIC Key=\"A\" Value=\"1\"/></METRICS>"));
    QCOMPARE(tree.root->metrics.keys(), QStringList{QStringLiteral("A")});
    QCOMPARE(tree.root->childElements->size(), 1);
    // The same document element is also an ordinary child of the root, but that child holds no
    // metrics of its own.
    QCOMPARE(childAt(tree.root, {0})->kind, QStringLiteral("METRICS"));
    QVERIFY(childAt(tree.root, {0})->metrics.isEmpty());
}

// Testing time is effort divided by the Stroud number and exists only once a QStroudNumber has
// been set on the tree.
void TestQMetElement::testingTimes()
{
    const QString path = _files.write(
        QStringLiteral("t.met"),
        file("t.c", unit("FUNCTION", "f", 2, "<METRIC Key=\"Effort\" Value=\"99\"/>"), "<METRIC Key=\"Effort\" Value=\"180\"/>"));
    const QString other = _files.write(QStringLiteral("u.met"), file("u.c", unit("FUNCTION", "g", 2, vg("1"))));
    QMetTree tree(QStringList{path, other});
    QMetElement* t = childAt(tree.root, {0});
    // Loading alone creates no testing time; the constructor in the next statement does.
    QVERIFY(!t->metrics.contains(QStringLiteral("TestingTime")));
    QStroudNumber stroud(&tree, 18.0f);
    // 180 / 18 = 10.
    QCOMPARE(metricOf(t, QStringLiteral("TestingTime")), 10.0f);
    QCOMPARE(t->metrics.value(QStringLiteral("TestingTime"))->description, QStringLiteral("Testing Time"));
    // Two elements stay without a testing time: a file that has no Effort, and the function, which
    // has an Effort of 99 but is not a file.
    QVERIFY(!childAt(tree.root, {1})->metrics.contains(QStringLiteral("TestingTime")));
    QVERIFY(!childAt(tree.root, {0, 0})->metrics.contains(QStringLiteral("TestingTime")));
    // The root's "Effort_SUM" holds the file's and the function's efforts.
    QCOMPARE(metricOf(tree.root, QStringLiteral("Effort_SUM")), 279.0f);
    // The sum is derived from the summed efforts of files and functions, 279 / 18 = 15.5, and not
    // from the files' testing times, which would give 10.
    QCOMPARE(metricOf(tree.root, QStringLiteral("TestingTime_SUM")), 279.0f / 18.0f);
    QCOMPARE(tree.root->metrics.value(QStringLiteral("TestingTime_SUM"))->description,
             QStringLiteral("Sum of Testing Time"));
    // Nothing can be divided by 0, so the earlier testing time stays as it was.
    stroud.setValue(0.0f);
    QCOMPARE(metricOf(t, QStringLiteral("TestingTime")), 10.0f);
    stroud.setValue(9.0f);
    QCOMPARE(stroud.value, 9.0f);
    // With 9 the times are computed anew from the efforts: 180 / 9 = 20 for the file and 279 / 9 =
    // 31 at the root.
    QCOMPARE(metricOf(t, QStringLiteral("TestingTime")), 20.0f);
    QCOMPARE(metricOf(tree.root, QStringLiteral("TestingTime_SUM")), 31.0f);

    // Created at 0 by a first Stroud number of 0.
    QMetTree fresh(path);
    // This needs a tree of its own, since `tree` already has testing times and would keep them.
    QStroudNumber zero(&fresh, 0.0f);
    QCOMPARE(metricOf(childAt(fresh.root, {0}), QStringLiteral("TestingTime")), 0.0f);
}

// A default Stroud number is 18 and has no tree; setting it must store the value without touching
// the null tree.
void TestQMetElement::stroudNumberWithoutTree()
{
    QStroudNumber stroud;
    QCOMPARE(stroud.value, 18.0f);
    QVERIFY(!stroud.tree);
    stroud.setValue(12.0f);
    QCOMPARE(stroud.value, 12.0f);
}

// Each row gives two files, a key and its value for the class in the first file. Keys that end in
// "2" are complete-class statistics, which also take in members outside the class; the others are
// its ordinary statistics.
void TestQMetElement::completeClass_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("key");
    QTest::addColumn<float>("expected");

    // The class has a 2 inside and, from the file below, a 4 outside. Its ordinary sum and maximum
    // stay 2, while the complete ones give sum 6, maximum 4, mean 3 and deviation 1.
    const QByteArray task = file("task.h", unit("CLASS", "Task", 3, QByteArray(), QByteArray(),
                                                unit("METHOD", "inner", 5, vg("2"), " Class=\"Task\"")));
    const QByteArray outside = file("task.cpp", unit("METHOD", "run", 10, vg("4"), " Class=\"Task\""));
    QTest::newRow("own sum") << task << outside << "VG_SUM" << 2.0f;
    QTest::newRow("own max") << task << outside << "VG_MAX" << 2.0f;
    QTest::newRow("complete sum") << task << outside << "VG_SUM2" << 6.0f;
    QTest::newRow("complete max") << task << outside << "VG_MAX2" << 4.0f;
    QTest::newRow("complete mean") << task << outside << "VG_MEAN2" << 3.0f;
    QTest::newRow("complete std") << task << outside << "VG_STD2" << 1.0f;

    // With 2 and 6 both inside, the complete statistics cover just these two: sum 8, mean 4,
    // deviation 2.
    const QByteArray inside = file("all.h", unit("CLASS", "Task", 3, QByteArray(), QByteArray(),
                                                 unit("METHOD", "a", 5, vg("2"), " Class=\"Task\"")
                                                     + unit("METHOD", "b", 7, vg("6"), " Class=\"Task\"")));
    // Fills the second column with a file that has no units.
    const QByteArray nothing = file("none.c", QByteArray());
    QTest::newRow("all inside: sum") << inside << nothing << "VG_SUM2" << 8.0f;
    QTest::newRow("all inside: max") << inside << nothing << "VG_MAX2" << 6.0f;
    QTest::newRow("all inside: mean") << inside << nothing << "VG_MEAN2" << 4.0f;
    QTest::newRow("all inside: std") << inside << nothing << "VG_STD2" << 2.0f;

    // An outside member that does not hold the name is not one of its values.
    const QByteArray statementsOnly =
        file("task.cpp", unit("METHOD", "run", 10, "<METRIC Key=\"Statements\" Value=\"3\"/>", " Class=\"Task\""));
    // The mean divides by the two members that hold VG, 8 / 2 = 4; counting the outside member too
    // would give 8 / 3.
    QTest::newRow("outside member without VG: mean") << inside << statementsOnly << "VG_MEAN2" << 4.0f;
    QTest::newRow("outside member without VG: std") << inside << statementsOnly << "VG_STD2" << 2.0f;
    // A name held by an outside member alone is still enough to create complete-class statistics
    // for it.
    QTest::newRow("its own name") << inside << statementsOnly << "Statements_SUM2" << 3.0f;

    // The keys of a nested class, its statistics among them, give complete-class names; no
    // element holds "VG_SUM" below them, so their sums stay 0. The plain name has no entry, as
    // no direct child holds it.
    const QByteArray nested = file("n.h", unit("CLASS", "Task", 3, QByteArray(), QByteArray(),
                                               unit("CLASS", "Part", 4, QByteArray(), QByteArray(),
                                                    unit("METHOD", "p", 5, vg("3"), " Class=\"Part\""))));
    const float none = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("nested: derived name") << nested << nothing << "VG_SUM_SUM2" << 0.0f;
    QTest::newRow("nested: derived max") << nested << nothing << "VG_MAX_MAX2" << 0.0f;
    QTest::newRow("nested: no plain name") << nested << nothing << "VG_SUM2" << none;
    // The ordinary sum does reach through the nested class, unlike the complete one in the row
    // above.
    QTest::newRow("nested: the class's own statistics") << nested << nothing << "VG_SUM" << 3.0f;
}

// Reads one complete or ordinary statistic of the row's class and, for complete ones, checks the
// descriptions as well.
void TestQMetElement::completeClass()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, source);
    QFETCH(QString, key);
    QFETCH(float, expected);
    // The header has to be the first path, because the class is looked up as the first unit of the
    // first file.
    QMetTree tree(QStringList{_files.write(QStringLiteral("h.met"), header), _files.write(QStringLiteral("c.met"), source)});
    QMetElement* klass = childAt(tree.root, {0, 0});
    QCOMPARE(klass->kind, QStringLiteral("CLASS"));
    // The last character chooses between the two maps: "VG_SUM2" is read from classMetrics,
    // "VG_SUM" from metrics.
    const bool complete = key.endsWith(QLatin1Char('2'));
    const float value = metricOf(klass, key, complete);
    QVERIFY2(sameFloat(value, expected), qPrintable(QStringLiteral("%1 is %2").arg(key).arg(double(value))));
    // A row that expects NaN has no record in the map, so there is no description to read.
    if (complete && !std::isnan(value)) {
        // Cutting at the last underscore keeps names that contain one: "VG_SUM_SUM2" belongs to
        // "VG_SUM".
        const QString name = key.left(key.lastIndexOf(QLatin1Char('_')));
        QCOMPARE(klass->classMetrics.value(name + QStringLiteral("_SUM2"))->description,
                 QStringLiteral("Sum of %1 for complete Class").arg(name));
        QCOMPARE(klass->classMetrics.value(name + QStringLiteral("_STD2"))->description,
                 QStringLiteral("Standard deviation of %1 for complete Class").arg(name));
    }
    // Only classes have complete-class statistics.
    QVERIFY(childAt(tree.root, {0})->classMetrics.isEmpty());
    QVERIFY(tree.root->classMetrics.isEmpty());
}

// Two headers declare a class Task, and a third file holds a member that names it.
void TestQMetElement::onlyTheLastClassOfANameGetsOutsideMembers()
{
    const QByteArray one = file("one.h", unit("CLASS", "Task", 3, QByteArray(), QByteArray(),
                                              unit("METHOD", "a", 5, vg("2"), " Class=\"Task\"")));
    const QByteArray two = file("two.h", unit("CLASS", "Task", 3, QByteArray()));
    const QByteArray outside = file("task.cpp", unit("METHOD", "run", 10, vg("4"), " Class=\"Task\""));
    // The order of the paths decides which class is the last: two.h is loaded after one.h and
    // takes over the name.
    QMetTree tree(QStringList{_files.write(QStringLiteral("1.met"), one), _files.write(QStringLiteral("2.met"), two),
                              _files.write(QStringLiteral("3.met"), outside)});
    QMetElement* first = childAt(tree.root, {0, 0});
    QMetElement* last = childAt(tree.root, {1, 0});
    QCOMPARE(tree.root->classesByName.value(QStringLiteral("Task")), last);
    QVERIFY(first->externalMethods->isEmpty());
    QCOMPARE(last->externalMethods->size(), 1);
    // The first class keeps its inside member's 2. The last has no members inside, so its 4 comes
    // from `run` alone.
    QCOMPARE(metricOf(first, QStringLiteral("VG_SUM2"), true), 2.0f);
    QCOMPARE(metricOf(last, QStringLiteral("VG_SUM2"), true), 4.0f);
    // A class with neither children nor outside members would have none; this one has an
    // outside member.
    QMetTree alone(_files.write(QStringLiteral("4.met"), two));
    QVERIFY(childAt(alone.root, {0, 0})->classMetrics.isEmpty());
}

// A member may name a class that appears nowhere. It stays filed under that name, and its value
// still climbs to the file and the root, since that follows its place in the tree.
void TestQMetElement::outsideMemberWithoutAClass()
{
    QMetTree tree(_files.write(QStringLiteral("o.met"), file("o.cpp", unit("METHOD", "run", 10, vg("4"), " Class=\"Gone\""))));
    QCOMPARE(tree.root->methodsByClass.value(QStringLiteral("Gone")).size(), 1);
    QCOMPARE(metricOf(childAt(tree.root, {0}), QStringLiteral("VG_SUM")), 4.0f);
    QCOMPARE(metricOf(tree.root, QStringLiteral("VG_SUM")), 4.0f);
}

// Runs the slots in an application without a GUI. The .moc file has to be included below because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestQMetElement)
#include "tst_qmetelement.moc"
