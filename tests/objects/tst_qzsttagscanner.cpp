// The tags-file scanner: every token rule, the order in which overlapping rules win, and the
// edge cases of real tags files, each read from bytes and from a stream cut into small reads.

#include "qzsttagscanner.h"
#include "tagscannerreference.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

using S = QZStTagScanner;

// A byte string as the rows write it: printable bytes as they are, the others escaped.
QString shown(const char* text, int length)
{
    // Bytes are taken by length, not up to a null, so the token text a\0b would show as a\x00b.
    // The backslash is doubled, which keeps a real backslash apart from an escape.
    QString out;
    for (int i = 0; i < length; ++i) {
        // Plain char may be signed: 0xe9 would then be negative, and the range test and the hex
        // digits below need the value 0 to 255.
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b == '\t')
            out += QStringLiteral("\\t");
        else if (b == '\n')
            out += QStringLiteral("\\n");
        else if (b == '\r')
            out += QStringLiteral("\\r");
        else if (b == '\\')
            out += QStringLiteral("\\\\");
        else if (b >= 32 && b < 127)
            out += QChar(b);
        else
            out += QStringLiteral("\\x%1").arg(b, 2, 16, QChar('0'));
    }
    return out;
}

// One token as "IDENT text", "NUMBER text", "UNKNOWN text" or the bare name of the others.
QString describe(int code, const S& scanner)
{
    // The first three characters of the name are dropped, so that the rows can say EOL or IDENT.
    QString name = QString::fromLatin1(S::tokenName(code)).mid(3);
    // These three kinds can hold differing text, so the text is part of the comparison; for the
    // others the kind says enough. yytext() and yyleng() belong to the current token, so this has
    // to run before the next yylex().
    if (code == S::TK_IDENT || code == S::TK_NUMBER || code == S::TK_UNKNOWN)
        name += QLatin1Char(' ') + shown(scanner.yytext(), scanner.yyleng());
    return name;
}

// The result of one whole reading. The end token is not in the list.
struct Scan
{
    QStringList tokens;
    int line = 0;
};

// Reads from wherever the scanner stands up to TK_END and leaves it there. The caller has already
// chosen the source, the read size and the report stream.
Scan scanAll(S& scanner)
{
    Scan result;
    for (int code = scanner.yylex(); code != S::TK_END; code = scanner.yylex())
        result.tokens << describe(code, scanner);
    result.line = scanner.yyline();
    return result;
}

// The tokens of the reference scanner, described in the same way.
QStringList referenceTokens(const TagScannerReference& reference, const QByteArray& bytes)
{
    // The reference returns positions rather than text, so each text is cut out of the same bytes
    // that were scanned.
    QStringList tokens;
    for (const TagScannerReference::Token& t : reference.scan(bytes.constData(), size_t(bytes.size()))) {
        QString name = QString::fromLatin1(S::tokenName(t.code)).mid(3);
        // The same three kinds as in describe(). The two lists are compared as strings, so a
        // change to one function has to be made in the other.
        if (t.code == S::TK_IDENT || t.code == S::TK_NUMBER || t.code == S::TK_UNKNOWN)
            name += QLatin1Char(' ') + shown(bytes.constData() + t.start, int(t.length));
        tokens << name;
    }
    return tokens;
}

// Every call uses a new scanner, so no buffer, line number or line-start state passes from one
// input to the next.
Scan scanBytes(const QByteArray& bytes)
{
    S scanner;
    scanner.setUnknownTokenStream(nullptr);
    // The size goes along because an input may hold null bytes, as the row "null bytes" does.
    scanner.restart(bytes.constData(), size_t(bytes.size()));
    return scanAll(scanner);
}

// Lets unique_ptr close a C stream. unique_ptr does not call its deleter for a null pointer, so a
// File made from a failed open never reaches fclose().
struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Puts the bytes in a temporary file that vanishes when closed. tmpfile() opens in binary mode, so
// CR LF arrives unchanged. The result is null if no file could be made, and callers test for that.
File streamOf(const QByteArray& bytes)
{
    File f(std::tmpfile());
    if (f) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f.get());
        // After the write the stream stands at its end, where a scanner would find nothing. C also
        // asks for a flush or a reposition between writing to a stream and reading from it.
        std::rewind(f.get());
    }
    return f;
}

