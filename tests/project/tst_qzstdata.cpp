// The project object base: quids, the ordered tree with its events and signals, queries, flags,
// and the <data> element with its value codec, read back through Qt's DOM.

#include "qzproperty.h"
#include "qzres.h"
#include "qzstdata.h"
#include "qzstdatafactory.h"
#include "qzstproject.h"
#include "qzstprojectpref.h"
#include "qzsttestnode.h"

#include <QDir>
#include <QDomDocument>
#include <QSignalSpy>
#include <QTextStream>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

// Shared trace of the tree hooks: the overrides in Item append to it in call order, and init()
// empties it before each test function and data row. A test that compares the whole list after a
// second step has to clear it itself in between.
QStringList g_events;

} // namespace

// A concrete project object that records its tree events.
class Item : public QZStTestData
{
    Q_OBJECT
public:
    // Passing a parent here links the object without leaving a trace in g_events. That matters to
    // the tests, which build their trees with this constructor and then compare complete event
    // lists.
    Item(const QString& name, QZStData* parent = nullptr, QZStData* after = nullptr)
        : QZStTestData(name, QPixmap(), parent, after)
    {
    }
    // Reads the object from a <data> element. QDom handles only refer to nodes of their document,
    // so the QDomDocument has to be alive while this runs.
    Item(const QDomElement& e, int version, QZStData* parent = nullptr, QZStData* after = nullptr)
        : QZStTestData(e, version, parent, after)
    {
    }
    Item(QZRes* res, QZStData* parent = nullptr, QZStData* after = nullptr) : QZStTestData(res, parent, after) {}


    // Sets the inherited flag directly, so a test can have an invalid node in a tree without first
    // staging a failed read.
    void markInvalid() { _valid = false; }
    // Returns the flag of this node alone. isModified() also looks at descendants, so it could not
    // show which node of a chain was marked.
    bool ownModified() const { return _modified; }

protected:
    // This hook and the next three only record. The two child hooks further down also call the
    // base class, because the tests rely on its effect on the ancestors.
    void addEvent() override { g_events << name() + ":add"; }
    void removeEvent() override { g_events << name() + ":remove"; }
    void parentAddEvent(QZStData* d) override { g_events << name() + ":parentAdd:" + d->name(); }
    void parentRemoveEvent(QZStData* d) override { g_events << name() + ":parentRemove:" + d->name(); }
    // The entry is written before the base call, so the expected traces name the nearer ancestor
    // first, as in "p:childAdd:c" followed by "top:childAdd:c".
    void childAddEvent(QZStData* d) override
    {
        g_events << name() + ":childAdd:" + d->name();
        QZStData::childAddEvent(d);
    }
    void childRemoveEvent(QZStData* d) override
    {
        g_events << name() + ":childRemove:" + d->name();
        QZStData::childRemoveEvent(d);
    }
};

// Differs from Item only in its meta-object class name, which the class queries compare. Without
// Q_OBJECT, className() would still say "Item" and the two could not be told apart.
class SubItem : public Item
{
    Q_OBJECT
public:
    using Item::Item;
};

namespace {

// Follows the forward links only, so a wrong previous, last or parent link goes unnoticed here;
// consistent() covers those. A node without children gives an empty list.
QStringList childNames(const QZStData* d)
{
    QStringList names;
    for (QZStData* c = d->firstChild(); c; c = c->nextSibling())
        names << c->name();
    return names;
}

// The links agree in both directions and with Qt's object tree.
bool consistent(const QZStData* d)
{
    // Holds the child visited before the current one. It starts as null because the first child
    // must have no previous sibling, and ends as the child that last() has to return.
    QZStData* prev = nullptr;
    int n = 0;
    for (QZStData* c = d->firstChild(); c; c = c->nextSibling()) {
        // The qualified call reaches Qt's own parent, which QZStData::parent() hides. Both must
        // name d, since Qt's tree decides who deletes the child.
        if (c->previousSibling() != prev || c->parent() != d || c->QObject::parent() != d)
            return false;
        prev = c;
        ++n;
    }
    // With no children prev is still null, so last() must be null too. The count finds objects
    // that Qt still holds as children of d although the sibling chain has lost them: a chain of 2
    // against 3 Qt children fails.
    return d->last() == prev && d->findChildren<QZStData*>(QString(), Qt::FindDirectChildrenOnly).size() == n;
}

// The caller supplies the document because the returned element only refers to nodes inside it; a
// local document would take them with it on return. A syntax error is printed but does not stop
// the test, so it shows up in the comparisons that follow.
QDomElement parse(const QString& text, QDomDocument& doc)
{
    QString error;
    int line = 0;
    if (!doc.setContent(text, &error, &line))
        qWarning("XML error at line %d: %s", line, qPrintable(error));
    return doc.documentElement();
}

// The stream reads straight from the bytes of `text`, which therefore must outlive the read. The
// const_cast is needed for the signature of fmemopen, and mode "r" keeps the buffer from being
// written. The caller deletes the returned resource.
QZRes* readRes(const QByteArray& text)
{
    FILE* f = fmemopen(const_cast<char*>(text.constData()), size_t(text.size()), "r");
    QZRes* r = QZRes::read(f, "mem.res", false);
    std::fclose(f);
    return r;
}

// Adds only the root element, so the caller decides which child elements are present and in what
// order.
QString dataText(const QString& lines)
{
    return QStringLiteral("<data>\n") + lines + QStringLiteral("</data>\n");
}

} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestQZStData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void quidsGrowAndStayAboveQuidsRead();
    void constructorsPlaceTheObject_data();
    void constructorsPlaceTheObject();
    void addChildInPlaceStillNotifies();
    void addChildMovesAndPlaces();
    void addChildRefusesCycles();
    void removeUnlinks_data();
    void removeUnlinks();
    void destructorSignals();
    void queries();
    void findNode_data();
    void findNode();
    void findNodeFromRoot_data();
    void findNodeFromRoot();
    void projectAndRoot();
    void nameIconAndFlags();
    void modifiedAndValidLookDeep();
    void propertyGroupAndModification();

    void encodeValues_data();
    void encodeValues();
    void decodeValues_data();
    void decodeValues();
    void numbersAndBooleans();
    void writeFormat();
    void roundTrip_data();
    void roundTrip();
    void readErrors_data();
    void readErrors();
    void iconReadDoesNotMarkModified();
    void resourceForm();
    void resourceReaders();
    void initChildrenReportsUnknownElements();
};

