// The resource value tree: construction, path search, downcasts, list helpers and the writer.

#include "qzres.h"

#include <QtTest>

#include <cfloat>
#include <cstring>
#include <sstream>

namespace {

// Collects the writer's output in memory, so that the tests can compare it exactly, spaces and
// line ends included.
std::string written(QZRes* first)
{
    std::ostringstream os;
    QZRes::writeChain(os, first);
    return os.str();
}

// Parses a text held in memory by way of a FILE stream. The stream is opened for reading only, so
// the buffer is not changed despite the cast. It is closed before the return; the caller owns the
// tree and deletes it.
QZRes* readText(const QByteArray& text, bool separator = false)
{
    FILE* f = fmemopen(const_cast<char*>(text.constData()), size_t(text.size()), "r");
    QZRes* r = QZRes::read(f, "mem.res", separator);
    std::fclose(f);
    return r;
}

} // namespace

// The trees come either from constructors or from readText(). Deleting the first node of a chain
// also frees its siblings and children, so the tests delete the root only.
class TestQZRes : public QObject
{
    Q_OBJECT
private slots:
    void writerExample();
    void search_data();
    void search();
    void searchComponents();
    void searchNeverEntersLists();
    void downcastsAndTypes();
    void emptyList();
    void stringEscapesRoundTrip();
    void charWriting_data();
    void charWriting();
    void translatableWriteRead();
    void floatsReadBack_data();
    void floatsReadBack();
    void fileRecordsShared();
    void longChainsAndDeepTrees();
    void encodeDecode();
};

// Fixes the exact layout: two spaces of indent for each entry, and a list with a space after the
// opening bracket but none before the closing one. The count is 2 because it covers the direct
// entries, text and sizes, and not the three numbers.
void TestQZRes::writerExample()
{
    // List elements have no tag, hence the null.
    QZRes* sizes = new QZResInt(nullptr, 10);
    sizes->append(new QZResInt(nullptr, 12));
    sizes->append(new QZResInt(nullptr, 14));
    QZRes* text = new QZResRGB("text", 0, 0, 255);
    text->setNext(new QZResList("sizes", sizes));
    QZResGroup colors("colors", text);
    QCOMPARE(colors.count(), 2);
    QCOMPARE(written(&colors),
             std::string("colors = {\n  text = rgb( 0, 0, 255 );\n  sizes = ( 10, 12, 14);\n}\n"));
}

void TestQZRes::search_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("expected"); // value of the Int found, -1 for null

    // The index counts siblings of the same name from 0, so b[1] is the second b, whose c is 2.
    QTest::newRow("second b") << "a.b[1].c" << 2;
    QTest::newRow("first b") << "a.b.c" << 1;
    QTest::newRow("index 0 is plain") << "a.b[0].c" << 1;
    QTest::newRow("third b missing") << "a.b[2].c" << -1;
    QTest::newRow("negative index") << "a.b[-1].c" << -1;
    QTest::newRow("non-number index is 0") << "a.b[x].c" << 1;
    QTest::newRow("bracket first") << "[1]" << -1;
    QTest::newRow("empty path") << "" << -1;
    QTest::newRow("empty component") << "a..c" << -1;
    // A bracket that is not closed is no index; the whole component is compared as a name.
    QTest::newRow("literal a[") << "a[" << 7;
    QTest::newRow("missing") << "nothing" << -1;
    QTest::newRow("scalar in the middle") << "n.x" << -1;
    QTest::newRow("top-level second chain entry") << "n" << 9;
}

// Returns the first node of a chain of three, a, a[ and n; the caller deletes it. The tag b occurs
// twice on purpose, to give the index something to choose from.
static QZRes* searchFixture()
{
    // a = { b = { c = 1; } b = { c = 2; } }  a[ = 7;  n = 9;
    QZRes* b1 = new QZResGroup("b", new QZResInt("c", 1));
    b1->setNext(new QZResGroup("b", new QZResInt("c", 2)));
    QZRes* root = new QZResGroup("a", b1);
    root->append(new QZResInt("a[", 7));
    root->append(new QZResInt("n", 9));
    return root;
}