Scan scanStream(const QByteArray& bytes, size_t readSize)
{
    // Declared before the scanner and so destroyed after it: the stream stays open for the
    // scanner's whole life.
    File f = streamOf(bytes);
    if (!f)
        return {};
    S scanner(f.get());
    scanner.setUnknownTokenStream(nullptr);
    // Set before the first yylex(), so that the first read is cut short as well.
    scanner.setReadSize(readSize);
    return scanAll(scanner);
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with _data first to
// get its rows. The tests share no scanner, so they can run alone or in another order.
class TestQZStTagScanner : public QObject
{
    Q_OBJECT
private slots:
    void tokens_data();
    void tokens();
    void tagsLine();
    void randomBytesAgainstReference();
    void textAndEnd();
    void offsets();
    void unknownTokenReport();
    void restartForgetsTheLastReading();
    void streamFromItsPosition();
    void lineCounterStart();
    void tagsScriptOutput_data();
    void tagsScriptOutput();
};

// Each row gives an input, its tokens in the form of describe(), and the line counter after the
// end. The counter starts at 1 and rises with each EOL token, so a row's line is one more than its
// number of EOLs.
void TestQZStTagScanner::tokens_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("line");

    const QStringList none;
    QTest::newRow("empty input") << QByteArray() << none << 1;
    QTest::newRow("empty lines") << QByteArray("\n\n") << QStringList { "EOL", "EOL" } << 3;

    // Header lines.
    QTest::newRow("header line") << QByteArray("!_TAG_FILE_FORMAT\t2\t/extended format; x:y \"q/\n")
                                 << QStringList { "EOL" } << 2;
    // The exclamation mark opens a header only at the start of a line. The whole line, with its
    // comma, colon and tab, then shrinks to a single EOL.
    QTest::newRow("header after a line") << QByteArray("a\n!hdr, with: all\tof it\nb")
                                         << QStringList { "IDENT a", "EOL", "EOL", "IDENT b" } << 3;
    QTest::newRow("header ended by CR LF") << QByteArray("!x\r\ny") << QStringList { "EOL", "IDENT y" } << 2;
    // The header rule needs the closing line feed. Without it the same bytes fall to the ordinary
    // rules, and the exclamation mark, which cannot start a word, is unknown.
    QTest::newRow("header without a line feed")
        << QByteArray("!x\ty") << QStringList { "UNKNOWN !", "IDENT x", "TAB", "IDENT y" } << 1;
    QTest::newRow("! inside a line") << QByteArray("a\t!b") << QStringList { "IDENT a", "TAB", "UNKNOWN !", "IDENT b" }
                                     << 1;
    // The quoted string ends at its closing quote, so the mark is a token of its own; and since
    // the line has already begun, it opens no header.
    QTest::newRow("! after a quoted string") << QByteArray("\"x\"!y\n")
                                             << QStringList { "IDENT \"x\"", "UNKNOWN !", "IDENT y", "EOL" } << 2;
    // A byte that cannot start a word may still continue one.
    QTest::newRow("! inside an identifier") << QByteArray("a!b") << QStringList { "IDENT a!b" } << 1;

    // Line ends.
    QTest::newRow("CR LF") << QByteArray("f\ta.c\t3\r\n") << QStringList { "IDENT f", "TAB", "IDENT a.c", "TAB",
                                                                           "NUMBER 3", "EOL" }
                           << 2;
    // A CR belongs to a line end only when a line feed follows directly. Alone it ends the word,
    // is reported as unknown and leaves the line number as it was.
    QTest::newRow("lone CR") << QByteArray("a\rb") << QStringList { "IDENT a", "UNKNOWN \\r", "IDENT b" } << 1;
    // The first CR is followed by another CR and is unknown; the second pairs with the line feed.
    QTest::newRow("CR CR LF") << QByteArray("\r\r\n") << QStringList { "UNKNOWN \\r", "EOL" } << 2;

    // Separators.
    QTest::newRow("comma and tab") << QByteArray(",\t,") << QStringList { "COMMA", "TAB", "COMMA" } << 1;
    QTest::newRow("extension separator") << QByteArray("12;\"\tf")
                                         << QStringList { "NUMBER 12", "EXTSEP", "TAB", "IDENT f" } << 1;
    QTest::newRow("semicolon alone") << QByteArray(";a") << QStringList { "UNKNOWN ;", "IDENT a" } << 1;
    // Semicolon and quote may continue a word begun by a letter, so no EXTSEP is found here. After
    // the digits of 12;" the token stops, and that is what lets the separator be seen in a tag
    // line.
    QTest::newRow("semicolon inside") << QByteArray("a;b;\"") << QStringList { "IDENT a;b;\"" } << 1;

    // Keywords.
    QTest::newRow("keywords") << QByteArray("file:\tnamespace:\tclass:\tstruct:\tunion:\tinterface:\tinherits:\t"
                                            "outer:\tfrom:\tparent:\tseparate:\taccess:\timplementation:\tsignature:")
                              << QStringList { "FILE", "TAB", "NAMESPACE", "TAB", "CLASS", "TAB", "CLASS", "TAB",
                                               "CLASS", "TAB", "INTERFACE", "TAB", "INHERITS", "TAB", "OUTER", "TAB",
                                               "FROM", "TAB", "PARENT", "TAB", "SEPARATE", "TAB", "ACCESS", "TAB",
                                               "IMPLEMENTATION", "TAB", "SIGNATURE" }
                              << 1;
    // The keyword token ends with its colon and the value follows at once as a new token. The
    // colon pair in A::B does not split the value.
    QTest::newRow("keyword and value") << QByteArray("class:A::B") << QStringList { "CLASS", "IDENT A::B" } << 1;
    QTest::newRow("keyword then value") << QByteArray("file:x") << QStringList { "FILE", "IDENT x" } << 1;
    // The longer match wins: file::x as a word is longer than the keyword file:, so a qualified
    // name is not cut at its first colon.
    QTest::newRow("keyword and colon pair") << QByteArray("file::x\tclass::m")
                                            << QStringList { "IDENT file::x", "TAB", "IDENT class::m" } << 1;
    // Keywords match by exact case and only with their colon.
    QTest::newRow("capitalised keyword") << QByteArray("Class:\tclassx\tclass")
                                         << QStringList { "IDENT Class:", "TAB", "IDENT classx", "TAB", "IDENT class" }
                                         << 1;
    // A keyword counts only where a token starts, not in the tail of a longer word.
    QTest::newRow("keyword inside a word") << QByteArray("subclass:") << QStringList { "IDENT subclass:" } << 1;
    // A key that is not a keyword comes back as an identifier with the colon still in its text.
    QTest::newRow("unknown key") << QByteArray("kind:f") << QStringList { "IDENT kind:", "IDENT f" } << 1;
    // After the colon of typeref: the rules start anew, so struct: is a keyword even in the place
    // of a value.
    QTest::newRow("value starting with a keyword")
        << QByteArray("typeref:struct:foo") << QStringList { "IDENT typeref:", "CLASS", "IDENT foo" } << 1;
    QTest::newRow("empty value") << QByteArray("file:\n") << QStringList { "FILE", "EOL" } << 2;

    // Identifiers.
    QTest::newRow("drive prefix") << QByteArray("a:b\tC:/src/a.c") << QStringList { "IDENT a:b", "TAB", "IDENT C:/src/a.c" }
                                  << 1;
    // With one letter before the colon, a:b is a single word, as a path with a drive letter needs.
    // With two letters the colon closes the word and stays in its text.
    QTest::newRow("colon ends a word") << QByteArray("ab:c") << QStringList { "IDENT ab:", "IDENT c" } << 1;
    // The one-letter prefix does not reach over the colon to a digit, so the digit starts a
    // number.
    QTest::newRow("colon before a digit") << QByteArray("a:1") << QStringList { "IDENT a:", "NUMBER 1" } << 1;
    // Colons are taken in pairs inside a word. Of three, one pair is inside and the odd one closes
    // the word, which gives a::: and then b; the four of the next row are two pairs and close
    // nothing.
    QTest::newRow("three colons") << QByteArray("a:::b") << QStringList { "IDENT a:::", "IDENT b" } << 1;
    QTest::newRow("four colons") << QByteArray("a::::b") << QStringList { "IDENT a::::b" } << 1;
    // The rules follow one another here: a: is the prefix, the pair stays inside, and the single
    // colon after c ends the word.
    QTest::newRow("colon pair after a drive prefix")
        << QByteArray("a:b::c:d") << QStringList { "IDENT a:b::c:", "IDENT d" } << 1;
    // A colon cannot start a token, not even as a pair, so each is reported on its own.
    QTest::newRow("leading colons") << QByteArray("::f") << QStringList { "UNKNOWN :", "UNKNOWN :", "IDENT f" } << 1;
    QTest::newRow("spaces belong to identifiers")
        << QByteArray("pure virtual\toperator =") << QStringList { "IDENT pure virtual", "TAB", "IDENT operator =" } << 1;
    // The text \w holds one backslash. shown() doubles it, and the C++ literal doubles both again,
    // hence four in the expected string.
    QTest::newRow("other bytes start identifiers")
        << QByteArray("~Stream\t#x\t$y\t<T>\t_z\t\\w\t'q") << QStringList { "IDENT ~Stream", "TAB", "IDENT #x", "TAB",
                                                                           "IDENT $y", "TAB", "IDENT <T>", "TAB",
                                                                           "IDENT _z", "TAB", "IDENT \\\\w", "TAB",
                                                                           "IDENT 'q" }
        << 1;
    QTest::newRow("high bytes") << QByteArray("\xe9t\xe9\t\x7f") << QStringList { "IDENT \\xe9t\\xe9", "TAB", "IDENT \\x7f" }
                                << 1;
    // The literal is split because a hex escape takes every hex digit that follows: written
    // together, \x1fb would be one escape and the b would be lost.
    QTest::newRow("control bytes inside") << QByteArray("a\x10\x1f" "b") << QStringList { "IDENT a\\x10\\x1fb" } << 1;
    // None of these bytes can start a word, so each is one unknown token. The last one, 0x10, is
    // accepted inside a word in the row above.
    QTest::newRow("control bytes outside")
        << QByteArray("\x01\x08\x0b\x0c\x0e\x0f\x10")
        << QStringList { "UNKNOWN \\x01", "UNKNOWN \\x08", "UNKNOWN \\x0b", "UNKNOWN \\x0c", "UNKNOWN \\x0e",
                         "UNKNOWN \\x0f", "UNKNOWN \\x10" }
        << 1;
    // The length 3 is needed: without it QByteArray would stop at the null byte and the row would
    // test only "a".
    QTest::newRow("null bytes") << QByteArray("a\0b", 3) << QStringList { "IDENT a", "UNKNOWN \\x00", "IDENT b" } << 1;
    QTest::newRow("double quote inside") << QByteArray("a\"b") << QStringList { "IDENT a\"b" } << 1;

    // Quoted strings.
    QTest::newRow("quoted string") << QByteArray("\"+\"\t\"a,b:c\"")
                                   << QStringList { "IDENT \"+\"", "TAB", "IDENT \"a,b:c\"" } << 1;
    // Between quotes a tab and a line feed are plain text. Only the line feed after the closing
    // quote is an EOL, so the line is 2 and not 3.
    QTest::newRow("quoted string over a tab and a line break")
        << QByteArray("\"a\tb\nc\"\n") << QStringList { "IDENT \"a\\tb\\nc\"", "EOL" } << 2;
    QTest::newRow("empty quoted string") << QByteArray("\"\"") << QStringList { "IDENT \"\"" } << 1;
    // Without a closing quote only the quote itself is given up as unknown. Scanning goes on with
    // the next byte, so the rest of the input is not swallowed.
    QTest::newRow("unclosed quote") << QByteArray("\"abc\n") << QStringList { "UNKNOWN \"", "IDENT abc", "EOL" } << 2;

    // Numbers.
    QTest::newRow("number") << QByteArray("12\t1234567890") << QStringList { "NUMBER 12", "TAB", "NUMBER 1234567890" } << 1;
    // The longest match decides: 64bit is longer as a word than 64 as a number. A space continues
    // a word, so "7 x" is one as well.
    QTest::newRow("number and identifier") << QByteArray("64bit\t12.5\t1a:b\t7 x")
                                           << QStringList { "IDENT 64bit", "TAB", "IDENT 12.5", "TAB", "IDENT 1a:b",
                                                            "TAB", "IDENT 7 x" }
                                           << 1;
    // A number starts with 1 to 9. Each leading zero is therefore an unknown token, and 007 ends
    // in the number 7.
    QTest::newRow("leading zeros") << QByteArray("007") << QStringList { "UNKNOWN 0", "UNKNOWN 0", "NUMBER 7" } << 1;
    QTest::newRow("zero") << QByteArray("0\n") << QStringList { "UNKNOWN 0", "EOL" } << 2;
    // A colon straight after digits joins neither a number nor a word, unlike the one in 1a:b,
    // where a letter stands between.
    QTest::newRow("number and colon") << QByteArray("12:") << QStringList { "NUMBER 12", "UNKNOWN :" } << 1;
    QTest::newRow("number and digits of an identifier") << QByteArray("12ab34")
                                                        << QStringList { "IDENT 12ab34" } << 1;

    // Whole lines as tags.pl writes them.
    QTest::newRow("short tag line") << QByteArray("main\tsrc/main.c\t4\n")
                                    << QStringList { "IDENT main", "TAB", "IDENT src/main.c", "TAB", "NUMBER 4", "EOL" }
                                    << 2;
    QTest::newRow("Ada line") << QByteArray("Deep\tp-q.ads\t21;\"\tprocedure_decl\touter:P.Q.Inner\n")
                              << QStringList { "IDENT Deep", "TAB", "IDENT p-q.ads", "TAB", "NUMBER 21", "EXTSEP",
                                               "TAB", "IDENT procedure_decl", "TAB", "OUTER", "IDENT P.Q.Inner", "EOL" }
                              << 2;
    // Each extension field is a keyword followed by its value, and the empty parameter list () is
    // an ordinary identifier.
    QTest::newRow("Java line") << QByteArray("n\tp/q/C.java\t10;\"\tmethod\tclass:C.Inner\taccess:default\t"
                                             "implementation:abstract\tsignature:()\n")
                               << QStringList { "IDENT n", "TAB", "IDENT p/q/C.java", "TAB", "NUMBER 10", "EXTSEP",
                                                "TAB", "IDENT method", "TAB", "CLASS", "IDENT C.Inner", "TAB", "ACCESS",
                                                "IDENT default", "TAB", "IMPLEMENTATION", "IDENT abstract", "TAB", "SIGNATURE", "IDENT ()", "EOL" }
                               << 2;
    // The comma splits the list of bases, while the angle brackets stay inside the name.
    QTest::newRow("inherits list") << QByteArray("inherits:Base<T>,Other")
                                   << QStringList { "INHERITS", "IDENT Base<T>", "COMMA", "IDENT Other" } << 1;
    QTest::newRow("file name with a backslash and a quote")
        << QByteArray("f\twe\\ir'd.c\t4;\"") << QStringList { "IDENT f", "TAB", "IDENT we\\\\ir'd.c", "TAB", "NUMBER 4",
                                                             "EXTSEP" }
        << 1;
}

