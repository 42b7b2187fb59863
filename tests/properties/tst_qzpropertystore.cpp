// The property store: local values, inheritance through inheritOf(), typed setters, assignment
// and the end of a lookup in an inheritance cycle.

#include "qzpropertystore.h"

#include <QtTest>

namespace {

// The tests change parentStore between lookups to build chains and cycles; null ends the chain.
// The pointer is not owned.
class Inheriting : public QZPropertyStore
{
public:
    QZPropertyStore* parentStore = nullptr;
    QZPropertyStore* inheritOf() const override { return parentStore; }
};

} // namespace

class TestQZPropertyStore : public QObject
{
    Q_OBJECT
private slots:
    void emptyStore();
    void inheritance();
    void invalidValueHidesInherited();
    void typedSetters_data();
    void typedSetters();
    void namesByCharacterCode();
    void assignment();
    void inheritanceCycle();
};

void TestQZPropertyStore::emptyStore()
{
    QObject owner;
    // Declared after owner, so it is destroyed first and takes itself off the owner's list of
    // children. In the other order owner would try to delete an object on the stack.
    QZPropertyStore s(&owner, "cfg");
    QCOMPARE(s.objectName(), QStringLiteral("cfg"));
    QCOMPARE(s.parent(), &owner);
    QVERIFY(s.propertyNames().isEmpty());
    QVERIFY(!s.hasProperty("x"));
    QVERIFY(!s.property("x").isValid());
    QVERIFY(!s.inheritOf());
}

// Only property() follows inheritOf(); hasProperty() and propertyNames() report what is set in the
// store itself.
void TestQZPropertyStore::inheritance()
{
    QZPropertyStore a;
    Inheriting b;
    b.parentStore = &a;
    a.setProperty("n", 5);
    QCOMPARE(b.property("n"), QVariant(5));
    QVERIFY(!b.hasProperty("n"));
    QVERIFY(b.propertyNames().isEmpty());

    // The local 7 hides the inherited 5 without writing to a, and unsetting it brings the 5 back.
    b.setProperty("n", 7);
    QCOMPARE(b.property("n"), QVariant(7));
    QCOMPARE(a.property("n"), QVariant(5));

    b.unsetProperty("n");
    QCOMPARE(b.property("n"), QVariant(5));
    b.unsetProperty("n");        // not set locally: nothing changes, also in a
    QCOMPARE(a.property("n"), QVariant(5));

    // A chain of three.
    Inheriting c;
    // By now b has no local value, so the lookup passes through it: c, then b, then a.
    c.parentStore = &b;
    QCOMPARE(c.property("n"), QVariant(5));
}

// An invalid QVariant is stored like other values and ends the lookup at b. To inherit again the
// property has to be unset, not set to an invalid value.
void TestQZPropertyStore::invalidValueHidesInherited()
{
    QZPropertyStore a;
    Inheriting b;
    b.parentStore = &a;
    a.setProperty("n", QStringLiteral("base"));
    QVERIFY(b.setProperty("n", QVariant()));
    QVERIFY(b.hasProperty("n"));
    QVERIFY(!b.property("n").isValid());
    b.unsetProperty("n");
    QCOMPARE(b.property("n"), QVariant(QStringLiteral("base")));
}

// The column which is the case number in the switch of typedSetters(), so a new row needs a new
// case there.
void TestQZPropertyStore::typedSetters_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("int") << 0 << int(QMetaType::Int) << QVariant(-3);
    QTest::newRow("bool") << 1 << int(QMetaType::Bool) << QVariant(true);
    QTest::newRow("uint") << 2 << int(QMetaType::UInt) << QVariant(4u);
    QTest::newRow("double") << 3 << int(QMetaType::Double) << QVariant(2.5);
    // 1.25 is exact in binary, so widening the float changes nothing and the comparison can be
    // exact.
    QTest::newRow("float widened") << 4 << int(QMetaType::Double) << QVariant(double(1.25f));
    QTest::newRow("string") << 5 << int(QMetaType::QString) << QVariant(QStringLiteral("é"));
    QTest::newRow("byte string as string") << 6 << int(QMetaType::QString) << QVariant(QStringLiteral("é"));
    QTest::newRow("char pointer as string") << 7 << int(QMetaType::QString) << QVariant(QStringLiteral("é"));
    QTest::newRow("string list") << 8 << int(QMetaType::QStringList) << QVariant(QStringList{"a", "b"});
    QTest::newRow("map") << 9 << int(QMetaType::QVariantMap)
                         << QVariant(QVariantMap{{"k", QVariant(1)}});
}

