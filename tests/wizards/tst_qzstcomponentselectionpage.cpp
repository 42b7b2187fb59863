// The component selection page over metric files that the installation's Metrics.pl computed for
// the examples' sources: the columns by language and metrics, the cells, the sorting, the
// selection tools, the list on show, the clicks, and the metrics graph round trip.

#include "modalanswer.h"
#include "qmetquery.h"
#include "qzprocess.h"
#include "qzstaclasstag.h"
#include "qzstafunctiontag.h"
#include "qzstamethodtag.h"
#include "qzstapackagetag.h"
#include "qzstcheckchildtestedtagitem.h"
#include "qzstcomponentselectionpage.h"
#include "qzstdata.h"
#include "qzstfile.h"
#include "qzstgraphicaltagcontainer.h"
#include "qzstgraphicaltagitem.h"
#include "qzstgraphicaltagselectiondlg.h"
#include "qzstgraphicaltagselector.h"
#include "qzstgraphicaltagview.h"
#include "qzstmetricmng.h"
#include "qzstoutputwidget.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzsttestedtagitem.h"
#include "qzsttestnode.h"
#include "screenshot.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Nine blanks and a hyphen make ten characters, the same width as a right-aligned number. The
// hyphen has a lower character code than the digits, so in a descending text sort these cells end
// up below the numbers.
const QString Dash = QStringLiteral("         -");

// Functions with V(g) 1, 4 and 11, so that a text sort of the cells would show a wrong order if
// they were not right-aligned.
const char* const kBranches = "int straight(int a)\n"
                              "{\n"
                              "    return a + 1;\n"
                              "}\n"
                              "\n"
                              "int few(int a)\n"
                              "{\n"
                              "    if (a > 1 && a < 9)\n"
                              "        return 1;\n"
                              "    return a ? 2 : 3;\n"
                              "}\n"
                              "\n"
                              "int many(int a)\n"
                              "{\n"
                              "    int r = 0;\n"
                              "    if (a == 1) r = 1;\n"
                              "    if (a == 2) r = 2;\n"
                              "    if (a == 3) r = 3;\n"
                              "    if (a == 4) r = 4;\n"
                              "    if (a == 5) r = 5;\n"
                              "    if (a == 6) r = 6;\n"
                              "    if (a == 7) r = 7;\n"
                              "    if (a == 8) r = 8;\n"
                              "    if (a == 9) r = 9;\n"
                              "    if (a == 10) r = 10;\n"
                              "    return r;\n"
                              "}\n";

// Reads the header texts from left to right, so a single comparison with a list checks the number,
// the order and the wording of the columns.
QStringList headers(QTreeWidget* view)
{
    QStringList out;
    for (int c = 0; c < view->columnCount(); ++c)
        out << view->headerItem()->text(c);
    return out;
}

// Goes through the top-level rows in the order the view holds them now, so after a sort the result
// shows the sorted order. Child rows such as methods are not included.
QStringList column(QTreeWidget* view, int c)
{
    QStringList out;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        out << view->topLevelItem(i)->text(c);
    return out;
}

// Reduces the rows to the text of column 0, so that a failed comparison prints readable names
// instead of pointers.
QStringList names(const QList<QZStCheckTestedTagItem*>& rows)
{
    QStringList out;
    for (QZStCheckTestedTagItem* r : rows)
        out << r->text(0);
    return out;
}

// The line of the first source line matching the pattern (1-based), 0 when none does.
int lineOf(const QString& path, const QString& pattern)
{
    QFile f(path);
    // A file that cannot be opened gives 0, the same answer as a pattern that matches nowhere.
    // Real line numbers start at 1, so 0 can stand for both.
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression re(pattern);
    int n = 0;
    while (!f.atEnd()) {
        ++n;
        // Each line is matched on its own, so ^ in a pattern means the start of that source line
        // and a pattern cannot span two lines.
        if (re.match(QString::fromUtf8(f.readLine())).hasMatch())
            return n;
    }
    return 0;
}

// Ticks a row the way a user does, with a mouse click on its check box, so that the view's own
// mouse handling and the page's relay both run. The row needs a laid-out position, so the page
// must be on screen first.
void clickCheck(QTreeWidget* view, QTreeWidgetItem* row)
{
    const QRect r = view->visualItemRect(row);
    // The check indicator sits at the left of column 0, after the indentation.
    QStyleOptionViewItem option;
    // Takes over the palette, font and state of the view, since the style works out the position
    // of the check box from this option.
    option.initFrom(view);
    option.rect = r;
    // Without this feature flag the style assumes an item without a check box and gives no usable
    // rectangle for it.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the tree widget around it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
}

} // namespace

// The test functions share the project, the metric files and the unit tags made once in
// initTestCase(), and each builds its own page over them. A test that needs to alter a metric file
// must work on a copy, because later tests read the same ones.
class TestQZStComponentSelectionPage : public StandInProjectTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void columnsByLanguageAndMetrics_data();
    void columnsByLanguageAndMetrics();
    void metricsSwitchedLater();
    void fileCellsFromRealMetrics();
    void unitCellsFromRealMetrics_data();
    void unitCellsFromRealMetrics();
    void missingOrForeignMetricFiles_data();
    void missingOrForeignMetricFiles();
    void queryKeptWhileFilling();
    void sortedDescending();
    void unitNamesReadWhole();
    void listOnShowAndButton_data();
    void listOnShowAndButton();
    void emptyViewWarns();
    void selectAllAndClearWithCoupling();
    void getItemsInTreeOrder();
    void clicksAndSpaceRelay();
    void metricsDiagramRoundTrip();
    void metricsDiagramWithoutMetrics();
    void difficultyReachesTheGraph();
    void screenshots();

private:
    QZStFile* file(const QString& key);
    // Turns a key such as src/calc.c into the full path inside the project directory. The tags,
    // the project files and the metric queries use that full path.
    QString source(const QString& key) const { return _projectDir + QLatin1Char('/') + key; }
    // An unknown key gives an empty list, which the page fills in as dashes, not as an error.
    QStringList metricFiles(const QString& key) const { return _metricFiles.value(key); }
    // A unit page of the language with one row per tag, metric cells filled.
    void fillUnits(QZStComponentSelectionPage& page, const QList<QZStTestedTag*>& tags, bool on = false);
    // Adds one row to the file list, named after the file and with its metric cells filled; the
    // last argument is the initial tick.
    QZStCheckTestedTagItem* fileRow(QZStComponentSelectionPage& page, const QString& key, bool on = false);

    // The node handed to the metric manager as its context.
    QZStTestNode* _context = nullptr;
    // Metric files by source key relative to the project, such as src/calc.c. Filled once from the
    // manager's result.
    QMap<QString, QStringList> _metricFiles;
    // Unit tags by short name: functions, one class with its two methods, and one package. The
    // names must stay unique across all sources, since a second insert under the same name would
    // replace the first.
    QHash<QString, QZStTestedTag*> _units;
};

