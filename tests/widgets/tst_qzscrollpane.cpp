// The scroll pane and its pop-up view, dragged with the mouse.

#include "qzscrollpane.h"

#include "peripheralwidgets.h"

#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <climits>
#include <sstream>

using Metrics = QZScrollPane::Metrics;

// Lets Metrics travel through QVariant, which addColumn and QFETCH need for the data tables. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QZScrollPane::Metrics)

namespace {

// The ratio is not set here and keeps the value a new Metrics has.
Metrics metrics(int x, int y, int pw, int ph, int lw, int lh)
{
    Metrics m;
    m.x = x;
    m.y = y;
    m.paneWidth = pw;
    m.paneHeight = ph;
    m.logicalWidth = lw;
    m.logicalHeight = lh;
    return m;
}

// Turns the six numbers into text, so that a failed comparison prints both sides readably. The
// ratio is left out and so is not compared.
QString text(const Metrics& m)
{
    return QStringLiteral("(%1,%2 %3x%4 in %5x%6)")
        .arg(m.x).arg(m.y).arg(m.paneWidth).arg(m.paneHeight).arg(m.logicalWidth).arg(m.logicalHeight);
}

} // namespace

// The tests up to releaseWithoutDrag work on a bare QZScrollPane and its logical and pixel
// coordinates. Those from cornerButton on go through QZScrollPaneView, whose corner button opens a
// popup pane.
class TestQZScrollPane : public QObject
{
    Q_OBJECT
private slots:
    void setMetricsClamps_data();
    void setMetricsClamps();
    void movePane_data();
    void movePane();
    void conversions_data();
    void conversions();
    void emptySizesDoNotDivideByZero();
    void paneDrawing();
    void inlineDrag();
    void releaseWithoutDrag();
    void metricsText();
    void cornerButton();
    void popupSize_data();
    void popupSize();
    void popupDragScrollsAtRelease();
    void emptyContentsSpawnNoPane();
};

void TestQZScrollPane::setMetricsClamps_data()
{
    QTest::addColumn<Metrics>("given");
    QTest::addColumn<Metrics>("stored");
    // "moved" says whether setMetrics itself has to emit paneMoved, which it does only when it had
    // to correct the position.
    QTest::addColumn<bool>("moved");
    QTest::newRow("inside") << metrics(5, 6, 10, 10, 100, 100) << metrics(5, 6, 10, 10, 100, 100) << false;
    // A pane is at least 1 x 1, even if given as empty.
    QTest::newRow("empty pane") << metrics(0, 0, 0, 0, 100, 100) << metrics(0, 0, 1, 1, 100, 100) << false;
    // The size is cut to the logical size on each axis. The position is still 0, 0, so no signal
    // is due.
    QTest::newRow("pane larger than logical") << metrics(0, 0, 300, 50, 100, 40)
                                              << metrics(0, 0, 100, 40, 100, 40) << false;
    // The pane is pushed back, not shortened: 95 + 10 passes 100, so x becomes 100 - 10 = 90.
    QTest::newRow("pane beyond the right") << metrics(95, 20, 10, 10, 100, 100)
                                           << metrics(90, 20, 10, 10, 100, 100) << true;
    // Correcting both axes still gives one signal, not one per axis.
    QTest::newRow("pane beyond both") << metrics(95, 98, 10, 10, 100, 100)
                                      << metrics(90, 90, 10, 10, 100, 100) << true;
    // setMetrics corrects only the far edges. Unlike movePane, which raises a negative position to
    // 0, it stores -5 as given.
    QTest::newRow("negative position stays") << metrics(-5, 3, 10, 10, 100, 100)
                                             << metrics(-5, 3, 10, 10, 100, 100) << false;
}

void TestQZScrollPane::setMetricsClamps()
{
    QFETCH(Metrics, given);
    QFETCH(Metrics, stored);
    QFETCH(bool, moved);
    QZScrollPane pane;
    QSignalSpy spy(&pane, &QZScrollPane::paneMoved);
    pane.setMetrics(given);
    QCOMPARE(text(pane.metrics()), text(stored));
    QCOMPARE(spy.count(), moved ? 1 : 0);
}

