// The log monitors: a console writing to streams or to standard output and error, and message
// boxes. Both count errors the same way.

#include "modalanswer.h"
#include "qzlogconsole.h"
#include "qzlogmessagebox.h"
#include "stdcapture.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>
#include <QtTest>

// Checks where each monitor sends its text and how error() raises the count. The console tests
// compare the captured descriptors 1 and 2 with the strings behind the given streams, while
// messageBoxes() runs once per data row and answers the real modal box from a callback. The slots
// share no state: each builds its own monitors, so each count starts at 0.
class TestQZLogMonitor : public QObject
{
    Q_OBJECT
private slots:
    void consoleWithoutStreams();
    void consoleWithStreams();
    void errorCount();
    void messageBoxes_data();
    void messageBoxes();
};

void TestQZLogMonitor::consoleWithoutStreams()
{
    QZLogConsole console;
    QByteArray out, err;
    {
        // The captures must exist before the first write, and their text is copied out while they
        // live. They end with this block, before a failed QCOMPARE has anything to print.
        StdCapture o(1);
        StdCapture e(2);
        console.log(QStringLiteral("abc"));
        console.error(QStringLiteral("x"));
        console.log(QStringLiteral("line\n"));
        out = o.text();
        err = e.text();
    }
    QCOMPARE(out, QByteArray("abcline\n"));   // no line end is added
    QCOMPARE(err, QByteArray("x"));
    QCOMPARE(console.errorCount(), 1);
}

void TestQZLogMonitor::consoleWithStreams()
{
    QString outText, errText;
    QTextStream out(&outText), err(&errText);

    StdCapture o(1);
    StdCapture e(2);
    QZLogConsole both(&out, &err);
    both.log(QStringLiteral("a\n"));
    both.error(QStringLiteral("b\n"));
    // A null output stream sends log() to descriptor 1, while error() still uses the given stream:
    // the two are chosen separately.
    QZLogConsole onlyError(nullptr, &err);
    onlyError.error(QStringLiteral("c"));
    onlyError.log(QStringLiteral("to stdout"));
    out.flush();
    err.flush();
    QCOMPARE(o.text(), QByteArray("to stdout"));
    QCOMPARE(e.text(), QByteArray());
    QCOMPARE(outText, QStringLiteral("a\n"));
    // Both consoles write to the same err, so the texts join in call order, yet each console
    // counts only its own error.
    QCOMPARE(errText, QStringLiteral("b\nc"));
    QCOMPARE(both.errorCount(), 1);
    QCOMPARE(onlyError.errorCount(), 1);
}

void TestQZLogMonitor::errorCount()
{
    QString sink;
    QTextStream ts(&sink);
    QZLogConsole console(&ts, &ts);
    QZILogMonitor& monitor = console;
    QCOMPARE(monitor.errorCount(), 0);
    monitor.log(QStringLiteral("l"));
    QCOMPARE(monitor.errorCount(), 0);
    monitor.error(QStringLiteral("1"));
    monitor.error(QStringLiteral("2"));
    QCOMPARE(monitor.errorCount(), 2);
    // 2 goes back to 0, so the next error gives 1 and not 3.
    monitor.resetError();
    monitor.error(QStringLiteral("3"));
    QCOMPARE(monitor.errorCount(), 1);
}

void TestQZLogMonitor::messageBoxes_data()
{
    QTest::addColumn<bool>("isError");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("count");
    QTest::newRow("log: warning box, not counted") << false << int(QMessageBox::Warning) << 0;
    QTest::newRow("error: critical box, counted") << true << int(QMessageBox::Critical) << 1;
}

void TestQZLogMonitor::messageBoxes()
{
    QFETCH(bool, isError);
    QFETCH(int, icon);
    QFETCH(int, count);

    QWidget parent;
    QZLogMessageBox monitor(QStringLiteral("Install"), &parent);
    // The second round shows that the count adds up: the error row expects 1 * 1, then 1 * 2, the
    // log row 0 both times.
    for (int round = 1; round <= 2; ++round) {
        int seenIcon = -1;
        int buttons = -1;
        QWidget* seenParent = nullptr;
        // The answer is set up before the call, because log() and error() return only once the
        // modal box is closed. The callback copies what it sees, then clicks OK to let the call go
        // on.
        ModalAnswer answer([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            seenIcon = box->icon();
            buttons = int(box->buttons().size());
            seenParent = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        });
        if (isError)
            monitor.error(QStringLiteral("problem %1").arg(round));
        else
            monitor.log(QStringLiteral("problem %1").arg(round));
        QVERIFY(answer.answered());   // each call shows its own box
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Install"));
        QCOMPARE(answer.dialogText(), QStringLiteral("problem %1").arg(round));
        QCOMPARE(seenIcon, icon);
        QCOMPARE(buttons, 1);
        QCOMPARE(seenParent, &parent);
        QCOMPARE(monitor.errorCount(), count * round);
    }
    monitor.resetError();
    QCOMPARE(monitor.errorCount(), 0);
}

QTEST_MAIN(TestQZLogMonitor)
#include "tst_qzlogmonitor.moc"
