// The Perl environment file and its literals, judged by Perl: every value written reads back
// unchanged when perl loads the file, hostile values run nothing, and the sections come in order.

#include "qzproperty.h"
#include "qzstconfiguration.h"
#include "qzstoutputwidget.h"
#include "qzstperlgen.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "qzsttestnode.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <memory>

namespace {

// Reads variables of a Perl file: "$X", "@X" (items joined by ","), "%ENV:key" and "@@X" (a list
// of one-pair hashes as key=value items), each value hex-encoded. Exit 97: the file does not
// compile.
const char* const g_reader = R"PERL(
no strict; no warnings;
my $f = shift @ARGV;
my $r = do $f;
if (!defined $r) { print STDERR "LOAD: $@ $!\n"; exit 97; }
for my $n (@ARGV) {
    my $out;
    if ($n =~ /^%ENV:(.*)$/s) { $out = exists $ENV{pack('H*', $1)} ? unpack('H*', $ENV{pack('H*', $1)}) : '-'; }
    elsif ($n =~ /^\@\@(.*)$/) { $out = join(',', map { my ($k) = keys %$_; unpack('H*', $k) . '=' . unpack('H*', $_->{$k}) } @{$1}); }
    elsif ($n =~ /^\@(.*)$/) { $out = defined(*{$1}{ARRAY}) ? join(',', map { unpack('H*', $_) } @{$1}) : '-'; }
    elsif ($n =~ /^\$(.*)$/) { $out = defined ${$1} ? unpack('H*', ${$1}) : '-'; }
    print "$out\n";
}
)PERL";

// The reader answers with unpack('H*'), so expected values take the same form: lower-case hex of
// the UTF-8 bytes. "it's" becomes 69742773. Hex holds no comma, "=" or line break, so a value with
// such characters cannot break the reader's one line per name.
QString enc(const QString& v) { return QString::fromLatin1(v.toUtf8().toHex()); }
// Encodes the items before joining, so a comma inside an item cannot pass for the separator:
// {"a,b", "c"} gives 612c62,63, as the reader's "@X" answer does.
QString encList(const QStringList& l)
{
    QStringList out;
    for (const QString& v : l)
        out << enc(v);
    return out.join(QLatin1Char(','));
}

// Loads `file` with perl and returns one encoded answer per name; fails the test on a load error.
QStringList perlRead(const QString& file, const QStringList& names, int* exitCode = nullptr)
{
    // The arguments reach perl as a list with no shell between, so names such as "$X" or "@@X"
    // arrive as written. The reader shifts the file off first and takes the rest as names, one
    // output line for each.
    QProcess p;
    QStringList args{QStringLiteral("-e"), QString::fromLatin1(g_reader), file};
    args << names;
    p.start(QStringLiteral("perl"), args);
    p.waitForFinished(60000);
    // A caller that passes exitCode judges the load itself. Otherwise a failed load only prints
    // perl's own message as a warning, and the test fails when the caller compares the short list
    // of answers.
    if (exitCode)
        *exitCode = p.exitCode();
    else if (p.exitCode() != 0)
        qWarning("perl: %s", p.readAllStandardError().constData());
    QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Each answer ends with a line break, so the split leaves one empty item at the end:
    // "61\n62\n" gives "61", "62" and "". With no output at all the list becomes empty.
    lines.removeLast();
    return lines;
}

// A setting of the description with a Perl variable, holding its value itself.
class FakeProperty : public QZProperty
{
public:
    // The key is the name under which the configuration is asked for the value, the Perl name goes
    // to the base class, and the type selects the form of the literal written.
    FakeProperty(const QString& key, const QString& perl, QMetaType::Type t, const QVariant& v)
        : QZProperty(key), _type(t), _value(v)
    {
        setPerlVarName(perl);
    }
    QString displayValue() override { return _value.toString(); }
    bool isOverriden() const override { return true; }
    bool isResetable() const override { return false; }
    void reset() override {}
    void setValue(const QVariant& v) override { _value = v; }
    QVariant value() override { return _value; }
    QMetaType::Type type() override { return _type; }
    QWidget* createEditor(QWidget*) override { return nullptr; }

private:
    QMetaType::Type _type;
    QVariant _value;
};

// Tests pick entries 1 to 6 by index and build other expectations from them, so new strings belong
// at the end. The set mixes quotes, backslashes before a quote and at the end, line breaks and
// non-ASCII text, which are the places where a single-quoted Perl literal can go wrong.
const QStringList g_hostile{
    QStringLiteral("it's"),
    QStringLiteral("a\\'b"),
    QStringLiteral("end\\"),
    QStringLiteral("\\\\'"),
    QStringLiteral("';system('touch PWNED');#"),
    QStringLiteral("\\';system(\"touch PWNED\");#"),
    QStringLiteral("two\nlines\r\n"),
    QStringLiteral("Grüße ünï 中文"),
    QStringLiteral("C:\\dir\\sub"),
    QStringLiteral("\\\\server\\share\\\\"),
};

// A project object that is not a node (as a source file or a folder).
class PlainItem : public QZStTestData
{
public:
    PlainItem(const QString& name, QZStData* parent) : QZStTestData(name, QPixmap(), parent, nullptr) {}
};

