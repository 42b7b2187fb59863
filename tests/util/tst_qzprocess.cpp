// Child processes: command-line splitting, the background rule, line delivery, exit reporting,
// failures to start (and that they leave no descriptor open), the life of a child beyond its
// object, stops that reach the whole process group and the end of what a child left in it.
// Children are the project's helper program, /bin/sh and perl.

#include "opendescriptors.h"
#include "qzprocess.h"
#include "stdcapture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The path comes from a macro set by the build, so the tests do not search PATH for the helper.
const QString helper = QStringLiteral(GRAVIK_HELPER_CHILDHELPER);

// True while the process exists and is not a zombie.
bool alive(qint64 pid)
{
    // A process that is gone has no /proc entry, so a failed open means it has ended. A killed one
    // keeps its entry as a zombie until its parent collects it, which is why the state has to be
    // read as well.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The name in parentheses may itself hold blanks and parentheses, so the search runs from the
    // end. In "12 (a) b) S 1" the last ')' is followed by a blank and then the state, at paren +
    // 2. A text too short for that counts as not alive.
    const qsizetype paren = text.lastIndexOf(')');
    return paren >= 0 && paren + 2 < text.size() && text.at(paren + 2) != 'Z';
}

// Records every signal of a QZProcess in order: "out:<text>", "err:<text>", "exit:<normal>,<status>".
struct Recorder
{
    // The lambdas hold this and the connections have no context object to end them, so a Recorder
    // must not be copied or moved, and must live as long as the process can emit.
    explicit Recorder(QZProcess& p)
    {
        QObject::connect(&p, &QZProcess::stdoutReceived, [this](const QString& t) { events << "out:" + t; out += t; });
        QObject::connect(&p, &QZProcess::stderrReceived, [this](const QString& t) { events << "err:" + t; err += t; });
        QObject::connect(&p, &QZProcess::exited, [this](bool n, int s) {
            // The bool is written as 1 or 0: a normal end with status 3 reads "exit:1,3", death by
            // signal 9 reads "exit:0,9".
            events << QStringLiteral("exit:%1,%2").arg(n).arg(s);
            ++exits;
        });
    }
    // One list for all three signals keeps their order relative to each other, which out and err
    // alone would lose.
    QStringList events;
    QString out;
    QString err;
    int exits = 0;
};

// Puts the program first, as the list form of start() expects. The words after it are commands
// that the helper carries out in turn: "out", "first", "sleep", "100" prints a line, then sleeps.
// No splitting takes place, so blanks and quotes in them reach the helper as they are.
QStringList helperArgs(const QStringList& commands)
{
    return QStringList(helper) + commands;
}

} // namespace

// Drives QZProcess with real children and checks what its signals, its output arguments and the
// list of running processes report. By default start() runs the event loop until the child has
// ended, so results can be compared right after it. With the last argument true, or an unquoted &
// ending the command line, it returns while the child runs, and the tests then poll with the QTRY
// macros. Since children outlive their objects, the tests that leave long sleepers behind have to
// stop them.
class TestQZProcess : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase();

    void splitting_data();
    void splitting();
    void backgroundRule_data();
    void backgroundRule();

    void lineDelivery_data();
    void lineDelivery();
    void largeOutputInOrder();
    void exitReported_data();
    void exitReported();
    void shellAndPerl();
    void cannotStart_data();
    void cannotStart();
    void freshObject();
    void directoryEnvironmentAndStdin();
    void waitingStartRunsEventLoop();
    void readersDoNotReenter();
    void endWaitsForABusyReceiver();
    void textCodec();

    void restartLeavesChildRunning();
    void destructionLeavesChildRunning();
    void stopReachesProcessGroup_data();
    void stopReachesProcessGroup();
    void endReachesWhatTheChildLeft_data();
    void endReachesWhatTheChildLeft();
};

void TestQZProcess::cleanupTestCase()
{
    // QtTest calls this after the last test, also when some failed. A test that stopped halfway
    // may have left a sleeping child, which killAll() reaches even if its object is gone.
    QZProcess::killAll();
}