void TestQZStTagScanner::tokens()
{
    // The names and types fetched here must be those of the columns added in tokens_data().
    QFETCH(QByteArray, input);
    QFETCH(QStringList, expected);
    QFETCH(int, line);

    const Scan bytes = scanBytes(input);
    QCOMPARE(bytes.tokens, expected);
    const TagScannerReference reference;
    // Checked before the reference is used, so that a reference which could not be built is not
    // taken for a wrong token list.
    QVERIFY(reference.valid());
    // The reference is held against the row, not against the scanner's output, so the expected
    // list itself is confirmed by a second implementation.
    QCOMPARE(referenceTokens(reference, input), expected);
    QCOMPARE(bytes.line, line);
    // Reads of one and of three bytes cut every token somewhere: the result must not change.
    for (size_t readSize : { size_t(1), size_t(3) }) {
        // Each read size gets its own scanner and its own temporary file, so both readings start
        // at the first byte.
        const Scan stream = scanStream(input, readSize);
        QCOMPARE(stream.tokens, expected);
        QCOMPARE(stream.line, line);
    }
}

void TestQZStTagScanner::tagsLine()
{
    // The tag line of the format description, with a signature holding one comma.
    const QByteArray line("f\ta.c\t12;\"\tfunction\tsignature:(int a, char *b)\n");
    S scanner;
    scanner.restart(line.constData(), size_t(line.size()));
    // Checks the raw codes, texts and lengths without describe(), so the text of separators and
    // keywords is covered too. The end token is part of the list.
    const int expected[] = { S::TK_IDENT, S::TK_TAB, S::TK_IDENT, S::TK_TAB, S::TK_NUMBER, S::TK_EXTSEP, S::TK_TAB,
                             S::TK_IDENT, S::TK_TAB, S::TK_SIGNATURE, S::TK_IDENT, S::TK_COMMA, S::TK_IDENT, S::TK_EOL,
                             S::TK_END };
    // Entry i belongs to expected[i]. The loop takes its bound from expected alone, so both arrays
    // must keep the same number of entries, now 15. The space after the comma stays with the
    // second parameter.
    const char* const texts[] = { "f", "\t", "a.c", "\t", "12", ";\"", "\t", "function", "\t", "signature:", "(int a",
                                  ",", " char *b)", "\n", "" };
    for (size_t i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
        QCOMPARE(scanner.yylex(), expected[i]);
        QCOMPARE(QByteArray(scanner.yytext()), QByteArray(texts[i]));
        // The comparison above finds the end of the text by its null byte; this one checks that
        // yyleng() agrees.
        QCOMPARE(scanner.yyleng(), int(qstrlen(texts[i])));
    }
}

