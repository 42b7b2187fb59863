// The metric queries: file and unit values by bare, case-insensitive file names and by unit
// lines, their padded texts, and the complete-class sums of class lines.

#include "metricfiles.h"
#include "qmetquery.h"
#include "qmettree.h"
#include "qstroudnumber.h"

#include <QtTest>

#include <memory>

namespace {

// Loads four small metric files into one QMetQuery and checks the texts that its lookups return.
// initTestCase() builds the query before the other slots run, and these only read it; tests that
// need other files build a query of their own. The named getters return texts padded on the left
// to ten characters, while fileMetric() and itemMetric() return them unpadded, and "-" stands for
// a metric that is not found.
QByteArray metricXml(const QByteArray& key, const QByteArray& value)
{
    return "<METRIC Key=\"" + key + "\" Value=\"" + value + "\"/>";
}

} // namespace

class TestQMetQuery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void fileValues_data();
    void fileValues();
    void itemValues_data();
    void itemValues();
    void findLineDepthFirst();
    void bareCaseInsensitiveNames();
    void lastOfTwoFilesOfAName();
    void stroudNumberOfTheQuery();

private:
    // Declared before `_query`, so the directory is removed only after the query has been
    // destroyed.
    MetricFiles _files;
    // A pointer, because the query can only be built once the files have been written.
    std::unique_ptr<QMetQuery> _query;
};

void TestQMetQuery::initTestCase()
{
    // calc.c: file metrics, a function at 5 and a class at 10 holding a method at 40; the
    // class's complete-class sums take the outside method of other.cpp.
    const QByteArray calc =
        "<FILE Name=\"calc.c\" Dir=\"/src\" Line=\"1\"><METRICS>" + metricXml("Src1", "120") + metricXml("Src2", "30")
        + metricXml("N1_N2", "169") + metricXml("Difficulty", "39.24") + metricXml("Effort", "1234567")
        + metricXml("Half", "0.5") + metricXml("Third", "0.3333333") + metricXml("Million", "1000000")
        + "</METRICS><ITEMS>"
          "<FUNCTION Name=\"calc_add\" Line=\"5\"><METRICS>"
        + metricXml("VG", "3") + metricXml("Statements", "5") + metricXml("NestedLevel", "1")
        + metricXml("EXTCOMPCALL", "2") + metricXml("EXTVARUSE", "0")
        + "</METRICS></FUNCTION>"
          "<CLASS Name=\"Acc\" Line=\"10\"><METRICS>"
        + metricXml("EXTVARUSE", "7") + metricXml("VG", "100")
        + "</METRICS><ITEMS><METHOD Name=\"get\" Line=\"40\" Class=\"Acc\"><METRICS>" + metricXml("VG", "2")
        + metricXml("Statements", "4") + metricXml("NestedLevel", "2")
        + "</METRICS></METHOD>"
          "<FUNCTION Name=\"twin\" Line=\"5\"><METRICS>"
        + metricXml("VG", "99") + "</METRICS></FUNCTION></ITEMS></CLASS>"
          "<CLASS Name=\"Empty\" Line=\"60\"/>"
          "</ITEMS></FILE>";
    // 999999 is the largest whole number that six significant digits show without an exponent. Its
    // method names class Acc of calc.c and so adds to the complete-class sums there.
    const QByteArray other = "<FILE Name=\"other.cpp\" Dir=\"/src\" Line=\"1\"><METRICS>" + metricXml("Src1", "999999")
        + metricXml("Src2", "999999") + "</METRICS><ITEMS><METHOD Name=\"put\" Line=\"3\" Class=\"Acc\"><METRICS>"
        + metricXml("VG", "4") + metricXml("Statements", "6") + metricXml("NestedLevel", "3")
        + "</METRICS></METHOD></ITEMS></FILE>";
    // One value is written in exponent form and one with decimals, to see how the source line
    // count treats them.
    const QByteArray bare = "<FILE Name=\"bare.c\" Line=\"1\"><METRICS>" + metricXml("Src1", "1e+06")
        + metricXml("Src2", "2.5") + "</METRICS></FILE>";
    // The order matters: tests reach calc.c as child 0 of the root.
    _query = std::make_unique<QMetQuery>(
        QStringList{_files.write(QStringLiteral("calc.met"), calc), _files.write(QStringLiteral("other.met"), other),
                    _files.write(QStringLiteral("bare.met"), bare),
                    _files.write(QStringLiteral("nothing.met"), "<FILE Name=\"nothing.c\" Line=\"1\"/>")});
}