void TestQZProcess::splitting_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("args");

    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("blanks only") << " \t  " << QStringList();
    QTest::newRow("several blanks and tabs") << "a   \t b" << QStringList{ "a", "b" };
    QTest::newRow("quoted with blanks") << "cmd \"x y\" 'z w'" << QStringList{ "cmd", "x y", "z w" };
    QTest::newRow("non-ASCII stays in its word") << "/home/jos\u00e9/a.c \u00fcber"
                                                 << QStringList{ "/home/jos\u00e9/a.c", "\u00fcber" };
    QTest::newRow("back quote and caret are word characters") << "a`b c^d" << QStringList{ "a`b", "c^d" };
    // No second quote follows, so the first is an ordinary character and the blank after it still
    // separates words.
    QTest::newRow("unpaired quote is literal") << "it's fine" << QStringList{ "it's", "fine" };
    // Quotes delimit but do not separate: the text before, inside and after them forms one
    // argument, and only the quote characters drop out.
    QTest::newRow("quoted part joins its word") << "--name=\"a b\"x" << QStringList{ "--name=a bx" };
    // Blanks alone never make an argument, but a pair of quotes does, even with nothing between.
    QTest::newRow("empty quotes give an empty argument") << "a \"\" b" << QStringList{ "a", "", "b" };
    // Without the C++ escapes the line is 'a\'b' "c\\d". The backslash keeps the next quote from
    // closing the quoted part, yet it is not removed: the arguments are a\'b and c\\d.
    QTest::newRow("backslashes inside quotes stay") << "'a\\'b' \"c\\\\d\"" << QStringList{ "a\\'b", "c\\\\d" };
    QTest::newRow("other quote inside quotes") << "\"it's\" 'say \"hi\"'" << QStringList{ "it's", "say \"hi\"" };
    // Removing the background mark is not the splitter's work; start() does that, as
    // backgroundRule() shows.
    QTest::newRow("ampersands are kept by the splitter") << "a & b&" << QStringList{ "a", "&", "b&" };
}

void TestQZProcess::splitting()
{
    QFETCH(QString, line);
    QFETCH(QStringList, args);
    // The old entry shows that the call replaces the list instead of adding to it. The empty rows
    // would otherwise end with "stale".
    QStringList result{ "stale" };
    QZProcess::commandLineToArgs(line, result);
    QCOMPARE(result, args);
}

void TestQZProcess::backgroundRule_data()
{
    QTest::addColumn<QString>("tail");          // after "<helper> sleep 150 args"
    QTest::addColumn<bool>("background");
    QTest::addColumn<QString>("printed");       // the arguments the child received, one a line

    QTest::newRow("lone & at the end") << "a &" << true << "a\n";
    QTest::newRow("& ending the last word") << "a b&" << true << "a\nb\n";
    // Just the final & is the mark and is taken away; the one between blanks reaches the child as
    // an argument.
    QTest::newRow("& in the middle stays") << "a & b &" << true << "a\n&\nb\n";
    // Once split, 'a&' and a& are the same argument, so the rule has to be decided while it is
    // still known which characters were quoted.
    QTest::newRow("quoted & is literal") << "'a&'" << false << "a&\n";
    QTest::newRow("quoted lone & is literal") << "a \"&\"" << false << "a\n&\n";
    QTest::newRow("& inside a URL") << "http://h/p?a=1&b=2" << false << "http://h/p?a=1&b=2\n";
    QTest::newRow("file name with &") << "R&D.txt R&D.txt" << false << "R&D.txt\nR&D.txt\n";
    QTest::newRow("&& at the end is no background") << "a&&" << false << "a&&\n";
}

void TestQZProcess::backgroundRule()
{
    QFETCH(QString, tail);
    QFETCH(bool, background);
    QFETCH(QString, printed);

    QZProcess p;
    Recorder r(p);
    bool normal = false;
    int status = -1;
    // The last argument is false, so an early return can come from the & alone. The sleep keeps
    // the child alive long enough for the count to be still 0 at that point.
    QVERIFY(p.start(helper + " sleep 150 args " + tail, QDir::current(), normal, status, nullptr, false));
    QCOMPARE(r.exits, background ? 0 : 1);
    // Runs the event loop until a background child has ended; for the other rows the count is
    // already 1.
    QTRY_COMPARE(r.exits, 1);
    QCOMPARE(r.out, printed);
}

