// The stack bar driven with the mouse: layout of buttons and pages, selection and highlight.

#include "qstackbar.h"

#include "peripheralwidgets.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Three buttons of 20 take 60 of the 240 rows, so the current page gets 180 in this layout. The
// row numbers in the tests below follow from these sizes.
constexpr int W = 160;
constexpr int H = 240;
constexpr int BH = 20;

// A bar of three labelled pages, page 1 current, shown on screen.
struct Bar
{
    explicit Bar(int pages = 3, int current = 1)
    {
        bar.resize(W, H);
        bar.setButtonHeight(BH);
        for (int i = 0; i < pages; ++i) {
            auto* page = new QLabel(QStringLiteral("page %1").arg(i));
            labels.append(page);
            bar.addPage(new QStackBarBtn(QStringLiteral("Button %1").arg(i), page));
        }
        // A negative value skips the selection and leaves the bar as addPage() left it.
        if (current >= 0)
            bar.setCurPage(current);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
    }

    // The colour in the middle of the left margin of a button face, clear of its label.
    QColor face(int index)
    {
        const QImage img = bar.grab().toImage();
        const QRect r = bar.buttonRect(index);
        return img.pixelColor(4, r.center().y());
    }

    QStackBar bar;
    // These pointers do not own the labels. addPage() makes the bar their parent, and it deletes
    // them.
    QList<QLabel*> labels;
};

} // namespace

class TestQStackBar : public QObject
{
    Q_OBJECT
private slots:
    void emptyBarIgnoresTheMouse();
    void addPageShowsNothingUntilSetCurPage();
    void whichButton_data();
    void whichButton();
    void layoutFollowsTheCurrentPage();
    void clickSelectsPage();
    void clickOnCurrentOrPage();
    void outOfRangeSetCurPage();
    void highlightFollowsTheMouse();
    void buttonLooks();
    void nullWidgetIsReported();
};

void TestQStackBar::emptyBarIgnoresTheMouse()
{
    QStackBar bar;
    bar.resize(W, H);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy selected(&bar, &QStackBar::pageSelected);
    QSignalSpy highlighted(&bar, &QStackBar::pageHighlighted);
    // One point lies where a first button would be and one further down, so both areas are tried
    // with no pages present.
    QTest::mouseMove(&bar, QPoint(10, 5));
    QTest::mouseMove(&bar, QPoint(10, 50));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(selected.count(), 0);
    QCOMPARE(highlighted.count(), 0);
    QCOMPARE(bar.currentPage(), -1);
    QCOMPARE(bar.whichButton(10, 5), -1);
}

void TestQStackBar::addPageShowsNothingUntilSetCurPage()
{
    Bar f(3, -1);
    // The current page is already the last one added although no page is visible, so currentPage()
    // alone does not tell that a page is on show.
    QCOMPARE(f.bar.currentPage(), 2);
    for (QLabel* l : f.labels) {
        QVERIFY(!l->isVisible());
        QCOMPARE(l->parentWidget(), &f.bar);
    }
    f.bar.setCurPage(0);
    QVERIFY(f.labels[0]->isVisible());
    QVERIFY(!f.labels[2]->isVisible());
}

void TestQStackBar::whichButton_data()
{
    // Three buttons of 20 in a 160 x 240 bar.
    QTest::addColumn<int>("current");
    // Buttons up to and including the current one stack from the top, the rest against the bottom,
    // with the page in between. With page 1 current, button 0 has rows 0 to 19, button 1 rows 20
    // to 39, the page 40 to 219 and button 2 rows 220 to 239.
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("button");
    QTest::newRow("first top") << 1 << 0 << 0 << 0;
    QTest::newRow("last row of first") << 1 << 10 << 19 << 0;
    QTest::newRow("current") << 1 << 10 << 20 << 1;
    QTest::newRow("current last row") << 1 << W - 1 << 39 << 1;
    QTest::newRow("page top") << 1 << 10 << 40 << -1;
    // Row 219 is the last one of the page and row 220 the first of the bottom button, so this pair
    // of rows catches an error of one.
    QTest::newRow("page bottom") << 1 << 10 << H - 21 << -1;
    QTest::newRow("bottom button") << 1 << 10 << H - 20 << 2;
    QTest::newRow("bottom button last row") << 1 << 10 << H - 1 << 2;
    QTest::newRow("below the bar") << 1 << 10 << H << -1;
    QTest::newRow("above the bar") << 1 << 10 << -1 << -1;
    QTest::newRow("left of the bar") << 1 << -1 << 5 << -1;
    QTest::newRow("right of the bar") << 1 << W << 5 << -1;
    // With page 0 current, two buttons sit at the bottom: button 1 at rows 200 to 219 and button 2
    // at 220 to 239.
    QTest::newRow("first current, second at bottom") << 0 << 10 << H - 40 << 1;
    QTest::newRow("first current, third at bottom") << 0 << 10 << H - 20 << 2;
    // With the last page current, all three buttons fill rows 0 to 59, so row 45 is in button 2
    // and the page runs down to row 239.
    QTest::newRow("last current, all on top") << 2 << 10 << 45 << 2;
    QTest::newRow("last current, page") << 2 << 10 << H - 1 << -1;
}