// Prepares in order what all tests read: the project, the copied sources, their metric files, and
// then the unit tags. The sources must be complete before the metrics are computed, because units
// are later looked up by line number.
void TestQZStComponentSelectionPage::initTestCase()
{
    openProject(QStringLiteral("project"));
    // The metric computation works in the current directory: one of this run's own, so that two
    // runs of the binary at the same time do not share it.
    const QString work = _dir->filePath(QStringLiteral("work"));
    // The directory must exist before the next line, since QDir::setCurrent() does not create it.
    QVERIFY(QDir().mkpath(work));
    QDir::setCurrent(work);
    _project->rootFolder()->setAutomaticFileInformation(false);
    _context = new QZStTestNode(QStringLiteral("Context"), _project);
    QVERIFY(QDir().mkpath(_projectDir + QStringLiteral("/src")));
    const QString examples = QStringLiteral(GRAVIK_SOURCE_DIR_SUPPORT "/examples/");
    const QStringList copies{QStringLiteral("calc/src/calc.c"), QStringLiteral("calc/src/calc.h"),
                             QStringLiteral("calc/src/test_calc.c"), QStringLiteral("objects/src/counter.h"),
                             QStringLiteral("objects/src/counter.cpp"), QStringLiteral("ada/src/account.adb"),
                             QStringLiteral("ada/src/account.ads")};
    QStringList keys;
    for (const QString& c : copies) {
        const QString key = QStringLiteral("src/") + QFileInfo(c).fileName();
        // QFile::copy() does not overwrite and returns false when the target exists, so a source
        // left in place or two examples with the same file name would stop the setup here.
        QVERIFY(QFile::copy(examples + c, source(key)));
        keys << key;
    }
    QFile branches(source(QStringLiteral("src/branches.c")));
    QVERIFY(branches.open(QIODevice::WriteOnly));
    branches.write(kBranches);
    branches.close();
    keys << QStringLiteral("src/branches.c");

    QZStMetricManager manager(keys, _context, false, false);
    // The spy is connected before start(), so the signal is counted even when the computation ends
    // very quickly.
    QSignalSpy finished(&manager, &QZStMetricManager::computeMetricFinished);
    manager.start();
    // Runs the event loop while waiting, for up to a minute, since the metrics of all the sources
    // are really computed here.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QVERIFY(manager.allComputed);
    _metricFiles = manager.metricFilesMap();
    // One entry per source: seven copied examples and branches.c make eight. A source without an
    // entry would later show up as dashes in tests that expect numbers.
    QCOMPARE(_metricFiles.size(), keys.size());

    // The units as the file analysis would give them, at the lines where ctags finds them.
    auto function = [this](const QString& key, const QString& name) {
        // Finds the definition and not a call: the line must start with a word character, so an
        // indented call does not match, and the name must be followed by an opening parenthesis.
        // For few this matches "int few(int a)".
        const int line = lineOf(source(key), QStringLiteral("^\\w[\\w ]*\\b%1\\s*\\(").arg(name));
        // In a lambda this leaves the lambda alone, not initTestCase(). The test is still marked
        // as failed, and the unit is not put into the map.
        QVERIFY2(line > 0, qPrintable(name));
        _units.insert(name, new QZStAFunctionTag(name, source(key), line, file(key), nullptr));
    };
    function(QStringLiteral("src/calc.c"), QStringLiteral("calc_add"));
    function(QStringLiteral("src/calc.c"), QStringLiteral("calc_mul"));
    function(QStringLiteral("src/branches.c"), QStringLiteral("straight"));
    function(QStringLiteral("src/branches.c"), QStringLiteral("few"));
    function(QStringLiteral("src/branches.c"), QStringLiteral("many"));

    const QString header = source(QStringLiteral("src/counter.h"));
    auto* counter = new QZStAClassTag(QStringLiteral("Counter"), header, lineOf(header, QStringLiteral("^class Counter")),
                                      file(QStringLiteral("src/counter.h")), nullptr);
    _units.insert(QStringLiteral("Counter"), counter);
    QZStData* after = nullptr;
    // Each method tag is given the one created before it, null for the first, so that reset and
    // value are chained in this order under the class.
    for (const QString& m : {QStringLiteral("reset"), QStringLiteral("value")}) {
        auto* method = new QZStAMethodTag(m, QStringLiteral("Counter::") + m, header,
                                          lineOf(header, QStringLiteral("\\b%1\\(\\)").arg(m)), counter, after);
        method->setQualifier(0x1 | 0x100); // public, with its body
        after = method;
        _units.insert(m, method);
    }
    // The body is used and not the specification, so the tag's file and line point into
    // account.adb, whose metric file is looked up later.
    const QString body = source(QStringLiteral("src/account.adb"));
    _units.insert(QStringLiteral("Account"),
                  new QZStAPackageTag(QStringLiteral("Account"), body,
                                      lineOf(body, QStringLiteral("^package body Account")),
                                      file(QStringLiteral("src/account.adb")), nullptr));
}

void TestQZStComponentSelectionPage::cleanupTestCase()
{
    closeProject();
}

// Qt Test runs this after each test function and each data row, so a dialog left open is reported
// with the test that opened it and does not disturb the next one.
void TestQZStComponentSelectionPage::cleanup()
{
    QCOMPARE(ModalAnswer::closeAllModal(), 0);
}

// Looks for the source in the project first and adds it when it is not there yet, so repeated
// calls with one key do not add the file twice.
QZStFile* TestQZStComponentSelectionPage::file(const QString& key)
{
    QZStFile* f = _project->rootFolder()->isIn(source(key));
    return f ? f : _project->rootFolder()->addFile(source(key), true);
}

QZStCheckTestedTagItem* TestQZStComponentSelectionPage::fileRow(QZStComponentSelectionPage& page,
                                                                 const QString& key, bool on)
{
    QZStFile* f = file(key);
    auto* row = new QZStCheckTestedTagItem(page.fileListView, f, on);
    // The name is set here by hand; the fill call after it supplies the metric cells from column 1
    // on.
    row->setText(0, QFileInfo(key).fileName());
    page.fillFileMetricColumn(row, metricFiles(key));
    return row;
}

// Adds one row per tag to the unit list, and below it the methods for the languages with classes.
// The page must already have the matching language, because it decides the kind of row and which
// cells are filled.
void TestQZStComponentSelectionPage::fillUnits(QZStComponentSelectionPage& page, const QList<QZStTestedTag*>& tags,
                                               bool on)
{
    for (QZStTestedTag* tag : tags) {
        QZStCheckTestedTagItem* row;
        // 2 is C++ and 8 is Java in the data rows below. Their rows are classes that can be opened
        // to show methods; the other languages get flat rows.
        if (page.language() == 2 || page.language() == 8) {
            auto* r = new QZStCheckChildTestedTagItem(page.unitListView, tag, on);
            // The child rows have to exist before the loop further down, which fills their cells.
            r->buildChilds(on);
            row = r;
        } else {
            row = new QZStCheckTestedTagItem(page.unitListView, tag, on);
        }
        // Leads back from the tag's absolute path to the key of the metric file map: the project
        // directory followed by /src/calc.c becomes src/calc.c.
        const QString key = QDir(_projectDir).relativeFilePath(tag->file()->absolutePath());
        page.fillUnitMetricColumn(row, metricFiles(key));
        // Methods are filled from the metric files of the class, as they are declared in the same
        // source. The row is filled first and then its children, all with the same list.
        for (int i = 0; i < row->childCount(); ++i)
            page.fillUnitMetricColumn(dynamic_cast<QZStCheckTestedTagItem*>(row->child(i)), metricFiles(key));
    }
}