void TestQZProcess::lineDelivery_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("events");

    // Complete lines that are read together are passed on together, not one signal for each line.
    QTest::newRow("two lines in one signal") << QStringList{ "outraw", "a\nb\n" }
                                             << QStringList{ "out:a\nb\n", "exit:1,0" };
    // A CR goes only when an LF follows it: "dos\r\n" becomes "dos\n", while the CR inside
    // "lone\rcr" stays.
    QTest::newRow("CR LF arrives as LF") << QStringList{ "outraw", "dos\r\nlone\rcr\n" }
                                         << QStringList{ "out:dos\nlone\rcr\n", "exit:1,0" };
    // The pause separates the two writes, so "first" is delivered while the child still runs.
    // "Done" has no line end and is held back until the child ends, then gets one added and still
    // precedes the exit.
    QTest::newRow("last line without end is delivered before exit")
        << QStringList{ "out", "first", "sleep", "100", "outraw", "Done" }
        << QStringList{ "out:first\n", "out:Done\n", "exit:1,0" };
    QTest::newRow("standard error tail too") << QStringList{ "errraw", "die message", "exit", "2" }
                                             << QStringList{ "err:die message\n", "exit:1,2" };
    // The tail left after "x\r\n" is "y\r". Its CR counts as the line end and is replaced, so the
    // result is "y\n" and not "y\r\n".
    QTest::newRow("CR ending the tail is a line end") << QStringList{ "outraw", "x\r\ny\r" }
                                                      << QStringList{ "out:x\n", "out:y\n", "exit:1,0" };
    QTest::newRow("line-feed ended output leaves no tail") << QStringList{ "outcrlf", "end" }
                                                           << QStringList{ "out:end\n", "exit:1,0" };
}

void TestQZProcess::lineDelivery()
{
    QFETCH(QStringList, commands);
    QFETCH(QStringList, events);

    QZProcess p;
    Recorder r(p);
    bool normal = false;
    int status = -1;
    QVERIFY(p.start(helperArgs(commands), QDir::current(), normal, status));
    QCOMPARE(r.events, events);
}

void TestQZProcess::largeOutputInOrder()
{
    QZProcess p;
    // 200000 lines of 40 bytes make 8000000 bytes, far more than a pipe holds, so the child has to
    // wait for the reader many times and reads can break off inside a line.
    const int lines = 200000;
    int received = 0;
    bool ordered = true;
    QString tail;
    connect(&p, &QZProcess::stdoutReceived, [&](const QString& t) {
        // A line cut by a read must be held back until its rest arrives, so no signal may end
        // without a line feed. On failure QVERIFY leaves just this lambda, though the test is
        // still marked as failed.
        QVERIFY(t.endsWith('\n'));
        const QStringList parts = t.split('\n', Qt::SkipEmptyParts);
        for (const QString& line : parts) {
            // The last word was written without a line end and carries no number, so it is kept
            // out of the count.
            if (line == QLatin1String("end")) {
                tail = line;
                continue;
            }
            // The number before the colon must equal the count of lines so far, starting at 0: a
            // lost, repeated or swapped line breaks the match. 39 is the line without its line
            // feed, so a line cut short or run together shows as well.
            if (line.section(':', 0, 0).toInt() != received || line.size() != 39)
                ordered = false;
            ++received;
        }
    });
    bool normal = false;
    int status = -1;
    QVERIFY(p.start(helperArgs({ "lines", QString::number(lines), "40", "outraw", "end" }), QDir::current(),
                    normal, status));
    QCOMPARE(received, lines);
    QVERIFY(ordered);
    QCOMPARE(tail, QStringLiteral("end"));
}

void TestQZProcess::exitReported_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<bool>("normal");
    QTest::addColumn<int>("status");
    QTest::newRow("status 0") << QStringList{ "exit", "0" } << true << 0;
    QTest::newRow("status 3") << QStringList{ "exit", "3" } << true << 3;
    // For a child ended by a signal, status holds the signal number and normal is false, so the
    // two must be read together: status 9 alone could also be an exit code.
    QTest::newRow("killed by a signal") << QStringList{ "signal", QString::number(SIGKILL) } << false << int(SIGKILL);
    QTest::newRow("segmentation fault") << QStringList{ "signal", QString::number(SIGSEGV) } << false << int(SIGSEGV);
}

