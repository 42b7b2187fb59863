// Attribute values with their fallback chains, and the three property kinds bound to them.

#include "qzpropertyattrcomboint.h"
#include "qzpropertyattrlineedit.h"
#include "qzpropertyattryesno.h"
#include "qzstattribute.h"

#include <QtTest>

#include <functional>
#include <memory>

// QZStAttribute holds a value, a set flag and an optional link to another attribute. The first
// tests cover the attribute alone, the later ones the properties that read and write it through a
// pointer.
class TestQZStAttribute : public QObject
{
    Q_OBJECT
private slots:
    void chain_data();
    void chain();
    void unsetWithoutLinkKeepsOwnValue();
    void copyTakesValueFlagAndLink();
    void loopsAreRefused();
    void containerValuesAndDefaults();
    void boundProperties_data();
    void boundProperties();
    void yesNoValueIsInteger();
    void comboShowsLabel();
};

// A -> B -> C; which of them are set decides what A shows.
void TestQZStAttribute::chain_data()
{
    QTest::addColumn<bool>("setA");
    QTest::addColumn<bool>("setB");
    QTest::addColumn<bool>("setC");
    QTest::addColumn<QString>("expected");
    QTest::newRow("only C set") << false << false << true << "c";
    QTest::newRow("B and C set") << false << true << true << "b";
    QTest::newRow("only B set") << false << true << false << "b";
    // With nothing set, the walk ends at the last attribute and shows its own value, even though
    // that one is not set either.
    QTest::newRow("none set: last of the chain") << false << false << false << "c";
    QTest::newRow("A set") << true << false << true << "a";
}

void TestQZStAttribute::chain()
{
    QFETCH(bool, setA);
    QFETCH(bool, setB);
    QFETCH(bool, setC);
    QFETCH(QString, expected);
    QZStAttribute<QString> a, b, c;
    // init stores the value and the flag separately, so each attribute has a distinct value of its
    // own even when unset, and the result tells which one answered.
    a.init(QStringLiteral("a"), setA);
    b.init(QStringLiteral("b"), setB);
    c.init(QStringLiteral("c"), setC);
    QVERIFY(a.setLink(&b));
    QVERIFY(b.setLink(&c));
    QCOMPARE(a.value(), expected);
    // The value is handed out by reference from the attribute that holds it.
    const QZStAttribute<QString>* holder = expected == "a" ? &a : expected == "b" ? &b : &c;
    // Comparing addresses proves that no copy is made: the reference returned by a must point into
    // the attribute that supplied the value.
    QCOMPARE(&a.value(), &holder->ownValue());
}

void TestQZStAttribute::unsetWithoutLinkKeepsOwnValue()
{
    QZStAttribute<QString> a;
    QVERIFY(!a.isSet());
    QVERIFY(a.value().isEmpty());
    a.init(QStringLiteral("kept"), false);
    QCOMPARE(a.value(), QStringLiteral("kept"));
    QVERIFY(!a.isSet());
    // Plain assignment sets the flag as well, unlike init, which takes the flag as an argument.
    a = QStringLiteral("given");
    QVERIFY(a.isSet());
    QCOMPARE(a.value(), QStringLiteral("given"));
}

void TestQZStAttribute::copyTakesValueFlagAndLink()
{
    QZStAttribute<int> base;
    base = 7;
    QZStAttribute<int> a;
    a.init(3, false);
    a.setLink(&base);
    // The copy links to base itself, not to a, so it shows 7 although its own stored value is 3.
    QZStAttribute<int> copy(a);
    QCOMPARE(copy.link(), &base);
    QVERIFY(!copy.isSet());
    QCOMPARE(copy.value(), 7);
    QZStAttribute<int> assigned;
    // Given a value first, so that the next assignment has to replace a set flag as well as the
    // number, and leave the attribute unset.
    assigned = 9;
    assigned = a;
    QCOMPARE(assigned.link(), &base);
    QCOMPARE(assigned.ownValue(), 3);
    QVERIFY(!assigned.isSet());
}

void TestQZStAttribute::loopsAreRefused()
{
    QZStAttribute<bool> a, b, c;
    QVERIFY(a.setLink(&b));
    QVERIFY(b.setLink(&c));
    // a leads to b and b to c, so linking c back to a would close a ring and value() would never
    // end. The refusal leaves c without a link, and a self-link is refused likewise.
    QVERIFY(!c.setLink(&a));
    QVERIFY(!a.setLink(&a));
    QCOMPARE(c.link(), nullptr);
    QCOMPARE(a.value(), false); // ends at c, not in a loop
}

void TestQZStAttribute::containerValuesAndDefaults()
{
    QZStAttribute<int> i;
    QZStAttribute<bool> b;
    QZStAttribute<QStringList> l;
    QZStAttribute<QMap<QString, QString>> m;
    // An attribute never given a value must still read as zero, false or empty, not as
    // uninitialised memory.
    QCOMPARE(i.value(), 0);
    QCOMPARE(b.value(), false);
    QVERIFY(l.value().isEmpty());
    QVERIFY(m.value().isEmpty());
    QZStAttribute<QStringList> fallback;
    fallback = QStringList{"x", "y"};
    l.setLink(&fallback);
    QCOMPARE(l.value(), (QStringList{"x", "y"}));
    // Its own list now wins over the link; the two are not merged.
    l = QStringList{"z"};
    QCOMPARE(l.value(), QStringList{"z"});
}

