// The colour button: setting its colour, picking one in the colour dialog, its face.

#include "qzcolorbutton.h"

#include "modalanswer.h"
#include "peripheralwidgets.h"

#include <QColorDialog>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Picks the colour in the colour dialog and accepts it.
ModalAnswer::Action pick(const QColor& c)
{
    return [c](QWidget* w) {
        if (auto* d = qobject_cast<QColorDialog*>(w)) {
            d->setCurrentColor(c);
            d->accept();
        }
    };
}

} // namespace

class TestQZColorButton : public QObject
{
    Q_OBJECT
private slots:
    void setColor();
    void dialog_data();
    void dialog();
    void face();
};

void TestQZColorButton::setColor()
{
    QZColorButton button;
    QCOMPARE(button.color(), QColor(Qt::black));
    QSignalSpy changed(&button, &QZColorButton::colorChanged);

    button.setColor(QColor(Qt::black));
    QCOMPARE(changed.count(), 0);
    button.setColor(QColor(10, 20, 30));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QZColorButton*>(), &button);
    QCOMPARE(button.color(), QColor(10, 20, 30));

    button.setColor(QColor(1, 2, 3), true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(button.color(), QColor(1, 2, 3));

    const QColor blue(Qt::blue);
    button.setColor(&blue);
    QCOMPARE(changed.count(), 2);
    button.setColor(static_cast<const QColor*>(nullptr));
    QCOMPARE(button.color(), blue);
    QCOMPARE(changed.count(), 2);
}

void TestQZColorButton::dialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QColor>("picked");
    QTest::addColumn<QColor>("result");
    QTest::addColumn<int>("emitted");
    QTest::newRow("new colour") << true << QColor(200, 30, 40) << QColor(200, 30, 40) << 1;
    QTest::newRow("same colour") << true << QColor(0, 128, 0) << QColor(0, 128, 0) << 0;
    QTest::newRow("cancelled") << false << QColor(200, 30, 40) << QColor(0, 128, 0) << 0;
}

void TestQZColorButton::dialog()
{
    QFETCH(bool, accept);
    QFETCH(QColor, picked);
    QFETCH(QColor, result);
    QFETCH(int, emitted);
    QZColorButton button;
    button.setColor(QColor(0, 128, 0), true);
    button.resize(60, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy changed(&button, &QZColorButton::colorChanged);

    QColor started;
    ModalAnswer answer([&](QWidget* w) {
        auto* d = qobject_cast<QColorDialog*>(w);
        if (!d)
            return;
        started = d->currentColor();
        if (accept)
            pick(picked)(w);
        else
            d->reject();
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(answer.answered());
    QVERIFY(!answer.timedOut());
    QCOMPARE(answer.dialogClass(), QStringLiteral("QColorDialog"));
    QCOMPARE(started, QColor(0, 128, 0));
    QCOMPARE(button.color(), result);
    QCOMPARE(changed.count(), emitted);
}

void TestQZColorButton::face()
{
    QZColorButton button;
    button.setColor(QColor(255, 0, 255));
    button.resize(50, 24);
    const QImage img = button.grab().toImage();
    const QColor outline(Qt::black);
    QCOMPARE(img.pixelColor(4, 4), outline);
    QCOMPARE(img.pixelColor(45, 19), outline);
    QCOMPARE(img.pixelColor(25, 12), QColor(255, 0, 255));
    QCOMPARE(img.pixelColor(5, 5), QColor(255, 0, 255));
    QVERIFY(img.pixelColor(3, 12) != QColor(255, 0, 255) && img.pixelColor(3, 12) != outline);
    QVERIFY(img.pixelColor(46, 12) != QColor(255, 0, 255) && img.pixelColor(46, 12) != outline);
    savePicture(&button, QStringLiteral("qzcolorbutton"));
}

QTEST_MAIN(TestQZColorButton)
#include "tst_qzcolorbutton.moc"
