// The help launcher against a stand-in browser and local documentation server script.

#include "modalanswer.h"
#include "qzhelp.h"
#include "stdcapture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString fakes = QStringLiteral(GRAVIK_SOURCE_DIR "/tests/support/fakes");

// Replaces any earlier content, since WriteOnly truncates, and the text is flushed when f is
// destroyed on return. A failed QVERIFY leaves only this helper: the test is marked failed, but
// its caller runs on.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

const QByteArray header = "#KORVEX_STUDIO:HELP:MAP\n";

} // namespace

class TestQZHelp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void findHelpfile_data();
    void findHelpfile();
    void mapFileLookup();
    void setHelpURL_data();
    void setHelpURL();
    void browserCommand_data();
    void browserCommand();
    void browserCannotStart();
    void showHelpErrors();
    void localServerScriptMissing();
    void localServer();

private:
    QList<QStringList> browserCalls() const;
    QStringList serverCalls() const;

    QTemporaryDir _dir;
    QString _browserLog;
    QString _serverLog;
    // Held by pointer because the variables are set in initTestCase() and have to stay set through
    // all the test functions; a local guard would end with that function.
    std::unique_ptr<EnvGuard> _path;
    std::unique_ptr<EnvGuard> _browserEnv;
    std::unique_ptr<EnvGuard> _serverEnv;
};

void TestQZHelp::initTestCase()
{
    QVERIFY(_dir.isValid());
    _path = std::make_unique<EnvGuard>("PATH", (fakes + QLatin1Char(':')).toLocal8Bit() + qgetenv("PATH"));
    _browserLog = _dir.filePath(QStringLiteral("browser.jsonl"));
    _serverLog = _dir.filePath(QStringLiteral("server.log"));
    _browserEnv = std::make_unique<EnvGuard>("FAKE_BROWSER_LOG", _browserLog.toLocal8Bit());
    _serverEnv = std::make_unique<EnvGuard>("FAKE_LOCALDOC_LOG", _serverLog.toLocal8Bit());
    QVERIFY(QDir(_dir.path()).mkpath(QStringLiteral("doc")));
    // help_local carries port 9090, unlike the built-in 8081, so mapFileLookup() can tell an
    // address read from this map from the default one.
    writeFile(_dir.filePath(QStringLiteral("doc/gvst-ug.map")),
              header + "help_local=http://127.0.0.1:9090/help/index.jsp?topic=\n"
                       "build_dialog=user/build.html\n");
}

void TestQZHelp::init()
{
    // Runs before each test function and each data row, so browser calls are counted from zero.
    // The server log is not removed: its entries add up over the whole run, and the tests that
    // read it depend on their order.
    QFile::remove(_browserLog);
    QZHelp::setCommand(QStringLiteral("fakebrowser %1"));
    QZHelp::setStartLocalServer(false);
}

// Returns one argument list per logged call, oldest first. A log that does not exist yet gives an
// empty list, so callers can poll with QTRY_COMPARE while the browser is still starting.
QList<QStringList> TestQZHelp::browserCalls() const
{
    QList<QStringList> result;
    QFile f(_browserLog);
    if (!f.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        // Skips the empty piece after the last newline, and also a line that is only partly
        // written, since it does not parse. A call counts only once its record is complete.
        if (!doc.isObject())
            continue;
        QStringList args;
        for (const QJsonValue& v : doc.object().value(QStringLiteral("argv")).toArray())
            args << v.toString();
        result << args;
    }
    return result;
}

