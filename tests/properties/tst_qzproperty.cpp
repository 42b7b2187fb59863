// Properties and groups: defaults, the display of each kind, group lookup, ownership and the
// refusal of a child that already has a place.

#include "qzproperty.h"

#include <QtTest>

namespace {

// A kind whose value is held by the property itself.
template <class Kind>
class Held : public Kind
{
public:
    // The constructor takes the starting value and the overridden state, so a test can build a
    // property in the state it needs. Left out, the value is an invalid QVariant, which is what
    // the "invalid" rows of display_data() rely on.
    explicit Held(const QString& name, const QVariant& v = QVariant(), bool overriden = false)
        : Kind(name), held(v), overriden(overriden)
    {
    }
    // Counting here is how the ownership tests learn that a group deleted its child, since the
    // pointer itself can no longer be asked.
    ~Held() override { ++destroyed; }
    bool isOverriden() const override { return overriden; }
    bool isResetable() const override { return false; }
    void reset() override { held = QVariant(); }
    void setValue(const QVariant& v) override { held = v; }
    QVariant value() override { return held; }

    QVariant held;
    // Public and plain, so groupOverride() can flip it after the tree is built and see whether the
    // groups above notice.
    bool overriden;
    // A static member of a template exists once per instantiation, so Line::destroyed counts line
    // edits and leaves out groups and other held kinds. It also keeps counting from one test to
    // the next, so a test that reads it sets it to 0 first.
    static int destroyed;
};
template <class Kind>
int Held<Kind>::destroyed = 0;

using Line = Held<QZPropertyLineEdit>;

} // namespace

class TestQZProperty : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    // QtTest pairs this slot with display() by name: it fills the table, and display() then runs
    // once for each row.
    void display_data();
    void display();
    void comboStringInsertItem();
    void groupLookup();
    void groupOverride();
    void groupValues();
    void removeChildGivesOwnershipBack();
    void addChildRefusesPlacedChild();
};

void TestQZProperty::defaults()
{
    Line p(QStringLiteral("key"));
    QCOMPARE(p.name(), QStringLiteral("key"));
    QCOMPARE(p.mask(), 0xFFFFFFFFu);
    QVERIFY(p.label().isEmpty() && p.whatThis().isEmpty() && p.perlVarName().isEmpty());
    QVERIFY(!p.isReadOnly());
    QVERIFY(!p.parentGroup() && !p.dependsOn() && !p.validator());
    QVERIFY(!p.defaultValue().isValid());
    QVERIFY(p.passes(0xFFFFFFFFu));

    p.setMask(0x3);
    QVERIFY(p.passes(0x1));
    QVERIFY(p.passes(0));        // a view mask of 0 lets everything pass
    // With mask 0x3 and view 0x5 the shared bits are 0x1, which is not the whole view, so the
    // property is hidden. Sharing some bits is not enough; for view 0x1 the shared bits equal the
    // view and it passes.
    QVERIFY(!p.passes(0x5));     // the property must carry every bit of the view

    QZPropertyPathBox* box = new Held<QZPropertyPathBox>(QStringLiteral("b"));
    QCOMPARE(box->buttonsMode(), QZPathBox::Single);
    QCOMPARE(box->selectorMode(), QZPathBox::PlainItems);
    QCOMPARE(box->fileDialogMode(), QZFileDialogMode::ExistingFiles);
    delete box;
    Held<QZPropertyPathItem> item(QStringLiteral("i"));
    QCOMPARE(item.fileDialogMode(), QZFileDialogMode::ExistingFile);
    // isNull() is stricter than isEmpty(): a base path set to "" would fail here, so the test
    // tells "never set" from "set to nothing".
    QVERIFY(item.basePath().isNull());
}