void TestQZStData::initTestCase()
{
    QZStData::initialize(nullptr, nullptr);
    // The factory builds its table once per run, and a modified node says so: both read by their traces.
    QLoggingCategory::setFilterRules(QStringLiteral("gravik.project.debug=true"));
    // An announced message that never arrives makes QtTest fail the function, so this line also
    // asserts that the table is built by the call below. The filter rule has to be set first, or
    // the debug message could be suppressed.
    QTest::ignoreMessage(QtDebugMsg, "initialization of map element");
    // This first query triggers the one-time building of the table. Doing it here uses up the
    // message before any test runs, whichever tests are selected.
    QVERIFY(!QZStDataFactory::isLibraryElement(QStringLiteral("Source")));
}

// QtTest calls this before every data row as well. The error string is static and reads append to
// it, so text left by one row would otherwise turn up in the comparison of the next.
void TestQZStData::init()
{
    g_events.clear();
    QZStData::_lastErrorString.clear();
}

// Two objects in the same second differ; an object made after reading one with a quid from
// the future is still given a new, larger quid.
void TestQZStData::quidsGrowAndStayAboveQuidsRead()
{
    Item a(QStringLiteral("a"));
    Item b(QStringLiteral("b"));
    QVERIFY(b.quid() > a.quid());

    // The gap is so large that counting up one by one from b could not reach it within this test;
    // only taking note of the quid that was read explains the larger values below.
    const unsigned future = b.quid() + 5000000u;
    QDomDocument doc;
    // Contains name, quid, sorted and executionResult, the four elements whose absence is
    // reported, so the error string must stay empty.
    Item read(parse(dataText(QStringLiteral("<name>r</name><quid>%1</quid><sorted>false</sorted>"
                                            "<executionResult>5</executionResult>")
                             .arg(future)),
                    doc),
              1);
    QCOMPARE(read.quid(), future);
    QVERIFY(QZStData::_lastErrorString.isEmpty());
    QSet<unsigned> quids{read.quid()};
    unsigned previous = future;
    // Each object is destroyed before the next one is made, so the growth cannot come from looking
    // at living objects; the highest quid has to be remembered elsewhere.
    for (int i = 0; i < 50; ++i) {
        Item fresh(QStringLiteral("n"));
        QVERIFY2(fresh.quid() > previous, "new quid not above every quid seen");
        QVERIFY(!quids.contains(fresh.quid()));
        quids.insert(fresh.quid());
        previous = fresh.quid();
    }

    // renewQuid gives a whole subtree fresh quids.
    Item top(QStringLiteral("top"));
    Item child(QStringLiteral("child"), &top);
    const unsigned oldTop = top.quid(), oldChild = child.quid();
    // The argument extends the renewal to the descendants. The parent is numbered before its
    // child, which is why child must end above top.
    top.renewQuid(true);
    QVERIFY(top.quid() > previous && child.quid() > top.quid());
    QVERIFY(top.quid() != oldTop && child.quid() != oldChild);
}

// Where a constructor puts the object: behind `after`, or first when `after` is null, the
// parent itself, or not a child of the parent.
void TestQZStData::constructorsPlaceTheObject_data()
{
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("order");
    // An empty name stands for a null pointer, which puts n in front of x and y. The last two rows
    // expect the same order, because an `after` that is not a child of the parent counts as none.
    QTest::newRow("null") << "" << QStringList{"n", "x", "y"};
    QTest::newRow("behind x") << "x" << QStringList{"x", "n", "y"};
    QTest::newRow("behind the last") << "y" << QStringList{"x", "y", "n"};
    QTest::newRow("the parent itself") << "parent" << QStringList{"n", "x", "y"};
    QTest::newRow("child of another parent") << "stranger" << QStringList{"n", "x", "y"};
}

void TestQZStData::constructorsPlaceTheObject()
{
    QFETCH(QString, after);
    QFETCH(QStringList, order);
    Item parent(QStringLiteral("parent"));
    Item other(QStringLiteral("other"));
    Item* x = new Item(QStringLiteral("x"), &parent);
    Item* y = new Item(QStringLiteral("y"), &parent, x);
    // Is a real sibling node, but in another list. Linking n behind it would mix the two lists,
    // which is why `other` is checked for consistency as well.
    Item* stranger = new Item(QStringLiteral("stranger"), &other);
    // The table can only carry names, since the objects do not exist until the row runs; here the
    // name is turned into the pointer. An unmatched name, including the empty one, gives null.
    QZStData* a = after == "x" ? x : after == "y" ? y : after == "parent" ? &parent : after == "stranger" ? stranger : nullptr;
    // Created after x and y are attached and before n, so it would count a signal for n alone.
    QSignalSpy added(&parent, &QZStData::childAdded);
    Item* n = new Item(QStringLiteral("n"), &parent, a);
    QCOMPARE(childNames(&parent), order);
    QVERIFY(consistent(&parent));
    QVERIFY(consistent(&other));
    QCOMPARE(n->QObject::parent(), &parent);
    // Constructors attach silently.
    QCOMPARE(added.count(), 0);
    QVERIFY(g_events.isEmpty());
    QVERIFY(!parent.ownModified());
}

void TestQZStData::addChildInPlaceStillNotifies()
{
    Item top(QStringLiteral("top"));
    Item* p = new Item(QStringLiteral("p"), &top);
    Item* a = new Item(QStringLiteral("a"), p);
    Item* c = new Item(QStringLiteral("c"), p, a);
    // Gives c a descendant, so the trace also shows that the subtree below an added object is told
    // through parentAddEvent.
    new Item(QStringLiteral("g"), c);
    QSignalSpy childAdded(p, &QZStData::childAdded);
    QSignalSpy added(p, &QZStData::added);
    QSignalSpy removed(c, &QZStData::removed);

    // c already belongs to p, so a null `after` leaves it where it is. For a newcomer the same
    // null would mean first place, and the order would become c, a.
    p->addChild(c, nullptr);
    QCOMPARE(childNames(p), (QStringList{"a", "c"}));
    QCOMPARE(removed.count(), 0);
    // The order is the object itself, then its subtree, then the ancestors from the nearest
    // upwards. Nothing is removed, yet the full add sequence runs.
    QCOMPARE(g_events, (QStringList{"c:add", "g:parentAdd:c", "p:childAdd:c", "top:childAdd:c"}));
    QVERIFY(p->ownModified() && top.ownModified());
    // Both signals come from p, the object that holds the child, and c stays silent about removal
    // because it never left its place.
    QCOMPARE(childAdded.count(), 1);
    QCOMPARE(childAdded.at(0).at(0).value<QZStData*>(), c);
    QCOMPARE(added.count(), 1);

    // In place as well when `after` already is the previous sibling.
    g_events.clear();
    p->addChild(c, a);
    QCOMPARE(childNames(p), (QStringList{"a", "c"}));
    QCOMPARE(removed.count(), 0);
    QCOMPARE(g_events.first(), QStringLiteral("c:add"));
}