void TestQZStTagScanner::randomBytesAgainstReference()
{
    // Short strings of the bytes and words where the rules meet, against the rules written as
    // regular expressions.
    const char* const fragments[] = { "a", "Z", ":", "::", ";", "\"", "!", ",", "\t", "\n", "\r", "0", "1", "9", " ",
                                   ".", "\\", "\x01", "\x10", "\x1f", "\x7f", "\xff", "class:", "file:", "C:/",
                                   "signature:", "\n!", "12", "ab", ";\"" };
    const int count = int(sizeof fragments / sizeof fragments[0]);
    // Built once and used for all rounds, since scan() is const and takes each input as an
    // argument.
    const TagScannerReference reference;
    QVERIFY(reference.valid());
    // The fixed seed gives the same inputs on every run, so a failing round can be repeated.
    QRandomGenerator random(2201);
    for (int round = 0; round < 4000; ++round) {
        QByteArray input;
        // From 0 to 11 fragments, so empty inputs occur too. Neighbours can join into a new token,
        // as ; and " do into an extension separator.
        const int n = random.bounded(12);
        for (int i = 0; i < n; ++i)
            input += fragments[random.bounded(count)];
        const Scan bytes = scanBytes(input);
        const QStringList expected = referenceTokens(reference, input);
        // Printed before the comparison because a failing QCOMPARE leaves the function at once.
        // The input is escaped since it may hold control bytes.
        if (bytes.tokens != expected)
            qWarning("input: %s", qPrintable(shown(input.constData(), int(input.size()))));
        QCOMPARE(bytes.tokens, expected);
        // Reads of two bytes can fall between the halves of pairs such as CR LF or a double colon.
        // Only the tokens are compared, as the reference supplies no line number.
        QCOMPARE(scanStream(input, 2).tokens, expected);
    }
}

