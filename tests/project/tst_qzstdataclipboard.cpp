// Copy, cut and paste through the offscreen platform's clipboard, drag objects, and drops
// delivered as real drop events: moves, copies, refusals, foreign and stale payloads.

#include "modalanswer.h"
#include "qzstdataundo.h"
#include "qzsttestbox.h"
#include "teststudio.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QtPlugin>
#include <QtTest>

#include <cstring>
#include <memory>

// Drives copy, cut, paste and drops on a small tree of QZStTestBox objects and compares the tree,
// written out as text, with the shape expected. init builds the tree afresh for each test row and
// cleanup destroys it, so a test may reshape it at will. Clipboard tests go through
// QGuiApplication's clipboard; drop tests take a payload from dragObject or build one by hand and
// pass it to the target's drop. The host, the undo records and the clipboard are shared by the
// whole process, so init resets them before a test relies on them.
Q_IMPORT_PLUGIN(QZStTestBoxPlugin)

namespace {

// The subtree as text: name(children,...).
QString shape(const QZStData* d)
{
    // A leaf is its bare name without parentheses, so a box X holding a leaf Y gives X(Y).
    QString s = d->name();
    if (d->firstChild()) {
        QStringList children;
        // Children are listed in sibling order, so comparing shapes checks positions as well as
        // parents.
        for (QZStData* c = d->firstChild(); c; c = c->nextSibling())
            children << shape(c);
        s += QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return s;
}

// Goes parent first, then children in sibling order, so two lists are equal only if the same quids
// sit in the same order.
void collectQuids(QZStData* d, QList<unsigned>& out)
{
    out << d->quid();
    for (QZStData* c = d->firstChild(); c; c = c->nextSibling())
        collectQuids(c, out);
}

QList<unsigned> quids(QZStData* d)
{
    QList<unsigned> out;
    collectQuids(d, out);
    return out;
}

// Delivers a drop of `mime` onto `target` as the explorer does.
void dropOnto(QZStData* target, const QMimeData* mime)
{
    // Both actions are offered whatever the payload is, so the target has to tell a copy from a
    // move by the mime data. The event does not own the mime data; the caller keeps it and may
    // drop it again.
    QDropEvent event(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    target->drop(&event);
}

// The bytes of the address itself, not of the object: eight of them on a 64-bit platform. A move
// drag carries the same bytes as its payload, which dragObjects checks.
QByteArray pointerBytes(QZStData* d)
{
    return QByteArray(reinterpret_cast<const char*>(&d), int(sizeof d));
}

} // namespace

class TestQZStDataClipboard : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void copyPutsTheXmlOnTheClipboard();
    void pasteMakesAnIndependentTreeWithFreshQuids();
    void pasteOfWhatIsNoObject_data();
    void pasteOfWhatIsNoObject();
    void pasteOntoARefusingObject_data();
    void pasteOntoARefusingObject();
    void cutCopiesThenDeletes();
    void stringContentToData_data();
    void stringContentToData();
    void dragObjects();
    void copyDrop_data();
    void copyDrop();
    void copyDropOntoARefusingObject();
    void moveDrop_data();
    void moveDrop();
    void moveDropIntoOwnSubtreeIsRefused();
    void foreignOrStaleMovePayloadIsIgnored_data();
    void foreignOrStaleMovePayloadIsIgnored();
    void otherDropsAreIgnored();

private:
    // The host handed to QZStData::initialize. It has to outlive that registration, so cleanup
    // unregisters it before resetting the pointer.
    std::unique_ptr<TestStudio> _studio;
    // Owned by the test and deleted in cleanup, which takes the rest of the tree along. The
    // pointers below merely refer into that tree.
    QZStTestBox* _root = nullptr;
    QZStTestBox* _a = nullptr; // Root(A(a1(a11),a2),B,C)
    QZStTestBox* _b = nullptr;
    QZStTestBox* _c = nullptr;
};

void TestQZStDataClipboard::init()
{
    _studio = std::make_unique<TestStudio>();
    // The refused paste is expected to show this caption as the title of its message box.
    _studio->captionText = QStringLiteral("Gravik Test");
    QZStData::initialize(_studio.get(), nullptr);
    // Many tests end by checking that no undo is available, which means something only if no
    // record is left from an earlier test.
    QZStData::undoManager()->clear();
    QGuiApplication::clipboard()->clear();
    _root = new QZStTestBox(QStringLiteral("Root"), nullptr);
    // A new child takes the first place under its parent, so the siblings are created last to
    // first: C, B, A gives A,B,C.
    _c = new QZStTestBox(QStringLiteral("C"), _root);
    _b = new QZStTestBox(QStringLiteral("B"), _root);
    _a = new QZStTestBox(QStringLiteral("A"), _root);
    auto* a2 = new QZStTestBox(QStringLiteral("a2"), _a);
    auto* a1 = new QZStTestBox(QStringLiteral("a1"), _a);
    new QZStTestBox(QStringLiteral("a11"), a1);
    Q_UNUSED(a2);
    // Guards the starting shape the tests rely on. A failure in init makes Qt Test skip the test
    // function.
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),B,C)"));
}