void TestQZProcess::exitReported()
{
    QFETCH(QStringList, commands);
    QFETCH(bool, normal);
    QFETCH(int, status);

    QZProcess p;
    Recorder r(p);
    // Starting from the opposite of the expected value makes the test fail if start() never writes
    // it.
    bool gotNormal = !normal;
    int gotStatus = -1;
    QVERIFY(p.start(helperArgs(commands), QDir::current(), gotNormal, gotStatus));
    QCOMPARE(gotNormal, normal);
    QCOMPARE(gotStatus, status);
    QCOMPARE(r.events, QStringList(QStringLiteral("exit:%1,%2").arg(normal).arg(status)));
    // By the time a waiting start() returns, the ended child must be off the list.
    QVERIFY(!QZProcess::runningProcesses().contains(&p));
}

void TestQZProcess::shellAndPerl()
{
    QZProcess sh;
    Recorder rs(sh);
    bool normal = false;
    int status = -1;
    // The double quotes make the whole script one argument, and the single quotes inside are left
    // for the shell. Its printf repeats the format for each argument, giving "x y|" and "z|", and
    // echo adds the line feed.
    QVERIFY(sh.start(QStringLiteral("/bin/sh -c \"printf '%s|' 'x y' z; echo; exit 4\""), QDir::current(), normal,
                     status));
    QCOMPARE(rs.out, QStringLiteral("x y|z|\n"));
    QCOMPARE(status, 4);

    QZProcess perl;
    Recorder rp(perl);
    // In list form the script needs no quoting for blanks. The text on standard error lacks a line
    // end and gets one when perl exits.
    QVERIFY(perl.start(QStringList{ "perl", "-e", "print qq(ok\\n); print STDERR 'no line end'; exit 5" },
                       QDir::current(), normal, status));
    QCOMPARE(rp.out, QStringLiteral("ok\n"));
    QCOMPARE(rp.err, QStringLiteral("no line end\n"));
    QVERIFY(normal);
    QCOMPARE(status, 5);
}

void TestQZProcess::cannotStart_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("content");   // of a file made as `program` in a fresh directory
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("missingDirectory");
    QTest::newRow("missing program") << "/nonexistent/gravik-no-such-program" << QByteArray() << false << false;
    QTest::newRow("missing on PATH") << "gravik-no-such-program-xyz" << QByteArray() << false << false;
    QTest::newRow("file without execute bit") << "notexec.sh" << QByteArray("#!/bin/sh\necho hi\n") << false << false;
    // The execute bit is set but the content is in no format the kernel can run, so the failure
    // comes only at exec.
    QTest::newRow("not a program") << "garbage" << QByteArray("\x01\x02 no program\n") << true << false;
    // The file exists and may be executed; what is missing is the interpreter named in its first
    // line.
    QTest::newRow("missing interpreter") << "script" << QByteArray("#!/nonexistent/interpreter\n") << true << false;
    // The program itself is fine, so this row can fail only on entering the directory.
    QTest::newRow("missing working directory") << "/bin/sh" << QByteArray() << false << true;
}

// Each failure is reported, and leaves no descriptor open behind it (every later fork would
// copy it).
void TestQZProcess::cannotStart()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    QFETCH(bool, missingDirectory);

    QTemporaryDir dir;
    QString path = program;
    // Empty content means that no file is made and the program name is used as it stands.
    if (!content.isEmpty()) {
        path = dir.filePath(program);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | (executable ? QFile::ExeOwner : QFile::Permissions()));
    }
    const QDir workDir = missingDirectory ? QDir(dir.filePath(QStringLiteral("gone"))) : QDir::current();
    // Taken before the QZProcess exists, so a descriptor held by the object itself would show in
    // the comparison too.
    const QStringList descriptors = openDescriptors();
    QZProcess p;
    Recorder r(p);
    // true and 77 are marks: a start that fails must leave both arguments as they were.
    bool normal = true;
    int status = 77;
    WarningCapture warnings;
    // Three tries give three warnings, and a leak in each try would add up in the descriptor list.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!p.start(QStringList{ path, "arg" }, workDir, normal, status));
    QCOMPARE(warnings.messages(), QStringList(3, path + ": unable to start the command"));
    QVERIFY(normal);
    QCOMPARE(status, 77);
    QVERIFY(!QZProcess::runningProcesses().contains(&p));
    QCOMPARE(r.exits, 0);
    QCOMPARE(openDescriptors(), descriptors);

    // The object still starts a program afterwards.
    QVERIFY(p.start(QStringList{ QStringLiteral("/bin/sh"), "-c", "exit 4" }, QDir::current(), normal, status));
    QCOMPARE(status, 4);
    // A run that succeeds must return to the same list as well, with its pipes closed while the
    // object still lives.
    QCOMPARE(openDescriptors(), descriptors);
}