// Each row gives the language, whether metrics are on, and three header lists: the file list, the
// unit list right after construction, and the unit list after updatePage().
void TestQZStComponentSelectionPage::columnsByLanguageAndMetrics_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("metrics");
    QTest::addColumn<QStringList>("fileColumns");
    QTest::addColumn<QStringList>("unitsBuilt");
    QTest::addColumn<QStringList>("unitsUpdated");

    const QStringList files{QStringLiteral("File Names")};
    const QStringList fileMetrics = files + QStringList{QStringLiteral("Source Lines"), QStringLiteral("Size"),
                                                        QStringLiteral("Difficulty"), QStringLiteral("Total Statements"),
                                                        QStringLiteral("Sum of V(g)")};
    // The three metric columns that every language has in the unit list. The next two are added
    // for C++ and Java.
    const QStringList three{QStringLiteral("V(g)"), QStringLiteral("Statements"), QStringLiteral("Nested Level")};
    const QStringList two{QStringLiteral("Calls to components"), QStringLiteral("Utilization of variables")};
    // Begins each unit header list with the language's word for a unit, followed by the file name
    // column.
    auto units = [](const char* first) { return QStringList{QLatin1String(first), QStringLiteral("File Names")}; };

    // The constructor builds all seven unit columns even with metrics off; it is updatePage() that
    // reduces them to the two name columns. That is why the two expected lists differ in this row.
    QTest::newRow("C++ metrics off") << 2 << false << files << units("Classes") + three + two << units("Classes");
    QTest::newRow("C++ metrics on") << 2 << true << fileMetrics << units("Classes") + three + two
                                    << units("Classes") + three + two;
    QTest::newRow("C metrics on") << 1 << true << fileMetrics << units("Functions") + three << units("Functions") + three;
    QTest::newRow("Ada metrics on") << 4 << true << fileMetrics << units("Packages") + three << units("Packages") + three;
    QTest::newRow("Java metrics off") << 8 << false << files << units("Classes") + three + two << units("Classes");
    // Without a language the first header starts empty and becomes "Classes" on the first update,
    // so that is the heading for a language the page does not know.
    QTest::newRow("no language") << 0 << false << files << units("") + three << units("Classes");
}

// Checks the headers three times: after construction, after one update and after a second update
// with the same arguments.
void TestQZStComponentSelectionPage::columnsByLanguageAndMetrics()
{
    QFETCH(int, language);
    QFETCH(bool, metrics);
    QFETCH(QStringList, fileColumns);
    QFETCH(QStringList, unitsBuilt);
    QFETCH(QStringList, unitsUpdated);

    QZStComponentSelectionPage page(QStringLiteral("Choose"), language, metrics);
    QCOMPARE(headers(page.fileListView), fileColumns);
    QCOMPARE(headers(page.unitListView), unitsBuilt);
    // The file list shows a sort indicator just when it has metric columns, while the unit list
    // shows one in every case, even with its names alone.
    QCOMPARE(page.fileListView->header()->isSortIndicatorShown(), metrics);
    QCOMPARE(page.unitListView->header()->isSortIndicatorShown(), true);
    QCOMPARE(page.metricsDiagramButton() != nullptr, metrics);
    // The expanding arrows are there for C++ and Java, whose class rows have methods below them.
    QCOMPARE(page.unitListView->rootIsDecorated(), language == 2 || language == 8);
    QCOMPARE(page.selectionModeBox()->itemText(0), QStringLiteral("File Selection"));
    QCOMPARE(page.selectionModeBox()->itemText(1), QStringLiteral("Unit Selection"));

    page.updatePage(language, metrics, false);
    QCOMPARE(headers(page.fileListView), fileColumns);
    QCOMPARE(headers(page.unitListView), unitsUpdated);
    QCOMPARE(page.unitListView->header()->isSortIndicatorShown(), true);
    // A second update adds nothing twice.
    page.updatePage(language, metrics, false);
    QCOMPARE(headers(page.fileListView), fileColumns);
    QCOMPARE(headers(page.unitListView), unitsUpdated);
}

// Takes one page through several updates, from no language and no metrics to C, C++, Ada without
// metrics and Ada with metrics. Columns and button have to follow each change without leftovers
// from the step before.
void TestQZStComponentSelectionPage::metricsSwitchedLater()
{
    QZStComponentSelectionPage page(QStringLiteral("Choose"));
    QVERIFY(!page.metricsDiagramButton());
    QCOMPARE(headers(page.fileListView), QStringList{QStringLiteral("File Names")});
    QVERIFY(!page.fileListView->header()->isSortIndicatorShown());

    page.updatePage(1, true, false);
    // One name column and five metric columns.
    QCOMPARE(page.fileListView->columnCount(), 6);
    QCOMPARE(headers(page.unitListView), (QStringList{QStringLiteral("Functions"), QStringLiteral("File Names"),
                                                      QStringLiteral("V(g)"), QStringLiteral("Statements"),
                                                      QStringLiteral("Nested Level")}));
    QPushButton* button = page.metricsDiagramButton();
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Metrics Diagram"));
    QVERIFY(!button->isEnabled()); // no rows yet

    // C++ afterwards: the two call columns come on top of the three metric columns.
    page.updatePage(2, true, false);
    // The five columns of C, that is two names and three metrics, and the two call columns make
    // seven.
    QCOMPARE(page.unitListView->columnCount(), 7);
    QCOMPARE(page.unitListView->headerItem()->text(0), QStringLiteral("Classes"));
    // Searches by object name, so a second button created by the second update with metrics on
    // would be found here.
    QCOMPARE(page.findChildren<QPushButton*>(QStringLiteral("metrics diagram")).size(), 1);

    // A row's cells stay with their columns while columns go; metrics off leaves the names only.
    auto* row = new QZStCheckTestedTagItem(page.fileListView, nullptr, false);
    row->setText(0, QStringLiteral("a.c"));
    // Gives each cell a different number, 1 to 5, so that a cell that survived or moved to another
    // column would be noticed below.
    for (int c = 1; c <= 5; ++c)
        row->setText(c, QString::number(c).rightJustified(10));
    page.updatePage(4, false, false);
    // The button goes together with the metric columns, so callers must expect a null pointer from
    // this accessor while metrics are off.
    QVERIFY(!page.metricsDiagramButton());
    QCOMPARE(headers(page.fileListView), QStringList{QStringLiteral("File Names")});
    QCOMPARE(headers(page.unitListView), (QStringList{QStringLiteral("Packages"), QStringLiteral("File Names")}));
    QVERIFY(!page.fileListView->header()->isSortIndicatorShown());
    QCOMPARE(row->text(0), QStringLiteral("a.c"));
    // Metrics on again: the columns come back empty, not with the old cells.
    page.updatePage(4, true, false);
    QCOMPARE(page.fileListView->columnCount(), 6);
    for (int c = 1; c <= 5; ++c)
        QCOMPARE(row->text(c), QString());
    // Ada has no call columns: two name columns and the three common metrics make five, not the
    // seven of C++ earlier.
    QCOMPARE(page.unitListView->columnCount(), 5);
}

