// The defect-tracker bridge against a stand-in "trovetool" on PATH that records its arguments.

#include "bugtroveinterface.h"
#include "stdcapture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

// The macro and the path are joined at compile time, so the folder is found whatever directory the
// test is started from.
const char* const fakesDir = GRAVIK_SOURCE_DIR "/tests/support/fakes";

// Owns a C string handed over by the bridge.
struct Owned
{
    // Freed with delete[], so it must come from new[]. This fits getCmdLine() and the two output
    // pointers of execute_trovetool().
    char* p;
    explicit Owned(char* s) : p(s) {}
    ~Owned() { delete[] p; }
    // A null pointer gives a null array, so the text of an untouched pointer can be read without a
    // check.
    QByteArray text() const { return p ? QByteArray(p) : QByteArray(); }
};

// Global because an exit handler takes no arguments. While it is empty the handler writes nothing;
// only childRunsNoParentCode() fills it, and clears it again at the end.
QString atexitFile_;
void atexitHandler()
{
    if (atexitFile_.isEmpty())
        return;
    QFile f(atexitFile_);
    if (f.open(QIODevice::Append))
        f.write(QByteArray::number(qint64(getpid())) + '\n');
}

} // namespace

class TestBugtroveInterface : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loginCheck_data();
    void loginCheck();
    void fullReport();
    void formRules();
    void submitOutcomes_data();
    void submitOutcomes();
    void attachmentFailure_data();
    void attachmentFailure();
    void runner_data();
    void runner();
    void longOutputs();
    void childRunsNoParentCode();

private:
    // The argument lists of the calls recorded since init(), and what each read on stdin.
    QList<QStringList> calls(QStringList* stdins = nullptr) const;
    // Sets a variable for the current test only; cleanup() drops the guards that hold these
    // settings.
    void setToolEnv(const QByteArray& name, const QByteArray& value);

    QTemporaryDir _dir;
    QString _log;
    // Set once for the whole run. A test that needs another PATH lays its own guard over it
    // through setToolEnv().
    std::unique_ptr<EnvGuard> _path;
    std::unique_ptr<EnvGuard> _logEnv;
    // Shared pointers, because a QList needs elements that can be copied.
    QList<std::shared_ptr<EnvGuard>> _env;
};

void TestBugtroveInterface::initTestCase()
{
    QVERIFY(_dir.isValid());
    QVERIFY(QFileInfo(QString::fromLatin1(fakesDir) + QStringLiteral("/trovetool")).isExecutable());
    _path = std::make_unique<EnvGuard>("PATH", QByteArray(fakesDir) + ':' + qgetenv("PATH"));
    // Used when a bridge is created without a user, as formRules() does.
    BugtroveInterface::setDefaultLogin(QStringLiteral("defuser"), QString());
}

void TestBugtroveInterface::init()
{
    // One log per test and data row. The row's tag goes after the extension with blanks replaced:
    // row "good login" of loginCheck writes calls-loginCheck.jsonlgood_login. The tag is null for
    // a test without data rows.
    _log = _dir.filePath(QStringLiteral("calls-%1.jsonl").arg(QTest::currentTestFunction()));
    if (QTest::currentDataTag())
        _log += QLatin1String(QTest::currentDataTag()).toString().replace(QLatin1Char(' '), QLatin1Char('_'));
    QFile::remove(_log);
    _logEnv = std::make_unique<EnvGuard>("TROVE_LOG", _log.toLocal8Bit());
}

void TestBugtroveInterface::cleanup()
{
    _env.clear();
    _logEnv.reset();
}

void TestBugtroveInterface::setToolEnv(const QByteArray& name, const QByteArray& value)
{
    _env << std::make_shared<EnvGuard>(name.constData(), value);
}

