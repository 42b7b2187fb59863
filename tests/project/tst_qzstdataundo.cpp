// Single-level undo and redo of deletions, pastes and moves; records whose objects went away by
// changes that record nothing; and no deleting, cutting, moving or undoing of an addition while
// an object runs or lies in a running chain.

#include "qzprocess.h"
#include "qzstdataundo.h"
#include "qzstproject.h"
#include "qzsttestbox.h"
#include "teststudio.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtPlugin>
#include <QtTest>

#include <memory>

// Changes a small tree of test boxes by deletion, paste, drop or direct edit, then undoes and
// redoes the change and compares the tree with expected text. Three helpers cover different
// aspects: shape() the names and nesting, identities() the quids, consistent() the links. The undo
// state is reached through static functions of QZStData and so outlives a single test; init() and
// cleanup() both clear it. Deletion has two stages, since del() detaches an object at once but its
// destruction waits for flushDeletes().
Q_IMPORT_PLUGIN(QZStTestBoxPlugin)

namespace {

// Recurses over the sibling chain, so the text shows order as well as nesting: a childless object
// gives its bare name, and A holding a1 and a2 gives "A(a1,a2)". Quids and links do not show here.
QString shape(const QZStData* d)
{
    QString s = d->name();
    if (d->firstChild()) {
        QStringList children;
        for (QZStData* c = d->firstChild(); c; c = c->nextSibling())
            children << shape(c);
        s += QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return s;
}

// name=quid for the whole subtree.
QString identities(const QZStData* d)
{
    QString s = d->name() + QLatin1Char('=') + QString::number(d->quid());
    for (QZStData* c = d->firstChild(); c; c = c->nextSibling())
        s += QLatin1Char(' ') + identities(c);
    return s;
}

// The links agree in both directions and with Qt's object tree, all the way down.
bool consistent(const QZStData* d)
{
    QZStData* prev = nullptr;
    int n = 0;
    for (QZStData* c = d->firstChild(); c; c = c->nextSibling()) {
        // parent() of the project class hides the one of QObject, hence the qualified call: both
        // must name d. The recursion comes last, so a wrong link at this level ends the check
        // before going deeper.
        if (c->previousSibling() != prev || c->parent() != d || c->QObject::parent() != d || !consistent(c))
            return false;
        prev = c;
        ++n;
    }
    // The count finds what the walk cannot see: an object that is still a Qt child of d but is no
    // longer reachable through the sibling chain.
    return d->findChildren<QZStData*>(QString(), Qt::FindDirectChildrenOnly).size() == n;
}

// A test function does not return to an event loop between its steps, so objects waiting for
// deferred deletion would stay alive. Sending those events by hand, for all receivers, destroys
// them at a known point.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Calls the drop handler directly, without a real drag. Move is the single action offered. The
// event does not own the mime data, so the pointer is declared first and outlives it.
void moveDrop(QZStData* object, QZStData* onto)
{
    std::unique_ptr<QMimeData> mime(object->dragObject(false, nullptr));
    QDropEvent event(QPointF(5, 5), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    onto->drop(&event);
}

} // namespace

// Every test function starts from the same fresh tree, built by init() and destroyed by cleanup(),
// so a test may leave the tree in whatever state it likes as long as _root itself stays valid.
class TestQZStDataUndo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void nothingRecorded();
    void deleteThenUndoAndRedo_data();
    void deleteThenUndoAndRedo();
    void onlyTheLastOperationCounts();
    void undoOfAPasteAndItsRedo();
    void moveIsUndoneToItsOldPlace_data();
    void moveIsUndoneToItsOldPlace();
    void recordsWhoseObjectsWentAway_data();
    void recordsWhoseObjectsWentAway();
    void attachingBehindAnObjectOfAnotherParent();
    void managerTakesListsInOrder();
    void operationOfSeveralRecords_data();
    void operationOfSeveralRecords();
    void runningObjectsStay_data();
    void runningObjectsStay();
    void nothingLeavesARunningChain();

private:
    std::unique_ptr<TestStudio> _studio;
    QZStTestBox* _root = nullptr; // Root(A(a1(a11),a2),B,C)
    // These three are plain pointers that nothing updates. When undo re-creates a deleted object,
    // they still name the old one, so the new object has to be looked up by name.
    QZStTestBox* _a = nullptr;
    QZStTestBox* _b = nullptr;
    QZStTestBox* _c = nullptr;
};

// A box built without an `after` argument becomes the first child, so siblings are created in
// reverse: C, then B, then A gives A,B,C. The closing comparison guards the starting point the
// other tests rely on.
void TestQZStDataUndo::init()
{
    _studio = std::make_unique<TestStudio>();
    QZStData::initialize(_studio.get(), nullptr);
    QZStData::undoManager()->clear();
    _root = new QZStTestBox(QStringLiteral("Root"), nullptr);
    _c = new QZStTestBox(QStringLiteral("C"), _root);
    _b = new QZStTestBox(QStringLiteral("B"), _root);
    _a = new QZStTestBox(QStringLiteral("A"), _root);
    new QZStTestBox(QStringLiteral("a2"), _a);
    // The inner box a1 is constructed first, as the argument, and lands in front of a2; a11 then
    // becomes its child.
    new QZStTestBox(QStringLiteral("a11"), new QZStTestBox(QStringLiteral("a1"), _a));
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),B,C)"));
}