// Compares the cells with two independent sources: a query on the same metric files, and the raw
// XML read with a regular expression. The second catches an error that page and query would share.
void TestQZStComponentSelectionPage::fileCellsFromRealMetrics()
{
    QZStComponentSelectionPage page(QStringLiteral("Choose"), 1, true);
    const QString key = QStringLiteral("src/calc.c");
    QZStCheckTestedTagItem* row = fileRow(page, key);

    // The cells are the query's own answers, 10 characters each, right-aligned.
    QMetQuery query(metricFiles(key));
    const QString path = source(key);
    // The order must be that of the columns 1 to 5: source lines, size, difficulty, total
    // statements, sum of V(g).
    const QStringList expected{query.getSourceLinesValue(path), query.getSizeValue(path),
                               query.getDifficultyValue(path), query.getTotalStatementsValue(path),
                               query.getVgSumValue(path)};
    for (int c = 1; c <= 5; ++c) {
        QCOMPARE(row->text(c), expected.at(c - 1));
        QCOMPARE(row->text(c).size(), 10);
        // With the length fixed at ten, a last character that is not a blank means that the
        // padding is on the left.
        QVERIFY2(!row->text(c).endsWith(QLatin1Char(' ')), qPrintable(row->text(c)));
    }
    // What Metrics.pl wrote: Src1 + Src2 under "Source Lines"; two functions of V(g) 1.
    QFile met(metricFiles(key).first());
    QVERIFY(met.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(met.readAll());
    // Takes the first value with this key in the whole document. A missing key gives 0, because
    // the empty capture converts to 0.
    auto fileValue = [&xml](const char* k) {
        const QRegularExpression re(QStringLiteral("Key=\"%1\" Value=\"([0-9]+)\"").arg(QLatin1String(k)));
        return re.match(xml).captured(1).toInt();
    };
    // Rules out that the next comparison passes with 0 on both sides because the key was not
    // found.
    QVERIFY(fileValue("Src1") > 0);
    QCOMPARE(row->text(1), QString::number(fileValue("Src1") + fileValue("Src2")).rightJustified(10));
    QCOMPARE(row->text(5), QStringLiteral("         2"));
    // Difficulty can have decimals and is read as a double; the size is a whole number.
    QVERIFY(row->text(3).trimmed().toDouble() > 0);
    QVERIFY(row->text(2).trimmed().toInt() > 0);
}

void TestQZStComponentSelectionPage::unitCellsFromRealMetrics_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("cells"); // columns 2 and up
    QTest::addColumn<bool>("found");

    // V(g) of few is 4: 1 for the function, and 1 each for the if, the && and the conditional
    // operator. Its three statements are the if and the two returns, and the if gives one nesting
    // level.
    QTest::newRow("C function") << 1 << "few" << "branches.c"
                                << QStringList{QStringLiteral("         4"), QStringLiteral("         3"),
                                               QStringLiteral("         1")}
                                << true;
    QTest::newRow("C straight code") << 1 << "straight" << "branches.c"
                                     << QStringList{QStringLiteral("         1"), QStringLiteral("         1"),
                                                    QStringLiteral("         0")}
                                     << true;
    // Metrics.pl writes the V(g), statements and nesting of Ada subprograms only, not on their
    // package: the package row gets padded dashes, as the query answers.
    QTest::newRow("Ada package") << 4 << "Account" << "account.adb" << QStringList{Dash, Dash, Dash} << false;
    // No fixed cells are given for the class, so its cells are checked against the query and,
    // through the last value, for not being a dash.
    QTest::newRow("C++ class") << 2 << "Counter" << "counter.h" << QStringList() << true;
}

// Fills one unit and compares each cell with the query's answer for the same path and line, then
// with the fixed values of the data row.
void TestQZStComponentSelectionPage::unitCellsFromRealMetrics()
{
    QFETCH(int, language);
    QFETCH(QString, unit);
    QFETCH(QString, fileName);
    QFETCH(QStringList, cells);
    QFETCH(bool, found);

    QZStComponentSelectionPage page(QStringLiteral("Choose"), language, true);
    page.updatePage(language, true, false);
    QZStTestedTag* tag = _units.value(unit);
    QVERIFY(tag);
    fillUnits(page, {tag});
    auto* row = dynamic_cast<QZStCheckTestedTagItem*>(page.unitListView->topLevelItem(0));
    QVERIFY(row);
    QCOMPARE(row->text(1), fileName);

    const bool calls = language == 2 || language == 8;
    // The last filled column: C++ and Java go up to column 6 with the two call values, the others
    // stop at column 4.
    const int last = calls ? 6 : 4;
    QMetQuery query(metricFiles(QStringLiteral("src/") + fileName));
    const QString path = tag->file()->absolutePath();
    const int line = tag->line();
    // Units are looked up by path and line, not by name. A tag whose line differs from the one in
    // the metric file would get dashes.
    const QStringList fromQuery{query.getVgValue(path, line), query.getStatementsValue(path, line),
                                query.getNestedValue(path, line), query.getExtCompCallValue(path, line),
                                query.getExtVarUseValue(path, line)};
    for (int c = 2; c <= last; ++c) {
        QCOMPARE(row->text(c), fromQuery.at(c - 2));
        QCOMPARE(row->text(c).size(), 10);
    }
    // The query has five answers for any language, but column 5 must stay empty when the page has
    // no call columns.
    QCOMPARE(row->text(5).isEmpty(), !calls);
    for (int c = 0; c < cells.size(); ++c)
        QCOMPARE(row->text(c + 2), cells.at(c));
    // The unit was found in its metric file: a real value, not the padded dash.
    QCOMPARE(row->text(2) != Dash, found);
    // Methods need real values of their own. For rows without children the loop does nothing.
    for (int i = 0; i < row->childCount(); ++i)
        QVERIFY2(row->child(i)->text(2) != Dash, qPrintable(row->child(i)->text(0)));
}

// The four cases differ in the Source Lines cell and in the console. Without any metric file the
// cell is a dash; with a file that yields nothing for this source it is 0. A parsing message is
// expected for the broken file alone.
void TestQZStComponentSelectionPage::missingOrForeignMetricFiles_data()
{
    QTest::addColumn<QString>("files");
    QTest::addColumn<QString>("sourceLines");
    QTest::addColumn<bool>("readerLine");

    QTest::newRow("no metric file") << "none" << Dash << false;
    QTest::newRow("file that does not exist") << "missing" << QStringLiteral("         0") << false;
    QTest::newRow("broken file") << "broken" << QStringLiteral("         0") << true;
    QTest::newRow("another source's file") << "foreign" << QStringLiteral("         0") << false;
}

