// The default font description.

#include "qzfontutil.h"

#include <QApplication>
#include <QtTest>

// Checks that a new QZFontUtil takes its family from the application font of that moment, while
// its size stays 10.
class TestQZFontUtil : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
};

void TestQZFontUtil::defaults()
{
    const QZFontUtil initial;
    QCOMPARE(initial.family, QApplication::font().family());
    QCOMPARE(initial.size, 10);

    QFont other = QApplication::font();
    other.setFamily(QStringLiteral("Gravik Test Family"));
    // 23 differs from the expected 10, so a size copied from the application font would fail.
    other.setPointSize(23);
    QApplication::setFont(other);
    const QZFontUtil later;
    QCOMPARE(later.family, QApplication::font().family());
    QCOMPARE(later.size, 10);   // the size is fixed
}

QTEST_MAIN(TestQZFontUtil)
#include "tst_qzfontutil.moc"
