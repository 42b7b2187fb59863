// The shadow widget: its size around the child and the hatch over the background it took.

#include "qzshadowwidget.h"

#include "peripheralwidgets.h"

#include <QLabel>
#include <QtTest>

namespace {

void setBackground(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// A red parent holding a shadow widget around a fixed 100 x 50 green child.
struct Scene
{
    Scene()
    {
        parent.resize(300, 200);
        setBackground(&parent, Qt::red);
        shadow = new QZShadowWidget(&parent);
        child = new QWidget;
        child->setFixedSize(100, 50);
        setBackground(child, Qt::green);
        shadow->setWidget(child);
        shadow->move(10, 10);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
    }

    QWidget parent;
    QZShadowWidget* shadow = nullptr;
    QWidget* child = nullptr;
};

const QColor hatch(Qt::lightGray);

} // namespace

class TestQZShadowWidget : public QObject
{
    Q_OBJECT
private slots:
    void sizeFollowsTheChild();
    void hatchOverTheBackground();
    void backgroundIsTakenOnce();
    void withoutParentOrChild();
};

void TestQZShadowWidget::sizeFollowsTheChild()
{
    Scene s;
    QCOMPARE(s.shadow->size(), QSize(106, 56));
    QCOMPARE(s.shadow->sizeHint(), s.child->sizeHint() + QSize(6, 6));
    QCOMPARE(s.child->geometry(), QRect(0, 0, 100, 50));

    // Made larger, the widget shrinks back to the child plus the shadow at its next paint.
    s.shadow->resize(250, 150);
    QTRY_COMPARE(s.shadow->size(), QSize(106, 56));

    // A resizable child takes the room, and the widget keeps it.
    QZShadowWidget other(&s.parent);
    auto* label = new QLabel(QStringLiteral("A label"));
    other.setWidget(label);
    QCOMPARE(other.size(), label->sizeHint() + QSize(6, 6));
    other.show();
    other.resize(150, 80);
    QTest::qWait(50);
    QCOMPARE(other.size(), QSize(150, 80));
    QCOMPARE(label->size(), QSize(144, 74));

    // A maximum bounds the size given by setWidget.
    QZShadowWidget bounded;
    bounded.setMaximumShadowSize(60, 30);
    auto* wide = new QWidget;
    wide->setMinimumSize(100, 50);
    bounded.setWidget(wide);
    QVERIFY(bounded.width() <= 106 && bounded.width() >= 60);
}

void TestQZShadowWidget::hatchOverTheBackground()
{
    Scene s;
    const QImage img = s.shadow->grab().toImage();
    // X = 99 and Y = 49 are the child's right and bottom edges; the hatch lines run at 45
    // degrees through every other diagonal of the strips.
    QCOMPARE(img.pixelColor(104, 6), hatch);
    QCOMPARE(img.pixelColor(103, 7), hatch);
    QCOMPARE(img.pixelColor(100, 20), hatch);     // line from (99, 19)
    QCOMPARE(img.pixelColor(100, 21), QColor(Qt::red));
    QCOMPARE(img.pixelColor(104, 52), hatch);     // last line of the right strip, from (99, 47)
    QCOMPARE(img.pixelColor(50, 50), hatch);      // bottom strip, line from (49, 49)
    QCOMPARE(img.pixelColor(50, 51), QColor(Qt::red));
    QCOMPARE(img.pixelColor(6, 54), hatch);       // its last, one-pixel line
    // Above and left of the hatch the background shows through.
    QCOMPARE(img.pixelColor(104, 2), QColor(Qt::red));
    QCOMPARE(img.pixelColor(2, 54), QColor(Qt::red));
    QCOMPARE(img.pixelColor(50, 25), QColor(Qt::green));
    savePicture(s.shadow, QStringLiteral("qzshadowwidget"));
}

void TestQZShadowWidget::backgroundIsTakenOnce()
{
    Scene s;
    QCOMPARE(s.shadow->grab().toImage().pixelColor(100, 21), QColor(Qt::red));
    setBackground(&s.parent, Qt::blue);
    s.shadow->move(150, 100);
    QTest::qWait(20);
    const QImage img = s.shadow->grab().toImage();
    QCOMPARE(img.pixelColor(100, 21), QColor(Qt::red));
    QCOMPARE(img.pixelColor(100, 20), hatch);
    // The parent around it is repainted in the new colour.
    QCOMPARE(s.parent.grab().toImage().pixelColor(5, 5), QColor(Qt::blue));
}

void TestQZShadowWidget::withoutParentOrChild()
{
    QZShadowWidget empty;
    QCOMPARE(empty.sizeHint(), empty.QWidget::sizeHint());
    QCOMPARE(empty.widget(), nullptr);
    empty.show();
    QVERIFY(QTest::qWaitForWindowExposed(&empty));
    QVERIFY(!empty.grab().isNull());

    QZShadowWidget window;
    auto* label = new QLabel(QStringLiteral("Shadowed window"));
    window.setWidget(label);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), label->size() + QSize(6, 6));
    QVERIFY(!window.grab().isNull());
}

QTEST_MAIN(TestQZShadowWidget)
#include "tst_qzshadowwidget.moc"
