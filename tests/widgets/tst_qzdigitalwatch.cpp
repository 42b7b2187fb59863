// The digital watch counting real time.

#include "qzdigitalwatch.h"

#include "peripheralwidgets.h"

#include <QtTest>

class TestQZDigitalWatch : public QObject
{
    Q_OBJECT
private slots:
    void newWatch();
    void countsRealTime();
    void stopWithoutStart();
};

void TestQZDigitalWatch::newWatch()
{
    QZDigitalWatch watch;
    QCOMPARE(watch.text(), QStringLiteral("00:00:00"));
    QCOMPARE(watch.digitCount(), 8);
    QCOMPARE(watch.frameStyle(), int(QFrame::Panel | QFrame::Sunken));
    QVERIFY(!watch.isRunning());
    watch.resize(120, 30);
    savePicture(&watch, QStringLiteral("qzdigitalwatch"));
}

void TestQZDigitalWatch::countsRealTime()
{
    QZDigitalWatch watch;
    watch.resize(120, 30);
    watch.show();
    // A second start replaces the first timer: still one second per second.
    watch.start();
    watch.start();
    QTest::qWait(2500);
    QCOMPARE(watch.text(), QStringLiteral("00:00:02"));
    // Presses are consumed and change nothing.
    QTest::mouseClick(&watch, Qt::LeftButton);
    QVERIFY(watch.isRunning());

    // Reset while running: the old value stays until the next tick, then counting restarts.
    watch.reset();
    QCOMPARE(watch.elapsed(), 0);
    QCOMPARE(watch.text(), QStringLiteral("00:00:02"));
    QTRY_COMPARE_WITH_TIMEOUT(watch.text(), QStringLiteral("00:00:00"), 700);
    savePicture(&watch, QStringLiteral("qzdigitalwatch-running"));

    // Stopped: the final duration stays.
    watch.stop();
    QVERIFY(!watch.isRunning());
    QTest::qWait(1100);
    QCOMPARE(watch.text(), QStringLiteral("00:00:00"));
    QCOMPARE(watch.elapsed(), 0);
}

void TestQZDigitalWatch::stopWithoutStart()
{
    QZDigitalWatch watch;
    watch.stop();
    QCOMPARE(watch.text(), QStringLiteral("00:00:00"));
    QVERIFY(!watch.isRunning());
}

QTEST_MAIN(TestQZDigitalWatch)
#include "tst_qzdigitalwatch.moc"