void TestQZStComponentSelectionPage::missingOrForeignMetricFiles()
{
    QFETCH(QString, files);
    QFETCH(QString, sourceLines);
    QFETCH(bool, readerLine);

    // Stays empty for the case "none", which no branch below handles.
    QStringList list;
    if (files == QLatin1String("missing")) {
        list << _projectDir + QStringLiteral("/no-such.met");
    } else if (files == QLatin1String("broken")) {
        const QString path = _projectDir + QStringLiteral("/broken.met");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text breaks off in the middle of an attribute, so it is not well-formed XML and the
        // reader has to report it.
        f.write("<?xml version=\"1.0\"?>\n<FILE Name=\"calc.c\"><METRICS><METRIC Key=");
        f.close();
        list << path;
    } else if (files == QLatin1String("foreign")) {
        // A well-formed metric file that describes test_calc.c, while the rows below are for
        // calc.c.
        list = metricFiles(QStringLiteral("src/test_calc.c"));
    }
    // The console is shared by all tests. It is emptied here so that a parsing message found at
    // the end can come from this data row alone.
    _studio->console2()->clear();

    QZStComponentSelectionPage page(QStringLiteral("Choose"), 1, true);
    page.updatePage(1, true, false);
    auto* fileRow = new QZStCheckTestedTagItem(page.fileListView, file(QStringLiteral("src/calc.c")), true);
    fileRow->setText(0, QStringLiteral("calc.c"));
    page.fillFileMetricColumn(fileRow, list);
    auto* unitRow = new QZStCheckTestedTagItem(page.unitListView, _units.value(QStringLiteral("calc_add")), true);
    page.fillUnitMetricColumn(unitRow, list);

    // Source Lines is the one cell that differs between the cases; the other metric cells are
    // dashes in all four.
    QCOMPARE(fileRow->text(1), sourceLines);
    for (int c = 2; c <= 5; ++c)
        QCOMPARE(fileRow->text(c), Dash);
    // The file name comes from the tag, not from the metric file, so it is there even when no
    // metrics can be read.
    QCOMPARE(unitRow->text(1), QStringLiteral("calc.c"));
    for (int c = 2; c <= 4; ++c)
        QCOMPARE(unitRow->text(c), Dash);
    QVERIFY(unitRow->text(5).isEmpty());
    // The rows keep their names and states.
    QCOMPARE(fileRow->text(0), QStringLiteral("calc.c"));
    // Both rows were created ticked; filling cells must not change that.
    QVERIFY(fileRow->isOn() && unitRow->isOn());
    QCOMPARE(_studio->console2Text().contains(QStringLiteral("Parsing error for file")), readerLine);

    // A row without tag is left alone.
    auto* bare = new QZStCheckTestedTagItem(page.fileListView, nullptr, false);
    page.fillFileMetricColumn(bare, list);
    page.fillUnitMetricColumn(bare, list);
    // A null row is accepted as well and has no effect.
    page.fillFileMetricColumn(nullptr, list);
    QCOMPARE(bare->text(1), QString());
}

void TestQZStComponentSelectionPage::queryKeptWhileFilling()
{
    // The same cells whether the rows are filled one by one in fresh pages or in one page that
    // keeps its query; a query is not kept across updatePage (the files may be recomputed).
    const QString key = QStringLiteral("src/branches.c");
    const QStringList units{QStringLiteral("straight"), QStringLiteral("few"), QStringLiteral("many")};
    QStringList single;
    // A new page for each unit means a new query for each, which gives the reference values for
    // the single page below.
    for (const QString& u : units) {
        QZStComponentSelectionPage page(QStringLiteral("Choose"), 1, true);
        fillUnits(page, {_units.value(u)});
        // Columns 1 to 4 are the file name, V(g), statements and nested level, so three units give
        // twelve cells.
        for (int c = 1; c <= 4; ++c)
            single << page.unitListView->topLevelItem(0)->text(c);
    }
    QZStComponentSelectionPage page(QStringLiteral("Choose"), 1, true);
    for (const QString& u : units)
        fillUnits(page, {_units.value(u)});
    QStringList kept;
    for (int i = 0; i < page.unitListView->topLevelItemCount(); ++i)
        for (int c = 1; c <= 4; ++c)
            kept << page.unitListView->topLevelItem(i)->text(c);
    // Relies on both lists having the same order: the units are added in the same sequence, and no
    // updatePage() has sorted the rows in between.
    QCOMPARE(kept, single);

    // Rewrite the metric file between two fills: after updatePage the new content is read.
    QTemporaryDir dir;
    const QString met = dir.filePath(QStringLiteral("calc.met"));
    // Works on a copy, because the original metric file is read by other tests and is rewritten
    // below.
    QVERIFY(QFile::copy(metricFiles(QStringLiteral("src/calc.c")).first(), met));
    QZStComponentSelectionPage second(QStringLiteral("Choose"), 1, true);
    auto* row = new QZStCheckTestedTagItem(second.fileListView, file(QStringLiteral("src/calc.c")), false);
    // This first fill reads the file and creates the query that the page keeps.
    second.fillFileMetricColumn(row, {met});
    const QString before = row->text(5);
    QCOMPARE(before, QStringLiteral("         2"));
    QFile f(met);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray xml = f.readAll();
    f.close();
    // QByteArray::replace() changes every occurrence. Both functions of calc.c go from 1 to 5, so
    // the sum goes from 1 + 1 = 2 to 5 + 5 = 10.
    xml.replace("Key=\"VG\" Value=\"1\"", "Key=\"VG\" Value=\"5\"");
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml);
    f.close();
    second.fillFileMetricColumn(row, {met});
    // The file now says 10, but the page still answers from the query of the first fill. Whoever
    // recomputes metrics must call updatePage() before filling again.
    QCOMPARE(row->text(5), before); // the same fill: the kept query
    second.updatePage(1, true, false);
    second.fillFileMetricColumn(row, {met});
    QCOMPARE(row->text(5), QStringLiteral("        10"));
    second.clear();
    QCOMPARE(second.fileListView->topLevelItemCount(), 0);
}

// In a page of the wizard's size, the unit column is as wide as the longest signature, which
// is also its tooltip.
void TestQZStComponentSelectionPage::unitNamesReadWhole()
{
    QZStComponentSelectionPage page(QStringLiteral("Choose"), 1, true);
    // A signature that is clearly wider than a default column. The short calc_mul beside it shows
    // that the longest name decides the width.
    auto* tag = new QZStAFunctionTag(QStringLiteral("calc_add_with_a_long_name(int first_operand, int second_operand)"),
                                     source(QStringLiteral("src/calc.c")), 3, file(QStringLiteral("src/calc.c")), nullptr);
    fillUnits(page, {tag, _units.value(QStringLiteral("calc_mul"))});
    page.updatePage(1, true, true);
    page.resize(640, 480);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Searches by text, since updatePage() may have sorted the rows. value(0) gives null instead
    // of failing when nothing is found.
    QTreeWidgetItem* row = page.unitListView->findItems(tag->displayName(), Qt::MatchExactly).value(0);
    QVERIFY(row);
    QCOMPARE(row->toolTip(0), tag->displayName());
    // The width of the text alone, without check box and margins, so this is the least the column
    // must have.
    const int needed = page.unitListView->fontMetrics().horizontalAdvance(tag->displayName());
    // Retries for a while, as the column width may be settled only once the shown page has
    // processed its events.
    QTRY_VERIFY2(page.unitListView->header()->sectionSize(0) >= needed,
                 qPrintable(QString::number(page.unitListView->header()->sectionSize(0))));
    // The wide column must not push the page itself beyond the size it was given.
    QCOMPARE(page.size(), QSize(640, 480));
    delete tag;
}