void TestQZProperty::display_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("combo int, first label of two in label order") << "comboint" << QVariant(3) << "High";
    QTest::newRow("combo int, single label") << "comboint" << QVariant(1) << "Low";
    QTest::newRow("combo int, no label") << "comboint" << QVariant(2) << "<unable display value>";
    QTest::newRow("combo string, match") << "combostring" << QVariant("v2") << "Two";
    QTest::newRow("combo string, no match") << "combostring" << QVariant("V2") << "<unable display value>";
    QTest::newRow("int with suffix") << "int" << QVariant(12) << "12 KB";
    QTest::newRow("int invalid shows the suffix alone") << "int" << QVariant() << " KB";
    QTest::newRow("bool invalid") << "bool" << QVariant() << "False";
    QTest::newRow("bool true") << "bool" << QVariant(true) << "True";
    QTest::newRow("yesno true") << "yesno" << QVariant(true) << "Yes";
    QTest::newRow("yesno false") << "yesno" << QVariant(false) << "No";
    QTest::newRow("list box joins without blank") << "listbox" << QVariant(QStringList{"a", "b"}) << "a,b";
    QTest::newRow("list box empty") << "listbox" << QVariant(QStringList()) << "";
    QTest::newRow("path box joins") << "pathbox" << QVariant(QStringList{"a", "b"}) << "a,b";
    QTest::newRow("line edit") << "lineedit" << QVariant("x y") << "x y";
}

void TestQZProperty::display()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);

    std::unique_ptr<QZProperty> p;
    if (kind == "comboint") {
        auto* c = new Held<QZPropertyComboInt>("c", value);
        // Value 3 gets two labels, "Top" first and "High" last. originalList() keeps the order of
        // adding, while the display goes by label order, where "High" precedes "Top"; that is why
        // the row for 3 expects "High".
        c->addChoice("Top", 3);
        c->addChoice("Low", 1);
        c->addChoice("High", 3);
        QCOMPARE(c->originalList(), (QStringList{"Top", "Low", "High"}));
        p.reset(c);
    } else if (kind == "combostring") {
        auto* c = new Held<QZPropertyComboString>("c", value);
        c->insertItem("One", "v1");
        c->insertItem("Two", "v2");
        p.reset(c);
    } else if (kind == "int") {
        auto* i = new Held<QZPropertyInt>("i", value);
        i->setSuffix(" KB");
        p.reset(i);
    } else if (kind == "bool") {
        p.reset(new Held<QZPropertyBool>("b", value));
    } else if (kind == "yesno") {
        p.reset(new Held<QZPropertyYesNo>("y", value));
    } else if (kind == "listbox") {
        p.reset(new Held<QZPropertyListBox>("l", value));
    } else if (kind == "pathbox") {
        p.reset(new Held<QZPropertyPathBox>("p", value));
    } else {
        // Any other kind word ends up here, so a misspelt word in the table would be tested as a
        // line edit instead of failing on its name.
        p.reset(new Line("e", value));
    }
    QCOMPARE(p->displayValue(), shown);
}

void TestQZProperty::comboStringInsertItem()
{
    Held<QZPropertyComboString> c("c", QVariant("second"));
    c.insertItem("L", "first");
    c.insertItem("L", "second");
    // The map keeps one entry per label and the second insertion replaces "first" with "second",
    // yet originalList() still lists "L" twice. The two containers can therefore differ in size
    // after a duplicate label.
    QCOMPARE(c.content().size(), 1);
    QCOMPARE(c.content().value("L"), QStringLiteral("second"));
    QCOMPARE(c.originalList(), (QStringList{"L", "L"}));
    QCOMPARE(c.displayValue(), QStringLiteral("L"));
}

void TestQZProperty::groupLookup()
{
    QZPropertyGroup root("root");
    auto* sub = new QZPropertyGroup("sub");
    sub->addChild(new Line("deep"));
    auto* first = new Line("twin");
    root.addChild(first);
    root.addChild(sub);
    root.addChild(new Line("twin"));
    root.addChild(new QZPropertyGroup("sub2"));
    // A null child is ignored: the count checked next is 4, made up of two lines and two groups.
    root.addChild(nullptr);

    QCOMPARE(root.count(), 4);
    QCOMPARE(root.nbGroup(), 2);
    QCOMPARE(root.property("twin"), first);        // the first added of two
    QVERIFY(!root.property("deep"));               // no descent into sub-groups
    QVERIFY(!root.property("Twin"));               // case-sensitive
    QCOMPARE(sub->parentGroup(), &root);
    QCOMPARE(root.children().at(1), sub);
}

