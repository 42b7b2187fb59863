/*
 * Drives a modal dialog whose OK button follows two text fields, name and filters. One test
 * inspects the dialog as built, a data-driven one types into the shown fields, and the last runs
 * exec() twice on the same object, accepted first and cancelled second. Because exec() blocks
 * until the dialog closes, the ModalAnswer that operates it has to be set up before each call.
 */
#include "qzstfolderdialog.h"

#include "modalanswer.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TestQZStFolderDialog : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void okFollowsBothFields_data();
    void okFollowsBothFields();
    void acceptedRun();
};

void TestQZStFolderDialog::construction()
{
    QZStFolderDialog dialog(nullptr, "folder");
    QCOMPARE(dialog.objectName(), QStringLiteral("folder"));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Folder Properties"));
    QCOMPARE(dialog.minimumWidth(), 100);
    QCOMPARE(dialog.maximumWidth(), 100);
    QCOMPARE(dialog.findChild<QLineEdit*>("nameLine"), dialog.nameLine);
    QCOMPARE(dialog.findChild<QLineEdit*>("filtersLine"), dialog.filtersLine);
    QStringList labels;
    for (QLabel* l : dialog.findChildren<QLabel*>())
        labels << l->text();
    QCOMPARE(labels, (QStringList{"Folder name:", "Folder filters:"}));
    QCOMPARE(dialog.okButton->text(), QStringLiteral("&OK"));
    QVERIFY(dialog.okButton->isDefault());
    QCOMPARE(dialog.cancelButton->text(), QStringLiteral("&Cancel"));
    QVERIFY(dialog.okButton->isEnabled());  // the owner disables it before exec()
    QCOMPARE(dialog.layout()->contentsMargins(), QMargins(10, 10, 10, 10));
}

// Typed into the name and filter fields, in that order; then OK's state.
void TestQZStFolderDialog::okFollowsBothFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filters");
    QTest::addColumn<bool>("ok");
    QTest::newRow("name only") << "src" << "" << false;
    QTest::newRow("filters only") << "" << "*.c" << false;
    QTest::newRow("both") << "src" << "*.c;*.h" << true;
}

void TestQZStFolderDialog::okFollowsBothFields()
{
    QFETCH(QString, name);
    QFETCH(QString, filters);
    QFETCH(bool, ok);
    QZStFolderDialog dialog;
    dialog.show();
    // OK starts enabled, so the one-field rows prove that typing alone disables it. An empty
    // string sends no key: in "name only" the three keys of "src" are the only events, and OK must
    // be off after them.
    QTest::keyClicks(dialog.nameLine, name);
    QTest::keyClicks(dialog.filtersLine, filters);
    QCOMPARE(dialog.okButton->isEnabled(), ok);
    if (ok) {
        // Clearing the name disables it again.
        dialog.nameLine->selectAll();
        QTest::keyClick(dialog.nameLine, Qt::Key_Backspace);
        QVERIFY(!dialog.okButton->isEnabled());
    }
}

void TestQZStFolderDialog::acceptedRun()
{
    QZStFolderDialog dialog;
    // Clearing a field that is already empty emits no change signal, so OK has to be disabled by
    // hand to start from the owner's state.
    dialog.nameLine->clear();
    dialog.filtersLine->clear();
    dialog.okButton->setEnabled(false);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    ModalAnswer answer([](QWidget* w) {
        auto* d = qobject_cast<QZStFolderDialog*>(w);
        QVERIFY(d);
        QTest::keyClicks(d->nameLine, "Headers");
        QTest::keyClicks(d->filtersLine, "*.h");
        // A disabled button ignores the mouse, so exec() can return Accepted here only if the
        // typing has enabled OK.
        QTest::mouseClick(d->okButton, Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(answer.answered());
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog.nameLine->text(), QStringLiteral("Headers"));
    QCOMPARE(dialog.filtersLine->text(), QStringLiteral("*.h"));

    ModalAnswer cancel(ModalAnswer::clickButtonText("Cancel"));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // Still 1 from the first run: a rejected dialog does not emit accepted().
    QCOMPARE(accepted.count(), 1);
}

QTEST_MAIN(TestQZStFolderDialog)
#include "tst_qzstfolderdialog.moc"