void TestQZStData::addChildMovesAndPlaces()
{
    Item one(QStringLiteral("one"));
    Item two(QStringLiteral("two"));
    Item* a = new Item(QStringLiteral("a"), &one);
    Item* b = new Item(QStringLiteral("b"), &one, a);
    Item* x = new Item(QStringLiteral("x"), &two);
    QSignalSpy removedFromOne(&one, &QZStData::childRemoved);

    // No remove() is needed first: addChild takes a out of its old parent itself. The trace below
    // shows that the whole removal, including the event at the old parent, is finished before the
    // first add event.
    two.addChild(a, x);
    QCOMPARE(childNames(&one), QStringList{"b"});
    QCOMPARE(childNames(&two), (QStringList{"x", "a"}));
    QCOMPARE(removedFromOne.count(), 1);
    QCOMPARE(g_events, (QStringList{"a:remove", "one:childRemove:a", "a:add", "two:childAdd:a"}));

    // `after` being this object puts the child first; a child as its own `after` goes first too.
    two.addChild(b, &two);
    QCOMPARE(childNames(&two), (QStringList{"b", "x", "a"}));
    // A child cannot stand behind itself, so this is read as a request for the first place: b, x,
    // a becomes a, b, x.
    two.addChild(a, a);
    QCOMPARE(childNames(&two), (QStringList{"a", "b", "x"}));
    QVERIFY(consistent(&one) && consistent(&two));

    two.addChild(nullptr, nullptr); // ignored
    QCOMPARE(childNames(&two), (QStringList{"a", "b", "x"}));

    // The last child follows removals and deletions at either end.
    delete x;
    // x was the last of a, b, x. Its destructor has to move the end of the list back to b, or
    // last() would return a deleted object.
    QCOMPARE(two.last(), b);
    // From here a has no parent and nobody would delete it; adding it again two lines down hands
    // it back to the tree.
    a->remove();
    QVERIFY(consistent(&two));
    two.addChild(a, b);
    QCOMPARE(two.last(), a);
    // Removing first and deleting afterwards tests the destructor of an object without a parent,
    // which must leave the list of `two` as it is, now holding only a.
    b->remove();
    delete b;
    QVERIFY(consistent(&two));
    // Empties the list through the parent. `one` is empty by now too, since a and b were both
    // moved away, so the last check covers two empty lists.
    two.deleteChildren();
    QCOMPARE(two.last(), nullptr);
    QVERIFY(consistent(&one) && consistent(&two));
}

void TestQZStData::addChildRefusesCycles()
{
    Item top(QStringLiteral("top"));
    Item* mid = new Item(QStringLiteral("mid"), &top);
    Item* low = new Item(QStringLiteral("low"), mid);
    // One announcement covers one message, so it is repeated for the second call. It also has to
    // come before the call that warns.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot become a child of its own subtree"));
    // top is the grandparent of low. Accepting it would close a ring top, mid, low, top, and a
    // walk up the parents would never end.
    low->addChild(&top, nullptr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot become a child of its own subtree"));
    // The shortest possible ring: an object as its own parent.
    low->addChild(low, nullptr);
    QCOMPARE(top.parent(), nullptr);
    QCOMPARE(childNames(mid), QStringList{"low"});
    // A refusal must come before any change, so neither a remove nor an add event may have been
    // recorded.
    QVERIFY(g_events.isEmpty());
}

void TestQZStData::removeUnlinks_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("left");
    // The three positions need different repairs: taking the first changes where the parent's list
    // starts, the middle one has to join its two neighbours, and the last changes what last()
    // returns.
    QTest::newRow("first") << 0 << QStringList{"b", "c"};
    QTest::newRow("middle") << 1 << QStringList{"a", "c"};
    QTest::newRow("last") << 2 << QStringList{"a", "b"};
}

void TestQZStData::removeUnlinks()
{
    QFETCH(int, index);
    QFETCH(QStringList, left);
    Item top(QStringLiteral("top"));
    Item* p = new Item(QStringLiteral("p"), &top);
    Item* a = new Item(QStringLiteral("a"), p);
    Item* b = new Item(QStringLiteral("b"), p, a);
    Item* c = new Item(QStringLiteral("c"), p, b);
    Item* items[] = {a, b, c};
    Item* victim = items[index];
    new Item(QStringLiteral("g"), victim);
    // After remove() no parent will delete the victim, so the test has to own it. Being declared
    // after top, the pointer is released first; should a check fail before the removal, the victim
    // still leaves the tree before top deletes its children.
    std::unique_ptr<Item> owner(victim);

    QStringList order;
    connect(p, &QZStData::childRemoved, this, [&](QZStData* d) { order << "childRemoved:" + d->name(); });
    connect(victim, &QZStData::removed, this, [&] { order << "removed"; });
    victim->remove();

    QCOMPARE(childNames(p), left);
    QVERIFY(consistent(p));
    QCOMPARE(victim->parent(), nullptr);
    QCOMPARE(victim->QObject::parent(), nullptr);
    QCOMPARE(victim->previousSibling(), nullptr);
    // The parent speaks first, the removed object second.
    QCOMPARE(order, (QStringList{"childRemoved:" + victim->name(), "removed"}));
    const QString v = victim->name();
    // The same order as for adding: the object, its subtree, then the ancestors from the nearest
    // upwards. For the middle row v is "b", giving b:remove, g:parentRemove:b, p:childRemove:b,
    // top:childRemove:b.
    QCOMPARE(g_events, (QStringList{v + ":remove", "g:parentRemove:" + v, "p:childRemove:" + v, "top:childRemove:" + v}));
    QVERIFY(p->ownModified() && top.ownModified());

    g_events.clear();
    victim->remove(); // no parent: nothing
    QVERIFY(g_events.isEmpty());
}