// Each row names a getter, a file and the exact padded text.
void TestQMetQuery::fileValues_data()
{
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    // The sum of Src1 and Src2: 120 + 30 = 150.
    QTest::newRow("source lines") << "lines" << "calc.c" << "       150";
    QTest::newRow("size") << "size" << "calc.c" << "       169";
    QTest::newRow("difficulty") << "difficulty" << "calc.c" << "     39.24";
    // calc_add has 5 statements and `get` has 4. The 6 of `put` stay out, since that method is in
    // other.cpp.
    QTest::newRow("statements over the units") << "statements" << "calc.c" << "         9";
    // All units of the file count, at any depth and including the class's own value: 3 + 100 + 2 +
    // 99 = 204.
    QTest::newRow("V(g) over the units") << "vg" << "calc.c" << "       204";
    QTest::newRow("no metrics: size") << "size" << "nothing.c" << "         -";
    // Missing source line metrics count as 0, so this getter gives a number where the size above
    // gives "-".
    QTest::newRow("no metrics: source lines") << "lines" << "nothing.c" << "         0";
    QTest::newRow("no such file") << "vg" << "missing.c" << "         -";
    // The sum has seven digits and is still written in full, unlike a single metric value of that
    // size.
    QTest::newRow("six digits each") << "lines" << "other.cpp" << "   1999998";
    // Neither "1e+06" nor "2.5" is a plain whole number, so each adds 0.
    QTest::newRow("exponent form and decimals count as 0") << "lines" << "bare.c" << "         0";
}

// Calls the getter that the row names; any name not tested for goes to getVgSumValue().
void TestQMetQuery::fileValues()
{
    QFETCH(QString, getter);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QString value;
    if (getter == QLatin1String("lines"))
        value = _query->getSourceLinesValue(file);
    else if (getter == QLatin1String("size"))
        value = _query->getSizeValue(file);
    else if (getter == QLatin1String("difficulty"))
        value = _query->getDifficultyValue(file);
    else if (getter == QLatin1String("statements"))
        value = _query->getTotalStatementsValue(file);
    else
        value = _query->getVgSumValue(file);
    QCOMPARE(value, expected);
}

// Each row asks calc.c for one key at one line. The line decides which unit answers, and the kind
// of unit decides whether its own value or a complete-class sum is shown.
void TestQMetQuery::itemValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("V(g) of a function") << "VG" << 5 << "         3";
    QTest::newRow("statements of a function") << "Statements" << 5 << "         5";
    QTest::newRow("nesting of a function") << "NestedLevel" << 5 << "         1";
    QTest::newRow("external calls of a function") << "EXTCOMPCALL" << 5 << "         2";
    QTest::newRow("external variables of a function") << "EXTVARUSE" << 5 << "         0";
    QTest::newRow("V(g) of a method in a class") << "VG" << 40 << "         2";
    QTest::newRow("no external calls given") << "EXTCOMPCALL" << 40 << "         -";
    // A class line: complete-class sums of V(g), statements and nesting, own values otherwise.
    QTest::newRow("V(g) of a class") << "VG" << 10 << "       105";
    // `get` adds 4 and `put`, outside the class, 6. V(g) above is made in the same way, 2 + 99 + 4
    // = 105, without the class's own 100.
    QTest::newRow("statements of a class") << "Statements" << 10 << "        10";
    // Nesting levels are added up too, 2 + 3, and not reduced to the deepest.
    QTest::newRow("nesting of a class") << "NestedLevel" << 10 << "         5";
    // External variables are read from the class itself.
    QTest::newRow("own external variables of a class") << "EXTVARUSE" << 10 << "         7";
    QTest::newRow("class without members") << "VG" << 60 << "         -";
    QTest::newRow("a line no element has") << "VG" << 41 << "         -";
    QTest::newRow("the file's own line is no unit") << "VG" << 1 << "         -";
}

void TestQMetQuery::itemValues()
{
    QFETCH(QString, key);
    QFETCH(int, line);
    QFETCH(QString, expected);
    const QString file = QStringLiteral("calc.c");
    QString value;
    if (key == QLatin1String("VG"))
        value = _query->getVgValue(file, line);
    else if (key == QLatin1String("Statements"))
        value = _query->getStatementsValue(file, line);
    else if (key == QLatin1String("NestedLevel"))
        value = _query->getNestedValue(file, line);
    else if (key == QLatin1String("EXTCOMPCALL"))
        value = _query->getExtCompCallValue(file, line);
    else
        value = _query->getExtVarUseValue(file, line);
    QCOMPARE(value, expected);
}

