// The resource-file reader: scanner rules, grammar, positions, messages and limits.

#include "qzres.h"
#include "token.h"

#include <QtTest>

#include <sstream>

namespace {

struct Message
{
    QByteArray file;
    int line;
    int column;
    QString text;
};

QList<Message> messages;

// Copies the file name into the record, so it stays valid whatever becomes of the caller's
// pointer.
void recordError(const char* file, int line, int column, const QString& text)
{
    messages.append({QByteArray(file), line, column, text});
}

// Parses text from memory through the FILE* overload. The stream is opened for reading only, so
// the const_cast does not lead to a write, and it is closed here once the read is done. Messages
// carry the name mem.res, which errors() and positions() compare against. The caller deletes the
// result.
QZRes* readText(const QByteArray& text, bool separator = false)
{
    FILE* f = fmemopen(const_cast<char*>(text.constData()), size_t(text.size()), "r");
    QZRes* r = QZRes::read(f, "mem.res", separator);
    std::fclose(f);
    return r;
}

std::string written(QZRes* first)
{
    std::ostringstream os;
    QZRes::writeChain(os, first);
    return os.str();
}

QString describe(QZRes* n);

// A null chain gives an empty string, so a text that yields no tree is expected as "" in the data
// tables.
QString describeChain(QZRes* first)
{
    QStringList parts;
    for (QZRes* n = first; n; n = n->next())
        parts << describe(n);
    return parts.join(QLatin1Char(' '));
}

// A compact picture of a tree: Type:tag=value, containers with their items in brackets.
QString describe(QZRes* n)
{
    QString s = QString::fromLatin1(QZRes::typeString(n->type()));
    // List items have no tag, so they appear as Int=1 while a named entry appears as Int:a=1.
    if (n->tag())
        s += QLatin1Char(':') + QString::fromLatin1(n->tag());
    switch (n->type()) {
    case QZRes::Int: s += QLatin1Char('=') + QString::number(n->toResInt()->value()); break;
    // QString::number keeps six significant digits by default, so 2E+3 shows as 2000 and 1.5e-7 as
    // 1.5e-07.
    case QZRes::Float: s += QLatin1Char('=') + QString::number(double(n->toResFloat()->value())); break;
    case QZRes::Char: s += QLatin1Char('=') + QString(n->toResChar()->value()); break;
    case QZRes::String: s += QLatin1Char('=') + n->toResString()->value(); break;
    case QZRes::Identifier: s += QLatin1Char('=') + QString::fromLatin1(n->toResIdentifier()->value()); break;
    case QZRes::Boolean: s += QLatin1Char('=') + QString::fromLatin1(QZResBoolean::booleanString(n->toResBoolean()->value())); break;
    case QZRes::RGB: {
        QZResRGB* c = n->toResRGB();
        s += QStringLiteral("=%1,%2,%3").arg(c->red()).arg(c->green()).arg(c->blue());
        break;
    }
    case QZRes::Group:
    case QZRes::List: s += QLatin1Char('[') + describeChain(static_cast<QZResMultiple*>(n)->child()) + QLatin1Char(']'); break;
    default: break;
    }
    return s;
}

// Each message becomes line:column:text. Trimming drops a line feed at the end of a message, as in
// the rgb range texts, where rgbRange() checks it separately.
QStringList messageTexts()
{
    QStringList out;
    for (const Message& m : messages)
        out << QStringLiteral("%1:%2:%3").arg(m.line).arg(m.column).arg(m.text.trimmed());
    return out;
}

} // namespace

class TestResReader : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and each data row, so messages of one row
    // cannot reach the next.
    void init()
    {
        messages.clear();
        QZRes::setErrorHandler(recordError);
    }
    void cleanup() { QZRes::setErrorHandler(nullptr); }

    void trees_data();
    void trees();
    void errors_data();
    void errors();
    void separatorMode_data();
    void separatorMode();
    void positions();
    void onlyFirstSyntaxError();
    void nestingLimit_data();
    void nestingLimit();
    void rgbRange();
    void translatable();
    void fileErrors();
    void writeReadRoundTrip();
    void tokens();
};