void TestQZStTagScanner::textAndEnd()
{
    // A token's text ends with a null byte although the input goes on; the byte under the null
    // comes back for the next token.
    S scanner;
    const QByteArray input("abc,def");
    scanner.restart(input.constData(), size_t(input.size()));
    QCOMPARE(scanner.yylex(), int(S::TK_IDENT));
    QCOMPARE(QByteArray(scanner.yytext()), QByteArray("abc"));
    // The null that ended "abc" lay over the comma. This token can only come out right if the
    // comma was put back.
    QCOMPARE(scanner.yylex(), int(S::TK_COMMA));
    QCOMPARE(QByteArray(scanner.yytext()), QByteArray(","));
    QCOMPARE(scanner.yylex(), int(S::TK_IDENT));
    QCOMPARE(QByteArray(scanner.yytext()), QByteArray("def"));
    // The end of input, and nothing after it.
    for (int i = 0; i < 3; ++i) {
        // The end token repeats however often it is asked for, so a caller may call once too
        // often.
        QCOMPARE(scanner.yylex(), int(S::TK_END));
        QCOMPARE(scanner.yyleng(), 0);
        QCOMPARE(QByteArray(scanner.yytext()), QByteArray());
    }

    // A scanner that was never given an input reports the end at once and has no stream.
    S idle;
    QCOMPARE(idle.yylex(), int(S::TK_END));
    QCOMPARE(idle.yyin(), static_cast<FILE*>(nullptr));
}