void TestQZStComponentSelectionPage::sortedDescending()
{
    QZStComponentSelectionPage page(QStringLiteral("Choose"), 1, true);
    // Added on purpose in an order that is not the sorted one, so the result below cannot come
    // from the insertion order.
    fillUnits(page, {_units.value(QStringLiteral("straight")), _units.value(QStringLiteral("many")),
                     _units.value(QStringLiteral("calc_add")), _units.value(QStringLiteral("few"))});
    auto* dashed = new QZStCheckTestedTagItem(page.unitListView, _units.value(QStringLiteral("calc_mul")), false);
    // An empty list of metric files gives this row dashes in its metric cells.
    page.fillUnitMetricColumn(dashed, {});
    for (const QString& key : {QStringLiteral("src/calc.c"), QStringLiteral("src/branches.c"),
                               QStringLiteral("src/test_calc.c")})
        fileRow(page, key);
    // The rows are filled before this call, which sorts them.
    page.updatePage(1, true, true);

    // V(g) is 11 for many, 4 for few and 1 for both straight and calc_add. The two equal rows stay
    // in the order in which they were added, and the dash comes last.
    QCOMPARE(column(page.unitListView, 0), (QStringList{QStringLiteral("many"), QStringLiteral("few"),
                                                        QStringLiteral("straight"), QStringLiteral("calc_add"),
                                                        QStringLiteral("calc_mul")}));
    // V(g) of many is 1 plus its ten ifs. Padded to ten characters, 11 has a digit where 4 still
    // has a blank and so ranks higher; as plain text, "4" would rank above "11".
    QCOMPARE(column(page.unitListView, 2).first(), QStringLiteral("        11"));
    QCOMPARE(column(page.unitListView, 2).last(), Dash);
    QCOMPARE(page.unitListView->header()->sortIndicatorSection(), 2);
    QCOMPARE(page.unitListView->header()->sortIndicatorOrder(), Qt::DescendingOrder);

    QList<int> lines;
    for (const QString& cell : column(page.fileListView, 1))
        lines << cell.trimmed().toInt();
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0] >= lines[1] && lines[1] >= lines[2], qPrintable(column(page.fileListView, 1).join('|')));
    // The strict comparison makes sure that the three files do not all have the same count, in
    // which case any order would pass.
    QVERIFY(lines[0] > lines[2]);
    QCOMPARE(page.fileListView->header()->sortIndicatorSection(), 1);
}

// The column "shown" is the index in the stack and in the mode box: 0 for the files, 1 for the
// units.
void TestQZStComponentSelectionPage::listOnShowAndButton_data()
{
    QTest::addColumn<bool>("unitRows");
    QTest::addColumn<bool>("unitMode");
    QTest::addColumn<bool>("metrics");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("units with rows") << true << true << true << 1 << true;
    // Unit mode is asked for, but without unit rows updatePage() falls back to the file list, and
    // the button is enabled for the file rows.
    QTest::newRow("unit mode without unit rows") << false << true << true << 0 << true;
    QTest::newRow("file mode") << true << false << true << 0 << true;
    // With metrics off there is no button, so the last value is not looked at in this row.
    QTest::newRow("metrics off") << true << true << false << 1 << false;
}

// Checks that updatePage() picks the list on its own and quietly: no warning, no selectionChanged,
// and the mode box in step with the list on show.
void TestQZStComponentSelectionPage::listOnShowAndButton()
{
    QFETCH(bool, unitRows);
    QFETCH(bool, unitMode);
    QFETCH(bool, metrics);
    QFETCH(int, shown);
    QFETCH(bool, enabled);

    // Always built with metrics on, so the row "metrics off" also covers the removal of an
    // existing button.
    QZStComponentSelectionPage page(QStringLiteral("Choose"), 1, true);
    fileRow(page, QStringLiteral("src/calc.c"));
    if (unitRows)
        fillUnits(page, {_units.value(QStringLiteral("calc_add"))});
    QSignalSpy changed(&page, &QZStComponentSelectionPage::selectionChanged);
    ModalAnswer none(ModalAnswer::accept(), 300);
    page.updatePage(1, metrics, unitMode);
    // Leaves time for a dialog that might be opened through the event loop after updatePage() has
    // returned.
    QTest::qWait(50);
    QVERIFY(!none.answered()); // no warning from updatePage
    QCOMPARE(page.widgetStack()->currentIndex(), shown);
    QCOMPARE(page.selectionModeBox()->currentIndex(), shown);
    QCOMPARE(page.currentListView(), shown ? page.unitListView : page.fileListView);
    QCOMPARE(changed.count(), 0);
    if (metrics)
        QCOMPARE(page.metricsDiagramButton()->isEnabled(), enabled);
    else
        QVERIFY(!page.metricsDiagramButton());
}

// Covers the difference between the program and the user choosing the list: updatePage() avoids an
// empty unit list silently, while the user gets it together with a warning.
void TestQZStComponentSelectionPage::emptyViewWarns()
{
    // The expected title of the message box below. The studio object is shared, so the text is
    // cleared again at the end.
    _studio->captionText = QStringLiteral("Gravik Studio");
    QZStComponentSelectionPage page(QStringLiteral("Choose"), 1, true);
    fileRow(page, QStringLiteral("src/calc.c"));
    // Asks for units, but there are none, so the page starts with the file list and the mode box
    // at index 0.
    page.updatePage(1, true, true);
    page.show();
    QSignalSpy changed(&page, &QZStComponentSelectionPage::selectionChanged);

    // The user picks "Unit Selection" on an empty unit list: shown anyway, with the warning.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    QComboBox* combo = page.selectionModeBox();
    combo->setFocus();
    // Moves the combo box from index 0 to 1 with the keyboard, as a user would, and not through
    // updatePage().
    QTest::keyClick(combo, Qt::Key_Down);
    QTRY_VERIFY(answer.answered());
    QVERIFY(!answer.timedOut());
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Gravik Studio"));
    QVERIFY(answer.dialogText().startsWith(QStringLiteral("Source code could not be tagged.\n\nCancel the wizard")));
    QVERIFY(answer.dialogText().endsWith(QStringLiteral("activated into the Preferences > Project.")));
    QCOMPARE(page.currentListView(), page.unitListView);
    QVERIFY(!page.metricsDiagramButton()->isEnabled());
    // A change of list by the user counts as a change of selection, because the units that are
    // chosen now come from another list.
    QCOMPARE(changed.count(), 1);

    // Back to the files: no warning, the button comes back.
    ModalAnswer none(ModalAnswer::accept(), 300);
    QTest::keyClick(combo, Qt::Key_Up);
    QTest::qWait(50);
    QVERIFY(!none.answered());
    QCOMPARE(page.currentListView(), page.fileListView);
    QVERIFY(page.metricsDiagramButton()->isEnabled());
    QCOMPARE(changed.count(), 2);
    _studio->captionText.clear();
}