// The order matters: records are dropped before the tree they refer to, and deferred deletions are
// carried out before the instances are counted, as a box still waiting for its deletion would
// count as a leak.
void TestQZStDataUndo::cleanup()
{
    QZStData::undoManager()->clear();
    delete _root;
    _root = nullptr;
    flushDeletes();
    QCOMPARE(QZStTestBox::instances, 0);
    QZProcess::killAll();
    // Withdraws the studio given in init() before it is destroyed on the next line.
    QZStData::initialize(nullptr, nullptr);
    _studio.reset();
}

// Undo and redo with nothing recorded must leave the tree alone. The same has to hold after
// clear(): B's deletion is forgotten, so B stays gone although its record existed a moment before.
void TestQZStDataUndo::nothingRecorded()
{
    QVERIFY(!QZStData::isUndoAvailable());
    QVERIFY(!QZStData::isRedoAvailable());
    QZStData::undo();
    QZStData::redo();
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),B,C)"));

    _b->del();
    QVERIFY(QZStData::isUndoAvailable());
    QZStData::undoManager()->clear();
    QVERIFY(!QZStData::isUndoAvailable());
    QVERIFY(!QZStData::isRedoAvailable());
    QZStData::undo();
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),C)"));
    // Two calls must give the same manager; otherwise a clear() through one call would not affect
    // what undo() uses.
    QCOMPARE(QZStData::undoManager(), QZStData::undoManager());
}

// The rows vary the place to restore: no previous sibling (A), one on both sides (B), none behind
// (C), and a parent that becomes childless (a11).
void TestQZStDataUndo::deleteThenUndoAndRedo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("without");
    QTest::newRow("first child, with its subtree") << "A" << "Root(B,C)";
    QTest::newRow("middle child") << "B" << "Root(A(a1(a11),a2),C)";
    QTest::newRow("last child") << "C" << "Root(A(a1(a11),a2),B)";
    QTest::newRow("only child, deep") << "a11" << "Root(A(a1,a2),B,C)";
}

// The original is really destroyed before the first undo, so what comes back can only be built
// from the record. The parent survives throughout and can be watched through both rounds.
void TestQZStDataUndo::deleteThenUndoAndRedo()
{
    QFETCH(QString, name);
    QFETCH(QString, without);
    const QString full = shape(_root);
    const QString ids = identities(_root);
    QPointer<QZStData> object = _root->searchChildOfClass(name, nullptr, true);
    QPointer<QZStData> parent = object->parent();

    object->del();
    QCOMPARE(shape(_root), without);
    QVERIFY(!object->parent());
    flushDeletes();
    QVERIFY(!object);
    QVERIFY(QZStData::isUndoAvailable());
    QVERIFY(!QZStData::isRedoAvailable());

    // The second round matters: the first undo made a new object, and the following redo has to
    // find and delete that one, since the recorded original no longer exists.
    for (int round = 0; round < 2; ++round) {
        parent->setModified(false);
        // Created anew in each round, so the count starts at zero. One signal is expected from the
        // parent even when a whole subtree such as A(a1(a11),a2) returns.
        QSignalSpy added(parent.data(), &QZStData::childAdded);
        QZStData::undo();
        // Back in its place, a new object with the saved quids and content.
        QCOMPARE(shape(_root), full);
        QCOMPARE(identities(_root), ids);
        QVERIFY(consistent(_root));
        QCOMPARE(added.count(), 1);
        QVERIFY(parent->isModified());
        QVERIFY(!QZStData::isUndoAvailable());
        QVERIFY(QZStData::isRedoAvailable());

        QZStData::redo();
        QCOMPARE(shape(_root), without);
        QVERIFY(QZStData::isUndoAvailable());
        QVERIFY(!QZStData::isRedoAvailable());
    }
}