void TestQZStDataClipboard::cleanup()
{
    QZStData::undoManager()->clear();
    delete _root;
    _root = nullptr;
    // Deleted objects may still wait for the event loop, which does not run here. Their deletion
    // is forced so that the count below includes them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Catches a box leaked by a paste, a drop or an undo in whichever test has just run.
    QCOMPARE(QZStTestBox::instances, 0);
    QZStData::initialize(nullptr, nullptr);
    _studio.reset();
}

void TestQZStDataClipboard::copyPutsTheXmlOnTheClipboard()
{
    _a->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), _a->toString());
    QVERIFY(_a->toString().startsWith(QLatin1String("<box>\n")));
    // Copying leaves the tree as it was, so it must not record anything to undo.
    QVERIFY(!QZStData::isUndoAvailable());

    // The caller owns the tree made from the clipboard. It hangs under no parent, so nothing else
    // would delete it.
    std::unique_ptr<QZStData> back(QZStData::clipboardContentToData());
    QVERIFY(back);
    QCOMPARE(shape(back.get()), QStringLiteral("A(a1(a11),a2)"));
    QCOMPARE(back->parent(), nullptr);
    // Read back as it was: the same text, saved quids included.
    QCOMPARE(back->toString(), _a->toString());
}

void TestQZStDataClipboard::pasteMakesAnIndependentTreeWithFreshQuids()
{
    const QList<unsigned> original = quids(_a);
    _a->copy();
    _c->paste();
    _c->paste();
    QCOMPARE(shape(_c), QStringLiteral("C(A(a1(a11),a2),A(a1(a11),a2))"));
    QCOMPARE(shape(_a), QStringLiteral("A(a1(a11),a2)"));

    // Every object of both copies has a quid of its own, none of the original's.
    QList<unsigned> all = original;
    // Four original quids plus four for each of the two copies make twelve. The set is as large as
    // the list only if no quid occurs twice.
    for (QZStData* copy = _c->firstChild(); copy; copy = copy->nextSibling())
        all << quids(copy);
    QCOMPARE(QSet<unsigned>(all.begin(), all.end()).size(), all.size());
    // Renewing must touch the copies alone; the original keeps its quids.
    QCOMPARE(quids(_a), original);

    // The copy is independent: renaming it leaves the original alone.
    _c->firstChild()->setName(QStringLiteral("Copy"));
    QCOMPARE(_a->name(), QStringLiteral("A"));
    QVERIFY(_c->firstChild()->isModified());

    // Only the second paste can be undone; it removes and destroys that copy.
    QPointer<QZStData> second = _c->firstChild();
    QVERIFY(QZStData::isUndoAvailable());
    QZStData::undo();
    // The QPointer turns null when its object is destroyed. No deferred deletion is flushed here,
    // so the undo itself must have destroyed the copy.
    QVERIFY(!second);
    QCOMPARE(shape(_c), QStringLiteral("C(A(a1(a11),a2))"));
    QVERIFY(QZStData::isRedoAvailable());
    QZStData::redo();
    // The clipboard still says A, yet the redone object is called Copy: redo restores the tree as
    // it stood when it was undone, and in first place, rather than pasting again.
    QCOMPARE(shape(_c), QStringLiteral("C(Copy(a1(a11),a2),A(a1(a11),a2))"));
}

