// Store-bound property kinds: binding a tree, inheritance through the store, type checks on
// reading and the conversions on writing.

#include "qzpropertymap.h"
#include "qzpropertystore.h"

#include <QtTest>

namespace {

// The parent is a plain pointer that the store does not own; null, the starting state, means there
// is nothing to inherit from.
class Inheriting : public QZPropertyStore
{
public:
    QZPropertyStore* parentStore = nullptr;
    QZPropertyStore* inheritOf() const override { return parentStore; }
};

} // namespace

class TestQZPropertyMap : public QObject
{
    Q_OBJECT
private slots:
    void unbound();
    void bindingReachesEveryDepth();
    void inheritance();
    void otherStoredTypeReadsAsFallback_data();
    void otherStoredTypeReadsAsFallback();
    void conversionsOnWrite_data();
    void conversionsOnWrite();
};

void TestQZPropertyMap::unbound()
{
    QZPropertyMapGroup root("root");
    auto* i = new QZPropertyMapInt("i");
    auto* s = new QZPropertyMapLineEdit("s");
    auto* l = new QZPropertyMapListBox("l");
    root.addChild(i);
    root.addChild(s);
    root.addChild(l);
    // This one has no parent group at all, which is a different case from i, s and l, whose group
    // exists but has no store. Both have to give the fallback value.
    QZPropertyMapPathItem orphan("o");   // no group at all

    QVERIFY(!i->value().isValid());
    QCOMPARE(s->value(), QVariant(QString("")));
    // An empty and a null QString compare equal, so the comparison above cannot tell them apart;
    // this check fixes that the fallback is an empty string that is not null.
    QVERIFY(!s->value().toString().isNull());
    QCOMPARE(l->value(), QVariant(QStringList()));
    QCOMPARE(orphan.value(), QVariant(QString("")));
    // Without a store there is nowhere to write. The value 3 is dropped, not kept for a later
    // binding, so the read below is still invalid.
    i->setValue(3);
    i->reset();
    orphan.setValue("x");
    QVERIFY(!i->isOverriden() && !i->isResetable() && !orphan.isOverriden());
    QVERIFY(!i->value().isValid());

    // Bound, then unbound again: nothing is left pointing at the store.
    QZPropertyStore store;
    root.setPropertyStore(&store);
    i->setValue(3);
    // Unbinding only cuts the link: the property falls back to an invalid value, while the 3
    // written before stays in the store.
    root.setPropertyStore(nullptr);
    QVERIFY(!i->value().isValid());
    QCOMPARE(store.property("i"), QVariant(3));
}

void TestQZPropertyMap::bindingReachesEveryDepth()
{
    QZPropertyMapGroup root("root");
    auto* a = new QZPropertyMapGroup("a");
    auto* b = new QZPropertyMapGroup("b");
    auto* deep = new QZPropertyMapComboString("deep");
    root.addChild(a);
    a->addChild(b);
    b->addChild(deep);

    QZPropertyStore first, second;
    first.setProperty("deep", QStringLiteral("one"));
    second.setProperty("deep", QStringLiteral("two"));
    // Only the root is bound by hand. The call has to pass through a and b so that deep, three
    // levels down, reads from the store.
    root.setPropertyStore(&first);
    QCOMPARE(b->propertyStore(), &first);
    QCOMPARE(deep->value(), QVariant(QStringLiteral("one")));
    root.setPropertyStore(&second);  // a re-bind is seen at once
    QCOMPARE(deep->value(), QVariant(QStringLiteral("two")));
}

void TestQZPropertyMap::inheritance()
{
    QZPropertyStore t;
    Inheriting s;
    s.parentStore = &t;
    t.setProperty("n", 5);
    QZPropertyMapGroup root("root");
    auto* n = new QZPropertyMapInt("n");
    root.addChild(n);
    root.setPropertyStore(&s);

    QCOMPARE(n->value(), QVariant(5));
    QVERIFY(!n->isOverriden());
    // Resetable and overridden are separate questions. s has no value of its own yet, so nothing
    // is overridden, but it inherits from t, and that alone makes the property resetable.
    QVERIFY(n->isResetable());
    // The write goes to s only. s now hides the 5 of t with its own 7, and t is checked to be
    // unchanged.
    n->setValue(7);
    QCOMPARE(n->value(), QVariant(7));
    QVERIFY(n->isOverriden());
    QCOMPARE(t.property("n"), QVariant(5));
    n->reset();
    QCOMPARE(n->value(), QVariant(5));
    // Reset must remove the entry from s, not copy the inherited 5 into it; a copy would read the
    // same but would stop following t.
    QVERIFY(!s.hasProperty("n"));

    // Without inheritance nothing is resetable, even when set.
    QZPropertyStore plain;
    plain.setProperty("n", 1);
    root.setPropertyStore(&plain);
    QVERIFY(n->isOverriden());
    QVERIFY(!n->isResetable());
}