QStringList TestQZHelp::serverCalls() const
{
    QFile f(_serverLog);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Lines are kept whole with their tabs, so a start on port 9090 reads "start\t9090\t".
    // Skipping empty parts drops the piece after the final newline.
    return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestQZHelp::findHelpfile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("topic");
    // Null and empty mean different things here: QString() stands for a topic that is not found,
    // "" for a topic that is present with nothing after its = sign.
    QTest::addColumn<QString>("value");   // null: not found

    // key_a is a prefix of key_ab and stands before it, so a lookup that compared only the
    // beginning of a line would return page1 for key_ab.
    const QByteArray keys = header + "key_a=page1\nkey_ab=page2\n";
    QTest::newRow("longer key") << keys << "key_ab" << "page2";
    QTest::newRow("shorter key") << keys << "key_a" << "page1";
    QTest::newRow("prefix of a key") << keys << "key" << QString();
    // The key has to touch the = sign, although blanks in front of the key are accepted, as the
    // next row shows.
    QTest::newRow("blanks around =") << header + "key_a = page1\n" << "key_a" << QString();
    // Runs of blanks and tabs inside the value shrink to one space and the ends are trimmed: "a
    // \t b  " becomes "a b".
    QTest::newRow("inner blanks simplified") << header + "  x=a  \t b  \n" << "x" << "a b";
    QTest::newRow("first line wins") << header + "k=one\nk=two\n" << "k" << "one";
    QTest::newRow("comment") << header + "#k=one\n  # k=two\nk=three\n" << "k" << "three";
    QTest::newRow("empty value") << header + "k=\n" << "k" << "";
    // Only the first = separates key from value; later ones belong to the value.
    QTest::newRow("value with =") << header + "k=a=b\n" << "k" << "a=b";
    // The header has to match exactly: one trailing blank and the whole file yields nothing, just
    // as if the header were absent.
    QTest::newRow("header with trailing blank") << QByteArray("#KORVEX_STUDIO:HELP:MAP \nk=v\n") << "k" << QString();
    QTest::newRow("no header") << QByteArray("k=v\n") << "k" << QString();
    QTest::newRow("case sensitive") << header + "Key=v\n" << "key" << QString();
}

void TestQZHelp::findHelpfile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, topic);
    QFETCH(QString, value);
    const QString file = _dir.filePath(QStringLiteral("map.txt"));
    writeFile(file, content);
    QZHelp help;
    const QString result = help.findHelpfile(file, topic);
    // QCOMPARE treats a null and an empty QString as equal, so the "not found" and "empty value"
    // rows can only be told apart by comparing isNull() separately.
    QCOMPARE(result.isNull(), value.isNull());
    QCOMPARE(result, value);
    // A file that cannot be opened gives the same null result as an unknown topic.
    QVERIFY(help.findHelpfile(_dir.filePath(QStringLiteral("missing.map")), topic).isNull());
}

void TestQZHelp::mapFileLookup()
{
    WarningCapture quiet;
    QZHelp help;
    QVERIFY(help.documentationDir().isEmpty());
    // No map in the working directory.
    QVERIFY(help.mapContextToPage(QStringLiteral("build_dialog")).isNull());
    QCOMPARE(help.getDefaultHelpURL(), QStringLiteral("https://help.gravik.dev/help/index.jsp?topic="));
    QCOMPARE(help.getDefaultLocalHelpURL(), QStringLiteral("http://127.0.0.1:8081/help/index.jsp?topic="));

    help.setDocumentationDir(_dir.filePath(QStringLiteral("doc")));
    QCOMPARE(help.mapContextToPage(QStringLiteral("build_dialog")), QStringLiteral("user/build.html"));
    // The local default now comes from the map's help_local line. The map has no entry for the
    // remote one, which therefore keeps its built-in value.
    QCOMPARE(help.getDefaultLocalHelpURL(), QStringLiteral("http://127.0.0.1:9090/help/index.jsp?topic="));
    QCOMPARE(help.getDefaultHelpURL(), QStringLiteral("https://help.gravik.dev/help/index.jsp?topic="));

    // The locale's variant is preferred.
    QVERIFY(QDir(_dir.path()).mkpath(QStringLiteral("doc-de")));
    // Both maps define t with different pages, so the result shows which of the two files was
    // read.
    writeFile(_dir.filePath(QStringLiteral("doc-de/gvst-ug.map")), header + "t=en.html\n");
    writeFile(_dir.filePath(QStringLiteral("doc-de/gvst-ug_de.map")), header + "t=de.html\n");
    // LC_ALL outranks LANG and the other LC_ variables, so the locale of the machine running the
    // test cannot decide the outcome. de_DE.UTF-8 selects the _de file.
    EnvGuard lcAll("LC_ALL", "de_DE.UTF-8");
    help.setDocumentationDir(_dir.filePath(QStringLiteral("doc-de")));
    QCOMPARE(help.mapContextToPage(QStringLiteral("t")), QStringLiteral("de.html"));
}

