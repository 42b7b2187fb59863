// Message boxes: the console form written to standard error, and the real modal boxes.

#include "modalanswer.h"
#include "qzmessagebox.h"
#include "stdcapture.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

using BoxCall = int (*)(QWidget*, bool, const QString&, const QString&, int, int, int);

// Turns the kind column into a function pointer, which works because the four calls share one
// signature. A name that matches none of the first three gives question, so a new kind needs its
// own branch before the last return.
BoxCall boxCall(const QString& kind)
{
    if (kind == QLatin1String("information"))
        return &QZMessageBox::information;
    if (kind == QLatin1String("warning"))
        return &QZMessageBox::warning;
    if (kind == QLatin1String("critical"))
        return &QZMessageBox::critical;
    return &QZMessageBox::question;
}

} // namespace

// Runs the four kinds of box through both forms, chosen by the second argument: false writes the
// prefixed text to descriptor 2 and returns 1, true opens a QMessageBox and returns the code of
// the button that closed it. Each test function takes its rows from the slot of the same name with
// _data added.
class TestQZMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void consoleForm_data();
    void consoleForm();
    void modalBox_data();
    void modalBox();
};

void TestQZMessageBox::consoleForm_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("button0");
    QTest::addColumn<int>("button1");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("information") << "information" << "Cap" << "hello" << 0 << 0 << QByteArray("Info:hello\n");
    QTest::newRow("warning, caption never written") << "warning" << "Any caption" << "abc" << 1 << 0
                                                    << QByteArray("Warning:abc\n");
    QTest::newRow("critical") << "critical" << "" << "File not found" << 0 << 0
                              << QByteArray("Error:File not found\n");
    // The console form does not wait for an answer: the call returns 1, the code for OK, although
    // only Yes and No were offered.
    QTest::newRow("question yes/no answered as OK") << "question" << "Q" << "Overwrite?"
                                                    << int(QZMessageBox::Yes | QZMessageBox::Default)
                                                    << int(QZMessageBox::No) << QByteArray("(?):Overwrite?\n");
    QTest::newRow("multi-line text keeps its lines") << "information" << "" << "a\nb" << 0 << 0
                                                     << QByteArray("Info:a\nb\n");
    QTest::newRow("empty text") << "warning" << "" << "" << 0 << 0 << QByteArray("Warning:\n");
}

void TestQZMessageBox::consoleForm()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(int, button0);
    QFETCH(int, button1);
    QFETCH(QByteArray, written);

    // Should a dialog come up after all, the guard rejects it, so the answered() check below fails
    // instead of the test waiting for a user.
    ModalAnswer guard(ModalAnswer::reject(), 2000);
    StdCapture err(2);
    const int result = boxCall(kind)(nullptr, false, caption, text, button0, button1, 0);
    QCOMPARE(err.text(), written);
    QCOMPARE(result, 1);
    QVERIFY(!guard.answered());   // no dialog was shown
}

void TestQZMessageBox::modalBox_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("button0");
    QTest::addColumn<int>("button1");
    QTest::addColumn<int>("button2");
    // 0 can stand for Escape because QMessageBox::NoButton is 0 and no real button has that value.
    QTest::addColumn<int>("click");      // standard button clicked; 0 = Escape (reject)
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttonCount");
    QTest::addColumn<int>("result");

    QTest::newRow("no buttons give one OK") << "information" << 0 << 0 << 0 << int(QMessageBox::Ok)
                                            << int(QMessageBox::Information) << 1 << 1;
    QTest::newRow("OK alone") << "warning" << 1 << 0 << 0 << int(QMessageBox::Ok)
                              << int(QMessageBox::Warning) << 1 << 1;
    // The result is the small button code of QZMessageBox, not the QMessageBox value that was
    // clicked: a click on QMessageBox::No comes back as 4.
    QTest::newRow("question answered No") << "question" << int(QZMessageBox::Yes | QZMessageBox::Default)
                                          << int(QZMessageBox::No | QZMessageBox::Escape) << 0
                                          << int(QMessageBox::No) << int(QMessageBox::Question) << 2 << 4;
    // Three buttons and no click: reject() has to be mapped to the button marked Escape, here
    // Abort, which gives 5.
    QTest::newRow("escape gives the escape button") << "critical" << int(QZMessageBox::Retry)
                                                    << int(QZMessageBox::Abort | QZMessageBox::Escape)
                                                    << int(QZMessageBox::Ignore) << 0
                                                    << int(QMessageBox::Critical) << 3 << 5;
}

void TestQZMessageBox::modalBox()
{
    QFETCH(QString, kind);
    QFETCH(int, button0);
    QFETCH(int, button1);
    QFETCH(int, button2);
    QFETCH(int, click);
    QFETCH(int, icon);
    QFETCH(int, buttonCount);
    QFETCH(int, result);

    // -1 is no icon and no button count, so a callback that never saw a QMessageBox fails the
    // comparisons below.
    int seenIcon = -1;
    int seenButtons = -1;
    QString seenTitle;
    ModalAnswer answer([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box)
            return;
        seenIcon = box->icon();
        seenButtons = int(box->buttons().size());
        seenTitle = box->windowTitle();
        if (click)
            box->button(QMessageBox::StandardButton(click))->click();
        else
            box->reject();
    });
    // Descriptor 2 is captured during the modal call too, but its text is not compared.
    StdCapture err(2);
    const int r = boxCall(kind)(nullptr, true, QStringLiteral("Caption"), QStringLiteral("Text"), button0,
                                button1, button2);
    err.text();
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogText(), QStringLiteral("Text"));
    QCOMPARE(seenTitle, QStringLiteral("Caption"));
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenButtons, buttonCount);
    QCOMPARE(r, result);
}

// The modal boxes are widgets, so this main builds a QApplication before the tests run.
QTEST_MAIN(TestQZMessageBox)
#include "tst_qzmessagebox.moc"