// There is one level of undo. Deleting B and then C leaves C's record alone, so the first undo
// brings C back and the second finds nothing; B remains deleted.
void TestQZStDataUndo::onlyTheLastOperationCounts()
{
    _b->del();
    _c->del();
    QZStData::undo();
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),C)"));
    QZStData::undo(); // the first deletion is lost to undo
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),C)"));

    // Deleting an object outside any tree has no place to restore and keeps what was recorded.
    _c->del();
    QPointer<QZStData> loose = new QZStTestBox(QStringLiteral("Loose"), nullptr);
    loose->del();
    flushDeletes();
    QVERIFY(!loose);
    QZStData::undo();
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),C)"));

    // A new operation after an undo empties the redo side.
    _root->searchChildOfClass(QStringLiteral("a2"), nullptr, true)->del();
    // Had the redo side survived the deletion of a2, the redo() below would apply an operation
    // recorded for an earlier state of the tree.
    QVERIFY(!QZStData::isRedoAvailable());
    QZStData::redo();
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11)),C)"));
}

// Undoing an addition removes the object, so its content has to be kept for the redo. The quids
// are noted before the undo because the copy is gone afterwards, without flushDeletes() being
// needed.
void TestQZStDataUndo::undoOfAPasteAndItsRedo()
{
    _a->copy();
    _c->paste();
    QPointer<QZStData> copy = _c->firstChild();
    const QString copyIds = identities(copy);
    QZStData::undo();
    QVERIFY(!copy); // destroyed at once
    QCOMPARE(shape(_c), QStringLiteral("C"));
    QZStData::redo();
    QCOMPARE(shape(_c), QStringLiteral("C(A(a1(a11),a2))"));
    // The copy comes back as it was pasted: its own fresh quids, not the original's.
    QCOMPARE(identities(_c->firstChild()), copyIds);
    // Both texts contain the same names in the same order, so they can differ only in the quids.
    QVERIFY(identities(_a) != copyIds);
}

// A dropped object becomes the target's first child, so B dropped on a1 gives a1(B,a11). Dropping
// C on its own parent is therefore a real move, from last place to first.
void TestQZStDataUndo::moveIsUndoneToItsOldPlace_data()
{
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("after");
    QTest::newRow("subtree into a sibling") << "A" << "C" << "Root(B,C(A(a1(a11),a2)))";
    QTest::newRow("middle child into a nephew") << "B" << "a1" << "Root(A(a1(B,a11),a2),C)";
    QTest::newRow("onto its own parent") << "C" << "Root" << "Root(C,A(a1(a11),a2),B)";
    QTest::newRow("deep child to the top") << "a11" << "Root" << "Root(a11,A(a1,a2),B,C)";
}

// A move has two halves, leaving the old place and arriving at the new one, and each undo or redo
// must carry out both. If one were skipped, the object would be lost or present twice.
void TestQZStDataUndo::moveIsUndoneToItsOldPlace()
{
    QFETCH(QString, moved);
    QFETCH(QString, target);
    QFETCH(QString, after);
    const QString full = shape(_root);
    const QString ids = identities(_root);
    const int instances = QZStTestBox::instances;
    QZStData* object = _root->searchChildOfClass(moved, nullptr, true);
    // The root is not below itself, so it is taken directly and not searched for.
    QZStData* onto = target == QLatin1String("Root") ? _root : _root->searchChildOfClass(target, nullptr, true);

    moveDrop(object, onto);
    QCOMPARE(shape(_root), after);
    // Taken after the drop and compared only with the state after redo; whether the drop itself
    // keeps the quids is not checked here.
    const QString movedIds = identities(_root);

    for (int round = 0; round < 2; ++round) {
        QZStData::undo();
        // Put back, subtree and quids included: nothing of the user's is lost.
        QCOMPARE(shape(_root), full);
        QCOMPARE(identities(_root), ids);
        QVERIFY(consistent(_root));
        // No deferred deletions are flushed before this count, so even a surplus box merely
        // waiting for its deletion would fail it.
        QCOMPARE(QZStTestBox::instances, instances);

        QZStData::redo();
        QCOMPARE(shape(_root), after);
        QCOMPARE(identities(_root), movedIds);
        QVERIFY(consistent(_root));
    }
}

