// The metrics graph: ranges and steps, box positions, the grid read back from the painted image,
// merging, the selection actions and the popup menu, and the list of chosen items.

#include "menuentries.h"
#include "modalanswer.h"
#include "qzstafunctiontag.h"
#include "qzstdata.h"
#include "qzstfile.h"
#include "qzstgraphicaltagcontainer.h"
#include "qzstgraphicaltagitem.h"
#include "qzstgraphicaltagview.h"
#include "qzstproject.h"
#include "qzstrootfolder.h"
#include "qzsttestedtagitem.h"
#include "screenshot.h"
#include "teststudio.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Rows of a page list: name in column 0, the horizontal value in column 1 and the vertical one
// in column 2 (file selection: "Source Lines" and "Halstead Metric - Size -").
struct PageRows
{
    // The rows are created as items of this tree, and the list below only points at them. The
    // tests declare their PageRows before the view, so the view, which refers to the rows, is
    // destroyed first.
    QTreeWidget list;
    QList<QZStCheckTestedTagItem*> rows;

    // Returns the row so that a test can later find its box with boxOf. The cell texts are stored
    // as given, so a test decides itself whether they are padded.
    QZStCheckTestedTagItem* add(const QString& name, const QString& h, const QString& v, bool on = false,
                                QZStTestedTag* tag = nullptr)
    {
        auto* row = new QZStCheckTestedTagItem(&list, tag, on);
        row->setText(0, name);
        row->setText(1, h);
        row->setText(2, v);
        rows << row;
        return row;
    }
};

// "3 7 12" becomes {3, 7, 12}. Doubled spaces yield no extra entry, while a word that is no number
// would come out as 0.
QList<int> ints(const QString& text)
{
    QList<int> out;
    for (const QString& s : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << s.toInt();
    return out;
}

// Pairs a box with its row by pointer, not by name, so two rows with equal names stay apart. The
// result is null if no box belongs to the row, and callers use it unchecked.
QZStGraphicalTagItem* boxOf(QZStGraphicalTagView& view, QZStCheckTestedTagItem* row)
{
    for (QZStGraphicalTagItem* box : view.items)
        if (box->checkItem == row)
            return box;
    return nullptr;
}

// rgb() gives a fully opaque value, which can be compared directly with what QImage::pixel returns
// for an opaque grab.
const QRgb Gray = QColor(Qt::gray).rgb();

} // namespace

// Most tests follow one path: fill a PageRows, pass it to setItems with column 1 as the horizontal
// and column 2 as the vertical metric, give the view a size, then read its boxes, merge records
// and plot geometry. Boxes are laid out for a size, so positions mean something only after the
// resize. Where the relayed toggles are counted or passed on, the moment of connecting matters,
// because setItems already emits for rows that start checked.
class TestQZStGraphicalTagView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QZStData::initialize(&_host, nullptr); }
    void cleanupTestCase() { QZStData::initialize(nullptr, nullptr); }
    void metricValue_data();
    void metricValue();
    void ranges_data();
    void ranges();
    void emptyList();
    void boxesOnTheGrid();
    void gridReadBack();
    void paintsWhenGridCannotAdvance_data();
    void paintsWhenGridCannotAdvance();
    void largeValuesInsidePlot();
    void merging();
    void firstRecordTakesOver();
    void labelAtTheRightEdge();
    void selectionActions();
    void popupMenu();
    void containerRules();
    void containerMatchesByTag();
    void screenshots();

private:
    TestStudio _host;
};

// Cells hold display text, so a value may be padded, a dash, or in decimal or exponent form. What
// cannot be read as a number counts as 0, and fractions are cut toward zero: 23.5 gives 23 and
// -3.9 gives -3.
void TestQZStGraphicalTagView::metricValue_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("value");
    QTest::newRow("padded whole") << QStringLiteral("        12") << 12;
    QTest::newRow("padded dash") << QStringLiteral("         -") << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("letters") << QStringLiteral("abc") << 0;
    QTest::newRow("decimal") << QStringLiteral("      23.5") << 23;
    QTest::newRow("decimal small") << QStringLiteral("7.25") << 7;
    // A plain integer parse would reject this form and yield 0, so large metrics depend on the
    // text being read as a floating-point number.
    QTest::newRow("exponent") << QStringLiteral("1.23457e+06") << 1234570;
    QTest::newRow("negative toward zero") << QStringLiteral("-3.9") << -3;
    // Converting a double beyond the range of int is undefined in C++, so the value has to be
    // limited before the conversion.
    QTest::newRow("beyond int") << QStringLiteral("1e30") << INT_MAX;
}

void TestQZStGraphicalTagView::metricValue()
{
    QFETCH(QString, cell);
    QFETCH(int, value);
    QCOMPARE(QZStGraphicalTagView::metricValue(cell), value);
}