QList<QStringList> TestBugtroveInterface::calls(QStringList* stdins) const
{
    // The log holds one JSON object per call, in call order. A missing file means that the tool
    // was never started, and the result is then empty.
    QList<QStringList> result;
    QFile f(_log);
    if (!f.open(QIODevice::ReadOnly))
        return result;
    // The line break after the last object leaves an empty piece, which is skipped.
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        QStringList args;
        for (const QJsonValue& v : o.value(QStringLiteral("argv")).toArray())
            args << v.toString();
        result << args;
        // Filled in step with the result, so entry i of both lists belongs to the same call.
        if (stdins)
            *stdins << o.value(QStringLiteral("stdin")).toString();
    }
    return result;
}

void TestBugtroveInterface::loginCheck_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArrayList>("env");   // name=value pairs for the stand-in
    // As the rows show, 1 is an open connection, 0 a tool that said nothing and exited with 0, -1
    // an output containing ERROR, and -3 a tool that could not run, failed silently or wrote to
    // stderr.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");        // empty: the connection message instead

    const QString params = QStringLiteral("ERROR: Unable to logon to the Bugtrove database - Please check entered parameters");
    const QString install = QStringLiteral("ERROR: Unable to logon to the Bugtrove database - Please check your installation");
    QTest::newRow("good login") << "secret" << QByteArrayList{} << 1 << QString();
    QTest::newRow("login failed") << "wrong" << QByteArrayList{} << -1 << params;
    // The marker is found anywhere in the text, so even the database name DB_ERRORS counts as a
    // failed login.
    QTest::newRow("ERROR inside a listing") << "secret" << QByteArrayList{"TROVE_SHOW_LIST_OUT=DB1\nDB_ERRORS\n"} << -1 << params;
    QTest::newRow("warning on stderr") << "secret" << QByteArrayList{"TROVE_SHOW_LIST_ERR=warning: old client\n"} << -3
                                       << install;
    QTest::newRow("silent, exit 0") << "secret" << QByteArrayList{"TROVE_SHOW_LIST_OUT="} << 0 << QString();
    QTest::newRow("silent, exit 3") << "secret" << QByteArrayList{"TROVE_SHOW_LIST_OUT=", "TROVE_SHOW_LIST_EXIT=3"} << -3
                                    << install;
    QTest::newRow("tool missing") << "secret" << QByteArrayList{"PATH=/nonexistent"} << -3 << install;
    // The filler comes before the marker, so a search limited to the first 2047 bytes would miss
    // it.
    QTest::newRow("ERROR beyond 2047 bytes") << "secret"
                                             << QByteArrayList{"TROVE_SHOW_LIST_FILL=5000", "TROVE_SHOW_LIST_OUT=ERROR\n"}
                                             << -1 << params;
}

void TestBugtroveInterface::loginCheck()
{
    QFETCH(QString, password);
    QFETCH(QByteArrayList, env);
    QFETCH(int, status);
    QFETCH(QString, error);
    // Split at the first equals sign only, so a value may contain further ones.
    for (const QByteArray& e : env) {
        const int eq = int(e.indexOf('='));
        setToolEnv(e.left(eq), e.mid(eq + 1));
    }
    // Kept in a variable so that the pointer given to the constructor stays valid for the whole
    // test.
    const QByteArray pw = password.toLocal8Bit();
    BugtroveInterface bt(nullptr, nullptr, "alice", pw.constData(), nullptr, nullptr);
    StdCapture err(2);
    QCOMPARE(int(bt.establishConnection()), status);
    err.text();
    // Exactly one of the two texts is set after an attempt. A silent tool with exit code 0 still
    // counts as open here, although its status is 0 and not 1.
    if (error.isEmpty()) {
        QCOMPARE(QByteArray(bt.getTroveMessage()), QByteArray("Connection with Bugtrove is open"));
        QVERIFY(!bt.getErrorMessage());
    } else {
        QCOMPARE(QString::fromLocal8Bit(bt.getErrorMessage()), error);
        QVERIFY(!bt.getTroveMessage());
    }
    // Says that a command record is waiting; getCmdLine() hands it over.
    QCOMPARE(int(bt.activatedCmdLine()), 1);
    Owned cmd(bt.getCmdLine());
    // The mask has eight stars whatever the password's length, so "secret" and "wrong" look alike
    // in the record. The tool itself gets the real password, as the logged call below shows.
    // TRACKDB stands in for the null database name.
    QCOMPARE(cmd.text(), QByteArray("trovetool show_list -d TRACKDB -u alice -p ********"));
    if (!env.contains("PATH=/nonexistent"))
        QCOMPARE(calls(), (QList<QStringList>{{"show_list", "-d", "TRACKDB", "-u", "alice", "-p", password}}));
}