void TestQZHelp::setHelpURL_data()
{
    QTest::addColumn<bool>("localBefore");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("local");

    QTest::newRow("loopback with port") << false << "http://127.0.0.1:9090/help/index.jsp?topic=" << "9090" << true;
    QTest::newRow("localhost, no port") << false << "http://localhost/help" << "8081" << true;
    QTest::newRow("remote host") << true << "https://docs.example.com:8443/x" << "8443" << false;
    // An address without a host says nothing about local or remote, so the flag keeps its earlier
    // value; the port still falls back to 8081.
    QTest::newRow("no host keeps local flag") << true << "/usr/share/doc/index.html" << "8081" << true;
    QTest::newRow("no host keeps remote flag") << false << "file:///doc/index.html" << "8081" << false;
}

void TestQZHelp::setHelpURL()
{
    QFETCH(bool, localBefore);
    QFETCH(QString, url);
    QFETCH(QString, port);
    QFETCH(bool, local);
    // The flag is static and survives from the previous row, so a first address brings it to a
    // known state: localhost makes it true, remote.example makes it false.
    QZHelp::setHelpURL(localBefore ? QStringLiteral("http://localhost:1/") : QStringLiteral("http://remote.example/"));
    QZHelp::setHelpURL(url);
    QCOMPARE(QZHelp::getPort(), port);
    QCOMPARE(QZHelp::isLocalServer(), local);
    QZHelp help;
    // The address is returned exactly as given, and through an object created after it was set.
    QCOMPARE(help.getHelpURL(), url);
}

void TestQZHelp::browserCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("argv");

    // Blanks, quotes, $( ), backticks, & and ; would be split or interpreted if the finished
    // command line went through a shell or were split after the address was inserted.
    const QString tricky = QStringLiteral("http://h/p?a=1&b=2 'q' \"d\" $(id) `x`;");
    QTest::newRow("plain") << "fakebrowser -url %1" << "http://h/index.html" << QStringList{"-url", "http://h/index.html"};
    QTest::newRow("address stays one argument") << "fakebrowser -url %1" << tricky << QStringList{"-url", tricky};
    // An & that ends the address has to survive, whereas the "trailing background ampersand" row
    // expects one that ends the command to be dropped.
    QTest::newRow("ampersand at the end of the address") << "fakebrowser %1" << "http://h/?a&"
                                                         << QStringList{"http://h/?a&"};
    QTest::newRow("openFile becomes openUrl") << "fakebrowser -remote openFile(%1)" << "http://h/a b"
                                              << QStringList{"-remote", "openUrl(http://h/a b)"};
    QTest::newRow("trailing background ampersand") << "fakebrowser --new %1 &" << "http://h/"
                                                   << QStringList{"--new", "http://h/"};
    // The double quotes keep "--title=Help me" together as one argument and are themselves
    // removed.
    QTest::newRow("quoted argument of the command") << "fakebrowser \"--title=Help me\" %1" << "u"
                                                    << QStringList{"--title=Help me", "u"};
    QTest::newRow("address twice") << "fakebrowser %1 --also=%1" << "u" << QStringList{"u", "--also=u"};
}

void TestQZHelp::browserCommand()
{
    QFETCH(QString, command);
    QFETCH(QString, url);
    QFETCH(QStringList, argv);
    QZHelp::setCommand(command);
    QZHelp help;
    help.openHelpURL(url);
    // The browser is a separate process, so its log entry appears some time after openHelpURL()
    // returns; the check is repeated until then or until it times out.
    QTRY_COMPARE(browserCalls().size(), 1);
    QCOMPARE(browserCalls().first(), argv);
    // overrideCursor() is null only when no override is left, so a busy cursor set during the
    // launch must have been taken back.
    QVERIFY(!QApplication::overrideCursor());
}

void TestQZHelp::browserCannotStart()
{
    QZHelp::setCommand(QStringLiteral("no-such-browser-gv -url %1"));
    QZHelp help;
    // Has to exist before the call, because the modal box opens inside it and would otherwise wait
    // for a click that never comes.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    help.switchToKorvexWeb(QUrl(QStringLiteral("http://h/x")));
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Help Module Error"));
    // The message shows the command with the address already in place of %1.
    QCOMPARE(answer.dialogText(), QStringLiteral("no-such-browser-gv -url http://h/x\nUnable to run command"));
    QVERIFY(!QApplication::overrideCursor());
}

