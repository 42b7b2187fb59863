// The LED, steady and blinking.

#include "qzled.h"

#include "peripheralwidgets.h"

#include <QElapsedTimer>
#include <QtTest>

class TestQZLed : public QObject
{
    Q_OBJECT
private slots:
    void steady();
    void blinks();
};

void TestQZLed::steady()
{
    QZLed led;
    QVERIFY(!led.onPixmap().isNull());
    QCOMPARE(led.onPixmap().size(), QSize(13, 16));
    QVERIFY(led.onPixmap().toImage() != led.offPixmap().toImage());
    QVERIFY(!led.isLit());
    QCOMPARE(led.pixmap().toImage(), led.offPixmap().toImage());
    // The body colours.
    QCOMPARE(led.onPixmap().toImage().pixelColor(5, 8).green() > 200, true);
    QCOMPARE(led.offPixmap().toImage().pixelColor(5, 8).green() < 150, true);

    led.setOn(true);
    QVERIFY(led.isLit());
    QVERIFY(!led.isBlinking());
    QCOMPARE(led.pixmap().toImage(), led.onPixmap().toImage());
    savePicture(&led, QStringLiteral("qzled-on"));
    QTest::qWait(150);
    QVERIFY(led.isLit());
    led.setOn(true, 0);
    QVERIFY(!led.isBlinking());
    led.setOn(false);
    QCOMPARE(led.pixmap().toImage(), led.offPixmap().toImage());
    savePicture(&led, QStringLiteral("qzled-off"));
}

void TestQZLed::blinks()
{
    QZLed led;
    led.show();
    // Record every change of the image while it blinks with a 60 ms period.
    QList<bool> seen;
    QElapsedTimer clock;
    led.setOn(true, 60);
    QVERIFY(led.isBlinking());
    QVERIFY(led.isLit());
    clock.start();
    while (clock.elapsed() < 700) {
        QTest::qWait(10);
        if (seen.isEmpty() || seen.last() != led.isLit())
            seen << led.isLit();
    }
    // From off, the first flip keeps it lit, then it alternates.
    QVERIFY2(seen.size() >= 5, qPrintable(QString::number(seen.size())));
    for (int i = 0; i < seen.size(); ++i)
        QCOMPARE(seen.at(i), i % 2 == 0);
    QCOMPARE(led.pixmap().toImage(), (led.isLit() ? led.onPixmap() : led.offPixmap()).toImage());

    // Off always stops the blinking.
    led.setOn(false);
    QVERIFY(!led.isBlinking());
    QTest::qWait(150);
    QVERIFY(!led.isLit());

    // On again steady from a lit phase stops blinking too.
    led.setOn(true, 40);
    QTRY_VERIFY(!led.isLit());
    led.setOn(true);
    QVERIFY(!led.isBlinking());
    QTest::qWait(100);
    QVERIFY(led.isLit());
}

QTEST_MAIN(TestQZLed)
#include "tst_qzled.moc"