// A node whose environment file the test opens itself.
class EnvNode : public QZStTestNode
{
public:
    using QZStTestNode::QZStTestNode;
    using QZStData::createEnvironmentFile;
};

} // namespace

// Each test function, and each row of a data-driven one, runs between init() and cleanup() with
// its own directory, project, node and configuration. Only _host lives through the whole run, so a
// test that changes it has to put it back. _node and _conf are plain pointers that init() sets
// anew; they must not be used once cleanup() has reset the project.
class TestQZStPerlGen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void literals_data();
    void literals();
    void literalsReadBackAndRunNothing();
    void perlVariables();
    void nullObjectWritesHeadAndHost();
    void objectThatIsNoNodeEndsAfterProject();
    void macrosExpandOnceBeforeEscaping();
    void hostileSettingsReadBack();
    void stageAndModes_data();
    void stageAndModes();
    void sectionsInOrder();
    void conditionalLines();
    void nodeWithoutConfigurationFails();
    void missingTargetPackage();
    void standInLoadsTheFile();
    void randomValuesReadBack();

private:
    // Writes the environment of `data`, or of no object when it is null, to env.pl in the test's
    // directory and returns the path, or an empty string if the file cannot be opened.
    QString write(QZStData* data);

    TestStudio _host;
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<QZStProject> _project;
    QZStTestNode* _node = nullptr;
    QZStConfiguration* _conf = nullptr;
};

void TestQZStPerlGen::initTestCase()
{
    // All three classes get the host before init() builds the first project.
    QZStData::initialize(&_host, nullptr);
    QVERIFY(QZStConfiguration::initialize(&_host, nullptr));
    QZStTargetPackage::initialize(&_host, nullptr);
}

void TestQZStPerlGen::cleanupTestCase()
{
    // Runs in the reverse order of the start: the configuration class is ended while QZStData
    // still has its host, which is taken away last.
    QZStConfiguration::terminate(&_host, nullptr);
    QZStData::initialize(nullptr, nullptr);
}

void TestQZStPerlGen::init()
{
    // The batch flag belongs to the class and not to one project, so a new project alone would not
    // reset it. nodeWithoutConfigurationFails() relies on $BATCH_MODE=0.
    QZStProject::setModeBatch(false);
    _dir = std::make_unique<QTemporaryDir>();
    _project = std::make_unique<QZStProject>();
    _project->create(_dir->path() + QStringLiteral("/Project.gvp"));
    // The project gets its configuration and makes it current before the node is created, because
    // the node's current configuration is fetched right after. If there is none, the check on
    // _conf fails and Qt Test skips the test function.
    _project->addConfiguration(QStringLiteral("Debug"));
    _project->setCurrentConfiguration(QStringLiteral("Debug"));
    _node = new QZStTestNode(QStringLiteral("Node"), _project.get());
    _conf = _node->currentConfiguration();
    QVERIFY(_conf);
    // The console belongs to the shared host; clearing it lets the checks on consoleText() see
    // this test's messages only.
    _host.console()->clear();
}

void TestQZStPerlGen::cleanup()
{
    QVERIFY2(!QFile::exists(_dir->filePath(QStringLiteral("PWNED"))), "a value ran code");
    // The project goes while its directory still exists; the directory itself is removed when the
    // next init() replaces it.
    _project.reset();
}