void TestBugtroveInterface::fullReport()
{
    QTemporaryDir files;
    // Opening for writing creates the empty files. One is named like the tool's password option on
    // purpose.
    for (const char* name : {"a.txt", "b.txt", "-p"})
        QVERIFY(QFile(files.filePath(QLatin1String(name))).open(QIODevice::WriteOnly));
    // The attachments are given by bare name, so the directory holding them must be current until
    // the report has been sent.
    const QString old = QDir::currentPath();
    QVERIFY(QDir::setCurrent(files.path()));

    // The extra options are split at the blank into two arguments, while the password keeps its
    // blank and stays one.
    BugtroveInterface bt("s1", "PROJDB", "bob", "pa ss$", "-priority high", "s2");
    QCOMPARE(int(bt.createForm()), 1);
    QCOMPARE(QByteArray(bt.getTroveMessage()), QByteArray("Bugtrove Form Created"));
    // Shell characters reach the tool unchanged, each value as one argument.
    const char* headline = "he said \"hi\" $HOME `ls`; rm -rf x & 'q'";
    QCOMPARE(int(bt.setHeadLine(headline)), 1);
    QCOMPARE(QByteArray(bt.getTroveMessage()), QByteArray("HeadLine filled with: \"") + headline + "\"");
    QCOMPARE(int(bt.setDescription("line1\nline2 $(id)")), 1);
    QCOMPARE(int(bt.addFileAttachment("a.txt", "d1")), 1);
    QCOMPARE(QByteArray(bt.getTroveMessage()), QByteArray("File: \"a.txt\", \"d1\" added"));
    // A null description is shown as empty in the message and adds no -co option to the call.
    QCOMPARE(int(bt.addFileAttachment("b.txt", nullptr)), 1);
    QCOMPARE(QByteArray(bt.getTroveMessage()), QByteArray("File: \"b.txt\", \"\" added"));
    // Passed on as ./-p, so that the tool takes it for a file and not for its password option.
    QCOMPARE(int(bt.addFileAttachment("-p", "dash")), 1);
    // One call runs the three steps in turn: submit, attach, show. The record id read from the
    // first output is an argument of the other two.
    QCOMPARE(int(bt.showBugtroveDefectWindow(0)), 1);
    QDir::setCurrent(old);

    QCOMPARE(QByteArray(bt.getTroveMessage()), QByteArray("Show Bugtrove Defect Report Window..."));
    QVERIFY(!bt.getErrorMessage());
    QCOMPARE(QByteArray(bt.recordId()), QByteArray("XYZ00000042"));
    const QList<QStringList> expected{
        {"submit", "-d", "PROJDB", "-u", "bob", "-p", "pa ss$", "-priority", "high", "-headline",
         QString::fromLatin1(headline), "-description", "line1\nline2 $(id)"},
        {"add_attachment", "XYZ00000042", "-d", "PROJDB", "-u", "bob", "-p", "pa ss$", "a.txt", "-co", "d1", "b.txt",
         "./-p", "-co", "dash"},
        {"find_record", "-gui", "XYZ00000042", "-d", "PROJDB", "-u", "bob", "-p", "pa ss$"},
    };
    QStringList stdins;
    QCOMPARE(calls(&stdins), expected);
    // The tool finds its standard input empty in each step, so it cannot wait there for an answer.
    QCOMPARE(stdins, (QStringList{"", "", ""}));

    // Commands are separated by line breaks and values are not quoted, so the two-line description
    // makes the submit command fill pieces 0 and 1.
    Owned record(bt.getCmdLine());
    const QList<QByteArray> lines = record.text().split('\n');
    QCOMPARE(lines.size(), 4);   // the description's own line break is the fourth piece
    QVERIFY(lines[0].startsWith("trovetool submit -d PROJDB -u bob -p ******** -priority high -headline"));
    QCOMPARE(lines[2], QByteArray("trovetool add_attachment XYZ00000042 -d PROJDB -u bob -p ******** a.txt -co d1 b.txt ./-p -co dash"));
    QCOMPARE(lines[3], QByteArray("trovetool find_record -gui XYZ00000042 -d PROJDB -u bob -p ********"));
    QVERIFY(!record.text().contains("pa ss$"));
    // Handing the record over also empties it: a second request gives null and the flag goes back
    // to 0.
    QVERIFY(!bt.getCmdLine());
    QCOMPARE(int(bt.activatedCmdLine()), 0);

    // The form is closed: a new defect needs a new form.
    QCOMPARE(int(bt.setHeadLine("again")), 0);
    QCOMPARE(int(bt.showBugtroveDefectWindow(0)), 0);
    // Still the three calls from before, so the refused request did not start the tool.
    QCOMPARE(calls().size(), 3);
}