void TestQZStDataClipboard::pasteOfWhatIsNoObject_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain text") << QStringLiteral("just words");
    // The outer element is a known one, so this fails in the parsing and not in the choice of
    // class.
    QTest::newRow("not well-formed") << QStringLiteral("<box><node><data>");
    QTest::newRow("unknown element") << QStringLiteral("<spaceship><data/></spaceship>");
    // Element names are matched by case: box makes an object, Box does not.
    QTest::newRow("element of another case") << QStringLiteral("<Box><node/></Box>");
}

void TestQZStDataClipboard::pasteOfWhatIsNoObject()
{
    QFETCH(QString, text);
    _b->del(); // a record that the failed paste must keep
    QGuiApplication::clipboard()->setText(text);
    // Counted after B's deletion, so the comparison below shows just what the paste itself leaves
    // behind.
    const int before = QZStTestBox::instances;
    // Stands by to accept a dialog. That it has nothing to answer shows that unusable clipboard
    // content is passed over without a message.
    ModalAnswer answer(ModalAnswer::accept(), 2000);
    _c->paste();
    QVERIFY(!answer.answered());
    QCOMPARE(QZStTestBox::instances, before);
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),C)"));
    // Undoing brings B back between A and C, which proves that the failed paste neither replaced
    // nor dropped the earlier record.
    QZStData::undo();
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),B,C)"));
}

void TestQZStDataClipboard::pasteOntoARefusingObject_data()
{
    QTest::addColumn<bool>("host");
    QTest::newRow("with a host") << true;
    QTest::newRow("without a host") << false;
}

void TestQZStDataClipboard::pasteOntoARefusingObject()
{
    QFETCH(bool, host);
    // Without a host the paste must still be refused, but there is no message box to announce it.
    if (!host)
        QZStData::initialize(nullptr, nullptr);
    _a->copy();
    // The clipboard holds a valid object, so the refusal comes from the target and not from the
    // content.
    _c->accepting = false;
    const int before = QZStTestBox::instances;
    // With a host the dialog must come and is closed with OK. Without one, the shorter time serves
    // just to notice a dialog that should not appear.
    ModalAnswer answer(ModalAnswer::clickButton(QMessageBox::Ok), host ? 10000 : 2000);
    _c->paste();
    QCOMPARE(answer.answered(), host);
    if (host) {
        QVERIFY(!answer.timedOut());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Gravik Test"));
        QCOMPARE(answer.dialogText(), QStringLiteral("Unable to paste the clipboard's content here"));
    }
    // The temporary tree is gone, nothing changed, nothing recorded.
    QCOMPARE(QZStTestBox::instances, before);
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),B,C)"));
    QVERIFY(!QZStData::isUndoAvailable());
}

void TestQZStDataClipboard::cutCopiesThenDeletes()
{
    // Taken before the cut, since the object must not be relied on afterwards.
    const QString xml = _b->toString();
    const unsigned quid = _b->quid();
    QPointer<QZStData> b = _b;
    _b->cut();
    QCOMPARE(QGuiApplication::clipboard()->text(), xml);
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),C)"));
    QVERIFY(b); // deleted when control returns to the event loop
    // No event loop runs in this test, so the pending deletion is carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!b);

    // What was cut pastes elsewhere as a copy with a new quid.
    _a->paste();
    QCOMPARE(shape(_a), QStringLiteral("A(B,a1(a11),a2)"));
    // The object with the old quid is already destroyed, so the quid is renewed even when nothing
    // in the tree would clash with it.
    QVERIFY(_a->firstChild()->quid() != quid);
}

