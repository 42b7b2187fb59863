// The pixmap centre in a process without a QGuiApplication: the library loads without building
// any pixmap, directory lookups work, and pixmap requests are refused instead of crashing.
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestQZPixmapCenterNoGui : public QObject
{
    Q_OBJECT
private slots:
    void lookupsWork();
    void pixmapsRefused();
};

void TestQZPixmapCenterNoGui::lookupsWork()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("icons")));
    const QString dir = tmp.path() + QStringLiteral("/icons");
    pixmapcenter().insertDirectory(dir);
    QCOMPARE(pixmapcenter().directories().last(), dir);
}

void TestQZPixmapCenterNoGui::pixmapsRefused()
{
    QTest::ignoreMessage(QtWarningMsg, "GETPIX: no QGuiApplication, no pixmap built");
    QVERIFY(GETPIX("new_xpm", new_xpm).isNull());
    QTest::ignoreMessage(QtWarningMsg, "QZPixmapCenter::getPixmapByFilePath: no QGuiApplication, no pixmap built");
    QVERIFY(pixmapcenter().getPixmapByFilePath(QStringLiteral("x.png")).isNull());
}

QTEST_GUILESS_MAIN(TestQZPixmapCenterNoGui)
#include "tst_qzpixmapcenternogui.moc"