void TestQZRes::search()
{
    QFETCH(QString, path);
    QFETCH(int, expected);
    QZRes* root = searchFixture();
    const QByteArray p = path.toLatin1();
    QZRes* found = root->search(p.constData());
    // A negative number stands for "not found", so the fixture must not hold negative values.
    if (expected < 0) {
        QVERIFY(!found);
    } else {
        QVERIFY(found);
        QVERIFY(found->toResInt());
        QCOMPARE(found->toResInt()->value(), expected);
    }
    // The cast selects the overload that takes a text; a bare nullptr would also fit the one that
    // takes an array.
    QVERIFY(!root->search(static_cast<const char*>(nullptr)));
    QCOMPARE(root->search("a[0]"), root->search("a"));
    delete root;
}

// The array form takes one component per element, each with its own index if needed, and ends at
// the null pointer. An array with nothing before the null finds nothing.
void TestQZRes::searchComponents()
{
    QZRes* root = searchFixture();
    const char* path[] = {"a", "b[1]", "c", nullptr};
    QZRes* c = root->search(path);
    QVERIFY(c && c->toResInt() && c->toResInt()->value() == 2);
    const char* bad[] = {"n", "c", nullptr};
    QVERIFY(!root->search(bad));
    const char* empty[] = {nullptr};
    QVERIFY(!root->search(empty));
    // The separator argument applies to the first component only.
    QZRes* viaSlash = root->search("a/b[1].c", '/');
    QCOMPARE(viaSlash, c);
    delete root;
}

// The list does contain y, but as an element and not as a tagged entry, so no path leads to it.
void TestQZRes::searchNeverEntersLists()
{
    QZRes* root = readText("x = ( y, 2 );\n");
    QVERIFY(root);
    QVERIFY(root->search("x"));
    QVERIFY(!root->search("x.y"));
    delete root;
}

// Each toRes function returns the object itself if the type fits and null if not, so the result
// serves as a type test too.
void TestQZRes::downcastsAndTypes()
{
    QZResInt i("i", 3);
    QVERIFY(i.toResInt() == &i);
    QVERIFY(!i.toResFloat() && !i.toResGroup() && !i.toResList() && !i.toResString());
    QVERIFY(i.isTag("i") && !i.isTag("j") && !i.isTag(nullptr));
    QVERIFY(i.isTagType("i", QZRes::Int) && !i.isTagType("i", QZRes::Float));
    QCOMPARE(QByteArray(QZRes::typeString(QZRes::Char)), QByteArray("Char"));
    QCOMPARE(QByteArray(QZRes::typeString(QZRes::Type(10))), QByteArray("<unknown QZRes::Type>"));
    // An empty tag counts as no tag and reads back as null; the identifier below treats an empty
    // value in the same way.
    QZResInt untagged("", 1);
    QVERIFY(!untagged.tag());
    QZResIdentifier id("k", "");
    QVERIFY(!id.value());
    id.setValue("abc");
    QCOMPARE(QByteArray(id.value()), QByteArray("abc"));
    QCOMPARE(QByteArray(QZResBoolean::booleanString(true)), QByteArray("true"));
}

void TestQZRes::emptyList()
{
    QZRes* root = readText("l = ( );\n");
    QVERIFY(root);
    QZResList* l = root->toResList();
    QVERIFY(l);
    QCOMPARE(l->count(), 0);
    QVERIFY(!l->at(0));
    // Holds for every type when there are no elements, so a caller that needs at least one has to
    // check count() as well.
    QVERIFY(l->isListOf(QZRes::Int));
    QVERIFY(l->isNtupleOf(0, QZRes::Int));
    delete root;

    root = readText("l = ( 1, 2, 3 );\n");
    // The earlier list went with its tree, so l is taken afresh from the new root. An n-tuple
    // needs the exact count and the right type; indexes from 0 to 2 are valid and others give
    // null.
    l = root->toResList();
    QVERIFY(l->isNtupleOf(3, QZRes::Int) && !l->isNtupleOf(2, QZRes::Int) && !l->isListOf(QZRes::Float));
    QVERIFY((*l)[2] && (*l)[2]->toResInt()->value() == 3);
    QVERIFY(!l->at(3) && !l->at(-1));
    delete root;
}