void TestQZStDataClipboard::stringContentToData_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shape");
    // A null and an empty QString are different values to Qt, so both are tried; neither may yield
    // an object.
    QTest::newRow("null") << QString() << QString();
    QTest::newRow("empty") << QStringLiteral("") << QString();
    QTest::newRow("not XML") << QStringLiteral("<<>>") << QString();
    // This element is known inside a node, but at the top it names no kind of object.
    QTest::newRow("unknown element") << QStringLiteral("<data><name>x</name></data>") << QString();
    // X carries a saved quid and its child Y has none, so the row also covers an object whose quid
    // is absent.
    QTest::newRow("box") << QStringLiteral("<box><node><data><name>X</name><quid>7</quid></data></node>"
                                           "<children><box><node><data><name>Y</name></data></node></box>"
                                           "</children></box>")
                         << QStringLiteral("X(Y)");
}

void TestQZStDataClipboard::stringContentToData()
{
    QFETCH(QString, text);
    // This local hides the function of the same name, hence the :: in the comparison below.
    QFETCH(QString, shape);
    std::unique_ptr<QZStData> d(QZStData::stringContentToData(text));
    // No object counts as an empty shape, which is what the failing rows expect.
    QCOMPARE(d ? ::shape(d.get()) : QString(), shape);
    if (d) {
        QCOMPARE(d->parent(), nullptr);
        QCOMPARE(d->quid(), 7u); // the saved quid; renewing is the paste's business
    }
}

void TestQZStDataClipboard::dragObjects()
{
    QWidget source;
    // True asks for a copy and false for a move. The caller owns the returned mime data in both
    // cases.
    std::unique_ptr<QMimeData> copy(_a->dragObject(true, &source));
    auto* copyDrag = qobject_cast<QZStDataCopyDrag*>(copy.get());
    QVERIFY(copyDrag);
    QCOMPARE(copyDrag->source(), &source);
    QCOMPARE(copy->formats(), QStringList{QStringLiteral("text/item-copy-data")});
    // A copy travels as the object's XML in UTF-8, so it does not depend on the original staying
    // alive, unlike the address a move carries.
    QCOMPARE(QString::fromUtf8(copy->data(QStringLiteral("text/item-copy-data"))), _a->toString());
    QVERIFY(QZStDataCopyDrag::canDecode(copy.get()));
    QVERIFY(!QZStDataMoveDrag::canDecode(copy.get()));

    std::unique_ptr<QMimeData> move(_a->dragObject(false, nullptr));
    auto* moveDrag = qobject_cast<QZStDataMoveDrag*>(move.get());
    QVERIFY(moveDrag);
    QCOMPARE(moveDrag->data(), _a);
    QCOMPARE(move->formats(), QStringList{QStringLiteral("gravik-project/item-data")});
    QCOMPARE(QByteArray(moveDrag->format(0)), QByteArray("gravik-project/item-data"));
    // The formats are numbered from 0 and a null ends the list, so the move drag has exactly one.
    QCOMPARE(moveDrag->format(1), nullptr);
    QCOMPARE(moveDrag->encodedData("gravik-project/item-data"), pointerBytes(_a));
    QCOMPARE(moveDrag->encodedData("text/plain"), QByteArray());
    QVERIFY(QZStDataMoveDrag::canDecode(move.get()));
    // A null payload is answered with false, not dereferenced.
    QVERIFY(!QZStDataMoveDrag::canDecode(nullptr));
    QZStData* decoded = nullptr;
    QVERIFY(QZStDataMoveDrag::decode(move.get(), &decoded));
    QCOMPARE(decoded, _a);
}

void TestQZStDataClipboard::copyDrop_data()
{
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<bool>("ownDrag");
    QTest::newRow("drag with source widget") << true << true;
    QTest::newRow("drag without source widget") << false << true;
    // The XML is enough for a copy: a plain QMimeData of the right format is accepted, whereas a
    // move insists on the program's own drag object.
    QTest::newRow("text from another program") << false << false;
}

