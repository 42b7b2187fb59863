// The wizard framework's directory creation and the name-and-location panel.

#include "modalanswer.h"
#include "qzpathitem.h"
#include "qzstdata.h"
#include "qzstprojectlocationwizard.h"
#include "qzwizard.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

class TestQZWizard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QZStData::initialize(&_host, nullptr); }
    void cleanupTestCase() { QZStData::initialize(nullptr, nullptr); }
    void createDirectory_data();
    void createDirectory();
    void locationIsTheFolderAndTheName();

private:
    TestStudio _host;
    QTemporaryDir _dir;
};

void TestQZWizard::createDirectory_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("status");
    QTest::newRow("existing") << "" << false << true << 2;
    QTest::newRow("made with its parents") << "a/b/c" << false << true << 0;
    QTest::newRow("below a file, silent") << "file/sub" << true << false << 1;
    QTest::newRow("below a file, with the message") << "file/sub" << false << false << 1;
}

void TestQZWizard::createDirectory()
{
    QFETCH(QString, relative);
    QFETCH(bool, silent);
    QFETCH(bool, result);
    QFETCH(int, status);
    QFile file(_dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString dir = relative.isEmpty() ? _dir.path() : _dir.filePath(relative);
    ModalAnswer reply(ModalAnswer::clickButton(QMessageBox::Ok), 3000);
    int got = -1;
    QCOMPARE(QZWizard::createDirectory(dir, silent, &got), result);
    QCOMPARE(got, status);
    QCOMPARE(QFileInfo(dir).isDir(), result);
    const bool asked = !result && !silent;
    if (asked)
        QTRY_VERIFY(reply.answered());
    QCOMPARE(reply.answered(), asked);
    if (asked) {
        QCOMPARE(reply.dialogText(), dir + QStringLiteral("\n\nUnable to create the directory for the project."));
        QCOMPARE(reply.dialogTitle(), QStringLiteral("Test Studio"));
    }
    QVERIFY(QZWizard::createDirectory(_dir.path(), true, nullptr));
}

void TestQZWizard::locationIsTheFolderAndTheName()
{
    QZStProjectLocationWizard panel(nullptr, "panel");
    panel.setName(QStringLiteral("Demo"));
    panel.setLocation(QStringLiteral("/work/projects"));
    QCOMPARE(panel.name(), QStringLiteral("Demo"));
    QCOMPARE(panel.location(), QStringLiteral("/work/projects/Demo"));
    QCOMPARE(panel.directoryLabel->text(), QStringLiteral("/work/projects/Demo"));
    QTest::keyClicks(panel.nameEdit, QStringLiteral(" x"));
    QCOMPARE(panel.name(), QStringLiteral("Demo x"));
    QCOMPARE(panel.directoryLabel->text(), QStringLiteral("/work/projects/Demo x"));
    panel.setName(QString());
    QCOMPARE(panel.location(), QStringLiteral("/work/projects/"));
}

QTEST_MAIN(TestQZWizard)
#include "tst_qzwizard.moc"