void TestResReader::trees_data()
{
    // Qt Test turns a plain literal into a QString, which suits the tree column; the text column
    // holds bytes, so its values are wrapped in QByteArray.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("tree");

    QTest::newRow("int and group")
        << QByteArray("a = 1;\nb = { c = 'x'; d = ( 1, 2.5, \"s\" ); }\n")
        << "Int:a=1 Group:b[Char:c=x List:d[Int=1 Float=2.5 String=s]]";
    QTest::newRow("group without equals, with semicolon") << QByteArray("g { x = 1; };\nh = { }\n")
        << "Group:g[Int:x=1] Group:h[]";
    QTest::newRow("lone minus") << QByteArray("v = -;") << "Int:v=0";
    QTest::newRow("lone plus") << QByteArray("v = +;") << "Int:v=0";
    QTest::newRow("lone dot") << QByteArray("v = .;") << "Float:v=0";
    QTest::newRow("signed float") << QByteArray("v = -.5;") << "Float:v=-0.5";
    // A point or an exponent alone makes a number a Float: 4e2 is 400 as Float, while 12 stays
    // Int.
    QTest::newRow("exponent") << QByteArray("v = ( 1.5e-7, 2E+3, 4e2, 12 );") << "List:v[Float=1.5e-07 Float=2000 Float=400 Int=12]";
    // The digits are hexadecimal and leading zeros change nothing: 41 is 65, the letter A, and 4a
    // is 74, the letter J.
    QTest::newRow("hex chars") << QByteArray("a = '&#41;'; b = '&#0041;'; c = '&#4a;';") << "Char:a=A Char:b=A Char:c=J";
    QTest::newRow("quote and ampersand chars") << QByteArray("a = '''; b = '&';") << "Char:a=' Char:b=&";
    QTest::newRow("keywords as names") << QByteArray("true = false; rgb = 1; QT_TR_NOOP = x;")
        << "Boolean:true=false Int:rgb=1 Identifier:QT_TR_NOOP=x";
    QTest::newRow("keyword prefixes are identifiers") << QByteArray("v = ( rgbx, trueValue, QT_TR_NOOPS );")
        << "List:v[Identifier=rgbx Identifier=trueValue Identifier=QT_TR_NOOPS]";
    QTest::newRow("leading comma") << QByteArray("l = ( , 1 );") << "List:l[Int=1]";
    QTest::newRow("comments only") << QByteArray("// one\n# two\n\n   \n") << "";
    QTest::newRow("empty string") << QByteArray("s = \"\";") << "String:s=";
    // Escape 22 is the double quote in hexadecimal; written this way it does not end the string.
    // 0A gives a line feed.
    QTest::newRow("escaped string") << QByteArray("s = \"a&#22;b&#0A;\";") << "String:s=a\"b\n";
    QTest::newRow("utf-8 string") << QByteArray("s = \"caf\xC3\xA9\";") << QString::fromUtf8("String:s=caf\xC3\xA9");
    QTest::newRow("multi-line string") << QByteArray("s = \"a\nb\";") << "String:s=a\nb";
    QTest::newRow("crlf") << QByteArray("a = 1;\r\nb = 2;\r\n") << "Int:a=1 Int:b=2";
    QTest::newRow("nested lists") << QByteArray("l = ( ( 1, 2 ), ( ), x );") << "List:l[List[Int=1 Int=2] List[] Identifier=x]";
    // 2147483647 is the largest 32-bit signed value; the number is clamped without a message, as
    // trees() accepts none.
    QTest::newRow("int overflow saturates") << QByteArray("i = 99999999999;") << "Int:i=2147483647";
}

void TestResReader::trees()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, tree);
    QZRes* root = readText(text);
    QCOMPARE(describeChain(root), tree);
    QCOMPARE(QZRes::errorCount(), 0);
    QVERIFY(messages.isEmpty());
    delete root;
}