void TestQZStDataClipboard::copyDrop()
{
    QFETCH(bool, withSource);
    QFETCH(bool, ownDrag);
    QWidget source;
    std::unique_ptr<QMimeData> mime;
    if (ownDrag) {
        mime.reset(_a->dragObject(true, withSource ? &source : nullptr));
    } else {
        mime = std::make_unique<QMimeData>();
        mime->setData(QStringLiteral("text/item-copy-data"), _a->toString().toUtf8());
    }
    const QList<unsigned> original = quids(_a);
    dropOnto(_c, mime.get());
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),B,C(A(a1(a11),a2)))"));
    QList<unsigned> all = original + quids(_c->firstChild());
    QCOMPARE(QSet<unsigned>(all.begin(), all.end()).size(), all.size());

    // Dropping the copy onto the original itself is a copy too.
    dropOnto(_a, mime.get());
    // The dropped A is made of new objects, so putting it inside the original creates no cycle.
    QCOMPARE(shape(_a), QStringLiteral("A(A(a1(a11),a2),a1(a11),a2)"));
    QZStData::undo();
    QCOMPARE(shape(_a), QStringLiteral("A(a1(a11),a2)"));
    QCOMPARE(quids(_a), original);
}

// Unlike a refused paste, a refused drop brings up no message box, even with a host present.
void TestQZStDataClipboard::copyDropOntoARefusingObject()
{
    std::unique_ptr<QMimeData> mime(_a->dragObject(true, nullptr));
    _c->accepting = false;
    const int before = QZStTestBox::instances;
    ModalAnswer answer(ModalAnswer::accept(), 2000);
    dropOnto(_c, mime.get());
    QVERIFY(!answer.answered());
    QCOMPARE(QZStTestBox::instances, before);
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),B,C)"));
    QVERIFY(!QZStData::isUndoAvailable());
}

void TestQZStDataClipboard::moveDrop_data()
{
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("withSource");
    // The expected tree, or an empty string where the drop must be refused and leave everything as
    // it was.
    QTest::addColumn<QString>("after");
    QTest::newRow("into a sibling") << "B" << "C" << true << "Root(A(a1(a11),a2),C(B))";
    QTest::newRow("into a sibling, no source widget") << "B" << "C" << false << "Root(A(a1(a11),a2),C(B))";
    QTest::newRow("a subtree down a level") << "A" << "B" << true << "Root(B(A(a1(a11),a2)),C)";
    // C is already a child of Root, so this drop merely reorders: C goes from last place to first.
    QTest::newRow("onto its parent: first place") << "C" << "Root" << true << "Root(C,A(a1(a11),a2),B)";
    // The only child of a1 leaves, so a1 loses its parentheses in the expected text.
    QTest::newRow("a deep child up") << "a11" << "Root" << true << "Root(a11,A(a1,a2),B,C)";
    QTest::newRow("onto itself") << "A" << "A" << true << "";
    QTest::newRow("onto a refusing object") << "A" << "refusing" << true << "";
}

void TestQZStDataClipboard::moveDrop()
{
    QFETCH(QString, moved);
    QFETCH(QString, target);
    QFETCH(bool, withSource);
    QFETCH(QString, after);
    const QString before = shape(_root);
    // The search looks among the descendants of the root, so the root itself has to be picked
    // separately.
    QZStData* object = moved == QLatin1String("Root") ? _root : _root->searchChildOfClass(moved, nullptr, true);
    QZStData* onto = _c;
    // No object has this name: it stands for C with its acceptance switched off.
    if (target == QLatin1String("refusing"))
        _c->accepting = false;
    else
        onto = target == QLatin1String("Root") ? _root : _root->searchChildOfClass(target, nullptr, true);
    QVERIFY(object && onto);
    const unsigned quid = object->quid();
    const int instances = QZStTestBox::instances;

    QWidget source;
    std::unique_ptr<QMimeData> mime(object->dragObject(false, withSource ? &source : nullptr));
    dropOnto(onto, mime.get());
    // A move neither creates nor destroys an object, whether it is carried out or refused.
    QCOMPARE(QZStTestBox::instances, instances);
    if (after.isEmpty()) {
        QCOMPARE(shape(_root), before);
        QVERIFY(!QZStData::isUndoAvailable());
        return;
    }
    // The object itself moved, with its quid.
    QCOMPARE(shape(_root), after);
    QCOMPARE(onto->firstChild(), object);
    QCOMPARE(object->quid(), quid);
    QVERIFY(QZStData::isUndoAvailable());
}