// The ampersand has to be escaped like the quote, or a value that contains "&#22;" as plain text
// would come back as a quote. The accented letter is written as its two UTF-8 bytes, C3 and A9,
// each with its own escape.
void TestQZRes::stringEscapesRoundTrip()
{
    const QString value = QString::fromUtf8("say \"hi\" & go\nnow \xC3\xA9");
    QZResString s("s", value);
    const std::string text = written(&s);
    QCOMPARE(text, std::string("s = \"say &#22;hi&#22; &#26; go&#0A;now &#C3;&#A9;\";\n"));
    QZRes* back = readText(QByteArray::fromStdString(text));
    QVERIFY(back && back->toResString());
    QCOMPARE(back->toResString()->value(), value);
    delete back;

    QZResString empty("e", QString());
    QCOMPARE(written(&empty), std::string("e = \"\";\n"));
}

// Unlike a string, a character is escaped as one code: two hex digits up to FF and four above, so
// 0x100 becomes 0100. The quote is written as it is, and the reader has to accept three quotes in
// a row.
void TestQZRes::charWriting_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("A") << 0x41 << "c = 'A';\n";
    QTest::newRow("line feed") << 10 << "c = '&#0A;';\n";
    QTest::newRow("e acute") << 0xE9 << "c = '&#E9;';\n";
    QTest::newRow("euro") << 0x20AC << "c = '&#20AC;';\n";
    QTest::newRow("0x100") << 0x100 << "c = '&#0100;';\n";
    QTest::newRow("quote") << int('\'') << "c = ''';\n";
}

void TestQZRes::charWriting()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QZResChar c("c", QChar(char16_t(code)));
    QCOMPARE(QString::fromStdString(written(&c)), text);
    QZRes* back = readText(text.toLatin1());
    QVERIFY(back && back->toResChar());
    QCOMPARE(int(back->toResChar()->value().unicode()), code);
    delete back;
}

// A null comment is left out of the written text and comes back as null, not as an empty string.
// Here value() gives the source text.
void TestQZRes::translatableWriteRead()
{
    QZResString s("t", QStringLiteral("ctx"), QStringLiteral("src"), QString());
    QCOMPARE(written(&s), std::string("t = QT_TRANSLATE_NOOP( \"ctx\", \"src\" );\n"));
    QZRes* back = readText(QByteArray::fromStdString(written(&s)));
    QVERIFY(back && back->toResString());
    QCOMPARE(back->toResString()->context(), QStringLiteral("ctx"));
    QCOMPARE(back->toResString()->source(), QStringLiteral("src"));
    QVERIFY(back->toResString()->comment().isNull());
    QCOMPARE(back->toResString()->value(), QStringLiteral("src"));
    delete back;

    QZResString c("t", QStringLiteral("ctx"), QStringLiteral("src"), QStringLiteral("note"));
    QCOMPARE(written(&c), std::string("t = QT_TRANSLATE_NOOP( \"ctx\", \"src\", \"note\" );\n"));
}

// Covers the forms that are easily lost in text: exponents, the sign of zero, the limits of the
// type, and values that need every digit.
void TestQZRes::floatsReadBack_data()
{
    QTest::addColumn<float>("value");
    QTest::newRow("1e-07") << 1e-07f;
    QTest::newRow("1234567") << 1234567.0f;
    QTest::newRow("1.23457e+06") << 1.23457e+06f;
    QTest::newRow("0.1") << 0.1f;
    QTest::newRow("integral 3") << 3.0f;
    QTest::newRow("negative zero") << -0.0f;
    QTest::newRow("large negative") << -2.5e30f;
    QTest::newRow("FLT_MIN") << FLT_MIN;
    QTest::newRow("FLT_MAX") << FLT_MAX;
    QTest::newRow("denormal") << 1e-44f;
    QTest::newRow("pi") << 3.14159265f;
}