void TestResReader::errors_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("hasTree");
    QTest::addColumn<QStringList>("expected");

    // The scanner takes 1.2 at columns 5 to 7 and then .3 as a second number, so the grammar fails
    // at column 8.
    QTest::newRow("two floats in a row") << QByteArray("v = 1.2.3;") << false
                                         << QStringList{"1:8:syntax error"};
    // The bad character is reported and skipped, so the parser sees x = ; and fails at the
    // semicolon, column 6.
    QTest::newRow("dollar") << QByteArray("x = $;") << false
                            << QStringList{"1:5:unexpected input character", "1:6:syntax error"};
    QTest::newRow("broken char escape") << QByteArray("a = 1;\nc = '&#4';\nd = 2;") << false
        << QStringList{"2:5:unexpected input character", "2:6:unexpected input character", "3:3:syntax error"};
    // Dropping the slash leaves a valid text, so the tree survives although an error is counted; a
    // non-null result alone does not prove an error-free read.
    QTest::newRow("lone slash") << QByteArray("a = 1; / b = 2;") << true
                                << QStringList{"1:8:unexpected input character"};
    // Without a closing quote only the opening quote is rejected, and the rest reads as b = abc;
    // with an identifier value.
    QTest::newRow("unterminated string") << QByteArray("a = 1;\nb = \"abc;\n") << true
        << QStringList{"2:5:unexpected input character"};
    QTest::newRow("missing semicolon") << QByteArray("a = 1\nb = 2;") << false << QStringList{"2:1:syntax error"};
    QTest::newRow("group in list") << QByteArray("l = ( { } );") << false << QStringList{"1:7:syntax error"};
    QTest::newRow("trailing comma") << QByteArray("l = ( 1, );") << false << QStringList{"1:10:syntax error"};
    // At the end of the text the error takes the position of the last token, the semicolon in
    // column 12.
    QTest::newRow("unbalanced brace") << QByteArray("g = { a = 1;") << false << QStringList{"1:12:syntax error"};
    QTest::newRow("stray close") << QByteArray("a = 1; }") << false << QStringList{"1:8:syntax error"};
}

void TestResReader::errors()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, hasTree);
    QFETCH(QStringList, expected);
    QZRes* root = readText(text);
    QCOMPARE(root != nullptr, hasTree);
    QCOMPARE(messageTexts(), expected);
    QCOMPARE(QZRes::errorCount(), expected.size());
    for (const Message& m : messages)
        QCOMPARE(m.file, QByteArray("mem.res"));
    delete root;
}

void TestResReader::separatorMode_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<int>("errors");

    QTest::newRow("entry per line") << QByteArray("NAME = abc\nN = 2\n") << "Identifier:NAME=abc Int:N=2" << 0;
    // Here the line end closes an entry, so the semicolon that the other mode needs counts as an
    // error and no tree results.
    QTest::newRow("extra semicolon") << QByteArray("NAME = abc;\n") << "" << 1;
    QTest::newRow("last line without line end") << QByteArray("A = 1\nNAME = abc") << "Int:A=1 Identifier:NAME=abc" << 0;
    QTest::newRow("group opened without equals") << QByteArray("G {\n  K = v\n}\n") << "Group:G[Identifier:K=v]" << 0;
    QTest::newRow("group opened with equals") << QByteArray("G = {\n  K = v\n}\n") << "" << 1;
    QTest::newRow("line break in string") << QByteArray("S = \"a\nb\"\nT = 1\n") << "String:S=a\nb Int:T=1" << 0;
    QTest::newRow("crlf") << QByteArray("A = 1\r\nB = x\r\n") << "Int:A=1 Identifier:B=x" << 0;
}

void TestResReader::separatorMode()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, tree);
    QFETCH(int, errors);
    QZRes* root = readText(text, true);
    QCOMPARE(describeChain(root), tree);
    QCOMPARE(QZRes::errorCount(), errors);
    QVERIFY(QZRes::isCRSeparator());
    delete root;
    // The mode is a property of each read.
    root = readText("A = 1\n", false);
    // Outside separator mode a line end closes nothing, so the entry lacks its semicolon and the
    // read fails.
    QVERIFY(!root);
    QVERIFY(!QZRes::isCRSeparator());
}