void TestQZHelp::showHelpErrors()
{
    QZHelp help;
    help.setDocumentationDir(_dir.filePath(QStringLiteral("doc")));
    {
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        // An empty topic is an error even though the first argument has text.
        help.showHelp(QStringLiteral("ignored"), QString());
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Help error"));
        QCOMPARE(answer.dialogText(), QStringLiteral("Unable to open a documentation reference with empty topic"));
    }
    {
        ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
        help.showHelp(QString(), QStringLiteral("nope"));
        QVERIFY(answer.answered());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Help Module Error"));
        QCOMPARE(answer.dialogText(), QStringLiteral("Unable to find the application help's topic nope into the map file gvst-ug.map"));
    }
    // A local address without the start flag starts no server.
    QZHelp::setHelpURL(QStringLiteral("http://127.0.0.1:9090/help/index.jsp?topic="));
    help.showHelp(QString(), QStringLiteral("build_dialog"));
    QTRY_COMPARE(browserCalls().size(), 1);
    // The page address is the help address, then "/com.gravik.studio.doc.", then the map's value
    // user/build.html.
    QCOMPARE(browserCalls().first(),
             QStringList{"http://127.0.0.1:9090/help/index.jsp?topic=/com.gravik.studio.doc.user/build.html"});
    // Holds only while no earlier test has reached the server script, since that log is never
    // cleared; localServer() therefore has to stay after this test.
    QVERIFY(serverCalls().isEmpty());
}

void TestQZHelp::localServerScriptMissing()
{
    // The server script is not on PATH: the error is shown, and the page still opens.
    QZHelp::setCommand(fakes + QStringLiteral("/fakebrowser %1"));
    QZHelp::setStartLocalServer(true);
    QZHelp::setHelpURL(QStringLiteral("http://localhost:9191/help/index.jsp?topic="));
    // Hides the server script but not the browser, whose command above is given with its full
    // path.
    EnvGuard path("PATH", "/nonexistent");
    // Declared after path and so destroyed before it: whatever its destructor runs still meets the
    // reduced PATH and cannot add to the server log.
    QZHelp help;
    help.setDocumentationDir(_dir.filePath(QStringLiteral("doc")));
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok));
    help.showHelp(QString(), QStringLiteral("build_dialog"));
    QVERIFY(answer.answered());
    QCOMPARE(answer.dialogTitle(), QStringLiteral("Launch Helper Server Error"));
    // 9191 is the port taken from the help address. The failed start must not count as the single
    // start per process, since localServer() still expects a real one.
    QCOMPARE(answer.dialogText(), QStringLiteral("GraviklocalDoc.sh start 9191\nUnable to run command"));
    QTRY_COMPARE(browserCalls().size(), 1);
    QVERIFY(serverCalls().isEmpty());
}

void TestQZHelp::localServer()
{
    QZHelp::setStartLocalServer(true);
    QZHelp::setHelpURL(QStringLiteral("http://127.0.0.1:9090/help/index.jsp?topic="));
    {
        QZHelp help;
        help.setDocumentationDir(_dir.filePath(QStringLiteral("doc")));
        help.showHelp(QString(), QStringLiteral("build_dialog"));
        // The server was started (and given its 3 seconds) before the browser.
        QCOMPARE(serverCalls(), QStringList{"start\t9090\t"});
        QTRY_COMPARE(browserCalls().size(), 1);
        // Started once per process.
        help.showHelp(QString(), QStringLiteral("build_dialog"));
        QTRY_COMPARE(browserCalls().size(), 2);
        QCOMPARE(serverCalls().size(), 1);
    }
    // Leaving the block destroyed help, which sends the stop. The script runs on its own, so its
    // entry is polled for.
    QTRY_COMPARE(serverCalls(), (QStringList{"start\t9090\t", "stop\t9090\t"}));
    {
        // Never shows any help, yet its destruction sends a stop too, taking the log from two
        // entries to three.
        QZHelp other;
    }
    QTRY_COMPARE(serverCalls().size(), 3);
    QCOMPARE(serverCalls().last(), QStringLiteral("stop\t9090\t"));
}

// The message boxes and the override cursor need a full QApplication, which this macro creates.
QTEST_MAIN(TestQZHelp)
#include "tst_qzhelp.moc"