// The rows sit on both sides of each change of step. Ranges 9 and 14 give step 2, 15 to 39 give 5,
// 40 to 99 give 10, and 100 and 250 give a tenth of the range, 10 and 25.
void TestQZStGraphicalTagView::ranges_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("step");
    QTest::newRow("3 7 12") << QStringLiteral("3 7 12") << 3 << 12 << 2;
    QTest::newRow("range 14") << QStringLiteral("86 100") << 86 << 100 << 2;
    QTest::newRow("range 15") << QStringLiteral("85 100") << 85 << 100 << 5;
    QTest::newRow("range 39") << QStringLiteral("61 100") << 61 << 100 << 5;
    QTest::newRow("range 40") << QStringLiteral("60 100") << 60 << 100 << 10;
    QTest::newRow("range 99") << QStringLiteral("1 100") << 1 << 100 << 10;
    QTest::newRow("range 100") << QStringLiteral("0 100") << 0 << 100 << 10;
    QTest::newRow("range 250") << QStringLiteral("0 250") << 0 << 250 << 25;
    // Equal values would leave a range of zero and nothing to divide by when scaling. The axis is
    // widened by one on each side, 3 to 5, and gets step 1.
    QTest::newRow("all 4") << QStringLiteral("4 4 4") << 3 << 5 << 1;
    // The lower end moves down from 150 to 100 here, and the step follows the widened range: 400 -
    // 100 = 300, a tenth of which is 30. The smaller ranges above keep their lowest value as it
    // is.
    QTest::newRow("150 to 400") << QStringLiteral("150 260 400") << 100 << 400 << 30;
}

// Each value goes into both columns, so one expected set serves the two axes, and an axis that
// read the wrong bounds or step would stand out.
void TestQZStGraphicalTagView::ranges()
{
    QFETCH(QString, values);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, step);
    PageRows page;
    for (int v : ints(values))
        page.add(QString::number(v), QString::number(v).rightJustified(10), QString::number(v).rightJustified(10));
    QZStGraphicalTagView view(FileSelection);
    view.setItems(page.rows, 1, 2);
    QCOMPARE(view.xLow, low);
    QCOMPARE(view.xHigh, high);
    QCOMPARE(view.horizontalStep, step);
    QCOMPARE(view.yLow, low);
    QCOMPARE(view.yHigh, high);
    QCOMPARE(view.verticalStep, step);
    QCOMPARE(view.items.size(), page.rows.size());
    QCOMPARE(view.horizontalMetric, 1);
    QCOMPARE(view.verticalMetric, 2);
}

void TestQZStGraphicalTagView::emptyList()
{
    // With nothing to show the plot runs from 0 to 100 on both axes with the step of that range.
    QZStGraphicalTagView view(FileSelection);
    view.setItems({}, 1, 2);
    QCOMPARE(view.xLow, 0);
    QCOMPARE(view.xHigh, 100);
    QCOMPARE(view.yLow, 0);
    QCOMPARE(view.yHigh, 100);
    QCOMPARE(view.horizontalStep, 10);
    view.resize(400, 400);
    // grab paints the view without showing it, so this also runs the painting code with no boxes
    // at all.
    QVERIFY(!view.grab().isNull());
}

void TestQZStGraphicalTagView::boxesOnTheGrid()
{
    // Values on every multiple of the step from 0: each box's reference point (its position plus
    // the fixed 6 pixels) lies on its grid line within a pixel, horizontally and vertically.
    PageRows page;
    // The eleven values 0, 10, ... 100 span a range of 100, which gives step 10, so value number k
    // belongs exactly on grid line k.
    for (int k = 0; k <= 10; ++k) {
        const QString v = QString::number(10 * k).rightJustified(10);
        page.add(QStringLiteral("u%1").arg(k), v, v);
    }
    QZStGraphicalTagView view(FileSelection);
    view.setItems(page.rows, 1, 2);
    view.resize(733, 517);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.horizontalStep, 10);
    QVERIFY(view.xPixelStep > 0);
    // Guards the test itself: at this odd size at least one axis must have a fraction of a pixel
    // left over per step. With whole steps on both axes, rounding errors could not build up and
    // the checks below would prove little.
    QVERIFY(view.xPixelFraction > 0.01f || view.yPixelFraction > 0.01f);
    for (int k = 0; k <= 10; ++k) {
        QZStGraphicalTagItem* box = boxOf(view, page.rows[k]);
        QVERIFY(box->isVisible());
        // Grid lines advance by whole pixel steps from the lower left corner of the plot. Values
        // grow upward while pixel rows grow downward, hence the minus for the vertical line.
        const int gridX = view.plotLeft + k * view.xPixelStep;
        const int gridY = view.plotBottom - k * view.yPixelStep;
        QVERIFY2(qAbs(box->x() + 6 - gridX) <= 1, qPrintable(QStringLiteral("k %1: x %2 grid %3").arg(k).arg(box->x()).arg(gridX)));
        // The vertical reference is the middle of the box, so half its height is added before
        // comparing with the grid line.
        QVERIFY2(qAbs(box->y() + box->height() / 2 - gridY) <= 1,
                 qPrintable(QStringLiteral("k %1: y %2 grid %3").arg(k).arg(box->y()).arg(gridY)));
        // Ties the position on screen to the functions that compute it, so that xCoord and yCoord
        // cannot drift from the actual layout.
        QCOMPARE(box->pos(), QPoint(view.xCoord(box, 10 * k), view.yCoord(box, 10 * k)));
    }
}