void TestQStackBar::whichButton()
{
    QFETCH(int, current);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, button);
    Bar f(3, current);
    QCOMPARE(f.bar.whichButton(x, y), button);
}

void TestQStackBar::layoutFollowsTheCurrentPage()
{
    Bar f;
    QCOMPARE(f.bar.buttonRect(0), QRect(0, 0, W, BH));
    QCOMPARE(f.bar.buttonRect(1), QRect(0, BH, W, BH));
    QCOMPARE(f.bar.buttonRect(2), QRect(0, H - BH, W, BH));
    // The page starts below two buttons at 40 and is 240 - 60 = 180 high, since all three buttons
    // take their height from it.
    QCOMPARE(f.labels[1]->geometry(), QRect(0, 2 * BH, W, H - 3 * BH));
    QVERIFY(f.labels[1]->isVisible());
    QVERIFY(!f.labels[0]->isVisible());
    QVERIFY(!f.labels[2]->isVisible());

    f.bar.resize(W + 40, H + 60);
    // The bar is now 200 x 300, so the page is 200 x 240. The check retries because the resize of
    // a shown window may arrive through the event loop.
    QTRY_COMPARE(f.labels[1]->geometry(), QRect(0, 2 * BH, W + 40, H + 60 - 3 * BH));

    f.bar.setButtonHeight(30);
    // A new button height takes effect at once: the page starts at 2 * 30 = 60 and is 300 - 90 =
    // 210 high.
    QCOMPARE(f.labels[1]->geometry(), QRect(0, 60, W + 40, H + 60 - 90));
    savePicture(&f.bar, QStringLiteral("qstackbar"));
}

void TestQStackBar::clickSelectsPage()
{
    Bar f;
    QSignalSpy selected(&f.bar, &QStackBar::pageSelected);
    // Starts at a value the bar does not report, not even when empty (-1), so a slot that never
    // ran cannot pass for one that saw a page.
    int currentSeenBySlot = -2;
    connect(&f.bar, &QStackBar::pageSelected, this,
            [&] { currentSeenBySlot = f.bar.currentPage(); });

    QTest::mouseClick(&f.bar, Qt::LeftButton, {}, QPoint(50, H - 5));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 2);
    // The signal is emitted before the switch. A slot still sees page 1 as current and has to take
    // the new index, 2, from the argument.
    QCOMPARE(currentSeenBySlot, 1);
    QCOMPARE(f.bar.currentPage(), 2);
    QVERIFY(f.labels[2]->isVisible());
    QVERIFY(!f.labels[1]->isVisible());
    // All three buttons are now on top, so the page starts at 60 and reaches the lower edge.
    QCOMPARE(f.labels[2]->geometry(), QRect(0, 3 * BH, W, H - 3 * BH));
    QCOMPARE(f.bar.buttonRect(2), QRect(0, 2 * BH, W, BH));

    // The first button now stays on top; the second is still on top too.
    QTest::mouseClick(&f.bar, Qt::LeftButton, {}, QPoint(50, 5));
    QCOMPARE(selected.at(1).at(0).toInt(), 0);
    // With page 0 current only button 0 is on top. Button 1 drops to row 240 - 40 = 200, above
    // button 2, and the page takes rows 20 to 199.
    QCOMPARE(f.bar.buttonRect(1), QRect(0, H - 2 * BH, W, BH));
    QCOMPARE(f.labels[0]->geometry(), QRect(0, BH, W, H - 3 * BH));
    savePicture(&f.bar, QStringLiteral("qstackbar-first"));
}

void TestQStackBar::clickOnCurrentOrPage()
{
    Bar f;
    QSignalSpy selected(&f.bar, &QStackBar::pageSelected);
    QTest::mouseClick(&f.bar, Qt::LeftButton, {}, QPoint(50, BH + 5));
    // Clicking the button of the current page emits pageSelected again, so a slot must cope with
    // the same index arriving twice.
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 1);
    QCOMPARE(f.bar.currentPage(), 1);
    QVERIFY(f.labels[1]->isVisible());

    // The page itself takes clicks on its area; a press that reaches the bar there is ignored.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 100), f.bar.mapToGlobal(QPointF(50, 100)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The event goes straight to the bar, past the label that covers this point. Row 100 lies in
    // the page area, 40 to 219, so no button is hit.
    QApplication::sendEvent(&f.bar, &press);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(f.bar.currentPage(), 1);
}

void TestQStackBar::outOfRangeSetCurPage()
{
    Bar f;
    // With three pages the valid indexes are 0 to 2. Others are ignored: they neither clear the
    // selection nor move it to the nearest page.
    f.bar.setCurPage(-1);
    f.bar.setCurPage(3);
    QCOMPARE(f.bar.currentPage(), 1);
    QVERIFY(f.labels[1]->isVisible());
}

