// The file watcher polling a real file while the file-writer program changes it.

#include "filewriter.h"
#include "qzfilesurvey.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <ctime>

namespace {

// What a watcher reported, in order ("appear", "disappear", "shrink", "line"); modifications
// are followed by the test that is about them.
struct Recorder
{
    // The connections use the watcher as context and capture this recorder, so the recorder must
    // not be copied or moved and must be there for as long as signals can come. The tests declare
    // it right after the watcher and run no event loop between the two destructors.
    explicit Recorder(QZFileSurvey& w)
    {
        QObject::connect(&w, &QZFileSurvey::fileAppear, &w, [this] { events << "appear"; });
        QObject::connect(&w, &QZFileSurvey::fileDisappear, &w, [this] { events << "disappear"; });
        QObject::connect(&w, &QZFileSurvey::fileShrink, &w, [this] { events << "shrink"; });
        // A line adds one entry to each list. QByteArray(line) copies the text up to its
        // terminating NUL, so the record doesn't depend on the pointer once the handler has
        // returned.
        QObject::connect(&w, &QZFileSurvey::hasNewLine, &w, [this](const char* line) {
            events << "line";
            lines << QByteArray(line);
        });
    }
    void clear()
    {
        events.clear();
        lines.clear();
    }
    QStringList events;
    QList<QByteArray> lines;
};

// At namespace scope because a Qt message handler is a plain function and can't carry state of its
// own.
QStringList traces;

// While installed it replaces the normal output: messages of other categories are dropped, not
// passed on. The category pointer can be null, hence the test before qstrcmp().
void keepTraces(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (context.category && qstrcmp(context.category, "gravik.survey") == 0)
        traces << text;
}

// CLOCK_MONOTONIC is shared by the processes of the machine and doesn't jump when the wall clock
// is set, so this value can be compared with the time the writer prints. The division cuts to
// whole milliseconds: 1 s and 2999999 ns give 1002.
qint64 monotonicMs()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

class TestQZFileSurvey : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QLoggingCategory::setFilterRules(QStringLiteral("gravik.survey.warning=false"));
    }
    // Runs before each data row too. The rows of one function share one path, such as
    // reactions.out, so the file left by the row before has to go first.
    void init()
    {
        m_path = m_dir.filePath(QStringLiteral("%1.out").arg(QTest::currentTestFunction()));
        QFile::remove(m_path);
    }

    void timers()
    {
        QZFileSurvey w(m_path, 40, false, nullptr, "watcher");
        QCOMPARE(w.objectName(), QStringLiteral("watcher"));
        // The interval can only be seen through the watcher's child timer, which is found by its
        // object name; renaming that timer breaks this test.
        auto* timer = w.findChild<QTimer*>(QStringLiteral("f-survey"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 40);
        QVERIFY(!w.isActive());
        w.start();
        QVERIFY(w.isActive());
        // A new delay must reach the running timer without stopping it.
        w.setDelay(70);
        QCOMPARE(timer->interval(), 70);
        QVERIFY(w.isActive());
        w.stop();
        QVERIFY(!w.isActive());
        w.restart(false);
        QVERIFY(w.isActive());
        QCOMPARE(w.readOffset(), qint64(0));
    }

    // A file that does not exist yet appears, then gives its lines, each when its newline is
    // written; CR LF ends arrive as LF and byte 255 is an ordinary character.
    void linesArriveWithTheirNewline()
    {
        QZFileSurvey w(m_path, 20);
        Recorder r(w);
        w.start();
        // The pauses make the states visible: at a 20 ms poll the 800 ms after "PU 1" give about
        // 40 polls in which the line has no newline yet. The doubled backslashes leave the escapes
        // for the writer to decode.
        FileWriter writer({ "file", m_path, "sleep", "150", "raw", "PU 1", "sleep", "800", "raw", " 2\\n", "crlf",
                            "QT 3", "raw", "a\\xffb\\n", "raw", "tail" });
        // Offset 4 is "PU 1": unfinished text counts as read and waits in the buffer, and no line
        // has been reported for it.
        QTRY_COMPARE_WITH_TIMEOUT(w.readOffset(), qint64(4), 10000);
        QCOMPARE(r.events, QStringList{ "appear" });
        QCOMPARE(w.bufferedLength(), qsizetype(4));
        QVERIFY(writer.finish());
        QTRY_COMPARE_WITH_TIMEOUT(r.lines.size(), 3, 10000);
        QCOMPARE(r.lines, (QList<QByteArray>{ "PU 1 2\n", "QT 3\n", "a\xff" "b\n" }));
        // The offset counts bytes of the file, dropped carriage returns included: 7 for "PU 1
        // 2\n", 6 for "QT 3\r\n", 4 for the line with byte 255 and 4 for "tail" make 21. Only
        // "tail" stays buffered.
        QTRY_COMPARE(w.readOffset(), QFileInfo(m_path).size());
        QCOMPARE(w.bufferedLength(), qsizetype(4));
        QCOMPARE(r.events, (QStringList{ "appear", "line", "line", "line" }));
    }

    void existingContent_data()
    {
        QTest::addColumn<bool>("snapshot");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::newRow("read from the start") << false << QList<QByteArray>{ "a\n", "b\n", "c\n" };
        QTest::newRow("snapshot") << true << QList<QByteArray>{ "c\n" };
    }
    void existingContent()
    {
        QFETCH(bool, snapshot);
        QFETCH(QList<QByteArray>, lines);
        QVERIFY(writeBytes(m_path, "a\nb\n"));
        QZFileSurvey w(m_path, 20, snapshot);
        Recorder r(w);
        w.start();
        QVERIFY(FileWriter::run({ "file", m_path, "line", "c" }));
        // "c\n" comes last in both rows, so once it is there the whole list can be compared.
        QTRY_VERIFY_WITH_TIMEOUT(r.lines.contains("c\n"), 10000);
        QCOMPARE(r.lines, lines);
    }

    // The whole lines a file holds now, read at once; the unfinished line is read again later.
    void readExistingLines()
    {
        QZFileSurvey w(m_path, 20);
        Recorder r(w);
        // Without a file the call gives false and doesn't start the polling.
        QVERIFY(!w.readExistingLines(true));
        QVERIFY(!w.isActive());
        QVERIFY(writeBytes(m_path, "a\r\nb\nun"));
        QVERIFY(w.readExistingLines(false));
        QCOMPARE(r.lines, (QList<QByteArray>{ "a\n", "b\n" }));
        // 3 bytes of "a\r\n" and 2 of "b\n" make 5. Unlike polling, this call doesn't consume
        // "un": the offset stays before it and the buffer is empty, so the later poll delivers
        // "unfinished\n" in one piece.
        QCOMPARE(w.readOffset(), qint64(5));
        QCOMPARE(w.bufferedLength(), qsizetype(0));
        QVERIFY(!w.isActive());
        w.start();
        QVERIFY(FileWriter::run({ "file", m_path, "raw", "finished\\n" }));
        QTRY_COMPARE_WITH_TIMEOUT(r.lines.size(), 3, 10000);
        QCOMPARE(r.lines.last(), QByteArray("unfinished\n"));
        QCOMPARE(r.events, (QStringList{ "line", "line", "line" }));
    }

    void reactions_data()
    {
        QTest::addColumn<bool>("vanish");
        QTest::addColumn<int>("reaction");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<bool>("active");
        using L = QList<QByteArray>;
        using E = QStringList;
        // The file "one\ntwo\n" is read, then cut to "one\n" and "x\n" is appended to it ...
        QTest::newRow("shrink, report") << false << 0 << E{ "shrink", "line" } << L{ "x\n" } << true;
        // On shrinking, reaction 1 is expected to act like 0: polling goes on from the new end at
        // offset 4, so "one\n" isn't repeated and only "x\n" arrives.
        QTest::newRow("shrink, stop") << false << 1 << E{ "shrink", "line" } << L{ "x\n" } << true;
        QTest::newRow("shrink, start over")
            << false << 2 << E{ "shrink", "appear", "line", "line" } << L{ "one\n", "x\n" } << true;
        // ... or deleted and made again as "one\ntwo\nthree\n".
        QTest::newRow("vanish, report") << true << 0 << E{ "disappear", "appear", "line" } << L{ "three\n" } << true;
        // Here reaction 1 does end the polling, so the file made again goes unnoticed. With
        // reaction 0, in the row above, the offset of 8 is kept and reading the new file from
        // there gives only "three\n".
        QTest::newRow("vanish, stop") << true << 1 << E{ "disappear" } << L{} << false;
        QTest::newRow("vanish, start over") << true << 2 << E{ "disappear", "appear", "line", "line", "line" }
                                            << L{ "one\n", "two\n", "three\n" } << true;
    }
    void reactions()
    {
        QFETCH(bool, vanish);
        QFETCH(int, reaction);
        QFETCH(QStringList, events);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(bool, active);
        QVERIFY(writeBytes(m_path, "one\ntwo\n"));
        QZFileSurvey w(m_path, 20);
        // Just one reaction is under test; the other is held at 1.
        w.reactionToShrinking = vanish ? 1 : reaction;
        w.reactionToDisappearance = vanish ? reaction : 1;
        Recorder r(w);
        w.start();
        QTRY_COMPARE_WITH_TIMEOUT(r.lines.size(), 2, 10000);
        r.clear();
        // The 500 ms pause spans about 25 polls, so the cut or missing file is seen before it
        // grows or comes back. Without it the two changes could fall between two polls and look
        // like one.
        if (vanish)
            QVERIFY(FileWriter::run(
                { "file", m_path, "delete", "-", "sleep", "500", "rewrite", "one\\ntwo\\nthree\\n" }));
        else
            QVERIFY(FileWriter::run({ "file", m_path, "truncate", "4", "sleep", "500", "raw", "x\\n" }));
        QTRY_VERIFY_WITH_TIMEOUT(r.events.size() >= events.size(), 10000);
        // Ten more polls, so that a surplus event or line would show up in the comparisons.
        QTest::qWait(200);
        QCOMPARE(r.events, events);
        QCOMPARE(r.lines, lines);
        QCOMPARE(w.isActive(), active);
    }

    // Changes of the modification time seen at polls less than 500 ms apart give one
    // fileModified(), 500 ms after the last change seen; the first time seen gives none.
    void modifiedOnceAfterTheLastChange()
    {
        QVERIFY(writeBytes(m_path, "a\n"));
        QZFileSurvey w(m_path, 20);
        qint64 modifiedAt = 0;
        connect(&w, &QZFileSurvey::fileModified, &w, [&] { modifiedAt = monotonicMs(); });
        QSignalSpy modified(&w, &QZFileSurvey::modified);
        w.start();
        // Longer than the 500 ms of quiet, so a report for the first time seen would have come by
        // now.
        QTest::qWait(800);
        QCOMPARE(modified.count(), 0);

        // The three changes are about 100 ms apart, so each falls within the quiet time of the one
        // before and they merge into one report. "clock" then prints the monotonic time in
        // nanoseconds.
        FileWriter writer({ "file", m_path, "mtime", "1000", "sleep", "100", "mtime", "2000", "sleep", "100", "mtime",
                            "3000", "clock", "-" });
        QVERIFY(writer.finish());
        const qint64 lastChange = writer.output().trimmed().toLongLong() / 1000000;
        QTRY_COMPARE_WITH_TIMEOUT(modified.count(), 1, 5000);
        QCOMPARE(modified.at(0).at(0).toString(), m_path);
        // Both clocks are read in whole milliseconds.
        QVERIFY2(modifiedAt - lastChange >= 499, qPrintable(QString::number(modifiedAt - lastChange)));
        // Leaves a second above the 500 ms for polling and a loaded machine.
        QVERIFY2(modifiedAt - lastChange < 1500, qPrintable(QString::number(modifiedAt - lastChange)));
        QTest::qWait(800);
        QCOMPARE(modified.count(), 1);

        // After a restart without a snapshot the time is seen for the first time again.
        w.stop();
        QVERIFY(FileWriter::run({ "file", m_path, "mtime", "4000" }));
        w.restart(false);
        QTest::qWait(800);
        QCOMPARE(modified.count(), 1);
    }

    // NUL bytes are dropped like carriage returns; a line keeps at most 1 MiB, the rest up to
    // its newline is dropped with one developer trace.
    void nulBytesAndLongLines()
    {
        QZFileSurvey w(m_path, 20);
        Recorder r(w);
        QLoggingCategory::setFilterRules(QStringLiteral("gravik.survey.debug=true"));
        traces.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepTraces);
        w.start();
        // The fill is 50 MiB without a newline. The pause after it keeps the line open, so the
        // full buffer can be seen before the newline ends the line.
        FileWriter writer({ "file", m_path, "raw", "PU 1\\0x\\n", "fill", QString::number(50 << 20), "sleep", "1000",
                            "raw", "\\nPU 2\\n" });
        QTRY_COMPARE_WITH_TIMEOUT(w.bufferedLength(), QZFileSurvey::maxLineLength(), 30000);
        const bool finished = writer.finish();
        QTRY_COMPARE_WITH_TIMEOUT(r.lines.size(), 3, 30000);
        // The usual handler comes back before the checks below, so that their messages are printed
        // and not swallowed by keepTraces().
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QStringLiteral("gravik.survey.warning=false"));
        QVERIFY(finished);
        QCOMPARE(r.lines.at(0), QByteArray("PU 1x\n"));
        // The limit doesn't count the newline, so the line handed over is one byte longer than
        // maxLineLength().
        QCOMPARE(r.lines.at(1), QByteArray(QZFileSurvey::maxLineLength(), 'x') + '\n');
        QCOMPARE(r.lines.at(2), QByteArray("PU 2\n"));
        QCOMPARE(traces.filter(QStringLiteral("is cut")).size(), 1);
        QVERIFY(traces.filter(QStringLiteral("check for new Line for %1 (delay = 20)").arg(m_path)).size() > 0);
    }

    // Receivers that restart or delete the watcher while it hands over lines.
    void receiverRestartsTheWatcher()
    {
        QVERIFY(writeBytes(m_path, "a\nb\nc\n"));
        QZFileSurvey w(m_path, 20);
        Recorder r(w);
        bool restarted = false;
        // Connected after the recorder, so the first "a\n" is recorded before the restart.
        connect(&w, &QZFileSurvey::hasNewLine, &w, [&] {
            if (!restarted) {
                restarted = true;
                w.restart(false);
            }
        });
        w.start();
        QTRY_COMPARE_WITH_TIMEOUT(r.lines.size(), 4, 10000);
        // The restart reads from offset 0 again and the interrupted pass must not go on: otherwise
        // "b\n" and "c\n" would come twice.
        QCOMPARE(r.lines, (QList<QByteArray>{ "a\n", "a\n", "b\n", "c\n" }));
    }
    void receiverDeletesTheWatcher()
    {
        QVERIFY(writeBytes(m_path, "a\nb\nc\n"));
        QPointer<QZFileSurvey> w = new QZFileSurvey(m_path, 20);
        QList<QByteArray> lines;
        connect(w, &QZFileSurvey::hasNewLine, w, [&](const char* line) {
            lines << line;
            if (lines.size() == 2)
                delete w.data();
        });
        // Calls survey() once from the event loop without starting the timer, so the lines come
        // from a single pass. Deleting the watcher at the second line must end that pass before
        // "c\n".
        QTimer::singleShot(0, w, &QZFileSurvey::survey);
        QTRY_VERIFY(w.isNull());
        QTest::qWait(100);
        QCOMPARE(lines, (QList<QByteArray>{ "a\n", "b\n" }));
    }
};

QTEST_GUILESS_MAIN(TestQZFileSurvey)
#include "tst_qzfilesurvey.moc"