// One row per kind: setValue marks the attribute set, reset clears only the flag, and with a
// link the shown value falls back.
void TestQZStAttribute::boundProperties_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("shown");
    QTest::addColumn<QVariant>("fallbackShown");
    QTest::newRow("line edit") << "line" << QVariant(QStringLiteral("value")) << QVariant(QStringLiteral("value"))
                               << QVariant(QStringLiteral("base"));
    // The bool goes in as true but is shown as an integer, 1 when set and 0 from the fallback.
    QTest::newRow("yes/no") << "yesno" << QVariant(true) << QVariant(1) << QVariant(0);
    // boundProperties adds no choices to the combo, so this also shows that a number with no
    // matching choice is kept.
    QTest::newRow("combo") << "combo" << QVariant(4) << QVariant(4) << QVariant(2);
}

void TestQZStAttribute::boundProperties()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, given);
    QFETCH(QVariant, shown);
    QFETCH(QVariant, fallbackShown);

    // The attributes are declared before the property because it keeps pointers to them and has to
    // be destroyed first.
    QZStAttribute<QString> s, sBase;
    QZStAttribute<bool> b, bBase;
    QZStAttribute<int> i, iBase;
    sBase = QStringLiteral("base");
    bBase = false;
    iBase = 2;
    std::unique_ptr<QZProperty> p;
    // These two closures hide the attribute's type, so the same steps below can run for all three
    // kinds.
    std::function<bool()> isSet;
    std::function<void()> link;
    if (kind == "line") {
        p.reset(new QZPropertyAttrLineEdit(QStringLiteral("p"), &s));
        isSet = [&] { return s.isSet(); };
        link = [&] { s.setLink(&sBase); };
    } else if (kind == "yesno") {
        p.reset(new QZPropertyAttrYesNo(QStringLiteral("p"), &b));
        isSet = [&] { return b.isSet(); };
        link = [&] { b.setLink(&bBase); };
    } else {
        p.reset(new QZPropertyAttrComboInt(QStringLiteral("p"), &i));
        isSet = [&] { return i.isSet(); };
        link = [&] { i.setLink(&iBase); };
    }

    QVERIFY(!p->isOverriden());
    QVERIFY(!p->isResetable());
    p->setValue(given);
    QVERIFY(isSet());
    QVERIFY(p->isOverriden());
    QCOMPARE(p->value(), shown);

    // Without a link, reset clears the flag but the shown value stays.
    p->reset();
    QVERIFY(!p->isOverriden());
    QVERIFY(!p->isResetable());
    QCOMPARE(p->value(), shown);

    // With a link, the unset attribute shows the fallback; setting it again overrides.
    link();
    // The attribute is still unset, as it was at the earlier check that found it not resettable.
    // What has changed is the link.
    QVERIFY(p->isResetable());
    QCOMPARE(p->value(), fallbackShown);
    p->setValue(given);
    QCOMPARE(p->value(), shown);
    p->reset();
    // After the second reset the fallback shows again, so setting the value did not cut the link.
    QCOMPARE(p->value(), fallbackShown);
}

void TestQZStAttribute::yesNoValueIsInteger()
{
    QZStAttribute<bool> b;
    QZPropertyAttrYesNo p(QStringLiteral("flag"), &b);
    b = true;
    QCOMPARE(p.value().typeId(), int(QMetaType::Int));
    QCOMPARE(p.value().toInt(), 1);
    // Compared with the property's own text() and not a literal, so the test does not depend on
    // the wording shown to the user.
    QCOMPARE(p.displayValue(), p.text(true));
    // Unset and without a link, the attribute still shows its own value, so false is displayed
    // without being marked as set.
    b.init(false, false);
    QCOMPARE(p.value().toInt(), 0);
    QCOMPARE(p.displayValue(), p.text(false));
    // The declared type stays Bool although value() hands out an int, so callers must not infer
    // one from the other.
    QCOMPARE(p.type(), QMetaType::Bool);
}

void TestQZStAttribute::comboShowsLabel()
{
    QZStAttribute<int> i;
    QZPropertyAttrComboInt p(QStringLiteral("level"), &i);
    p.addChoice(QStringLiteral("Low"), 1);
    p.addChoice(QStringLiteral("High"), 9);
    // The value arrives as the string "9" and must be converted to the integer 9 to be stored and
    // to match the choice labelled High.
    p.setValue(QVariant(QStringLiteral("9")));
    QCOMPARE(i.value(), 9);
    QCOMPARE(p.displayValue(), QStringLiteral("High"));
}

// This main creates only a QCoreApplication, so the properties are used here without any widget
// being built.
QTEST_GUILESS_MAIN(TestQZStAttribute)
#include "tst_qzstattribute.moc"
