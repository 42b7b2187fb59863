/*
 * Drives the combo box and its "..." button with real key strokes and mouse clicks, then checks
 * the text left in the box and the pathSelected signals that came out. Where a dialog is involved,
 * a ModalAnswer is set up first, the click on the button opens the dialog, and the answer fills it
 * in or rejects it. The answered() check then proves that a dialog was seen at all. Temporary
 * directories supply the paths, so the results do not depend on files already on the machine.
 */
#include "qzpathitemcombobox.h"

#include "modalanswer.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class TestQZPathItemComboBox : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void anyFileOpensOpenDialog();
    void directoryAndCancel();
};

void TestQZPathItemComboBox::construction()
{
    QZPathItemComboBox item(QZFileDialogMode::DirectoryOnly, nullptr, "combo");
    QCOMPARE(item.objectName(), QStringLiteral("combo"));
    QCOMPARE(item.caption(), QStringLiteral("Select a Directory"));
    QVERIFY(item.comboBox()->isEditable());
    auto* layout = qobject_cast<QHBoxLayout*>(item.layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(layout->itemAt(0)->widget(), item.comboBox());
    QCOMPARE(layout->itemAt(1)->widget(), item.button());
    QCOMPARE(item.button()->text(), QStringLiteral("..."));
    QCOMPARE(item.button()->width(), 20);

    // Typing is forwarded.
    item.show();
    QSignalSpy selected(&item, &QZPathItemComboBox::pathSelected);
    QTest::keyClicks(item.comboBox()->lineEdit(), "ab");
    // One signal per key, each with the whole text so far: "a" after the first, "ab" after the
    // second.
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.last().at(0).toString(), QStringLiteral("ab"));
    QCOMPARE(QZPathItemComboBox(QZFileDialogMode::AnyFile).caption(), QStringLiteral("Select a File"));
}

void TestQZPathItemComboBox::anyFileOpensOpenDialog()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QFile f(tmp.path() + "/m.c");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    QZPathItemComboBox item(QZFileDialogMode::AnyFile);
    item.setDirectory(tmp.path());
    item.show();
    QSignalSpy selected(&item, &QZPathItemComboBox::pathSelected);
    // -1 is neither AcceptOpen (0) nor AcceptSave (1), so a lambda that did not run cannot pass
    // the comparison below.
    int acceptMode = -1;
    {
        // The answer must exist before the click, because the click does not return until the
        // modal dialog is closed.
        ModalAnswer answer([&](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            QVERIFY(fd);
            acceptMode = fd->acceptMode();
            ModalAnswer::fileDialog(f.fileName())(w);
        });
        QTest::mouseClick(item.button(), Qt::LeftButton);
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Select a File"));
    }
    QCOMPARE(acceptMode, int(QFileDialog::AcceptOpen));
    QCOMPARE(item.comboBox()->currentText(), f.fileName());
    QCOMPARE(item.comboBox()->count(), 0);  // nothing goes into the item list
    QVERIFY(selected.count() >= 1);
    QCOMPARE(selected.last().at(0).toString(), f.fileName());
}

void TestQZPathItemComboBox::directoryAndCancel()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(QDir(tmp.path()).mkdir("out"));
    QZPathItemComboBox item(QZFileDialogMode::Directory);
    item.setDirectory(tmp.path());
    item.show();
    {
        ModalAnswer answer([&](QWidget* w) {
            auto* fd = qobject_cast<QFileDialog*>(w);
            QVERIFY(fd);
            QVERIFY(fd->testOption(QFileDialog::ShowDirsOnly));
            // Entered with a trailing slash, the path must reach the combo box without it:
            // ".../out/" becomes ".../out".
            fd->findChild<QLineEdit*>("fileNameEdit")->setText(tmp.path() + "/out/");
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object; the direct connection runs it before invokeMethod returns.
            QMetaObject::invokeMethod(fd, "accept", Qt::DirectConnection);
        });
        QTest::mouseClick(item.button(), Qt::LeftButton);
        QVERIFY(answer.answered());
    }
    QCOMPARE(item.comboBox()->currentText(), tmp.path() + "/out");

    // This spy starts after the first pick, so its count covers the cancelled dialog alone.
    QSignalSpy selected(&item, &QZPathItemComboBox::pathSelected);
    ModalAnswer answer(ModalAnswer::reject());
    QTest::mouseClick(item.button(), Qt::LeftButton);
    QVERIFY(answer.answered());
    QCOMPARE(item.comboBox()->currentText(), tmp.path() + "/out");
    QCOMPARE(selected.count(), 0);
}

QTEST_MAIN(TestQZPathItemComboBox)
#include "tst_qzpathitemcombobox.moc"