void TestQZProcess::freshObject()
{
    QZProcess p(nullptr, "fresh");
    QCOMPARE(p.objectName(), QStringLiteral("fresh"));
    QCOMPARE(p.pid(), -1);
    // There is no child and pid() is -1. Given -1, kill(2) signals every process the caller may
    // signal, so both calls have to do nothing here.
    p.kill();
    p.tryTerminate();
    bool normal = false;
    int status = 9;
    WarningCapture warnings;
    // An empty list and a line of blanks name no program. Both return false without a warning,
    // unlike a program that cannot be started, and leave status at 9.
    QVERIFY(!p.start(QStringList(), QDir::current(), normal, status));
    QVERIFY(!p.start(QStringLiteral("   "), QDir::current(), normal, status));
    QVERIFY(warnings.messages().isEmpty());
    QCOMPARE(status, 9);
    QCOMPARE(p.pid(), -1);
}

void TestQZProcess::directoryEnvironmentAndStdin()
{
    QTemporaryDir dir;
    EnvGuard inherited("GRAVIK_TEST_INHERITED", "from-parent");
    bool normal = false;
    int status = -1;

    QZProcess p;
    Recorder r(p);
    QVERIFY(p.start(helperArgs({ "pwd", "-", "env", "GRAVIK_TEST_INHERITED", "stdin", "-" }), QDir(dir.path()),
                    normal, status));
    // The child sees its working directory with symbolic links resolved, hence the canonical path
    // in case the temporary directory is reached through a link.
    QCOMPARE(r.out, QDir(dir.path()).canonicalPath() + "\nfrom-parent\n0\n");

    QZProcess q;
    Recorder rq(q);
    // A given list replaces the environment instead of adding to it: ONLY is there, while the
    // inherited variable is unset in the child.
    QStringList env{ "ONLY=this" };
    QVERIFY(q.start(helperArgs({ "env", "ONLY", "env", "GRAVIK_TEST_INHERITED" }), QDir::current(), normal,
                    status, &env));
    QCOMPARE(rq.out, QStringLiteral("this\n<unset>\n"));
}

void TestQZProcess::waitingStartRunsEventLoop()
{
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    QZProcess p;
    bool normal = false;
    int status = -1;
    QVERIFY(p.start(helperArgs({ "sleep", "200" }), QDir::current(), normal, status));
    // If start() blocked the event loop, ticks would still be 0. The bound is low so that a slow
    // machine passes too.
    QVERIFY(ticks >= 5);
}

void TestQZProcess::readersDoNotReenter()
{
    QZProcess p;
    bool inside = false;
    bool reentered = false;
    QString received;
    // The receiver runs the event loop for 60 ms while the child goes on writing, so new output
    // becomes readable before it returns. A signal sent at that moment would find inside still
    // true.
    connect(&p, &QZProcess::stdoutReceived, [&](const QString& t) {
        if (inside)
            reentered = true;
        inside = true;
        received += t;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        inside = false;
    });
    QStringList commands;
    for (int i = 0; i < 6; ++i)
        commands << "out" << QString::number(i) << "sleep" << "20";
    bool normal = false;
    int status = -1;
    QVERIFY(p.start(helperArgs(commands), QDir::current(), normal, status));
    QVERIFY(!reentered);
    // Output that waited for the receiver must be neither lost nor out of order.
    QCOMPARE(received, QStringLiteral("0\n1\n2\n3\n4\n5\n"));
}

// The child ends while a receiver of its first line runs the event loop: the rest of its
// output, the last line without a line end included, comes before exited().
void TestQZProcess::endWaitsForABusyReceiver()
{
    QZProcess p;
    Recorder r(p);
    bool spun = false;
    // The recorder was connected first, so it has noted "first" before this lambda spins. Only the
    // first delivery spins; its 300 ms give the child time to write the rest and end meanwhile.
    connect(&p, &QZProcess::stdoutReceived, [&](const QString&) {
        if (spun)
            return;
        spun = true;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    });
    bool normal = false;
    int status = -1;
    QVERIFY(p.start(helperArgs({ "out", "first", "sleep", "100", "outraw", "second\nDone" }), QDir::current(), normal,
                    status));
    // Runs further events after start() has returned, so that a second exited() or late output
    // would be seen by the checks below.
    QTest::qWait(100);
    QCOMPARE(r.out, QStringLiteral("first\nsecond\nDone\n"));
    QCOMPARE(r.exits, 1);
    QCOMPARE(r.events.last(), QStringLiteral("exit:1,0"));
    QVERIFY(!QZProcess::runningProcesses().contains(&p));
}