void TestResReader::positions()
{
    // Lines inside string literals are counted and the column restarts after them.
    QZRes* root = readText("a = \"one\ntwo\nthree\";  b = 1;\n  c = $;\n");
    QVERIFY(!root);
    QCOMPARE(messageTexts(), (QStringList{"4:7:unexpected input character", "4:8:syntax error"}));

    messages.clear();
    root = readText("a = \"x\ny\"; b = 2;\n\tc = 3;\n");
    QVERIFY(root);
    QZRes* b = root->search("b");
    QZRes* c = root->search("c");
    QCOMPARE(b->line(), 2);
    QCOMPARE(b->column(), 5);
    QCOMPARE(c->line(), 3);
    // The tab before c counts as one column.
    QCOMPARE(c->column(), 2);
    QCOMPARE(QByteArray(c->srcFileName()), QByteArray("mem.res"));
    delete root;
}

void TestResReader::onlyFirstSyntaxError()
{
    // After the first syntax error tokens are discarded; lexical errors still count.
    QZRes* root = readText("a = = 1;\nb = ;\nc = $;\n");
    QVERIFY(!root);
    QCOMPARE(messageTexts(), (QStringList{"1:5:syntax error", "3:5:unexpected input character"}));
    QCOMPARE(QZRes::errorCount(), 2);
    // The next read starts afresh.
    messages.clear();
    root = readText("ok = 1;");
    QVERIFY(root);
    QCOMPARE(QZRes::errorCount(), 0);
    delete root;
}

void TestResReader::nestingLimit_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("overflow");
    // groups(2) gives g = { g = { x = 1; } }, with no semicolon needed after a closing brace.
    auto groups = [](int n) {
        QByteArray t;
        for (int i = 0; i < n; ++i)
            t += "g = { ";
        t += "x = 1; ";
        for (int i = 0; i < n; ++i)
            t += "} ";
        return t;
    };
    auto lists = [](int n) { return "l = " + QByteArray(n, '(') + QByteArray(n, ')') + ";"; };
    QTest::newRow("50 groups") << groups(50) << false;
    QTest::newRow("100 lists") << lists(100) << false;
    QTest::newRow("10000 groups") << groups(10000) << true;
    QTest::newRow("1000000 lists") << lists(1000000) << true;
    // No closing parenthesis ever comes, so the overflow must be met while the lists are still
    // being opened.
    QTest::newRow("unclosed lists") << QByteArray("l = ") + QByteArray(1000000, '(') << true;
}

void TestResReader::nestingLimit()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, overflow);
    QZRes* root = readText(text);
    if (overflow) {
        QVERIFY(!root);
        QVERIFY(messageTexts().size() >= 1);
        QVERIFY(messageTexts().last().endsWith(QLatin1String("yacc stack overflow")));
    } else {
        QVERIFY(root);
        QCOMPARE(QZRes::errorCount(), 0);
    }
    delete root;
}

void TestResReader::rgbRange()
{
    QZRes* root = readText("c = rgb( 300, 12, -1 );");
    QVERIFY(root);
    // Out-of-range components are clamped, 300 to 255 and -1 to 0, and the tree is kept; both
    // messages point at the component itself.
    QCOMPARE(describeChain(root), QStringLiteral("RGB:c=255,12,0"));
    QCOMPARE(messageTexts(), (QStringList{"1:10:rgb R value not in [0..255]", "1:19:rgb B value not in [0..255]"}));
    QCOMPARE(messages.first().text, QStringLiteral("rgb R value not in [0..255]\n"));
    delete root;
}