// Deleting an object: its parent reports it once; its own children are deleted with its
// signals blocked, but each of them still says removed().
void TestQZStData::destructorSignals()
{
    Item top(QStringLiteral("top"));
    Item* a = new Item(QStringLiteral("a"), &top);
    Item* b = new Item(QStringLiteral("b"), &top, a);
    Item* b1 = new Item(QStringLiteral("b1"), b);
    Item* b2 = new Item(QStringLiteral("b2"), b, b1);
    new Item(QStringLiteral("b21"), b2);
    QStringList order;
    connect(&top, &QZStData::childRemoved, this, [&](QZStData*) { order << "top:childRemoved"; });
    // Connected to prove silence: b loses b1 and b2 while it is destroyed, but its signals are
    // blocked, so this entry must not appear in the order below.
    connect(b, &QZStData::childRemoved, this, [&](QZStData*) { order << "b:childRemoved"; });
    // The name is copied into the lambda because the signal arrives during destruction, when the
    // object should no longer be asked for it.
    for (Item* i : {b, b1, b2})
        connect(i, &QZStData::removed, this, [&order, n = i->name()] { order << n + ":removed"; });
    // QPointer turns null when its object dies, so the deletion of the children can be checked
    // without touching freed memory.
    QPointer<Item> watch1(b1), watch2(b2);
    delete b;
    // b21 is deleted as well but is not connected, so it has no entry.
    QCOMPARE(order, (QStringList{"top:childRemoved", "b:removed", "b1:removed", "b2:removed"}));
    QVERIFY(watch1.isNull() && watch2.isNull());
    QCOMPARE(childNames(&top), QStringList{"a"});
    QVERIFY(consistent(&top));
}

void TestQZStData::queries()
{
    Item top(QStringLiteral("top"));
    Item* g = new Item(QStringLiteral("g"), &top);
    SubItem* n1 = new SubItem(QStringLiteral("n1"), g);
    SubItem* n2 = new SubItem(QStringLiteral("n2"), g, n1);
    // Bears the name "n1" although the variable is n3. The shared name, with a different class and
    // depth, is what makes the searches by name further down tell the cases apart.
    Item* n3 = new Item(QStringLiteral("n1"), &top, g);
    new Item(QStringLiteral("deep"), n2);

    QCOMPARE(top.childrenOfClass("SubItem", true), (QList<QZStData*>{n1, n2}));
    // Derived classes count here: g, n1, n2, deep and n3 are all Items. The walk goes down before
    // it goes sideways, which gives exactly that order and puts deep at index 3, before n3.
    QCOMPARE(top.childrenOfClass("Item", true).size(), 5);
    QCOMPARE(top.childrenOfClass("Item", true).first(), g);   // a parent before its descendants
    QCOMPARE(top.childrenOfClass("Item", true).at(3)->name(), QStringLiteral("deep"));
    // A null class accepts any object, and false limits the result to direct children, so the
    // contents of g are left out.
    QCOMPARE(top.childrenOfClass(nullptr, false), (QList<QZStData*>{g, n3}));
    QCOMPARE(top.childrenOfClass("QZStProject", true), QList<QZStData*>());

    QZStData* deep = n2->firstChild();
    // Ancestors are listed from the nearest to the root, and the object itself is not among them.
    QCOMPARE(deep->parentsOfClass(nullptr), (QList<QZStData*>{n2, g, &top}));
    QCOMPARE(deep->parentsOfClass("SubItem"), QList<QZStData*>{n2});
    QCOMPARE(deep->parentOfClass("SubItem"), n2);
    // With no class to match, the nearest ancestor is the direct parent.
    QCOMPARE(deep->parentOfClass(nullptr), n2);
    QCOMPARE(deep->parentOfClass("QZStProject"), nullptr);

    // Exact class: an Item named n1 is not found as a SubItem's name's match, and vice versa.
    QCOMPARE(top.searchChildOfClass(QStringLiteral("n1"), "Item", true), n3);
    // Unlike childrenOfClass, this search compares the exact class. The walk meets n1 before n3,
    // but the search for "Item" above has to pass over it because it is a SubItem.
    QCOMPARE(top.searchChildOfClass(QStringLiteral("n1"), "SubItem", true), n1);
    QCOMPARE(top.searchChildOfClass(QStringLiteral("n1"), nullptr, true), n1); // subtree of g comes first
    // Without recursion the subtree of g is not searched, so the direct child n3 is the only
    // candidate.
    QCOMPARE(top.searchChildOfClass(QStringLiteral("n1"), nullptr, false), n3);
    // The name exists, but no object here is exactly a QZStData, so the base class name finds
    // nothing.
    QCOMPARE(top.searchChildOfClass(QStringLiteral("deep"), "QZStData", true), nullptr);
    QCOMPARE(top.last(), n3);
    QCOMPARE(n1->last(), nullptr);
}

void TestQZStData::findNode_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("found"); // name of the node found; empty for none
    QTest::newRow("child") << "a" << "a";
    QTest::newRow("grandchild") << "a.b" << "b";
    QTest::newRow("three levels") << "a.b.c" << "c";
    QTest::newRow("empty") << "" << "";
    // The point leaves an empty last part, which matches no child; the path does not fall back to
    // a.
    QTest::newRow("trailing point") << "a." << "";
    QTest::newRow("missing") << "x" << "";
    QTest::newRow("missing below") << "a.x" << "";
    // b exists one level further down, but a path is followed step by step and is not a search
    // through the subtree.
    QTest::newRow("not a direct child") << "b" << "";
}

void TestQZStData::findNode()
{
    QFETCH(QString, path);
    QFETCH(QString, found);
    Item top(QStringLiteral("top"));
    Item* a = new Item(QStringLiteral("a"), &top);
    Item* b = new Item(QStringLiteral("b"), a);
    new Item(QStringLiteral("c"), b);
    QZStData* d = top.findNode(path);
    // A null result becomes a null QString, which compares equal to the empty text used in the
    // table for "none".
    QCOMPARE(d ? d->name() : QString(), found);
}