void TestQZRes::floatsReadBack()
{
    QFETCH(float, value);
    QZResFloat f("f", value);
    const std::string text = written(&f);
    QZRes* back = readText(QByteArray::fromStdString(text));
    QVERIFY2(back, text.c_str());
    // The type is checked too, since a 3.0 written as a plain 3 could be read back as an Int.
    QVERIFY2(back->toResFloat(), text.c_str());
    const float got = back->toResFloat()->value();
    // Compares the bytes because == treats -0.0 and 0.0 as equal.
    QVERIFY2(std::memcmp(&got, &value, sizeof value) == 0, text.c_str());
    QCOMPARE(QZRes::errorCount(), 0);
    delete back;
}

// Values read from the same path share one file record, which counts its users: two reads of two
// values make 4. Deleting the first chain leaves 2, and the name must still be readable through
// the second.
void TestQZRes::fileRecordsShared()
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("a.res")));
    QFile f(QString::fromLocal8Bit(path));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("a = 1;\nb = 2;\n");
    // Closed first, so that the text is on disk when the reader opens the file itself.
    f.close();
    QZRes* one = QZRes::read(path.constData(), false);
    QZRes* two = QZRes::read(path.constData(), false);
    QVERIFY(one && two);
    QCOMPARE(one->file(), two->file());
    QCOMPARE(one->file(), one->next()->file());
    QCOMPARE(one->file()->refCount, 4);
    QCOMPARE(one->line(), 1);
    QCOMPARE(one->next()->line(), 2);
    QCOMPARE(one->column(), 1);
    delete one;
    QCOMPARE(QByteArray(two->srcFileName()), path);
    QCOMPARE(two->file()->refCount, 2);
    delete two;
}

void TestQZRes::longChainsAndDeepTrees()
{
    // A long sibling chain and a deep nesting are both freed without recursion.
    QZRes* first = new QZResInt("x", 0);
    // Keeps the end of the chain at hand, so that each new node is linked in one step.
    QZRes* last = first;
    for (int i = 1; i < 1000000; ++i) {
        QZRes* n = new QZResInt("x", i);
        last->setNext(n);
        last = n;
    }
    QZResList list("l", first);
    QCOMPARE(list.count(), 1000000);

    QZRes* deep = new QZResInt("leaf", 1);
    // Each round wraps the tree so far in one more group. Freed by recursion, 200000 levels would
    // need as many nested calls and could exhaust the stack.
    for (int i = 0; i < 200000; ++i)
        deep = new QZResGroup("g", deep);
    delete deep;
}

// With null as the first argument the result is a new array, which the caller frees with delete[].
// A null text gives null.
void TestQZRes::encodeDecode()
{
    char* e = QZResString::encode(nullptr, "a&b\"c");
    QCOMPARE(QByteArray(e), QByteArray("a&#26;b&#22;c"));
    char* d = QZResString::decode(nullptr, e);
    QCOMPARE(QByteArray(d), QByteArray("a&b\"c"));
    delete[] e;
    delete[] d;
    QVERIFY(!QZResString::encode(nullptr, nullptr));
    QVERIFY(!QZResString::decode(nullptr, nullptr));
    // Lower-case digits; a missing ';' keeps the following character.
    d = QZResString::decode(nullptr, "&#4a&#41x&amp;&#4");
    QCOMPARE(QByteArray(d), QByteArray("JAx&amp;&#4"));
    delete[] d;
}

// Runs without a GUI application, since the resource tree needs no widgets.
QTEST_GUILESS_MAIN(TestQZRes)
#include "tst_qzres.moc"
