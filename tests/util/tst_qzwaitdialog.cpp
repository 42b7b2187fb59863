/*
 * Checks which optional parts a wait dialog builds from two constructor flags, and how it reacts
 * to Cancel, new messages and a new label text. A table drives the four flag combinations; the
 * other tests build a cancellable dialog directly and work on its accessors. The message area
 * depends on the Cancel button: asking for messages alone gives neither.
 */
#include "qzwaitdialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

class TestQZWaitDialog : public QObject
{
    Q_OBJECT
private slots:
    void parts_data();
    void parts();
    void cancelOnlySignals();
    void messagesAndText();
};

void TestQZWaitDialog::parts_data()
{
    QTest::addColumn<bool>("cancellable");
    QTest::addColumn<bool>("withMessages");
    QTest::addColumn<bool>("hasCancel");
    QTest::addColumn<bool>("hasArea");
    QTest::newRow("label only") << false << false << false << false;
    QTest::newRow("messages need Cancel") << false << true << false << false;
    QTest::newRow("cancel") << true << false << true << false;
    QTest::newRow("cancel and messages") << true << true << true << true;
}

void TestQZWaitDialog::parts()
{
    QFETCH(bool, cancellable);
    QFETCH(bool, withMessages);
    QFETCH(bool, hasCancel);
    QFETCH(bool, hasArea);
    QZWaitDialog dialog("Importing...", "Import", cancellable, withMessages, nullptr, "wait", true);
    QCOMPARE(dialog.objectName(), QStringLiteral("wait"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Import"));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.layout()->contentsMargins(), QMargins(10, 10, 10, 10));
    QCOMPARE(dialog.label()->text(), QStringLiteral("Importing..."));
    QCOMPARE(dialog.label()->alignment(), Qt::AlignCenter);
    // Counting child widgets shows that an unwanted part was not created at all, where a
    // visibility check could not tell it from a hidden one.
    QCOMPARE(dialog.findChildren<QPushButton*>().size(), hasCancel ? 1 : 0);
    QCOMPARE(dialog.findChildren<QTextEdit*>().size(), hasArea ? 1 : 0);
    // The accessors are used only when the part is expected, since there is no button or text area
    // to query otherwise.
    if (hasCancel)
        QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("&Cancel"));
    if (hasArea) {
        QVERIFY(dialog.messageArea()->isReadOnly());
        QCOMPARE(dialog.messageArea()->minimumWidth(), 250);
    }
    // Without an area, messages go nowhere and nothing breaks.
    dialog.appendMessage("step 1");
    if (hasArea)
        QCOMPARE(dialog.messageArea()->toPlainText(), QStringLiteral("step 1"));
}

void TestQZWaitDialog::cancelOnlySignals()
{
    QZWaitDialog dialog("Working", "Wizard", true, false);
    dialog.show();
    QSignalSpy canceled(&dialog, &QZWaitDialog::canceled);
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    QCOMPARE(canceled.count(), 1);
    // Cancel only emits the signal. The dialog stays open, so whoever handles canceled() has to
    // close it once the work has stopped.
    QVERIFY(dialog.isVisible());
}

void TestQZWaitDialog::messagesAndText()
{
    QZWaitDialog dialog("Working", "Wizard", true, true);
    dialog.appendMessage("first");
    dialog.appendMessage("second");
    // Each message becomes a line of its own with no trailing line break, so callers pass the text
    // without one.
    QCOMPARE(dialog.messageArea()->toPlainText(), QStringLiteral("first\nsecond"));
    // setText() changes the label and is separate from the message area.
    dialog.setText("Almost done");
    QCOMPARE(dialog.label()->text(), QStringLiteral("Almost done"));
}

QTEST_MAIN(TestQZWaitDialog)
#include "tst_qzwaitdialog.moc"
