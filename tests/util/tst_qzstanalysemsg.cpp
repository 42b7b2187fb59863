// File and line extraction from tool messages, against a real directory of files.

#include "qzstanalysemsg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The analyser decides by looking at the disk which part of a message is a file name, so the tests
// build real files first. The analyze rows use absolute names below the fixture, relativeNames
// changes the working directory, and lineNumberPatterns calls the number parser directly without
// any file.
class TestQZStAnalyseMsg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void analyze_data();
    void analyze();
    void relativeNames_data();
    void relativeNames();
    void fragmentAndReuse();
    void lineNumberPatterns_data();
    void lineNumberPatterns();

private:
    // The X characters are replaced to make a unique name, and the directory is removed with the
    // test object.
    QTemporaryDir _dir{QDir::tempPath() + QStringLiteral("/gvmsg-XXXXXX")};
    // Set in initTestCase, which Qt Test runs before the other slots; they all build their paths
    // from it.
    QString _root;
};

void TestQZStAnalyseMsg::initTestCase()
{
    QVERIFY(_dir.isValid());
    _root = _dir.path();
    // Creates both levels at once.
    QVERIFY(QDir(_root).mkpath(QStringLiteral("sub/deeper")));
    // Relative names are looked up in the working directory: make it an empty one.
    QVERIFY(QDir(_root).mkpath(QStringLiteral("empty")));
    QVERIFY(QDir::setCurrent(_root + QStringLiteral("/empty")));
    // Some names are there to compete: a.c.orig starts with a.c, and "w.c:12" looks like a file
    // with a line number. Opening for writing is enough to create the file, which closes when f
    // goes out of scope.
    for (const char* name : {"a.c", "a.c.orig", "my file.c", "w.c", "w.c:12", "sub/b.h", "sub/deeper/c.cpp", "z"}) {
        QFile f(_root + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

void TestQZStAnalyseMsg::analyze_data()
{
    QTest::addColumn<QString>("message");   // %D stands for the fixture directory
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("file");      // relative to %D
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    QTest::newRow("gcc form") << "%D/a.c:12:7: error: expected ';'" << true << "a.c" << 12 << 7;
    QTest::newRow("gcc form, larger") << "%D/a.c:120:37: error" << true << "a.c" << 120 << 37;
    QTest::newRow("line without column") << "%D/a.c:5: warning" << true << "a.c" << 5 << 0;
    QTest::newRow("at") << "In %D/a.c at 42" << true << "a.c" << 42 << 0;
    QTest::newRow("at with column") << "In %D/a.c at 42:8" << true << "a.c" << 42 << 8;
    // The separator must stand right after the file name: a later " at " is not the line.
    QTest::newRow("later at is not the line") << "%D/a.c:12: error at 5" << true << "a.c" << 12 << 0;
    QTest::newRow(",line") << "%D/a.c,line 12:3" << true << "a.c" << 12 << 3;
    // A dot can separate line and column as well as a colon, and the closing quote may stand
    // between name and separator.
    QTest::newRow("quoted, line") << "\"%D/a.c\", line 17.2: bad" << true << "a.c" << 17 << 2;
    QTest::newRow("line:") << "%D/a.c line: 9" << true << "a.c" << 9 << 0;
    QTest::newRow("comma") << "%D/a.c,31" << true << "a.c" << 31 << 0;
    QTest::newRow("parentheses") << "%D/a.c(12) : error C2065" << true << "a.c" << 12 << 0;
    QTest::newRow("/Line") << "%D/a.c/Line 30" << true << "a.c" << 30 << 0;
    // The number does not fit an int. The line stays 0 and the column behind it is not taken
    // either.
    QTest::newRow("overflowing line") << "%D/a.c:99999999999:1" << true << "a.c" << 0 << 0;
    QTest::newRow("no line") << "%D/a.c: no newline at end" << true << "a.c" << 0 << 0;
    // Both a.c and a.c.orig exist and match at the same place; the longer one is expected.
    QTest::newRow("longest name") << "%D/a.c.orig:5" << true << "a.c.orig" << 5 << 0;
    // Since a file named "w.c:12" exists, 12 belongs to the name and 7 becomes the line, not the
    // column.
    QTest::newRow("longest name with colon") << "%D/w.c:12:7: e" << true << "w.c:12" << 7 << 0;
    QTest::newRow("leftmost file wins") << "x %D/sub/b.h:2 %D/a.c:1" << true << "sub/b.h" << 2 << 0;
    QTest::newRow("blank in name") << "%D/my file.c:4:1" << true << "my file.c" << 4 << 1;
    // The name is reported as the message spells it. The test joins root and file with a slash, so
    // the leading slash here restores the doubled one.
    QTest::newRow("deep path, doubled slash") << "%D//sub/deeper/c.cpp:8" << true << "/sub/deeper/c.cpp" << 8 << 0;
    QTest::newRow("dot components") << "%D/sub/../sub/./b.h:3" << true << "sub/../sub/./b.h" << 3 << 0;
    // The path exists, but a directory does not count as a file.
    QTest::newRow("directory only") << "%D/sub: error" << false << "" << 0 << 0;
    QTest::newRow("missing file") << "%D/nothere.c:3: error" << false << "" << 0 << 0;
    QTest::newRow("one character") << "x" << false << "" << 0 << 0;
    QTest::newRow("empty") << "" << false << "" << 0 << 0;
}

void TestQZStAnalyseMsg::analyze()
{
    QFETCH(QString, message);
    QFETCH(bool, found);
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(int, column);
    message.replace(QLatin1String("%D"), _root);

    QZStAnalyseMsg msg;
    // Fields from an earlier success must not leak into this result.
    QVERIFY(msg.analyze(_root + QStringLiteral("/a.c:99:98 #old")));
    const bool result = msg.analyze(message);
    QCOMPARE(msg.fileName, found ? _root + QLatin1Char('/') + file : QString());
    QCOMPARE(result, found);
    QCOMPARE(msg.line, line);
    QCOMPARE(msg.column, column);
    // The earlier message ended in "#old", so this shows that the fragment was reset too.
    QVERIFY(msg.fragment.isNull());
}

void TestQZStAnalyseMsg::relativeNames_data()
{
    QTest::addColumn<QString>("cwd");       // relative to the fixture
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("file");      // null: not found
    QTest::addColumn<int>("line");

    QTest::newRow("in working directory") << "." << "a.c:3: x" << "a.c" << 3;
    QTest::newRow("below it") << "." << "error in sub/deeper/c.cpp(7)" << "sub/deeper/c.cpp" << 7;
    QTest::newRow("parent") << "sub" << "../a.c:7" << "../a.c" << 7;
    // The file z does exist in this directory; a name of one character is still not accepted.
    QTest::newRow("single-character name never found") << "." << "z:1" << QString() << 0;
    // No word boundary is needed: xa.c does not exist, so the match starts at the second
    // character.
    QTest::newRow("substring inside a word") << "." << "xa.c:2" << "a.c" << 2;
}

void TestQZStAnalyseMsg::relativeNames()
{
    QFETCH(QString, cwd);
    QFETCH(QString, message);
    QFETCH(QString, file);
    QFETCH(int, line);
    const QString old = QDir::currentPath();
    QVERIFY(QDir::setCurrent(_root + QLatin1Char('/') + cwd));
    QZStAnalyseMsg msg;
    const bool found = msg.analyze(message);
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the later rows in the wrong directory.
    QDir::setCurrent(old);
    // A null name in the table means that nothing is to be found; an empty string would not do, as
    // the test asks isNull.
    QCOMPARE(found, !file.isNull());
    QCOMPARE(msg.fileName, file);
    QCOMPARE(msg.line, line);
}

void TestQZStAnalyseMsg::fragmentAndReuse()
{
    QZStAnalyseMsg msg;
    QVERIFY(msg.fileName.isNull() && msg.fragment.isNull() && msg.line == 0 && msg.column == 0);
    // The fragment starts after the last '#', so "a#b#tag" gives "tag". The line number before it
    // is read as usual.
    QVERIFY(msg.analyze(_root + QStringLiteral("/a.c:4 see a#b#tag")));
    QCOMPARE(msg.fragment, QStringLiteral("tag"));
    QCOMPARE(msg.line, 4);
    QVERIFY(msg.analyze(_root + QStringLiteral("/a.c:5")));
    QVERIFY(msg.fragment.isNull());
    // A trailing '#' is no fragment.
    QVERIFY(msg.analyze(_root + QStringLiteral("/a.c:5 #")));
    QVERIFY(msg.fragment.isNull());
    QVERIFY(!msg.analyze(QStringLiteral("no file #here")));
    QVERIFY(msg.fragment.isNull());
}

// Position 1 is the character right after the f. The before text must stand exactly there,
// followed by the digits of the line; the after text must follow those digits directly.
void TestQZStAnalyseMsg::lineNumberPatterns_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");   // null: none
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    // Without a before text the digits themselves must start at the position. Without an after
    // text the ":3" is ignored and the column stays 0.
    QTest::newRow("digits at position, no before") << "f12:3" << 1 << QString() << QString() << true << 12 << 0;
    QTest::newRow("before must match at position") << "f x:12" << 1 << ":" << ":" << false << 0 << 0;
    QTest::newRow("after not at digits end") << "f:12 :3" << 1 << ":" << ":" << true << 12 << 0;
    QTest::newRow("after without column digits") << "f:12:x" << 1 << ":" << ":" << true << 12 << 0;
    // A column too large for an int is dropped, while the line already read stays valid.
    QTest::newRow("column overflow") << "f:12:99999999999" << 1 << ":" << ":" << true << 12 << 0;
    QTest::newRow("position past end") << "f:1" << 9 << ":" << QString() << false << 0 << 0;
}

void TestQZStAnalyseMsg::lineNumberPatterns()
{
    QFETCH(QString, message);
    QFETCH(int, position);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, result);
    QFETCH(int, line);
    QFETCH(int, column);
    // Named variables keep the bytes alive during the call, which takes bare pointers into them.
    const QByteArray b = before.toLatin1();
    const QByteArray a = after.toLatin1();
    QZStAnalyseMsg msg;
    // The null test is made on the QString, since constData() of a null byte array still points to
    // an empty string and is not a null pointer.
    QCOMPARE(msg.analyzeLineNumber(message, position, before.isNull() ? nullptr : b.constData(),
                                   after.isNull() ? nullptr : a.constData()),
             result);
    QCOMPARE(msg.line, line);
    QCOMPARE(msg.column, column);
}

QTEST_GUILESS_MAIN(TestQZStAnalyseMsg)
#include "tst_qzstanalysemsg.moc"
