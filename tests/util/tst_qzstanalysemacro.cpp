// The macro language: scanner rules, environment references, function macros and errors.

#include "qzstanalysemacro.h"
#include "stdcapture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

namespace {

// Project values are "[code]"; function macros "{code:arg,arg,...}". Calls and errors are kept.
class RecordingExpander : public QZStAnalyseMacro
{
public:
    // Messages collect in the order reported and nothing clears them, so a test that calls analyse
    // twice on one object sees both sets.
    QStringList errors;
    // One entry per call as "code:arguments|caption", with the arguments joined by commas; an
    // empty argument shows up as two commas in a row.
    QStringList functions;
    // Codes in call order. A macro that analyse resolves by itself leaves no entry here, which
    // nodePathAndClipboard relies on.
    QList<int> macros;
    QString nested;   // expanded again from inside interpretMacro for $$PRJDIR

    QString interpretMacro(int& token) override
    {
        macros << token;
        // A null nested text makes $$PRJDIR behave like the other project macros and give [262].
        // The nested text must not hold $$PRJDIR itself, or the two functions would call each
        // other without end.
        if (token == PRJDIR && !nested.isNull())
            return analyse(nested, QString(), nullptr);
        return QStringLiteral("[%1]").arg(token);
    }
    QString interpretFunction(int& token, QStringList args, QString caption) override
    {
        functions << QStringLiteral("%1:%2|%3").arg(token).arg(args.join(QLatin1Char(','))).arg(caption);
        return QStringLiteral("{%1:%2}").arg(token).arg(args.join(QLatin1Char(',')));
    }
    void errorHandle(const QString& message) override { errors << message; }
};

// All codes of a text with their texts, read from inside interpretMacro of a leading
// $$PRJNAME (the line break after it is not a token).
QStringList scan(const QString& text)
{
    // Borrows the scanner of a running analyse call: interpretMacro reads all remaining tokens
    // itself, so the tests see raw codes instead of expanded text.
    struct Reader : QZStAnalyseMacro
    {
        QStringList tokens;
        QString interpretMacro(int& token) override
        {
            int t;
            // Code 0 marks the end of the text. The token text is decoded from UTF-8, so a
            // multi-byte character must arrive whole within one token to be readable.
            while ((t = MACRO_LEX()) != 0)
                tokens << QStringLiteral("%1 %2").arg(t).arg(QString::fromUtf8(macrotext()));
            // The token is passed by reference. Since the loop has used up the text, the caller is
            // handed the same end code that stopped the loop.
            token = 0;
            return QString();
        }
        QString interpretFunction(int&, QStringList, QString) override { return QString(); }
        void errorHandle(const QString&) override {}
    };
    Reader r;
    // The line break keeps the text apart from the macro name. Without it, "cc -O2" would give
    // $$PRJNAMEcc, an unknown name, and interpretMacro would not be reached. The expanded result
    // is dropped; what counts is the token list.
    r.analyse(QStringLiteral("$$PRJNAME\n") + text, QString(), nullptr);
    return r.tokens;
}

} // namespace

// Slots with a _data partner run once per row of its table and fetch the columns by name. Every
// slot works on an object of its own, so recorded errors and calls start out empty.
class TestQZStAnalyseMacro : public QObject
{
    Q_OBJECT
private slots:
    void scanner_data();
    void scanner();
    void expansion_data();
    void expansion();
    void environment_data();
    void environment();
    void nodePathAndClipboard();
    void nestedAnalyse();
    void emptyText();
};

// An expected token is the decimal code, a blank and the token's text; a blank in the input
// therefore reads "305" followed by two spaces.
void TestQZStAnalyseMacro::scanner_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("fixed names") << "$$WSPNAME$$LOGFILE@@OPEN"
                                 << QStringList{"258 $$WSPNAME", "304 $$LOGFILE", "296 @@OPEN"};
    // Letters, underscores and dashes all extend a $$ name, so even $$PERL- is one unknown name
    // (300) and not $$PERL with a dash behind it.
    QTest::newRow("name followed by word char is unknown")
        << "$$PERLX $$WSPNAME_ $$PERL-" << QStringList{"300 $$PERLX", "305  ", "300 $$WSPNAME_", "305  ", "300 $$PERL-"};
    // Two dollars with nothing behind them already count as an unknown macro, while a single
    // dollar is its own token (301) and leaves the name to the next one.
    QTest::newRow("bare $$ and lone $") << "$$ $x" << QStringList{"300 $$", "305  ", "301 $", "302 x"};
    // Dashes, digits and underscores belong to a word, but a dot splits it: a_b.c becomes three
    // tokens.
    QTest::newRow("word with dash and digits") << "cc -O2 a_b.c"
                                               << QStringList{"302 cc", "305  ", "302 -O2", "305  ", "302 a_b", "305 .", "302 c"};
    QTest::newRow("quoted text and lone quote") << "'a b' 'x" << QStringList{"299 'a b'", "305  ", "305 '", "302 x"};
    // The opening quote finds no partner before the line end, so both quotes come out alone as
    // 305. The line break yields no token at all.
    QTest::newRow("quote does not cross a line") << "'a\nb'" << QStringList{"305 '", "302 a", "302 b", "305 '"};
    QTest::newRow("parentheses") << "(a)" << QStringList{"297 (", "302 a", "298 )"};
    // The two characters take five bytes in UTF-8 and must come out as one token; cut in between,
    // they could not be decoded again.
    QTest::newRow("8-bit run") << QString::fromUtf8("é€x") << QStringList{QString::fromUtf8("305 é€"), "302 x"};
    // Unlike $$ names, an @@ name ends where the known prefix ends: the X becomes a separate word
    // instead of making the name unknown.
    QTest::newRow("function prefix stays a name") << "@@PROMPTX @x"
                                                  << QStringList{"294 @@PROMPT", "302 X", "305  ", "305 @", "302 x"};
}