void TestQZStGraphicalTagView::gridReadBack()
{
    // 3, 7, 12: lines at 5, 7, 9, 11; gray pixels lie exactly on the computed columns and rows.
    PageRows page;
    page.add(QStringLiteral("a"), QStringLiteral("3"), QStringLiteral("3"));
    page.add(QStringLiteral("b"), QStringLiteral("7"), QStringLiteral("7"));
    page.add(QStringLiteral("c"), QStringLiteral("12"), QStringLiteral("12"));
    QZStGraphicalTagView view(FileSelection);
    view.setItems(page.rows, 1, 2);
    view.resize(640, 480);
    // The boxes are child widgets and would be drawn over the plot in the grab, hiding grid pixels
    // or adding colours of their own.
    for (QZStGraphicalTagItem* box : view.items)
        box->setVisible(false);
    const QImage image = view.grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    // The loops use widget coordinates as image coordinates, which holds only at a ratio of 1. At
    // 2, each widget pixel would cover two image pixels per direction.
    QCOMPARE(dpr, 1.0);
    // The range is 12 - 3 = 9 and the step 2, so one step takes two ninths of the plot width,
    // rounded down.
    QCOMPARE(view.xPixelStep, (view.plotRight - view.plotLeft) * 2 / 9);
    QList<int> columns, rows;
    for (int k = 1; view.plotLeft + k * view.xPixelStep <= view.plotRight; ++k)
        columns << view.plotLeft + k * view.xPixelStep;
    for (int k = 1; view.plotBottom - k * view.yPixelStep >= view.plotTop; ++k)
        rows << view.plotBottom - k * view.yPixelStep;
    // Four lines fit, at 5, 7, 9 and 11. A fifth would stand for 13, beyond the upper end of 12.
    QCOMPARE(columns.size(), 4);
    QCOMPARE(rows.size(), 4);
    // Along a row of pixels between two grid rows, gray appears on the grid columns only.
    const int probeY = (rows[0] + rows[1]) / 2;
    // Runs strictly between the plot's edges, because the axis occupies plotLeft itself. Comparing
    // two booleans checks both directions at once: no grid column is missing and no gray pixel is
    // stray.
    for (int x = view.plotLeft + 1; x < view.plotRight; ++x)
        QCOMPARE(image.pixel(x, probeY) == Gray, columns.contains(x));
    // Halfway between two grid columns, so the vertical scan meets the horizontal grid lines
    // without running along a vertical one.
    const int probeX = (columns[0] + columns[1]) / 2;
    for (int y = view.plotTop + 1; y < view.plotBottom; ++y)
        QCOMPARE(image.pixel(probeX, y) == Gray, rows.contains(y));
    // The axes are dark blue.
    QCOMPARE(QColor(image.pixel(view.plotLeft, probeY)), QColor(Qt::darkBlue));
    QCOMPARE(QColor(image.pixel(probeX, view.plotBottom)), QColor(Qt::darkBlue));
}

// Two ways to get less than one pixel per step. A font size of 0 keeps the default font, and a
// step of -1 keeps the step that the view chose.
void TestQZStGraphicalTagView::paintsWhenGridCannotAdvance_data()
{
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<int>("step");
    // 100000 steps in a view 300 pixels wide leave far less than one pixel for each.
    QTest::newRow("step 1 over 0 to 100000") << 0 << 1;
    // The view's own step would be 10000, only ten steps across, so here it is the large font,
    // through the margins, that uses up the space.
    QTest::newRow("margins wider than the view") << 90 << -1;
}

void TestQZStGraphicalTagView::paintsWhenGridCannotAdvance()
{
    QFETCH(int, fontSize);
    QFETCH(int, step);
    PageRows page;
    page.add(QStringLiteral("low"), QStringLiteral("0"), QStringLiteral("0"));
    page.add(QStringLiteral("high"), QStringLiteral("100000"), QStringLiteral("100000"));
    QZStGraphicalTagView view(FileSelection);
    if (fontSize) {
        QFont f = view.font();
        f.setPixelSize(fontSize);
        view.setFont(f);
    }
    view.setItems(page.rows, 1, 2);
    view.resize(300, 300);
    // Applied after the resize, so the pixel step is computed for the 300 by 300 view.
    if (step > 0)
        view.updatePlot(1, 2, step, step, true);
    else
        view.updatePlot(1, 2, view.horizontalStep, view.verticalStep, true);
    // Confirms that the case is really reached. A grid loop moving by a whole pixel step of zero
    // would never get to the edge, so the grab below returning at all is the main result.
    QVERIFY(view.xPixelStep < 1);
    const QImage image = view.grab().toImage();
    QVERIFY(!image.isNull());
    // Only the default font leaves a plot whose inside can be looked at. With the large font the
    // margins take up the view.
    if (!fontSize) {
        // No grid: no gray pixel inside the plot.
        for (int x = view.plotLeft + 1; x < view.plotRight; x += 3)
            for (int y = view.plotTop + 1; y < view.plotBottom; y += 3)
                QVERIFY(image.pixel(x, y) != Gray);
    }
}