void TestQStackBar::highlightFollowsTheMouse()
{
    Bar f;
    const QColor normal(200, 200, 200);
    const QColor hi(220, 220, 220);
    QSignalSpy highlighted(&f.bar, &QStackBar::pageHighlighted);

    QCOMPARE(f.face(0), normal);
    QTest::mouseMove(&f.bar, QPoint(60, 5));
    QCOMPARE(highlighted.count(), 1);
    QCOMPARE(highlighted.at(0).at(0).toInt(), 0);
    QCOMPARE(f.bar.highlightedPage(), 0);
    QCOMPARE(f.face(0), hi);
    QCOMPARE(f.face(1), normal);
    savePicture(&f.bar, QStringLiteral("qstackbar-highlight"));

    // Moving within the same button says nothing.
    QTest::mouseMove(&f.bar, QPoint(70, 12));
    QCOMPARE(highlighted.count(), 1);

    QTest::mouseMove(&f.bar, QPoint(60, H - 5));
    // Going straight from one button to another gives a single signal with the new index, and the
    // old button gets its normal face back.
    QCOMPARE(highlighted.count(), 2);
    QCOMPARE(highlighted.at(1).at(0).toInt(), 2);
    QCOMPARE(f.face(0), normal);
    QCOMPARE(f.face(2), hi);

    // Onto the page: no button is highlighted any more.
    QTest::mouseMove(&f.bar, QPoint(60, 100));
    QCOMPARE(highlighted.count(), 3);
    // Leaving the buttons is reported too, with -1, so a slot must not use the argument as a page
    // index unchecked.
    QCOMPARE(highlighted.at(2).at(0).toInt(), -1);
    QCOMPARE(f.face(2), normal);

    // Selecting a page repaints every button at rest; the highlight index stays.
    QTest::mouseMove(&f.bar, QPoint(60, 5));
    QCOMPARE(f.face(0), hi);
    f.bar.setCurPage(0);
    QCOMPARE(f.bar.highlightedPage(), 0);
    QCOMPARE(f.face(0), normal);
}

void TestQStackBar::buttonLooks()
{
    QStackBar bar;
    bar.resize(W, H);
    auto* btn = new QStackBarBtn(QStringLiteral("Red"), new QLabel, QColor(200, 0, 0));
    QCOMPARE(btn->colorGroup().color(QPalette::Base), QColor(200, 0, 0));
    // The shades derive from the one colour given: darker(200) halves the brightness, so red 200
    // becomes 100. The highlighted face uses the same lighter(150) shade as the light edge.
    QCOMPARE(btn->colorGroup().color(QPalette::Dark), QColor(200, 0, 0).darker(200));
    QCOMPARE(btn->colorGroup().color(QPalette::Light), QColor(200, 0, 0).lighter(150));
    QCOMPARE(btn->hiColorGroup().color(QPalette::Base), QColor(200, 0, 0).lighter(150));
    QCOMPARE(btn->selColorGroup().color(QPalette::Base), QColor(200, 0, 0));
    QCOMPARE(btn->selFont.weight(), QFont::Bold);
    QCOMPARE(btn->font.weight(), QFont::Normal);
    // This colour shows only while the button's page is current, which is why page 1 is selected
    // before the picture is taken.
    btn->setSelColor(QColor(0, 0, 180));
    bar.addPage(new QStackBarBtn(QStringLiteral("Grey"), new QLabel));
    bar.addPage(btn);
    bar.setCurPage(1);
    const QImage img = bar.grab().toImage();
    // No button height is set here, so rows 10 and 30 rely on the default height to fall in
    // buttons 0 and 1.
    QCOMPARE(img.pixelColor(4, 10), QColor(200, 200, 200));
    QCOMPARE(img.pixelColor(4, 30), QColor(0, 0, 180));

    // A texture replaces the plain face.
    auto* tex = new QPixmap(8, 8);
    tex->fill(QColor(0, 160, 0));
    btn->setPixmap(tex);
    // Setting the same pointer again must leave the pixmap usable, so a replacement may not delete
    // the old pixmap without comparing the two.
    btn->setPixmap(tex);
    QCOMPARE(bar.grab().toImage().pixelColor(4, 30), QColor(0, 160, 0));
    savePicture(&bar, QStringLiteral("qstackbar-colours"));
}

void TestQStackBar::nullWidgetIsReported()
{
    const QString message = QStringLiteral("QSTACKBAR ERROR - Cannot set a null widget\n");
    auto* page = new QLabel;
    QString text;
    {
        StderrCapture err;
        QStackBarBtn btn(QStringLiteral("a"), page);
        btn.setWidget(nullptr);
        // A null widget is refused with a message and the earlier one stays in place.
        QCOMPARE(btn.widget(), page);
        text = err.text();
    }
    QCOMPARE(text, message);
    StderrCapture err;
    QStackBarBtn empty(QStringLiteral("b"), nullptr);
    QCOMPARE(empty.widget(), nullptr);
    // A button built with a null widget keeps a normal selection font, where a regular button gets
    // a bold one. The error is reported once, since the whole captured text is compared.
    QCOMPARE(empty.selFont.weight(), QFont::Normal);
    QCOMPARE(err.text(), message);
}

QTEST_MAIN(TestQStackBar)
#include "tst_qstackbar.moc"