// Two outcomes are expected. If the parent or the object itself is out of reach, the undo changes
// nothing; if just the previous sibling is gone or has moved, the object still returns, but as
// first child: C comes back in front of A.
void TestQZStDataUndo::recordsWhoseObjectsWentAway_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("afterUndo");
    QTest::newRow("parent destroyed") << "parent destroyed" << "Root(B,C)";
    QTest::newRow("previous sibling destroyed") << "sibling destroyed" << "Root(C,A(a1(a11),a2))";
    QTest::newRow("previous sibling moved away") << "sibling moved" << "Root(C,A(B,a1(a11),a2))";
    QTest::newRow("pasted copy destroyed") << "copy destroyed" << "Root(A(a1(a11),a2),B,C)";
    QTest::newRow("pasted copy moved away") << "copy moved" << "Root(A(A(a1(a11),a2),a1(a11),a2),B,C)";
    QTest::newRow("redo into a destroyed parent") << "redo parent destroyed" << "Root(A(a1(a11),a2),B)";
}

void TestQZStDataUndo::recordsWhoseObjectsWentAway()
{
    QFETCH(QString, change);
    QFETCH(QString, afterUndo);
    // Each change below records nothing, as closing a project or a programmatic edit.
    if (change == QLatin1String("parent destroyed")) {
        _root->searchChildOfClass(QStringLiteral("a2"), nullptr, true)->del();
        // A plain delete bypasses the undo record, unlike del() on the line before. Once the
        // branches are done, only _root is used, as the other pointers may be dangling.
        delete _a;
    } else if (change == QLatin1String("sibling destroyed")) {
        _c->del();
        delete _b;
    } else if (change == QLatin1String("sibling moved")) {
        _c->del();
        _a->addChild(_b, nullptr);
    } else if (change.startsWith(QLatin1String("copy"))) {
        _a->copy();
        _c->paste();
        if (change == QLatin1String("copy destroyed"))
            delete _c->firstChild();
        else
            _a->addChild(_c->firstChild(), nullptr);
    } else {
        // Prepares the failure on the redo side: the paste is undone, its target destroyed, and
        // the redo then has no parent to put the copy under.
        _a->copy();
        _c->paste();
        QZStData::undo();
        delete _c;
        QZStData::redo();
    }
    flushDeletes();
    QZStData::undo();
    flushDeletes();
    QCOMPARE(shape(_root), afterUndo);
    QVERIFY(consistent(_root));
    // The operation went to the other side, emptied of what could not be applied.
    QVERIFY(QZStData::isRedoAvailable() || QZStData::isUndoAvailable());
    // The emptied operation is sent back and forth once more; neither direction may touch a
    // destroyed object or damage the links.
    QZStData::redo();
    QZStData::undo();
    QVERIFY(consistent(_root));
}

// Two kinds of wrong `after` are tried: A, which is a child of Root and not of C, and C itself,
// the very parent. Both boxes end up first, so the result is C(m,n).
void TestQZStDataUndo::attachingBehindAnObjectOfAnotherParent()
{
    // An `after` that is not a child of the parent places the object first.
    auto* n = new QZStTestBox(QStringLiteral("n"), _c, _a);
    QCOMPARE(_c->firstChild(), n);
    QCOMPARE(n->previousSibling(), nullptr);
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),B,C(n))"));
    auto* m = new QZStTestBox(QStringLiteral("m"), _c, _c);
    QCOMPARE(_c->firstChild(), m);
    QVERIFY(consistent(_root));
}