// A value times a pixel width can pass the largest int: 2000000 * 1200 is 2400000000, above
// 2147483647. The boxes must still land inside the plot.
void TestQZStGraphicalTagView::largeValuesInsidePlot()
{
    PageRows page;
    page.add(QStringLiteral("a"), QStringLiteral("1.9e+06"), QStringLiteral("0"));
    page.add(QStringLiteral("b"), QStringLiteral("2e+06"), QStringLiteral("2.1e+06"));
    QZStGraphicalTagView view(FileSelection);
    view.setItems(page.rows, 1, 2);
    view.resize(1200, 800);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    for (QZStGraphicalTagItem* box : view.items) {
        // The two points lie far apart, so neither box may be hidden by merging.
        QVERIFY(!box->isHidden());
        // x() + 6 is the box's reference point, and one pixel of rounding is allowed at either
        // edge.
        QVERIFY(box->x() + 6 >= view.plotLeft - 1 && box->x() + 6 <= view.plotRight + 1);
        QVERIFY(box->y() >= view.plotTop - box->height() && box->y() <= view.plotBottom);
    }
}

void TestQZStGraphicalTagView::merging()
{
    PageRows page;
    // The rows cover the cases of merging: a and b share a point and are both checked, c and d
    // share one and differ, and e stands alone.
    auto* a = page.add(QStringLiteral("a"), QStringLiteral("5"), QStringLiteral("5"), true);
    auto* b = page.add(QStringLiteral("b"), QStringLiteral("5"), QStringLiteral("5"), true);
    auto* c = page.add(QStringLiteral("c"), QStringLiteral("90"), QStringLiteral("90"), true);
    auto* d = page.add(QStringLiteral("d"), QStringLiteral("90"), QStringLiteral("90"), false);
    auto* e = page.add(QStringLiteral("e"), QStringLiteral("50"), QStringLiteral("50"), false);
    QZStGraphicalTagView view(FileSelection);
    // Attached before setItems, since the initial checked rows are relayed during that call and
    // would be missed later.
    QSignalSpy relayed(&view, &QZStGraphicalTagView::toggled);
    view.setItems(page.rows, 1, 2);
    // The rows that start checked are relayed, so that the list learns the first choice.
    QCOMPARE(relayed.size(), 3);
    view.resize(500, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QZStGraphicalTagItem* boxA = boxOf(view, a);
    QZStGraphicalTagItem* boxC = boxOf(view, c);
    QVERIFY(boxA->isVisible());
    QVERIFY(!boxOf(view, b)->isVisible());
    QVERIFY(boxC->isVisible());
    QVERIFY(!boxOf(view, d)->isVisible());
    QVERIFY(boxOf(view, e)->isVisible());
    // There is one record for each visible box: the points at 5, 50 and 90.
    QCOMPARE(view.managers.size(), 3);
    QCOMPARE(boxA->toolTip(), QStringLiteral("a\nb"));
    // The visible box lists its own row first and the merged ones after it, and the tool tip shows
    // the names in the same order.
    QCOMPARE(boxA->assocItems, (QList<QZStCheckTestedTagItem*>{a, b}));
    QCOMPARE(boxOf(view, b)->toolTip(), QStringLiteral("b"));
    // Row a was placed first, so its record is the first one. Its label shows the first name, and
    // the dots stand for the merged rest.
    QCOMPARE(view.labelText(view.managers.first()), QStringLiteral("a..."));
    // Checked only when both were; the hidden box keeps its own state; merging relays nothing.
    QVERIFY(boxA->isChecked());
    QVERIFY(!boxC->isChecked());
    QVERIFY(!boxOf(view, d)->isChecked());
    QCOMPARE(relayed.size(), 3);
    // Unchecking the merged box is relayed once, for the visible box standing for both rows.
    relayed.clear();
    // Aims at the indicator rather than the centre of the widget, so that the click falls on the
    // part that toggles.
    QTest::mouseClick(boxA, Qt::LeftButton, {}, QZStGraphicalTagView::indicatorRect(boxA).center());
    QCOMPARE(relayed.size(), 1);
    QCOMPARE(relayed[0][0].toBool(), false);
    QCOMPARE(relayed[0][1].value<QZStGraphicalTagItem*>(), boxA);
    // A new layout throws the merging away and merges afresh.
    view.resize(520, 420);
    // Merging without a reset would add b a second time and give 3 here. The hidden box also goes
    // back to standing for its own row alone.
    QCOMPARE(boxA->assocItems.size(), 2);
    QCOMPARE(boxOf(view, b)->assocItems.size(), 1);
}

void TestQZStGraphicalTagView::firstRecordTakesOver()
{
    // A box meeting two placed boxes joins the first one placed, whichever lies nearer; the same
    // holds at negative positions.
    PageRows page;
    // The five rows share one value, but that does not matter here: the test calls isDrawable
    // itself and passes the positions by hand.
    for (const char* name : {"right", "left", "middle", "under", "last"})
        page.add(QString::fromLatin1(name), QStringLiteral("1"), QStringLiteral("1"), true);
    QZStGraphicalTagView view(FileSelection);
    view.setItems(page.rows, 1, 2);
    const QRect indicator(0, 0, 13, 13);
    QList<QZStGraphicalTagItem*>& b = view.items;
    // True means the box was placed and got a record of its own; false means it was joined to an
    // existing one. The 13-pixel boxes at x 200 and 180 cover 200 to 212 and 180 to 192, so they
    // do not touch.
    QVERIFY(view.isDrawable(b[0], indicator, QPoint(200, 100)));
    QVERIFY(view.isDrawable(b[1], indicator, QPoint(180, 100)));
    // At x 190 the box covers 190 to 202 and meets both neighbours. It joins b[0], the first
    // placed, although b[1] comes first from left to right.
    QVERIFY(!view.isDrawable(b[2], indicator, QPoint(190, 100)));
    QCOMPARE(b[0]->assocItems, (QList<QZStCheckTestedTagItem*>{page.rows[0], page.rows[2]}));
    QVERIFY(view.isDrawable(b[3], indicator, QPoint(-5000, -5000)));
    // -5000 to -4988 overlaps -4990 to -4978, so the box is joined. Code that divides positions
    // into cells must not go wrong below zero, where integer division rounds toward zero.
    QVERIFY(!view.isDrawable(b[4], indicator, QPoint(-4990, -4990)));
    QCOMPARE(b[3]->assocItems.size(), 2);
    // Right, left and under were placed, and middle and last were joined. The count also relies on
    // setItems having placed nothing while the view was not yet shown.
    QCOMPARE(view.managers.size(), 3);
}

void TestQZStGraphicalTagView::labelAtTheRightEdge()
{
    // A point on the horizontal axis at its right end: the label goes above the box and would
    // pass the edge, so it ends 4 pixels before the edge, just above the box.
    PageRows page;
    page.add(QStringLiteral("start"), QStringLiteral("0"), QStringLiteral("0"));
    // The other two rows stretch both axes to 0 to 100, which puts this point exactly in the lower
    // right corner of the plot.
    auto* end = page.add(QStringLiteral("a_rather_long_unit_name"), QStringLiteral("100"), QStringLiteral("0"));
    page.add(QStringLiteral("top"), QStringLiteral("50"), QStringLiteral("100"));
    QZStGraphicalTagView view(FileSelection);
    view.setItems(page.rows, 1, 2);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Lays the plot out again with the last argument on, and the records are read only afterwards
    // because a new layout replaces them.
    view.updatePlot(1, 2, view.horizontalStep, view.verticalStep, true);
    const QZStGraphicalTagView::QZStGraphicalManager* m = nullptr;
    for (const auto* record : view.managers)
        if (record->item->checkItem == end)
            m = record;
    QVERIFY(m);
    // labelRect needs a painter to measure text. This image only carries one and its pixels are
    // never looked at.
    QImage image(view.size(), QImage::Format_ARGB32);
    QPainter painter(&image);
    // A painter on an image starts with the image's default font, so without this line the label
    // would be measured in a font other than the view's.
    painter.setFont(view.font());
    const QRect label = view.labelRect(&painter, m);
    // QRect::right() is the last column inside the rectangle, so the label ends at x 396 in a view
    // 400 pixels wide.
    QCOMPARE(label.right(), view.width() - 4);
    QCOMPARE(label.bottom(), m->rect.top() - 4);
    QCOMPARE(label.height(), m->rect.height());
    QCOMPARE(view.labelText(m), QStringLiteral("a_rather_long_unit_name"));
}

// Rows a and b merge into one visible box and c stands alone, so each menu action changes two
// boxes. The relay count therefore grows by 2 per action: 2, 4, 6.
void TestQZStGraphicalTagView::selectionActions()
{
    PageRows page;
    auto* a = page.add(QStringLiteral("a"), QStringLiteral("5"), QStringLiteral("5"), true);
    auto* b = page.add(QStringLiteral("b"), QStringLiteral("5"), QStringLiteral("5"), true);
    auto* c = page.add(QStringLiteral("c"), QStringLiteral("50"), QStringLiteral("50"), false);
    QZStGraphicalTagView view(FileSelection);
    view.setItems(page.rows, 1, 2);
    view.resize(500, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Created after setItems, so the relays for the rows that start checked are not in the counts
    // below.
    QSignalSpy relayed(&view, &QZStGraphicalTagView::toggled);
    // Reverse Selection touches the visible boxes only, each change relayed.
    view.changeSelection(QZStGraphicalTagView::ReverseSelection);
    QVERIFY(!boxOf(view, a)->isChecked());
    // The hidden box of b keeps the tick it started with, although the box that stands for it has
    // been unticked.
    QVERIFY(boxOf(view, b)->isChecked());
    QVERIFY(boxOf(view, c)->isChecked());
    QCOMPARE(relayed.size(), 2);
    // setChecked reaches every box, hidden ones too, and relays nothing.
    view.setChecked({}, true);
    for (QZStGraphicalTagItem* box : view.items)
        QVERIFY(!box->isChecked());
    // The count stays at 2 even though b's box changed just now. If this call did relay, a list
    // connected to the view would be edited by its own choice coming back.
    QCOMPARE(relayed.size(), 2);
    view.changeSelection(QZStGraphicalTagView::SelectAll);
    QVERIFY(boxOf(view, a)->isChecked());
    // setChecked has just cleared the hidden box, and Select All passes it by, so it stays clear.
    QVERIFY(!boxOf(view, b)->isChecked());
    QVERIFY(boxOf(view, c)->isChecked());
    QCOMPARE(relayed.size(), 4);
    view.changeSelection(QZStGraphicalTagView::UnselectAll);
    QVERIFY(!boxOf(view, a)->isChecked() && !boxOf(view, c)->isChecked());
    QCOMPARE(relayed.size(), 6);
}

namespace {

// Notes the entries of the popup menu, then activates `answer` (none: closes the menu).
ModalAnswer::Action popupAnswer(const QString& answer, QStringList* texts)
{
    // Copies the answer and the pointer, not the list itself, so the entries land in the caller's
    // variable, which must outlive the ModalAnswer using this action.
    return [=](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (!menu)
            return;
        *texts = menuTexts(menu);
        // Closing without a choice stands for a user who dismisses the menu.
        if (answer.isEmpty())
            menu->close();
        else
            ModalAnswer::menuEntry(answer)(w);
    };
}

} // namespace

void TestQZStGraphicalTagView::popupMenu()
{
    PageRows page;
    auto* a = page.add(QStringLiteral("a"), QStringLiteral("5"), QStringLiteral("5"), false);
    QZStGraphicalTagView view(FileSelection);
    view.setItems(page.rows, 1, 2);
    view.resize(400, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy options(&view, &QZStGraphicalTagView::optionsCalled);
    // The only value is 5, so the axes run from 4 to 6 and the box sits near the middle. This
    // point by the upper right corner is clear of it.
    const QPoint background(view.width() - 10, 10);
    // A left click on the background changes nothing and opens nothing.
    QTest::mouseClick(&view, Qt::LeftButton, {}, background);
    QVERIFY(!boxOf(view, a)->isChecked());

    QStringList texts;
    {
        // Set up before the click, because the open menu holds that call until it is closed. The
        // block ends the answer's life before the next one is made.
        ModalAnswer answer(popupAnswer(QStringLiteral("Select All"), &texts));
        QTest::mouseClick(&view, Qt::RightButton, {}, background);
        QVERIFY(answer.answered());
    }
    // A separator is noted as "-", so its place is checked together with the entries.
    QCOMPARE(texts, (QStringList{QStringLiteral("Select All"), QStringLiteral("Unselect All"),
                                 QStringLiteral("Reverse Selection"), QStringLiteral("-"),
                                 QStringLiteral("Options...")}));
    QVERIFY(boxOf(view, a)->isChecked());

    {
        ModalAnswer answer(popupAnswer(QStringLiteral("Options..."), &texts));
        QTest::mouseClick(&view, Qt::RightButton, {}, background);
        QVERIFY(answer.answered());
    }
    QCOMPARE(options.size(), 1);

    // Emptied so that the five entries found below prove that the menu opened this time too.
    texts.clear();
    {
        ModalAnswer answer(popupAnswer(QString(), &texts));
        QTest::mouseClick(&view, Qt::RightButton, {}, background);
        QVERIFY(answer.answered());
    }
    QCOMPARE(texts.size(), 5);
    // Dismissing the menu neither changes the tick nor asks for the options again.
    QVERIFY(boxOf(view, a)->isChecked());
    QCOMPARE(options.size(), 1);
}

namespace {

// Function tags of two source files in a project, for rows matched by their tag.
struct TagFixture
{
    // Declared first and therefore destroyed last, so the directory is still there while the
    // project is being destroyed.
    QTemporaryDir dir;
    QZStProject project;
    QList<QZStTestedTag*> tags;

    // Creates the source file on disk at its first use, adds it to the project once, and hangs a
    // new tag on it. Tests call project.create before this, as it works on the project's root
    // folder.
    QZStTestedTag* function(const QString& fileName, const QString& name, int line)
    {
        const QString source = dir.filePath(fileName);
        if (!QFile::exists(source)) {
            QFile f(source);
            if (f.open(QIODevice::WriteOnly))
                f.write("int x;\n");
        }
        // Asks for the file before adding it, so that two functions of a.c share one QZStFile
        // instead of entering the source twice.
        QZStFile* file = project.rootFolder()->isIn(source);
        if (!file)
            file = project.rootFolder()->addFile(source, true);
        auto* tag = new QZStAFunctionTag(name, source, line, file, nullptr);
        tags << tag;
        return tag;
    }
};

// Gives the cells from top to bottom, so comparing the result checks the order of the rows as well
// as their content.
QStringList column(QTreeWidget& list, int c)
{
    QStringList out;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        out << list.topLevelItem(i)->text(c);
    return out;
}

// Calls the list's slot directly, without touching the box's own tick. The name is looked up at
// run time, and the argument types pick this slot from QWidget's own update functions. A changed
// signature makes the QVERIFY fail.
void tick(QZStGraphicalTagContainer& container, QZStGraphicalTagItem* box, bool on)
{
    QVERIFY(QMetaObject::invokeMethod(&container, "update", Q_ARG(bool, on), Q_ARG(QZStGraphicalTagItem*, box)));
}

} // namespace

// The list's rules step by step: a tick appends a row, a tick on a row that is still checked
// changes nothing, a tick on an unchecked row moves it to the end, and unticking removes it. The
// choice then goes back from the list to the view.
void TestQZStGraphicalTagView::containerRules()
{
    TagFixture t;
    t.project.create(t.dir.filePath(QStringLiteral("P.gvp")));
    PageRows page;
    auto* openRow = page.add(QStringLiteral("open"), QStringLiteral("1"), QStringLiteral("1"), true,
                        t.function(QStringLiteral("a.c"), QStringLiteral("open"), 1));
    auto* readRow = page.add(QStringLiteral("read"), QStringLiteral("40"), QStringLiteral("40"), false,
                        t.function(QStringLiteral("a.c"), QStringLiteral("read"), 2));
    auto* closeRow = page.add(QStringLiteral("close"), QStringLiteral("90"), QStringLiteral("90"), false,
                        t.function(QStringLiteral("b.c"), QStringLiteral("close"), 3));
    QZStGraphicalTagView view(UnitSelection);
    QZStGraphicalTagContainer container(UnitSelection);
    QCOMPARE(container.columnCount(), 2);
    QCOMPARE(container.headerItem()->text(0), QStringLiteral("Tested Units"));
    QCOMPARE(container.headerItem()->text(1), QStringLiteral("Filename"));
    // String-based connections are matched at run time and return false on a mismatch, hence the
    // QVERIFY. It has to precede setItems, or the list would miss the rows that start checked.
    QVERIFY(QObject::connect(&view, SIGNAL(toggled(bool,QZStGraphicalTagItem*)), &container,
                             SLOT(update(bool,QZStGraphicalTagItem*))));
    view.setItems(page.rows, 1, 2);
    view.resize(500, 400);
    // The first choice arrives through the relayed initial state.
    QCOMPARE(column(container, 0), QStringList{QStringLiteral("open")});
    QCOMPARE(column(container, 1), QStringList{QStringLiteral("a.c")});
    // Changing the box in code emits the same relay as a click, so the list gains a row at its
    // end.
    boxOf(view, readRow)->setChecked(true);
    boxOf(view, closeRow)->setChecked(true);
    QCOMPARE(column(container, 0), (QStringList{QStringLiteral("open"), QStringLiteral("read"), QStringLiteral("close")}));
    QCOMPARE(column(container, 1), (QStringList{QStringLiteral("a.c"), QStringLiteral("a.c"), QStringLiteral("b.c")}));
    // An item unchecked in the list is replaced by a checked row at the end; a checked one stays.
    static_cast<QZStCheckTestedTagItem*>(container.topLevelItem(0))->setOn(false);
    // The row for read is still checked, so ticking its point again must neither duplicate nor
    // move it.
    tick(container, boxOf(view, readRow), true);
    QCOMPARE(column(container, 0), (QStringList{QStringLiteral("open"), QStringLiteral("read"), QStringLiteral("close")}));
    tick(container, boxOf(view, openRow), true);
    // open was unchecked at the top, so it was taken out and added again at the end: open, read,
    // close becomes read, close, open.
    QCOMPARE(column(container, 0), (QStringList{QStringLiteral("read"), QStringLiteral("close"), QStringLiteral("open")}));
    // Unticking removes the row whether it was checked or not.
    static_cast<QZStCheckTestedTagItem*>(container.topLevelItem(0))->setOn(false);
    tick(container, boxOf(view, readRow), false);
    QCOMPARE(column(container, 0), (QStringList{QStringLiteral("close"), QStringLiteral("open")}));
    // After the removal the first row is close. Switching it off leaves one unchecked and one
    // checked row for getItems to tell apart.
    static_cast<QZStCheckTestedTagItem*>(container.topLevelItem(0))->setOn(false);
    QList<QZStTestedTag*> checked, unchecked;
    container.getItems(checked, true);
    container.getItems(unchecked, false);
    QCOMPARE(checked, QList<QZStTestedTag*>{openRow->tag});
    QCOMPARE(unchecked, QList<QZStTestedTag*>{closeRow->tag});
    // The list's choice ticks exactly its points, without relaying anything.
    container.getItems(checked, true);
    // The boxes of read and close are still ticked from earlier, because tick() went to the list
    // alone. The call must therefore clear these two as well as keep open.
    view.setChecked(QList<QZStTestedTag*>{openRow->tag}, true);
    QVERIFY(boxOf(view, openRow)->isChecked());
    QVERIFY(!boxOf(view, readRow)->isChecked());
    QVERIFY(!boxOf(view, closeRow)->isChecked());
    // Had the clearing been relayed, the row for close would have been removed from the list here.
    QCOMPARE(column(container, 0), (QStringList{QStringLiteral("close"), QStringLiteral("open")}));
}

void TestQZStGraphicalTagView::containerMatchesByTag()
{
    // Two units with the same name in two files: unticking one leaves the other's row.
    TagFixture t;
    t.project.create(t.dir.filePath(QStringLiteral("P.gvp")));
    PageRows page;
    auto* initA = page.add(QStringLiteral("init"), QStringLiteral("1"), QStringLiteral("1"), true,
                           t.function(QStringLiteral("a.c"), QStringLiteral("init"), 1));
    auto* initB = page.add(QStringLiteral("init"), QStringLiteral("90"), QStringLiteral("90"), true,
                           t.function(QStringLiteral("b.c"), QStringLiteral("init"), 1));
    QZStGraphicalTagView view(UnitSelection);
    QZStGraphicalTagContainer container(UnitSelection);
    QObject::connect(&view, SIGNAL(toggled(bool,QZStGraphicalTagItem*)), &container,
                     SLOT(update(bool,QZStGraphicalTagItem*)));
    view.setItems(page.rows, 1, 2);
    view.resize(500, 400);
    QCOMPARE(column(container, 1), (QStringList{QStringLiteral("a.c"), QStringLiteral("b.c")}));
    // The name alone would match the a.c row first and remove the wrong one, so the list has to
    // compare tags.
    boxOf(view, initB)->setChecked(false);
    QCOMPARE(column(container, 1), QStringList{QStringLiteral("a.c")});
    QList<QZStTestedTag*> checked;
    container.getItems(checked, true);
    QCOMPARE(checked, QList<QZStTestedTag*>{initA->tag});
}

void TestQZStGraphicalTagView::screenshots()
{
    PageRows page;
    const char* names[] = {"calc.c", "parse.c", "lexer.c", "main.c", "util.c", "io.c", "twin.c"};
    // The fifth and the last pair are equal, so util.c and twin.c share a point and give the
    // pictures a merged box.
    const int values[][2] = {{120, 40}, {310, 180}, {260, 95}, {40, 12}, {180, 60}, {75, 33}, {180, 60}};
    for (int i = 0; i < 7; ++i)
        page.add(QString::fromLatin1(names[i]), QString::number(values[i][0]).rightJustified(10),
                 QString::number(values[i][1]).rightJustified(10), i % 2 == 0);
    QZStGraphicalTagView view(FileSelection);
    view.setItems(page.rows, 1, 2);
    QVERIFY(!saveScreenshot(&view, QStringLiteral("metrics-graph-names-off"), QSize(640, 480)).isNull());
    // Keeps the metrics and steps and changes only the last argument, so the two pictures differ
    // by the names.
    view.updatePlot(1, 2, view.horizontalStep, view.verticalStep, true);
    QVERIFY(!saveScreenshot(&view, QStringLiteral("metrics-graph-names-merged"), QSize(640, 480)).isNull());
    // util.c comes first in the rows, so its box is the visible one and lists both names, one per
    // line.
    QCOMPARE(boxOf(view, page.rows[4])->toolTip(), QStringLiteral("util.c\ntwin.c"));
}

// Supplies a main with a QApplication for the widgets. The moc output has to follow the class,
// which is declared in this .cpp file.
QTEST_MAIN(TestQZStGraphicalTagView)
#include "tst_qzstgraphicaltagview.moc"