void TestQZStData::findNodeFromRoot_data()
{
    QTest::addColumn<bool>("bearer"); // a child bears the root's name, with a child x
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("found"); // root, a, b, bearer, x; empty for none
    // No child is called "top", so the name is taken as that of the root itself.
    QTest::newRow("root's name") << false << "top" << "root";
    QTest::newRow("led by the root's name") << false << "top.a.b" << "b";
    QTest::newRow("below the root") << false << "a.b" << "b";
    // A child with the name comes before the root, so the same path as in the first row now gives
    // the child.
    QTest::newRow("child bears the name") << true << "top" << "bearer";
    QTest::newRow("through the bearer") << true << "top.x" << "x";
    // The bearer has no child a, so the path is tried again with "top" standing for the root,
    // which finds a.
    QTest::newRow("led by the name, bearer beside") << true << "top.a" << "a";
    QTest::newRow("empty") << false << "" << "";
    QTest::newRow("name and point") << false << "top." << "";
    // Neither reading helps: the bearer has only x, and the root has no child z.
    QTest::newRow("missing below the name") << true << "top.z" << "";
    // The root's name has a meaning only at the start of the path; behind a it is an ordinary
    // child name, and a has no such child.
    QTest::newRow("name as a part") << false << "a.top" << "";
}

void TestQZStData::findNodeFromRoot()
{
    QFETCH(bool, bearer);
    QFETCH(QString, path);
    QFETCH(QString, found);
    Item top(QStringLiteral("top"));
    // Root and bearer are both called "top", so comparing names could not tell them apart; each
    // node gets a label of its own. A null pointer is not in the table and yields an empty string,
    // the mark for "none".
    QHash<const QZStData*, QString> labels{{&top, QStringLiteral("root")}};
    Item* a = new Item(QStringLiteral("a"), &top);
    labels.insert(a, QStringLiteral("a"));
    labels.insert(new Item(QStringLiteral("b"), a), QStringLiteral("b"));
    if (bearer) {
        Item* inner = new Item(QStringLiteral("top"), &top);
        labels.insert(inner, QStringLiteral("bearer"));
        labels.insert(new Item(QStringLiteral("x"), inner), QStringLiteral("x"));
    }
    QCOMPARE(labels.value(top.findNodeFromRoot(path)), found);
}

void TestQZStData::projectAndRoot()
{
    QZStProject project;
    // The full file path given here is what path() and directory() take apart later; nodes below
    // the project answer directory() from it.
    project.create(QStringLiteral("/tmp/prj/prj.gvp"));
    Item* g = new Item(QStringLiteral("g"), &project);
    Item* n = new Item(QStringLiteral("n"), g);
    QCOMPARE(n->project(), &project);
    QCOMPARE(project.project(), &project);
    QCOMPARE(n->rootProject(), &project);
    // The cast gives both sides the same pointer type, which QCOMPARE requires.
    QCOMPARE(n->root(), static_cast<QZStData*>(&project));
    QCOMPARE(project.path(), QStringLiteral("/tmp/prj") + QDir::separator() + QStringLiteral("prj.gvp"));
    QCOMPARE(n->directory(), QStringLiteral("/tmp/prj"));
    // The quid is part of the file name, so two nodes of one project do not share an environment
    // file.
    QCOMPARE(n->environmentFileName(),
             QStringLiteral("/tmp/prj") + QDir::separator() + QStringLiteral("environment_node%1.pl").arg(n->quid()));

    Item loose(QStringLiteral("loose"));
    QCOMPARE(loose.project(), nullptr);
    QCOMPARE(loose.rootProject(), nullptr);
    // Without a project there is no project directory, so the current working directory takes its
    // place, also for the environment file below.
    QCOMPARE(loose.directory(), QDir::currentPath());
    QCOMPARE(loose.environmentFileName(),
             QDir::current().absoluteFilePath(QStringLiteral("environment_node%1.pl").arg(loose.quid())));

    // Through the plug-in interface the same answers come back.
    PDataInterface* iface = n;
    QCOMPARE(iface->name(), QStringLiteral("n"));
    QCOMPARE(iface->object(), static_cast<QObject*>(n));
    QCOMPARE(iface->directory(), n->directory());
    QVERIFY(!iface->isRunning());
    n->setExecutionResult(3);
    // Only n carries the status, yet the project above it reports running too: the answer covers
    // the subtree. An object outside the tree is not affected.
    QVERIFY(iface->isRunning() && project.isRunning() && !loose.isRunning());
    n->setExecutionResult(1);
    QVERIFY(!project.isRunning());
}

void TestQZStData::nameIconAndFlags()
{
    Item top(QStringLiteral("top"));
    Item* c = new Item(QStringLiteral("c"), &top);
    Item* gc = new Item(QStringLiteral("gc"), c);
    QSignalSpy renamed(c, &QZStData::renamed);
    c->setName(QStringLiteral("renamed"));
    QCOMPARE(c->name(), QStringLiteral("renamed"));
    QCOMPARE(renamed.count(), 1);
    QVERIFY(c->ownModified());

    // The flag is cleared so that the check after the refused rename can see whether that call set
    // it again.
    c->setModified(false);
    c->setRenameable(false);
    // Refused without a word: the name stays, no signal is sent, and the object does not count as
    // changed.
    c->setName(QStringLiteral("refused"));
    QCOMPARE(c->name(), QStringLiteral("renamed"));
    QCOMPARE(renamed.count(), 1);
    QVERIFY(!c->ownModified());

    QSignalSpy iconChanged(c, &QZStData::iconChanged);
    // A pixmap set directly is only shown, so it sends the signal without marking the object
    // modified. Setting the icon by file name changes what toString() writes, and therefore marks
    // it.
    c->setIcon(QPixmap());
    QCOMPARE(iconChanged.count(), 1);
    QVERIFY(!c->ownModified());
    c->setIconByFileName(QStringLiteral("folder_xpm"));
    QCOMPARE(iconChanged.count(), 2);
    QVERIFY(c->ownModified());
    QVERIFY(c->hasIconFileName());
    QVERIFY(c->toString().contains("<icon>folder_xpm</icon>"));

    QSignalSpy sortRequired(&top, &QZStData::sortChildrenRequired);
    // Reaches the whole subtree, but the signal is counted once at top.
    top.sortChildren();
    QVERIFY(top.isAlphabeticallySorted() && c->isAlphabeticallySorted() && gc->isAlphabeticallySorted());
    QCOMPARE(sortRequired.count(), 1);
    // The second argument is the recursion: with false only top loses the flag and gc keeps it.
    top.setAlphabeticallySorted(false, false);
    QVERIFY(!top.isAlphabeticallySorted() && gc->isAlphabeticallySorted());

    QSignalSpy edit(c, &QZStData::editProperties);
    // Opens nothing by itself; it sends the signal and leaves the editing to whoever is connected.
    c->properties();
    QCOMPARE(edit.count(), 1);
}