void TestQZProcess::textCodec()
{
    const QString word = QStringLiteral("caf\u00e9");
    bool normal = false;
    int status = -1;

    QZProcess p;
    Recorder r(p);
    QVERIFY(p.start(helperArgs({ "out", word }), QDir::current(), normal, status));
    QCOMPARE(r.out, word + '\n');   // the locale's encoding (UTF-8)

    QZProcess q;
    Recorder rq(q);
    q.setTextCodec(QStringConverter::Latin1);
    // The cast picks the overload that takes a name. Neither a null nor an unknown name may undo
    // the Latin1 set before, as the last comparison shows.
    q.setTextCodec(static_cast<const char*>(nullptr));   // ignored
    q.setTextCodec("no-such-encoding");                   // ignored
    QVERIFY(q.start(helperArgs({ "out", word }), QDir::current(), normal, status));
    // The child writes the same UTF-8 bytes, but each is now read as one character: the two bytes
    // of the accented letter become two characters.
    QCOMPARE(rq.out, QString::fromLatin1(word.toUtf8()) + '\n');
}

void TestQZProcess::restartLeavesChildRunning()
{
    QZProcess p;
    Recorder r(p);
    bool normal = false;
    int status = -1;
    QVERIFY(p.start(helperArgs({ "sleep", "5000" }), QDir::current(), normal, status, nullptr, true));
    const int first = p.pid();
    QVERIFY(first > 0);
    // A second start() lets go of the first child without stopping it, and pid() changes to the
    // new one.
    QVERIFY(p.start(helperArgs({ "sleep", "5000" }), QDir::current(), normal, status, nullptr, true));
    const int second = p.pid();
    QVERIFY(second != first);
    // Gives a wrongly sent stop time to take effect, since a check made at once could still find
    // the child alive.
    QTest::qWait(50);
    QVERIFY(alive(first));
    QVERIFY(alive(second));
    // The list has one entry for each running child, so an object with two children appears twice.
    QCOMPARE(QZProcess::runningProcesses().count(&p), 2);

    // The list is empty as soon as killAll() returns, but the processes vanish a little later, so
    // their end is polled.
    QZProcess::killAll();
    QVERIFY(QZProcess::runningProcesses().isEmpty());
    QTRY_VERIFY(!alive(first));
    QTRY_VERIFY(!alive(second));
    QTRY_COMPARE(r.exits, 1);   // only the current child's end is reported
    QVERIFY(QZProcess::runningProcesses().isEmpty());
}

void TestQZProcess::destructionLeavesChildRunning()
{
    auto* p = new QZProcess;
    bool normal = false;
    int status = -1;
    QVERIFY(p->start(helperArgs({ "sleep", "5000" }), QDir::current(), normal, status, nullptr, true));
    // The pid must be read now, as the object is gone when the child is checked.
    const int pid = p->pid();
    QVERIFY(QZProcess::runningProcesses().contains(p));
    QElapsedTimer clock;
    clock.start();
    delete p;
    // The limit is far below the child's sleep, so a destructor that waited for the child would
    // exceed it.
    QVERIFY(clock.elapsed() < 1000);   // no wait for the child
    // The list hands out object pointers, so a deleted object must leave it although its child
    // still runs.
    QVERIFY(QZProcess::runningProcesses().isEmpty());
    QTest::qWait(50);
    QVERIFY(alive(pid));

    QZProcess::killAll();   // still reaches the unwatched child
    QTRY_VERIFY(!alive(pid));
}

void TestQZProcess::stopReachesProcessGroup_data()
{
    QTest::addColumn<bool>("terminate");
    QTest::newRow("kill") << false;
    QTest::newRow("tryTerminate") << true;
}