void TestQZScrollPane::movePane_data()
{
    // Pane 10 x 20 in 100 x 100, at (30, 40).
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("newX");
    QTest::addColumn<int>("newY");
    QTest::addColumn<bool>("signal");
    QTest::newRow("same place") << 30 << 40 << 30 << 40 << false;
    QTest::newRow("inside") << 50 << 60 << 50 << 60 << true;
    QTest::newRow("negative") << -5 << -5 << 0 << 0 << true;
    // The largest position is the logical size less the pane size: 100 - 10 = 90 across and 100 -
    // 20 = 80 down.
    QTest::newRow("too far") << 500 << 500 << 90 << 80 << true;
    QTest::newRow("clamped to the same place") << 30 << 40 << 30 << 40 << false;
}

void TestQZScrollPane::movePane()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, newX);
    QFETCH(int, newY);
    QFETCH(bool, signal);
    QZScrollPane pane;
    pane.setMetrics(metrics(30, 40, 10, 20, 100, 100));
    QSignalSpy spy(&pane, &QZScrollPane::paneMoved);
    pane.movePane(x, y);
    QCOMPARE(pane.metrics().x, newX);
    QCOMPARE(pane.metrics().y, newY);
    QCOMPARE(spy.count(), signal ? 1 : 0);
    if (signal)
        QCOMPARE(spy.at(0), (QList<QVariant>{newX, newY}));

    // A smaller logical rectangle moves the pane back inside.
    QSignalSpy moved(&pane, &QZScrollPane::paneMoved);
    // The second spy sees only what setLogicalRect causes, while the first one also holds the
    // signal from movePane.
    pane.setLogicalRect(50, 50);
    QVERIFY(pane.metrics().x + pane.metrics().paneWidth <= 50);
    QVERIFY(pane.metrics().y + pane.metrics().paneHeight <= 50);
    // A signal is due only if the pane no longer fits into 50 x 50. At (30, 40) it does not, as 40
    // + 20 is 60; at (0, 0) it does, so the "negative" row expects none.
    QCOMPARE(moved.count(), newX + 10 > 50 || newY + 20 > 50 ? 1 : 0);
}

void TestQZScrollPane::conversions_data()
{
    // An inline pane (no frame) of 200 x 100 pixels over logical 1000 x 300.
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("toPixelX");
    QTest::addColumn<int>("toPixelY");
    QTest::addColumn<int>("toLogicalX");
    QTest::addColumn<int>("toLogicalY");
    QTest::newRow("0") << 0 << 0 << 0 << 0 << 0;
    // Across, one pixel is 5 logical units; down, it is 3. So 7 becomes 7 / 5 = 1 and 7 / 3 = 2
    // pixels with the fraction dropped, and 7 * 5 = 35 and 7 * 3 = 21 logical units.
    QTest::newRow("7") << 7 << 1 << 2 << 35 << 21;
    QTest::newRow("100") << 100 << 20 << 33 << 500 << 300;
    // Fractions are cut towards zero, not rounded down: -3 / 5 is -0.6 and gives 0.
    QTest::newRow("-3") << -3 << 0 << -1 << -15 << -9;
    // 1000000000 pixels would be 5000000000 and 3000000000 logical units, both beyond the range of
    // int. The expected result for such values is INT_MIN.
    QTest::newRow("huge pixel") << 1000000000 << 200000000 << 333333333 << INT_MIN << INT_MIN;
}

void TestQZScrollPane::conversions()
{
    QFETCH(int, value);
    QZScrollPane pane;
    pane.resize(200, 100);
    pane.setMetrics(metrics(0, 0, 10, 10, 1000, 300));
    // QTEST compares with the named column of the current row, so the expected values need no
    // QFETCH.
    QTEST(pane.logicalToPixelX(value), "toPixelX");
    QTEST(pane.logicalToPixelY(value), "toPixelY");
    QTEST(pane.pixelToLogicalX(value), "toLogicalX");
    QTEST(pane.pixelToLogicalY(value), "toLogicalY");

    // A popup pane's frame is one pixel wide.
    QZScrollPane framed(QZScrollPane::Popup);
    QCOMPARE(framed.frameWidth(), 1);
    // With the frame taken off both sides, the inner area is again 200 x 100, so the scales are
    // those of the inline pane.
    framed.resize(202, 102);
    framed.setMetrics(metrics(0, 0, 10, 10, 1000, 300));
    // The frame shifts the pixels by one: 500 / 5 = 100, plus 1. The way back takes it off first:
    // (101 - 1) * 5 = 500 and (51 - 1) * 3 = 150.
    QCOMPARE(framed.logicalToPixelX(500), 101);
    QCOMPARE(framed.pixelToLogicalX(101), 500);
    QCOMPARE(framed.pixelToLogicalY(51), 150);
}