void TestQZStTagScanner::offsets()
{
    // The offset is the byte reached in the input: the token's end, header lines included.
    const QByteArray input("!_TAG x\nname\tf.c\t7;\"\tfunction\n");
    File f = streamOf(input);
    QVERIFY(f);
    S scanner(f.get());
    // Shorter than the header line, so a count of the bytes read so far would differ from the
    // bytes consumed, which is what offset() must give.
    scanner.setReadSize(5);
    QCOMPARE(scanner.yyin(), f.get());
    QCOMPARE(scanner.offset(), qint64(0));
    QList<qint64> ends;
    while (scanner.yylex() != S::TK_END)
        ends << scanner.offset();
    // The header with its line feed takes 8 bytes. Then name ends at 12, the tab at 13, f.c at 16,
    // the tab at 17, 7 at 18, the separator at 20, the tab at 21, function at 29 and the line feed
    // at 30.
    const QList<qint64> expected { 8, 12, 13, 16, 17, 18, 20, 21, 29, 30 };
    QCOMPARE(ends, expected);
}

void TestQZStTagScanner::unknownTokenReport()
{
    // Declared before the scanner, so the stream outlives its user.
    File report(std::tmpfile());
    QVERIFY(report);
    S scanner;
    scanner.setUnknownTokenStream(report.get());
    // The zero, the CR and the semicolon are unknown here; the letter between them is a word and
    // must leave no trace in the report.
    const QByteArray input("0a\r;");
    scanner.restart(input.constData(), size_t(input.size()));
    // The body is empty because yylex() itself writes the report.
    while (scanner.yylex() != S::TK_END) {
    }
    std::fflush(report.get());
    std::rewind(report.get());
    char text[128] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, report.get());
    // The byte follows the message with no space and is written raw, so the second line holds a
    // real CR before its line feed.
    QCOMPARE(QByteArray(text, int(n)), QByteArray("Unknown token0\nUnknown token\r\nUnknown token;\n"));
}