// The calls are spelled out because the overload is chosen by the argument's type at compile time.
// Passing the row's QVariant would test the same overload each time.
void TestQZPropertyStore::typedSetters()
{
    QFETCH(int, which);
    QFETCH(int, typeId);
    QFETCH(QVariant, expected);
    QZPropertyStore s;
    const QString n = QStringLiteral("v");
    switch (which) {
    case 0: s.setProperty(n, -3); break;
    case 1: s.setProperty(n, true); break;
    case 2: s.setProperty(n, 4u); break;
    case 3: s.setProperty(n, 2.5); break;
    case 4: s.setProperty(n, 1.25f); break;
    case 5: s.setProperty(n, QStringLiteral("é")); break;
    // These two bytes are é in UTF-8; decoded as Latin-1 they would give two characters.
    case 6: s.setProperty(n, QByteArray("\xc3\xa9")); break;
    // C++ prefers the built-in conversion of a pointer to bool over a conversion to QString, so
    // the type check below would notice a literal that was stored as true.
    case 7: s.setProperty(n, "\xc3\xa9"); break;
    case 8: s.setProperty(n, QStringList{"a", "b"}); break;
    case 9: s.setProperty(n, QVariantMap{{"k", QVariant(1)}}); break;
    }
    const QVariant v = s.property(n);
    // QVariant equality converts between number types, so the type needs its own check.
    QCOMPARE(v.typeId(), typeId);
    QCOMPARE(v, expected);
}

// Uppercase letters have lower codes than lowercase ones: Z is 90 and a is 97, so Zeta comes
// first, where alphabetical order would put it last.
void TestQZPropertyStore::namesByCharacterCode()
{
    QZPropertyStore s;
    s.setProperty("beta", 1);
    s.setProperty("Zeta", 1);
    s.setProperty("alpha", 1);
    QCOMPARE(s.propertyNames(), (QStringList{"Zeta", "alpha", "beta"}));
    s.clear();
    QVERIFY(s.propertyNames().isEmpty());
}

void TestQZPropertyStore::assignment()
{
    QZPropertyStore base;
    base.setProperty("inherited", 1);
    QZPropertyStore a(nullptr, "a");
    a.setProperty("x", 1);
    Inheriting b;
    b.setObjectName("b");
    b.parentStore = &base;
    b.setProperty("y", 2);
    // The cast picks the assignment of QZPropertyStore. The implicit one of Inheriting hides it
    // and does not accept a plain store.
    static_cast<QZPropertyStore&>(b) = a;
    // Assignment replaces the local values and does not merge them: y is gone.
    QCOMPARE(b.propertyNames(), QStringList{"x"});
    QCOMPARE(b.objectName(), QStringLiteral("b"));
    QCOMPARE(b.property("inherited"), QVariant(1));   // inheritance unchanged
    a.setProperty("x", 9);
    QCOMPARE(b.property("x"), QVariant(1));           // a copy
}

void TestQZPropertyStore::inheritanceCycle()
{
    Inheriting self;
    self.parentStore = &self;
    // Has to come before the lookup. It also makes the warning compulsory, since the test fails if
    // the message does not arrive.
    QTest::ignoreMessage(QtWarningMsg, "QZPropertyStore: inheritance cycle while looking up 'n'");
    QVERIFY(!self.property("n").isValid());
    self.setProperty("n", 1);
    QCOMPARE(self.property("n"), QVariant(1));        // local values need no lookup

    // The cycle runs a, b, c and back to a, so the repeat is met only after three stores.
    Inheriting a, b, c;
    a.parentStore = &b;
    b.parentStore = &c;
    c.parentStore = &a;
    QTest::ignoreMessage(QtWarningMsg, "QZPropertyStore: inheritance cycle while looking up 'n'");
    QVERIFY(!a.property("n").isValid());
    // The lookup now ends at c, before it would return to a.
    c.setProperty("n", 3);
    QCOMPARE(a.property("n"), QVariant(3));
    // After a broken cycle the guard leaves nothing behind: ordinary lookups still work.
    c.parentStore = nullptr;
    // The chain is now a, b, c with an end and with no value in it, so the result is invalid for
    // the ordinary reason.
    c.unsetProperty("n");
    QVERIFY(!a.property("n").isValid());
}

QTEST_GUILESS_MAIN(TestQZPropertyStore)
#include "tst_qzpropertystore.moc"