void TestQZStData::modifiedAndValidLookDeep()
{
    QZStProject project;
    project.create(QStringLiteral("p"));
    project.setModified(false); // a new project counts as changed
    Item* g = new Item(QStringLiteral("g"), &project);
    Item* n = new Item(QStringLiteral("n"), g);
    QVERIFY(!project.isModified());
    n->setModified(true);
    // The trace names n, the node whose flag is set, although the project is the one asked. It is
    // visible only because initTestCase enabled the category.
    QTest::ignoreMessage(QtDebugMsg, "QZStData::isModified n");
    QVERIFY(project.isModified());
    QVERIFY(project.isValid());
    // The node is two levels below the project, so the project's answer must come from the whole
    // tree, as it does for isModified().
    n->markInvalid();
    QVERIFY(!project.isValid());
    QVERIFY(g->firstChild() == n);
}

void TestQZStData::propertyGroupAndModification()
{
    Item item(QStringLiteral("old"));
    // The caller owns the group, hence the unique_ptr here and for the second group below.
    std::unique_ptr<QZPropertyGroup> group(item.propertyGroup());
    QCOMPARE(group->name(), QStringLiteral("properties"));
    QZProperty* p = group->property(QStringLiteral("name"));
    QVERIFY(p);
    QVERIFY(!p->isReadOnly());
    QCOMPARE(p->label(), QStringLiteral("Name"));
    QCOMPARE(p->value().toString(), QStringLiteral("old"));
    // The property writes through to the item at once, so the new name is in place before
    // propertyModified() is called. That call then adds what a plain write lacks: the modified
    // flag and the renamed signal.
    p->setValue(QStringLiteral("new"));
    QCOMPARE(item.name(), QStringLiteral("new"));
    QSignalSpy renamed(&item, &QZStData::renamed);
    item.propertyModified(p);
    QVERIFY(item.ownModified());
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.at(0).at(0).toString(), QStringLiteral("new"));

    item.setRenameable(false);
    // Asks for a new group after the flag has changed, since the first one was built while the
    // name could still be edited.
    std::unique_ptr<QZPropertyGroup> locked(item.propertyGroup());
    QVERIFY(locked->property(QStringLiteral("name"))->isReadOnly());
}

// --- Value codec ---

void TestQZStData::encodeValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("plain") << "abc" << "abc";
    // The angle brackets are escaped twice: "<" becomes "&lt;" and its ampersand then "&amp;",
    // giving "&amp;lt;". The XML parser removes one layer and xmlValueToString the other. A plain
    // "&" gets one layer only, which the parser alone undoes.
    QTest::newRow("all four") << "a,b<c>&d" << "a#comma#b&amp;lt;c&amp;gt;&amp;d";
    QTest::newRow("quotes pass") << "it's \"x\"" << "it's \"x\"";
    // Characters XML cannot hold would make the whole file unreadable.
    QTest::newRow("control characters") << QStringLiteral("P\x1a\x01q\rr") << QStringLiteral("P\uFFFD\uFFFDq\uFFFDr");
    // Both are legal in XML 1.0 and survive parsing. A bare carriage return would be read back as
    // a newline, so the row above expects it to be replaced along with the control characters.
    QTest::newRow("tab and newline pass") << "a\tb\nc" << "a\tb\nc";
    QTest::newRow("white space alone") << "  \t" << "<![CDATA[  \t]]>";
}

void TestQZStData::encodeValues()
{
    QFETCH(QString, value);
    QFETCH(QString, encoded);
    QCOMPARE(QZStData::stringToXMLValue(value), encoded);
}

// What decoding gives for the text the XML parser hands over.
void TestQZStData::decodeValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    // The parser leaves the marker word alone because it is no XML entity, so turning it back into
    // a comma is up to the codec.
    QTest::newRow("comma") << "a#comma#b" << "a,b";
    // Only the layer left by the parser is decoded here; a single ampersand that starts no known
    // entity stays as it is.
    QTest::newRow("entities") << "&lt;x&gt; & y" << "<x> & y";
    // The marker is replaced wherever it stands, and the blanks around it are kept.
    QTest::newRow("literal comma word in the file") << "x #comma# y" << "x , y";
}

void TestQZStData::decodeValues()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(QZStData::xmlValueToString(text), decoded);
}

void TestQZStData::numbersAndBooleans()
{
    QCOMPARE(QZStData::xmlValueToBool("true"), true);
    // Only the exact lower-case word counts as true; any other spelling tested here, "1" included,
    // is false and not an error.
    QCOMPARE(QZStData::xmlValueToBool("True"), false);
    QCOMPARE(QZStData::xmlValueToBool("1"), false);
    QCOMPARE(QZStData::xmlValueToInt("-12"), -12);
    // Text that is not a number from start to end gives 0, not the leading 12. The same holds for
    // a sign on an unsigned value below, which does not wrap round to a large number.
    QCOMPARE(QZStData::xmlValueToInt("12abc"), 0);
    QCOMPARE(QZStData::xmlValueToUInt("-3"), 0u);
    QCOMPARE(QZStData::xmlValueToUInt("4294967295"), 4294967295u);
    QCOMPARE(QZStData::intToXMLValue(-5), QStringLiteral("-5"));
    QCOMPARE(QZStData::uintToXMLValue(4294967295u), QStringLiteral("4294967295"));
    QCOMPARE(QZStData::boolToXMLValue(false), QStringLiteral("false"));

    // Lists: a comma inside an item stays inside it; empty items vanish.
    const QString list = QZStData::stringListToXMLValue({"a,b", "c"});
    QCOMPARE(list, QStringLiteral("a#comma#b,c"));
    QCOMPARE(QZStData::xmlValueToStringList(list), (QStringList{"a,b", "c"}));
    QCOMPARE(QZStData::xmlValueToStringList(QZStData::stringListToXMLValue({"x", "", "y"})), (QStringList{"x", "y"}));
    QCOMPARE(QZStData::stringListToXMLValue({}), QString());
    // One empty item is written like an empty list, so the two cannot be told apart after reading.
    QVERIFY(QZStData::xmlValueToStringList(QZStData::stringListToXMLValue({""})).isEmpty());

    // Maps: ascending keys; only the first two "=" pieces count; a leading "=" has no key piece.
    QMap<QString, QString> m{{"b", "2,3"}, {"a", "1"}};
    const QString mapText = QZStData::stringMapToXMLValue(m);
    QCOMPARE(mapText, QStringLiteral("a=1,b=2#comma#3"));
    QCOMPARE(QZStData::xmlValueToStringMap(mapText), m);
    // "k=v=w" drops the third piece. In "=x" the empty piece before the sign vanishes, so x
    // becomes the key with an empty value, just like "y", which has no sign at all. The empty
    // entry between the two commas is skipped.
    const QMap<QString, QString> odd = QZStData::xmlValueToStringMap("k=v=w,=x,y,,k2=a");
    QCOMPARE(odd, (QMap<QString, QString>{{"k", "v"}, {"x", ""}, {"y", ""}, {"k2", "a"}}));
}