// Checks the two buttons on a class with two methods, and then how ticking a method acts on its
// class.
void TestQZStComponentSelectionPage::selectAllAndClearWithCoupling()
{
    QZStComponentSelectionPage page(QStringLiteral("Choose"), 2, true);
    fillUnits(page, {_units.value(QStringLiteral("Counter"))});
    fileRow(page, QStringLiteral("src/counter.h"));
    page.updatePage(2, true, true);
    QTreeWidgetItem* counter = page.unitListView->topLevelItem(0);
    QCOMPARE(counter->childCount(), 2);
    QSignalSpy changed(&page, &QZStComponentSelectionPage::selectionChanged);

    QTest::mouseClick(page.selectAllButton(), Qt::LeftButton);
    // One signal for the whole action, although three rows changed their state.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(counter->checkState(0), Qt::Checked);
    QCOMPARE(counter->child(0)->checkState(0), Qt::Checked);
    QCOMPARE(counter->child(1)->checkState(0), Qt::Checked);
    // Only the list on show.
    QCOMPARE(page.fileListView->topLevelItem(0)->checkState(0), Qt::Unchecked);

    QTest::mouseClick(page.selectNoneButton(), Qt::LeftButton);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(counter->checkState(0), Qt::Unchecked);
    QCOMPARE(counter->child(0)->checkState(0), Qt::Unchecked);
    QCOMPARE(counter->child(1)->checkState(0), Qt::Unchecked);

    // Checking one method of the unchecked class through the page's own setter checks the class.
    static_cast<QZStCheckChildTestedTagItem*>(counter->child(1))->setOn(true);
    // The tick goes up from the method to its class but not down again to the other method, which
    // stays unticked.
    QCOMPARE(counter->checkState(0), Qt::Checked);
    QCOMPARE(counter->child(0)->checkState(0), Qt::Unchecked);
}

// Checks how getItems() turns ticks into units. Its second argument selects the ticked or the
// unticked ones, and a class and its methods are not listed together as ticked.
void TestQZStComponentSelectionPage::getItemsInTreeOrder()
{
    QZStComponentSelectionPage page(QStringLiteral("Choose"), 2, true);
    fillUnits(page, {_units.value(QStringLiteral("Counter"))});
    page.updatePage(2, true, true);
    auto* counter = static_cast<QZStCheckChildTestedTagItem*>(page.unitListView->topLevelItem(0));

    // Whole class: the class is the unit.
    counter->setOn(true);
    QList<QZStCheckTestedTagItem*> list;
    page.getItems(list, true);
    // With class and methods all ticked, the class stands for its methods and is the single entry.
    QCOMPARE(names(list), QStringList{QStringLiteral("Counter")});
    list.clear();
    page.getItems(list, false);
    QVERIFY(list.isEmpty());

    // A partial choice: the checked method is the unit; the class row is checked but is none.
    static_cast<QZStCheckChildTestedTagItem*>(counter->child(0))->setOn(false);
    // Emptied before each call, so that the sizes and positions checked below belong to this call
    // alone.
    list.clear();
    page.getItems(list, true);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first(), counter->child(1));
    list.clear();
    page.getItems(list, false);
    // The other half of the partial choice: the unticked method is listed, and the class is not,
    // since it is still ticked.
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first(), counter->child(0));

    // Nothing checked: every row, class before its methods, comes back unchecked.
    QTest::mouseClick(page.selectNoneButton(), Qt::LeftButton);
    list.clear();
    page.getItems(list, false);
    // Unlike the ticked case, nothing is summed up here: the class and both methods are listed one
    // by one.
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0), counter);
    QCOMPARE(list.at(1), counter->child(0));
    QCOMPARE(list.at(2), counter->child(1));
    // The file list on show: its rows, not the unit rows.
    page.updatePage(2, true, false);
    list.clear();
    page.getItems(list, false);
    // No file row was added in this test, so an empty result shows that the unit rows are not
    // taken.
    QVERIFY(list.isEmpty());
}

// Sends real mouse and key events to the file list and checks that each is passed on once as
// selectionChanged.
void TestQZStComponentSelectionPage::clicksAndSpaceRelay()
{
    QZStComponentSelectionPage page(QStringLiteral("Choose"), 1, true);
    QZStCheckTestedTagItem* a = fileRow(page, QStringLiteral("src/calc.c"));
    fileRow(page, QStringLiteral("src/branches.c"));
    page.updatePage(1, true, false);
    // Large enough to leave free space below the two rows, which the last click needs.
    page.resize(700, 500);
    page.show();
    // Rows have usable rectangles only after the page is laid out and on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy changed(&page, &QZStComponentSelectionPage::selectionChanged);
    QTreeWidget* view = page.fileListView;

    const bool was = a->isOn();
    clickCheck(view, a);
    QCOMPARE(a->isOn(), !was);
    QCOMPARE(changed.count(), 1);

    view->setFocus();
    // The space bar acts on the current item, so the row has to be made current and the view has
    // to have the focus.
    view->setCurrentItem(a);
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(a->isOn(), was);
    QCOMPARE(changed.count(), 2);

    // A click below the rows tells too.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, view->viewport()->height() - 5));
    // The signal does not mean that a tick has changed: it comes for the click, even when it hits
    // no row. Receivers must work out the selection anew.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(a->isOn(), was);
}