void TestQZStAnalyseMacro::scanner()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QCOMPARE(scan(text), tokens);
}

void TestQZStAnalyseMacro::expansion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("functions");

    const QStringList none;
    // These names are known to the scanner but stay as text. Had interpretMacro been asked,
    // $$WSPNAME would read [258] here.
    QTest::newRow("copied unchanged") << "$$WSPNAME $$ADDITIONNAL_OPTIONS 'q' (x) $$ENVIRONMENT_FILE"
                                      << "$$WSPNAME $$ADDITIONNAL_OPTIONS 'q' (x) $$ENVIRONMENT_FILE" << none << none;
    QTest::newRow("project macros") << "$$PRJDIR/$$CFLAGS:$$BINDIR" << "[262]/[280]:[291]" << none << none;
    QTest::newRow("line break dropped") << "a\nb\n" << "ab" << none << none;
    // The unknown name expands to nothing and the blanks on both sides stay, hence the two blanks
    // in the result. The message starts with the complete input text.
    QTest::newRow("unknown macro") << "run $$PERLX now" << "run  now"
                                   << QStringList{"run $$PERLX now: Unknown macro $$PERLX"} << none;
    QTest::newRow("trailing dollar") << "cost 5$" << "cost 5$" << none << none;
    QTest::newRow("dollar before non-word") << "$.x" << "$.x" << none << none;
    QTest::newRow("prompt") << "@@PROMPT('Name?')" << "{294:Name?}" << none << QStringList{"294:Name?|cap"};
    // The prompt accepts no blank after its parenthesis. The error uses up "@@PROMPT( ", and
    // copying resumes at the quoted text, which then keeps its quotes.
    QTest::newRow("prompt with blanks") << "a @@PROMPT( 'Name?' ) b" << "a 'Name?' ) b"
                                        << QStringList{"a @@PROMPT( 'Name?' ) b : Syntax error in function macro @@PROMPT"}
                                        << none;
    QTest::newRow("prompt at end") << "@@PROMPT(" << ""
                                   << QStringList{"@@PROMPT( : Syntax error in function macro @@PROMPT"} << none;
    // Quotes are taken off the arguments. The separating comma leaves a trace in the list, so one
    // comma in the text shows as two in the joined form.
    QTest::newRow("editor arguments") << "@@EDITOR('a.c','12')" << "{295:a.c,,12}" << none
                                      << QStringList{"295:a.c,,12|cap"};
    // Here blanks between arguments are skipped, and macros inside are expanded first. The [261]
    // from interpretMacro arrives as 261: it loses its outer characters just as 'x' loses its
    // quotes.
    QTest::newRow("editor skips blanks, expands inside") << "@@OPEN( 'x' $$PRJNAME )" << "{296:x,261}" << none
                                                         << QStringList{"296:x,261|cap"};
    QTest::newRow("editor unterminated") << "@@EDITOR('a.c'" << ""
                                         << QStringList{"@@EDITOR('a.c' : Syntax error in function macro @@EDITOR"} << none;
    // The blank after the name is used up by the failed check for a parenthesis; the x behind it
    // is copied.
    QTest::newRow("open without parenthesis") << "@@OPEN x" << "x"
                                              << QStringList{"@@OPEN x : Syntax error in function macro @@OPEN"} << none;
    QTest::newRow("errors do not stop the rest") << "$$NOPE @@PROMPT('p') $$ZRF" << " {294:p} [277]"
                                                 << QStringList{"$$NOPE @@PROMPT('p') $$ZRF: Unknown macro $$NOPE"}
                                                 << QStringList{"294:p|cap"};
}

void TestQZStAnalyseMacro::expansion()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, functions);
    RecordingExpander e;
    // analyse has to run before the two lists are compared, because it fills them through the
    // callbacks.
    QCOMPARE(e.analyse(text, QStringLiteral("cap"), nullptr), result);
    QCOMPARE(e.errors, errors);
    QCOMPARE(e.functions, functions);
}