void TestQZProperty::groupOverride()
{
    QZPropertyGroup root("root");
    QVERIFY(!root.isOverriden());
    auto* a = new QZPropertyGroup("a");
    auto* b = new QZPropertyGroup("b");
    auto* leaf = new Line("leaf");
    root.addChild(new Line("plain"));
    root.addChild(a);
    a->addChild(b);
    b->addChild(leaf);
    QVERIFY(!root.isOverriden());
    // Nothing tells the groups about this change. They have to work out their state from their
    // descendants when asked, and the leaf lies three levels below the root, so the search must
    // descend through groups inside groups.
    leaf->overriden = true;
    QVERIFY(root.isOverriden());
    QVERIFY(a->isOverriden());
}

void TestQZProperty::groupValues()
{
    QZPropertyGroup g("g");
    QVERIFY(g.isGroup());
    // A group has no value of its own, but it answers with a valid QVariant holding 0, not with an
    // invalid one, while its type is still UnknownType.
    QCOMPARE(g.value(), QVariant(0));
    QCOMPARE(g.type(), QMetaType::UnknownType);
    QVERIFY(g.displayValue().isNull());
    QVERIFY(!g.createEditor(nullptr));
    QVERIFY(!g.isResetable());
}

void TestQZProperty::removeChildGivesOwnershipBack()
{
    Line::destroyed = 0;
    auto* kept = new Line("kept");
    {
        // The inner scope makes the group die before the checks that follow it. Its destructor
        // deletes the children it still holds, so "other" goes with it and "kept", taken out
        // before, must survive.
        QZPropertyGroup g("g");
        g.addChild(new Line("other"));
        g.addChild(kept);
        g.removeChild(kept);
        g.removeChild(kept);       // no longer a child: nothing happens
        g.removeChild(nullptr);
        QVERIFY(!kept->parentGroup());
        QCOMPARE(g.count(), 1);
    }
    QCOMPARE(Line::destroyed, 1);  // only "other"
    QCOMPARE(kept->name(), QStringLiteral("kept"));
    // Once removed from the group the property belongs to the caller, so the test has to delete
    // it.
    delete kept;
}

void TestQZProperty::addChildRefusesPlacedChild()
{
    Line::destroyed = 0;
    {
        QZPropertyGroup a("a");
        QZPropertyGroup b("b");
        auto* p = new Line("p");
        a.addChild(p);
        // The expected warning must be announced before the call that emits it, and one
        // announcement covers one message. The same line therefore stands again before the second
        // refused call; an announced message that never comes fails the test.
        QTest::ignoreMessage(QtWarningMsg, "QZPropertyGroup::addChild: property 'p' already belongs to a group");
        a.addChild(p);
        QTest::ignoreMessage(QtWarningMsg, "QZPropertyGroup::addChild: property 'p' already belongs to a group");
        b.addChild(p);
        QCOMPARE(a.count(), 1);
        QCOMPARE(b.count(), 0);
        QCOMPARE(p->parentGroup(), &a);

        // A group inside itself, directly or through a sub-group.
        auto* sub = new QZPropertyGroup("sub");
        a.addChild(sub);
        QTest::ignoreMessage(QtWarningMsg, "QZPropertyGroup::addChild: group 'b' cannot hold itself");
        b.addChild(&b);
        // A child that has a place is refused, so sub must leave a before it can go anywhere else.
        // From here the test owns it, until b.addChild(sub) passes it on.
        a.removeChild(sub);
        sub->addChild(&b);  // fine: b has no group
        // b is a stack object, so sub must not still own it when sub is deleted. Taking b out also
        // ends the nesting, without which putting sub into b would close a circle.
        sub->removeChild(&b);
        b.addChild(sub);
        QTest::ignoreMessage(QtWarningMsg, "QZPropertyGroup::addChild: group 'b' cannot hold itself");
        sub->addChild(&b);
        QCOMPARE(sub->count(), 0);
    }
    // Locals die in reverse order: b goes first and deletes sub, then a deletes p. The counter
    // sees line edits only, so sub adds nothing and the total is 1.
    QCOMPARE(Line::destroyed, 1);  // p destroyed once, by its group (ASan sees any second delete)
}

// The guiless main creates a QCoreApplication only, so tests in this program must not build
// widgets.
QTEST_GUILESS_MAIN(TestQZProperty)
#include "tst_qzproperty.moc"