// Uses a manager of its own, so the shared one is not involved. The records are handed over as raw
// pointers and the test does not delete them.
void TestQZStDataUndo::managerTakesListsInOrder()
{
    // Two records of one operation: both undone by one undo, newest first.
    QZStDataUndoActionManager manager;
    auto* first = new QZStTestBox(QStringLiteral("First"), _c);
    auto* second = new QZStTestBox(QStringLiteral("Second"), _c, first);
    manager.add(QList<QZStDataUndoAction*>{new QZStDataUndoAction(QZStDataUndoAction::Added, first),
                                           new QZStDataUndoAction(QZStDataUndoAction::Added, second)});
    QVERIFY(manager.hasUndoAction());
    manager.undo();
    QCOMPARE(shape(_c), QStringLiteral("C"));
    manager.redo();
    QCOMPARE(shape(_c), QStringLiteral("C(First,Second)"));

    // Building a record changes nothing in the tree. A removal has to be described while B is
    // still in place, because its parent, its previous sibling and its text are read from there.
    QZStDataUndoAction removed(QZStDataUndoAction::Removed, _b);
    QCOMPARE(removed.action(), QZStDataUndoAction::Removed);
    QCOMPARE(removed.parent(), _root);
    QCOMPARE(removed.after(), _a);
    QCOMPARE(removed.data(), _b);
    QCOMPARE(removed.xml(), _b->toString());
    QZStDataUndoAction added(QZStDataUndoAction::Added, _a);
    QVERIFY(added.xml().isNull());
    QCOMPARE(added.after(), nullptr);
    manager.clear();
    QVERIFY(!manager.hasUndoAction() && !manager.hasRedoAction());
}

// One operation of several records, each undo and redo taking it back or doing it again whole:
// the objects come back in their order and places, under parents re-created by the same pass.
void TestQZStDataUndo::operationOfSeveralRecords_data()
{
    QTest::addColumn<QStringList>("deleted");   // deleted in this order; empty: additions
    QTest::addColumn<QString>("changed");
    QTest::newRow("three additions after the last child") << QStringList() << "Root(A(a1(a11),a2),B,C,S1,S2,S3)";
    QTest::newRow("deletions, the later sibling first") << QStringList{"B", "A"} << "Root(C)";
    QTest::newRow("deletions, the child before its parent") << QStringList{"a11", "a1", "a2", "C"} << "Root(A,B)";
}

void TestQZStDataUndo::operationOfSeveralRecords()
{
    QFETCH(QStringList, deleted);
    QFETCH(QString, changed);
    const QString full = shape(_root);
    const QString ids = identities(_root);
    QZStDataUndoActionManager* manager = QZStData::undoManager();
    if (deleted.isEmpty()) {
        QList<QZStDataUndoAction*> records;
        for (int i = 1; i <= 3; ++i) {
            auto* step = new QZStTestBox(QStringLiteral("S%1").arg(i), _root, _root->last());
            // The step is already a child of the root here. The expected order C,S1,S2,S3 holds
            // only if this call leaves it in place, although a null `after` puts a newly added
            // object first.
            _root->addChild(step, nullptr);
            records << new QZStDataUndoAction(QZStDataUndoAction::Added, step);
        }
        manager->add(records);
    } else {
        // The objects are destroyed only later: the records name objects still alive.
        manager->beginOperation();
        for (const QString& name : std::as_const(deleted))
            _root->searchChildOfClass(name, nullptr, true)->del();
        manager->endOperation();
    }
    QCOMPARE(shape(_root), changed);
    const QString changedIds = identities(_root);

    for (int round = 0; round < 2; ++round) {
        QZStData::undo();
        QCOMPARE(shape(_root), full);
        QCOMPARE(identities(_root), ids);
        QVERIFY(consistent(_root));
        // Destroys whatever the undo left for deferred deletion, so the redo has to work on the
        // objects now in the tree.
        flushDeletes();
        QZStData::redo();
        QCOMPARE(shape(_root), changed);
        QCOMPARE(identities(_root), changedIds);
        QVERIFY(consistent(_root));
    }
    QZStData::undo();
    QCOMPARE(shape(_root), full);
}

void TestQZStDataUndo::runningObjectsStay_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("script running (3)") << 3;
    QTest::newRow("script running (4)") << 4;
}