void TestBugtroveInterface::formRules()
{
    // With nothing given, the defaults apply: database TRACKDB, the login set in initTestCase()
    // and no extra options.
    BugtroveInterface bt(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    QCOMPARE(int(bt.setHeadLine("h")), 0);
    QCOMPARE(QByteArray(bt.getErrorMessage()), QByteArray("Cannot fill head line"));
    QCOMPARE(int(bt.setDescription("d")), 0);
    QCOMPARE(QByteArray(bt.getErrorMessage()), QByteArray("Cannot fill description"));

    // Attachments added before the form are dropped by it.
    bt.addFileAttachment("early.txt", nullptr);
    QCOMPARE(int(bt.createForm()), 1);
    // A step that succeeds clears the error of an earlier one, so a text that is present belongs
    // to the latest step.
    QVERIFY(!bt.getErrorMessage());
    QCOMPARE(int(bt.setHeadLine(nullptr)), 0);
    QCOMPARE(QByteArray(bt.getErrorMessage()), QByteArray("Cannot fill head line"));
    QCOMPARE(int(bt.setHeadLine("one")), 1);
    // A second headline does not replace the first; both reach the tool, in the order they were
    // set.
    QCOMPARE(int(bt.setHeadLine("two")), 1);
    QVERIFY(!bt.getErrorMessage());
    QCOMPARE(int(bt.showBugtroveDefectWindow(0)), 1);
    const QList<QStringList> c = calls();
    QCOMPARE(c.size(), 2);   // submit and show record, no attachment step
    QCOMPARE(c[0], (QStringList{"submit", "-d", "TRACKDB", "-u", "defuser", "-p", "", "-headline", "one", "-headline", "two"}));
    QCOMPARE(c[1].first(), QStringLiteral("find_record"));
}

void TestBugtroveInterface::submitOutcomes_data()
{
    QTest::addColumn<QByteArrayList>("env");
    QTest::addColumn<int>("result");
    // Null and empty are different results here, so the rows spell them out as QByteArray() and
    // QByteArray("").
    QTest::addColumn<QByteArray>("recordId");   // null: none recorded
    QTest::addColumn<QByteArray>("error");      // the start of the error text; null: none
    QTest::addColumn<int>("calls");

    // The id runs from behind the marker "Created Defect " to the next white space: "Created
    // Defect XYZ00000042 in DB" gives XYZ00000042.
    QTest::newRow("id then blank") << QByteArrayList{"TROVE_SUBMIT_OUT=Created Defect XYZ00000042 in DB\n"} << 1
                                   << QByteArray("XYZ00000042") << QByteArray() << 2;
    QTest::newRow("id at end") << QByteArrayList{"TROVE_SUBMIT_OUT=ok Created Defect R7"} << 1 << QByteArray("R7")
                               << QByteArray() << 2;
    // The first blank belongs to the marker and the second ends the id at once, so an empty id is
    // recorded.
    QTest::newRow("blank right after marker") << QByteArrayList{"TROVE_SUBMIT_OUT=Created Defect  R7\n"} << 1
                                              << QByteArray("") << QByteArray() << 2;
    // Here the text stops with the marker, so no id is recorded at all. The submit still counts as
    // done and the show step runs without an id.
    QTest::newRow("nothing after marker") << QByteArrayList{"TROVE_SUBMIT_OUT=Created Defect "} << 1 << QByteArray()
                                          << QByteArray() << 2;
    QTest::newRow("no marker") << QByteArrayList{"TROVE_SUBMIT_OUT=done\n"} << 1 << QByteArray() << QByteArray() << 2;
    QTest::newRow("marker beyond 2047 bytes") << QByteArrayList{"TROVE_SUBMIT_FILL=4000"} << 1
                                              << QByteArray("XYZ00000042") << QByteArray() << 2;
    // This phrase means failure even without ERROR. The quoted text puts stderr before stdout,
    // which is why "usage" leads.
    QTest::newRow("value required") << QByteArrayList{"TROVE_SUBMIT_OUT=Value required: headline\n",
                                                      "TROVE_SUBMIT_ERR=usage\n"}
                                    << 0 << QByteArray() << QByteArray("usage\nValue required: headline\n") << 1;
    QTest::newRow("no output") << QByteArrayList{"TROVE_SUBMIT_OUT="} << 0 << QByteArray()
                               << QByteArray("ERROR: Unable to logon to the Bugtrove database - Please check your installation")
                               << 1;
    // The marker lies behind 3000 filler dots, so the failure is noticed while the shortened
    // quotation shows only dots.
    QTest::newRow("ERROR beyond 2047 bytes") << QByteArrayList{"TROVE_SUBMIT_FILL=3000", "TROVE_SUBMIT_OUT=ERROR: bad\n"}
                                             << 0 << QByteArray() << QByteArray("....") << 1;
    // The submit succeeded, so its id stays recorded although the whole request returns 0.
    QTest::newRow("show record fails") << QByteArrayList{"TROVE_FIND_RECORD_OUT="} << 0 << QByteArray("XYZ00000042")
                                       << QByteArray("ERROR: Unable to add file") << 2;
}

void TestBugtroveInterface::submitOutcomes()
{
    QFETCH(QByteArrayList, env);
    QFETCH(int, result);
    QFETCH(QByteArray, recordId);
    QFETCH(QByteArray, error);
    // This local hides the method of the same name, hence the this-> further down.
    QFETCH(int, calls);
    for (const QByteArray& e : env) {
        const int eq = int(e.indexOf('='));
        setToolEnv(e.left(eq), e.mid(eq + 1));
    }
    BugtroveInterface bt(nullptr, nullptr, "u", "p", nullptr, nullptr);
    bt.createForm();
    bt.setHeadLine("h");
    QCOMPARE(int(bt.showBugtroveDefectWindow(0)), result);
    QCOMPARE(bt.recordId() ? QByteArray(bt.recordId()) : QByteArray(), recordId);
    // A null and an empty QByteArray compare equal, so the pointer itself is checked to tell "no
    // id" from "empty id".
    QCOMPARE(bt.recordId() == nullptr, recordId.isNull());
    if (error.isNull()) {
        QVERIFY(!bt.getErrorMessage());
    } else {
        QVERIFY(bt.getErrorMessage());
        QVERIFY2(QByteArray(bt.getErrorMessage()).startsWith(error), bt.getErrorMessage());
        // Quoted tool output is cut; the marker was still found beyond the cut.
        QVERIFY(std::strlen(bt.getErrorMessage()) <= 2 * 2047);
    }
    const QList<QStringList> c = this->calls();
    QCOMPARE(c.size(), calls);
    if (calls == 2) {
        QStringList show{"find_record", "-gui"};
        // Without an id the argument is left out altogether, not passed as an empty string.
        if (!recordId.isEmpty())
            show << QString::fromLatin1(recordId);
        show << QStringList{"-d", "TRACKDB", "-u", "u", "-p", "p"};
        QCOMPARE(c[1], show);
    }
    // The progress message is set whatever the outcome, so only the result and the error text tell
    // whether the report went through.
    QCOMPARE(QByteArray(bt.getTroveMessage()), QByteArray("Show Bugtrove Defect Report Window..."));
}

void TestBugtroveInterface::attachmentFailure_data()
{
    QTest::addColumn<QByteArrayList>("env");
    QTest::addColumn<QByteArray>("error");
    // The three sources of the error text in turn: output with a marker, output of a tool that
    // exits non-zero, and a fixed text if it said nothing.
    QTest::newRow("ERROR in output") << QByteArrayList{} << QByteArray("ERROR: cannot attach missing.txt\n");
    QTest::newRow("non-zero exit, no marker") << QByteArrayList{"TROVE_ADD_ATTACHMENT_OUT=partly\n", "TROVE_ADD_ATTACHMENT_EXIT=4"}
                                              << QByteArray("partly\n");
    QTest::newRow("non-zero exit, silent") << QByteArrayList{"TROVE_ADD_ATTACHMENT_OUT=", "TROVE_ADD_ATTACHMENT_EXIT=4"}
                                           << QByteArray("ERROR: Unable to add file");
}

void TestBugtroveInterface::attachmentFailure()
{
    QFETCH(QByteArrayList, env);
    QFETCH(QByteArray, error);
    for (const QByteArray& e : env) {
        const int eq = int(e.indexOf('='));
        setToolEnv(e.left(eq), e.mid(eq + 1));
    }
    BugtroveInterface bt(nullptr, nullptr, "u", "p", nullptr, nullptr);
    bt.createForm();
    bt.setHeadLine("h");
    bt.addFileAttachment("missing.txt", nullptr);
    QCOMPARE(int(bt.showBugtroveDefectWindow(0)), 0);
    QCOMPARE(QByteArray(bt.getErrorMessage()), error);
    // The two calls are submit and add_attachment, so the defect has been created by the time the
    // attachment fails.
    QCOMPARE(calls().size(), 2);   // no show-record step after a failed attachment
}

void TestBugtroveInterface::runner_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArrayList>("env");
    QTest::addColumn<int>("status");
    // A null entry means that the caller's pointer must still be null afterwards, which differs
    // from a tool that ran and wrote an empty text.
    QTest::addColumn<QByteArray>("output");   // null: pointer untouched
    QTest::addColumn<QByteArray>("errors");
    QTest::addColumn<QByteArray>("stderrStart");   // what this process's stderr receives

    QTest::newRow("output and status") << QStringList{"trovetool", "find_record", "R1"}
                                       << QByteArrayList{"TROVE_FIND_RECORD_EXIT=5"} << 5
                                       << QByteArray("Showing record R1\n") << QByteArray() << QByteArray();
    QTest::newRow("both streams") << QStringList{"trovetool", "show_list"}
                                  << QByteArrayList{"TROVE_SHOW_LIST_ERR=warn\n"} << 0
                                  << QByteArray("Databases:\n\n") << QByteArray("warn\n") << QByteArray();
    // A death by signal is reported as 128 plus its number, as shells do: signal 9 gives 137. What
    // the tool wrote before that is kept.
    QTest::newRow("killed by a signal") << QStringList{"trovetool", "show_list"}
                                        << QByteArrayList{"TROVE_SHOW_LIST_KILL=9"} << 128 + SIGKILL
                                        << QByteArray("Databases:\n\n") << QByteArray() << QByteArray();
    // 127 is the shells' code for a command that was not found, and errno 2 means no such file.
    // The message comes back as the tool's error text.
    QTest::newRow("cannot run") << QStringList{"no-such-trovetool-here"} << QByteArrayList{} << 127 << QByteArray()
                                << QByteArray("no-such-trovetool-here: cannot run: errno 2\n") << QByteArray();
    // With no program name nothing is started: the result is -1, both pointers stay as they were,
    // and the complaint goes to this process's own stderr.
    QTest::newRow("empty command") << QStringList{} << QByteArrayList{} << -1 << QByteArray() << QByteArray()
                                   << QByteArray("empty command:");
}