void TestQZStComponentSelectionPage::metricsDiagramRoundTrip()
{
    QZStComponentSelectionPage page(QStringLiteral("Choose"), 1, true);
    // Three rows in the graph, two with a padded dash that the graph leaves alone.
    QZStCheckTestedTagItem* calc = fileRow(page, QStringLiteral("src/calc.c"), true);
    QZStCheckTestedTagItem* branches = fileRow(page, QStringLiteral("src/branches.c"), false);
    QZStCheckTestedTagItem* tests = fileRow(page, QStringLiteral("src/test_calc.c"), false);
    auto* dashedOn = new QZStCheckTestedTagItem(page.fileListView, file(QStringLiteral("src/calc.h")), true);
    page.fillFileMetricColumn(dashedOn, {});
    auto* dashedOff = new QZStCheckTestedTagItem(page.fileListView, file(QStringLiteral("src/counter.h")), false);
    page.fillFileMetricColumn(dashedOff, {});
    page.updatePage(1, true, false);
    page.show();
    QSignalSpy changed(&page, &QZStComponentSelectionPage::selectionChanged);

    QList<QZStCheckTestedTagItem*> graphRows;
    QString caption;
    // The dialog is modal, so the mouse click further down does not return until it closes. This
    // function runs meanwhile on the open dialog and has to close it itself. It captures by
    // reference, which works because the locals outlive the click.
    ModalAnswer answer([&](QWidget* w) {
        // Any other kind of widget is left alone; the checks after the click would then fail on
        // the missing rows.
        auto* dialog = qobject_cast<QZStGraphicalTagSelectionDlg*>(w);
        if (!dialog)
            return;
        caption = dialog->windowTitle();
        QZStGraphicalTagView* view = dialog->selector->view;
        // The graph opens with column 2, the size, on the horizontal axis and column 1, the source
        // lines, on the vertical one.
        QCOMPARE(view->horizontalMetric, 2);
        QCOMPARE(view->verticalMetric, 1);
        for (QZStGraphicalTagItem* box : view->items) {
            // Each box keeps a pointer to its row in the list. Ticking the box changes the graph,
            // and OK carries the choice over to the row.
            graphRows << box->checkItem;
            // Untick calc.c, tick branches.c; test_calc.c stays unticked.
            if (box->checkItem == calc)
                box->setChecked(false);
            if (box->checkItem == branches)
                box->setChecked(true);
        }
        dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    QTest::mouseClick(page.metricsDiagramButton(), Qt::LeftButton);
    QVERIFY(answer.answered());
    QVERIFY(!answer.timedOut());
    QCOMPARE(caption, QStringLiteral("Testability Metrics Graph [File Selection]"));
    // Five rows are in the list, but the two with dashes have no values to place them by and get
    // no box.
    QCOMPARE(graphRows.size(), 3);
    QVERIFY(graphRows.contains(calc) && graphRows.contains(branches) && graphRows.contains(tests));

    QVERIFY(!calc->isOn());
    QVERIFY(branches->isOn());
    QVERIFY(!tests->isOn());
    // Rows outside the graph keep their tick: OK must not clear one that the user had no chance to
    // see there.
    QVERIFY(dashedOn->isOn());
    QVERIFY(!dashedOff->isOn());
    // Two rows changed, but the dialog as a whole reports once.
    QCOMPARE(changed.count(), 1);

    // Cancel changes nothing.
    ModalAnswer cancel([](QWidget* w) {
        if (auto* dialog = qobject_cast<QZStGraphicalTagSelectionDlg*>(w)) {
            // Turns every box around, so that a single choice wrongly taken over on cancel would
            // be visible in the rows.
            for (QZStGraphicalTagItem* box : dialog->selector->view->items)
                box->setChecked(!box->isChecked());
            dialog->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        }
    });
    QTest::mouseClick(page.metricsDiagramButton(), Qt::LeftButton);
    QVERIFY(cancel.answered());
    QVERIFY(!calc->isOn() && branches->isOn() && !tests->isOn() && dashedOn->isOn());
    // Still the one signal from the earlier OK; cancelling adds none.
    QCOMPARE(changed.count(), 1);
}

void TestQZStComponentSelectionPage::metricsDiagramWithoutMetrics()
{
    // Units of C++: a value missing in column 5 or 6 keeps a row out of the graph; with no row
    // left, the graph does not open.
    QZStComponentSelectionPage page(QStringLiteral("Choose"), 2, true);
    fillUnits(page, {_units.value(QStringLiteral("Counter"))});
    page.updatePage(2, true, true);
    QTreeWidgetItem* counter = page.unitListView->topLevelItem(0);
    // Overwrites the last call column by hand, so the class is incomplete whatever its real
    // metrics are.
    counter->setText(6, Dash);
    QSignalSpy changed(&page, &QZStComponentSelectionPage::selectionChanged);
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    QTest::mouseClick(page.metricsDiagramButton(), Qt::LeftButton);
    QVERIFY(answer.answered());
    // The dialog class tells the plain message apart from the graph dialog, which must not appear.
    QCOMPARE(answer.dialogClass(), QStringLiteral("QMessageBox"));
    QCOMPARE(answer.dialogText(), QStringLiteral("No static metrics to view."));
    // No graph was shown and no tick could change, so no signal is expected.
    QCOMPARE(changed.count(), 0);
}

void TestQZStComponentSelectionPage::difficultyReachesTheGraph()
{
    // Halstead difficulty is a decimal number in the cells; on the Difficulty axis the points
    // stand apart by the value truncated toward zero.
    QZStComponentSelectionPage page(QStringLiteral("Choose"), 1, true);
    QList<QZStCheckTestedTagItem*> rows;
    for (const QString& key : {QStringLiteral("src/calc.c"), QStringLiteral("src/branches.c"),
                               QStringLiteral("src/test_calc.c")})
        rows << fileRow(page, key);
    QZStGraphicalTagView view(FileSelection);
    // Column 3, the difficulty, goes on the horizontal axis and column 1, the source lines, on the
    // vertical one. The view is used here directly, without the dialog.
    view.setItems(rows, 3, 1);
    view.resize(600, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QList<int> values;
    for (QZStCheckTestedTagItem* r : rows) {
        const double d = r->text(3).trimmed().toDouble();
        // A value above 1 truncates to at least 1. This is what makes the last comparison with
        // position 0 meaningful.
        QVERIFY2(d > 1, qPrintable(r->text(3)));
        // The conversion drops the decimals, so 2.9 would become 2 and not 3.
        values << int(d);
        QCOMPARE(QZStGraphicalTagView::metricValue(r->text(3)), int(d));
    }
    for (int i = 0; i < rows.size(); ++i) {
        // Relies on the boxes being in the same order as the rows handed to setItems().
        QZStGraphicalTagItem* box = view.items.at(i);
        // The position is compared for visible boxes alone, while the coordinate calculation after
        // it is checked for hidden ones as well.
        if (box->isVisible())
            QCOMPARE(box->x(), view.xCoord(box, values.at(i)));
        QVERIFY(view.xCoord(box, values.at(i)) > view.xCoord(box, 0));
    }
}

// Saves pictures of the page with units, files and classes. The checks are limited to each picture
// having been made; what it shows is not compared.
void TestQZStComponentSelectionPage::screenshots()
{
    QZStComponentSelectionPage page(
        QStringLiteral("Select the units that you want to test. The metric columns come from the static metrics."), 1,
        true);
    fillUnits(page, {_units.value(QStringLiteral("straight")), _units.value(QStringLiteral("few")),
                     _units.value(QStringLiteral("many")), _units.value(QStringLiteral("calc_add")),
                     _units.value(QStringLiteral("calc_mul"))},
              false);
    for (const QString& key : {QStringLiteral("src/calc.c"), QStringLiteral("src/branches.c"),
                               QStringLiteral("src/test_calc.c")})
        fileRow(page, key, true);
    page.updatePage(1, true, true);
    // The rows are sorted by now, so the first one is many with its V(g) of 11. The unit picture
    // thus has a ticked row beside unticked ones.
    page.unitListView->topLevelItem(0)->setCheckState(0, Qt::Checked);
    QVERIFY(!saveScreenshot(&page, QStringLiteral("component-selection-units"), QSize(760, 480)).isNull());
    page.updatePage(1, true, false);
    QVERIFY(!saveScreenshot(&page, QStringLiteral("component-selection-files"), QSize(760, 480)).isNull());

    QZStComponentSelectionPage objects(QStringLiteral("Select the classes or methods that you want to test."), 2, true);
    fillUnits(objects, {_units.value(QStringLiteral("Counter"))}, true);
    objects.updatePage(2, true, true);
    // Opens the class so that its methods are in the picture too.
    objects.unitListView->expandAll();
    QVERIFY(!saveScreenshot(&objects, QStringLiteral("component-selection-classes"), QSize(760, 420)).isNull());
}

// Supplies main() with an application object and runs the private slots. The include after it is
// needed because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestQZStComponentSelectionPage)
#include "tst_qzstcomponentselectionpage.moc"