QString TestQZStPerlGen::write(QZStData* data)
{
    // The file name is the same on each call, so a second write() in one test replaces the first
    // file. Read what you need from it before writing again.
    const QString file = _dir->filePath(QStringLiteral("env.pl"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    QTextStream ts(&f);
    // The result of generateEnv() is not looked at, so a generation that stops early still leaves
    // its partial file for the test to inspect.
    if (data)
        data->generateEnv(ts);
    else
        QZStPerlGen::generateEnv(ts, nullptr);
    // perl's "do" returns the value of the last statement, and the reader takes an undefined one
    // for a failed load, hence the closing true value. The line break before it keeps it apart
    // from a last line that was not ended. On return the stream is destroyed before the file, so
    // its buffer is written out before the caller starts perl.
    ts << "\n1;\n";
    return file;
}

void TestQZStPerlGen::literals_data()
{
    // "text" is the input, "str" what safeStr() must give and "path" what safePath() must give.
    // The C++ literals double each backslash once more, so "a\\\\b" is the four characters a, two
    // backslashes, b.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("str");
    QTest::addColumn<QString>("path");

    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("quote") << "'" << "\\'" << "\\'";
    // Both characters need care: the backslash is doubled and the quote gets one of its own, so
    // two characters become four. Escaping the quote alone would give two backslashes and a bare
    // quote, which ends the literal.
    QTest::newRow("backslash before quote") << "\\'" << "\\\\\\'" << "\\\\\\'";
    // The one row where the two functions differ. In single quotes Perl keeps a backslash before
    // an ordinary letter, so safeStr() may leave it alone while safePath() doubles it; both read
    // back as the same three characters.
    QTest::newRow("lone backslash") << "a\\b" << "a\\b" << "a\\\\b";
    // Left single, the last backslash would escape the literal's closing quote.
    QTest::newRow("trailing backslash") << "a\\" << "a\\\\" << "a\\\\";
    // Perl reads two backslashes in single quotes as one, so both must be doubled for two to come
    // back.
    QTest::newRow("double backslash") << "\\\\x" << "\\\\\\\\x" << "\\\\\\\\x";
    // Without a node there is nothing to expand the macro with: the text stays and only its quote
    // is escaped.
    QTest::newRow("macro-like, no node") << "$$PRJNAME'" << "$$PRJNAME\\'" << "$$PRJNAME\\'";
}

void TestQZStPerlGen::literals()
{
    QFETCH(QString, text);
    QFETCH(QString, str);
    QFETCH(QString, path);
    QCOMPARE(QZStPerlGen::safeStr(text, nullptr), str);
    QCOMPARE(QZStPerlGen::safePath(text, nullptr), path);
    QCOMPARE(QZStPerlGen::safeStr(QString(), _node), QString());
}

void TestQZStPerlGen::literalsReadBackAndRunNothing()
{
    const QString file = _dir->filePath(QStringLiteral("lit.pl"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QTextStream ts(&f);
    QStringList names, expected;
    for (int i = 0; i < g_hostile.size(); ++i) {
        // Each string is written by both functions, which may escape it differently, yet the same
        // original is expected from $S and $P.
        ts << "$S" << i << "='" << QZStPerlGen::safeStr(g_hostile.at(i), nullptr) << "';\n";
        ts << "$P" << i << "='" << QZStPerlGen::safePath(g_hostile.at(i), _node) << "';\n";
        names << QStringLiteral("$S%1").arg(i) << QStringLiteral("$P%1").arg(i);
        expected << enc(g_hostile.at(i)) << enc(g_hostile.at(i));
    }
    ts << "1;\n";
    // Closing the file makes the stream flush its buffer first, so perl finds the final "1;"
    // although the stream object is still alive.
    f.close();
    QCOMPARE(perlRead(file, names), expected);
}

void TestQZStPerlGen::perlVariables()
{
    QVariantMap map{{QStringLiteral("B"), QStringLiteral("x")}, {QStringLiteral("A'\\"), QStringLiteral("1")}};
    // The properties' own value is 0 throughout. If the generator read the property instead of the
    // configuration, $V_INT would be 0 and not -42.
    FakeProperty i(QStringLiteral("k_int"), QStringLiteral("V_INT"), QMetaType::Int, 0);
    FakeProperty b(QStringLiteral("k_bool"), QStringLiteral("V_BOOL"), QMetaType::Bool, 0);
    FakeProperty s(QStringLiteral("k_str"), QStringLiteral("V_STR"), QMetaType::QString, 0);
    FakeProperty l(QStringLiteral("k_list"), QStringLiteral("V_LIST"), QMetaType::QStringList, 0);
    // This key is never set in the configuration, and the list still has to be written, as "()". A
    // script then finds an empty array and not an old or undefined one.
    FakeProperty e(QStringLiteral("k_empty"), QStringLiteral("V_EMPTY"), QMetaType::QStringList, 0);
    FakeProperty m(QStringLiteral("k_map"), QStringLiteral("V_MAP"), QMetaType::QVariantMap, 0);
    // A map setting that holds plain text, and below it a type with no Perl form here: neither may
    // leave a line in the output.
    FakeProperty notMap(QStringLiteral("k_notmap"), QStringLiteral("V_NOTMAP"), QMetaType::QVariantMap, 0);
    FakeProperty d(QStringLiteral("k_double"), QStringLiteral("V_DOUBLE"), QMetaType::Double, 0);
    // The variable name is written outside any quotes, where escaping cannot help, so a name that
    // is not an identifier must be refused as a whole, with a warning.
    FakeProperty bad(QStringLiteral("k_bad"), QStringLiteral("X;system('touch PWNED')"), QMetaType::Int, 0);
    QList<QZProperty*> list{&i, &b, &s, &l, &e, &m, &notMap, &d, &bad};
    // Values come from the configuration written, not from the properties' own.
    _conf->setProperty(QStringLiteral("k_int"), -42);
    _conf->setProperty(QStringLiteral("k_bool"), true);
    _conf->setProperty(QStringLiteral("k_str"), g_hostile.at(5));
    _conf->setProperty(QStringLiteral("k_list"), QStringList{QStringLiteral("a"), g_hostile.at(2)});
    _conf->setProperty(QStringLiteral("k_map"), map);
    _conf->setProperty(QStringLiteral("k_notmap"), QStringLiteral("text"));
    _conf->setProperty(QStringLiteral("k_double"), 1.5);

    QString text;
    QTextStream ts(&text);
    QZStPerlGen::generatePerlVariables(ts, nullptr, _node, _conf);
    // A null list of properties writes nothing.
    QCOMPARE(text, QString());
    // Besides hiding the warning, this makes the test fail if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a Perl variable name")));
    QZStPerlGen::generatePerlVariables(ts, &list, _node, _conf);
    ts.flush();
    // Traced for $V_STR: the value starts with a backslash and a quote, which become two
    // backslashes and an escaped quote, while the double quotes in the rest stay as they are. In
    // the list, the trailing backslash of "end\" is doubled.
    QCOMPARE(text,
             QStringLiteral("$V_INT=-42;\n$V_BOOL=1;\n$V_STR='\\\\\\';system(\"touch PWNED\");#';\n"
                            "@V_LIST=('a','end\\\\');\n@V_EMPTY=();\n@V_MAP=({'A\\'\\\\', '1'},{'B', 'x'});\n"));

    const QString file = _dir->filePath(QStringLiteral("vars.pl"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8() + "1;\n");
    f.close();
    // The exact text was checked above; here perl confirms that those literals mean the original
    // values.
    QCOMPARE(perlRead(file, {"$V_STR", "@V_LIST", "@@V_MAP"}),
             (QStringList{enc(g_hostile.at(5)), encList({"a", g_hostile.at(2)}),
                          enc("A'\\") + "=" + enc("1") + "," + enc("B") + "=" + enc("x")}));
}

void TestQZStPerlGen::nullObjectWritesHeadAndHost()
{
    QString text;
    QTextStream ts(&text);
    QTest::ignoreMessage(QtWarningMsg, " cannot generate environment no node");
    // The call reports failure, but the lines that need no object are already in the stream: four
    // fixed ones, then five beginning with $KORVEXHOME and ending with $CMSTOOL.
    QVERIFY(!QZStPerlGen::generateEnv(ts, nullptr));
    ts.flush();
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.mid(0, 4), (QStringList{"$STUDIO_IDE=1;", "$EXTERNAL_IDE=0;", "$OSNAME='unix';", "$PATH_SEPARATOR='/';"}));
    QVERIFY(lines.at(4).startsWith("$KORVEXHOME='"));
    QVERIFY(lines.at(8).startsWith("$CMSTOOL='"));
}

void TestQZStPerlGen::objectThatIsNoNodeEndsAfterProject()
{
    // The pattern matches a warning with any text in it, so ending early for such an object has to
    // be a normal result and not a reported failure.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    // With no parent the item belongs to no project: name and path are written as empty strings,
    // and $KORVEX_ZEZ_ROOT is left out.
    PlainItem loose(QStringLiteral("loose"), nullptr);
    QString text;
    QTextStream ts(&text);
    QVERIFY(QZStPerlGen::generateEnv(ts, &loose));
    ts.flush();
    const QString last = QStringLiteral("\n$STUDIO_PORT=4711;\n");
    const QString project = QStringLiteral("\n$PROJECT_NAME='';\n$PROJECT_PATH='';\n");
    QVERIFY(text.endsWith(last));
    QVERIFY(text.contains(project));
    QVERIFY(!text.contains(QStringLiteral("KORVEX_ZEZ_ROOT")));

    auto* inProject = new PlainItem(QStringLiteral("file.c"), _project.get());
    // The same kind of item inside a project gets the project's name and directory. $BATCH_MODE
    // answers "-", the reader's sign for undefined, because the node's part of the file is not
    // written.
    const QStringList r = perlRead(write(inProject), {"$PROJECT_NAME", "$KORVEX_ZEZ_ROOT", "$BATCH_MODE"});
    QCOMPARE(r, (QStringList{enc("Project"), enc(_dir->path()), "-"}));
}

void TestQZStPerlGen::macrosExpandOnceBeforeEscaping()
{
    // A macro's value is escaped like the text around it: its backslashes and quotes read back.
    _node->setName(QStringLiteral("it's\\"));
    _conf->setProperty(QStringLiteral("cppFlags"), QStringLiteral("-D$$NODENAME"));
    // Expanded once: a value that itself looks like a macro stays as it came out.
    _conf->setProperty(QStringLiteral("tcflags"), QStringLiteral("b\\,c, $$NODENAME"));
    QVariantMap env{{QStringLiteral("PATH_X"), QStringLiteral("a")}, {QStringLiteral("HOME_Y"), QStringLiteral("$$NODENAME")}};
    _conf->setProperty(QStringLiteral("envVariables"), env);
    const QString file = write(_node);
    const QString name = _node->name();
    // In "tcflags" a plain comma separates items and a backslash before a comma keeps it in the
    // item; blanks around items are dropped. So "b\,c, $$NODENAME" gives two items, "b,c" and the
    // node's name.
    const QStringList expected{enc("-D" + name), encList({"b,c", name}), enc(name)};
    QCOMPARE(perlRead(file, {"$CPPFLAGS", "@GENERATION_CONDITION", "%ENV:" + enc("HOME_Y")}), expected);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.indexOf("$ENV{'HOME_Y'}") < text.indexOf("$ENV{'PATH_X'}"));
    // A missing line would give -1 and satisfy the order check above, so its presence is checked
    // on its own.
    QVERIFY(text.indexOf("$ENV{'HOME_Y'}") > 0);
}

void TestQZStPerlGen::hostileSettingsReadBack()
{
    // One value holding all the hostile strings also tests how they act on each other, for example
    // a trailing backslash followed by more text.
    const QString h = g_hostile.join(QLatin1Char('|'));
    _host.sourceControl = g_hostile.at(4);
    _host.user = g_hostile.at(1);
    _conf->setName(h);
    _node->setName(QStringLiteral("N") + g_hostile.at(5));
    _conf->setProperty(QStringLiteral("cppFlags"), h);
    _conf->setProperty(QStringLiteral("cflags"), g_hostile.at(3));
    _conf->setProperty(QStringLiteral("arguments"), g_hostile.at(6));
    _conf->setProperty(QStringLiteral("ge_incdir"), g_hostile);
    _conf->setProperty(QStringLiteral("zsf_selective_file"), g_hostile);
    // Three items are expected. The backslash before the comma is removed, giving "a,b", but the
    // one before the quote in the last item is kept, since it escapes no comma.
    _conf->setProperty(QStringLiteral("tcflags"), QStringLiteral(" a\\,b , it's ,\\';system('touch PWNED');# "));
    QVariantMap env;
    // The strings serve as keys as well as values, because a key too is written as a quoted
    // literal, in $ENV{'...'}.
    for (const QString& v : g_hostile)
        env.insert(QStringLiteral("K") + v, v);
    _conf->setProperty(QStringLiteral("envVariables"), env);

    const QString file = write(_node);
    QStringList names{"$CMSTOOL", "$USERNAME", "$CONFIGURATION", "$NAME", "$CPPFLAGS", "$CFLAGS", "$ARGUMENTS",
                      "@INCLUDE_DIR_LIST", "@KXG_SELECTIVE_FILES", "@GENERATION_CONDITION"};
    QStringList expected{enc(g_hostile.at(4)), enc(g_hostile.at(1)), enc(h), enc("N" + g_hostile.at(5)), enc(h),
                         enc(g_hostile.at(3)), enc(g_hostile.at(6)), encList(g_hostile), encList(g_hostile),
                         encList({"a,b", "it's", "\\';system('touch PWNED');#"})};
    for (auto it = env.cbegin(); it != env.cend(); ++it) {
        // The key is sent hex-encoded and the reader decodes it with pack, so line breaks and
        // non-ASCII characters in keys survive the command line.
        names << QStringLiteral("%ENV:") + enc(it.key());
        expected << enc(it.value().toString());
    }
    QCOMPARE(perlRead(file, names), expected);
    // The host outlives this test, so its two strings are emptied for the tests that follow.
    _host.sourceControl.clear();
    _host.user.clear();
}

void TestQZStPerlGen::stageAndModes_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("execmode");
    QTest::addColumn<QString>("modes"); // KXA KXF KXC KXT KXK KXM MISRA PROBE

    // The six low bits select the steps, with one letter each in $STAGE. 0x3F sets all six and
    // gives "cptler"; 0x30 in a later row sets only the upper two and gives "er".
    QTest::newRow("all steps") << 0x3F << "C" << "cptler" << "NORMAL" << "00000000";
    // 0x13F is 0x3F plus the bit 0x100: the stage stays the same and only $EXECMODE changes.
    QTest::newRow("debug") << 0x13F << "C" << "cptler" << "DEBUG" << "00000000";
    QTest::newRow("execute and report") << 0x30 << "C" << "er" << "NORMAL" << "00000000";
    QTest::newRow("none") << 0 << "C" << "" << "NORMAL" << "00000000";
    // 0x1E00 sets bits 9 to 12, which switch on the first four modes. 0x1E000 further down sets
    // bits 13 to 16, for the last four.
    QTest::newRow("tools, C++") << 0x1E00 << "CPP" << "" << "NORMAL" << "11110000";
    QTest::newRow("tools, Ada: coverage only") << 0x1E00 << "ADA" << "" << "NORMAL" << "00100000";
    QTest::newRow("other bits") << 0x1E000 << "C" << "" << "NORMAL" << "00001111";
    // With the same flag as the row above, Ada keeps only KXM and MISRA of the four.
    QTest::newRow("other bits, Ada") << 0x1E000 << "ADA" << "" << "NORMAL" << "00000110";
}

void TestQZStPerlGen::stageAndModes()
{
    QFETCH(int, flag);
    QFETCH(QString, language);
    QFETCH(QString, stage);
    QFETCH(QString, execmode);
    QFETCH(QString, modes);
    // An installed package allowing every tool.
    _conf->setProperty(QStringLiteral("targetPath"), QStringLiteral("HostC"));
    _conf->setProperty(QStringLiteral("targetPathAsRelative"), false);
    _conf->setProperty(QStringLiteral("executionFlag"), flag);
    _conf->setProperty(QStringLiteral("sourceLanguage"), language);
    // The modes are asked for in the order of the digits in the "modes" column; a different order
    // here would compare the wrong tools.
    const QStringList r = perlRead(write(_node), {"$STAGE", "$EXECMODE", "$KXAMODE", "$KXFMODE", "$KXCMODE",
                                                  "$KXTMODE", "$KXKMODE", "$KXMMODE", "$MISRA_MODE", "$KXS_PROBE"});
    QCOMPARE(r.size(), 10);
    QCOMPARE(r.at(0), enc(stage));
    QCOMPARE(r.at(1), enc(execmode));
    // Each answer is hex, so "31" decodes to "1" and the eight digits join into a string such as
    // "11110000". An undefined variable answers "-", which decodes to nothing, and the shorter
    // string fails the comparison.
    QString got;
    for (int i = 2; i < 10; ++i)
        got += QString::fromLatin1(QByteArray::fromHex(r.at(i).toLatin1()));
    QCOMPARE(got, modes);
}

void TestQZStPerlGen::sectionsInOrder()
{
    QFile f(write(_node));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // One head of each section, in the order the scripts expect.
    const QStringList heads{
        "$STUDIO_IDE=1;", "$KORVEXHOME='", "$CMSTOOL='", "$PROJECT_NAME='", "$KORVEX_ZEZ_ROOT='", "$STUDIO_PORT=",
        "$BATCH_MODE=", "$CONFIGURATION='", "$EXECMODE='", "$STAGE='", "$NAME='", "$FILENAME='", "$TARGETDIR='",
        "$LP_TARGETDIR='", "$INIFILE='", "$LOGFILENAME='", "@SOURCES_DIR_LIST=(", "$CFLAGS='",
        "@GENERATION_CONDITION=(", "$TSP_LANGUAGE='", "@OBJECTS=(", "@ADDITIONAL_LIBRARIES=(", "$JAVA_JARFILENAME='",
        "@OTSFILES=(", "$TESTPROGRAM='", "$TESTPROGRAM_ABS='", "$KXL_CLOCK_KIND=", "$TEST_NAME='",
        "$KXL_OUT_FILE='", "$JAVA_MAIN_CLASS='", "$TDFFILE='", "$SRCFILE='", "$OTIFILE='", "$XRDFILE='",
        "$KXO_PRINT_BUFFER_SIZE=", "$KXK_CONST_ASSERTIONS=", "$KXU_INTERMEDIATE_FILE='", "$KXU_COMPARE=",
        "@KXS_INTERFACE_FILES=(", "$KXS_INTERRECV_TIMEOUT=", "$KXG_ZCS_NAME_OPT=", "$KXG_MISC_OPTIONS='",
        "$KXC_INSTR_FUNCTIONS=", "$KXC_ZCR_NAME='", "$KXC_DUMP_DRIVER=", "$KXT_ZDF_NAME='", "$KXT_THREAD_INFO=",
        "$KXA_ZMF_NAME='", "$KXA_CALL_STACK_SIZE=", "$JAVA_OBJECT_HASH_SIZE=", "$JAVA_FILTER_OPTION='",
        "$KXF_ZPF_NAME='", "$KXF_DUMP_DRIVER=", "$KXOMODE=", "$KXS_PROBE=", "$JAVA_STUB=", "@MET_RESTRICT_DIR=(",
        "$MISRA_CONF='", "$MIME_NAME = '"};
    // Each search starts at the place of the head before it, so a section written too early is not
    // found and the test names it. The line break put before the head ties the match to the start
    // of a line. The first head may open the text with no line break before it: the search then
    // gives -1 and qMax keeps the position at 0.
    qsizetype at = 0;
    for (const QString& head : heads) {
        const qsizetype next = text.indexOf(QLatin1Char('\n') + head, at);
        QVERIFY2(next >= 0 || (at == 0 && text.startsWith(head)), qPrintable(head));
        at = qMax(at, next);
    }
    // Every line is a complete statement the scripts can load.
    int rc = 0;
    // With rc passed, the load is judged here: the reader exits with 97 if the file does not
    // compile.
    perlRead(f.fileName(), {"$STAGE"}, &rc);
    QCOMPARE(rc, 0);
}

void TestQZStPerlGen::conditionalLines()
{
    // Writes the file again on each call, so an answer reflects the settings as they are at that
    // moment. The line break before the head avoids a match in the middle of a line.
    auto has = [this](const char* head) {
        QFile f(write(_node));
        f.open(QIODevice::ReadOnly);
        return f.readAll().contains(QByteArray("\n") + head);
    };
    _conf->setProperty(QStringLiteral("ge_alk_file_name"), QString());
    _conf->setProperty(QStringLiteral("zsf_selective_file"), QStringList());
    _conf->setProperty(QStringLiteral("sourceDirectories"), QStringList());
    // With 1 the line for $KXG_ZCS_VALUE is left out; with 3, set further down, it is written.
    _conf->setProperty(QStringLiteral("zcs_name_opt"), 1);
    _conf->setProperty(QStringLiteral("kxa_fmwl"), false);
    _conf->setProperty(QStringLiteral("st_trace_circular"), true);
    _conf->setProperty(QStringLiteral("st_bufsize"), 0);
    _conf->setProperty(QStringLiteral("st_thread"), true);
    _conf->unsetProperty(QStringLiteral("st_thread_function"));
    // Unsetting the value on the node's configuration alone is not enough, since the project's
    // initial configuration of the same name may still supply one.
    _project->initialConfiguration(QStringLiteral("Debug"))->unsetProperty(QStringLiteral("st_thread_function"));
    QVERIFY(!has("$USER_ALK_FILE='"));
    QVERIFY(!has("@KXG_SELECTIVE_FILES=("));
    // An empty source list is still written, as "()", unlike the selective files above, whose line
    // disappears.
    QVERIFY(has("@SOURCES_DIR_LIST=();"));
    QVERIFY(!has("$KXG_ZCS_VALUE='"));
    QVERIFY(!has("$KXA_MAX_FREEQ_LENGTH="));
    QVERIFY(!has("$KXS_BUFSIZE="));
    QVERIFY(!has("$KXS_THREAD_FUNCTION='"));
    QVERIFY(!has("@SOURCES=("));
    _conf->setProperty(QStringLiteral("zcs_name_opt"), 3);
    _conf->setProperty(QStringLiteral("kxa_fmwl"), true);
    _conf->setProperty(QStringLiteral("st_thread_function"), QStringLiteral(""));
    QVERIFY(has("$KXG_ZCS_VALUE='"));
    QVERIFY(has("$KXA_MAX_FREEQ_LENGTH="));
    // Set but empty is not the same as unset: the line is written with an empty literal, whereas
    // it was missing while the setting was unset.
    QVERIFY(has("$KXS_THREAD_FUNCTION='';"));

    // Defaulted names and negated flags.
    _conf->setProperty(QStringLiteral("sourceFile"), QStringLiteral("<default>"));
    _conf->setProperty(QStringLiteral("sourceExt"), QStringLiteral("c"));
    _conf->setProperty(QStringLiteral("intdir"), QStringLiteral("int"));
    _conf->setProperty(QStringLiteral("printbuffer"), false);
    // The size counts only while the buffer is on: with "printbuffer" false, 0 is expected and not
    // 77.
    _conf->setProperty(QStringLiteral("printbuffersize"), 77);
    // The Perl variable has the opposite sense, so true is expected to read back as 0.
    _conf->setProperty(QStringLiteral("kxt_on_fly"), true);
    // A relative path is completed with the project's directory.
    _conf->setProperty(QStringLiteral("misraconf"), QStringLiteral("rules/my.xml"));
    const QStringList r = perlRead(write(_node), {"$SRCFILE", "$TEST_NAME", "$KXL_OUT_FILE",
                                                  "$KXO_PRINT_BUFFER_SIZE", "$KXT_ON_THE_FLY", "$MISRA_CONF"});
    QCOMPARE(r, (QStringList{enc("Node.c"), enc("kxlout"), enc("int/kxlout.zrt"), enc("0"), enc("0"),
                             enc(_dir->path() + "/rules/my.xml")}));
}

void TestQZStPerlGen::nodeWithoutConfigurationFails()
{
    auto* orphan = new EnvNode(QStringLiteral("Orphan"), nullptr);
    // The node has no parent, so the test owns it and the guard deletes it even when a check
    // returns early.
    std::unique_ptr<EnvNode> guard(orphan);
    QVERIFY(!orphan->currentConfiguration());
    QTest::ignoreMessage(QtWarningMsg, " cannot generate environment no configuration");
    QFile f(write(orphan));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Shows where the generation stops: $BATCH_MODE needs no configuration and is written, while
    // $CONFIGURATION and what follows are not.
    QVERIFY(text.contains("\n$BATCH_MODE=0;\n"));
    QVERIFY(!text.contains("$CONFIGURATION"));
    QVERIFY(_host.consoleText().contains(QStringLiteral("Orphan: cannot generate the environment")));

    // The step fails instead of running a script with the truncated file.
    const QString marker = _dir->filePath(QStringLiteral("ran"));
    QTextStream stream;
    QVERIFY(orphan->createEnvironmentFile(stream));
    // An ignored message covers one occurrence, so the second generation needs its own.
    QTest::ignoreMessage(QtWarningMsg, " cannot generate environment no configuration");
    orphan->generateEnv(stream);
    orphan->executePerlScript(QStringLiteral("Step.pl"), _dir->path(), &stream, false, QZStData::OutputConsole);
    QCOMPARE(orphan->executionResult(), 1);
    QVERIFY(!QFile::exists(orphan->environmentFileName()));
    QVERIFY(!QFile::exists(_dir->filePath(QStringLiteral("standin-calls.jsonl"))));
}

void TestQZStPerlGen::missingTargetPackage()
{
    // The quote in the name ends up in the error text, and that text is itself written as the
    // value of both directory variables. It must therefore be escaped like any other value.
    _conf->setProperty(QStringLiteral("targetPath"), QStringLiteral("No'Such"));
    _conf->setProperty(QStringLiteral("targetPathAsRelative"), false);
    // The flag asks for four tools, but without a package to allow them $KXCMODE has to be 0.
    _conf->setProperty(QStringLiteral("executionFlag"), 0x1E00);
    const QStringList r = perlRead(write(_node), {"$TARGETDIR", "$LP_TARGETDIR", "$KXCMODE"});
    const QString error = QStringLiteral("Error: Unable to generate the Target Support Package path because the target "
                                         "package named [No'Such] cannot be found in the installation");
    QCOMPARE(r, (QStringList{enc(error), enc(error), enc("0")}));
    QVERIFY(_host.consoleText().contains(error));

    // A relative directory without a description: the project's directory, an empty record.
    _conf->setProperty(QStringLiteral("targetPath"), QStringLiteral("mytsp"));
    _conf->setProperty(QStringLiteral("targetPathAsRelative"), true);
    QCOMPARE(perlRead(write(_node), {"$TARGETDIR"}), QStringList{enc(_dir->path() + "/mytsp")});
}

void TestQZStPerlGen::standInLoadsTheFile()
{
    auto* node = new EnvNode(QStringLiteral("Step") + g_hostile.at(1), _project.get());
    node->currentConfiguration()->setName(g_hostile.at(5));
    node->currentConfiguration()->setProperty(QStringLiteral("executionFlag"), 0x13F);
    QTextStream stream;
    // The three calls depend on their order: the first opens the file behind the stream, the
    // second fills it, and the third hands it to the script.
    QVERIFY(node->createEnvironmentFile(stream));
    node->generateEnv(stream);
    node->executePerlScript(QStringLiteral("Step.pl"), _dir->path(), &stream, false, QZStData::OutputConsole);
    QCOMPARE(node->executionResult(), 0);
    QFile calls(_dir->filePath(QStringLiteral("standin-calls.jsonl")));
    // The record has one JSON object per line; the first line is the call made above.
    QVERIFY(calls.open(QIODevice::ReadOnly));
    const QJsonObject vars = QJsonDocument::fromJson(calls.readLine()).object().value(QStringLiteral("vars")).toObject();
    // The stand-in writes the file's bytes as Latin-1.
    auto bytes = [&](const char* key) { return vars.value(QLatin1String(key)).toString().toLatin1(); };
    QCOMPARE(bytes("CONFIGURATION"), g_hostile.at(5).toUtf8());
    QCOMPARE(bytes("NAME"), (QStringLiteral("Step") + g_hostile.at(1)).toUtf8());
    QCOMPARE(bytes("STAGE"), QByteArray("cptler"));
    QCOMPARE(bytes("EXECMODE"), QByteArray("DEBUG"));
}

void TestQZStPerlGen::randomValuesReadBack()
{
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    QRandomGenerator rng(20261227);
    // Expanded values avoid the macro language's $ and @; unexpanded ones take every character.
    const QString plain = QStringLiteral("abcXYZ019 _-./:;,()[]{}#!\"'\\\\\\'\n\r\tüß中");
    // The backslash stands in the alphabet three times and the single quote twice, so runs of
    // them, the hard case for escaping, come up often.
    const QString full = plain + QStringLiteral("$@");
    auto value = [&](const QString& alphabet) {
        QString v;
        // The bound is exclusive: lengths run from 0 to 11, so empty values are part of the test.
        const int n = int(rng.bounded(12));
        for (int i = 0; i < n; ++i)
            v += alphabet.at(int(rng.bounded(int(alphabet.size()))));
        return v;
    };
    // Text settings written with P, lists written with P and with Q.
    const char* textRows[][2] = {{"cppFlags", "$CPPFLAGS"}, {"cflags", "$CFLAGS"}, {"ldflags", "$LDFLAGS"},
                                 {"arguments", "$ARGUMENTS"}, {"mainProc", "$KXL_MAIN_PROCEDURE"},
                                 {"misc_options", "$KXG_MISC_OPTIONS"}, {"st_trace", "$KXS_TRACE"},
                                 {"javaTrigger", "$JAVA_TRIGGER"}};
    for (int run = 0; run < 5; ++run) {
        QStringList names, expected;
        for (const auto& row : textRows) {
            const QString v = value(plain);
            _conf->setProperty(QString::fromLatin1(row[0]), v);
            names << QString::fromLatin1(row[1]);
            expected << enc(v);
        }
        QStringList p, q;
        for (int i = 0; i < 150; ++i) {
            p << value(plain);
            q << value(full);
        }
        _conf->setProperty(QStringLiteral("ge_incdir"), p);
        _conf->setProperty(QStringLiteral("kxc_selective_functions_list"), q);
        names << "@INCLUDE_DIR_LIST" << "@KXC_SELECTIVE_FUNCTIONS_LIST";
        expected << encList(p) << encList(q);
        QVariantMap env;
        // The number in the prefix keeps the 300 random keys distinct and never empty; equal keys
        // would overwrite each other in the map.
        for (int i = 0; i < 300; ++i)
            env.insert(QStringLiteral("R%1_").arg(i) + value(full), value(plain));
        _conf->setProperty(QStringLiteral("envVariables"), env);
        for (auto it = env.cbegin(); it != env.cend(); ++it) {
            names << QStringLiteral("%ENV:") + enc(it.key());
            expected << enc(it.value().toString());
        }
        // The configuration's name is expected back unexpanded, so it may contain $ and @.
        const QString name = value(full);
        _conf->setName(name);
        names << "$CONFIGURATION";
        expected << enc(name);
        // One perl process answers all 311 names of a run: 8 texts, 2 lists, 300 environment
        // entries and the name.
        QCOMPARE(perlRead(write(_node), names), expected);
    }
}

// The test class is declared in this source file and not in a header, so the moc output has to be
// included after it.
QTEST_MAIN(TestQZStPerlGen)
#include "tst_qzstperlgen.moc"