void TestBugtroveInterface::runner()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArrayList, env);
    QFETCH(int, status);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, errors);
    QFETCH(QByteArray, stderrStart);
    for (const QByteArray& e : env) {
        const int eq = int(e.indexOf('='));
        setToolEnv(e.left(eq), e.mid(eq + 1));
    }
    // Start as null, so that a pointer the runner left alone can be recognised.
    char* out = nullptr;
    char* err = nullptr;
    StdCapture capture(2);
    const int r = execute_trovetool(args, &out, &err);
    const QByteArray own = capture.text();
    // Taken over before the first check, because a failing check returns at once and the buffers
    // must still be freed.
    Owned o(out), e(err);
    QCOMPARE(r, status);
    // Needed besides the text comparison, which treats null and empty alike.
    QCOMPARE(out == nullptr, output.isNull());
    QCOMPARE(o.text(), output);
    QCOMPARE(err == nullptr, errors.isNull());
    QCOMPARE(e.text(), errors);
    QVERIFY2(own.startsWith(stderrStart), own.constData());
}

void TestBugtroveInterface::longOutputs()
{
    // Far more than a pipe holds on both streams: the tool must not block, and the bridge
    // keeps a bounded amount.
    setToolEnv("TROVE_SHOW_LIST_FILL", "3000000");
    // Stays below the limit of 1 << 20 (1048576) bytes and is kept whole, while the 3000000 bytes
    // on stdout are cut to that limit.
    setToolEnv("TROVE_SHOW_LIST_ERRFILL", "300000");
    char* out = nullptr;
    char* err = nullptr;
    // The status is still the tool's own 0: what exceeds the limit is dropped, but the tool can
    // write to its end.
    QCOMPARE(execute_trovetool({"trovetool", "show_list"}, &out, &err), 0);
    Owned o(out), e(err);
    QCOMPARE(o.text().size(), 1 << 20);
    QCOMPARE(e.text().size(), 300000);

    // The settings still apply, so this login finds text on stderr and ends with -3, like the row
    // "warning on stderr".
    BugtroveInterface bt(nullptr, nullptr, "u", "p", nullptr, nullptr);
    QCOMPARE(int(bt.establishConnection()), -3);
}