void TestQZStData::writeFormat()
{
    // A finished status is written as not run unless the preferences keep execution results.
    QZStData::initialize(nullptr, nullptr);
    // The preferences are shared by the whole run, which is why the last line of this function
    // switches the setting on again.
    QZStData::preferences()->setUseKeepExecution(false);
    Item item(QStringLiteral("a,b"));
    item.setDeletable(false);
    item.setExecutionResult(0);
    QString text;
    QTextStream s(&text);
    // The level counts two blanks each: 2 puts <data> at four blanks and its children at six.
    item.write(s, 2);
    s.flush();
    // The status 0 set above comes out as 5, the value an object also has when none was read.
    // There is no <icon> line because no icon file name was set.
    QCOMPARE(text, QStringLiteral("    <data>\n"
                                  "      <name>a#comma#b</name>\n"
                                  "      <quid>%1</quid>\n"
                                  "      <renameable>true</renameable>\n"
                                  "      <deletable>false</deletable>\n"
                                  "      <open>true</open>\n"
                                  "      <sorted>false</sorted>\n"
                                  "      <executionResult>5</executionResult>\n"
                                  "    </data>\n")
                       .arg(item.quid()));
    QZStData::preferences()->setUseKeepExecution(true);
}

void TestQZStData::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    QTest::newRow("plain") << "Node" << "";
    QTest::newRow("codec characters") << "a,b<c>&d" << "";
    // The ampersand of "&amp;" is itself escaped, so the parser gives back the five characters as
    // typed, and the codec leaves them alone because it decodes only the angle brackets at that
    // stage.
    QTest::newRow("entity-looking text") << "x &amp; y <&>" << "";
    QTest::newRow("blanks and quotes") << "  it's \"q\" " << "";
    QTest::newRow("icon with comma") << "n" << "icon,1&2";
    QTest::newRow("non-ASCII") << "Prüfung ✓" << "";
    // A reader drops text of white space alone unless it is kept in a CDATA section.
    QTest::newRow("spaces alone") << "   " << "";
    QTest::newRow("newline alone") << "\n" << "";
}

void TestQZStData::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, icon);
    Item item(name);
    // These three flags are set against their defaults, so a reader that skipped one would be
    // noticed. deletable keeps its default of true and is checked as such.
    item.setRenameable(false);
    item.setOpen(false);
    item.setAlphabeticallySorted(true, false);
    if (!icon.isEmpty())
        item.setIconByFileName(icon);
    const QString text = item.toString();

    QDomDocument doc;
    Item back(parse(text, doc), 1);
    QVERIFY2(QZStData::_lastErrorString.isEmpty(), qPrintable(QZStData::_lastErrorString));
    QCOMPARE(back.name(), name);
    QCOMPARE(back.quid(), item.quid());
    QVERIFY(!back.isRenameable() && !back.isOpen() && back.isAlphabeticallySorted() && back.isDeletable());
    QCOMPARE(back.iconFileName(), icon);
    // Writing the copy again compares every written line at once, including those without a check
    // of their own above.
    QCOMPARE(back.toString(), text);
}

// Reading <data> that is damaged: the line each fault adds, and what the object ends with.
void TestQZStData::readErrors_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("errors");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("freshQuid");
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<int>("result");

    // The two elements that would be reported when absent, so that most rows show only the fault
    // they are named after.
    const QString tail = "<sorted>true</sorted><executionResult>1</executionResult>";
    QTest::newRow("complete, other order")
        << "<data><executionResult>1</executionResult><sorted>true</sorted><quid>77</quid><name>n</name></data>"
        << "" << "n" << false << true << 1;
    // renameable, deletable, open and icon may be missing without a report.
    QTest::newRow("no optional lines") << "<data><name>n</name><quid>77</quid>" + tail + "</data>" << ""
                                       << "n" << false << true << 1;
    // A missing quid does not stop the read: the object takes a new one, and the elements behind
    // it are still used.
    QTest::newRow("no quid") << "<data><name>n</name>" + tail + "</data>" << "Unable to find tag quid\n"
                             << "n" << true << true << 1;
    // The target of a processing instruction is its node name, so a search by name does find
    // "quid", but in a node of the wrong kind. That gives a message of its own, and 77 is not
    // used.
    QTest::newRow("quid is a processing instruction")
        << "<data><name>n</name><?quid 77?>" + tail + "</data>" << "The xml tag quid is not an element\n"
        << "n" << true << true << 1;
    // Faults add up, one line each in a fixed order, and the missing values fall back to false and
    // 5.
    QTest::newRow("no sorted, no result") << "<data><name>n</name><quid>77</quid></data>"
                                          << "Unable to find tag sorted\nUnable to find tag executionResult\n"
                                          << "n" << false << false << 5;
    // A wrong root ends the read at once: the name and quid inside it are ignored, and nothing
    // more is reported.
    QTest::newRow("wrong element") << "<node><name>n</name><quid>77</quid></node>"
                                   << "Wait for tag data and read node\n" << "" << true << false << 5;
    // The name is required before anything else is taken. Although quid, sorted and
    // executionResult are all present, the object ends with a new quid and the defaults.
    QTest::newRow("no name") << "<data><quid>77</quid>" + tail + "</data>" << "Unable to find tag name\n" << ""
                             << true << false << 5;
}

void TestQZStData::readErrors()
{
    QFETCH(QString, xml);
    QFETCH(QString, errors);
    QFETCH(QString, name);
    QFETCH(bool, freshQuid);
    QFETCH(bool, sorted);
    QFETCH(int, result);
    // Made just before the read, so its quid is the lower bound that a newly given quid must
    // exceed.
    Item before(QStringLiteral("before"));
    QDomDocument doc;
    Item item(parse(xml, doc), 1);
    QCOMPARE(QZStData::_lastErrorString, errors);
    QCOMPARE(item.name(), name);
    if (freshQuid)
        QVERIFY(item.quid() > before.quid());
    else
        QCOMPARE(item.quid(), 77u);
    QCOMPARE(item.isAlphabeticallySorted(), sorted);
    QCOMPARE(item.executionResult(), result);
    // Damaged <data> is reported in the error string only; the object itself remains valid in
    // every row.
    QVERIFY(item.isValid());
}

