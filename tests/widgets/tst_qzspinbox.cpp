/*
 * Checks a spin box that steps through a list of values instead of by a fixed amount. Two states
 * are followed side by side: the shown value, and a cursor that marks a place in the list.
 * initVal() sets both, and the arrow keys step from the cursor and then show its value, while
 * typing and setValue() change only what is shown. Most tests therefore set a list first, call
 * initVal(), and then compare value() with cursorValue().
 */
#include "qzspinbox.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QTest>

class TestQZSpinBox : public QObject
{
    Q_OBJECT
private slots:
    void defaultListIsStandardFontSizes();
    void initValAndArrows_data();
    void initValAndArrows();
    void typedValueDoesNotMoveCursor();
    void arrowButtonsFollowCursor();
    void emptyListStepsLikePlainSpinBox();
};

void TestQZSpinBox::defaultListIsStandardFontSizes()
{
    QZSpinBox box(nullptr, "sizes");
    const QList<int> sizes = QFontDatabase::standardSizes();
    QVERIFY(!sizes.isEmpty());
    QCOMPARE(box.objectName(), QStringLiteral("sizes"));
    QCOMPARE(box.list(), sizes);
    QCOMPARE(box.minimum(), sizes.first());
    QCOMPARE(box.maximum(), sizes.last());
    QCOMPARE(box.cursorValue(), sizes.first());
}

// keys: a sequence of "u" (Up key) and "d" (Down key); shown: the value after each key.
void TestQZSpinBox::initValAndArrows_data()
{
    QTest::addColumn<int>("init");
    QTest::addColumn<int>("shownAfterInit");
    QTest::addColumn<int>("cursorAfterInit");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QList<int>>("shown");

    // A value missing from the list is shown as it is, and the cursor goes to the next larger one.
    // From 10, Up gives 12, not 10.
    QTest::newRow("between values") << 9 << 9 << 10 << "ud" << QList<int>{12, 10};
    QTest::newRow("on a value") << 10 << 10 << 10 << "uu" << QList<int>{12, 12};
    QTest::newRow("below the first") << 5 << 8 << 8 << "du" << QList<int>{8, 10};
    // A value above the last goes to the first one, not to the nearest: 40 gives 8.
    QTest::newRow("above the last") << 40 << 8 << 8 << "ud" << QList<int>{10, 8};
    QTest::newRow("last stays") << 12 << 12 << 12 << "u" << QList<int>{12};
    QTest::newRow("first stays") << 8 << 8 << 8 << "dd" << QList<int>{8, 8};
}

void TestQZSpinBox::initValAndArrows()
{
    QFETCH(int, init);
    QFETCH(int, shownAfterInit);
    QFETCH(int, cursorAfterInit);
    QFETCH(QString, keys);
    QFETCH(QList<int>, shown);

    QZSpinBox box;
    // setList also sets the range, from the first value to the last.
    box.setList({8, 10, 12});
    QCOMPARE(box.minimum(), 8);
    QCOMPARE(box.maximum(), 12);
    box.show();
    box.setFocus();

    box.initVal(init);
    QCOMPARE(box.value(), shownAfterInit);
    QCOMPARE(box.cursorValue(), cursorAfterInit);
    QCOMPARE(box.text(), QString::number(shownAfterInit));

    // Each key has its expected value at the same index, so "shown" must be as long as "keys".
    for (int i = 0; i < keys.size(); ++i) {
        QTest::keyClick(&box, keys.at(i) == QLatin1Char('u') ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(box.value(), shown.at(i));
    }
}

void TestQZSpinBox::typedValueDoesNotMoveCursor()
{
    QZSpinBox box;
    box.setList({8, 10, 12, 14});
    box.show();
    box.initVal(8);
    QLineEdit* edit = box.findChild<QLineEdit*>();
    QVERIFY(edit);
    edit->selectAll();
    // With the old text selected, the typed 13 replaces it. It is not in the list but lies within
    // 8 to 14, so Return accepts it.
    QTest::keyClicks(edit, QStringLiteral("13"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(box.value(), 13);
    QCOMPARE(box.cursorValue(), 8);

    // The arrows step from the cursor (8), not from the typed 13.
    QTest::keyClick(&box, Qt::Key_Up);
    QCOMPARE(box.value(), 10);
    box.stepDown();
    QCOMPARE(box.value(), 8);
}

void TestQZSpinBox::arrowButtonsFollowCursor()
{
    // The buttons are enabled from the cursor: a shown 8 with the cursor on 10 can still step down.
    QZSpinBox box;
    box.setList({8, 10, 12});
    box.show();
    box.initVal(10);
    // This changes the shown value only; the cursor stays on 10.
    box.setValue(8);
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(box.value(), 8);
    // The key did work although the shown 8 is already the minimum: the cursor went from 10 to 8.
    // The next Down finds it on the first value and changes nothing.
    QCOMPARE(box.cursorValue(), 8);
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(box.value(), 8);

    // A Page Up is ten steps and stops at the last value.
    QTest::keyClick(&box, Qt::Key_PageUp);
    // From 8, two of the ten steps reach 12 and the rest have no effect.
    QCOMPARE(box.value(), 12);
    QCOMPARE(box.cursorValue(), 12);
}

void TestQZSpinBox::emptyListStepsLikePlainSpinBox()
{
    QZSpinBox box;
    box.setRange(0, 50);
    // An empty list leaves the range of 0 to 50 alone, and the single step counts again: 20, up to
    // 25, then down twice to 15.
    box.setList({});
    box.setSingleStep(5);
    box.initVal(20);
    QCOMPARE(box.value(), 20);
    box.stepUp();
    QCOMPARE(box.value(), 25);
    box.show();
    QTest::keyClick(&box, Qt::Key_Down);
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(box.value(), 15);
}

QTEST_MAIN(TestQZSpinBox)
#include "tst_qzspinbox.moc"