void TestQZScrollPane::emptySizesDoNotDivideByZero()
{
    // A popup pane 2 pixels wide has no inner area; logical sizes of 0 give no scale.
    QZScrollPane pane(QZScrollPane::Popup);
    pane.resize(2, 2);
    QCOMPARE(pane.pixelToLogicalX(50), 0);
    QCOMPARE(pane.pixelToLogicalY(50), 0);
    QZScrollPane flat;
    flat.resize(0, 0);
    QCOMPARE(flat.pixelToLogicalX(7), 0);
    QCOMPARE(flat.pixelToLogicalY(-7), 0);
    flat.resize(50, 50);
    flat.setMetrics(metrics(0, 0, 0, 0, 0, 0));
    QCOMPARE(flat.logicalToPixelX(5), 0);
    QCOMPARE(flat.logicalToPixelY(5), 0);
    // Showing and grabbing runs the painting code with logical sizes of 0 too, not just the
    // conversions.
    flat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&flat));
    QVERIFY(!flat.grab().isNull());
}

void TestQZScrollPane::paneDrawing()
{
    QZScrollPane pane;
    pane.resize(100, 100);
    // Logical and pixel sizes are both 100, so the scale is 1 and the pane's numbers can be read
    // directly as pixels.
    pane.setMetrics(metrics(10, 20, 30, 40, 100, 100));
    QCOMPARE(pane.paneRect(), QRect(10, 20, 30, 40));
    QImage img = pane.grab().toImage();
    const QColor blue(Qt::blue);
    const QColor bg = pane.palette().color(pane.backgroundRole());
    QCOMPARE(img.pixelColor(10, 20), blue);
    QCOMPARE(img.pixelColor(11, 21), blue);     // second outline
    // The last pixel lies one before the sum of position and size: 10 + 30 - 1 = 39 and 20 + 40 -
    // 1 = 59.
    QCOMPARE(img.pixelColor(39, 59), blue);     // bottom-right pixel of the pane
    QCOMPARE(img.pixelColor(12, 22), bg);       // inside
    QCOMPARE(img.pixelColor(40, 60), bg);       // outside
    savePicture(&pane, QStringLiteral("qzscrollpane"));

    // A pane narrower than one pixel is still drawn one pixel wide.
    pane.setMetrics(metrics(50, 50, 1, 1, 1000, 1000));
    // The scale is now 0.1: position 50 falls on pixel 5, and the width of 0.1 pixel is raised to
    // 1.
    QCOMPARE(pane.paneRect(), QRect(5, 5, 1, 1));
    img = pane.grab().toImage();
    QCOMPARE(img.pixelColor(5, 5), blue);
    QCOMPARE(img.pixelColor(6, 5), bg);
}