void TestQZStData::iconReadDoesNotMarkModified()
{
    QDomDocument doc;
    Item item(parse(dataText("<name>n</name><quid>5</quid><icon>app_xpm</icon><sorted>false</sorted>"
                             "<executionResult>5</executionResult>"),
                    doc),
              1);
    QCOMPARE(item.iconFileName(), QStringLiteral("app_xpm"));
    QVERIFY(item.icon().isNull()); // no host, no pixmap
    // Reading must not behave like setIconByFileName(), which marks the object modified; otherwise
    // a project would count as changed right after loading.
    QVERIFY(!item.isModified());
    // The file name is kept even when no pixmap could be found for it, so saving does not lose the
    // icon.
    QVERIFY(item.toString().contains("<icon>app_xpm</icon>"));
}

void TestQZStData::resourceForm()
{
    // In this form the open state is called "expanded", and "other" is an entry the reader does
    // not know and passes over.
    QZRes* res = readRes("node = { name = \"legacy\"; renameable = false; expanded = false; other = 3; }\n");
    QVERIFY(res);
    Item item(res);
    QCOMPARE(item.name(), QStringLiteral("legacy"));
    QVERIFY(!item.isRenameable());
    QVERIFY(!item.isOpen());
    // The text holds no quid, so the object must have been given a new one.
    QVERIFY(item.quid() > 0);
    delete res;

    // Entries of the wrong kind are ignored.
    res = readRes("node = { name = 4; renameable = \"no\"; }\n");
    // A number as name and a string as flag leave the defaults: an empty name, and renameable
    // true.
    Item other(res);
    QCOMPARE(other.name(), QString());
    QVERIFY(other.isRenameable());
    delete res;
}

void TestQZStData::resourceReaders()
{
    // One entry per kind the readers know, plus a list of mixed kinds and a nested group for the
    // cases below.
    QZRes* res = readRes("s = \"text\"; b = true; i = -4; l = ( \"x\", \"y\" ); m = ( \"k=v\", \"=w\", \"a=b=c\" );\n"
                         "mixed = ( \"x\", 2 ); g = { inner = \"deep\"; };\n");
    QVERIFY(res);
    QZStAttribute<QString> s;
    QZStAttribute<bool> b;
    QZStAttribute<int> i;
    QZStAttribute<QStringList> l;
    QZStAttribute<QMap<QString, QString>> m;
    QZStData::readStrVal(res, "s", s);
    QZStData::readBoolVal(res, "b", b);
    QZStData::readIntVal(res, "i", i);
    QZStData::readStrListVal(res, "l", l);
    QZStData::readStrMapVal(res, "m", m);
    QCOMPARE(s.value(), QStringLiteral("text"));
    QVERIFY(s.isSet());
    QCOMPARE(b.value(), true);
    QCOMPARE(i.value(), -4);
    QCOMPARE(l.value(), (QStringList{"x", "y"}));
    // The same rules as for maps in XML: "=w" makes w a key with an empty value, and "a=b=c" keeps
    // only a and b.
    QCOMPARE(m.value(), (QMap<QString, QString>{{"k", "v"}, {"w", ""}, {"a", "b"}}));
    // A point in the path leads into a group. The attribute already had a value, which is
    // replaced.
    QZStData::readStrVal(res, "g.inner", s);
    QCOMPARE(s.value(), QStringLiteral("deep"));

    // Missing paths and other kinds leave the attribute as it was.
    QZStAttribute<QStringList> untouched;
    // One number among the strings rejects the whole list; "x" is not taken over on its own.
    QZStData::readStrListVal(res, "mixed", untouched);
    QZStData::readStrListVal(res, "missing", untouched);
    // A null resource is treated like a missing path.
    QZStData::readStrListVal(nullptr, "l", untouched);
    QVERIFY(!untouched.isSet());
    QZStData::readIntVal(res, "s", i);
    QCOMPARE(i.value(), -4);
    delete res;

    // A string node without a value gives an empty, not a null, text.
    QZResString nullString("s", QString());
    QZStAttribute<QString> e;
    QZStData::readStrVal(&nullString, "s", e);
    QVERIFY(e.isSet());
    // Null and empty strings compare equal in Qt, so a plain comparison would not notice a null
    // text; isNull() has to be asked separately.
    QVERIFY(!e.value().isNull() && e.value().isEmpty());
}

// Without any plug-in no element outside the library's own names can be made: every one is
// reported, the others are still tried, and the reader becomes invalid.
void TestQZStData::initChildrenReportsUnknownElements()
{
    QDomDocument doc;
    // The comment and the loose text between the elements must be skipped silently; only the two
    // elements lead to messages.
    const QDomElement group = parse("<group><mystery/><!-- c --> text <other/></group>", doc);
    Item parent(QStringLiteral("parent"));
    // Each element causes three warnings, two of them with the same text. One announcement
    // swallows one message, so that text is registered twice.
    for (const char* tag : {"mystery", "other"}) {
        const QByteArray warning = QByteArray("No plugin found for feature ") + tag;
        QTest::ignoreMessage(QtWarningMsg, warning.constData());
        QTest::ignoreMessage(QtWarningMsg, warning.constData());
        QTest::ignoreMessage(QtWarningMsg, (QByteArray("Tag ignored in the group: ") + tag).constData());
    }
    // The second element is still tried after the first has failed, and the error string gets one
    // line for each, although the warning appears twice. Unlike the faults in <data>, this makes
    // the reading object invalid.
    parent.initChildren(group, 1, {"QZStData"});
    QVERIFY(!parent.isValid());
    QCOMPARE(parent.firstChild(), nullptr);
    QCOMPARE(QZStData::_lastErrorString,
             QStringLiteral("No plugin found for feature \"mystery\"\nNo plugin found for feature \"other\"\n"));
}

// Supplies main() with the application object that QPixmap needs. The include behind it is
// required because classes with Q_OBJECT are defined in this source file, so their generated code
// has to be compiled along with them.
QTEST_MAIN(TestQZStData)
#include "tst_qzstdata.moc"