void TestQZStAnalyseMacro::environment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("errors");

    QTest::newRow("$NAME set") << "cc $GVX_HOME/x" << true << "/home/u" << "cc /home/u/x" << 0;
    QTest::newRow("$NAME unset") << "cc $GVX_HOME/x" << false << "" << "cc $GVX_HOME/x" << 0;
    QTest::newRow("$(NAME) set") << "$(GVX_HOME)" << true << "/home/u" << "/home/u" << 0;
    // An unset variable in parentheses is not left as written: it comes back with braces. The form
    // without parentheses stays unchanged.
    QTest::newRow("$(NAME) unset") << "$(GVX_HOME)" << false << "" << "${GVX_HOME}" << 0;
    // The variable is set, yet its value is not inserted when the parenthesis is missing. The
    // blank found in its place is used up too, leaving "rest".
    QTest::newRow("$(NAME without parenthesis") << "$(GVX_HOME rest" << true << "/home/u" << "rest" << 1;
    QTest::newRow("$( without name") << "a $() b" << true << "/home/u" << "a  b" << 1;
    // Set but empty counts as set, so the reference vanishes instead of staying in the text.
    QTest::newRow("set but empty") << "[$GVX_HOME]" << true << "" << "[]" << 0;
    // Values come from the OS in the local 8-bit encoding, not as Latin-1.
    QTest::newRow("non-ASCII value") << "$GVX_HOME/a.c" << true << QString::fromUtf8("/home/josé")
                                     << QString::fromUtf8("/home/josé/a.c") << 0;
    // The value brings its own quotes and is treated like a quoted argument, so the function
    // receives f.
    QTest::newRow("inside a function macro") << "@@OPEN($(GVX_HOME))" << true << "'f'" << "{296:f}" << 0;
}

void TestQZStAnalyseMacro::environment()
{
    QFETCH(QString, text);
    QFETCH(bool, set);
    QFETCH(QString, value);
    QFETCH(QString, result);
    QFETCH(int, errors);
    // Must exist before the variable is changed, and one name serves all rows.
    EnvGuard guard("GVX_HOME");
    if (set)
        guard.set(value.toLocal8Bit());
    else
        guard.unset();
    RecordingExpander e;
    QCOMPARE(e.analyse(text, QString(), nullptr), result);
    QCOMPARE(e.errors.size(), errors);
    // The first message may be read only when there is one. Unlike the message for an unknown $$
    // name, it does not repeat the name at its end.
    if (errors)
        QCOMPARE(e.errors.first(), text + QStringLiteral(" : Unknown macro"));
}

void TestQZStAnalyseMacro::nodePathAndClipboard()
{
    RecordingExpander e;
    QStringList items{QStringLiteral("a"), QStringLiteral("b")};
    // With a list given, analyse joins the items with blanks itself and does not ask
    // interpretMacro; with a null pointer the macro goes there as code 293.
    QCOMPARE(e.analyse(QStringLiteral("ls $$NODEPATH"), QString(), &items), QStringLiteral("ls a b"));
    QVERIFY(e.macros.isEmpty());
    QCOMPARE(e.analyse(QStringLiteral("ls $$NODEPATH"), QString(), nullptr), QStringLiteral("ls [293]"));
    QCOMPARE(e.macros, QList<int>{QZStAnalyseMacro::NODEPATH});

    QGuiApplication::clipboard()->setText(QStringLiteral("from <clip>"));
    QCOMPARE(e.analyse(QStringLiteral("echo $$CLIPBOARD."), QString(), nullptr), QStringLiteral("echo from <clip>."));
}

void TestQZStAnalyseMacro::nestedAnalyse()
{
    // A project value that holds macros is expanded from inside interpretMacro; the outer
    // text must continue where it stopped.
    RecordingExpander e;
    e.nested = QStringLiteral("$$PRJNAME/sub $$BAD");
    // The nested text gives "[261]/sub " because its unknown macro expands to nothing. The outer
    // blank follows, hence two blanks before the ampersands.
    QCOMPARE(e.analyse(QStringLiteral("cd $$PRJDIR && $$TESTER"), QString(), nullptr),
             QStringLiteral("cd [261]/sub  && [270]"));
    // The message quotes the nested text, not the outer one that was being expanded.
    QCOMPARE(e.errors, QStringList{QStringLiteral("$$PRJNAME/sub $$BAD: Unknown macro $$BAD")});
}

void TestQZStAnalyseMacro::emptyText()
{
    RecordingExpander e;
    // A null and an empty text both give a null result, whereas for bare line breaks the test
    // accepts either kind of empty string.
    QVERIFY(e.analyse(QString(), QString(), nullptr).isNull());
    QVERIFY(e.analyse(QStringLiteral(""), QString(), nullptr).isNull());
    // Only line breaks: not empty, but nothing to expand.
    const QString r = e.analyse(QStringLiteral("\n\n"), QString(), nullptr);
    QVERIFY(r.isEmpty());
}

QTEST_MAIN(TestQZStAnalyseMacro)
#include "tst_qzstanalysemacro.moc"