void TestQZScrollPane::inlineDrag()
{
    QZScrollPane pane;
    pane.resize(100, 100);
    pane.setMetrics(metrics(10, 10, 20, 20, 200, 200));  // pixels (5, 5) to (15, 15)
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QSignalSpy moved(&pane, &QZScrollPane::paneMoved);
    QSignalSpy released(&pane, &QZScrollPane::paneReleased);

    // Grabbed at (8, 9): the first move only notes where.
    QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(8, 9));
    QTest::mouseMove(&pane, QPoint(8, 9));
    QCOMPARE(moved.count(), 0);
    QTest::mouseMove(&pane, QPoint(28, 49));
    QCOMPARE(moved.count(), 1);
    // The pointer went 20 pixels right and 40 down. At two logical units per pixel that is 40 and
    // 80, added to the start at (10, 10).
    QCOMPARE(moved.at(0), (QList<QVariant>{50, 90}));
    QCOMPARE(pane.paneRect().topLeft(), QPoint(25, 45));
    // Dragged beyond the edge the pane stops at the border.
    QTest::mouseMove(&pane, QPoint(300, -50));
    // The limits are 200 - 20 = 180 at the right and 0 at the top.
    QCOMPARE(moved.at(1), (QList<QVariant>{180, 0}));
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(300, -50));
    QCOMPARE(released.count(), 1);
    // The pane now covers pixels 90 to 99 across and 0 to 9 down, so (90, 0) is on its outline.
    QCOMPARE(pane.grab().toImage().pixelColor(90, 0), QColor(Qt::blue));

    // A new drag grabs afresh.
    QTest::mousePress(&pane, Qt::LeftButton, {}, QPoint(95, 5));
    // This move repeats the press position because the first move of a drag only records the grab
    // point.
    QTest::mouseMove(&pane, QPoint(95, 5));
    QTest::mouseMove(&pane, QPoint(85, 5));
    // 10 pixels to the left are 20 logical units: 180 - 20 = 160. The grab point of the earlier
    // drag must not enter into this.
    QCOMPARE(pane.metrics().x, 160);
    QTest::mouseRelease(&pane, Qt::LeftButton, {}, QPoint(85, 5));
}

void TestQZScrollPane::releaseWithoutDrag()
{
    QZScrollPane pane;
    pane.resize(100, 100);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QSignalSpy released(&pane, &QZScrollPane::paneReleased);
    QSignalSpy moved(&pane, &QZScrollPane::paneMoved);
    QTest::mouseClick(&pane, Qt::LeftButton, {}, QPoint(50, 50));
    // paneReleased follows the mouse button and does not need a move before it.
    QCOMPARE(released.count(), 1);
    QCOMPARE(moved.count(), 0);
}

void TestQZScrollPane::metricsText()
{
    std::ostringstream os;
    os << metrics(1, 2, 3, 4, 50, 60);
    QCOMPARE(QString::fromStdString(os.str()),
             QStringLiteral("QZScrollPane::Metrics( x=1, y=2, pane=(3x4, (50x60)\n"));
}

void TestQZScrollPane::cornerButton()
{
    QZScrollPaneView view;
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QPushButton* corner = view.cornerButton();
    QVERIFY(corner);
    QVERIFY(!corner->icon().isNull());
    QVERIFY(!corner->isVisible());

    view.resizeContents(1000, 1000);
    // The button follows the scroll bars, whose state may settle only once events are processed,
    // hence the waiting checks here and below.
    QTRY_VERIFY(corner->isVisible());
    QVERIFY(corner->isEnabled());
    QVERIFY(view.horizontalScrollBar()->isVisible());

    view.resizeContents(100, 100);
    QTRY_VERIFY(!corner->isVisible());

    // Only one scroll bar: the corner still shows.
    view.resizeContents(100, 2000);
    // 100 fits the width of the view, so only the vertical scroll bar is needed.
    QTRY_VERIFY(corner->isVisible());
    QVERIFY(corner->isEnabled());
    savePicture(&view, QStringLiteral("qzscrollpaneview"));
}

void TestQZScrollPane::popupSize_data()
{
    QTest::addColumn<int>("cw");
    QTest::addColumn<int>("ch");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<float>("ratio");
    // The longer side of the contents is scaled to 200 pixels and the other follows with the same
    // ratio: 200 / 1000 = 0.2 and 250 * 0.2 = 50.
    QTest::newRow("wide") << 1000 << 250 << QSize(200, 50) << 0.2f;
    // A side does not go below 20 pixels: 100 * 0.05 would be 5. The ratio is still that of the
    // longer side. In the "flat" row, 400 * 0.04 = 16 is raised in the same way.
    QTest::newRow("tall") << 100 << 4000 << QSize(20, 200) << 0.05f;
    QTest::newRow("square") << 2000 << 2000 << QSize(200, 200) << 0.1f;
    QTest::newRow("flat") << 5000 << 400 << QSize(200, 20) << 0.04f;
}

