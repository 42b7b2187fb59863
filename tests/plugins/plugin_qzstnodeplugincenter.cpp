// The registry loading shared plug-ins from the folder "gravik" under the library paths: a
// plug-in reached through two paths loads once, files that are no plug-ins are passed over, and
// the factory makes objects through the loaded plug-in.

#include "qzstdata.h"
#include "qzstdatafactory.h"
#include "qzstnodeplugincenter.h"
#include "qzstpluginids.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Builds the registry from shared libraries found on disk and then makes an object through the
// plug-in it loaded. initTestCase() lays out the library paths, including a bogus library and a
// link, and triggers the single registry construction. The later slots only query that result, so
// paths added after initTestCase() would not be covered by it.
class TestQZStNodePluginCenter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void loadsEachPluginOnce();
    void factoryUsesTheSharedPlugin();

private:
    // The temporary tree lives as long as the test object, so the registered paths stay valid
    // through every slot.
    QTemporaryDir _dir;
};

void TestQZStNodePluginCenter::initTestCase()
{
    QVERIFY(_dir.isValid());
    // A library path whose plug-in folder holds a file that only looks like a library.
    QVERIFY(QDir(_dir.path()).mkpath("junk/gravik"));
    QFile junk(_dir.filePath("junk/gravik/libjunk.so"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a shared object\n");
    // Closing flushes the text to disk, so the registry meets a file with a library's name but no
    // loadable content.
    junk.close();
    // The plug-in folder reached a second time through a link.
    QVERIFY(QFile::link(QStringLiteral(GRAVIK_TESTPLUGIN_DIR), _dir.filePath("linked")));

    QCoreApplication::addLibraryPath(_dir.filePath("junk"));
    QCoreApplication::addLibraryPath(QStringLiteral(GRAVIK_TESTPLUGIN_DIR));
    QCoreApplication::addLibraryPath(_dir.filePath("linked"));
    QCoreApplication::addLibraryPath(_dir.filePath("missing"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Feature node:step of .* is offered twice"));
    // The first call builds the registry, so the library paths and the expected message must be in
    // place before it.
    QZStNodePluginCenter::nodePluginCenter();
}

void TestQZStNodePluginCenter::loadsEachPluginOnce()
{
    QZStNodePluginCenter* center = QZStNodePluginCenter::nodePluginCenter();
    // One entry is expected although the folder was added under two paths. The canonical form
    // makes the comparison independent of which path led there.
    QCOMPARE(center->pluginFiles(), QStringList{QFileInfo(QStringLiteral(GRAVIK_TESTPLUGIN_FILE)).canonicalFilePath()});
    QCOMPARE(center->featureList(QUuid(QZST_NODETEST_IID)), (QStringList{"step", "cached", "dual"}));
    QCOMPARE(center->featureList(QUuid(QZST_TAG_IID)), QStringList{"mark"});
    // The "dual" block and "coverage" belong to another plug-in that this test does not load; here
    // "dual" is a node only.
    QVERIFY(center->featureList(QUuid(QZST_CONFBLOCK_IID)).isEmpty());
}

void TestQZStNodePluginCenter::factoryUsesTheSharedPlugin()
{
    QDomDocument doc;
    // The fields renameable, deletable and open are left out on purpose of the input; the text
    // written back below shows all three as true, their defaults.
    QVERIFY(doc.setContent(QStringLiteral("<step><data><name>shared</name><quid>12</quid><sorted>false</sorted>"
                                          "<executionResult>5</executionResult></data></step>")));
    QTest::ignoreMessage(QtWarningMsg, "initialization of map element");
    // Without a parent, the caller owns the object.
    std::unique_ptr<QZStData> made(QZStDataFactory::create(doc.documentElement(), 1, nullptr, nullptr));
    QVERIFY(made);
    QCOMPARE(made->metaObject()->className(), "StepNode");
    // Checks by class name that the object built inside the shared plug-in still derives from the
    // library's base class.
    QVERIFY(made->inherits("QZStData"));
    QCOMPARE(made->name(), QStringLiteral("shared"));
    QCOMPARE(made->quid(), 12u);
    QCOMPARE(made->toString(), QStringLiteral("<step>\n"
                                              "  <data>\n"
                                              "    <name>shared</name>\n"
                                              "    <quid>12</quid>\n"
                                              "    <renameable>true</renameable>\n"
                                              "    <deletable>true</deletable>\n"
                                              "    <open>true</open>\n"
                                              "    <sorted>false</sorted>\n"
                                              "    <executionResult>5</executionResult>\n"
                                              "  </data>\n"
                                              "</step>\n"));
}

QTEST_GUILESS_MAIN(TestQZStNodePluginCenter)
#include "plugin_qzstnodeplugincenter.moc"