void TestQZPropertyMap::otherStoredTypeReadsAsFallback_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("read");
    QTest::addColumn<QString>("shown");
    // The stored type has to match exactly, so "12" is not read as a number. The int kind then has
    // no value, and the display is the empty text followed by the suffix: "KB".
    QTest::newRow("int kind, string of digits") << "int" << QVariant("12") << QVariant() << "KB";
    QTest::newRow("int kind, bool") << "int" << QVariant(true) << QVariant() << "KB";
    QTest::newRow("int kind, int") << "int" << QVariant(12) << QVariant(12) << "12KB";
    QTest::newRow("line edit kind, int") << "lineedit" << QVariant(4) << QVariant(QString("")) << "";
    QTest::newRow("bool kind, int") << "bool" << QVariant(1) << QVariant() << "False";
    QTest::newRow("list kind, string") << "listbox" << QVariant("a,b") << QVariant(QStringList()) << "";
    QTest::newRow("list kind, invalid") << "listbox" << QVariant() << QVariant(QStringList()) << "";
}

void TestQZPropertyMap::otherStoredTypeReadsAsFallback()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, read);
    QFETCH(QString, shown);
    QZPropertyMapGroup root("root");
    QZProperty* p;
    if (kind == "int") {
        auto* i = new QZPropertyMapInt("n");
        i->setSuffix("KB");
        p = i;
    } else if (kind == "lineedit") {
        p = new QZPropertyMapLineEdit("n");
    } else if (kind == "bool") {
        p = new QZPropertyMapBool("n");
    } else {
        p = new QZPropertyMapListBox("n");
    }
    root.addChild(p);
    QZPropertyStore store;
    store.setProperty("n", stored);
    root.setPropertyStore(&store);
    QCOMPARE(p->value(), read);
    // Comparing variants is not enough in Qt 6, where numeric types are converted first and
    // QVariant(1) equals QVariant(true). The type ids make sure that the right type came back.
    QCOMPARE(p->value().typeId(), read.typeId());
    QCOMPARE(p->displayValue(), shown);
    // Reading a value of another type must not convert or clear it in the store.
    QCOMPARE(store.property("n"), stored);   // left as it was
}

void TestQZPropertyMap::conversionsOnWrite_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("stored");
    // Line breaks and tabs count as blanks, runs of blanks shrink to one and the ends are trimmed,
    // so the text stays on a single line. The combo string row below shows the contrast: its text
    // is stored untouched.
    QTest::newRow("line edit: one simplified line")
        << "lineedit" << QVariant("  first  words\n   second\tline  ") << QVariant("first words second line");
    QTest::newRow("bool from integer 1") << "bool" << QVariant(1) << QVariant(true);
    QTest::newRow("yesno from integer 0") << "yesno" << QVariant(0) << QVariant(false);
    QTest::newRow("int from digits") << "int" << QVariant("12") << QVariant(12);
    // Text that is no number is stored as 0, a valid int, and not refused. Compare reading, where
    // a stored string gives no value at all.
    QTest::newRow("combo int from non-digits") << "comboint" << QVariant("x") << QVariant(0);
    QTest::newRow("combo string keeps text") << "combostring" << QVariant(" a \n b ") << QVariant(" a \n b ");
    QTest::newRow("path item from int") << "pathitem" << QVariant(3) << QVariant("3");
    // A single text is not a list: the list kinds store an empty list (Qt 6 would make one item).
    QTest::newRow("list box from string") << "listbox" << QVariant("a,b") << QVariant(QStringList());
    QTest::newRow("path box from string") << "pathbox" << QVariant("/x") << QVariant(QStringList());
    QTest::newRow("path box from list") << "pathbox" << QVariant(QStringList{"/x", "y"})
                                        << QVariant(QStringList{"/x", "y"});
}

void TestQZPropertyMap::conversionsOnWrite()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, given);
    QFETCH(QVariant, stored);
    QZPropertyMapGroup root("root");
    QZProperty* p = nullptr;
    if (kind == "lineedit") p = new QZPropertyMapLineEdit("n");
    else if (kind == "bool") p = new QZPropertyMapBool("n");
    else if (kind == "yesno") p = new QZPropertyMapYesNo("n");
    else if (kind == "int") p = new QZPropertyMapInt("n");
    else if (kind == "comboint") p = new QZPropertyMapComboInt("n");
    else if (kind == "combostring") p = new QZPropertyMapComboString("n");
    else if (kind == "pathitem") p = new QZPropertyMapPathItem("n");
    else if (kind == "listbox") p = new QZPropertyMapListBox("n");
    else p = new QZPropertyMapPathBox("n");
    root.addChild(p);
    QZPropertyStore store;
    root.setPropertyStore(&store);
    p->setValue(given);
    QCOMPARE(store.property("n"), stored);
    // The table holds rows such as integer 0 given to a yes/no property. An unconverted 0 would
    // still compare equal to false, so the type id is what proves the conversion.
    QCOMPARE(store.property("n").typeId(), stored.typeId());
    QCOMPARE(p->value(), stored);   // what is written always reads back
}

QTEST_GUILESS_MAIN(TestQZPropertyMap)
#include "tst_qzpropertymap.moc"