// findLine() searches below the element it is given and returns the first match, going down into a
// unit before moving on to the next one.
void TestQMetQuery::findLineDepthFirst()
{
    QMetElement* file = childAt(_query->tree->root, {0});
    // calc_add at 5 comes before the class's twin at 5; the class's method is found below it.
    QCOMPARE(_query->findLine(file, 5)->name, QStringLiteral("calc_add"));
    // Started at the class, the search cannot see calc_add and finds `twin`.
    QCOMPARE(_query->findLine(childAt(file, {1}), 5)->name, QStringLiteral("twin"));
    QCOMPARE(_query->findLine(file, 40)->name, QStringLiteral("get"));
    QVERIFY(!_query->findLine(file, 41));
    // A null start element gives null.
    QVERIFY(!_query->findLine(nullptr, 5));
    // The texts are compared: "012" or " 12" never match 12.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("l.met")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<FILE Name=\"l.c\"><ITEMS><FUNCTION Name=\"a\" Line=\"012\"/><FUNCTION Name=\"b\" Line=\" 12\"/>"
            "<FUNCTION Name=\"c\" Line=\"12\"/></ITEMS></FILE>");
    // Closing writes out what is still buffered; the query would otherwise read an incomplete
    // file.
    f.close();
    QMetQuery lines(f.fileName());
    QCOMPARE(lines.findLine(childAt(lines.tree->root, {0}), 12)->name, QStringLiteral("c"));
    // The unit exists but has no VG, and itemMetric() returns the "-" without padding.
    QCOMPARE(lines.itemMetric(QStringLiteral("l.c"), 12, QStringLiteral("VG")), QStringLiteral("-"));
}

// Files are found by their name alone, without directories and regardless of case, while metric
// keys must match exactly.
void TestQMetQuery::bareCaseInsensitiveNames()
{
    QCOMPARE(_query->getVgSumValue(QStringLiteral("src/CALC.C")), QStringLiteral("       204"));
    QCOMPARE(_query->getVgValue(QStringLiteral("/elsewhere/Calc.c"), 5), QStringLiteral("         3"));
    QCOMPARE(_query->fileMetric(QStringLiteral("calc.c"), QStringLiteral("Half")), QStringLiteral("0.5"));
    // Nothing follows the last slash, so there is no file name to look for.
    QCOMPARE(_query->getDifficultyValue(QStringLiteral("calc.c/")), QStringLiteral("         -"));
    // Keys are exact.
    QCOMPARE(_query->fileMetric(QStringLiteral("calc.c"), QStringLiteral("src1")), QStringLiteral("-"));
    // Value texts: six significant digits, exponent form from a million on, never cut.
    QCOMPARE(_query->fileMetric(QStringLiteral("calc.c"), QStringLiteral("Third")), QStringLiteral("0.333333"));
    // 1234567 is rounded to six digits and takes eleven characters, one more than the padded
    // width.
    QCOMPARE(_query->fileMetric(QStringLiteral("calc.c"), QStringLiteral("Effort")), QStringLiteral("1.23457e+06"));
    QCOMPARE(_query->fileMetric(QStringLiteral("calc.c"), QStringLiteral("Million")), QStringLiteral("1e+06"));
}

// Two files whose names differ only in case share one entry, and the one loaded later answers.
void TestQMetQuery::lastOfTwoFilesOfAName()
{
    QTemporaryDir dir;
    QStringList paths;
    for (const char* v : {"1", "2"}) {
        QFile f(dir.filePath(QStringLiteral("p%1.met").arg(QLatin1String(v))));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first round writes "parser.C" with the value 1, the second "Parser.c" with 2.
        f.write(QByteArray("<FILE Name=\"") + (v[0] == '1' ? "parser.C" : "Parser.c") + "\"><METRICS>"
                + metricXml("N1_N2", v) + "</METRICS></FILE>");
        paths << f.fileName();
    }
    QMetQuery query(paths);
    QCOMPARE(query.getSizeValue(QStringLiteral("src/Parser.c")), QStringLiteral("         2"));
}

// The query makes its own Stroud number, 18 by default, on the tree it has loaded.
void TestQMetQuery::stroudNumberOfTheQuery()
{
    QCOMPARE(_query->stroud->value, 18.0f);
    QCOMPARE(_query->stroud->tree, _query->tree);
    QMetElement* file = childAt(_query->tree->root, {0});
    // The testing time is there without any further call, so building the query has already
    // computed it from the file's Effort.
    QCOMPARE(file->metrics.value(QStringLiteral("TestingTime"))->value, 1234567.0f / 18.0f);
}

// The included .moc file below holds the meta-object code of the test class defined here.
QTEST_GUILESS_MAIN(TestQMetQuery)
#include "tst_qmetquery.moc"
