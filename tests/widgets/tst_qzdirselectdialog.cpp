/*
 * Drives the modal directory dialog through its widgets: what it shows when built, how it refuses
 * an empty entry, how it creates a missing directory, and what it does when creation fails.
 * Anything modal is answered by a ModalAnswer set up before the call that blocks. The accepted
 * path is static to the dialog class, so the tests lean on each other: the first two need it still
 * empty, the third sets it and the last one replaces it.
 */
#include "qzdirselectdialog.h"

#include "modalanswer.h"
#include "qzpathitem.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text must match exactly, mnemonic included, so "&OK" does not find a button labelled "OK".
// The result is nullptr when no button matches.
QPushButton* buttonByText(QWidget* w, const QString& text)
{
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

// The tests run in order: the last accepted directory is shared by every dialog of the run.
class TestQZDirSelectDialog : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void emptyEntryWarns();
    void createsMissingDirectoryAndRemembersIt();
    void uncreatableDirectoryWarns();

private:
    // Lives as long as the test object and removes its contents when destroyed, so the two tests
    // that create directories work under one root.
    QTemporaryDir _tmp;
};

void TestQZDirSelectDialog::construction()
{
    QZDirSelectDialog dialog("Export", "Choose where the pages go", nullptr, "export");
    QCOMPARE(dialog.objectName(), QStringLiteral("export"));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export"));
    QCOMPARE(dialog.minimumWidth(), 350);
    QCOMPARE(dialog.findChild<QLabel*>()->text(), QStringLiteral("Choose where the pages go"));
    QZPathItem* item = dialog.pathItem();
    QCOMPARE(item->mode(), QZFileDialogMode::DirectoryOnly);
    QCOMPARE(item->caption(), QStringLiteral("Select Export Directory"));
    QCOMPARE(item->directory(), QDir::currentPath() + "/html");
    QCOMPARE(dialog.directory(), QString());  // nothing accepted yet in this run
    QVERIFY(buttonByText(&dialog, "&OK"));
    QVERIFY(buttonByText(&dialog, "&Cancel"));
    dialog.show();
    // focusWidget() is null while no window of the application is active, so the dialog is
    // activated and waited for before the focus is compared.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), item->lineEdit());

    dialog.setDirectory("/some/where");
    QCOMPARE(dialog.directory(), QStringLiteral("/some/where"));
}

void TestQZDirSelectDialog::emptyEntryWarns()
{
    QZDirSelectDialog dialog("Export", "text");
    dialog.show();
    // Set up before the click: the warning is modal, so the click does not return until the box
    // has been answered.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    QTest::mouseClick(buttonByText(&dialog, "&OK"), Qt::LeftButton);
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Export HTML"));
    QCOMPARE(answer.dialogText(), QStringLiteral("You must select a directory first"));
    QVERIFY(dialog.isVisible());
    QVERIFY(QZDirSelectDialog::lastDirectory().isEmpty());
}

void TestQZDirSelectDialog::createsMissingDirectoryAndRemembersIt()
{
    QVERIFY(_tmp.isValid());
    const QString target = _tmp.path() + "/html-out";
    {
        QZDirSelectDialog dialog("Export", "text");
        // exec() blocks, so the typing and the click run from this callback inside the dialog's
        // event loop. The field is still empty because nothing was accepted earlier in the run, so
        // the typed text becomes the whole path.
        ModalAnswer answer([&](QWidget* w) {
            auto* d = qobject_cast<QZDirSelectDialog*>(w);
            QVERIFY(d);
            QTest::keyClicks(d->pathItem()->lineEdit(), target);
            QTest::mouseClick(buttonByText(d, "&OK"), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(answer.answered());
        QCOMPARE(dialog.directory(), target);
    }
    QVERIFY(QFileInfo(target).isDir());
    QCOMPARE(QZDirSelectDialog::lastDirectory(), target);
    // The next dialog opens on it; an existing directory is accepted as it is.
    QZDirSelectDialog next("Export", "text");
    QCOMPARE(next.directory(), target);
    ModalAnswer answer(ModalAnswer::clickButtonText("OK"));
    QCOMPARE(next.exec(), int(QDialog::Accepted));
}

void TestQZDirSelectDialog::uncreatableDirectoryWarns()
{
    QVERIFY(_tmp.isValid());
    // Missing parents are not created, so this fails even for root.
    const QString target = _tmp.path() + "/no/such/parent";
    QZDirSelectDialog dialog("Export", "text");
    dialog.show();
    // The field opens on the directory accepted by the previous test; setting the path replaces
    // it, where typing would mix with the old text.
    dialog.setDirectory(target);
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    QTest::mouseClick(buttonByText(&dialog, "&OK"), Qt::LeftButton);
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Export HTML"));
    QCOMPARE(answer.dialogText(), target + "\n\nUnable to create the export directory.\nChange it.");
    QVERIFY(dialog.isVisible());
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(dialog.directory(), target);
    QCOMPARE(QZDirSelectDialog::lastDirectory(), target);  // replaced all the same
}

QTEST_MAIN(TestQZDirSelectDialog)
#include "tst_qzdirselectdialog.moc"