void TestResReader::translatable()
{
    QZRes* root = readText("a = QT_TR_NOOP( \"Save\" );\nb = QT_TRANSLATE_NOOP( \"ctx\", \"Open &#22;\", \"menu\" );\n");
    QVERIFY(root);
    QZResString* a = root->toResString();
    QCOMPARE(a->context(), QStringLiteral("Resources"));
    QCOMPARE(a->source(), QStringLiteral("Save"));
    // Null, not merely empty: QT_TR_NOOP has no comment argument, and the text written below has
    // no third argument either.
    QVERIFY(a->comment().isNull());
    QCOMPARE(a->value(), QStringLiteral("Save"));
    QZResString* b = root->next()->toResString();
    QCOMPARE(b->context(), QStringLiteral("ctx"));
    QCOMPARE(b->source(), QStringLiteral("Open &#22;")); // no unescaping
    QCOMPARE(b->comment(), QStringLiteral("menu"));
    // Written back, QT_TR_NOOP becomes QT_TRANSLATE_NOOP with its context.
    std::ostringstream os;
    a->write(os, "");
    QCOMPARE(os.str(), std::string("a = QT_TRANSLATE_NOOP( \"Resources\", \"Save\" );\n"));
    delete root;
}

void TestResReader::fileErrors()
{
    QTemporaryDir dir;
    const QByteArray missing = QFile::encodeName(dir.filePath(QStringLiteral("missing.res")));
    QVERIFY(!QZRes::read(missing.constData(), false));
    QCOMPARE(QZRes::errorCount(), 1);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().file, missing);
    QVERIFY(messages.first().text.contains(QLatin1String("No such file")));

    // The count is reset at every read, whatever happened before.
    const QByteArray good = QFile::encodeName(dir.filePath(QStringLiteral("good.res")));
    QFile f(QString::fromLocal8Bit(good));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("");
    f.close();
    // An empty file also returns null, so only errorCount() tells it from a failed read.
    QVERIFY(!QZRes::read(good.constData(), false));
    QCOMPARE(QZRes::errorCount(), 0);

    // A directory opens but cannot be read: an error, not an empty file.
    messages.clear();
    QVERIFY(!QZRes::read(QFile::encodeName(dir.path()).constData(), false));
    QCOMPARE(QZRes::errorCount(), 1);
    QVERIFY(messages.first().text.contains(QLatin1String("directory")));
}

void TestResReader::writeReadRoundTrip()
{
    // The text must match the writer's own layout byte for byte, down to the two-space indents and
    // the nested ( 3) without a space before its closing parenthesis; input in another accepted
    // layout would parse but fail the comparison.
    const QByteArray text = "top = {\n  b = true;\n  i = -42;\n  f = 0.1;\n  c = '&#E9;';\n"
                            "  s = \"x&#26;y\";\n  id = some_name;\n  col = rgb( 1, 2, 3 );\n"
                            "  l = ( 1, \"two\", ( 3), three);\n  inner = {\n    e = ( );\n  }\n}\nafter = 1;\n";
    QZRes* root = readText(text);
    QVERIFY(root);
    QCOMPARE(QByteArray::fromStdString(written(root)), text);
    delete root;
}

void TestResReader::tokens()
{
    Token t(257, 3, 4, "abcdef", 3);
    QCOMPARE(QByteArray(t.text()), QByteArray("abc"));
    QCOMPARE(t.length(), 3);
    std::ostringstream os;
    os << t;
    QCOMPARE(os.str(), std::string("Token( 257, 3, 4, \"abc\", 3)"));
    Token n(40, 1, 2, nullptr, -1);
    std::ostringstream os2;
    os2 << n;
    QCOMPARE(os2.str(), std::string("Token( 40, 1, 2, <no-text> )"));
    n.setValue(new Token::Int(5));
    QVERIFY(n.typeInt() && n.typeInt()->value == 5);
    // The accessor of the stored kind returns the value and these return null, so a caller can
    // test the kind with them.
    QVERIFY(!n.typeString() && !n.typeFloat() && !n.typeChar() && !n.typeVoid());
    // With true, a backslash is removed and the character after it kept: the characters a\\b\c
    // become a\bc. With false the backslashes stay.
    Token::String s("a\\\\b\\c", -1, true);
    QCOMPARE(QByteArray(s.text), QByteArray("a\\bc"));
    Token::String raw("a\\b", -1, false);
    QCOMPARE(QByteArray(raw.text), QByteArray("a\\b"));
    Token::String none(nullptr, 4, false);
    QVERIFY(!none.text);
}

QTEST_GUILESS_MAIN(TestResReader)
#include "tst_resreader.moc"