void TestBugtroveInterface::childRunsNoParentCode()
{
    // A forked child that failed to run the tool must end without running this process's
    // exit handlers or flushing its buffered output a second time.
    atexitFile_ = _dir.filePath(QStringLiteral("atexit.txt"));
    // An exit handler cannot be taken back, so it is registered once even if this test runs again
    // in the same process.
    static bool registered = false;
    if (!registered) {
        std::atexit(atexitHandler);
        registered = true;
    }
    const QString outFile = _dir.filePath(QStringLiteral("buffered.txt"));
    FILE* f = std::fopen(outFile.toLocal8Bit().constData(), "w");
    QVERIFY(f);
    // Full buffering with 4096 bytes keeps the 14 bytes written next in memory, so the forked
    // child inherits a copy of them.
    std::setvbuf(f, nullptr, _IOFBF, 4096);
    std::fputs("buffered-once\n", f);   // still in this process's buffer during the fork
    {
        StdCapture err(2);
        // Null pointers are allowed for a caller that wants only the status.
        QCOMPARE(execute_trovetool({"no-such-trovetool-here"}, nullptr, nullptr), 127);
        err.text();
    }
    // The parent writes its buffer here, once. Had the child flushed its inherited copy too, the
    // file would hold the line twice.
    std::fclose(f);
    QFile out(outFile);
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), QByteArray("buffered-once\n"));
    // This process has not exited yet, so the file could only come from a child that ran the
    // handler.
    QVERIFY(!QFile::exists(atexitFile_));
    // Cleared so that the handler finds no path and writes nothing when this process itself exits.
    atexitFile_.clear();
}

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestBugtroveInterface)
#include "tst_bugtroveinterface.moc"