void TestQZProcess::stopReachesProcessGroup()
{
    QFETCH(bool, terminate);
    QTemporaryDir dir;
    const QString pidFile = dir.filePath("grandchild.pid");

    QZProcess p;
    Recorder r(p);
    bool normal = false;
    int status = -1;
    QVERIFY(p.start(helperArgs({ "grandchild", pidFile, "sleep", "5000" }), QDir::current(), normal, status,
                    nullptr, true));
    // The file can exist for a moment before the pid is in it, so its size is checked too.
    QTRY_VERIFY(QFile::exists(pidFile) && QFileInfo(pidFile).size() > 0);
    QFile f(pidFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const qint64 grandchild = f.readAll().trimmed().toLongLong();
    QVERIFY(grandchild > 0);
    QVERIFY(alive(grandchild));

    if (terminate)
        p.tryTerminate();
    else
        p.kill();
    // Both stops must end the child by their own signal, SIGKILL for kill() and SIGTERM for
    // tryTerminate(), reported as not normal.
    QTRY_COMPARE(r.exits, 1);
    QCOMPARE(r.events.last(),
             QStringLiteral("exit:0,%1").arg(terminate ? SIGTERM : SIGKILL));
    // The grandchild is no child of this process and sends no signal here, so its end has to be
    // polled. It sleeps on unless the stop went to the whole group.
    QTRY_VERIFY(!alive(grandchild));
}

void TestQZProcess::endReachesWhatTheChildLeft_data()
{
    QTest::addColumn<QString>("script");   // for sh -c; PIDFILE stands for the file of the grandchild's pid
    QTest::addColumn<bool>("killChild");    // SIGKILL to the child from outside, as a user would
    QTest::addColumn<QString>("exit");
    // The redirections keep the grandchild off the child's pipes, so it cannot hold back their
    // end. $! is the pid of the background job.
    QTest::newRow("exits") << "sleep 1000 </dev/null >/dev/null 2>&1 & echo $! > PIDFILE; exit 0" << false << "exit:1,0";
    // An ignored signal stays ignored across exec, so SIGTERM cannot end this sleep and something
    // stronger has to follow. exec also keeps the pid, so $! names the sleep itself.
    QTest::newRow("exits, the grandchild ignores SIGTERM")
        << "(trap '' TERM; exec sleep 1000) </dev/null >/dev/null 2>&1 & echo $! > PIDFILE; exit 3" << false << "exit:1,3";
    // exec turns the shell into a sleep with the same pid, so the kill from outside hits the
    // process that p.pid() names.
    QTest::newRow("killed") << "sleep 1000 </dev/null >/dev/null 2>&1 & echo $! > PIDFILE; exec sleep 1000" << true
                            << QStringLiteral("exit:0,%1").arg(SIGKILL);
}

void TestQZProcess::endReachesWhatTheChildLeft()
{
    QFETCH(QString, script);
    QFETCH(bool, killChild);
    QFETCH(QString, exit);
    QTemporaryDir dir;
    const QString pidFile = dir.filePath("grandchild.pid");
    script.replace(QLatin1String("PIDFILE"), pidFile);

    QZProcess p;
    Recorder r(p);
    bool normal = false;
    int status = -1;
    // killChild also serves as the last argument: that row needs start() to return while the child
    // runs, the others wait for its end.
    QVERIFY(p.start({ "/bin/sh", "-c", script }, QDir::current(), normal, status, nullptr, killChild));
    // A missing file has size 0 for QFileInfo, so no separate test for its existence is needed.
    QTRY_VERIFY(QFileInfo(pidFile).size() > 0);
    QFile f(pidFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const qint64 grandchild = f.readAll().trimmed().toLongLong();
    QVERIFY(grandchild > 0);
    // Only here is the grandchild sure to be running still; in the other rows the child has ended
    // and its group may already be cleared. The signal goes to the child's pid alone, so the
    // grandchild's end must be the work of QZProcess.
    if (killChild) {
        QVERIFY(alive(grandchild));
        ::kill(pid_t(p.pid()), SIGKILL);
    }
    QTRY_COMPARE(r.exits, 1);
    QCOMPARE(r.events.last(), exit);
    // The grandchild would sleep 1000 seconds, so an end within 4 has to come from outside, even
    // for the one that ignores SIGTERM.
    QTRY_VERIFY_WITH_TIMEOUT(!alive(grandchild), 4000);
}

// No widgets are used, so a QCoreApplication is enough: it gives the event loop and needs no
// display.
QTEST_GUILESS_MAIN(TestQZProcess)
#include "tst_qzprocess.moc"