// A running object protects itself and its ancestors: a11 runs, so A, two levels up, can be
// neither deleted, cut nor moved. Refused actions must leave no record either.
void TestQZStDataUndo::runningObjectsStay()
{
    QFETCH(int, status);
    QZStData* a11 = _root->searchChildOfClass(QStringLiteral("a11"), nullptr, true);
    a11->setExecutionResult(status);
    // A marker to detect a cut that is refused too late: if the text were copied before the check,
    // the marker would be overwritten.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));

    a11->del();
    _a->del(); // holds the running object
    _a->cut();
    moveDrop(_a, _c);
    moveDrop(a11, _c);
    QCOMPARE(shape(_root), QStringLiteral("Root(A(a1(a11),a2),B,C)"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
    QVERIFY(!QZStData::isUndoAvailable());

    // An addition whose object now runs is not undone; once it ends, it is.
    _b->copy();
    _c->paste();
    QZStData* copy = _c->firstChild();
    copy->setExecutionResult(status);
    QZStData::undo();
    QCOMPARE(shape(_c), QStringLiteral("C(B)"));
    // A refused undo must keep its record, otherwise the second undo below, after the object has
    // ended, would have nothing to apply.
    QVERIFY(QZStData::isUndoAvailable());
    copy->setExecutionResult(0);
    QZStData::undo();
    QCOMPARE(shape(_c), QStringLiteral("C"));

    a11->setExecutionResult(0);
    _a->del();
    QCOMPARE(shape(_root), QStringLiteral("Root(B,C)"));
}

// Here the protection comes from membership in a chain: Idle does not run itself, but its group is
// being built. The project is a separate tree with its own root, so the test deletes it itself.
void TestQZStDataUndo::nothingLeavesARunningChain()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The working directory belongs to the whole process, so it is remembered and put back at the
    // end, before the temporary directory is removed.
    const QString startDir = QDir::currentPath();
    {
        // The inner block closes the file before the build starts. The delay requested for Slow
        // keeps its script running while the checks below are made.
        QFile control(dir.filePath(QStringLiteral("standin-control.json")));
        QVERIFY(control.open(QIODevice::WriteOnly));
        control.write(QJsonDocument(QJsonObject{{"Slow", QJsonObject{{"sleep", 1.0}}}}).toJson());
    }
    auto* project = new QZStProject;
    project->create(dir.path() + QStringLiteral("/Project.gvp"));
    project->addConfiguration(QStringLiteral("Debug"));
    project->setCurrentConfiguration(QStringLiteral("Debug"));
    auto* group = new QZStTestBox(QStringLiteral("Group"), project);
    auto* idle = new QZStTestBox(QStringLiteral("Idle"), group);
    auto* slow = new QZStTestBox(QStringLiteral("Slow"), group);
    slow->setPerlScriptAfterChild(QStringLiteral("Step.pl"));
    slow->setForceRebuild(true);
    auto* outside = new QZStTestBox(QStringLiteral("Outside"), project, group);
    QSignalSpy finished(group, &QZStNode::buildExecuteFinished);

    group->build();
    QVERIFY(group->isInChain());
    QVERIFY(slow->isRunning());
    QVERIFY(!idle->isRunning());
    // Idle lies in the group's running chain, Group holds it, Project holds Group.
    idle->del();
    idle->cut();
    group->del();
    project->del();
    moveDrop(idle, outside);
    moveDrop(group, outside);
    // Brings out a deletion that was wrongly scheduled: the object would vanish here and the shape
    // would differ.
    flushDeletes();
    QCOMPARE(shape(project), QStringLiteral("Project(Group(Slow,Idle),Outside)"));
    QVERIFY(!QZStData::isUndoAvailable());
    // What is outside the chain may still move in; once inside, it stays until the chain ends.
    moveDrop(outside, idle);
    QCOMPARE(shape(project), QStringLiteral("Project(Group(Slow,Idle(Outside)))"));
    // The drop was recorded, but Outside now lies in the running chain, so taking it back is
    // refused and the record kept. The same undo succeeds after the chain has ended.
    QZStData::undo();
    QCOMPARE(shape(project), QStringLiteral("Project(Group(Slow,Idle(Outside)))"));
    QVERIFY(QZStData::isUndoAvailable());

    // Runs the event loop until the group reports its end, with 15 seconds as the limit; the
    // script's completion could not be noticed otherwise.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    QVERIFY(!group->isInChain());
    QZStData::undo();
    QCOMPARE(shape(project), QStringLiteral("Project(Group(Slow,Idle),Outside)"));
    idle->del();
    QCOMPARE(shape(project), QStringLiteral("Project(Group(Slow),Outside)"));
    QZStData::undoManager()->clear();
    delete project;
    flushDeletes();
    QDir::setCurrent(startDir);
}

QTEST_MAIN(TestQZStDataUndo)
#include "tst_qzstdataundo.moc"