void TestQZStDataClipboard::moveDropIntoOwnSubtreeIsRefused()
{
    QZStData* a11 = _root->searchChildOfClass(QStringLiteral("a11"), nullptr, true);
    std::unique_ptr<QMimeData> mime(_a->dragObject(false, nullptr));
    // Tried on the grandchild and then on the direct child: either would hang A below itself and
    // cut the whole branch off from the root.
    dropOnto(a11, mime.get());
    dropOnto(_a->firstChild(), mime.get());
    // Called directly, the drop of a move refuses as well.
    QDropEvent event(QPointF(1, 1), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    a11->dropData(_a, &event);
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),B,C)"));
    QCOMPARE(_a->parent(), _root);
    QCOMPARE(_a->rootProject(), nullptr); // the tree has no cycle
    QVERIFY(!QZStData::isUndoAvailable());
}

void TestQZStDataClipboard::foreignOrStaleMovePayloadIsIgnored_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("pointer bytes of a live object, not our drag") << 0;
    QTest::newRow("our drag, object deleted meanwhile") << 1;
    QTest::newRow("our drag, payload cut short") << 2;
    QTest::newRow("our drag, payload naming another object") << 3;
}

// The payload of a move is an address, which has meaning only while this process holds the object.
// Each kind breaks the link between drag, address and living object in another way, and the drop
// must then change nothing.
void TestQZStDataClipboard::foreignOrStaleMovePayloadIsIgnored()
{
    QFETCH(int, kind);
    std::unique_ptr<QMimeData> mime;
    if (kind == 0) {
        mime = std::make_unique<QMimeData>();
        mime->setData(QStringLiteral("gravik-project/item-data"), pointerBytes(_b));
    } else {
        auto* doomed = new QZStTestBox(QStringLiteral("Doomed"), _root);
        mime.reset(doomed->dragObject(false, nullptr));
        // Deleted after the drag was made, so the drag outlives the object it was made for.
        if (kind == 1)
            delete doomed;
        else if (kind == 2)
            mime->setData(QStringLiteral("gravik-project/item-data"), QByteArray(1, 'x'));
        else
            mime->setData(QStringLiteral("gravik-project/item-data"), pointerBytes(_b));
        // For kind 1 there is no Doomed left to find. For kinds 2 and 3 it stays in the tree, and
        // only the bytes in the payload are wrong.
        if (kind != 1)
            _root->searchChildOfClass(QStringLiteral("Doomed"), nullptr, false)->setName(QStringLiteral("Kept"));
    }
    // Taken after the preparation, since the tree now differs by kind: with kind 3 it begins
    // Root(Kept,A.
    const QString before = shape(_root);
    dropOnto(_c, mime.get());
    QCOMPARE(shape(_root), before);
    QVERIFY(!QZStData::isUndoAvailable());
    // Starts out as a valid pointer, so that finding null afterwards proves that a failed decode
    // clears it.
    QZStData* decoded = _a;
    QVERIFY(!QZStDataMoveDrag::decode(mime.get(), &decoded));
    QCOMPARE(decoded, nullptr);
}

void TestQZStDataClipboard::otherDropsAreIgnored()
{
    QMimeData text;
    // The text is valid XML of an object and would paste from the clipboard, but a drop goes by
    // the format and not by the content.
    text.setText(_a->toString()); // plain text: neither drag kind
    dropOnto(_c, &text);
    QMimeData empty;
    dropOnto(_c, &empty);
    // A null event must be tolerated as well.
    _c->drop(nullptr);
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),B,C)"));
    QVERIFY(!QZStData::isUndoAvailable());
}

// With widgets linked in, this creates a QApplication, which the QWidget sources and the message
// boxes need.
QTEST_MAIN(TestQZStDataClipboard)
#include "tst_qzstdataclipboard.moc"