void TestQZStTagScanner::restartForgetsTheLastReading()
{
    // A reading cut short by a stop leaves bytes in the buffer; the next reading never sees them.
    const QByteArray first("aaa\tbbb\tccc\n");
    const QByteArray second("xyz\n");
    File a = streamOf(first);
    File b = streamOf(second);
    QVERIFY(a && b);
    S scanner(a.get());
    // Two tokens are taken and the reading is then dropped in the middle of the line.
    QCOMPARE(scanner.yylex(), int(S::TK_IDENT));
    QCOMPARE(QByteArray(scanner.yytext()), QByteArray("aaa"));
    QCOMPARE(scanner.yylex(), int(S::TK_TAB));

    scanner.restart(b.get());
    // Neither bbb nor ccc may appear before xyz.
    QCOMPARE(scanAll(scanner).tokens, QStringList({ "IDENT xyz", "EOL" }));

    // After the end of a reading a new one starts afresh, also from bytes.
    scanner.restart(first.constData(), 3);
    // Only 3 bytes were handed over, so the tab that follows them in memory must not turn up as a
    // token.
    QCOMPARE(scanAll(scanner).tokens, QStringList({ "IDENT aaa" }));
}

void TestQZStTagScanner::streamFromItsPosition()
{
    // The scanner reads on from where the stream stands; offsets count from there.
    const QByteArray input("skip\nf\t12\n");
    File f = streamOf(input);
    QVERIFY(f);
    // Moves past "skip" and its line feed, which are 5 bytes.
    std::fseek(f.get(), 5, SEEK_SET);
    S scanner(f.get());
    // Before the first token the offset is already the position of the stream and not zero, so
    // later offsets fit the whole file.
    QCOMPARE(scanner.offset(), qint64(5));
    QCOMPARE(scanAll(scanner).tokens, QStringList({ "IDENT f", "TAB", "NUMBER 12", "EOL" }));
    QCOMPARE(scanner.offset(), qint64(input.size()));
}

void TestQZStTagScanner::lineCounterStart()
{
    const QByteArray input("a\nb\n\"c\nd\"\n");
    S scanner;
    // The third argument is the number given to the first line.
    scanner.restart(input.constData(), size_t(input.size()), 10);
    QCOMPARE(scanner.yyline(), 10);
    QList<int> lines;
    // The line is read after each token, so an EOL already shows the number of the next line: a
    // gives 10 and its line feed 11.
    for (int code = scanner.yylex(); code != S::TK_END; code = scanner.yylex())
        lines << scanner.yyline();
    // The line feed inside the quoted string does not count.
    QCOMPARE(lines, QList<int>({ 10, 11, 11, 12, 12, 13 }));
    // The counter can also be set by hand, here after the end of input, with no restart.
    scanner.setYyline(1);
    QCOMPARE(scanner.yyline(), 1);
}

void TestQZStTagScanner::tagsScriptOutput_data()
{
    // A fixture names a directory to copy into the project, and file is then relative to it. An
    // empty fixture means that file is the absolute path of an installed header.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("includes");

    QTest::newRow("C") << "c" << "src/main.c" << "inc";
    QTest::newRow("C++") << "cpp" << "src/stream.cpp" << "include";
    QTest::newRow("Ada") << "ada" << "src/p-q.adb" << "specs";
    QTest::newRow("Ada subunit") << "ada" << "src/p-q-sep.adb" << "specs";
    QTest::newRow("Java") << "java" << "src/p/q/C.java" << QString();
    // Templates, operators and default arguments of a real library header.
    QTest::newRow("libstdc++ vector") << QString() << "/usr/include/c++/12/bits/stl_vector.h" << QString();
    QTest::newRow("libstdc++ string") << QString() << "/usr/include/c++/12/bits/basic_string.h" << QString();
}