void TestQZScrollPane::popupSize()
{
    QFETCH(int, cw);
    QFETCH(int, ch);
    QFETCH(QSize, size);
    QFETCH(float, ratio);
    QZScrollPaneView view;
    view.resize(400, 300);
    view.resizeContents(cw, ch);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(view.cornerButton()->isVisible());

    QTest::mousePress(view.cornerButton(), Qt::LeftButton);
    QZScrollPane* pane = view.scrollPane();
    QVERIFY(pane);
    QCOMPARE(pane->mode(), QZScrollPane::Popup);
    // The popup sits in the bottom right corner of the view. For "wide" its top left is (400 -
    // 200, 300 - 50) = (200, 250).
    QCOMPARE(pane->geometry(), QRect(QPoint(400 - size.width(), 300 - size.height()), size));
    QCOMPARE(pane->metrics().ratio, ratio);
    QCOMPARE(pane->metrics().logicalWidth, cw);
    // The pane stands for the visible part, which cannot be wider than the contents: in the "tall"
    // row it is 100, not the viewport width.
    QCOMPARE(pane->metrics().paneWidth, qMin(view.viewport()->width(), cw));
    // The press went to the button, but the pane takes the mouse over, so the later moves and the
    // release arrive at the pane.
    QCOMPARE(QWidget::mouseGrabber(), pane);
    // The button does not get the release that would normally raise it, so it has to be up
    // already.
    QVERIFY(!view.cornerButton()->isDown());
    if (QByteArray(QTest::currentDataTag()) == "wide")
        savePicture(&view, QStringLiteral("qzscrollpaneview-popup"));
    QTest::mouseRelease(pane, Qt::LeftButton);
    QCOMPARE(view.scrollPane(), nullptr);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

void TestQZScrollPane::popupDragScrollsAtRelease()
{
    QZScrollPaneView view;
    view.resize(400, 300);
    view.resizeContents(1000, 1000);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(view.cornerButton()->isVisible());
    // Taken before the press, because the drag moves the real pointer and the release must put it
    // back here.
    const QPoint before = QCursor::pos();

    QTest::mousePress(view.cornerButton(), Qt::LeftButton);
    // A QPointer turns null when the pane is destroyed, so the test can watch for that without
    // touching a dead object.
    QPointer<QZScrollPane> pane = view.scrollPane();
    QVERIFY(pane);
    QCOMPARE(pane->size(), QSize(200, 200));  // 0.2 logical to pixel, inner 198 x 198
    QSignalSpy moved(pane.data(), &QZScrollPane::paneMoved);

    // The first move puts the pointer on the pane's corner; later ones move the pane.
    QTest::mouseMove(pane, QPoint(100, 100));
    QCOMPARE(QCursor::pos(), pane->mapToGlobal(pane->paneRect().topLeft()));
    QTest::mouseMove(pane, QPoint(100, 60));
    QVERIFY(!moved.isEmpty());
    // Copied now, since the pane is closed by the release and the view is compared with these
    // values afterwards.
    const int x = pane->metrics().x;
    const int y = pane->metrics().y;
    // The pane's top left corner follows the pointer: (100 - 1) pixels at 198 pixels per 1000
    // units is about 500.
    QCOMPARE(x, pane->pixelToLogicalX(100));
    QCOMPARE(y, pane->pixelToLogicalY(60));
    // The view has not scrolled yet.
    QCOMPARE(view.contentsX(), 0);
    QCOMPARE(view.contentsY(), 0);

    QTest::mouseRelease(pane, Qt::LeftButton, {}, QPoint(100, 60));
    QCOMPARE(QCursor::pos(), before);
    QCOMPARE(view.contentsX(), x);
    QCOMPARE(view.contentsY(), y);
    QCOMPARE(view.scrollPane(), nullptr);
    // The view drops its pointer at once, but the object may be destroyed only when events are
    // next processed, so this check waits.
    QTRY_VERIFY(pane.isNull());
}

void TestQZScrollPane::emptyContentsSpawnNoPane()
{
    QZScrollPaneView view;
    view.resize(300, 300);
    view.resizeContents(0, 0);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The button is pressed directly: with empty contents it is hidden.
    emit view.cornerButton()->pressed();
    QCOMPARE(view.scrollPane(), nullptr);
    // No grab may be left either, as it would keep drawing all mouse input to one widget.
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

QTEST_MAIN(TestQZScrollPane)
#include "tst_qzscrollpane.moc"