void TestQZStTagScanner::tagsScriptOutput()
{
    // What tags.pl writes, the scanner reads as one tag line per line: name, file and line
    // number as the line holds them, and no token running on into the next line.
    QFETCH(QString, fixture);
    QFETCH(QString, file);
    QFETCH(QString, includes);
    // Either program name will do. With neither installed the row is skipped, not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("ctags-universal")).isEmpty()
        && QStandardPaths::findExecutable(QStringLiteral("ctags")).isEmpty())
        QSKIP("universal-ctags is not installed");
    if (QDir::isAbsolutePath(file) && !QFileInfo::exists(file))
        QSKIP("the header is not installed");

    // Each row works in a directory of its own, which is removed with the object, so a tags file
    // from an earlier row cannot be read by mistake.
    QTemporaryDir project;
    QVERIFY(project.isValid());
    if (!fixture.isEmpty()) {
        const QString from = QStringLiteral(GRAVIK_SOURCE_DIR "/tests/installation/fixtures/tags/") + fixture;
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            // The path below the fixture is kept, so that src/main.c is found under the same name
            // in the project.
            const QString target = project.filePath(QDir(from).relativeFilePath(source));
            // QFile::copy() does not create directories, so the parent has to exist first.
            QVERIFY(QDir().mkpath(QFileInfo(target).path()));
            QVERIFY(QFile::copy(source, target));
        }
    }
    QFile env(project.filePath(QStringLiteral("environment_tags.pl")));
    QVERIFY(env.open(QIODevice::WriteOnly));
    // The settings are Perl code. Single quotes keep $ and @ in a path from being expanded, and
    // the closing 1; gives the file the true value that Perl's require asks for.
    env.write("$PROJECT_PATH='" + QFile::encodeName(project.path()) + "';\n$FILENAME='" + QFile::encodeName(file)
              + "';\n@INCLUDE_DIR_LIST=('" + includes.toUtf8() + "');\n1;\n");
    // Closing writes out the buffered text before the script reads the file.
    env.close();

    QProcess perl;
    perl.setWorkingDirectory(project.path());
    perl.start(QStringLiteral("perl"), { QStringLiteral(GRAVIK_INSTALLATION_DIR "/scripts/tags.pl"), env.fileName(),
                                         QStringLiteral("file") });
    // Also false if perl could not be started at all.
    QVERIFY(perl.waitForFinished(60000));
    // The exit code means something only after a normal exit, so both are tested; the script's
    // error output becomes the failure text.
    QVERIFY2(perl.exitStatus() == QProcess::NormalExit && perl.exitCode() == 0, perl.readAllStandardError().constData());

    QFile tags(project.filePath(QStringLiteral("tags")));
    QVERIFY(tags.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = tags.readAll().split('\n');
    QVERIFY(lines.size() > 3);
    // A file ending in a line feed splits into its lines and one empty piece. The loop below
    // leaves out that last piece, so it must really be empty.
    QVERIFY(lines.last().isEmpty());

    File in(std::fopen(QFile::encodeName(tags.fileName()).constData(), "r"));
    QVERIFY(in);
    S scanner(in.get());
    scanner.setUnknownTokenStream(nullptr);
    int tagLines = 0;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        // Checked before each line is read: had a token run over a line end, the counter would no
        // longer match the index.
        QCOMPARE(scanner.yyline(), i + 1);
        int code = scanner.yylex();
        if (line.startsWith('!')) {
            QCOMPARE(code, int(S::TK_EOL));
            continue;
        }
        const QList<QByteArray> columns = line.split('\t');
        // A name made of digits alone comes back as a number, so both kinds are accepted.
        QVERIFY2(code == S::TK_IDENT || code == S::TK_NUMBER, line.constData());
        QCOMPARE(QByteArray(scanner.yytext()), columns.at(0));
        QCOMPARE(scanner.yylex(), int(S::TK_TAB));
        QCOMPARE(scanner.yylex(), int(S::TK_IDENT));
        QCOMPARE(QByteArray(scanner.yytext()), columns.at(1));
        QCOMPARE(scanner.yylex(), int(S::TK_TAB));
        QCOMPARE(scanner.yylex(), int(S::TK_NUMBER));
        // The third column holds the number and the separator together, such as 12;", while the
        // scanner gives them as two tokens. Adding the separator's text makes the two comparable.
        QCOMPARE(QByteArray(scanner.yytext()) + ";\"", columns.at(2));
        QCOMPARE(scanner.yylex(), int(S::TK_EXTSEP));
        QCOMPARE(scanner.yylex(), int(S::TK_TAB));
        QCOMPARE(scanner.yylex(), int(S::TK_IDENT));
        QCOMPARE(QByteArray(scanner.yytext()), columns.at(3));
        int tabs = 0;
        while ((code = scanner.yylex()) != S::TK_EOL) {
            // The test for TK_END also ends the loop on a last line with no line feed, since
            // yylex() would go on returning the end for ever.
            QVERIFY2(code != S::TK_END && code != S::TK_UNKNOWN, line.constData());
            tabs += code == S::TK_TAB;
        }
        // Name, file, line and kind are the first four columns. Each further one is preceded by
        // one tab, so a line of 8 columns must give 4 tabs here.
        QCOMPARE(tabs, int(columns.size()) - 4);
        ++tagLines;
    }
    QCOMPARE(scanner.yylex(), int(S::TK_END));
    // Header lines are not counted, so output made of headers alone cannot pass.
    QVERIFY(tagLines > 3);
}

// No application object is created. The Perl process is awaited with a blocking call, so no event
// loop is needed here.
QTEST_APPLESS_MAIN(TestQZStTagScanner)
#include "tst_qzsttagscanner.moc"
